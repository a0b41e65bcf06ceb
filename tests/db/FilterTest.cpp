/*
 * Runs filter texts through db::Table on stored rows and compares the keys that come back. The
 * fixture's five Eleves rows are added anew for each test, and one test builds a wider table of
 * its own. Bad texts are refused at two moments: by setFilter when the syntax is wrong, by open
 * when a field or value does not fit. The remaining tests change the filter, the table's layout or
 * the rows themselves around an open filtered table.
 */
#include "tests/db/Fixture.h"

namespace dbtest {
namespace {

class FilterTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // After Niv and NumClass come Sex, Moy, DateEntree, Bourse and Pauvre; {} leaves a field
        // empty. E3 has no Moy while E4 has 0, so Moy=0 finds E4 alone but Moy<10 finds both.
        // Changing a row here shifts the expected lists of most tests below.
        addEleve("E1", "أحمد", 1, 1, "ذكر", 12.5, "2023-09-15", "نعم", true);
        addEleve("E2", "بشير", 1, 2, "أنثى", 9, "2023-10-05", {}, false);
        addEleve("E3", "سليم", 2, 1, "ذكر", {}, {}, "لا", {});
        addEleve("E4", "دنيا", 3, 1, {}, 0, "2023-10-01", {}, true);
        addEleve("E5", "عمر", 4, 2, "ذكر", 15, "2024-01-10", "نعم", {});
    }

    // Walks the whole filtered table and also checks that recordCount agrees with the rows walked,
    // so a count that ignored the filter would fail even when the keys are right.
    QStringList filtered(const QString &filter)
    {
        db::Table t(school.get(), "Eleves");
        t.setFilter(filter);
        t.setFiltered(true);
        t.open();
        const QStringList mats = column(t, "Mat");
        EXPECT_EQ(t.recordCount(), mats.size());
        return mats;
    }
};

TEST_F(FilterTest, EveryShapeSelectsTheRightRows)
{
    struct Case
    {
        const char *filter;
        QStringList expected;
    };
    // Keys are compared as ordered lists, so each expectation follows Mat order. Dates in a filter
    // are day/month/year though rows are given year first: read month first, '01/10/2023' would be
    // 10 January and >= would let E1 in. Against '' an empty field does match =, so Bourse=''
    // finds E2 and E4. If "or" bound tighter, "Niv=1 and NumClass=2 or Niv=4" would lose E5.
    const Case cases[] = {
        {"Niv=1", {"E1", "E2"}},
        {"niv<>1", {"E3", "E4", "E5"}},
        {"NIV<4", {"E1", "E2", "E3", "E4"}},
        {"Niv>=3", {"E4", "E5"}},
        {"Niv>1", {"E3", "E4", "E5"}},
        {"Niv<=2", {"E1", "E2", "E3"}},
        {"Niv=1 and NumClass=2", {"E2"}},
        {"Niv=1and NumClass=2", {"E2"}},
        {"niv=1 AND numclass=1", {"E1"}},
        {"Niv>=1  and Niv<=2", {"E1", "E2", "E3"}},
        {"Sex='ذكر'", {"E1", "E3", "E5"}},
        // an empty field passes <> and <, fails = > >=
        {"Sex<>'أنثى'", {"E1", "E3", "E4", "E5"}},
        {"Bourse<>'لا'", {"E1", "E2", "E4", "E5"}},
        {"Bourse='نعم'", {"E1", "E5"}},
        {"Bourse=''", {"E2", "E4"}},
        {"Bourse<>''", {"E1", "E3", "E5"}},
        {"Moy>=10", {"E1", "E5"}},
        {"Moy<10", {"E2", "E3", "E4"}},
        {"Moy=0", {"E4"}},
        {"Moy>=9.5", {"E1", "E5"}},
        {"Moy>0", {"E1", "E2", "E5"}},
        {"DateEntree<'01/10/2023'", {"E1", "E3"}},
        {"DateEntree>='01/10/2023'", {"E2", "E4", "E5"}},
        {"DateEntree>='01/10/2023' and DateEntree<'31/12/2023'", {"E2", "E4"}},
        {"Pauvre='True'", {"E1", "E4"}},
        {"Pauvre='False'", {"E2"}},
        {"NumClass='2'", {"E2", "E5"}},
        {"Niv='1'", {"E1", "E2"}},
        {"Niv=1 or Niv=4", {"E1", "E2", "E5"}},
        // and binds tighter than or
        {"Niv=1 and NumClass=2 or Niv=4", {"E2", "E5"}},
        {"Niv=4 or Niv=1 and NumClass=2", {"E2", "E5"}},
        {"Niv=4 Or niv=2", {"E3", "E5"}},
        {"Sex='ذكر' and Niv<>1", {"E3", "E5"}},
        {"Sex='ذكر' and Bourse<>'نعم'", {"E3"}},
        {"", {"E1", "E2", "E3", "E4", "E5"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(filtered(QString::fromUtf8(c.filter)), c.expected) << c.filter;
}

// Field names with underscores and digits, long and/or chains, numbers run into "and",
// texts with blanks, dates on two fields, logicals, quotes inside quotes.
TEST_F(FilterTest, TheOtherShapesOfTheDataCode)
{
    using db::FieldType;
    db::TableDef def;
    def.name = "Shapes";
    // The order matters: rows below are written by position, so a field added in the middle needs
    // a value at the same place in every row. Order begins with "or" and is an SQL keyword, yet
    // must be read as a plain field name.
    def.fields = {{"Code", FieldType::Alpha, 5},         {"N_DesConsProf", FieldType::Short, 0},
                  {"M_Bef", FieldType::Number, 0},       {"MA0", FieldType::Number, 0},
                  {"Coof1", FieldType::Number, 0},       {"SYS0", FieldType::Short, 0},
                  {"pauv_cat", FieldType::Short, 0},     {"Order", FieldType::Short, 0},
                  {"NumMat", FieldType::Long, 0},        {"J", FieldType::Short, 0},
                  {"H", FieldType::Short, 0},            {"Avis", FieldType::Alpha, 40},
                  {"Type", FieldType::Alpha, 20},        {"Debut", FieldType::Date, 0},
                  {"Fin", FieldType::Date, 0},           {"Nature", FieldType::Short, 0},
                  {"RespMat", FieldType::Logical, 0}};
    db::IndexDef pk;
    pk.primary = true;
    pk.fields = {"Code"};
    def.indexes = {pk};
    school->createTable(def);
    struct Row
    {
        const char *code;
        QVariantList values; // the fields after Code, in order
    };
    const QVariant e; // empty
    const Row rows[] = {
        {"R1", {1, 12.5, 8, 2, 0, 1, 1, 80, 1, 2, "إعذار", "أمومة", "2023-10-01", "2023-10-31",
                1, true}},
        {"R2", {3, 9, 10, 0, 1, 2, 0, 90, 1, 3, "إشعار بالطرد النهائي", "مرضية", "2023-09-10",
                e, 2, e}},
        {"R3", {2, e, e, 1, 0, e, 2, 110, 2, 2, e, "ع'ادية", "2023-11-05", "2023-11-06", 1,
                false}},
        {"R4", {5, 10, 9.99, 3, e, 1, 1, 1200, 3, 1, "إشعار ثاني", "أمومة", e, "2023-12-01", 2,
                e}},
    };
    {
        // The inner block ends this table's life before the cases open their own on the same data.
        db::Table t(school.get(), "Shapes");
        t.open();
        for (const Row &r : rows) {
            t.append();
            t.field(0).setAsString(r.code);
            // Code is field 0, so values.at(0) goes to field 1, N_DesConsProf, and the sixteenth
            // value to RespMat. The null variant e leaves its field empty.
            for (int i = 0; i < r.values.size(); ++i)
                t.field(i + 1).setValue(r.values.at(i));
            t.post();
        }
    }
    struct Case
    {
        const char *filter;
        QStringList expected;
    };
    // Empty fields decide many of these. MA0<10 takes R1 (8), R4 (9.99) and R3, which has no MA0;
    // RespMat<>'True' takes R3 (false) and also R2 and R4, which have none. The doubled quote in
    // Type='ع''ادية' stands for the single one stored in R3.
    const Case cases[] = {
        {"N_DesConsProf=1", {"R1"}},
        {"N_DesConsProf=1 or N_DesConsProf>=3", {"R1", "R2", "R4"}},
        {"Nature=2 and N_DesConsProf>=3  and N_DesConsProf<=5", {"R2", "R4"}},
        {"M_Bef>=10", {"R1", "R4"}},
        {"MA0<10", {"R1", "R3", "R4"}},
        {"MA0>=9.99", {"R2", "R4"}},
        {"Coof1>0 and NumMat<>90", {"R1", "R3", "R4"}},
        {"SYS0=0 and Debut>='01/10/2023'", {"R1", "R3"}},
        {"pauv_cat=1", {"R1", "R4"}},
        {"Order<=1", {"R1", "R2", "R4"}},
        {"ORDER<=1 and NumMat=80", {"R1"}},
        {"nummat=0 or nummat=80 or nummat=90 or nummat=110", {"R1", "R2", "R3"}},
        {"NumMat<=1000 and J=1 and h=2", {"R1"}},
        {"Order<>0 and nummat=110and J=2and h=2", {"R3"}},
        {"NumMat='110'", {"R3"}},
        {"Avis<>'إعذار' and Avis<>'إشعار بالطرد النهائي' and Avis<>'إشعار ثاني'", {"R3"}},
        {"Avis<>'إشعار بالطرد النهائي'", {"R1", "R3", "R4"}},
        {"Type='أمومة' Or type='مرضية'", {"R1", "R2", "R4"}},
        {"Type<>'أمومة' and type<>'مرضية'", {"R3"}},
        {"Type='ع''ادية'", {"R3"}},
        // an empty end date fails >=, an empty start passes <=
        {"Fin>='15/10/2023' and debut<='30/11/2023'", {"R1", "R3", "R4"}},
        {"Fin<'01/11/2023'", {"R1", "R2"}},
        {"Debut='01/10/2023'", {"R1"}},
        {"Nature=1 and RespMat='True'", {"R1"}},
        {"RespMat<>'True'", {"R2", "R3", "R4"}},
    };
    for (const Case &c : cases) {
        db::Table t(school.get(), "Shapes");
        t.setFilter(QString::fromUtf8(c.filter));
        t.setFiltered(true);
        t.open();
        EXPECT_EQ(column(t, "Code"), c.expected) << c.filter;
        EXPECT_EQ(t.recordCount(), c.expected.size()) << c.filter;
    }
}

TEST_F(FilterTest, MalformedFiltersAreRefused)
{
    // The table is never opened here, so setFilter alone must refuse these. The blank before "and"
    // may be missing after a number, as in "Niv=1and NumClass=2", but not the one after it:
    // "andNumClass" is refused. Parentheses are not part of the language.
    const char *malformed[] = {"Niv=",          "Niv 1",          "=1",
                               "Niv=1 and",     "(Niv=1)",        "Niv=1 or or Niv=2",
                               "Sex='ذكر",      "Niv==1",         "Niv=1 Niv=2",
                               "Niv=1 && Niv=2", "Niv=1 and and Niv=2",
                               "Niv<>",         "Niv=1 or",       "Niv=1 andNumClass=2",
                               "Niv=*",         "Niv=1;"};
    for (const char *text : malformed) {
        db::Table t(school.get(), "Eleves");
        EXPECT_THROW(t.setFilter(QString::fromUtf8(text)), db::Error) << text;
    }
    // known only against the fields: refused when the filter is bound
    const char *wrongValues[] = {"Nope=1", "DateEntree<'31/02/2023'", "Pauvre='peut-être'",
                                 "Niv='abc'"};
    for (const char *text : wrongValues) {
        db::Table t(school.get(), "Eleves");
        // Stands outside EXPECT_THROW because a closed table must accept the text: an exception
        // here would fail the test. Only open can tell that Nope is no field or that 31 February
        // is no date.
        t.setFilter(QString::fromUtf8(text));
        t.setFiltered(true);
        EXPECT_THROW(t.open(), db::Error) << text;
        EXPECT_FALSE(t.isActive()) << text;
    }
}

TEST_F(FilterTest, NonFiniteLiteralsAreRefusedNamingTheField)
{
    // 'nan' compares neither lower nor higher than any number: it would pass every row
    for (const char *text : {"Moy='nan'", "Moy<>'NaN'", "Moy>='inf'", "Niv='-inf'",
                             "Niv=1 or Moy<'Infinity'"}) {
        db::Table t(school.get(), "Eleves");
        t.setFilter(QString::fromUtf8(text));
        t.setFiltered(true);
        // The message is needed as well as the throw, hence try and catch. In "Niv=1 or
        // Moy<'Infinity'" the field to be named is Moy, the one with the bad literal, which is why
        // Moy is looked for first.
        try {
            t.open();
            ADD_FAILURE() << text << " was taken";
        } catch (const db::Error &e) {
            const QString field = QString::fromUtf8(text).contains("Moy") ? "Moy" : "Niv";
            EXPECT_TRUE(e.message().contains(field)) << qPrintable(e.message());
        }
        EXPECT_FALSE(t.isActive()) << text;
    }
}

TEST_F(FilterTest, ARefusedFilterLeavesTheRowSetAsItWas)
{
    db::Table t(school.get(), "Eleves");
    t.setFilter("Niv=1");
    t.setFiltered(true);
    t.open();
    ASSERT_EQ(t.recordCount(), 2);
    EXPECT_THROW(t.setFilter("Niv="), db::Error);
    // Unlike on a closed table, an unknown field is refused by setFilter itself, since the table
    // is open and filtered. The old text and its two rows must survive both refusals.
    EXPECT_THROW(t.setFilter("Nope=2"), db::Error);
    EXPECT_EQ(t.filter(), "Niv=1");
    EXPECT_EQ(t.recordCount(), 2);
}

TEST_F(FilterTest, ChangingTheFilterOfAnOpenTableRereadsIt)
{
    db::Table t(school.get(), "Eleves");
    t.open();
    t.setFilter("Niv=1");
    EXPECT_EQ(t.recordCount(), 5); // not filtered yet
    t.setFiltered(true);
    EXPECT_EQ(t.recordCount(), 2);
    // With filtering on, a new text takes effect at once, without closing: the count goes from 2
    // to three rows. While filtering was off, setFilter above left all 5 rows in view.
    t.setFilter("Sex='ذكر'");
    EXPECT_EQ(column(t, "Mat"), QStringList({"E1", "E3", "E5"}));
    t.setFiltered(false);
    EXPECT_EQ(t.recordCount(), 5);
}

// A table whose columns change places between two reads (as many of them, of the same types)
// is filtered on the filter's column where it now lies.
TEST_F(FilterTest, AFilterFollowsItsColumnToItsNewPlace)
{
    db::Table t(school.get(), "Eleves");
    t.setFilter("Niv=1");
    t.setFiltered(true);
    t.open();
    EXPECT_EQ(column(t, "Mat"), QStringList({"E1", "E2"}));
    t.close();
    db::TableDef def = elevesDef();
    // Gives the position of a field, or -1 when the name is absent; swapItemsAt needs valid
    // positions, so both names must exist in elevesDef.
    const auto place = [&def](const QString &name) {
        for (qsizetype i = 0; i < def.fields.size(); ++i) {
            if (def.fields.at(i).name == name)
                return i;
        }
        return qsizetype(-1);
    };
    // A filter still bound to the old position would test NumClass=1 and return E1, E3 and E4
    // instead of E1 and E2. The text is not set again before the second open, so the table has to
    // bind it afresh.
    def.fields.swapItemsAt(place("Niv"), place("NumClass"));
    school->restructure(def);
    t.open();
    EXPECT_EQ(column(t, "Mat"), QStringList({"E1", "E2"}));
    EXPECT_EQ(t.fieldCount(), int(def.fields.size()));
}

TEST_F(FilterTest, OnFilterRecordHidesRowsAfterTheText)
{
    db::Table t(school.get(), "Eleves");
    t.setFilter("Niv<4");
    // The callback narrows what the text let through: Niv<4 leaves E1 to E4, then E2 falls out
    // because its NumClass is 2.
    t.onFilterRecord = [](db::Dataset &ds, bool &accept) {
        accept = ds.field("NumClass").asInteger() == 1;
    };
    t.setFiltered(true);
    t.open();
    EXPECT_EQ(column(t, "Mat"), QStringList({"E1", "E3", "E4"}));
}

TEST_F(FilterTest, AWalkThatMovesRowsOutOfTheFilterGoesOnWithoutNext)
{
    db::Table t(school.get(), "Eleves");
    t.setFilter("Niv=1");
    t.setFiltered(true);
    t.open();
    int posts = 0;
    // Posting Niv=7 takes the row out of the filter and the following one becomes current, so
    // calling next() here would skip E2. The limit of 10 ends the loop if a posted row were to
    // stay current.
    while (!t.eof() && posts < 10) {
        t.edit();
        t.field("Niv").setAsInteger(7);
        t.post();
        ++posts;
    }
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(t.recordCount(), 0);
    // Reads the stored table directly, past the filter, to show that the two rows were changed and
    // not merely lost from view; no row starts with Niv 7.
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Eleves WHERE Niv = 7").toInt(), 2);
}

} // namespace
} // namespace dbtest
