// Career periods, career totals, bonus figures, criteria and position lines through the data
// module.
#include "tests/data/tst_data1_fixture.h"
#include "tests/support/school/School.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Gives each test a school of its own with one staff member, mat, and a Data1 opened on that
// school's folder. Tests insert their rows through school first, then open the datasets they need.
class CareersModuleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mat = school.addStaff();
        createData1();
        // The folder has to be set before the database opens, or it would not open on this school.
        Data1->Data.setFolder(school.dataFolder());
        Data1->Data.open();
    }
    void TearDown() override { destroyData1(); }

    // Opens in the order listed. Tests put Personnels first, since the career and bonus datasets
    // follow its current row.
    void open(std::initializer_list<db::Dataset *> datasets)
    {
        for (db::Dataset *d : datasets)
            d->open();
    }
    // Reads the column through the school rather than through Carriere, so it shows what was
    // really stored and not a calculated field.
    qint64 stored(const char *field, const testsupport::Row &where)
    {
        return school.value(u("carriere"), u(field), where).toLongLong();
    }

    testsupport::School school;
    int mat = 0;
};

} // namespace

TEST_F(CareersModuleTest, PeriodLengthIsStoredWhenADateChanges)
{
    // The line starts without dates or lengths, so whatever is stored later comes from the date
    // changes.
    school.insert(u("carriere"), {{"Mat", mat}, {"Nature", 1}, {"Etablis", u("متوسطة")}});
    open({&Data1->Personnels, &Data1->Carriere});
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), mat));
    db::Table &c = Data1->Carriere;
    ASSERT_EQ(c.recordCount(), 1);
    // 15/09/2019 -> 14/09/2023: 3 years 11 months 31 days before the carries (31, August's
    // length, makes a month and 12 months a year): 4 years.
    c.field(u("Ddebut")).setAsDate(QDate(2019, 9, 15));
    c.field(u("Dfin")).setAsDate(QDate(2023, 9, 14));
    // Both dates are set before the post; the length checked is the one for the final pair.
    c.post();
    const testsupport::Row row = {{"Mat", mat}};
    EXPECT_EQ(stored("Annees", row), 4);
    EXPECT_EQ(stored("Mois", row), 0);
    EXPECT_EQ(stored("Jours", row), 0);
    // Annees2 is the calculated twin of the stored Annees; for a closed period the two agree.
    EXPECT_EQ(c.field(u("Annees2")).asInteger(), 4);

    // 01/02/2022 -> 31/03/2022: 31 days reach February's 28: 2 months, no days.
    c.field(u("Ddebut")).setAsDate(QDate(2022, 2, 1));
    c.field(u("Dfin")).setAsDate(QDate(2022, 3, 31));
    c.post();
    // The 4 years of the first period must be overwritten by 0, not left in place.
    EXPECT_EQ(stored("Annees", row), 0);
    EXPECT_EQ(stored("Mois", row), 2);
    EXPECT_EQ(stored("Jours", row), 0);
    EXPECT_EQ(c.field(u("Mois2")).asInteger(), 2);
    EXPECT_EQ(c.field(u("Jours2")).asInteger(), 0);
}

TEST_F(CareersModuleTest, RunningPeriodIsCountedToToday)
{
    // Taken once, so the start date is exactly two years back. With the last day counted the
    // period is 2 years and a day or so, hence 2 in Annees2.
    const QDate today = QDate::currentDate();
    // Stored lengths of an earlier day, which the calculated ones do not follow.
    school.insert(u("carriere"), {{"Mat", mat}, {"Nature", 1}, {"Ddebut", today.addYears(-2)},
                                  {"Annees", 1}, {"Mois", 5}, {"Jours", 3}});
    open({&Data1->Personnels, &Data1->Carriere});
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), mat));
    db::Table &c = Data1->Carriere;
    EXPECT_EQ(c.field(u("Annees2")).asInteger(), 2);
    // Opening and reading must not rewrite the stored length: it keeps the 1 inserted above.
    EXPECT_EQ(c.field(u("Annees")).asInteger(), 1);
}

TEST_F(CareersModuleTest, CareerTotal)
{
    // Sums of 7 years, 25 months and 95 days: 9 years, 4 months, 5 days.
    school.insert(u("carriere"), {{"Mat", mat}, {"Nature", 1}, {"Annees", 3}, {"Mois", 11},
                                  {"Jours", 30}});
    school.insert(u("carriere"), {{"Mat", mat}, {"Nature", 1}, {"Annees", 4}, {"Mois", 14},
                                  {"Jours", 65}});
    // Another person's 20 years, which would show in the total if it were not limited to the
    // current row of Personnels.
    const int other = school.addStaff();
    school.insert(u("carriere"), {{"Mat", other}, {"Nature", 1}, {"Annees", 20}});
    open({&Data1->Personnels, &Data1->TCarr});
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), mat));
    db::Query &t = Data1->TCarr;
    // One line of totals, carried over: 95 days give 3 months and 5 days, 28 months give 2 years
    // and 4 months.
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.field(u("aa")).asInteger(), 9);
    EXPECT_EQ(t.field(u("mm")).asInteger(), 4);
    EXPECT_EQ(t.field(u("jj")).asInteger(), 5);
}

TEST_F(CareersModuleTest, BonusFigures)
{
    // Months not named here stay empty. Quarter 1 has a single absence mark, 0, and quarter 2 has
    // none at all.
    school.insert(u("allocs"), {{"Mat", mat}, {"Nature", 1}, {"Sem", 1}, {"Abs7", 3},
                                {"Abs8", 0}, {"Abs9", 3}, {"Abs1", 0}, {"Retard1", 2},
                                {"Conf1", 4}, {"Educ1", 5}, {"Inov1", 6}, {"Abs12", 6}});
    open({&Data1->Personnels, &Data1->Allocs});
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), mat));
    db::Table &a = Data1->Allocs;
    const auto n = [&](const char *field) { return a.field(u(field)).asFloat(); };
    EXPECT_EQ(n("Abs_3"), 2);   // (3 + 0 + 3) / 3
    EXPECT_EQ(n("Abs_4"), 2);   // (0 + 0 + 6) / 3
    // isNull tells an empty average from one that is 0: a quarter whose marks add up to 0 has no
    // average.
    EXPECT_TRUE(a.field(u("Abs_1")).isNull());
    EXPECT_TRUE(a.field(u("Abs_2")).isNull());
    // Still divided by three months, though only Retard1 is given.
    EXPECT_DOUBLE_EQ(n("Retard_1"), 2.0 / 3);
    EXPECT_EQ(n("T1"), 17);     // 0 + 2 + 4 + 5 + 6
    // Only Abs7 is filled in that month, and only Abs12 in column 12.
    EXPECT_EQ(n("S1"), 3);      // month column 7
    EXPECT_EQ(n("S6"), 6);      // month column 12
    EXPECT_EQ(n("M11"), 2);     // Abs1 + Retard1
    EXPECT_EQ(n("M18"), 9);     // Conf1 + Educ1
    EXPECT_EQ(n("M21"), 3);     // Abs7 + Retard7
    EXPECT_EQ(n("TR3"), 2);
    EXPECT_EQ(n("S"), 2);
    EXPECT_EQ(n("T"), 2);
    // The sum of the quarter's averages, the empty one counting 0: 2/3 + 4/3 + 5/3 + 6/3.
    EXPECT_DOUBLE_EQ(n("TR1"), 17.0 / 3);
    EXPECT_DOUBLE_EQ(n("M17"), 2.0 / 3);   // Abs_1 (empty) + Retard_1
    EXPECT_DOUBLE_EQ(n("M114"), 3);         // Conf_1 + Educ_1 = 4/3 + 5/3
    EXPECT_EQ(n("TR2"), 0);
}

TEST_F(CareersModuleTest, CriteriaAndPositionTotals)
{
    // In place of the criteria the new school starts with.
    school.database().execSql(u("delete from AlocBar"));
    school.insert(u("AlocBar"), {{"Nature", 1}, {"P1", 2}, {"P5", 3.5}, {"P11", 4}});
    school.insert(u("Positions"), {{"Num", 1}, {"TPG", 3}, {"TPF", 4}, {"ESG", 1},
                                   {"ADF", 2}});
    open({&Data1->Aloc_Bar, &Data1->Positions});
    // 2 + 3.5 + 4; the criteria left empty count 0.
    EXPECT_EQ(Data1->Aloc_Bar.field(u("TP")).asFloat(), 9.5);
    EXPECT_EQ(Data1->Positions.field(u("TPT")).asInteger(), 7);
    // Only one of the two parts is given here and for ADT, so an empty part must count 0 and not
    // empty the total.
    EXPECT_EQ(Data1->Positions.field(u("EST")).asInteger(), 1);
    EXPECT_EQ(Data1->Positions.field(u("ADT")).asInteger(), 2);
}
