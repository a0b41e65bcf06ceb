// Grade lines read out of a dataset and their derived fields written back, against what the
// fields' own reads and assignments give.
#include "data/GradeLineFields.h"

#include "platform/db/Db.h"
#include "tests/support/WorkDir.h"

#include <gtest/gtest.h>

#include <QDir>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

using data::GradeLineInput;
using data::GradeLineResult;
using data::Value;
using db::FieldType;

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

const int Year = 2021;

// The derived fields as every dataset carrying grade lines may declare them. Some are cut
// short or are not numbers, MS2 is left out, and ML is stored.
struct Calculated
{
    const char *name;
    FieldType type;
    int size;
};
const Calculated calculated[] = {
    {"Class", FieldType::Alpha, 6},   {"cm1", FieldType::Number, 0},  {"cm2", FieldType::Number, 0},
    {"cm3", FieldType::Number, 0},    {"Mm1", FieldType::Number, 0},  {"Mm2", FieldType::Number, 0},
    {"Mm3", FieldType::Number, 0},    {"C13", FieldType::Number, 0},  {"C23", FieldType::Number, 0},
    {"C33", FieldType::Number, 0},    {"MCF1", FieldType::Number, 0}, {"MCF2", FieldType::Number, 0},
    {"MCF3", FieldType::Number, 0},   {"BB1", FieldType::Alpha, 5},   {"BB2", FieldType::Alpha, 5},
    {"BB3", FieldType::Alpha, 5},     {"DD1", FieldType::Alpha, 5},   {"DD2", FieldType::Alpha, 5},
    {"DD3", FieldType::Alpha, 5},     {"CC1", FieldType::Alpha, 3},   {"CC2", FieldType::Alpha, 5},
    {"CC3", FieldType::Alpha, 5},     {"MmA0", FieldType::Number, 0}, {"MmA", FieldType::Number, 0},
    {"MACFA", FieldType::Number, 0},  {"MACFR", FieldType::Alpha, 8}, {"Mc2", FieldType::Number, 0},
    {"Mc", FieldType::Number, 0},     {"ML2", FieldType::Number, 0},  {"MS", FieldType::Number, 0},
    {"MAA", FieldType::Number, 0},    {"NomPreNom", FieldType::Alpha, 12},
};

// The same assignments through the fields, as any handler would make them.
void assignThroughFields(db::Dataset &lines, const GradeLineResult &r)
{
    const auto put = [&](const QString &name, const Value &value) {
        db::Field *field = lines.findField(name);
        if (!field || field->kind() == db::FieldKind::Data)
            return;
        if (value)
            field->setValue(*value);
        else
            field->clear();
    };
    const auto putText = [&](const QString &name, const QString &text) {
        db::Field *field = lines.findField(name);
        if (field && field->kind() != db::FieldKind::Data)
            field->setValue(text);
    };
    putText("Class", r.classLabel);
    for (int t = 0; t < 3; ++t) {
        const QString n = QString::number(t + 1);
        put("cm" + n, r.continuousPart[t]);
        put("Mm" + n, r.termAverage[t]);
        put("C" + n + "3", r.weightedExam[t]);
        put("MCF" + n, r.weightedTerm[t]);
        putText("BB" + n, r.firstTestText[t]);
        putText("DD" + n, r.secondTestText[t]);
        putText("CC" + n, r.examText[t]);
    }
    put("MmA0", r.yearBeforeMakeUp);
    put("MmA", r.yearAverage);
    put("MACFA", r.weightedYear);
    put("MACFR", r.weightedYearBeforeMakeUp);
    put("Mc2", r.orientation2);
    put("Mc", r.orientation);
    put("ML2", r.letters2);
    put("MS2", r.sciences2);
    put("ML", r.letters);
    put("MS", r.sciences);
    put("MAA", r.storedProduct);
    putText("NomPreNom", r.fullName);
}

// A grade line read through the fields' own typed reads.
GradeLineInput inputThroughFields(db::Dataset &lines)
{
    const auto real = [&](const QString &name) -> Value {
        const db::Field &field = lines.field(name);
        return field.isNull() ? Value() : Value(field.value().toDouble());
    };
    const auto integer = [&](const QString &name) { return lines.field(name).value().toInt(); };
    const auto text = [&](const QString &name) { return lines.field(name).value().toString(); };
    GradeLineInput in;
    in.schoolYear = Year;
    in.level = integer("Niv");
    in.classNumber = integer("NumClass");
    in.subject = integer("Matiere");
    for (int t = 0; t < 3; ++t) {
        const QString n = QString::number(t + 1);
        data::GradeTerm &term = in.terms[t];
        term.a = real("A" + n);
        term.b = real("B" + n);
        term.d = real("D" + n);
        term.c = real("C" + n);
        term.absB = text("Abs" + n + "B");
        term.absD = text("Abs" + n + "D");
        term.absC = text("Abs" + n + "C");
        term.remark = integer("N_Obs" + n);
        term.coefficient = integer("Coof" + n);
    }
    in.yearCoefficient = integer("CoofR");
    in.makeUp = real("MR");
    in.storedYear = real("MA");
    in.previousYear = real("M3am");
    in.lettersCoefficient = integer("Coof_L");
    in.sciencesCoefficient = integer("Coof_S");
    in.pupilExempt = text("Disponse") == s("نعم");
    in.nom = text("Nom");
    in.prenom = text("Prenom");
    return in;
}

// Compares two inputs field by field; the pupil's own fields only when withPupil.
void expectSameInput(const GradeLineInput &got, const GradeLineInput &expected, bool withPupil,
                     const QString &where)
{
    SCOPED_TRACE(where.toStdString());
    EXPECT_EQ(got.schoolYear, expected.schoolYear);
    EXPECT_EQ(got.level, expected.level);
    EXPECT_EQ(got.classNumber, expected.classNumber);
    EXPECT_EQ(got.subject, expected.subject);
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(t + 1);
        const data::GradeTerm &g = got.terms[t], &e = expected.terms[t];
        EXPECT_EQ(g.a, e.a);
        EXPECT_EQ(g.b, e.b);
        EXPECT_EQ(g.d, e.d);
        EXPECT_EQ(g.c, e.c);
        EXPECT_EQ(g.absB, e.absB);
        EXPECT_EQ(g.absD, e.absD);
        EXPECT_EQ(g.absC, e.absC);
        EXPECT_EQ(g.remark, e.remark);
        EXPECT_EQ(g.coefficient, e.coefficient);
    }
    EXPECT_EQ(got.yearCoefficient, expected.yearCoefficient);
    EXPECT_EQ(got.makeUp, expected.makeUp);
    EXPECT_EQ(got.storedYear, expected.storedYear);
    EXPECT_EQ(got.previousYear, expected.previousYear);
    EXPECT_EQ(got.lettersCoefficient, expected.lettersCoefficient);
    EXPECT_EQ(got.sciencesCoefficient, expected.sciencesCoefficient);
    if (withPupil) {
        EXPECT_EQ(got.pupilExempt, expected.pupilExempt);
        EXPECT_EQ(got.nom, expected.nom);
        EXPECT_EQ(got.prenom, expected.prenom);
    }
}

class GradeLineFields : public ::testing::Test
{
protected:
    void SetUp() override
    {
        work = std::make_unique<testsupport::WorkDir>();
        QDir(work->path()).mkpath("DATA");
        school = std::make_unique<db::Database>("Lines", work->filePath("DATA"));
        school->open();
        db::TableDef def;
        def.name = "Lines";
        def.fields = {{"Num", FieldType::Short, 0},      {"Niv", FieldType::Short, 0},
                      {"NumClass", FieldType::Short, 0}, {"Matiere", FieldType::Short, 0}};
        for (int t = 1; t <= 3; ++t) {
            const QString n = QString::number(t);
            def.fields += {{"A" + n, FieldType::Number, 0},        {"B" + n, FieldType::Number, 0},
                           {"D" + n, FieldType::Number, 0},        {"C" + n, FieldType::Number, 0},
                           {"Abs" + n + "B", FieldType::Alpha, 10}, {"Abs" + n + "D", FieldType::Alpha, 10},
                           {"Abs" + n + "C", FieldType::Alpha, 10}, {"N_Obs" + n, FieldType::Short, 0},
                           {"Coof" + n, FieldType::Short, 0}};
        }
        def.fields += {{"CoofR", FieldType::Short, 0},   {"MR", FieldType::Long, 0},
                       {"MA", FieldType::Number, 0},     {"M3am", FieldType::Number, 0},
                       {"Coof_L", FieldType::Long, 0},   {"Coof_S", FieldType::Long, 0},
                       {"Disponse", FieldType::Alpha, 10}, {"Nom", FieldType::Alpha, 30},
                       {"Prenom", FieldType::Alpha, 30}, {"ML", FieldType::Number, 0}};
        db::IndexDef pk;
        pk.primary = true;
        pk.fields = {"Num"};
        def.indexes = {pk};
        school->createTable(def);
        // A plain line; an empty one; excused absences with an exemption; a class label and
        // names longer than their fields; a mark out of all range; marks written as whole
        // numbers and coefficients as text; the old weights with a second test; direction
        // marks in the names and in an absence marker, which the written texts lose. MR is a
        // whole number column, as some copies of the lines have it.
        const QVariant N;
        const QVariant inf = std::numeric_limits<double>::infinity();
        const QString excused = s("غ.م"), unexcused = s("غ.غ.م");
        struct Row
        {
            QVariantList head;                  // Num, Niv, NumClass, Matiere
            std::array<QVariantList, 3> terms; // A B D C AbsB AbsD AbsC N_Obs Coof
            QVariantList tail; // CoofR MR MA M3am Coof_L Coof_S Disponse Nom Prenom ML
        };
        const Row rows[] = {
            {{1, 2, 1, 30},
             {QVariantList{10.5, 12, N, 9.25, "", "", "", 0, 2},
              QVariantList{11, 13.75, N, 14, N, N, N, 0, 2},
              QVariantList{8, 7.5, 14.5, 3.0, N, N, N, 0, 2}},
             {2, N, 12.345, 11.5, 2, 3, s("لا"), s("بن علي"), s("محمد"), 77}},
            {{2, 2, 1, 40},
             {QVariantList{N, N, N, N, N, N, N, N, N}, QVariantList{N, N, N, N, N, N, N, N, N},
              QVariantList{N, N, N, N, N, N, N, N, N}},
             {N, N, N, N, N, N, N, N, N, N}},
            {{3, 2, 1, 100},
             {QVariantList{0, 0, 0, 0, excused, excused, excused, 101, 1},
              QVariantList{12, 0, N, 0, N, N, unexcused, 0, 1},
              QVariantList{9, 8, 11, 10, N, N, N, 0, 1}},
             {1, 10, 9.99, 12.5, 0, 1, s("نعم"), s("ب"), s("ج"), N}},
            {{4, 12, 10, 60},
             {QVariantList{15, 16, 17, 18, N, N, N, -1, 4},
              QVariantList{14, 15, 16, 17, N, N, N, 0, 4},
              QVariantList{13, 12, 11, 10, N, N, N, 0, 4}},
             {4, N, 15.5, 16.25, 1, 0, N, s("اسم عائلي طويل جدا"), s("اسم طويل"), 5}},
            {{5, 3, 2, 10},
             {QVariantList{inf, 12, 11, 10, N, N, N, 0, 3},
              QVariantList{10, 10, 10, 10, N, N, N, 0, 3},
              QVariantList{10, 10, 10, 10, N, N, N, 0, 3}},
             {3, N, N, N, 1, 1, N, s("أ"), s("ب"), N}},
            {{6, 1, 3, 70},
             {QVariantList{12, 14, 16, 10, N, N, N, 0, "2"},
              QVariantList{13, 15, 17, 11, N, N, N, 0, 2},
              QVariantList{14, 16, 18, 12, N, N, N, 0, 2}},
             {"2", 13, N, N, "3", 2, N, s("أ"), s("ب"), N}},
            {{7, 4, 2, 20},
             {QVariantList{11, 0, N, 0, s("\u200fغ.م"), N, s("غ\u061c.م"), 0, 2},
              QVariantList{12, 13, N, 14, N, N, N, 0, 2},
              QVariantList{N, N, N, N, N, N, N, 0, 2}},
             {2, N, N, N, 1, 1, N, s("\u202bعلي\u202c"), s("\u200fسعاد"), N}},
        };
        for (const Row &row : rows) {
            QVariantList values = row.head;
            for (const QVariantList &term : row.terms)
                values += term;
            values += row.tail;
            QStringList marks;
            QVariantMap bound;
            for (qsizetype i = 0; i < values.size(); ++i) {
                marks << QStringLiteral(":v%1").arg(i);
                bound.insert(QStringLiteral("v%1").arg(i), values[i]);
            }
            school->execSql(QStringLiteral("INSERT INTO Lines VALUES (%1)").arg(marks.join(", ")),
                            bound);
        }
    }

    void TearDown() override
    {
        school.reset();
        work.reset();
    }

    std::unique_ptr<db::Table> lines(std::function<void(db::Dataset &)> calc)
    {
        auto t = std::make_unique<db::Table>(school.get(), "Lines");
        for (const Calculated &c : calculated)
            t->addCalculatedField(c.name, c.type, c.size);
        t->setIndexFieldNames("Num");
        t->onCalcFields = std::move(calc);
        t->open();
        return t;
    }

    std::unique_ptr<testsupport::WorkDir> work;
    std::unique_ptr<db::Database> school;
};

TEST_F(GradeLineFields, ALineReadsAsItsFieldsDo)
{
    const auto t = lines([](db::Dataset &) {});
    const data::LineColumns columns(*t);
    int row = 0;
    for (t->first(); !t->eof(); t->next(), ++row) {
        const GradeLineInput expected = inputThroughFields(*t);
        const QString where = QStringLiteral("row %1").arg(row + 1);
        expectSameInput(data::lineInput(*t, Year), expected, true, where);
        // another row, read without moving to it
        t->first();
        expectSameInput(data::lineInput(*t, columns, row, Year), expected, false,
                        where + QStringLiteral(" from the first"));
        t->setRecNo(row + 1);
    }
    EXPECT_EQ(row, 7);
}

// Every field of every row of the two datasets, value and type; gives the rows compared.
int expectSameRows(db::Dataset &written, db::Dataset &assigned)
{
    int row = 0;
    for (written.first(), assigned.first(); !written.eof(); written.next(), assigned.next(), ++row) {
        EXPECT_FALSE(assigned.eof());
        if (assigned.eof())
            break;
        for (int i = 0; i < written.fieldCount(); ++i) {
            const QVariant got = written.field(i).value();
            const QVariant expected = assigned.field(i).value();
            const std::string where = "row " + std::to_string(row + 1) + ", "
                                      + written.field(i).name().toStdString();
            EXPECT_EQ(got.toString(), expected.toString()) << where;
            EXPECT_EQ(got, expected) << where;
            EXPECT_EQ(got.typeId(), expected.typeId()) << where;
        }
    }
    return row;
}

data::GradeLineResult computed(db::Dataset &lines)
{
    return data::computeGradeLine(data::lineInput(lines, Year));
}

TEST_F(GradeLineFields, WrittenFieldsHoldWhatAssignmentsWouldLeave)
{
    const auto written = lines([&](db::Dataset &ds) {
        data::writeLine(ds, computed(ds), data::lineNames().macfa);
    });
    const auto assigned = lines([&](db::Dataset &ds) { assignThroughFields(ds, computed(ds)); });
    EXPECT_EQ(expectSameRows(*written, *assigned), 7);
    // what the cases are there for
    written->first();
    EXPECT_EQ(written->field("Class").asString(), s("2.م.1"));
    EXPECT_EQ(written->field("ML").asFloat(), 77); // stored: left alone
    written->setRecNo(4);
    EXPECT_EQ(written->field("Class").asString(), s("12.م.1")); // cut to 6
    EXPECT_EQ(written->field("NomPreNom").asString().size(), 12);
    written->setRecNo(5);
    EXPECT_TRUE(written->field("Mm1").isNull()); // not finite: empty
    EXPECT_FALSE(written->field("Mm2").isNull());
    written->setRecNo(1);
    EXPECT_EQ(written->field("MACFR").value().typeId(), QMetaType::QString);
    written->setRecNo(7); // the marks of the texts are dropped, the cut counts without them
    EXPECT_EQ(written->field("NomPreNom").asString(), s("علي   سعاد"));
    EXPECT_EQ(written->field("BB1").asString(), s("غ.م"));
    EXPECT_EQ(written->field("CC1").asString(), s("غ.م"));
    EXPECT_EQ(written->field("Class").asString(), s("4.م.2"));
}

TEST_F(GradeLineFields, EmptyValuesEmptyWhatTheHandlerPutBefore)
{
    // a handler may set derived fields before the line is written: where the line has
    // nothing, the field ends empty, as an assignment would leave it
    const auto before = [](db::Dataset &ds) {
        for (const char *name : {"Mm1", "Mc2", "MS", "MAA", "MACFA"})
            ds.field(name).setValue(99.5);
        for (const char *name : {"BB1", "DD2", "CC3", "NomPreNom", "MACFR"})
            ds.field(name).setValue(s("x"));
    };
    const auto written = lines([&](db::Dataset &ds) {
        before(ds);
        data::writeLine(ds, computed(ds), data::lineNames().macfa);
    });
    const auto assigned = lines([&](db::Dataset &ds) {
        before(ds);
        assignThroughFields(ds, computed(ds));
    });
    EXPECT_EQ(expectSameRows(*written, *assigned), 7);
    // the empty line empties what it has no value for; the first line keeps none of them
    written->setRecNo(2);
    for (const char *name : {"Mc2", "MS", "MAA", "MACFA", "BB1", "DD2", "CC3"})
        EXPECT_TRUE(written->field(name).isNull()) << name;
    written->first();
    EXPECT_EQ(written->field("Mm1").asFloat(), 10.05);
    EXPECT_TRUE(written->field("DD2").isNull());
    EXPECT_NE(written->field("NomPreNom").asString(), s("x"));
}

// Results made by hand, written one after the other in a single calculation: each field ends
// with the last result's own value (a number, a text, or nothing), whatever the field or the
// result before it held, as the same assignments through the fields leave it.
TEST_F(GradeLineFields, EachFieldEndsWithTheLastResultsOwnValue)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // every value distinct; texts long and short, numbers given to a text field (MACFR)
    GradeLineResult full;
    full.classLabel = s("3.م.2");
    for (int t = 0; t < 3; ++t) {
        full.continuousPart[t] = 1.25 + t;
        full.termAverage[t] = 10.5 + t;
        full.weightedExam[t] = 20.75 + t;
        full.weightedTerm[t] = 30.5 + t;
        full.firstTestText[t] = QString::number(11 + t) + s(".50");
        full.secondTestText[t] = s("غ.م");
        full.examText[t] = QString::number(13 + t) + s(".25");
    }
    full.yearBeforeMakeUp = 9.75;
    full.yearAverage = 10.25;
    full.weightedYear = 40.5;
    full.weightedYearBeforeMakeUp = 38.25;
    full.orientation2 = 11.5;
    full.orientation = 12.5;
    full.letters2 = 13.5;
    full.sciences2 = 14.5;
    full.letters = 15.5;
    full.sciences = 16.5;
    full.storedProduct = 50.0;
    full.fullName = s("بن علي   محمد");
    // nothing at all: the texts empty but not null
    GradeLineResult blank;
    blank.classLabel = s("");
    for (int t = 0; t < 3; ++t) {
        blank.firstTestText[t] = s("");
        blank.examText[t] = s("");
    }
    // one text in every text field, zeros, and values the fields refuse or clean
    GradeLineResult same;
    same.classLabel = s("\u200f12.50");
    for (int t = 0; t < 3; ++t) {
        same.continuousPart[t] = 0.0;
        same.termAverage[t] = t == 1 ? nan : -0.0;
        same.weightedTerm[t] = inf;
        same.firstTestText[t] = s("12.50");
        same.secondTestText[t] = s("12.50");
        same.examText[t] = s("12.50");
    }
    same.yearAverage = -inf;
    same.weightedYearBeforeMakeUp = 0.5;
    same.fullName = s("12.50");
    // every other field empty: an empty text or number follows a written one
    GradeLineResult mixed;
    mixed.classLabel = s("1.م.1");
    for (int t = 0; t < 3; ++t) {
        mixed.continuousPart[t] = 2.5;
        mixed.weightedExam[t] = 0.0;
        mixed.firstTestText[t] = s("09.00");
        mixed.secondTestText[t] = s("");
        mixed.examText[t] = t == 1 ? s("") : s("08.00");
    }
    mixed.yearAverage = 9.0;
    mixed.orientation2 = 4.0;
    mixed.letters2 = 5.0;
    mixed.letters = 6.0;
    mixed.fullName = s("");
    // texts where numbers were, numbers alone where texts were
    GradeLineResult numbersOnly;
    numbersOnly.termAverage = {1.0, 2.0, 3.0};
    numbersOnly.weightedYearBeforeMakeUp = 1e20;
    numbersOnly.storedProduct = 7.0;

    const struct
    {
        const char *what;
        std::vector<const GradeLineResult *> sequence;
    } cases[] = {
        {"full", {&full}},
        {"blank after full", {&full, &blank}},
        {"full after blank", {&blank, &full}},
        {"one text everywhere after full", {&full, &same}},
        {"full after one text everywhere", {&same, &full}},
        {"numbers only after texts", {&same, &numbersOnly}},
        {"full twice, then numbers only", {&full, &full, &numbersOnly}},
        {"every other empty after full", {&full, &mixed}},
        {"full after every other empty", {&mixed, &full}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto writeAll = [&](db::Dataset &ds) {
            for (const GradeLineResult *r : c.sequence)
                data::writeLine(ds, *r, data::lineNames().macfa);
        };
        const auto assignAll = [&](db::Dataset &ds) {
            for (const GradeLineResult *r : c.sequence)
                assignThroughFields(ds, *r);
        };
        const auto written = lines(writeAll);
        const auto assigned = lines(assignAll);
        EXPECT_EQ(expectSameRows(*written, *assigned), 7);
        // the last result's values, read back
        written->first();
        const GradeLineResult &last = *c.sequence.back();
        EXPECT_EQ(written->field("BB2").asString(), last.firstTestText[1].left(5));
        EXPECT_EQ(written->field("Mm3").isNull(), !last.termAverage[2].has_value());
        if (last.termAverage[2]) {
            EXPECT_EQ(written->field("Mm3").asFloat(), *last.termAverage[2]);
        }
        EXPECT_EQ(written->field("NomPreNom").asString(), last.fullName.left(12));
    }
}

} // namespace
