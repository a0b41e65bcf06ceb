// What the layer leaves undone on bulk walks, and the promises it keeps all the same: calculated
// fields computed on their first read, details kept when the master's post leaves the link,
// layouts kept across close and open, a post and its afterPost in one transaction, stored dates.
#include "tests/db/Fixture.h"

#include "platform/db/RowCalcs.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace dbtest {
namespace {

using db::FieldType;

// Checks that work the datasets skip or keep for later does not change what they show. Counters in
// the handlers, and rows written behind a dataset's back, tell whether something was computed or
// read again. The larger lookup tests walk a table of lines once so that found rows and computed
// values are kept, make one change, and compare the next walks with a text written out by hand.
// The others follow a detail behind its master, a table closed and opened again, a transactional
// post and the reading of dates.
class RepeatedWorkTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The marks double to 25, 16 and 30 in the tests of calculated fields. E1 and E2 share
        // class 1.1 and E3 is alone in 2.1, so a move of the master changes both the pupils and
        // their number.
        addEleve("E1", "أحمد", 1, 1, "ذكر", 12.5, "2023-09-15");
        addEleve("E2", "بشير", 1, 1, "أنثى", 8.0);
        addEleve("E3", "سليم", 2, 1, "ذكر", 15.0);
        createKeyedTable("Classes",
                         {{"Niv", FieldType::Short, 0},
                          {"NumClass", FieldType::Short, 0},
                          {"Label", FieldType::Alpha, 10}},
                         {"Niv", "NumClass"});
        for (auto [niv, nc] : {std::pair{1, 1}, {2, 1}, {3, 1}})
            school->execSql("INSERT INTO Classes VALUES (:n, :c, :l)",
                            {{"n", niv}, {"c", nc}, {"l", QString("%1.%2").arg(niv).arg(nc)}});
    }

    void createKeyedTable(const QString &name, const QList<db::FieldDef> &fields,
                          const QStringList &key)
    {
        db::TableDef def;
        def.name = name;
        def.fields = fields;
        db::IndexDef primary;
        primary.primary = true;
        primary.fields = key;
        def.indexes = {primary};
        school->createTable(def);
    }
};

TEST_F(RepeatedWorkTest, CalculatedFieldsAreComputedOnTheirFirstReadAndRightAfterEachChange)
{
    // `runs` tells a kept value from a computed one. The empty walk over three rows must leave it
    // at 0, the first read on E1 gives 12.5 × 2 = 25 and makes it 1, and the second read must not
    // add to it.
    db::Table t(school.get(), "Eleves");
    db::Field &twice = t.addCalculatedField("Twice", FieldType::Number);
    int runs = 0;
    t.onCalcFields = [&](db::Dataset &ds) {
        ++runs;
        ds.field("Twice").setAsFloat(ds.field("Moy").asFloat() * 2);
    };
    t.open();
    // a walk that reads no calculated field computes none
    for (t.first(); !t.eof(); t.next()) {
    }
    EXPECT_EQ(runs, 0);
    t.first();
    EXPECT_EQ(twice.asFloat(), 25);
    EXPECT_EQ(twice.asFloat(), 25);
    EXPECT_EQ(runs, 1) << "a second read of the same row computes nothing";

    // read after an assignment, from the code and from the field's own onChange
    QVariant seenByOnChange;
    t.field("Moy").onChange = [&](db::Field &) { seenByOnChange = twice.value(); };
    // Nothing calls edit() here: the assignment puts the row in edit itself, which is why cancel()
    // and post() can follow. The old 25 must be dropped before onChange runs, or the handler would
    // read it instead of 14.
    t.field("Moy").setAsFloat(7);
    EXPECT_EQ(seenByOnChange.toDouble(), 14);
    EXPECT_EQ(twice.asFloat(), 14);
    t.cancel();
    EXPECT_EQ(twice.asFloat(), 25) << "a cancel puts back the row's values";
    // With the handler gone nobody reads Twice between the next assignment and the post, so the 18
    // read afterwards is the first read since the mark became 9.
    t.field("Moy").onChange = nullptr;
    t.field("Moy").setAsFloat(9);
    t.post();
    EXPECT_EQ(twice.asFloat(), 18) << "after a post";
    t.next();
    EXPECT_EQ(twice.asFloat(), 16) << "after a move";
    // a calculated field assigned by code outside the handler keeps its value until the row
    // changes
    twice.setAsFloat(1);
    // The handler would give 16 for E2, so reading 1 shows that it was not run over the assigned
    // value. Moving back to E1 drops that value, and the mark posted there gives 18.
    EXPECT_EQ(twice.asFloat(), 1);
    t.prior();
    EXPECT_EQ(twice.asFloat(), 18);
    // a grid's read of another row leaves the current one as it was
    EXPECT_EQ(t.rowValue(2, twice.index()).toDouble(), 30);
    // rowValue() counts rows from 0, so row 2 is E3 and 15 × 2 = 30. Computing that row must not
    // leave its result in the field of the current one.
    EXPECT_EQ(twice.asFloat(), 18);
}

TEST_F(RepeatedWorkTest, ADatasetWhoseHandlerHasSideEffectsComputesOnEveryChange)
{
    db::Table t(school.get(), "Eleves");
    t.addCalculatedField("Twice", FieldType::Number);
    QStringList seen; // what other code reads of the handler's work
    t.onCalcFields = [&](db::Dataset &ds) {
        seen << ds.field("Mat").asString();
        ds.field("Twice").setAsFloat(ds.field("Moy").asFloat() * 2);
    };
    // The walk below reads no field outside the handler, so without this setting nothing would be
    // computed and `seen` would stay empty.
    t.setEagerCalcFields(true);
    t.open();
    seen.clear();
    for (t.first(); !t.eof(); t.next()) {
    }
    // first, two nexts, then the next past the end stays on E3
    EXPECT_EQ(seen, (QStringList{"E1", "E2", "E3", "E3"}));
    seen.clear();
    t.first();
    t.field("Moy").setAsFloat(3);
    EXPECT_EQ(seen, (QStringList{"E1", "E1"})) << "the move, then the assignment";
    t.cancel();
}

TEST_F(RepeatedWorkTest, ALookupOfACalculatedFieldLeavesTheCurrentRowAsItWas)
{
    // The handler writes through ds.field(), so a lookup has to run it with another pupil's values
    // in the fields and then put back those of E1. The test reads several pupils this way and
    // checks that E1's label, row number and run count come out untouched.
    db::Table pupils(school.get(), "Eleves");
    db::Field &label = pupils.addCalculatedField("Label", FieldType::Alpha, 40);
    int runs = 0;
    pupils.onCalcFields = [&](db::Dataset &ds) {
        ++runs;
        ds.field("Label").setAsString(ds.field("Nom").asString() + "/" + ds.field("Mat").asString());
    };
    db::Table other(school.get(), "Eleves");
    db::Field &named = other.addLookupField("Named", FieldType::Alpha, 40, &pupils, "Mat", "Mat",
                                            "Label");
    pupils.open();
    other.open();
    pupils.first();
    EXPECT_EQ(label.asString(), "أحمد/E1");
    for (int i = 0; i < 3; ++i) {
        // setRecNo() counts from 1 and rowValue() from 0, hence i + 1 on one side and i on the
        // other for the same pupil.
        other.setRecNo(i + 1);
        EXPECT_EQ(named.asString(), pupils.rowValue(i, label.index()).toString()) << i;
    }
    other.last();
    EXPECT_EQ(named.asString(), "سليم/E3");
    // Counted after the lookup of E3, so a handler run caused by reading E1's own label again
    // would raise it.
    const int before = runs;
    EXPECT_EQ(label.asString(), "أحمد/E1");
    EXPECT_EQ(pupils.recNo(), 1);
    EXPECT_EQ(runs, before) << "the current row's values were put back, not computed again";
}

TEST_F(RepeatedWorkTest, LookupsOfOneOrSeveralResultsReadStoredAndCalculatedFields)
{
    db::Table pupils(school.get(), "Eleves");
    pupils.addCalculatedField("Label", FieldType::Alpha, 40);
    pupils.onCalcFields = [&](db::Dataset &ds) {
        ds.field("Label").setAsString(ds.field("Nom").asString() + "/" + ds.field("Mat").asString());
    };
    pupils.open();
    pupils.first(); // E1 current: its values are read in place, the others computed there
    struct Case
    {
        const char *mat;
        const char *results;
        QVariant shows;
        bool refused;
    };
    // One result comes back as a plain value, several as a list in the order asked, and a key not
    // found as an invalid QVariant. An unknown field name is an error even when a good one stands
    // before it.
    const Case cases[] = {
        {"E2", "Label", "بشير/E2", false},
        {"E1", "Label", "أحمد/E1", false},
        {"E3", "Nom", "سليم", false},
        {"E3", "Nom;Label", QVariantList{"سليم", "سليم/E3"}, false},
        {"E2", "Label;Niv", QVariantList{"بشير/E2", 1}, false},
        {"E9", "Label", QVariant(), false},
        {"E2", "Nothing", QVariant(), true},
        {"E2", "Label;Nothing", QVariant(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mat) + " " + c.results);
        if (c.refused) {
            EXPECT_THROW(pupils.lookup("Mat", {c.mat}, c.results), db::Error);
        } else {
            const QVariant found = pupils.lookup("Mat", {c.mat}, c.results);
            // toString() of a list is empty, so for two results it is the type, the size and the
            // loop over the elements that compare. For a single result both lists are empty and
            // the text does the work.
            EXPECT_EQ(found.typeId(), c.shows.typeId());
            EXPECT_EQ(found.toList().size(), c.shows.toList().size());
            EXPECT_EQ(found.toString(), c.shows.toString());
            for (qsizetype i = 0; i < c.shows.toList().size(); ++i)
                EXPECT_EQ(found.toList().value(i).toString(), c.shows.toList().value(i).toString());
        }
        EXPECT_EQ(pupils.field("Mat").asString(), "E1") << "the cursor stays";
        EXPECT_EQ(pupils.field("Label").asString(), "أحمد/E1");
    }
}

TEST_F(RepeatedWorkTest, LookupFieldsSharingASearchEachReadTheirOwnRow)
{
    // Several lookup fields of one row reading the same dataset: those with the same key
    // fields and values share one search, and none takes another's row.
    addEleve("E4", "رشيد", 3, 1, "ذكر", 11.0);
    db::TableDef def;
    def.name = "Pairs";
    def.fields = {{"Mat", FieldType::Alpha, 10},
                  {"Other", FieldType::Alpha, 10},
                  {"Niv", FieldType::Short, 0}};
    school->createTable(def);
    // P3 names a pupil who does not exist, and P4 pairs E1 with level 2, where E1 is not, so
    // fields that key on Other and on Niv must differ on that line.
    for (auto [mat, other, niv] : {std::tuple{"P1", "E1", 1}, {"P2", "E3", 2},
                                   {"P3", "E9", 3}, {"P4", "E1", 2}}) {
        school->execSql("INSERT INTO Pairs VALUES (:m, :o, :n)",
                        {{"m", mat}, {"o", other}, {"n", niv}});
    }
    db::Table pupils(school.get(), "Eleves");
    pupils.addCalculatedField("Label", FieldType::Alpha, 40);
    pupils.onCalcFields = [](db::Dataset &ds) {
        ds.field("Label").setAsString(ds.field("Nom").asString() + "/" + ds.field("Mat").asString());
    };
    db::Table classes(school.get(), "Classes");
    db::Table pairs(school.get(), "Pairs");
    // `expected` is read by position, so the walk needs a fixed order, P1 to P4.
    pairs.setIndexFieldNames("Mat");
    struct Lookup
    {
        const char *name;
        db::Dataset *in;
        const char *keys;
        const char *lookupKeys;
        const char *result;
    };
    // ByMat looks for P1 to P4 among the pupils' codes and finds none; any text in it would be a
    // row borrowed from the fields beside it. ByLevel takes the first pupil of a level: on P4,
    // level 2 gives E3 while OtherName shows E1's name.
    const Lookup lookups[] = {
        {"OtherName", &pupils, "Other", "Mat", "Nom"},
        {"OtherLevel", &pupils, "Other", "Mat", "Niv"},      // same search, another result
        {"OtherLabel", &pupils, "Other", "Mat", "Label"},    // a calculated result
        {"ByMat", &pupils, "Mat", "Mat", "Nom"},             // same dataset, another key
        {"ByLevel", &pupils, "Niv", "Niv", "Mat"},           // another key field
        {"ClassLabel", &classes, "Niv", "Niv", "Label"},     // same key, another dataset
    };
    for (const Lookup &l : lookups)
        pairs.addLookupField(l.name, FieldType::Alpha, 40, l.in, l.keys, l.lookupKeys, l.result);
    pupils.open();
    classes.open();
    pairs.open();
    struct Expected
    {
        const char *mat;
        QStringList values; // in the order of `lookups`
    };
    const Expected expected[] = {
        {"P1", {"أحمد", "1", "أحمد/E1", "", "E1", "1.1"}},
        {"P2", {"سليم", "2", "سليم/E3", "", "E3", "2.1"}},
        {"P3", {"", "", "", "", "E4", "3.1"}},
        {"P4", {"أحمد", "1", "أحمد/E1", "", "E3", "2.1"}},
    };
    // twice over: the second walk goes through the lookup datasets' indexes
    for (int walk = 0; walk < 2; ++walk) {
        int i = 0;
        for (pairs.first(); !pairs.eof(); pairs.next(), ++i) {
            ASSERT_LT(i, 4);
            EXPECT_EQ(pairs.field("Mat").asString(), expected[i].mat);
            for (size_t k = 0; k < std::size(lookups); ++k) {
                EXPECT_EQ(pairs.field(lookups[k].name).asString(),
                          expected[i].values.at(qsizetype(k)))
                    << expected[i].mat << " " << lookups[k].name << " walk " << walk;
            }
        }
    }
    // the key edited: the row's lookups read the new key's row
    pairs.first();
    // Only Other changes, so the three fields keyed on it go over to E3 while ByLevel, keyed on
    // the line's level 1, must keep E1.
    pairs.field("Other").setAsString("E3");
    EXPECT_EQ(pairs.field("OtherName").asString(), "سليم");
    EXPECT_EQ(pairs.field("OtherLabel").asString(), "سليم/E3");
    EXPECT_EQ(pairs.field("ByLevel").asString(), "E1");
    pairs.cancel();
    EXPECT_EQ(pairs.field("OtherName").asString(), "أحمد");
}

// Lookup fields one after another on the same key fields of the same rows take the row the
// first one found on the line; any other lookup field searches for its own, and what a field
// took follows every change of the rows and of its settings.
TEST_F(RepeatedWorkTest, LookupFieldsOnOneKeyTakeTheRowFoundBeforeThemOnlyWhereItIsTheirs)
{
    createKeyedTable("Refs",
                     {{"Num", FieldType::Short, 0},
                      {"Ref", FieldType::Alpha, 10},
                      {"Other", FieldType::Alpha, 10},
                      {"Niv", FieldType::Short, 0}},
                     {"Num"});
    db::Table pupils(school.get(), "Eleves");
    db::Table boys(school.get(), "Eleves"); // the same table, fewer rows: other row numbers
    db::Table classes(school.get(), "Classes");
    db::Table lines(school.get(), "Refs");
    // The boys are E1, E3 and E4 once reset() has run, so E3 is the second row here and the third
    // in `pupils`. A row number carried over from `pupils` would show E4.
    boys.setFilter("Sex='ذكر'");
    boys.setFiltered(true);
    pupils.addCalculatedField("Tag", FieldType::Alpha, 20);
    pupils.onCalcFields = [](db::Dataset &ds) {
        ds.field("Tag").setAsString(ds.field("Nom").asString() + "#" + ds.field("Niv").asString());
    };
    struct Lookup
    {
        const char *name;
        db::Table *in;
        const char *keys;
        const char *lookupKeys;
        const char *result;
    };
    // shown() prints the fields in this order. Neighbours on one key and dataset may share a
    // search; Boy, Named and OtherName break the run by changing the rows, the lookup key or the
    // line's key.
    const Lookup lookups[] = {
        {"Name", &pupils, "Ref", "Mat", "Nom"},
        {"Level", &pupils, "Ref", "Mat", "Niv"},       // the same search
        {"Tag", &pupils, "Ref", "Mat", "Tag"},         // the same, a calculated result
        {"Boy", &boys, "Ref", "Mat", "Nom"},           // the same key, other rows
        {"BoyLevel", &boys, "Ref", "Mat", "Niv"},      // the same search as Boy
        {"Named", &pupils, "Ref", "Nom", "Mat"},       // other lookup key fields
        {"OtherName", &pupils, "Other", "Mat", "Nom"}, // another key field
        {"OtherLevel", &pupils, "Other", "Mat", "Niv"},
        {"Class", &classes, "Niv", "Niv", "Label"},    // a number key
        {"ClassNum", &classes, "Niv", "Niv", "NumClass"},
    };
    for (const Lookup &l : lookups)
        lines.addLookupField(l.name, FieldType::Alpha, 40, l.in, l.keys, l.lookupKeys, l.result);
    // These two are reconfigured by the cases and by reset() across several closes and opens, so
    // the field objects must stay where they are.
    db::Field &name = lines.field("Name");
    db::Field &level = lines.field("Level");
    // the name's settings over characters that go on: lengthened, they stay where they were
    static const char16_t refNiv[] = u"Ref;Niv";
    // QString::fromRawData() does not copy, so these characters must outlive the settings made
    // from them, hence static. Seven characters read Mat;Niv and the first three Mat, both from
    // one address, so a comparison of addresses alone would not see the setting change.
    static const char16_t matNiv[] = u"Mat;Niv";

    const auto shown = [&] {
        QStringList all;
        for (lines.first(); !lines.eof(); lines.next()) {
            QStringList line;
            for (const Lookup &l : lookups)
                line << lines.field(l.name).asString();
            all << line.join('|');
        }
        return all.join(',').toStdString();
    };
    const auto reset = [&] {
        // Closed before the SQL below so that no dataset keeps rows from the last case. Everything
        // a case may change must be set back here: the two fields' settings, the pupils' filter
        // and the stored rows. The boys' own filter is left alone because no case touches it.
        for (db::Table *t : {&lines, &pupils, &boys, &classes})
            t->close();
        school->execSql("DELETE FROM Eleves");
        addEleve("E1", "أحمد", 1, 1, "ذكر");
        addEleve("E2", "بشير", 1, 1, "أنثى");
        addEleve("E3", "سليم", 2, 1, "ذكر");
        addEleve("E4", "E3", 3, 1, "ذكر"); // named as another's code
        school->execSql("DELETE FROM Refs");
        const std::tuple<int, QVariant, QVariant, QVariant> refs[] = {
            {1, "E1", "E2", 1}, {2, "E2", "E2", 1}, {3, "E1", "E3", 2}, {4, "E3", "E1", 2},
            {5, "E9", "E1", 3}, {6, QVariant(), QVariant(), QVariant()}, {7, "E3", "E3", 2},
            {8, "E1", "E2", 1}}; // as the first: a walk ends on the key the next begins with
        for (const auto &[num, ref, other, niv] : refs) {
            school->execSql("INSERT INTO Refs VALUES (:n, :r, :o, :v)",
                            {{"n", num}, {"r", ref}, {"o", other}, {"v", niv}});
        }
        name.keyFields = QString::fromRawData(reinterpret_cast<const QChar *>(refNiv), 3);
        name.lookupKeyFields = QString::fromRawData(reinterpret_cast<const QChar *>(matNiv), 3);
        level.lookupDataset = &pupils;
        level.keyFields = "Ref";
        level.lookupKeyFields = "Mat";
        level.lookupResultField = "Niv";
        pupils.setFilter(QString());
        pupils.setFiltered(false);
        for (db::Table *t : {&pupils, &boys, &classes, &lines})
            t->open();
    };
    // Ten columns for each of eight lines. The first line has Ref E1, Other E2 and level 1: E1's
    // name, level and tag, the same boy and his level, nothing for Named since no pupil is called
    // E1, then E2's name and level, then class 1.1 and its number. Where Ref is E3, Named shows
    // E4, the pupil whose name is E3. The sixth line has no keys and shows ten empty texts.
    const std::string initial = "أحمد|1|أحمد#1|أحمد|1||بشير|1|1.1|1,"
                                "بشير|1|بشير#1||||بشير|1|1.1|1,"
                                "أحمد|1|أحمد#1|أحمد|1||سليم|2|2.1|1,"
                                "سليم|2|سليم#2|سليم|2|E4|أحمد|1|2.1|1,"
                                "||||||أحمد|1|3.1|1,"
                                "|||||||||,"
                                "سليم|2|سليم#2|سليم|2|E4|سليم|2|2.1|1,"
                                "أحمد|1|أحمد#1|أحمد|1||بشير|1|1.1|1";
    struct Case
    {
        const char *change;
        std::function<void()> make;
        std::string shows;
    };
    const Case cases[] = {
        {"nothing", [] {}, initial},
        {"a pupil moved to another level and posted",
         [&] {
             // Only `pupils` knows of this post. Level, Tag and OtherLevel of E1 must become 3,
             // while `boys` still holds the row it read before and BoyLevel stays 1. The move to
             // the last pupil leaves E1 to be read as a row that is not current.
             pupils.locate("Mat", "E1");
             pupils.field("Niv").setAsInteger(3);
             pupils.post();
             pupils.last();
         },
         "أحمد|3|أحمد#3|أحمد|1||بشير|1|1.1|1,"
         "بشير|1|بشير#1||||بشير|1|1.1|1,"
         "أحمد|3|أحمد#3|أحمد|1||سليم|2|2.1|1,"
         "سليم|2|سليم#2|سليم|2|E4|أحمد|3|2.1|1,"
         "||||||أحمد|3|3.1|1,"
         "|||||||||,"
         "سليم|2|سليم#2|سليم|2|E4|سليم|2|2.1|1,"
         "أحمد|3|أحمد#3|أحمد|1||بشير|1|1.1|1"},
        {"a pupil deleted: the rows after it move up",
         [&] {
             // E3 goes from the third row to the second and E4 takes its place, so a row number
             // kept for E3 would now show the pupil E4. `boys` did not hold E2 and is not changed.
             pupils.locate("Mat", "E2");
             pupils.remove();
         },
         "أحمد|1|أحمد#1|أحمد|1||||1.1|1,"
         "||||||||1.1|1,"
         "أحمد|1|أحمد#1|أحمد|1||سليم|2|2.1|1,"
         "سليم|2|سليم#2|سليم|2|E4|أحمد|1|2.1|1,"
         "||||||أحمد|1|3.1|1,"
         "|||||||||,"
         "سليم|2|سليم#2|سليم|2|E4|سليم|2|2.1|1,"
         "أحمد|1|أحمد#1|أحمد|1||||1.1|1"},
        {"the boys re-read after another writer: one more row before the others",
         [&] {
             // E2 joins the boys between E1 and E3, which pushes E3 down a row there. `pupils` is
             // not re-read, so on the second line Level stays 1 beside a BoyLevel of 4.
             school->execSql("UPDATE Eleves SET Sex = 'ذكر', Niv = 4 WHERE Mat = 'E2'");
             boys.refresh();
         },
         "أحمد|1|أحمد#1|أحمد|1||بشير|1|1.1|1,"
         "بشير|1|بشير#1|بشير|4||بشير|1|1.1|1,"
         "أحمد|1|أحمد#1|أحمد|1||سليم|2|2.1|1,"
         "سليم|2|سليم#2|سليم|2|E4|أحمد|1|2.1|1,"
         "||||||أحمد|1|3.1|1,"
         "|||||||||,"
         "سليم|2|سليم#2|سليم|2|E4|سليم|2|2.1|1,"
         "أحمد|1|أحمد#1|أحمد|1||بشير|1|1.1|1"},
        {"the pupils filtered", [&] {
             // E3, the only pupil of level 2, leaves the rows: Name, Level and Tag go empty on the
             // lines that refer to him while Boy still finds him. E4 moves up a row, and Named
             // must follow him there.
             pupils.setFilter("Niv<>2");
             pupils.setFiltered(true);
         },
         "أحمد|1|أحمد#1|أحمد|1||بشير|1|1.1|1,"
         "بشير|1|بشير#1||||بشير|1|1.1|1,"
         "أحمد|1|أحمد#1|أحمد|1||||2.1|1,"
         "|||سليم|2|E4|أحمد|1|2.1|1,"
         "||||||أحمد|1|3.1|1,"
         "|||||||||,"
         "|||سليم|2|E4|||2.1|1,"
         "أحمد|1|أحمد#1|أحمد|1||بشير|1|1.1|1"},
        {"the level read in the boys", [&] { level.lookupDataset = &boys; },
         "أحمد|1|أحمد#1|أحمد|1||بشير|1|1.1|1,"
         "بشير||بشير#1||||بشير|1|1.1|1,"
         "أحمد|1|أحمد#1|أحمد|1||سليم|2|2.1|1,"
         "سليم|2|سليم#2|سليم|2|E4|أحمد|1|2.1|1,"
         "||||||أحمد|1|3.1|1,"
         "|||||||||,"
         "سليم|2|سليم#2|سليم|2|E4|سليم|2|2.1|1,"
         "أحمد|1|أحمد#1|أحمد|1||بشير|1|1.1|1"},
        {"the level looked up by name", [&] { level.lookupKeyFields = "Nom"; },
         "أحمد||أحمد#1|أحمد|1||بشير|1|1.1|1,"
         "بشير||بشير#1||||بشير|1|1.1|1,"
         "أحمد||أحمد#1|أحمد|1||سليم|2|2.1|1,"
         "سليم|3|سليم#2|سليم|2|E4|أحمد|1|2.1|1,"
         "||||||أحمد|1|3.1|1,"
         "|||||||||,"
         "سليم|3|سليم#2|سليم|2|E4|سليم|2|2.1|1,"
         "أحمد||أحمد#1|أحمد|1||بشير|1|1.1|1"},
        {"the name looked up by name, the level still by code",
         [&] { name.lookupKeyFields = "Nom"; },
         "|1|أحمد#1|أحمد|1||بشير|1|1.1|1,"
         "|1|بشير#1||||بشير|1|1.1|1,"
         "|1|أحمد#1|أحمد|1||سليم|2|2.1|1,"
         "E3|2|سليم#2|سليم|2|E4|أحمد|1|2.1|1,"
         "||||||أحمد|1|3.1|1,"
         "|||||||||,"
         "E3|2|سليم#2|سليم|2|E4|سليم|2|2.1|1,"
         "|1|أحمد#1|أحمد|1||بشير|1|1.1|1"},
        {"the name keyed by code and level, lengthened over the same characters",
         [&] {
             // Same address, new length: Name is now searched by Ref and Niv together. The third
             // line has E1 with level 2, and E1 is in level 1, so Name is empty there while Level,
             // still keyed on Ref alone, shows 1. Level may no longer take the row Name found.
             name.keyFields = QString::fromRawData(reinterpret_cast<const QChar *>(refNiv), 7);
             name.lookupKeyFields
                 = QString::fromRawData(reinterpret_cast<const QChar *>(matNiv), 7);
         },
         "أحمد|1|أحمد#1|أحمد|1||بشير|1|1.1|1,"
         "بشير|1|بشير#1||||بشير|1|1.1|1,"
         "|1|أحمد#1|أحمد|1||سليم|2|2.1|1,"
         "سليم|2|سليم#2|سليم|2|E4|أحمد|1|2.1|1,"
         "||||||أحمد|1|3.1|1,"
         "|||||||||,"
         "سليم|2|سليم#2|سليم|2|E4|سليم|2|2.1|1,"
         "أحمد|1|أحمد#1|أحمد|1||بشير|1|1.1|1"},
        {"the level keyed by the other code", [&] { level.keyFields = "Other"; },
         "أحمد|1|أحمد#1|أحمد|1||بشير|1|1.1|1,"
         "بشير|1|بشير#1||||بشير|1|1.1|1,"
         "أحمد|2|أحمد#1|أحمد|1||سليم|2|2.1|1,"
         "سليم|1|سليم#2|سليم|2|E4|أحمد|1|2.1|1,"
         "|1|||||أحمد|1|3.1|1,"
         "|||||||||,"
         "سليم|2|سليم#2|سليم|2|E4|سليم|2|2.1|1,"
         "أحمد|1|أحمد#1|أحمد|1||بشير|1|1.1|1"},
        {"the level given another result", [&] { level.lookupResultField = "Sex"; },
         "أحمد|ذكر|أحمد#1|أحمد|1||بشير|1|1.1|1,"
         "بشير|أنثى|بشير#1||||بشير|1|1.1|1,"
         "أحمد|ذكر|أحمد#1|أحمد|1||سليم|2|2.1|1,"
         "سليم|ذكر|سليم#2|سليم|2|E4|أحمد|1|2.1|1,"
         "||||||أحمد|1|3.1|1,"
         "|||||||||,"
         "سليم|ذكر|سليم#2|سليم|2|E4|سليم|2|2.1|1,"
         "أحمد|ذكر|أحمد#1|أحمد|1||بشير|1|1.1|1"},
        {"a line's code given another pupil and posted",
         [&] {
             // The six fields that read Ref go over to E3, with Named showing E4; those on Other
             // and Niv must stay.
             lines.locate("Num", 1);
             lines.edit();
             lines.field("Ref").setAsString("E3");
             lines.post();
         },
         "سليم|2|سليم#2|سليم|2|E4|بشير|1|1.1|1,"
         "بشير|1|بشير#1||||بشير|1|1.1|1,"
         "أحمد|1|أحمد#1|أحمد|1||سليم|2|2.1|1,"
         "سليم|2|سليم#2|سليم|2|E4|أحمد|1|2.1|1,"
         "||||||أحمد|1|3.1|1,"
         "|||||||||,"
         "سليم|2|سليم#2|سليم|2|E4|سليم|2|2.1|1,"
         "أحمد|1|أحمد#1|أحمد|1||بشير|1|1.1|1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        reset();
        // This walk is also what fills the kept results, so make() has something outdated to leave
        // behind. After it the text is compared twice, since the second walk may be answered from
        // what the first one kept.
        ASSERT_EQ(shown(), initial);
        c.make();
        EXPECT_EQ(shown(), c.shows);
        EXPECT_EQ(shown(), c.shows) << "read again";
    }

    // the code of the line being edited: each field follows it at once
    reset();
    ASSERT_EQ(shown(), initial);
    lines.first();
    lines.edit();
    lines.field("Ref").setAsString("E2");
    // Name is not read first here: Level has to notice by itself that the row found belongs to the
    // old code. E2 is in level 1 and is no boy, so Boy adds nothing to the text.
    EXPECT_EQ(lines.field("Level").asString() + lines.field("Tag").asString()
                  + lines.field("Boy").asString(),
              "1بشير#1");
    lines.field("Ref").setAsString("E4");
    // E4 is the pupil named E3, in level 3: the expected text is 3, E3#3, E3 and 3 run together.
    EXPECT_EQ(lines.field("Level").asString() + lines.field("Tag").asString()
                  + lines.field("Boy").asString() + lines.field("BoyLevel").asString(),
              "3E3#3E33");
    lines.cancel();
    EXPECT_EQ(lines.field("Level").asString() + lines.field("Tag").asString(), "1أحمد#1");

    // A key field looked up itself between two fields reading by it: the first reads it
    // before it is found (empty), the second after.
    db::Table chain(school.get(), "Refs");
    // Before and After have the same settings and differ only in being declared on either side of
    // Code, so any difference between them comes from the order in which the fields are filled.
    chain.addLookupField("Before", FieldType::Alpha, 30, &pupils, "Code", "Mat", "Nom");
    chain.addLookupField("Code", FieldType::Alpha, 10, &pupils, "Ref;Niv", "Mat;Niv", "Mat");
    chain.addLookupField("After", FieldType::Alpha, 30, &pupils, "Code", "Mat", "Nom");
    chain.open();
    for (int walk = 0; walk < 2; ++walk) {
        QStringList all;
        for (chain.first(); !chain.eof(); chain.next())
            all << chain.field("Before").asString() + "|" + chain.field("After").asString();
        // Code needs both the pupil and his level to match. The third line has E1 with level 2, so
        // Code and After are empty; E9 and the empty keys give nothing either. Before must stay
        // empty on the following lines too, where a Code left over from the previous line would
        // show as that pupil's name.
        EXPECT_EQ(all.join(',').toStdString(), "|أحمد,|بشير,|,|سليم,|,|,|سليم,|أحمد")
            << "walk " << walk;
    }
}

// A lookup field reads its key where the layout puts the key field now: the table made again
// with a column before it, then without.
TEST_F(RepeatedWorkTest, ALookupReadsItsKeyWhereTheLayoutPutsItNow)
{
    db::Table pupils(school.get(), "Eleves");
    db::Table lines(school.get(), "Refs");
    lines.addLookupField("Name", FieldType::Alpha, 30, &pupils, "Ref", "Mat", "Nom");
    // the same columns in another order: the same number of fields, the key elsewhere
    const auto make = [&](bool otherFirst) {
        if (school->tableExists("Refs"))
            school->deleteTable("Refs");
        const db::FieldDef ref{"Ref", FieldType::Alpha, 10};
        const db::FieldDef other{"Other", FieldType::Alpha, 10};
        createKeyedTable("Refs",
                         {{"Num", FieldType::Short, 0}, otherFirst ? other : ref,
                          otherFirst ? ref : other},
                         {"Num"});
        // the other code differs from the line's own on every line
        for (const auto &[num, code, otherCode] :
             {std::tuple{1, "E1", "E3"}, {2, "E2", "E1"}, {3, "E3", "E2"}}) {
            // The columns are named because their order differs between calls; values given by
            // position would swap the two codes and hide a key read from the wrong place.
            school->execSql("INSERT INTO Refs (Num, Ref, Other) VALUES (:n, :r, :o)",
                            {{"n", num}, {"r", code}, {"o", otherCode}});
        }
    };
    pupils.open();
    // The third round goes back to the first layout, so a place remembered from the second is
    // caught as well. Reading the wrong column would give the names of E3, E1, E2 instead of E1,
    // E2, E3.
    for (const bool otherFirst : {false, true, false}) {
        SCOPED_TRACE(otherFirst ? "the other code before the key" : "the key before it");
        lines.close();
        make(otherFirst);
        lines.open();
        EXPECT_EQ(column(lines, "Name"), QStringList({"أحمد", "بشير", "سليم"}));
        EXPECT_EQ(column(lines, "Name"), QStringList({"أحمد", "بشير", "سليم"})) << "read again";
    }
}

TEST_F(RepeatedWorkTest, CalculatedValuesKeptPerRowForLookupsFollowEveryChangeOfWhatTheyRead)
{
    createKeyedTable("Refs", {{"Num", FieldType::Short, 0}, {"Ref", FieldType::Alpha, 10}},
                     {"Num"});
    // the three pupils, then each twice more: lookups of rows already computed
    const char *refs[] = {"E1", "E2", "E3", "E3", "E2", "E1", "E2", "E3", "E1"};
    for (int i = 0; i < int(std::size(refs)); ++i)
        school->execSql("INSERT INTO Refs VALUES (:n, :r)", {{"n", i + 1}, {"r", refs[i]}});

    db::Table classes(school.get(), "Classes");
    db::Table pupils(school.get(), "Eleves");
    pupils.addCalculatedField("Label", FieldType::Alpha, 40);
    pupils.addLookupField("ClassLabel", FieldType::Alpha, 10, &classes, "Niv;NumClass",
                          "Niv;NumClass", "Label");
    int runs = 0;
    QString outside; // read by the handler only where it makes no promise
    pupils.onCalcFields = [&](db::Dataset &ds) {
        ++runs;
        ds.field("Label").setAsString(ds.field("Nom").asString() + "/"
                                      + ds.field("Mat").asString() + outside);
    };
    // The promise that the handler reads only its own row is what allows a computed value to be
    // kept for that row. The handler does add `outside`, but that text stays empty for as long as
    // the promise stands.
    db::setCalcsReadOwnRow(pupils, true);
    db::Table lines(school.get(), "Refs");
    lines.addLookupField("Label", FieldType::Alpha, 40, &pupils, "Ref", "Mat", "Label");
    lines.addLookupField("Class", FieldType::Alpha, 10, &pupils, "Ref", "Mat", "ClassLabel");
    classes.open();
    pupils.open();
    lines.open();
    // what the first three lines (E1, E2, E3) show; every line read, so each is looked up
    const auto shown = [&] {
        QStringList all;
        for (lines.first(); !lines.eof(); lines.next())
            all << lines.field("Label").asString() + "|" + lines.field("Class").asString();
        return all.mid(0, 3).join(',').toStdString();
    };
    const std::string initial = "أحمد/E1|1.1,بشير/E2|1.1,سليم/E3|2.1";
    ASSERT_EQ(shown(), initial);
    EXPECT_EQ(runs, 3) << "each pupil computed once for nine lines";
    EXPECT_EQ(shown(), initial);
    EXPECT_EQ(runs, 3) << "and not again while nothing changed";

    const auto reset = [&] {
        // The readers close before what they read, and reopen in the reverse order below, so a
        // dataset being opened finds its lookup dataset already open.
        for (db::Dataset *ds : {static_cast<db::Dataset *>(&lines), static_cast<db::Dataset *>(&pupils),
                                static_cast<db::Dataset *>(&classes)})
            ds->close();
        school->execSql("DELETE FROM Eleves");
        addEleve("E1", "أحمد", 1, 1, "ذكر", 12.5, "2023-09-15");
        addEleve("E2", "بشير", 1, 1, "أنثى", 8.0);
        addEleve("E3", "سليم", 2, 1, "ذكر", 15.0);
        school->execSql("UPDATE Classes SET Label = Niv || '.' || NumClass");
        pupils.setFilter(QString());
        pupils.setFiltered(false);
        pupils.setIndexFieldNames(QString());
        pupils.field("ClassLabel").lookupResultField = "Label";
        classes.open();
        pupils.open();
        lines.open();
    };
    struct Case
    {
        const char *change;
        std::function<void()> make;
        std::string shows;
    };
    const Case cases[] = {
        {"a pupil edited and posted",
         [&] {
             // The move back to the first pupil leaves E2 a row that is not current: his label
             // comes through the kept values, where the old name must be gone.
             pupils.locate("Mat", "E2");
             pupils.field("Nom").setAsString("بشير2");
             pupils.post();
             pupils.first();
         },
         "أحمد/E1|1.1,بشير2/E2|1.1,سليم/E3|2.1"},
        {"a pupil deleted: the rows after it move up",
         [&] {
             // E3 takes the row E2 had. A label kept by row number would show E2 on the third
             // line, and the second line must find no pupil.
             pupils.locate("Mat", "E2");
             pupils.remove();
             pupils.first();
         },
         "أحمد/E1|1.1,|,سليم/E3|2.1"},
        {"a pupil inserted before the others",
         [&] {
             pupils.append();
             pupils.field("Mat").setAsString("E0");
             pupils.field("Nom").setAsString("زكي");
             pupils.post();
             pupils.last();
         },
         initial},
        {"another writer, then a refresh",
         [&] {
             // The write goes past `pupils`, so it is the refresh that must drop the kept values
             // along with the rows.
             school->execSql("UPDATE Eleves SET Nom = 'بشير3' WHERE Mat = 'E2'");
             pupils.refresh();
         },
         "أحمد/E1|1.1,بشير3/E2|1.1,سليم/E3|2.1"},
        {"another writer, then closed and opened again",
         [&] {
             school->execSql("UPDATE Eleves SET Nom = 'سليم3' WHERE Mat = 'E3'");
             pupils.close();
             pupils.open();
         },
         "أحمد/E1|1.1,بشير/E2|1.1,سليم3/E3|2.1"},
        {"a filter: the first pupil leaves the rows",
         [&] {
             // E2 and E3 each move up a row when E1 leaves, so E2 now has the number under which
             // E1's label was kept.
             pupils.setFilter("Mat<>'E1'");
             pupils.setFiltered(true);
         },
         "|,بشير/E2|1.1,سليم/E3|2.1"},
        {"another order",
         [&] {
             // the first two pupils kept as rows 1 and 2, then the second comes first
             pupils.last();
             // Walked with E3 as the current pupil, so that E1 and E2 are read as other rows and
             // their labels kept under their numbers.
             shown();
             // By Sex and then Mat the girl E2 comes first, E1 second and E3 last. Labels kept by
             // number without regard to the order would show E1 and E2 exchanged.
             pupils.setIndexFieldNames("Sex;Mat");
         },
         initial},
        {"a row of the dataset its lookup field reads",
         [&] {
             // Nothing in `pupils` changes here. The values kept for a pupil include ClassLabel,
             // which comes from `classes`, so a post there must make them outdated too.
             classes.locate("Niv;NumClass", {2, 1});
             classes.field("Label").setAsString("جديد");
             classes.post();
         },
         "أحمد/E1|1.1,بشير/E2|1.1,سليم/E3|جديد"},
        {"its lookup field given another result",
         [&] {
             pupils.field("ClassLabel").lookupResultField = "Niv";
             pupils.last(); // the current row's own values follow on its next move
         },
         "أحمد/E1|1,بشير/E2|1,سليم/E3|2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        reset();
        ASSERT_EQ(shown(), initial);
        c.make();
        EXPECT_EQ(shown(), c.shows);
    }

    // without the promise a handler may read anything: every lookup computes its row
    reset();
    // The promise is withdrawn while `outside` is still empty, so the first walk gives the usual
    // text and only the change after it can tell a kept value from a computed one.
    db::setCalcsReadOwnRow(pupils, false);
    ASSERT_EQ(shown(), initial);
    outside = "*";
    // The pupils stand on E1, whose own values were computed before `outside` changed. The second
    // line refers to E2, a row computed for the lookup, so the star must appear there.
    lines.first();
    lines.next();
    EXPECT_EQ(lines.field("Label").asString(), "بشير/E2*");
}

TEST_F(RepeatedWorkTest, LookupsOfAKeyFoundBeforeFollowEveryChangeOfWhatTheyRead)
{
    // Lines that look up the same pupils (a text key) and levels (a number key) again and
    // again, a key that finds nothing and an empty one.
    createKeyedTable("Levels",
                     {{"Niv", FieldType::Short, 0},
                      {"Label", FieldType::Alpha, 10},
                      {"Rank", FieldType::Short, 0}},
                     {"Niv"});
    createKeyedTable("Refs",
                     {{"Num", FieldType::Short, 0},
                      {"Ref", FieldType::Alpha, 10},
                      {"Niv", FieldType::Short, 0}},
                     {"Num"});
    // E1 and E2 come back on later lines, E9 is nobody's code, and the last line has neither key.
    // The first five lines therefore find a pupil and a level, the sixth only a level, the seventh
    // nothing.
    const std::tuple<int, QVariant, QVariant> refs[] = {
        {1, "E1", 1}, {2, "E2", 2}, {3, "E1", 1}, {4, "E3", 3},
        {5, "E2", 2}, {6, "E9", 2}, {7, QVariant(), QVariant()}};
    for (const auto &[num, ref, niv] : refs)
        school->execSql("INSERT INTO Refs VALUES (:n, :r, :v)", {{"n", num}, {"r", ref}, {"v", niv}});

    db::Table pupils(school.get(), "Eleves");
    db::Table boys(school.get(), "Eleves");
    db::Table levels(school.get(), "Levels");
    db::Table lines(school.get(), "Refs");
    pupils.addCalculatedField("Tag", FieldType::Alpha, 20);
    QString suffix; // read by the pupils' handler, which makes no promise
    pupils.onCalcFields = [&](db::Dataset &ds) {
        ds.field("Tag").setAsString(ds.field("Nom").asString() + suffix);
    };
    boys.setFilter("Sex='m'");
    // `levels` is switched to filtered while its filter is empty, so it shows all its rows until a
    // case sets a condition; setting the text is then enough to change the rows.
    for (db::Table *t : {&boys, &levels})
        t->setFiltered(true);
    db::Field &name = lines.addLookupField("Name", FieldType::Alpha, 30, &pupils, "Ref", "Mat",
                                           "Nom");
    db::Field &level = lines.addLookupField("Level", FieldType::Alpha, 10, &levels, "Niv",
                                            "Niv", "Label");
    lines.addLookupField("Average", FieldType::Number, 0, &pupils, "Ref", "Mat", "Moy");
    lines.addLookupField("Tag", FieldType::Alpha, 20, &pupils, "Ref", "Mat", "Tag");

    const auto shown = [&] {
        QStringList all;
        for (lines.first(); !lines.eof(); lines.next()) {
            QStringList line;
            for (const char *f : {"Name", "Level", "Average", "Tag"})
                line << lines.field(f).asString();
            all << line.join('|');
        }
        return all.join(',').toStdString();
    };
    const auto reset = [&] {
        for (db::Table *t : {&lines, &pupils, &boys, &levels})
            t->close();
        school->execSql("DELETE FROM Eleves");
        addEleve("E1", "Ali", 1, 1, "m", 12.5);
        addEleve("E2", "Badr", 1, 1, "f", 8.0);
        addEleve("E3", "Salim", 2, 1, "m", 15.0);
        school->execSql("DELETE FROM Levels");
        // Rank runs against Niv, 4 - niv: level 1 has rank 3, level 2 rank 2, level 3 rank 1.
        // Searching by Rank instead of Niv therefore exchanges L1 and L3 and leaves L2, a change
        // the text shows.
        for (int niv = 1; niv <= 3; ++niv)
            school->execSql("INSERT INTO Levels VALUES (:n, :l, :r)",
                            {{"n", niv}, {"l", QString("L%1").arg(niv)}, {"r", 4 - niv}});
        suffix = "+";
        name.lookupDataset = &pupils;
        name.lookupResultField = "Nom";
        level.lookupKeyFields = "Niv";
        levels.setFilter(QString());
        for (db::Table *t : {&pupils, &boys, &levels, &lines})
            t->open();
    };
    const std::string initial = "Ali|L1|12.5|Ali+,Badr|L2|8|Badr+,Ali|L1|12.5|Ali+,"
                                "Salim|L3|15|Salim+,Badr|L2|8|Badr+,|L2||,|||";
    struct Case
    {
        const char *change;
        std::function<void()> make;
        std::string shows;
    };
    const Case cases[] = {
        {"nothing", [] {}, initial},
        {"a pupil renamed and posted",
         [&] {
             pupils.locate("Mat", "E2");
             pupils.field("Nom").setAsString("Bilal");
             pupils.post();
         },
         "Ali|L1|12.5|Ali+,Bilal|L2|8|Bilal+,Ali|L1|12.5|Ali+,"
         "Salim|L3|15|Salim+,Bilal|L2|8|Bilal+,|L2||,|||"},
        {"a level relabelled by another writer, then the levels re-read",
         [&] {
             school->execSql("UPDATE Levels SET Label = 'L2b' WHERE Niv = 2");
             levels.refresh();
         },
         "Ali|L1|12.5|Ali+,Badr|L2b|8|Badr+,Ali|L1|12.5|Ali+,"
         "Salim|L3|15|Salim+,Badr|L2b|8|Badr+,|L2b||,|||"},
        {"the levels filtered", [&] { levels.setFilter("Niv<3"); },
         "Ali|L1|12.5|Ali+,Badr|L2|8|Badr+,Ali|L1|12.5|Ali+,"
         "Salim||15|Salim+,Badr|L2|8|Badr+,|L2||,|||"},
        {"the pupils closed", [&] { pupils.close(); },
         "|L1||,|L2||,|L1||,|L3||,|L2||,|L2||,|||"},
        {"another result", [&] { name.lookupResultField = "Sex"; },
         "m|L1|12.5|Ali+,f|L2|8|Badr+,m|L1|12.5|Ali+,"
         "m|L3|15|Salim+,f|L2|8|Badr+,|L2||,|||"},
        {"other keys in the lookup dataset", [&] { level.lookupKeyFields = "Rank"; },
         "Ali|L3|12.5|Ali+,Badr|L2|8|Badr+,Ali|L3|12.5|Ali+,"
         "Salim|L1|15|Salim+,Badr|L2|8|Badr+,|L2||,|||"},
        {"another lookup dataset", [&] { name.lookupDataset = &boys; },
         "Ali|L1|12.5|Ali+,|L2|8|Badr+,Ali|L1|12.5|Ali+,"
         "Salim|L3|15|Salim+,|L2|8|Badr+,|L2||,|||"},
        {"a pupil deleted: the rows after it move up",
         [&] {
             pupils.locate("Mat", "E1");
             pupils.remove();
         },
         "|L1||,Badr|L2|8|Badr+,|L1||,Salim|L3|15|Salim+,Badr|L2|8|Badr+,|L2||,|||"},
        {"a pupil added before the others",
         [&] {
             pupils.append();
             pupils.field("Mat").setAsString("E0");
             pupils.field("Nom").setAsString("Zaki");
             pupils.post();
         },
         initial},
        {"what the handler of a calculated result reads",
         [&] {
             // This handler reads `suffix`, which is outside the row, and no promise is made for
             // it, so Tag must be computed at each lookup although no row has changed.
             suffix = "*";
             // the current row's own values follow on its next move
             pupils.last();
             pupils.first();
         },
         "Ali|L1|12.5|Ali*,Badr|L2|8|Badr*,Ali|L1|12.5|Ali*,"
         "Salim|L3|15|Salim*,Badr|L2|8|Badr*,|L2||,|||"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        reset();
        ASSERT_EQ(shown(), initial);
        c.make();
        EXPECT_EQ(shown(), c.shows);
        EXPECT_EQ(shown(), c.shows) << "read again";
    }
}

// Lines one after another looking up the same key: what the previous line found holds only
// while nothing it stood on changed, the line's own key included.
TEST_F(RepeatedWorkTest, ALookupOfTheKeyOfThePreviousLineFollowsEveryChange)
{
    createKeyedTable("Levels", {{"Niv", FieldType::Short, 0}, {"Label", FieldType::Alpha, 10}},
                     {"Niv"});
    createKeyedTable("Refs",
                     {{"Num", FieldType::Short, 0},
                      {"Ref", FieldType::Alpha, 10},
                      {"Niv", FieldType::Short, 0}},
                     {"Num"});
    const std::tuple<int, QString, int> refs[] = {
        {1, "E1", 1},    {2, "E1", 1},  {3, "E2", 2},    {4, "E2", 2}, {5, "E1", 1},
        {6, "E3", 5000}, {7, "E3", -3}, {8, "E3", 5000}, {9, "E3", -3}};
    for (int niv : {1, 2, 5000, -3})
        school->execSql("INSERT INTO Levels VALUES (:n, :l)",
                        {{"n", niv}, {"l", QString("L%1").arg(niv)}});

    db::Table pupils(school.get(), "Eleves");
    db::Table levels(school.get(), "Levels");
    db::Table lines(school.get(), "Refs");
    db::Field &name = lines.addLookupField("Name", FieldType::Alpha, 30, &pupils, "Ref", "Mat",
                                           "Nom");
    lines.addLookupField("Level", FieldType::Alpha, 10, &levels, "Niv", "Niv", "Label");
    const auto line = [&] {
        return lines.field("Name").asString() + "|" + lines.field("Level").asString();
    };
    struct Case
    {
        const char *change;
        std::function<void()> make; // after the first line is read
        std::string shows;          // every line
        bool reread = false;        // the first line read again after the change
    };
    const Case cases[] = {
        {"nothing", [] {}, "أحمد|L1,أحمد|L1,بشير|L2,بشير|L2,أحمد|L1,"
         "سليم|L5000,سليم|L-3,سليم|L5000,سليم|L-3"},
        {"the pupil looked up renamed and posted",
         [&] {
             pupils.locate("Mat", "E1");
             pupils.field("Nom").setAsString("أمين");
             pupils.post();
         },
         "أحمد|L1,أمين|L1,بشير|L2,بشير|L2,أمين|L1,"
         "سليم|L5000,سليم|L-3,سليم|L5000,سليم|L-3"},
        {"the level relabelled by another writer, then re-read",
         [&] {
             school->execSql("UPDATE Levels SET Label = 'L1b' WHERE Niv = 1");
             levels.refresh();
         },
         "أحمد|L1,أحمد|L1b,بشير|L2,بشير|L2,أحمد|L1b,"
         "سليم|L5000,سليم|L-3,سليم|L5000,سليم|L-3"},
        {"a level far from the others relabelled by another writer, then re-read",
         [&] {
             school->execSql("UPDATE Levels SET Label = 'L5000b' WHERE Niv = 5000");
             levels.refresh();
         },
         "أحمد|L1,أحمد|L1,بشير|L2,بشير|L2,أحمد|L1,"
         "سليم|L5000b,سليم|L-3,سليم|L5000b,سليم|L-3"},
        {"the line's own keys changed",
         [&] {
             lines.edit();
             lines.field("Ref").setAsString("E2");
             lines.field("Niv").setAsInteger(2);
         },
         "أحمد|L1,بشير|L2,أحمد|L1,بشير|L2,بشير|L2,أحمد|L1,"
         "سليم|L5000,سليم|L-3,سليم|L5000,سليم|L-3",
         true},
        {"another result", [&] { name.lookupResultField = "Sex"; },
         "أحمد|L1,ذكر|L1,أنثى|L2,أنثى|L2,ذكر|L1,ذكر|L5000,ذكر|L-3,ذكر|L5000,ذكر|L-3"},
        {"the pupils filtered",
         [&] {
             pupils.setFilter("Mat<>'E1'");
             pupils.setFiltered(true);
         },
         "أحمد|L1,|L1,بشير|L2,بشير|L2,|L1,سليم|L5000,سليم|L-3,سليم|L5000,سليم|L-3"},
        {"the pupils closed", [&] { pupils.close(); }, "أحمد|L1,|L1,|L2,|L2,|L1,|L5000,|L-3,|L5000,|L-3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        for (db::Table *t : {&lines, &pupils, &levels})
            t->close();
        school->execSql("UPDATE Eleves SET Nom = 'أحمد' WHERE Mat = 'E1'");
        school->execSql("DELETE FROM Refs");
        for (const auto &[num, ref, niv] : refs)
            school->execSql("INSERT INTO Refs VALUES (:n, :r, :v)",
                            {{"n", num}, {"r", ref}, {"v", niv}});
        school->execSql("UPDATE Levels SET Label = 'L' || Niv");
        name.lookupResultField = "Nom";
        pupils.setFilter(QString());
        pupils.setFiltered(false);
        for (db::Table *t : {&pupils, &levels, &lines})
            t->open();
        QStringList shown;
        lines.first();
        shown << line();
        c.make();
        if (c.reread)
            shown << line();
        for (lines.next(); !lines.eof(); lines.next())
            shown << line();
        EXPECT_EQ(shown.join(',').toStdString(), c.shows);
    }
}

// An empty key (no value, an empty text) finds the first row whose key is empty, in a text
// column and in a number column alike; what it found holds only while nothing it stood on
// changed.
TEST_F(RepeatedWorkTest, AnEmptyKeyFindsTheRowWhoseKeyIsEmptyWhileNothingItStoodOnChanged)
{
    createKeyedTable("Codes",
                     {{"Num", FieldType::Short, 0},
                      {"Code", FieldType::Alpha, 10},
                      {"Rank", FieldType::Short, 0},
                      {"Label", FieldType::Alpha, 10}},
                     {"Num"});
    createKeyedTable("Refs",
                     {{"Num", FieldType::Short, 0},
                      {"Code", FieldType::Alpha, 10},
                      {"Rank", FieldType::Short, 0}},
                     {"Num"});
    db::Table codes(school.get(), "Codes");
    db::Table lines(school.get(), "Refs");
    lines.addLookupField("ByCode", FieldType::Alpha, 10, &codes, "Code", "Code", "Label");
    db::Field &byRank = lines.addLookupField("ByRank", FieldType::Alpha, 10, &codes, "Rank",
                                             "Rank", "Label");
    // the same key as ByCode, another result
    lines.addLookupField("CodeNum", FieldType::Short, 0, &codes, "Code", "Code", "Num");

    const auto shown = [&] {
        QStringList all;
        for (lines.first(); !lines.eof(); lines.next()) {
            all << lines.field("ByCode").asString() + "|" + lines.field("ByRank").asString() + "|"
                       + lines.field("CodeNum").asString();
        }
        return all.join(',').toStdString();
    };
    const auto reset = [&] {
        for (db::Table *t : {&lines, &codes})
            t->close();
        school->execSql("DELETE FROM Codes");
        school->execSql("DELETE FROM Refs");
        // the first empty code is on 2 (the empty text on 4 is empty too), the first empty
        // rank on 1
        const std::tuple<int, QVariant, QVariant, const char *> rows[] = {
            {1, "a", QVariant(), "A"}, {2, QVariant(), 2, "B"}, {3, "c", 3, "C"},
            {4, "", QVariant(), "D"}};
        for (const auto &[num, code, rank, label] : rows)
            school->execSql("INSERT INTO Codes VALUES (:n, :c, :r, :l)",
                            {{"n", num}, {"c", code}, {"r", rank}, {"l", label}});
        // an empty key between two lines of the same key, an empty text, a number key
        // beside an empty one
        const std::tuple<int, QVariant, QVariant> refs[] = {
            {1, "a", 3}, {2, QVariant(), QVariant()}, {3, "a", 3}, {4, "", 2},
            {5, "c", QVariant()}, {6, "a", 3}};
        for (const auto &[num, code, rank] : refs)
            school->execSql("INSERT INTO Refs VALUES (:n, :c, :r)",
                            {{"n", num}, {"c", code}, {"r", rank}});
        byRank.lookupKeyFields = "Rank";
        codes.setFilter(QString());
        codes.setFiltered(false);
        codes.open();
        lines.open();
    };
    const std::string initial = "A|C|1,B|A|2,A|C|1,B|B|2,C|A|3,A|C|1";
    struct Case
    {
        const char *change;
        std::function<void()> make;
        std::string shows;
    };
    const Case cases[] = {
        {"nothing", [] {}, initial},
        {"the row the empty key found given a code and posted",
         [&] {
             codes.locate("Num", 2);
             codes.field("Code").setAsString("b");
             codes.post();
         },
         "A|C|1,D|A|4,A|C|1,D|B|4,C|A|3,A|C|1"},
        {"a row before it emptied by another writer, then the codes re-read",
         [&] {
             school->execSql("UPDATE Codes SET Code = NULL WHERE Num = 1");
             codes.refresh();
         },
         "|C|,A|A|1,|C|,A|B|1,C|A|3,|C|"},
        {"the codes filtered",
         [&] {
             codes.setFilter("Num<>2");
             codes.setFiltered(true);
         },
         "A|C|1,D|A|4,A|C|1,D||4,C|A|3,A|C|1"},
        {"the codes closed", [&] { codes.close(); }, "||,||,||,||,||,||"},
        {"other key fields, without an empty one", [&] { byRank.lookupKeyFields = "Num"; },
         "A|C|1,B||2,A|C|1,B|B|2,C||3,A|C|1"},
        {"a line's own key given a value and posted",
         [&] {
             lines.locate("Num", 2);
             lines.edit();
             lines.field("Code").setAsString("c");
             lines.post();
         },
         "A|C|1,C|A|3,A|C|1,B|B|2,C|A|3,A|C|1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        reset();
        ASSERT_EQ(shown(), initial);
        c.make();
        EXPECT_EQ(shown(), c.shows);
        EXPECT_EQ(shown(), c.shows) << "read again";
    }

    // the key of the row being edited emptied, then given again
    reset();
    ASSERT_EQ(shown(), initial);
    lines.first();
    lines.edit();
    // clear() leaves no value and the assignment further down an empty text; both must find row 2.
    // The return to "a" between them makes sure that the second B is found anew.
    lines.field("Code").clear();
    EXPECT_EQ(lines.field("ByCode").asString(), "B");
    lines.field("Code").setAsString("a");
    EXPECT_EQ(lines.field("ByCode").asString(), "A");
    lines.field("Code").setAsString("");
    EXPECT_EQ(lines.field("ByCode").asString(), "B");
    lines.cancel();
    EXPECT_EQ(lines.field("ByCode").asString(), "A");
}

// A calculated result kept for a key read again holds only while the lookup dataset keeps its
// row's values: not on its current row (its values may be set there by hand), not while it
// edits, not when it computes on each move, and not once it withdraws its promise.
TEST_F(RepeatedWorkTest, AKeptCalculatedResultFollowsTheLookupDatasetsCurrentRowStateAndPromise)
{
    createKeyedTable("Refs", {{"Num", FieldType::Short, 0}, {"Ref", FieldType::Alpha, 10}},
                     {"Num"});
    const char *refs[] = {"E1", "E2", "E3", "E2", "E1", "E2"};
    for (int i = 0; i < int(std::size(refs)); ++i)
        school->execSql("INSERT INTO Refs VALUES (:n, :r)", {{"n", i + 1}, {"r", refs[i]}});
    db::Table pupils(school.get(), "Eleves");
    pupils.addCalculatedField("Label", FieldType::Alpha, 40);
    int runs = 0;
    QString outside; // read by the handler: where it breaks the promise, it shows
    pupils.onCalcFields = [&](db::Dataset &ds) {
        ++runs;
        ds.field("Label").setAsString(ds.field("Mat").asString() + outside);
    };
    db::Table lines(school.get(), "Refs");
    lines.addLookupField("Label", FieldType::Alpha, 40, &pupils, "Ref", "Mat", "Label");
    const auto shown = [&] { return column(lines, "Label").join(',').toStdString(); };
    const auto reset = [&] {
        lines.close();
        pupils.close();
        // `outside` is emptied and the two settings put back while the pupils are closed, so no
        // value is computed under the last case's terms.
        outside.clear();
        pupils.setEagerCalcFields(false);
        db::setCalcsReadOwnRow(pupils, true);
        pupils.open();
        lines.open();
    };
    const std::string initial = "E1,E2,E3,E2,E1,E2";
    struct Case
    {
        const char *change;
        std::function<void()> make;
        std::string shows;
    };
    const Case cases[] = {
        {"nothing", [] {}, initial},
        {"the value of the current pupil set by hand",
         [&] {
             // A kept label exists for E2 from the walks before. While he is current, the field's
             // own value counts, so his three lines must show X.
             pupils.locate("Mat", "E2");
             pupils.field("Label").setAsString("X");
         },
         "E1,X,E3,X,E1,X"},
        {"computed on each move", [&] {
             // The values kept so far were computed without the star. Once the dataset computes on
             // each move they may not be used, although the promise still stands and no row has
             // changed.
             pupils.setEagerCalcFields(true);
             outside = "*";
             pupils.last(); // the current row's own values follow on its next move
         },
         "E1*,E2*,E3*,E2*,E1*,E2*"},
        {"the promise withdrawn", [&] {
             db::setCalcsReadOwnRow(pupils, false);
             outside = "*";
             pupils.last();
         },
         "E1*,E2*,E3*,E2*,E1*,E2*"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        reset();
        ASSERT_EQ(shown(), initial);
        ASSERT_EQ(shown(), initial) << "each pupil's value kept";
        c.make();
        EXPECT_EQ(shown(), c.shows);
    }

    // the current pupil moved on: its value set by hand goes, the others' kept ones stay
    reset();
    ASSERT_EQ(shown(), initial);
    pupils.locate("Mat", "E2");
    pupils.field("Label").setAsString("X");
    ASSERT_EQ(shown(), "E1,X,E3,X,E1,X");
    pupils.locate("Mat", "E3");
    // Reset after the move, so the count covers the walk alone. E1 and E2 come from the values
    // kept earlier, E2's without the X; E3 is now current and his own field is computed on its
    // first read.
    runs = 0;
    EXPECT_EQ(shown(), initial);
    EXPECT_EQ(runs, 1) << "only the pupil now current computed";

    // a pupil in edit: its calculated values cannot be read from another row
    reset();
    ASSERT_EQ(shown(), initial);
    pupils.locate("Mat", "E1");
    pupils.edit();
    // Moving the lines must succeed while the pupils are in edit; only the read of Label may fail.
    // It fails even though a value was kept for E2, because kept values are not used during an
    // edit.
    lines.locate("Num", 2); // E2, a pupil whose value was kept
    EXPECT_THROW(lines.field("Label").asString(), db::Error);
    pupils.cancel();
    EXPECT_EQ(shown(), initial);
}

TEST_F(RepeatedWorkTest, ALookupFieldReadsItsResultWhereTheLookupDatasetHoldsItNow)
{
    // The result's column is found once per layout of the lookup dataset and result setting.
    db::Table classes(school.get(), "Classes");
    classes.addCalculatedField("Twice", FieldType::Alpha, 20);
    classes.onCalcFields = [](db::Dataset &ds) {
        ds.field("Twice").setAsString(ds.field("Label").asString().repeated(2));
    };
    db::Table pupils(school.get(), "Eleves");
    db::Field &label = pupils.addLookupField("ClassLabel", FieldType::Alpha, 20, &classes,
                                             "Niv;NumClass", "Niv;NumClass", "Label");
    classes.open();
    pupils.open();
    const auto shown = [&] {
        // every pupil twice: the second walk goes through the index
        QStringList all = column(pupils, "ClassLabel");
        EXPECT_EQ(column(pupils, "ClassLabel"), all);
        return all.join(',').toStdString();
    };
    ASSERT_EQ(shown(), "1.1,1.1,2.1");
    struct Case
    {
        const char *change;
        std::function<void()> make;
        std::string shows;
    };
    // The cases run one after another without a reset, so each starts from the result setting the
    // previous one left. The last needs Label to be back, which the third does.
    const Case cases[] = {
        {"another stored result", [&] { label.lookupResultField = "NumClass"; }, "1,1,1"},
        {"a calculated result", [&] { label.lookupResultField = "Twice"; },
         "1.11.1,1.11.1,2.12.1"},
        {"the stored result again", [&] { label.lookupResultField = "Label"; },
         "1.1,1.1,2.1"},
        {"the lookup table made again with a column before the others",
         [&] {
             classes.close();
             db::TableDef def = school->tableDef("Classes");
             // Niv, NumClass, Label were columns 0, 1, 2 and become 1, 2, 3. A place kept for
             // Label would now read NumClass and show 1,1,1. The table is closed around the
             // change, so the new layout is met at its opening.
             def.fields.prepend({"Extra", FieldType::Alpha, 10});
             school->restructure(def);
             school->execSql("UPDATE Classes SET Extra = 'x'");
             classes.open();
         },
         "1.1,1.1,2.1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        pupils.first(); // the current row's values follow on a move
        EXPECT_EQ(shown(), c.shows);
    }
}

TEST_F(RepeatedWorkTest, ADetailReReadsOnlyWhenTheMasterLinkChangesOrTheMasterMoves)
{
    db::Table classes(school.get(), "Classes");
    db::DataSource sClasses(&classes);
    db::Table eleves(school.get(), "Eleves");
    eleves.setIndexFieldNames("Niv;NumClass;Mat");
    eleves.setMasterSource(&sClasses, "Niv;NumClass");
    classes.open();
    eleves.open();
    ASSERT_EQ(column(eleves, "Mat"), (QStringList{"E1", "E2"}));
    // a row written behind the detail's back shows only when it re-reads
    addEleve("E4", "دنيا", 1, 1, "أنثى");

    // E4 is in the table but not yet in the detail, so a count of 2 means that no read took place
    // and 3 would mean that one did.
    classes.field("Label").setAsString("أولى");
    classes.post();
    EXPECT_EQ(eleves.recordCount(), 2) << "a post that keeps the link keeps the rows";
    classes.field("Label").setAsString("x");
    classes.cancel();
    EXPECT_EQ(eleves.recordCount(), 2) << "so does a cancel";

    // the link changes: a re-read on the new value, and again when the post puts it back
    classes.field("NumClass").setAsInteger(5);
    // No pupil is in class 1.5, so 0 shows that the detail follows the link value while the master
    // is still in edit. The cancel restores 1, and this second read is the one that brings in E4.
    EXPECT_EQ(eleves.recordCount(), 0);
    classes.cancel();
    EXPECT_EQ(column(eleves, "Mat"), (QStringList{"E1", "E2", "E4"}));

    // a pending detail row is posted by the master's post
    eleves.first();
    // This leaves E1's row in edit in the detail. The master's post keeps the link, yet it has to
    // store the open detail row as well.
    eleves.field("Nom").setAsString("أحمد بن علي");
    classes.field("Label").setAsString("أولى 1");
    classes.post();
    EXPECT_FALSE(eleves.isEditing());
    EXPECT_EQ(school->scalar("SELECT Nom FROM Eleves WHERE Mat = 'E1'").toString(),
              "أحمد بن علي");

    // a move re-reads even onto the same link values, and a refresh does
    addEleve("E5", "نور", 1, 1, "أنثى");
    // The master ends on the class it started from, so comparing link values alone would skip the
    // read. E5 makes it four: E1, E2, E4 and E5.
    classes.next();
    classes.prior();
    EXPECT_EQ(eleves.recordCount(), 4);
    addEleve("E6", "هدى", 1, 1, "أنثى");
    classes.refresh();
    EXPECT_EQ(eleves.recordCount(), 5);
}

// A detail nothing watches, filtered by a handler that reads its fields, read on its first use
// after the master moved: the handler reads the row it is given, and the read ends.
TEST_F(RepeatedWorkTest, AFilterHandlerOfADetailReadAfterTheMasterMovedReadsItsRow)
{
    db::Table classes(school.get(), "Classes");
    db::DataSource sClasses(&classes);
    db::Table eleves(school.get(), "Eleves");
    eleves.setIndexFieldNames("Niv;NumClass;Mat");
    eleves.setMasterSource(&sClasses, "Niv;NumClass");
    classes.open();
    eleves.open();
    int calls = 0;
    // The handler calls ds.field(), and a first use of a waiting detail is what starts its read.
    // During the read itself that call must give the row being judged and start nothing, or the
    // read would call itself without end.
    eleves.onFilterRecord = [&](db::Dataset &ds, bool &accept) {
        ++calls;
        accept = ds.field("Moy").asFloat() >= 10;
    };
    eleves.setFiltered(true);
    classes.first();
    EXPECT_EQ(column(eleves, "Mat"), QStringList{"E1"});
    calls = 0;
    // The move only leaves the detail waiting; the field read on the next line makes it read E3,
    // who passes with 15. One call means one read of one row.
    classes.next();
    EXPECT_EQ(eleves.field("Mat").asString(), "E3");
    EXPECT_EQ(calls, 1) << "one read of class 2.1's one pupil";
}

// A detail nothing watches reads when it is first used after its master moved: what it shows
// then is what the table holds then.
TEST_F(RepeatedWorkTest, ADetailNothingWatchesReadsOnItsFirstUseAfterTheMasterMoved)
{
    db::Table classes(school.get(), "Classes");
    db::DataSource sClasses(&classes);
    db::Table eleves(school.get(), "Eleves");
    eleves.setIndexFieldNames("Niv;NumClass;Mat");
    eleves.setMasterSource(&sClasses, "Niv;NumClass");
    classes.open();
    eleves.open();

    enum class Watch { Nothing, Handler, Control, AfterScroll };
    struct Case
    {
        Watch watch;
        bool readsAtTheMove;
    };
    // `eleves` and `classes` serve the four rounds, while the source and the receiver are made
    // anew in each, so a watcher tied to them goes with the round. afterScroll belongs to `eleves`
    // and is therefore cleared by hand at the end.
    for (const Case &c : {Case{Watch::Nothing, false}, Case{Watch::Handler, true},
                          Case{Watch::Control, true}, Case{Watch::AfterScroll, true}}) {
        SCOPED_TRACE(int(c.watch));
        school->execSql("DELETE FROM Eleves WHERE Niv = 2 AND Mat <> 'E3'");
        db::DataSource sEleves(&eleves);
        QObject receiver;
        int moves = 0;
        if (c.watch == Watch::Handler)
            sEleves.onDataChange = [&](db::DataSource &, db::Field *) { ++moves; };
        if (c.watch == Watch::Control)
            QObject::connect(&sEleves, &db::DataSource::dataChanged, &receiver, [&] { ++moves; });
        if (c.watch == Watch::AfterScroll)
            eleves.afterScroll = [&](db::Dataset &) { ++moves; };
        classes.first();
        ASSERT_EQ(column(eleves, "Mat"), (QStringList{"E1", "E2"}));
        classes.next();
        // written after the move, before the first use
        addEleve("E9", "وليد", 2, 1, "ذكر");
        // E9 is written after the move, so he is the marker: absent when the detail read at the
        // move, present when it waited until column() used it.
        const QStringList expected = c.readsAtTheMove ? QStringList{"E3"}
                                                      : QStringList{"E3", "E9"};
        EXPECT_EQ(column(eleves, "Mat"), expected);
        EXPECT_EQ(moves > 0, c.watch != Watch::Nothing);
        eleves.afterScroll = nullptr;
    }

    // a walk of the master that never reads the detail, then a read: the last class's pupils
    for (classes.first(); !classes.eof(); classes.next()) {
    }
    // The walk left the classes past their last row without one read of the pupils. Back on 1.1,
    // the detail must read that class and not one passed on the way.
    classes.first();
    EXPECT_EQ(eleves.field("Mat").asString(), "E1");
    EXPECT_EQ(eleves.recordCount(), 2);
    classes.last();
    EXPECT_TRUE(eleves.isEmpty()) << "class 3.1 has no pupil";
    classes.first();
    eleves.next();
    EXPECT_EQ(eleves.field("Mat").asString(), "E2") << "a move of the detail reads it first";
    // The detail still stands on E2 of class 1.1 when the master moves to 2.1. The assignment must
    // read the new class first, which makes E3 current, or the name would be written on E2.
    classes.next();
    eleves.field("Nom").setAsString("سليم بن علي");
    eleves.post();
    EXPECT_EQ(school->scalar("SELECT Nom FROM Eleves WHERE Mat = 'E3'").toString(), "سليم بن علي")
        << "an edit after a move writes the new class's row";
}

TEST_F(RepeatedWorkTest, AWaitingDetailPassesTheWaitToItsOwnDetailsAndItsErrorsToTheirReader)
{
    db::TableDef lines;
    lines.name = "Lignes";
    lines.fields = {{"Mat", FieldType::Alpha, 10}, {"Num", FieldType::Short, 0}};
    db::IndexDef pk;
    pk.primary = true;
    pk.fields = {"Mat", "Num"};
    lines.indexes = {pk};
    school->createTable(lines);
    for (auto [mat, num] : {std::pair{"E1", 1}, {"E1", 2}, {"E3", 1}})
        school->execSql("INSERT INTO Lignes VALUES (:m, :n)", {{"m", mat}, {"n", num}});

    db::Table classes(school.get(), "Classes");
    db::DataSource sClasses(&classes);
    db::Table eleves(school.get(), "Eleves");
    db::DataSource sEleves(&eleves);
    db::Table lignes(school.get(), "Lignes");
    db::DataSource sLignes(&lignes);
    eleves.setIndexFieldNames("Niv;NumClass;Mat");
    eleves.setMasterSource(&sClasses, "Niv;NumClass");
    lignes.setMasterSource(&sEleves, "Mat");
    classes.open();
    eleves.open();
    lignes.open();
    ASSERT_EQ(lignes.recordCount(), 2);

    // The lines hang on the pupils' current Mat, so their read has to make the waiting pupils read
    // first: class 2.1 gives E3, and E3 has one line.
    classes.next();
    EXPECT_EQ(column(lignes, "Num"), QStringList{"1"}) << "E3's line, through his class";
    EXPECT_EQ(eleves.field("Mat").asString(), "E3");

    // a control on the lines makes the whole chain read at the move
    QObject receiver;
    // The slot does nothing; being connected is enough to count as a watcher, and through `lignes`
    // and its master it makes `eleves` read at the move too.
    QObject::connect(&sLignes, &db::DataSource::dataChanged, &receiver, [] {});
    classes.prior();
    school->execSql("INSERT INTO Lignes VALUES ('E1', 3)");
    EXPECT_EQ(lignes.recordCount(), 2) << "read at the move, before the new line";
    QObject::disconnect(&sLignes, nullptr, &receiver, nullptr);

    // so does a query whose parameters the pupils give
    {
        db::Query lines(school.get(), "SELECT Num FROM Lignes WHERE Mat = :Mat");
        lines.setParamSource(&sEleves);
        lines.open();
        classes.next();
        classes.prior();
        school->execSql("INSERT INTO Lignes VALUES ('E1', 4)");
        addEleve("E7", "أمين", 1, 1, "ذكر");
        EXPECT_EQ(eleves.recordCount(), 2) << "the pupils read at the move, before E7";
        EXPECT_EQ(lines.recordCount(), 3) << "the query too";
        EXPECT_EQ(lignes.recordCount(), 4) << "the lines nothing watches read now";
    }
    classes.next();
    classes.prior();
    addEleve("E8", "رضا", 1, 1, "ذكر");
    EXPECT_EQ(eleves.recordCount(), 4) << "the query gone, the pupils wait again";

    // a waiting detail's read fails where it is used, not where the master moved
    classes.next();
    school->execSql("DROP TABLE Lignes");
    // The lines can no longer be read, but the move only leaves them waiting and must not fail.
    // The error comes when their count is asked for, and the pupils above them are read all the
    // same.
    EXPECT_NO_THROW(classes.prior());
    EXPECT_THROW(lignes.recordCount(), db::Error);
    EXPECT_EQ(eleves.field("Mat").asString(), "E1") << "the pupils read all the same";
}

TEST_F(RepeatedWorkTest, AClosedQueryFollowingADetailLetsItWait)
{
    // A parameter query re-runs at each move of its source only while it is open; a closed
    // one leaves its source's dataset free to wait, and reads the row current when it opens.
    db::Table classes(school.get(), "Classes");
    db::DataSource sClasses(&classes);
    db::Table eleves(school.get(), "Eleves");
    db::DataSource sEleves(&eleves);
    eleves.setIndexFieldNames("Niv;NumClass;Mat");
    eleves.setMasterSource(&sClasses, "Niv;NumClass");
    db::Query named(school.get(), "SELECT Nom FROM Eleves WHERE Mat = :Mat");
    named.setParamSource(&sEleves);
    classes.open();
    eleves.open();

    struct Case
    {
        const char *what;
        bool queryOpen;
        bool readsAtTheMove;
    };
    // Numbers the pupils N1, N2 and N3, so each round looks for a code no earlier round can have
    // left in class 2.1.
    int added = 0;
    for (const Case &c : {Case{"closed", false, false}, Case{"open", true, true},
                          Case{"closed again", false, false}}) {
        SCOPED_TRACE(c.what);
        if (c.queryOpen)
            named.open();
        else
            named.close();
        classes.first();
        ASSERT_EQ(eleves.field("Niv").asInteger(), 1);
        classes.next();
        // written after the move, before the first use
        const QString mat = QString("N%1").arg(++added);
        addEleve(mat, "وليد", 2, 1, "ذكر");
        const QStringList all = column(eleves, "Mat");
        EXPECT_EQ(all.contains(mat), !c.readsAtTheMove) << all.join(',').toStdString();
    }
    // opened while the pupils wait: its parameter is the pupil current now
    classes.first();
    classes.next();
    // Opening the query is the first use of the waiting pupils: they must read class 2.1, where E3
    // comes before N1 to N3, to supply the parameter. With the row held before the move it would
    // name a pupil of 1.1.
    named.open();
    EXPECT_EQ(eleves.field("Mat").asString(), "E3");
    EXPECT_EQ(named.field("Nom").asString(), "سليم");
    // and it follows the moves from then on
    classes.prior();
    EXPECT_EQ(named.field("Nom").asString(), "أحمد");
}

TEST_F(RepeatedWorkTest, LayoutsKeptAcrossCloseAndOpenFollowNewDeclarationsAndColumns)
{
    db::Table t(school.get(), "Eleves");
    t.open();
    t.close();
    // a field declared while closed
    db::Field &twice = t.addCalculatedField("Twice", FieldType::Number);
    t.onCalcFields = [](db::Dataset &ds) {
        ds.field("Twice").setAsFloat(ds.field("Moy").asFloat() * 2);
    };
    t.open();
    // The layout kept from the first opening has no place for Twice, so an index of 0 or more
    // shows that it was made again for the new declaration.
    EXPECT_GE(twice.index(), 0);
    EXPECT_EQ(twice.asFloat(), 25);
    t.close();
    // a stored column turned into a calculated one, and back
    t.field("Bourse").setKind(db::FieldKind::Calculated);
    t.open();
    EXPECT_TRUE(t.field("Bourse").isCalculated());
    EXPECT_EQ(t.fieldIndex("Bourse"), t.field("Bourse").index());
    t.close();
    t.field("Bourse").setKind(db::FieldKind::Data);
    t.open();
    EXPECT_FALSE(t.field("Bourse").isCalculated());
    t.close();
    // a column added to the table
    school->execSql("ALTER TABLE Eleves ADD Ville CHAR(20)");
    school->execSql("UPDATE Eleves SET Ville = 'وهران' WHERE Mat = 'E1'");
    t.open();
    // The column was added by SQL and not through `t`, so the opening must notice that the kept
    // layout no longer matches the table. `twice` is still the reference taken before three more
    // closings and must still be valid.
    ASSERT_NE(t.findField("Ville"), nullptr);
    EXPECT_EQ(t.field("Ville").asString(), "وهران");
    EXPECT_EQ(twice.asFloat(), 25);
}

// The texts a table reads and writes with are kept across close and open; another order, another
// link, or the table made again with its columns in another order are read as they are now.
TEST_F(RepeatedWorkTest, ATableOpenedAgainReadsItsTableAsItIsNow)
{
    // Label 0.4 sorts first and level 4 last, so the two orders used below give different lists
    // and an order kept from the first opening would show.
    school->execSql("INSERT INTO Classes VALUES (4, 1, '0.4')");
    db::Table t(school.get(), "Classes");
    t.setIndexFieldNames("Label");
    t.open();
    EXPECT_EQ(column(t, "Niv"), (QStringList{"4", "1", "2", "3"}));
    t.close();
    t.setIndexFieldNames("Niv");
    t.open();
    EXPECT_EQ(column(t, "Niv"), (QStringList{"1", "2", "3", "4"}));
    t.first();
    t.field("Label").setAsString("1.A");
    t.post();
    EXPECT_EQ(school->scalar("SELECT Label FROM Classes WHERE Niv = 1").toString(), "1.A");
    t.close();

    // linked while closed, then unlinked
    db::Table eleves(school.get(), "Eleves");
    db::DataSource sEleves(&eleves);
    eleves.setIndexFieldNames("Mat");
    eleves.open();
    // E1 is in level 1 and E3 in level 2, so the link on Niv alone leaves one class at a time. It
    // is set while `t` is closed, and the next opening must take it in.
    t.setMasterSource(&sEleves, "Niv");
    t.open();
    EXPECT_EQ(column(t, "Label"), (QStringList{"1.A"}));
    eleves.last(); // E3, second level
    EXPECT_EQ(column(t, "Label"), (QStringList{"2.1"}));
    t.close();
    t.setMasterSource(nullptr);
    t.open();
    EXPECT_EQ(t.recordCount(), 4);
    t.close();

    // the table made again, its columns in another order
    db::TableDef def = school->tableDef("Classes");
    // Brings the third column to the front: Niv, NumClass, Label becomes Label, Niv, NumClass. A
    // table still read by the old positions would show labels under Niv.
    std::rotate(def.fields.begin(), def.fields.begin() + 2, def.fields.end()); // Label first
    // `def` was read under the name Classes before this rename frees that name for the new table.
    // The copy names its columns on both sides because the positions no longer agree.
    school->execSql("ALTER TABLE Classes RENAME TO Old");
    school->createTable(def);
    school->execSql("INSERT INTO Classes (Niv, NumClass, Label) SELECT Niv, NumClass, Label "
                    "FROM Old");
    school->execSql("DROP TABLE Old");
    t.open();
    EXPECT_EQ(column(t, "Label"), (QStringList{"1.A", "2.1", "3.1", "0.4"}));
    EXPECT_EQ(column(t, "Niv"), (QStringList{"1", "2", "3", "4"}));
    t.first();
    t.field("Label").setAsString("1.B");
    t.post();
    // The post must find its row by the key as it now lies: 1.B is on class 1.1 and no row still
    // has 1.A.
    EXPECT_EQ(school->scalar("SELECT Label FROM Classes WHERE Niv = 1 AND NumClass = 1")
                  .toString(),
              "1.B");
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Classes WHERE Label = '1.A'").toInt(), 0);
}

TEST_F(RepeatedWorkTest, APostAndWhatItsAfterPostWritesGoTogether)
{
    db::Table eleves(school.get(), "Eleves");
    eleves.setTransactionalPost(true);
    bool fail = false;
    // The write to Classes comes before the throw, so in the failing round there is a second write
    // to undo along with the post's own.
    eleves.afterPost = [&](db::Dataset &ds) {
        school->execSql("UPDATE Classes SET Label = :l WHERE Niv = 1 AND NumClass = 1",
                        {{"l", ds.field("Nom").asString()}});
        if (fail)
            throw db::Error("the sheet cannot be written");
    };
    eleves.open();
    const auto stored = [&] {
        return QStringList{
            school->scalar("SELECT Nom FROM Eleves WHERE Mat = 'E1'").toString(),
            school->scalar("SELECT Label FROM Classes WHERE Niv = 1 AND NumClass = 1")
                .toString()};
    };
    eleves.field("Nom").setAsString("أمين");
    eleves.post();
    EXPECT_FALSE(school->inTransaction());
    EXPECT_EQ(stored(), (QStringList{"أمين", "أمين"}));

    fail = true;
    eleves.field("Nom").setAsString("رضا");
    // When the error reaches the caller, both writes must be rolled back and the transaction
    // closed. The dataset has to drop the refused name too, or it would show a pupil the table
    // does not hold.
    EXPECT_THROW(eleves.post(), db::Error);
    EXPECT_FALSE(school->inTransaction());
    EXPECT_EQ(stored(), (QStringList{"أمين", "أمين"})) << "neither is written";
    EXPECT_EQ(eleves.field("Nom").asString(), "أمين") << "the dataset shows what is stored";

    // inside a running transaction the post joins it; the caller decides
    fail = false;
    {
        // The outer transaction is not committed, so its end at the closing brace undoes the post
        // and the label together. Had the post committed by itself, the new name would remain.
        db::Transaction outer = school->transaction();
        eleves.field("Nom").setAsString("زكي");
        eleves.post();
        EXPECT_TRUE(school->inTransaction());
    }
    EXPECT_EQ(stored(), (QStringList{"أمين", "أمين"}));
}

TEST_F(RepeatedWorkTest, StoredDatesReadAsBefore)
{
    db::Table t(school.get(), "Eleves");
    t.open();
    db::Field &date = t.field("DateEntree");
    struct Case
    {
        const char *stored;
        const char *text;
        QDate date;
    };
    // An empty QDate() means that asDate() must throw. Dates stored year first are shown day
    // first, with a time kept behind them, and 2023/9/5 is padded to 05/09/2023. 2023-02-31 has
    // the right form but is no day of the calendar, so its text stays as stored and it gives no
    // date.
    const Case cases[] = {{"2023-09-15", "15/09/2023", QDate(2023, 9, 15)},
                          {"2024-02-29", "29/02/2024", QDate(2024, 2, 29)},
                          {"2023-09-15 08:30:00", "15/09/2023 08:30:00", QDate(2023, 9, 15)},
                          {"2023-02-31", "2023-02-31", QDate()},
                          {"2023-1x-05", "2023-1x-05", QDate()},
                          {"0000-01-01", "0000-01-01", QDate()},
                          {"1900-12-31", "31/12/1900", QDate(1900, 12, 31)},
                          {"15/09/2023", "15/09/2023", QDate(2023, 9, 15)},
                          {"2023/9/5", "05/09/2023", QDate(2023, 9, 5)}};
    for (const Case &c : cases) {
        t.edit();
        // Puts the raw text in the row by position rather than through the field's setters. The
        // cancel at the end of the round drops it, so nothing is written to the table.
        t.setCurrentValue(date.index(), QString::fromLatin1(c.stored));
        EXPECT_EQ(date.asString(), QString::fromLatin1(c.text)) << c.stored;
        if (c.date.isValid())
            EXPECT_EQ(date.asDate(), c.date) << c.stored;
        else
            EXPECT_THROW(date.asDate(), db::Error) << c.stored;
        t.cancel();
    }
}

} // namespace
} // namespace dbtest
