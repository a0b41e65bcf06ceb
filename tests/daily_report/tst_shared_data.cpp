/*
 * Checks what the shared data module works out by itself: fields filled in on a new absence,
 * lengths of absences still running, the class text of a timetable hour and the print date. Rows
 * are put in the school's database, the module's tables are refreshed or reopened to see them, and
 * the results are read through fields or straight from the database. Detail tables follow the
 * located pupil or staff member, so locate comes before they are used.
 */
#include "tests/daily_report/QuenilTest.h"

#include <QDateTime>

namespace {

class SharedDataTest : public QuenilTest
{
protected:
    void SetUp() override
    {
        QuenilTest::SetUp();
        // The existing classes go first, leaving class 1 of level 2, where the pupil is placed.
        school->database().execSql(QStringLiteral("DELETE FROM Divs"));
        school->addLevel(2, 1);
        school->addClass(2, 1);
        pupil = school->addPupil({{"Niv", 2}, {"NumClass", 1}});
        teacher = school->addStaff();
        ASSERT_EQ(startQuenil(), QString());
        // A fixed today makes the lengths of open absences the same whatever day the tests run.
        data().today = [] { return reportDay; };
    }

    QString pupil;
    int teacher = 0;
};

TEST_F(SharedDataTest, NewPupilAbsenceCarriesTheLevelAndTheSchoolYear)
{
    daily_report::TData1 &d = data();
    d.eleves.refresh();
    ASSERT_TRUE(d.eleves.locate(QStringLiteral("Mat"), pupil));
    d.AbsEleves.open();
    d.AbsEleves.insert();
    // Only the date is set; the pupil, level, school year and justification read back below must
    // come from the insert and post.
    d.AbsEleves.field(QStringLiteral("DateAbs")).setAsDate(reportDay);
    d.AbsEleves.post();
    EXPECT_EQ(school->value(QStringLiteral("Abs"), QStringLiteral("Niv"), {{"Mat", pupil}}).toInt(),
              2);
    EXPECT_EQ(school->value(QStringLiteral("Abs"), QStringLiteral("Annee"), {{"Mat", pupil}})
                  .toString(),
              school->yearLabel());
    EXPECT_EQ(school->value(QStringLiteral("Abs"), QStringLiteral("ABS"), {{"Mat", pupil}})
                  .toString(),
              u("غير مبرر"));
}

TEST_F(SharedDataTest, LengthsCountToTodayWhileRunning)
{
    school->addAbsence(pupil, {{"DateAbs", reportDay.addDays(-5)}, {"DateFin", QVariant()}});
    school->addStaffAbsence(teacher, {{"Debut", reportDay.addDays(-2)}, {"Fin", QVariant()}});
    daily_report::TData1 &d = data();
    d.eleves.refresh();
    ASSERT_TRUE(d.eleves.locate(QStringLiteral("Mat"), pupil));
    d.AbsEleves.open();
    // Both end days count: from five days before today up to today is 6, and two days before gives
    // 3 for the staff member.
    EXPECT_EQ(d.AbsEleves.field(QStringLiteral("NombreJ")).asInteger(), 6);
    d.Personnels.refresh();
    ASSERT_TRUE(d.Personnels.locate(QStringLiteral("Mat"), teacher));
    d.Absences.open();
    EXPECT_EQ(d.Absences.field(QStringLiteral("Dure")).asInteger(), 3);
}

TEST_F(SharedDataTest, TimetableClassOfTheStaffDialogs)
{
    const struct
    {
        int niv;
        int numClass;
        int g;
        const char *class123;
        // With G at 0 the text is built from level and class number, as 1 and 2 give 1.م.2; with G
        // at 1 the stored Class123 text is shown as it is.
        const char *text;
    } cases[] = {
        {1, 2, 0, "", "1.م.2"},
        // An activity without a class: the dialogs leave that hour without one.
        {0, 0, 0, "", ""},
        {1, 2, 1, "1.م.2-3", "1.م.2-3"},
    };
    int num = 0;
    for (const auto &c : cases) {
        // One timetable row at a time, so the record count of 1 and the current record belong to
        // this case.
        school->database().execSql(QStringLiteral("DELETE FROM XTmp"));
        school->insert(QStringLiteral("XTmp"), {{"ProfMat", teacher}, {"Num", ++num},
                                                {"Niv", c.niv}, {"Numclass", c.numClass},
                                                {"G", c.g}, {"Class123", u(c.class123)},
                                                {"J", 1}, {"H", 1}});
        daily_report::TData1 &d = data();
        d.Personnels.refresh();
        ASSERT_TRUE(d.Personnels.locate(QStringLiteral("Mat"), teacher));
        d.XTmp2.close();
        d.XTmp2.open();
        ASSERT_EQ(d.XTmp2.recordCount(), 1);
        EXPECT_EQ(d.XTmp2.field(QStringLiteral("Class")).asString(), u(c.text)) << c.text;
    }
}

TEST_F(SharedDataTest, PrintDateIsStampedInTheWorkingFolder)
{
    db::Table &imp = data().IMP;
    ASSERT_TRUE(imp.isActive());
    EXPECT_EQ(imp.recordCount(), 1);
    // The stamp is the real current date, not the day SetUp gives to today.
    EXPECT_EQ(imp.field(QStringLiteral("DateImp")).asDate(), QDate::currentDate());
}

} // namespace
