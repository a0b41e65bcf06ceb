#include "tests/db/Fixture.h"

#include "platform/db/RowCalcs.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace dbtest {
namespace {

using db::FieldType;

class FieldTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addEleve("E1", "أحمد", 1, 1, "ذكر", 12.5, "2023-09-15", "نعم", true);
        addEleve("E2", "بشير", 1, 2, "أنثى", 0, {}, {}, false);
        addEleve("E3", "سليم", 2, 1, "ذكر", {}, {}, {}, {});
    }
};

TEST_F(FieldTest, CalculatedFieldsAreRecomputedEmptiedAndCut)
{
    db::Table t(school.get(), "Eleves");
    db::Field &label = t.addCalculatedField("Label", FieldType::Alpha, 6);
    db::Field &twice = t.addCalculatedField("Twice", FieldType::Number);
    int runs = 0;
    t.onCalcFields = [&](db::Dataset &ds) {
        ++runs;
        // every calculated field starts empty
        EXPECT_TRUE(ds.field("Label").isNull());
        EXPECT_TRUE(ds.field("Twice").isNull());
        ds.field("Label").setAsString(ds.field("Nom").asString() + "-" + ds.field("Mat").asString());
        if (!ds.field("Moy").isNull())
            ds.field("Twice").setAsFloat(ds.field("Moy").asFloat() * 2);
    };
    t.open();
    struct Case
    {
        const char *label;
        QVariant twice;
    };
    // cut to the field size of 6
    const Case cases[] = {{"أحمد-E", 25.0}, {"بشير-E", 0.0}, {"سليم-E", {}}};
    int i = 0;
    for (t.first(); !t.eof(); t.next(), ++i) {
        EXPECT_EQ(label.asString(), QString::fromUtf8(cases[i].label)) << i;
        EXPECT_EQ(twice.value(), cases[i].twice) << i;
    }
    EXPECT_GE(runs, 3);
    // what a grid reads: any row, without moving
    t.first();
    twice.displayFormat = "0.00";
    EXPECT_EQ(t.rowValue(1, label.index()).toString(), "بشير-E");
    EXPECT_EQ(t.rowDisplayText(0, twice.index()), "25.00");
    EXPECT_EQ(t.rowDisplayText(1, twice.index()), "0.00");
    EXPECT_EQ(t.rowDisplayText(2, twice.index()), "");
    EXPECT_EQ(t.rowDisplayText(2, t.field("Nom").index()), "سليم");
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_EQ(label.asString(), "أحمد-E");
    // recomputed when a field of the row changes
    t.first();
    t.edit();
    t.field("Moy").setAsFloat(10);
    EXPECT_EQ(twice.asFloat(), 20);
    t.cancel();
    EXPECT_EQ(twice.asFloat(), 25);
    // never stored
    EXPECT_FALSE(school->tableDef("Eleves").field("Label"));
    EXPECT_THROW(t.addCalculatedField("Other", FieldType::Short), db::Error);
}

// A handler may leave a field unset on some rows: it is empty there, however the row is read
// and whatever the rows read before it held.
TEST_F(FieldTest, CalculatedValuesLeftUnsetOnARowAreEmptyThere)
{
    db::Table t(school.get(), "Eleves");
    t.addCalculatedField("Label", FieldType::Alpha, 20);
    t.addCalculatedField("Twice", FieldType::Number);
    t.addCalculatedField("Rank", FieldType::Short);
    const QStringList names = {"Label", "Twice", "Rank"};
    // per pupil, what the handler sets (invalid: left unset)
    const QHash<QString, QVariantList> plan = {
        {"E1", {QString("أحمد"), 25.0, qint64(1)}},
        {"E2", {QVariant(), QVariant(), QVariant()}},
        {"E3", {QString("سليم"), QVariant(), qint64(3)}},
    };
    t.onCalcFields = [&](db::Dataset &ds) {
        const QVariantList values = plan.value(ds.field("Mat").asString());
        for (int i = 0; i < values.size(); ++i) {
            if (values[i].isValid())
                ds.field(names[i]).setValue(values[i]);
        }
    };
    db::setCalcsReadOwnRow(t, true);
    t.open();
    const auto expected = [&](const QString &mat, int i) {
        return plan.value(mat).value(i);
    };
    const auto expectRow = [&](const QString &mat, const char *how) {
        for (int i = 0; i < names.size(); ++i) {
            const QVariant want = expected(mat, i);
            const db::Field &f = t.field(names[i]);
            EXPECT_EQ(f.isNull(), !want.isValid()) << how << ' ' << qPrintable(mat) << ' '
                                                   << qPrintable(names[i]);
            if (want.isValid())
                EXPECT_EQ(f.value(), want) << how << ' ' << qPrintable(mat);
            else
                EXPECT_EQ(f.displayText(), "") << how << ' ' << qPrintable(mat);
        }
    };
    for (t.first(); !t.eof(); t.next())
        expectRow(t.field("Mat").asString(), "forwards");
    for (t.last(); !t.bof(); t.prior())
        expectRow(t.field("Mat").asString(), "backwards");

    // a grid reading the other rows from the first, which stays as it was
    t.first();
    for (int row = 0; row < 3; ++row) {
        const QString mat = QString("E%1").arg(row + 1);
        for (int i = 0; i < names.size(); ++i) {
            const int index = t.field(names[i]).index();
            EXPECT_EQ(t.rowValue(row, index).isNull(), !expected(mat, i).isValid())
                << "grid " << row << ' ' << i;
            EXPECT_EQ(t.rowValue(row, index), expected(mat, i).isValid() ? expected(mat, i)
                                                                         : QVariant())
                << "grid " << row << ' ' << i;
        }
    }
    expectRow("E1", "after the grid");

    // another dataset looking the values up, rows computed once and kept
    db::Table refs(school.get(), "Eleves");
    refs.addLookupField("Seen", FieldType::Number, 0, &t, "Mat", "Mat", "Twice");
    refs.addLookupField("SeenLabel", FieldType::Alpha, 20, &t, "Mat", "Mat", "Label");
    refs.open();
    for (int pass = 0; pass < 2; ++pass) {
        for (refs.first(); !refs.eof(); refs.next()) {
            const QString mat = refs.field("Mat").asString();
            EXPECT_EQ(refs.field("Seen").isNull(), !expected(mat, 1).isValid()) << pass;
            EXPECT_EQ(refs.field("SeenLabel").isNull(), !expected(mat, 0).isValid()) << pass;
        }
    }
    expectRow("E1", "after the lookups");

    // editing a row the handler leaves unset computes it unset again
    t.locate("Mat", QVariant(QString("E2")));
    t.edit();
    t.field("Nom").setAsString("بشرى");
    expectRow("E2", "editing");
    // a value given by code stays until the row changes
    t.field("Twice").setAsFloat(7);
    EXPECT_EQ(t.field("Twice").asFloat(), 7);
    t.post();
    expectRow("E2", "posted");
    t.first();
    t.next();
    expectRow("E2", "moved back");
    // a new row the handler knows nothing of
    t.append();
    for (const QString &name : names)
        EXPECT_TRUE(t.field(name).isNull()) << qPrintable(name);
    t.cancel();
    expectRow(t.field("Mat").asString(), "cancelled");
    t.close();
    t.open();
    t.last();
    expectRow("E3", "opened again");
    db::setCalcsReadOwnRow(t, false);
}

// What a calculated field is given is kept in the field's form, converted as an assignment
// converts it, by the handler or by code; an undefined number is empty.
TEST_F(FieldTest, CalculatedValuesTakeTheFieldsForm)
{
    db::Table t(school.get(), "Eleves");
    t.addCalculatedField("Num", FieldType::Number);
    t.addCalculatedField("Txt", FieldType::Alpha, 5);
    t.addCalculatedField("Sh", FieldType::Short);
    t.addCalculatedField("Day", FieldType::Date);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char *field;
        QVariant given;
        QVariant stored; // invalid: empty
    };
    const Case cases[] = {
        {"Num", 12.5, 12.5},
        {"Num", QString("12,5"), 12.5},
        {"Num", QString(" 3 "), 3.0},
        {"Num", qint64(3), 3.0},
        {"Num", 4, 4.0},
        {"Num", -0.0, -0.0},
        {"Num", nan, {}},
        {"Num", inf, {}},
        {"Num", -inf, {}},
        {"Num", QVariant(float(nan)), {}},
        {"Num", QVariant(float(inf)), {}},
        {"Num", QString(), {}},
        {"Num", QVariant(), {}},
        {"Num", QVariant(QMetaType::fromType<double>()), {}},
        {"Txt", QString("abc"), QString("abc")},
        {"Txt", QString("abcdefg"), QString("abcde")},
        {"Txt", QString::fromUtf8("ab\u200Fcd"), QString("abcd")},
        {"Txt", QString::fromUtf8("\u202Eabcdef"), QString("abcde")},
        {"Txt", QString::fromUtf8("ab\u061Ccd"), QString("abcd")},
        {"Txt", QString::fromUtf8("ab\u2067cd"), QString("abcd")},
        {"Txt", QString(), {}},
        {"Txt", QVariant(QMetaType::fromType<QString>()), {}},
        {"Txt", QString::fromUtf8("\u200F"), {}},
        {"Txt", 12.5, QString("12.5")},
        {"Txt", qint64(7), QString("7")},
        {"Txt", nan, {}},
        {"Sh", 3.0, qint64(3)},
        {"Sh", QString("4"), qint64(4)},
        {"Sh", nan, {}},
        {"Day", QDate(2024, 1, 2), QString("2024-01-02")},
    };
    // the other pupils' rows set each field to a value of its own first, so that what a
    // row before left is never taken for this one's
    const QHash<QString, QVariant> before = {{"Num", 99.0},
                                             {"Txt", QString("zz")},
                                             {"Sh", qint64(9)},
                                             {"Day", QString("2000-01-01")}};
    const Case *current = nullptr;
    t.onCalcFields = [&](db::Dataset &ds) {
        if (!current)
            return;
        if (ds.field("Mat").asString() == "E1")
            ds.field(current->field).setValue(current->given);
        else
            ds.field(current->field).setValue(before.value(current->field));
    };
    t.open();
    const auto expectStored = [&](const Case &c, const char *how) {
        const db::Field &f = t.field(c.field);
        const QVariant v = f.value();
        EXPECT_EQ(f.isNull(), !c.stored.isValid()) << how << ' ' << c.field << ' '
                                                   << qPrintable(c.given.toString());
        EXPECT_EQ(v.typeId(), c.stored.typeId()) << how << ' ' << c.field << ' '
                                                 << qPrintable(c.given.toString());
        EXPECT_EQ(v, c.stored) << how << ' ' << c.field << ' ' << qPrintable(c.given.toString());
    };
    for (const Case &c : cases) {
        current = &c;
        t.last(); // E3: the field holds the value of before
        EXPECT_EQ(t.field(c.field).value(), before.value(c.field)) << c.field;
        t.first();
        expectStored(c, "handler");
        t.next();
        t.prior();
        expectStored(c, "handler again");
        // by code, on a row whose handler set the value of before
        t.last();
        t.field(c.field).setValue(c.given);
        expectStored(c, "code");
    }
    // a value the field cannot take is refused and the field stays as it was: empty where
    // the handler left it unset, whatever the row before held
    const Case refused[] = {{"Num", QString("abc"), {}},
                            {"Sh", 1e6, {}},
                            {"Day", QString("31/02/2023"), {}}};
    for (const Case &c : refused) {
        current = nullptr;
        t.first();
        EXPECT_THROW(t.field(c.field).setValue(c.given), db::Error) << c.field;
        EXPECT_TRUE(t.field(c.field).isNull()) << c.field;
        t.field(c.field).setValue(before.value(c.field));
        EXPECT_THROW(t.field(c.field).setValue(c.given), db::Error) << c.field;
        EXPECT_EQ(t.field(c.field).value(), before.value(c.field)) << c.field;
    }
}

// A number or a clean text the calculation sets is kept as given and told to nobody; the same
// set by code afterwards is kept alike and told. What else a handler sets takes the checked
// way: values that are not finite or not doubles, texts too long or with direction controls,
// empty texts, values of the other type, and stored fields (refused).
TEST_F(FieldTest, AValueSetInTheCalculationIsKeptUntoldAndByCodeTold)
{
    db::Table t(school.get(), "Eleves");
    t.addCalculatedField("Num", FieldType::Number);
    t.addCalculatedField("Txt", FieldType::Alpha, 5);
    db::DataSource source(&t);
    int told = 0;
    source.onDataChange = [&](db::DataSource &, db::Field *f) {
        if (f)
            ++told;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char *field;
        QVariant given;
        QVariant stored; // invalid: empty
    };
    const Case cases[] = {
        {"Num", 12.5, 12.5},
        {"Num", -0.0, -0.0},
        {"Num", 1e300, 1e300},
        {"Num", nan, {}},
        {"Num", -inf, {}},
        {"Num", qint64(3), 3.0},
        {"Num", QVariant(QMetaType::fromType<double>()), {}},
        {"Num", 7.25, 7.25},
        {"Txt", 12.5, QString("12.5")},
        {"Txt", QString("abc"), QString("abc")},
        {"Txt", QString("abcde"), QString("abcde")},
        {"Txt", QString("abcdefg"), QString("abcde")},
        {"Txt", QString::fromUtf8("ab\u200Fcd"), QString("abcd")},
        {"Txt", QString::fromUtf8("ab\u061Ccd"), QString("abcd")},
        {"Txt", QString::fromUtf8("أحمد"), QString::fromUtf8("أحمد")},
        {"Txt", QString(""), {}},
        {"Txt", QString(), {}},
        {"Num", QString("12,5"), 12.5},
        {"Moy", 12.5, {}}, // stored: refused inside the calculation
        {"Nom", QString("abc"), {}},
    };
    const Case *current = nullptr;
    t.onCalcFields = [&](db::Dataset &ds) {
        if (current)
            ds.field(current->field).setValue(current->given);
    };
    t.open();
    const auto expectStored = [&](const Case &c, const QVariant &v) {
        EXPECT_EQ(v.typeId(), c.stored.typeId());
        EXPECT_EQ(v, c.stored);
        if (c.stored.typeId() == QMetaType::Double) {
            EXPECT_EQ(std::signbit(v.toDouble()), std::signbit(c.stored.toDouble()));
        }
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.given.toString().toStdString());
        const bool stored = t.field(c.field).kind() == db::FieldKind::Data;
        current = &c;
        t.last();
        t.first();
        told = 0;
        if (stored) {
            EXPECT_THROW(t.field("Txt").value(), db::Error);
        } else {
            expectStored(c, t.field(c.field).value());
            EXPECT_EQ(told, 0);
        }
        // by code, on a row the handler left alone
        current = nullptr;
        t.next();
        if (stored)
            continue;
        EXPECT_TRUE(t.field(c.field).isNull());
        t.field(c.field).setValue(c.given);
        expectStored(c, t.field(c.field).value());
        EXPECT_EQ(told, 1);
    }
    // a number over a text left raw in the field's place is a number
    const Case number = cases[0];
    current = &number;
    t.first();
    t.setCurrentValue(t.field("Num").index(), QString("x"));
    EXPECT_EQ(t.field("Num").value(), QString("x"));
    t.next();
    t.prior();
    expectStored(number, t.field("Num").value());
}

// A calculated value left as an empty of its own type on one row (put there raw) and given a
// value of that type on the next holds the value there: the empty's mark goes with it.
TEST_F(FieldTest, ACalculatedValueGivenOverATypedEmptyOneHoldsIt)
{
    db::Table t(school.get(), "Eleves");
    struct Case
    {
        const char *name;
        FieldType type;
        QVariant given;
    };
    const Case cases[] = {{"Label", FieldType::Alpha, QString("أحمد")},
                          {"Twice", FieldType::Number, 12.5},
                          {"Rank", FieldType::Short, qint64(3)}};
    for (const Case &c : cases)
        t.addCalculatedField(c.name, c.type, c.type == FieldType::Alpha ? 20 : 0);
    t.onCalcFields = [&](db::Dataset &ds) {
        const bool first = ds.field("Mat").asString() == "E1";
        for (const Case &c : cases) {
            db::Field &f = ds.field(c.name);
            if (first)
                ds.setCurrentValue(f.index(), QVariant(c.given.metaType()));
            else
                f.setValue(c.given);
        }
    };
    t.open();
    t.first();
    for (const Case &c : cases) {
        EXPECT_TRUE(t.field(c.name).isNull()) << c.name;
        EXPECT_EQ(t.field(c.name).value().typeId(), c.given.typeId()) << c.name;
    }
    for (t.next(); !t.eof(); t.next()) {
        for (const Case &c : cases) {
            EXPECT_FALSE(t.field(c.name).isNull()) << c.name;
            EXPECT_EQ(t.field(c.name).value(), c.given) << c.name;
            EXPECT_EQ(t.field(c.name).asString(), c.given.toString()) << c.name;
        }
    }
}

// A value read from a calculated field stays what it was when the row changes and the field
// is given another value of its type.
TEST_F(FieldTest, CalculatedValuesReadBeforeAMoveStayAsTheyWere)
{
    db::Table t(school.get(), "Eleves");
    t.addCalculatedField("Label", FieldType::Alpha, 20);
    t.addCalculatedField("Twice", FieldType::Number);
    t.onCalcFields = [](db::Dataset &ds) {
        ds.field("Label").setAsString(ds.field("Nom").asString());
        ds.field("Twice").setAsFloat(ds.field("Moy").asFloat() * 2);
    };
    t.open();
    std::vector<std::pair<QVariant, QVariant>> read;
    for (t.first(); !t.eof(); t.next())
        read.emplace_back(t.field("Label").value(), t.field("Twice").value());
    const std::vector<std::pair<QVariant, QVariant>> expected = {
        {QString("أحمد"), 25.0}, {QString("بشير"), 0.0}, {QString("سليم"), 0.0}};
    EXPECT_EQ(read, expected);
}

TEST_F(FieldTest, CurrentValueRefReadsWhatTheFieldsRead)
{
    db::Table t(school.get(), "Eleves");
    db::Field &twice = t.addCalculatedField("Twice", FieldType::Number);
    t.onCalcFields = [](db::Dataset &ds) {
        if (!ds.field("Moy").isNull())
            ds.field("Twice").setAsFloat(ds.field("Moy").asFloat() * 2);
    };
    t.open();
    const auto expectAsFields = [&](const char *when) {
        for (int i = -1; i <= t.fieldCount(); ++i) {
            const QVariant &got = t.currentValueRef(i);
            const QVariant expected =
                i >= 0 && i < t.fieldCount() ? t.field(i).value() : QVariant();
            EXPECT_EQ(got, expected) << when << ", field " << i;
            EXPECT_EQ(got.typeId(), expected.typeId()) << when << ", field " << i;
        }
    };
    // a calculated value read by reference first is computed for the row it is read on
    struct Case
    {
        const char *when;
        QVariant twice;
    };
    const Case rows[] = {{"E1", 25.0}, {"E2", 0.0}, {"E3", {}}};
    t.first();
    for (const Case &row : rows) {
        EXPECT_EQ(t.currentValueRef(twice.index()), row.twice) << row.when;
        expectAsFields(row.when);
        t.next();
    }
    // an edit reads its buffer, the calculated value following the assignment
    t.first();
    t.edit();
    t.field("Moy").setAsFloat(10);
    EXPECT_EQ(t.currentValueRef(t.fieldIndex("Moy")), QVariant(10.0));
    EXPECT_EQ(t.currentValueRef(twice.index()), QVariant(20.0));
    expectAsFields("edit");
    t.cancel();
    EXPECT_EQ(t.currentValueRef(twice.index()), QVariant(25.0));
    t.append();
    expectAsFields("insert");
    EXPECT_TRUE(t.currentValueRef(t.fieldIndex("Nom")).isNull());
    t.cancel();
}

// A lookup whose search fails says so each time its key comes back, whatever was kept of the
// keys before.
TEST_F(FieldTest, ALookupThatCannotSearchFailsAgainOnTheSameKey)
{
    db::Table names(school.get(), "Eleves");
    names.open();
    // a text key and a number key ("Nope" is no field of the looked-up table; "Nom" is a
    // stored one)
    for (const char *key : {"Mat", "Niv"}) {
        db::Table t(school.get(), "Eleves");
        db::Field &found = t.addLookupField("Found", FieldType::Alpha, 20, &names, key, "Nope",
                                            "Nom");
        t.open();
        for (int pass = 0; pass < 3; ++pass) {
            t.first();
            EXPECT_THROW(found.value(), db::Error) << key << " pass " << pass;
            // away and back: the same key again
            t.next();
            t.prior();
            EXPECT_THROW(found.value(), db::Error) << key << " pass " << pass;
        }
    }
}

TEST_F(FieldTest, LookupFieldsHonourTheLookupDatasetFilter)
{
    db::TableDef def;
    def.name = "Pers";
    def.fields = {{"Code", FieldType::Short, 0}, {"Annee", FieldType::Short, 0},
                  {"Nom", FieldType::Alpha, 20}, {"Nature", FieldType::Short, 0}};
    school->createTable(def);
    struct Row
    {
        int code, annee;
        const char *nom;
        int nature;
    };
    const Row rows[] = {{1, 2023, "مدير", 2}, {1, 2024, "أستاذ أول", 1},
                        {1, 2024, "نسخة ثانية", 1}, {2, 2024, "أستاذ ثان", 1}};
    for (const Row &r : rows)
        school->execSql("INSERT INTO Pers VALUES (:c, :a, :n, :t)",
                        {{"c", r.code}, {"a", r.annee}, {"n", QString::fromUtf8(r.nom)},
                         {"t", r.nature}});
    db::Table pers(school.get(), "Pers");
    pers.setFilter("Nature=1");
    pers.setFiltered(true);
    pers.open();

    db::Table t(school.get(), "Eleves");
    // a two-field key (the second a float against a short), first match wins, cut to 8
    db::Field &prof = t.addLookupField("Prof", FieldType::Alpha, 8, &pers, "NumClass;Moy",
                                       "Code;Annee", "Nom");
    db::Field &single = t.addLookupField("Prof1", FieldType::Alpha, 20, &pers, "Niv", "Code",
                                         "Nom");
    t.open();
    t.edit();
    t.field("Moy").setAsFloat(2024);
    t.post();
    EXPECT_EQ(prof.asString(), "أستاذ أو");
    // the filtered-out row of code 1 is not found
    EXPECT_EQ(single.asString(), "أستاذ أول");
    t.next();
    EXPECT_TRUE(prof.isNull());
    pers.setFilter("Nature=2");
    t.first();
    EXPECT_EQ(single.asString(), "مدير");
}

// Lookup fields over many rows search through an index: it follows the lookup dataset's
// posts, filter and master moves.
TEST_F(FieldTest, LookupFieldsFollowChangesOfTheLookupDataset)
{
    db::TableDef def;
    def.name = "Classes";
    def.fields = {{"Niv", FieldType::Short, 0}, {"NumClass", FieldType::Short, 0},
                  {"Label", FieldType::Alpha, 20}};
    school->createTable(def);
    school->execSql("DELETE FROM Eleves");
    for (int niv = 1; niv <= 4; ++niv) {
        for (int num = 1; num <= 3; ++num) {
            addEleve(QString("E%1%2").arg(niv).arg(num), "اسم", niv, num, "ذكر");
            school->execSql("INSERT INTO Classes VALUES (:n, :c, :l)",
                            {{"n", niv}, {"c", num}, {"l", QString("%1م%2").arg(niv).arg(num)}});
        }
    }
    db::Table classes(school.get(), "Classes");
    classes.setIndexFieldNames("Niv;NumClass");
    classes.open();
    db::Table t(school.get(), "Eleves");
    db::Field &label = t.addLookupField("Label", FieldType::Alpha, 20, &classes, "Niv;NumClass",
                                       "Niv;NumClass", "Label");
    t.open();
    auto labels = [&] { return column(t, "Label").join(',').toStdString(); };
    const std::string all = "1م1,1م2,1م3,2م1,2م2,2م3,3م1,3م2,3م3,4م1,4م2,4م3";
    ASSERT_EQ(labels(), all);

    classes.locate("Niv;NumClass", {2, 2});
    classes.field("Label").setAsString("جديد");
    classes.post();
    EXPECT_EQ(labels(), "1م1,1م2,1م3,2م1,جديد,2م3,3م1,3م2,3م3,4م1,4م2,4م3");

    classes.setFilter("Niv<>3");
    classes.setFiltered(true);
    EXPECT_EQ(labels(), "1م1,1م2,1م3,2م1,جديد,2م3,,,,4م1,4م2,4م3");
    classes.setFilter("Niv=3");
    EXPECT_EQ(labels(), ",,,,,,3م1,3م2,3م3,,,");
    classes.setFiltered(false);

    classes.locate("Niv;NumClass", {4, 1});
    classes.remove();
    EXPECT_EQ(labels(), "1م1,1م2,1م3,2م1,جديد,2م3,3م1,3م2,3م3,,4م2,4م3");

    // a lookup dataset that is a detail: its rows change with its master
    db::Table levels(school.get(), "Eleves");
    levels.setIndexFieldNames("Niv");
    levels.open();
    db::DataSource source(&levels);
    classes.setIndexFieldNames("Niv;NumClass");
    classes.setMasterSource(&source, "Niv");
    EXPECT_EQ(labels(), "1م1,1م2,1م3,,,,,,,,,");
    levels.last();
    EXPECT_EQ(labels(), ",,,,,,,,,,4م2,4م3");
    t.first();
    EXPECT_TRUE(label.isNull());

    // key fields changed while open
    classes.setMasterSource(nullptr);
    label.keyFields = "NumClass;Niv";
    ASSERT_TRUE(t.locate("Mat", "E12"));
    EXPECT_EQ(label.asString(), "2م1");
}

TEST_F(FieldTest, OnChangeRunsOnAssignmentsByCode)
{
    db::Table t(school.get(), "Eleves");
    t.open();
    db::Field &niv = t.field("Niv");
    QStringList seen;
    niv.onChange = [&](db::Field &f) { seen << f.asString(); };
    niv.setAsInteger(3); // by code, in browse state: edit begins
    EXPECT_EQ(t.state(), db::State::Edit);
    niv.setValue("4");
    // detached for one assignment, as the data module does
    auto handler = niv.onChange;
    niv.onChange = nullptr;
    niv.setAsInteger(5);
    niv.onChange = handler;
    niv.setAsInteger(6);
    EXPECT_EQ(seen, QStringList({"3", "4", "6"}));
    t.post();
    EXPECT_EQ(school->scalar("SELECT Niv FROM Eleves WHERE Mat='E1'").toInt(), 6);
}

TEST_F(FieldTest, OnChangeCanCancelTheWholeRow)
{
    db::Table t(school.get(), "Eleves");
    t.open();
    t.field("Moy").onChange = [](db::Field &f) {
        if (f.asFloat() > 20)
            f.dataset()->cancel();
    };
    t.edit();
    t.field("Nom").setAsString("تغيير");
    t.field("Moy").setAsFloat(25);
    EXPECT_EQ(t.state(), db::State::Browse);
    EXPECT_EQ(t.field("Nom").asString(), "أحمد");
    EXPECT_EQ(t.field("Moy").asFloat(), 12.5);
    // an insert cancelled the same way leaves no row
    t.append();
    t.field("Mat").setAsString("E9");
    t.field("Moy").setAsFloat(30);
    EXPECT_EQ(t.recordCount(), 3);
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Eleves").toInt(), 3);
}

TEST_F(FieldTest, EmptyStaysDistinctFromZeroThroughPostAndReload)
{
    {
        db::Table t(school.get(), "Eleves");
        t.open();
        t.append();
        t.field("Mat").setAsString("Z0");
        t.field("Moy").setAsFloat(0);
        t.field("Niv").setAsInteger(0);
        t.field("Bourse").setAsString("");
        t.field("Pauvre").setAsBoolean(false);
        t.post();
        t.append();
        t.field("Mat").setAsString("ZN");
        t.post();
    }
    db::Table t(school.get(), "Eleves");
    t.open();
    struct Case
    {
        const char *mat;
        const char *field;
        bool null;
        const char *text;
    };
    const Case cases[] = {{"Z0", "Moy", false, "0"},     {"ZN", "Moy", true, ""},
                          {"Z0", "Niv", false, "0"},     {"ZN", "Niv", true, ""},
                          {"Z0", "Bourse", true, ""},    {"Z0", "Pauvre", false, "False"},
                          {"ZN", "Pauvre", true, ""},    {"ZN", "DateEntree", true, ""}};
    for (const Case &c : cases) {
        ASSERT_TRUE(t.locate("Mat", c.mat));
        EXPECT_EQ(t.field(c.field).isNull(), c.null) << c.mat << c.field;
        EXPECT_EQ(t.field(c.field).asString(), c.text) << c.mat << c.field;
    }
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Eleves WHERE Moy IS NULL").toInt(), 2);
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Eleves WHERE Moy = 0").toInt(), 2);
}

TEST_F(FieldTest, ValuesAreConvertedCutAndChecked)
{
    db::Table t(school.get(), "Eleves");
    t.open();
    t.edit();
    t.field("Sex").setAsString("أنثى طويلة");   // A 5
    EXPECT_EQ(t.field("Sex").asString(), "أنثى ");
    t.field("Moy").setAsString("13,75");
    EXPECT_EQ(t.field("Moy").asFloat(), 13.75);
    t.field("DateEntree").setAsString("01/10/2023");
    EXPECT_EQ(t.field("DateEntree").asDate(), QDate(2023, 10, 1));
    EXPECT_THROW(t.field("Niv").setAsString("abc"), db::Error);
    EXPECT_THROW(t.field("DateEntree").setAsString("31/02/2023"), db::Error);
    t.field("Niv").customConstraint = "NumMat<>999";
    EXPECT_THROW(t.field("Niv").setAsInteger(999), db::Error);
    t.field("Niv").setAsInteger(998);
    t.field("Niv").setAsInteger(1);
    t.field("Mat").readOnly = true;
    EXPECT_THROW(t.field("Mat").setAsString("X"), db::Error);
    t.field("Niv").onValidate = [](db::Field &f) {
        if (f.asInteger() > 90)
            throw db::Error("niveau");
    };
    EXPECT_THROW(t.field("Niv").setAsInteger(99), db::Error);
    EXPECT_EQ(t.field("Niv").asInteger(), 1);
    t.post();
    EXPECT_EQ(school->scalar("SELECT DateEntree FROM Eleves WHERE Mat='E1'").toString(),
              "2023-10-01");
    // a date given with its time keeps the time
    t.edit();
    t.field("DateEntree").setAsDateTime(QDateTime(QDate(2024, 2, 3), QTime(10, 15, 30)));
    t.post();
    EXPECT_EQ(school->scalar("SELECT DateEntree FROM Eleves WHERE Mat='E1'").toString(),
              "2024-02-03 10:15:30");
    EXPECT_EQ(t.field("DateEntree").asDate(), QDate(2024, 2, 3));
    EXPECT_EQ(t.field("DateEntree").asDateTime().time(), QTime(10, 15, 30));
}

TEST_F(FieldTest, NumberTextsAreThoseOfFifteenSignificantDigits)
{
    // Whole numbers, fractions, the edges of the fifteen digits, signs and zeros; each read
    // twice, since a text may be served from an earlier read of the same number.
    const double values[] = {0.0,
                             -0.0,
                             12,
                             -7,
                             12.5,
                             13.75,
                             0.1,
                             1.0 / 3,
                             -2.0 / 3 * 1e10,
                             1e-5,
                             123456789012345,
                             999999999999999,
                             -999999999999999,
                             1e15,
                             1.5e15,
                             1e16,
                             9007199254740993.0,
                             1e300,
                             -1e-300,
                             std::numeric_limits<double>::infinity()};
    db::Table t(school.get(), "Eleves");
    t.open();
    t.edit();
    db::Field &moy = t.field("Moy");
    for (int pass = 0; pass < 2; ++pass) {
        for (double v : values) {
            // the stored form of a number field refuses infinities: put in place
            t.setCurrentValue(moy.index(), v);
            EXPECT_EQ(moy.asString(), QString::number(v, 'g', 15)) << v << " pass " << pass;
        }
    }
    t.cancel();
    EXPECT_EQ(moy.asString(), QString::number(12.5, 'g', 15)) << "the stored value again";
}

TEST_F(FieldTest, ValuesBeyondTheirFieldAreRefusedNamingIt)
{
    db::TableDef def;
    def.name = "Nums";
    def.fields = {{"Whole", FieldType::Long, 0},
                  {"Small", FieldType::Short, 0},
                  {"Real", FieldType::Number, 0},
                  {"Day", FieldType::Date, 0}};
    school->createTable(def);
    school->execSql("INSERT INTO Nums (Whole, Small, Real, Day) VALUES (7, 7, 7.5, '2023-09-15')");
    db::Table t(school.get(), "Nums");
    t.open();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char *field;
        QVariant value;
    };
    const Case refused[] = {
        {"Whole", "1e30"},
        {"Whole", 1e30},
        {"Whole", -1e30},
        {"Whole", nan},
        {"Whole", inf},
        {"Whole", "nan"},
        {"Whole", "9223372036854775808"},
        {"Whole", 9223372036854775808.0},
        {"Whole", QVariant::fromValue(std::numeric_limits<quint64>::max())},
        {"Small", 70000},
        {"Small", "70000"},
        {"Small", 32768},
        {"Small", -32769},
        {"Small", 1e10},
        {"Real", "nan"},
        {"Real", "inf"},
        {"Real", "-inf"},
        {"Real", nan},
        {"Real", inf},
        {"Day", nan},
        {"Day", inf},
        {"Day", 1e18},
        {"Day", -1e18},
        {"Day", 2958466}, // 01/01/10000
    };
    for (const Case &c : refused) {
        db::Field &f = t.field(c.field);
        const QVariant before = f.value();
        try {
            f.setValue(c.value);
            ADD_FAILURE() << c.field << " took " << qPrintable(c.value.toString());
        } catch (const db::Error &e) {
            EXPECT_TRUE(e.message().contains(c.field)) << qPrintable(e.message());
        }
        EXPECT_EQ(f.value(), before) << c.field << " " << qPrintable(c.value.toString());
    }
    t.post();
    EXPECT_EQ(school->scalar("SELECT Whole || '/' || Small || '/' || Real || '/' || Day "
                             "FROM Nums").toString(),
              "7/7/7.5/2023-09-15");

    // the limits themselves are taken, exactly
    t.edit();
    t.field("Whole").setAsString("9223372036854775807");
    t.field("Small").setAsInteger(-32768);
    t.field("Real").setAsFloat(1e300);
    t.field("Day").setAsFloat(2958465); // 31/12/9999
    t.post();
    EXPECT_EQ(school->scalar("SELECT Whole FROM Nums").toLongLong(),
              std::numeric_limits<qint64>::max());
    EXPECT_EQ(school->scalar("SELECT Small FROM Nums").toInt(), -32768);
    EXPECT_EQ(school->scalar("SELECT Real FROM Nums").toDouble(), 1e300);
    EXPECT_EQ(school->scalar("SELECT Day FROM Nums").toString(), "9999-12-31");
    t.edit();
    t.field("Whole").setAsInteger(std::numeric_limits<qint64>::min());
    t.field("Small").setAsString("32767");
    t.field("Day").setAsFloat(-693593); // 01/01/0001
    t.post();
    EXPECT_EQ(school->scalar("SELECT Whole FROM Nums").toLongLong(),
              std::numeric_limits<qint64>::min());
    EXPECT_EQ(school->scalar("SELECT Small FROM Nums").toInt(), 32767);
    EXPECT_EQ(school->scalar("SELECT Day FROM Nums").toString(), "0001-01-01");
}

// What a user types and a field refuses is told in Arabic, naming the field by its caption
// where it has one, by its name otherwise; nothing of the layer's English reaches him.
TEST_F(FieldTest, RefusalsAreToldInArabicWithTheFieldsCaption)
{
    db::Table t(school.get(), "Eleves");
    t.open();
    t.edit();
    t.field("Moy").displayLabel = "المعدل";
    t.field("DateEntree").displayLabel = "تاريخ الدخول";
    t.field("Pauvre").displayLabel = "معوز";
    struct Case
    {
        const char *field;
        const char *typed;
        const char *caption;
        const char *says;
    };
    const Case cases[] = {
        {"Moy", "abc", "المعدل", "يجب أن تكون عددا."},
        {"Moy", "nan", "المعدل", "يجب أن تكون عددا."},
        {"Niv", "abc", "Niv", "يجب أن تكون عددا صحيحا."},
        {"Niv", "70000", "Niv", "تتجاوز الحدود المقبولة."},
        {"DateEntree", "31/02/2023", "تاريخ الدخول", "يجب أن تكون تاريخا صحيحا"},
        {"DateEntree", "32/01/2024", "تاريخ الدخول", "يجب أن تكون تاريخا صحيحا"},
        {"Pauvre", "peut-être", "معوز", "يجب أن تكون نعم أو لا."},
    };
    const QRegularExpression english("[A-Za-z]{3,}");
    for (const Case &c : cases) {
        try {
            t.field(c.field).setAsString(c.typed);
            ADD_FAILURE() << c.field << " took " << c.typed;
        } catch (const db::Error &e) {
            const QString m = e.message();
            EXPECT_TRUE(m.startsWith("القيمة")) << qPrintable(m);
            EXPECT_TRUE(m.contains(QString("«") + c.caption + "»")) << qPrintable(m);
            EXPECT_TRUE(m.contains(c.typed)) << qPrintable(m);
            EXPECT_TRUE(m.contains(c.says)) << qPrintable(m);
            // the value typed is the only Latin text
            EXPECT_FALSE(QString(m).remove(c.typed).remove(c.caption)
                             .contains(english)) << qPrintable(m);
        }
    }
    // a read-only field and a constraint without its own message
    t.field("Mat").readOnly = true;
    t.field("Mat").displayLabel = "رقم التسجيل";
    try {
        t.field("Mat").setAsString("X");
        ADD_FAILURE() << "a read-only field took a value";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.message(), "لا يمكن تعديل «رقم التسجيل».");
    }
    t.field("Niv").customConstraint = "Niv<>9";
    try {
        t.field("Niv").setAsInteger(9);
        ADD_FAILURE() << "the constraint let 9 through";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.message(), "القيمة غير مقبولة في «Niv».");
    }
    t.cancel();
}

// Bidirectional formatting characters typed or imported into a name would make a list show
// it as another: a text field never stores them.
TEST_F(FieldTest, TextFieldsStoreNoBidiControls)
{
    db::Table t(school.get(), "Eleves");
    t.open();
    ASSERT_TRUE(t.locate("Mat", "E1"));
    struct Case
    {
        QString given;
        QString stored;
    };
    const QString name = "أحمد";
    const Case cases[] = {
        {QString(QChar(0x202E)) + name, name},                             // right-to-left override
        {name + QChar(0x202C), name},                                       // pop
        {QChar(0x2066) + name + QChar(0x2069), name},                       // isolates
        {QChar(0x2067) + name + QChar(0x2068) + QChar(0x2069), name},
        {QString(QChar(0x200F)) + "بن" + QChar(0x200E) + " علي", "بن علي"}, // marks
        {QString(QChar(0x061C)) + name + QChar(0x202A) + QChar(0x202B) + QChar(0x202D), name},
        {QString("لا") + QChar(0x200D) + QChar(0x200C) + "م", QString("لا") + QChar(0x200D)
                                                                 + QChar(0x200C) + "م"}, // joiners
    };
    for (const Case &c : cases) {
        t.field("Nom").setAsString(c.given);
        EXPECT_EQ(t.field("Nom").asString(), c.stored);
        t.post();
        EXPECT_EQ(school->scalar("SELECT Nom FROM Eleves WHERE Mat='E1'").toString(), c.stored);
    }
    // nothing but controls is an empty name
    t.field("Nom").setAsString(QString(QChar(0x202E)) + QChar(0x2066));
    EXPECT_TRUE(t.field("Nom").isNull());
    t.cancel();
}

TEST_F(FieldTest, DisplayFormatsAndTexts)
{
    struct Case
    {
        double value;
        const char *format;
        const char *expected;
    };
    const Case numbers[] = {{12.5, "0.00", "12.50"},   {5.5, "00.00", "05.50"},
                            {5, "00", "05"},          {12, "0000", "0012"},
                            {12.5, "#.##", "12.5"},   {0, "#.##", ""},
                            {12.345, "#.##", "12.35"}, {7, "00 تلميذ", "07 تلميذ"},
                            {-2.5, "0.00", "-2.50"},   {3, "0000000000000000", "0000000000000003"},
                            {-0.004, "0.00", "0.00"},  {1234567.5, "#,##0.00", "1,234,567.50"},
                            {3.14159, "م 0.0 م", "م 3.1 م"}, {12.5, "بلا", "بلا"}};
    for (const Case &c : numbers)
        EXPECT_EQ(db::formatNumber(c.value, QString::fromUtf8(c.format)),
                  QString::fromUtf8(c.expected))
            << c.format;
    // Texts are kept per picture and number: the same number in two pictures, a negative zero,
    // and more numbers than are kept at once, each asked twice, give the same texts.
    EXPECT_EQ(db::formatNumber(0.0, "#.##"), "");
    EXPECT_EQ(db::formatNumber(0.0, "0.00"), "0.00");
    EXPECT_EQ(db::formatNumber(-0.0, "0.00"), "0.00");
    EXPECT_EQ(db::formatNumber(-0.0, "#.##"), "");
    for (int pass = 0; pass < 2; ++pass) {
        for (int hundredths = -20000; hundredths <= 200000; hundredths += 3) {
            const double x = hundredths / 100.0;
            ASSERT_EQ(db::formatNumber(x, "00.00"),
                      QString::asprintf(x < 0 ? "%06.2f" : "%05.2f", x))
                << hundredths << " pass " << pass;
            ASSERT_EQ(db::formatNumber(x, "000.000"),
                      QString::asprintf(x < 0 ? "%08.3f" : "%07.3f", x))
                << hundredths << " pass " << pass;
        }
    }
    // More pictures than are kept at once, each new one between two uses of the same one.
    for (int i = 0; i < 600; ++i) {
        const QString prefix = QString(QChar(u'a' + i % 26)) + QChar(u'a' + i / 26);
        const QString picture = prefix + QStringLiteral(" 0.0");
        ASSERT_EQ(db::formatNumber(2.5, picture), prefix + QStringLiteral(" 2.5")) << i;
        ASSERT_EQ(db::formatNumber(i / 10.0, "00.00"), QString::asprintf("%05.2f", i / 10.0))
            << i;
        ASSERT_EQ(db::formatNumber(7, picture), prefix + QStringLiteral(" 7.0")) << i;
    }
    EXPECT_EQ(db::formatDate(QDate(2023, 9, 5), "yyyy/mm/dd"), "2023/09/05");
    EXPECT_EQ(db::formatDate(QDate(2023, 9, 5), "yyy/mm/dd"), "2023/09/05");
    EXPECT_EQ(db::formatDate(QDate(2023, 9, 5), "dd/mm/yyyy"), "05/09/2023");

    db::Table t(school.get(), "Eleves");
    t.open();
    t.field("Moy").displayFormat = "00.00";
    t.field("Niv").displayFormat = "00";
    t.field("DateEntree").displayFormat = "yyyy/mm/dd";
    t.field("Pauvre").displayValues = "نعم;لا";
    EXPECT_EQ(t.field("Moy").displayText(), "12.50");
    EXPECT_EQ(t.field("Niv").displayText(), "01");
    EXPECT_EQ(t.field("DateEntree").displayText(), "2023/09/15");
    EXPECT_EQ(t.field("DateEntree").asString(), "15/09/2023");
    EXPECT_EQ(t.field("Pauvre").displayText(), "نعم");
    t.field("Pauvre").setText("لا");
    EXPECT_FALSE(t.field("Pauvre").asBoolean());
    EXPECT_FALSE(t.field("Pauvre").isNull());
    t.field("Nom").onGetText = [](const db::Field &, QString &text, bool display) {
        if (display)
            text = "«" + text + "»";
    };
    EXPECT_EQ(t.field("Nom").displayText(), "«أحمد»");
    EXPECT_EQ(t.field("Nom").editText(), "أحمد");
    t.field("Nom").onSetText = [](db::Field &f, const QString &text) {
        f.setValue(text.trimmed());
    };
    t.field("Nom").setText("  سمير  ");
    EXPECT_EQ(t.field("Nom").asString(), "سمير");
    t.cancel();
    t.last();
    EXPECT_EQ(t.field("Moy").displayText(), ""); // empty, not 00.00
}

// Whole numbers read as their digits in every range, the small ones whose texts are made once
// included, and a text given out stays the caller's own.
TEST_F(FieldTest, WholeNumbersShowTheirDigits)
{
    db::TableDef def;
    def.name = "Counts";
    def.fields = {{"N", FieldType::Long, 0}, {"S", FieldType::Short, 0},
                  {"Label", FieldType::Alpha, 10}};
    school->createTable(def);
    const struct
    {
        qint64 value;
        const char *text;
    } cases[] = {{0, "0"},       {7, "7"},         {10, "10"},     {4095, "4095"},
                 {4096, "4096"}, {-1, "-1"},       {-4096, "-4096"}, {32767, "32767"},
                 {std::numeric_limits<qint64>::max(), "9223372036854775807"},
                 {std::numeric_limits<qint64>::min(), "-9223372036854775808"}};
    for (const auto &c : cases)
        school->execSql("INSERT INTO Counts (N, Label) VALUES (:n, :n)", {{"n", c.value}});
    school->execSql("UPDATE Counts SET S = N WHERE N BETWEEN -32768 AND 32767");
    db::Table t(school.get(), "Counts");
    t.open();
    ASSERT_EQ(t.recordCount(), int(std::size(cases)));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(t.locate("N", c.value));
        EXPECT_EQ(t.field("N").asString(), c.text);
        EXPECT_EQ(t.field("N").displayText(), c.text);
        EXPECT_EQ(t.field("Label").asString(), c.text); // stored as text, read as it is
        if (c.value >= -32768 && c.value <= 32767)
            EXPECT_EQ(t.field("S").displayText(), c.text);
        else
            EXPECT_TRUE(t.field("S").isNull());
        // the text given out is the caller's: changing it changes no later text
        QString given = t.field("N").asString();
        given += QStringLiteral("x");
        given[0] = u'#';
        EXPECT_EQ(t.field("N").asString(), c.text);
    }
    // a whole number in a picture goes through the picture, not the kept texts
    t.field("N").displayFormat = "0000";
    ASSERT_TRUE(t.locate("N", 7));
    EXPECT_EQ(t.field("N").displayText(), "0007");
}

// A number picture as the reports write it, and what it is made of.
struct NumberPicture
{
    const char *format;
    const char *prefix;
    int minInt;
    int minDec;
    int maxDec;
    const char *suffix;
};

const NumberPicture numberPictures[] = {
    {"00.00", "", 2, 2, 2, ""},   {"0.00", "", 1, 2, 2, ""},       {"0.0", "", 1, 1, 1, ""},
    {"00", "", 2, 0, 0, ""},      {"0000", "", 4, 0, 0, ""},       {"#.##", "", 0, 0, 2, ""},
    {"0.###", "", 1, 0, 3, ""},   {"0.000000", "", 1, 6, 6, ""},   {"م 0.0 م", "م ", 1, 1, 1, " م"},
    {"#", "", 0, 0, 0, ""}};

// the number written with maxDec decimals, then the picture's rules
QString pictureText(double v, const NumberPicture &p)
{
    const QString digits = QString::number(std::fabs(v), 'f', p.maxDec);
    QString whole = digits;
    QString fraction;
    if (p.maxDec > 0) {
        whole = digits.section('.', 0, 0);
        fraction = digits.section('.', 1);
        while (fraction.size() > p.minDec && fraction.endsWith('0'))
            fraction.chop(1);
    }
    if (p.minInt == 0 && whole == "0")
        whole.clear();
    whole = whole.rightJustified(p.minInt, '0');
    static const QRegularExpression nonZero("[1-9]");
    const bool negative = v < 0 && (whole + fraction).contains(nonZero);
    return QString::fromUtf8(p.prefix) + (negative ? "-" : "") + whole
           + (fraction.isEmpty() ? QString() : "." + fraction) + QString::fromUtf8(p.suffix);
}

// The pictures reports use most give, number by number, the digits of the number written with
// the picture's decimals and cut to its rules: marks, fractions of every kind, numbers lying
// on a half or next to one, negatives and large numbers.
TEST_F(FieldTest, NumberPicturesGiveTheRoundedDigitsOfEveryNumber)
{
    std::vector<double> numbers = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 2.675,
                                   1.005, 1.015, 9.995, 99.995, 0.0005, 0.0000005, 12.5,
                                   19.999, 1e9, 8589934591.5, 8589934593.0, 1e12, -1e12,
                                   123456.7890125};
    for (int k = -2000; k <= 2000; ++k) {
        numbers.push_back(k / 100.0);  // marks
        numbers.push_back(k / 8.0);    // halves, quarters, eighths: ties of some pictures
        numbers.push_back(k / 7.0);    // averages
        numbers.push_back(k * 0.001 + 0.0005);
    }
    quint64 seed = 12345;
    for (int i = 0; i < 4000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const double unit = double(seed >> 11) / double(1ULL << 53);
        numbers.push_back((unit - 0.5) * std::pow(10.0, double(i % 12)));
    }
    // next to a half of the last decimal, on each side
    for (double tie : {0.125, 2.675, 1.005, 0.5, 10.5, 3.0000005}) {
        numbers.push_back(std::nextafter(tie, 0.0));
        numbers.push_back(std::nextafter(tie, 100.0));
    }
    for (const NumberPicture &p : numberPictures) {
        for (double v : numbers)
            ASSERT_EQ(db::formatNumber(v, QString::fromUtf8(p.format)), pictureText(v, p))
                << p.format << " " << QString::number(v, 'g', 17).toStdString();
    }
}

// Texts kept by their digits belong to their picture and give what the making gives, when
// each number goes through every picture in turn, asked again, next to a half, negative,
// negative zero, or beyond what is kept; a number that is not one keeps its own text.
TEST(NumberTexts, KeptTextsGiveWhatTheMakingGives)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QString notNumbers[] = {db::formatNumber(nan, "00.00"), db::formatNumber(inf, "00.00"),
                                  db::formatNumber(-inf, "00.00")};
    std::vector<double> numbers = {0.0, -0.0, -0.001, 12.5, -12.5, 81.91, 81.92, 99.99, 1e5,
                                   std::nextafter(2.675, 0.0), std::nextafter(2.675, 3.0),
                                   std::nextafter(0.125, 0.0), 0.125, 10.005, 20.0};
    for (int k = 0; k <= 2000; k += 7) {
        numbers.push_back(k / 100.0);
        numbers.push_back(-k / 100.0);
        numbers.push_back(k / 100.0 + 0.004999); // the same digits as k / 100 in two decimals
        numbers.push_back(k / 100.0 + 0.005001);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (double v : numbers) {
            for (const NumberPicture &p : numberPictures)
                ASSERT_EQ(db::formatNumber(v, QString::fromUtf8(p.format)), pictureText(v, p))
                    << p.format << " " << QString::number(v, 'g', 17).toStdString() << " pass "
                    << pass;
        }
    }
    EXPECT_EQ(db::formatNumber(nan, "00.00"), notNumbers[0]);
    EXPECT_EQ(db::formatNumber(inf, "00.00"), notNumbers[1]);
    EXPECT_EQ(db::formatNumber(-inf, "00.00"), notNumbers[2]);
    for (const QString &text : notNumbers)
        EXPECT_FALSE(text.contains(QRegularExpression("[0-9]"))) << qPrintable(text);
}

// A kept text given out is the caller's: changing it changes no later text, it outlives the
// pictures kept beside it and the thread that made it, and ends in a terminator (callers hand
// its characters to C functions). Past what is kept, texts are made each time alike.
TEST(NumberTexts, KeptTextsOutliveTheirStore)
{
    QString given = db::formatNumber(7.25, "00.00");
    const QString kept = db::formatNumber(7.25, "00.00");
    given[0] = u'#';
    given += u'x';
    EXPECT_EQ(kept, "07.25");
    EXPECT_EQ(db::formatNumber(7.25, "00.00"), "07.25");

    std::vector<QString> fromThread;
    std::thread maker([&] {
        // the second time, the kept text
        for (int pass = 0; pass < 2; ++pass) {
            fromThread.clear();
            for (int k = 0; k < 2000; ++k)
                fromThread.push_back(db::formatNumber(k / 100.0, "0.00"));
        }
    });
    maker.join();

    // more pictures than are kept at once, each filling its texts: every picture kept before
    // is dropped, and the store of characters passes its bound
    for (int picture = 0; picture < 300; ++picture) {
        const QString prefix =
            QString(QChar(u'a' + picture % 26)) + QChar(u'a' + picture / 26) + u' ';
        const QString format = prefix + QStringLiteral("0.000");
        const int count = picture < 20 ? 8192 : 16;
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < count; ++i) {
                const double v = i / 1000.0;
                ASSERT_EQ(db::formatNumber(v, format), prefix + QString::asprintf("%.3f", v))
                    << picture << " " << i << " pass " << pass;
            }
        }
    }
    // a text too long to keep
    const QString longPrefix(5000, u'س');
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_EQ(db::formatNumber(1.5, longPrefix + QStringLiteral("0.0")), longPrefix + "1.5");
    EXPECT_EQ(kept, "07.25");
    EXPECT_EQ(kept.constData()[kept.size()], QChar(u'\0'));
    for (int k = 0; k < 2000; ++k)
        ASSERT_EQ(fromThread[size_t(k)], QString::asprintf("%.2f", k / 100.0)) << k;
}

// Numbers without a picture show in up to fifteen digits; texts kept by the number give the
// same, a negative zero and more numbers than are kept at once included.
TEST_F(FieldTest, NumbersWithoutAPictureShowFifteenDigits)
{
    db::Table t(school.get(), "Eleves");
    t.open();
    t.edit();
    db::Field &moy = t.field("Moy");
    db::Field &name = t.field("Nom"); // a number given to a text field takes the same text
    const struct
    {
        double value;
        const char *text;
    } cases[] = {{12.5, "12.5"},        {0.1 + 0.2, "0.3"},   {1.0 / 3, "0.333333333333333"},
                 {-0.0, "0"},           {0.0, "0"},           {1e20, "1e+20"},
                 {-7.25, "-7.25"},      {123456789.125, "123456789.125"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        moy.setValue(c.value);
        name.setValue(c.value);
        EXPECT_EQ(moy.asString(), c.text);
        EXPECT_EQ(moy.displayText(), c.text);
        EXPECT_EQ(name.asString(), c.text);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = -1000; i < 70000; ++i) {
            const double x = i / 7.0;
            moy.setValue(x);
            ASSERT_EQ(moy.asString(), QString::number(x, 'g', 15)) << i << " pass " << pass;
        }
    }
    t.cancel();
}

// Texts of numbers without a picture, given out earlier, stay as they were while many more
// numbers are shown (more than are kept at once, two numbers taking turns at one place),
// and the same numbers show the same texts again.
TEST_F(FieldTest, NumberTextsGivenOutOutliveTheNumbersShownAfter)
{
    db::Table t(school.get(), "Eleves");
    t.open();
    t.edit();
    db::Field &moy = t.field("Moy");
    const double firsts[] = {1.0 / 3, -2.75, 0.1 + 0.2, 1e20};
    std::vector<QString> given;
    for (double v : firsts) {
        moy.setValue(v);
        given.push_back(moy.displayText());
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 20000; ++i) {
            const double x = (i % 2 ? i : -i) / 9.0 + 0.05;
            moy.setValue(x);
            ASSERT_EQ(moy.displayText(), QString::number(x, 'g', 15)) << i << " pass " << pass;
            moy.setValue(firsts[i % 4]);
            ASSERT_EQ(moy.displayText(), given[size_t(i % 4)]) << i << " pass " << pass;
        }
    }
    const char *texts[] = {"0.333333333333333", "-2.75", "0.3", "1e+20"};
    for (size_t i = 0; i < std::size(firsts); ++i)
        EXPECT_EQ(given[i], QString::fromUtf8(texts[i]));
    t.cancel();
}

// Without a picture or an event, a field's display text is its asString() text, for each
// type of field and each form of value it may hold: read from the table on a browsed row, set
// by a calculation, or put in place while editing (a whole number in a logical field, a
// stored date's text, a number in a text field). A text given out stays the caller's.
TEST_F(FieldTest, DisplayTextsWithoutAPictureAreTheFieldsTexts)
{
    db::TableDef def;
    def.name = "Shown";
    def.fields = {{"K", FieldType::Long, 0},    {"A", FieldType::Alpha, 20},
                  {"S", FieldType::Short, 0},   {"N", FieldType::Number, 0},
                  {"D", FieldType::Date, 0},    {"L", FieldType::Logical, 0},
                  {"M", FieldType::Memo, 0},    {"B", FieldType::Blob, 0}};
    school->createTable(def);
    school->execSql("INSERT INTO Shown (K, A, S, N, D, L, M) VALUES (1, 'نص', 12, 12.5, "
                    "'2023-09-15', 1, 'ملاحظة'), (2, '', -3, 13, '2023-09-15 08:30:00', 0, "
                    "NULL), (3, NULL, 5000, 0.1, NULL, NULL, '7')");
    db::Table t(school.get(), "Shown");
    t.setIndexFieldNames("K");
    t.addCalculatedField("CN", FieldType::Number);
    t.addCalculatedField("CA", FieldType::Alpha, 20);
    t.addCalculatedField("CL", FieldType::Logical);
    t.onCalcFields = [](db::Dataset &ds) {
        const qint64 k = ds.field("K").asInteger();
        ds.field("CN").setValue(k == 1 ? QVariant(2.75) : QVariant(k * 10));
        if (k != 3)
            ds.field("CA").setValue(k == 1 ? QStringLiteral("محسوب") : QStringLiteral("x"));
        ds.field("CL").setValue(k == 2);
    };
    t.open();
    const auto shown = [&](const char *name) {
        const db::Field &f = t.field(name);
        const QString text = f.displayText();
        EXPECT_EQ(text, f.asString()) << name;
        return text;
    };
    const struct
    {
        const char *field;
        const char *texts[3]; // rows K = 1, 2, 3
    } read[] = {{"A", {"نص", "", ""}},
                {"S", {"12", "-3", "5000"}},
                {"N", {"12.5", "13", "0.1"}},
                {"D", {"15/09/2023", "15/09/2023 08:30:00", ""}},
                {"L", {"True", "False", ""}},
                {"M", {"ملاحظة", "", "7"}},
                {"B", {"", "", ""}},
                {"CN", {"2.75", "20", "30"}},
                {"CA", {"محسوب", "x", ""}},
                {"CL", {"False", "True", "False"}}};
    for (int row = 0; row < 3; ++row) {
        ASSERT_TRUE(t.locate("K", row + 1));
        for (const auto &c : read)
            EXPECT_EQ(shown(c.field), QString::fromUtf8(c.texts[row])) << c.field << " " << row;
    }

    ASSERT_TRUE(t.locate("K", 1));
    t.edit();
    const struct
    {
        const char *field;
        QVariant value;
        const char *text;
    } inPlace[] = {{"L", qint64(1), "True"},
                   {"L", 0.0, "False"},
                   {"L", QStringLiteral("true"), "True"},
                   {"D", QStringLiteral("2024-02-29"), "29/02/2024"},
                   {"D", QStringLiteral("غير تاريخ"), "غير تاريخ"},
                   {"A", qint64(4096), "4096"},
                   {"A", 2.5, "2.5"},
                   {"A", 1e20, "1e+20"},
                   {"S", QStringLiteral("نص"), "نص"},
                   {"N", qint64(-7), "-7"},
                   {"N", 1.0 / 3, "0.333333333333333"},
                   {"N", -0.0, "0"},
                   {"M", 123456789.125, "123456789.125"},
                   {"B", QByteArray("bytes"), "bytes"},
                   {"CN", 0.1 + 0.2, "0.3"},
                   {"CA", qint64(12), "12"},
                   {"CL", qint64(0), "False"}};
    for (const auto &c : inPlace) {
        t.setCurrentValue(t.field(c.field).index(), c.value);
        EXPECT_EQ(shown(c.field), QString::fromUtf8(c.text)) << c.field << " " << c.text;
    }
    t.cancel();

    // a given text changed by the caller leaves the next one as it was
    ASSERT_TRUE(t.locate("K", 1));
    for (const char *name : {"A", "S", "N", "CN", "CA"}) {
        const QString first = t.field(name).displayText();
        QString given = t.field(name).displayText();
        given[0] = u'#';
        given += u'x';
        EXPECT_EQ(t.field(name).displayText(), first) << name;
    }
}

// What SQL stored in a column is read in the storage form of the column's type, the same way
// whether the row is read whole or first tested by a filter, and whatever texts came before.
TEST_F(FieldTest, StoredValuesReadInTheirColumnsForm)
{
    db::TableDef def;
    def.name = "Forms";
    def.fields = {{"K", FieldType::Long, 0},    {"A", FieldType::Alpha, 60},
                  {"S", FieldType::Short, 0},   {"N", FieldType::Number, 0},
                  {"L", FieldType::Logical, 0}, {"B", FieldType::Blob, 0}};
    school->createTable(def);
    const QString longText = QString(50, u'س') + QStringLiteral("x");
    struct Case
    {
        const char *column;
        QVariant stored;
        QVariant read; // value and type
    };
    const Case cases[] = {
        {"A", qint64(7), QStringLiteral("7")},
        {"A", 2.5, QStringLiteral("2.5")},
        {"A", QStringLiteral("نعم"), QStringLiteral("نعم")},
        {"A", longText, longText},
        {"S", QStringLiteral("12"), qint64(12)},
        {"S", QStringLiteral("abc"), QStringLiteral("abc")},
        {"S", 3.0, qint64(3)},
        {"S", 2.5, 2.5},
        {"N", qint64(4), 4.0},
        {"N", QStringLiteral("1.5"), 1.5},
        {"N", QStringLiteral("x1"), QStringLiteral("x1")},
        {"L", QStringLiteral("True"), true},
        {"L", QStringLiteral("0"), false},
        {"L", qint64(2), true},
        {"L", 0.0, false},
        {"B", QByteArray("\x01\x02", 2), QByteArray("\x01\x02", 2)},
        {"N", QVariant(), QVariant()},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        // the ?2 is given as it is: the column's affinity keeps its storage class
        school->execSql(QStringLiteral("INSERT INTO Forms (K, %1) VALUES (:k, :v)")
                            .arg(QLatin1String(c.column)),
                        {{"k", qint64(i)}, {"v", c.stored}});
    }
    for (const char *filter : {"", "K>=0"}) {
        SCOPED_TRACE(filter);
        db::Table t(school.get(), "Forms");
        t.setFilter(filter);
        t.setFiltered(true);
        t.open();
        ASSERT_EQ(t.recordCount(), int(std::size(cases)));
        for (t.first(); !t.eof(); t.next()) {
            const Case &c = cases[size_t(t.field("K").asInteger())];
            SCOPED_TRACE(c.column + (": " + c.stored.toString()).toStdString());
            const QVariant v = t.field(QLatin1String(c.column)).value();
            EXPECT_EQ(v.isNull(), c.read.isNull());
            if (!c.read.isNull()) {
                EXPECT_EQ(v.typeId(), c.read.typeId());
                EXPECT_EQ(v, c.read);
            }
        }
    }
}

// Rows read one after another repeat texts down a column: each row still reads its own text,
// whatever the rows before held there (the same text, another of the same length, a prefix,
// an empty text, a number, nothing), read whole or tested by a filter first, and whether the
// rows come from one master value or from several read together.
TEST_F(FieldTest, TextsRepeatedDownAColumnAreEachRowsOwn)
{
    db::TableDef def;
    def.name = "Repeats";
    def.fields = {{"Mat", FieldType::Alpha, 10},
                  {"K", FieldType::Long, 0},
                  {"A", FieldType::Alpha, 80},
                  {"N", FieldType::Number, 0}};
    db::IndexDef pk;
    pk.primary = true;
    pk.fields = {"Mat", "K"};
    def.indexes = {pk};
    school->createTable(def);
    const QString longText = QString(50, u'ع');
    const QString longOther = QString(49, u'ع') + QStringLiteral("غ");
    // down column A and N, in key order; E1..E3 are the pupils of the fixture
    struct Line
    {
        const char *mat;
        QVariant a;
        QVariant n;
    };
    const Line lines[] = {
        {"E1", QStringLiteral("نعم"), QStringLiteral("1.5")},
        {"E1", QStringLiteral("نعم"), QStringLiteral("1.5")},
        {"E1", QStringLiteral("سلم"), QStringLiteral("2.5")}, // as many bytes
        {"E1", QStringLiteral("سل"), QStringLiteral("x1")},   // a prefix, a text kept as text
        {"E1", QString(), QStringLiteral("x1")},
        {"E2", QStringLiteral("سل"), QStringLiteral("x2")},   // the same after a gap
        {"E2", qint64(12), qint64(3)},
        {"E2", QStringLiteral("12"), QStringLiteral("3")},
        {"E2", longText, QVariant()},
        {"E3", longText, QStringLiteral("3")},
        {"E3", longOther, QStringLiteral("3.0")},
        {"E3", QStringLiteral("نعم"), QStringLiteral("1.5")},
    };
    const int count = int(std::size(lines));
    for (int i = 0; i < count; ++i) {
        // stored as given: an empty string is an empty text, not nothing
        school->execSql("INSERT INTO Repeats VALUES (:m, :k, :a, :n)",
                        {{"m", lines[i].mat}, {"k", i}, {"a", lines[i].a}, {"n", lines[i].n}});
    }
    school->execSql("UPDATE Repeats SET A = '' WHERE K = 4");
    const auto expectedA = [&](int i) -> QVariant {
        if (i == 4)
            return QString();
        if (lines[i].a.typeId() == QMetaType::LongLong)
            return QString::number(lines[i].a.toLongLong());
        return lines[i].a;
    };
    const auto expectedN = [&](int i) -> QVariant {
        const QVariant &n = lines[i].n;
        if (n.isNull())
            return {};
        bool ok = false;
        const double x = n.toString().toDouble(&ok);
        return ok ? QVariant(x) : n;
    };
    const auto check = [&](db::Dataset &t) {
        const int i = int(t.field("K").asInteger());
        SCOPED_TRACE(i);
        for (const auto &[name, wanted] :
             {std::pair{"A", expectedA(i)}, std::pair{"N", expectedN(i)}}) {
            const QVariant v = t.field(QLatin1String(name)).value();
            EXPECT_EQ(v.isNull(), wanted.isNull()) << name;
            if (wanted.isNull())
                continue;
            EXPECT_EQ(v.typeId(), wanted.typeId()) << name;
            EXPECT_EQ(v, wanted) << name;
        }
    };
    for (const char *filter : {"", "K>=0"}) {
        SCOPED_TRACE(filter);
        db::Table t(school.get(), "Repeats");
        t.setFilter(filter);
        t.setFiltered(true);
        t.open();
        ASSERT_EQ(t.recordCount(), count);
        for (t.first(); !t.eof(); t.next())
            check(t);
        // a value changed on one row leaves the same text of the others as it was
        t.first();
        t.next();
        t.field("A").setValue(QStringLiteral("تغير"));
        t.post();
        t.first();
        EXPECT_EQ(t.field("A").asString(), QStringLiteral("نعم"));
        school->execSql("UPDATE Repeats SET A = :a WHERE K = 1", {{"a", lines[1].a}});
    }

    // the pupils' lines read ahead together as the pupils are walked
    db::Table eleves(school.get(), "Eleves");
    eleves.setIndexFieldNames("Mat");
    eleves.open();
    db::DataSource source;
    source.setDataset(&eleves);
    db::Table t(school.get(), "Repeats");
    t.setIndexFieldNames("Mat;K");
    t.setMasterSource(&source, "Mat");
    t.open();
    int seen = 0;
    for (eleves.first(); !eleves.eof(); eleves.next()) {
        for (t.first(); !t.eof(); t.next()) {
            EXPECT_EQ(t.field("Mat").asString(), eleves.field("Mat").asString());
            check(t);
            ++seen;
        }
    }
    EXPECT_EQ(seen, count);
}

TEST_F(FieldTest, FieldKindIsSwitchedBeforeOpen)
{
    school->execSql("ALTER TABLE Eleves ADD Obs1 CHAR(20)");
    school->execSql("UPDATE Eleves SET Obs1 = 'مخزن'");
    db::Table obs(school.get(), "Eleves");
    obs.open();
    for (bool stored : {false, true}) {
        db::Table t(school.get(), "Eleves");
        db::Field &f = t.addLookupField("Obs1", FieldType::Alpha, 20, &obs, "Mat", "Mat", "Nom");
        if (stored)
            f.setKind(db::FieldKind::Data);
        t.open();
        EXPECT_EQ(f.asString(), stored ? "مخزن" : "أحمد");
        EXPECT_THROW(f.setKind(db::FieldKind::Calculated), db::Error);
    }
}

} // namespace
} // namespace dbtest
