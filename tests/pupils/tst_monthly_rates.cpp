// The monthly absence rates: working days, staff days by kind of leave, pupils' hours lost
// against the hours due, the month's row stored and shown, and its printed page.
#include "data/Data1.h"
#include "platform/ui/ScriptedInteraction.h"
#include "pupils/MonthlyAbsences.h"
#include "pupils/TauxAbs1.h"
#include "shell/Main1_commands.h"
#include "tests/pupils/MonthlyTest.h"

#include <QComboBox>

namespace {

using namespace pupils::monthly;

class MonthlyRatesTest : public MonthlyTest
{
protected:
    void SetUp() override
    {
        MonthlyTest::SetUp();
        // Made by the window when the data folder has none.
        school->database().deleteTable(u("AbsTaux"));
        school->database().execSql(u("update Prefers set DateEntree='2024-09-08'"));
        school->insert(u("Conges"), {{"Du", QDate(2025, 8, 1)}, {"Au", QDate(2025, 8, 31)},
                                     {"Label", u("عطلة الصيف")}});
        const int t1 = school->addStaff({{"Nature", 1}});
        const int t2 = school->addStaff({{"Nature", 1}});
        const int a1 = school->addStaff({{"Nature", 2}});
        // Thursday to Sunday: Thursday, Saturday, Sunday.
        leave(t1, {2024, 11, 7}, {2024, 11, 10}, "مرضية");
        // Monday 25 to December: 25 to 28 and Saturday 30.
        leave(t1, {2024, 11, 25}, {2024, 12, 3}, "تكوين");
        // The holiday's days left out: Wednesday 20 and Thursday 21.
        leave(t2, {2024, 11, 17}, {2024, 11, 21}, "غياب");
        leave(t2, {2024, 11, 4}, {}, "مرضية");
        // From October: Saturday 2 to Tuesday 5, the Friday left out.
        leave(a1, {2024, 10, 1}, {2024, 11, 5}, "أمومة");
        leave(a1, {2024, 11, 13}, {2024, 11, 13}, "ندوة");
        leave(a1, {2024, 11, 14}, {2024, 11, 14}, "مهمة");
        // Hours 1 and 2 on Sunday 10, then the lessons of Monday (2 of 1-7) and Tuesday (1).
        school->addAbsence(ahmed, {{"DateAbs", QDate(2024, 11, 10)},
                                   {"DateFin", QDate(2024, 11, 12)}, {"H1", true},
                                   {"H2", true}});
        // Open: not counted.
        school->addAbsence(ahmed, {{"DateAbs", QDate(2024, 11, 25)}, {"DateFin", QVariant()},
                                   {"H1", true}});
        // From October: hour 1 ticked on Friday 1 November, then Sunday 3 h, Monday 2 h.
        school->addAbsence(omar, {{"DateAbs", QDate(2024, 10, 28)},
                                  {"DateFin", QDate(2024, 11, 4)}, {"H1", true}});
        // Its first day in the holiday: only Sunday 24's two lessons.
        school->addAbsence(karim, {{"DateAbs", QDate(2024, 11, 18)},
                                   {"DateFin", QDate(2024, 11, 24)}, {"H1", true},
                                   {"H2", true}, {"H3", true}});
        // Head counts the recount puts right.
        school->database().execSql(u("update Classes set NgE = 9"));
        shell::setToday(QDate(2024, 11, 28));
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    void leave(int mat, const QDate &from, const QDate &to, const char *type)
    {
        school->addStaffAbsence(mat, {{"Debut", from},
                                      {"Fin", to.isValid() ? QVariant(to) : QVariant()},
                                      {"Type", u(type)}});
    }

    QString shown(TTauxAbs1 &window, const char *field)
    {
        return window.AbsTaux.field(u(field)).displayText();
    }
};

TEST(MonthlyLeaves, KindsOfLeave)
{
    const struct
    {
        const char *type;
        StaffLeave leave;
    } cases[] = {{"مرضية", StaffLeave::Sick},     {"أمومة", StaffLeave::Sick},
                 {"تكوين", StaffLeave::Training}, {"ندوة", StaffLeave::Training},
                 {"مهمة", StaffLeave::Training},  {"غياب", StaffLeave::Personal},
                 {"", StaffLeave::Personal}};
    for (const auto &c : cases)
        EXPECT_EQ(leaveOfType(QString::fromUtf8(c.type)), c.leave) << c.type;
    EXPECT_LT(percent(3, 0), 0);
    EXPECT_DOUBLE_EQ(percent(1, 4), 25);
}

TEST_F(MonthlyRatesTest, NovemberFigures)
{
    EXPECT_TRUE(shell::isWired(u("IMPELV06Click")));
    TTauxAbs1 window(Main1);
    EXPECT_TRUE(Data1->Data.tableExists(u("AbsTaux")));
    window.selectMonth(11);
    window.BtnCalcul->click();
    ASSERT_EQ(window.AbsTaux.recordCount(), 1);
    const Rates expected{11, 17, 1, 4, 0, 2, 2, 3, 2, 5, 34 * 2 + 6 * 1, 3, 5 + 6 + 2};
    const struct
    {
        const char *field;
        double value;
    } stored[] = {{"Mois", 11},          {"T", expected.T},   {"PT", expected.PT},
                  {"P1", expected.P1},   {"P2", expected.P2}, {"P3", expected.P3},
                  {"ET", expected.ET},   {"E1", expected.E1}, {"E2", expected.E2},
                  {"E3", expected.E3},   {"VT", expected.VT}, {"TE", expected.TE},
                  {"V1", expected.V1}};
    for (const auto &f : stored) {
        EXPECT_DOUBLE_EQ(school->value(u("AbsTaux"), u(f.field), {{"Mois", 11}}).toDouble(),
                         f.value)
            << f.field;
    }
    // Rates of 17 working days × staff; training days left out of the general rate.
    const struct
    {
        const char *field;
        const char *text;
    } rates[] = {{"P4", "23.53 %"}, {"P5", "0.00 %"},  {"P6", "11.76 %"}, {"P7", "23.53 %"},
                 {"E4", "8.82 %"},  {"E5", "5.88 %"},  {"E6", "14.71 %"}, {"E7", "14.71 %"},
                 {"V2", "17.57 %"}};
    for (const auto &r : rates)
        EXPECT_EQ(shown(window, r.field), u(r.text)) << r.field;
    // The classes' hours due and pupil-hours, after the recount of the head counts.
    window.Classes.first();
    EXPECT_EQ(window.Classes.field(u("Class")).asString(), u("1.م.1"));
    EXPECT_EQ(window.Classes.field(u("TOTAL")).asInteger(), 34);
    EXPECT_EQ(window.Classes.field(u("Total2")).asInteger(), 2);
    EXPECT_EQ(window.Classes.field(u("HR")).asInteger(), 68);

    // Computing again replaces the month's row.
    window.BtnCalcul->click();
    EXPECT_EQ(school->count(u("AbsTaux")), 1);
}

// September counts from the school's start date; a month of holidays has no working day and
// no staff rate.
TEST_F(MonthlyRatesTest, SeptemberAndHolidayMonth)
{
    TTauxAbs1 window(Main1);
    window.selectMonth(9);
    window.BtnCalcul->click();
    EXPECT_EQ(school->value(u("AbsTaux"), u("T"), {{"Mois", 9}}).toInt(), 17);
    window.selectMonth(8);
    window.BtnCalcul->click();
    ASSERT_EQ(window.AbsTaux.recordCount(), 1);
    EXPECT_EQ(window.AbsTaux.field(u("T")).asInteger(), 0);
    EXPECT_TRUE(window.AbsTaux.field(u("P4")).isNull());
    EXPECT_TRUE(window.AbsTaux.field(u("E7")).isNull());
    EXPECT_TRUE(window.AbsTaux.field(u("V2")).isNull());
    // Each month keeps its row; the list shows the month chosen.
    window.selectMonth(9);
    EXPECT_EQ(window.AbsTaux.field(u("T")).asInteger(), 17);
    EXPECT_EQ(school->count(u("AbsTaux")), 2);
}

// Opening on the current month; the printed page with the month's figures.
TEST_F(MonthlyRatesTest, RatesPage)
{
    TTauxAbs1 window(Main1);
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &w = dynamic_cast<TTauxAbs1 &>(dialog);
        EXPECT_EQ(w.month(), 11);
    });
    script.answerPreview();
    window.showModal();
    window.BtnCalcul->click();
    window.BtnPrint->click();
    ASSERT_EQ(script.requests().size(), 2);
    const QList<QStringList> pages = script.requests()[1].pages;
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages[0].join(u("|"));
    EXPECT_TRUE(page.contains(u("نسب الغيابات للموظفين و التلاميذ|لشهر :|نوفمبر"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("عدد أيام العمل :|17"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("01 - الموظفين الإداريين|العدد :|1"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("- عطلة مرضية :|4|23.53 %"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("- أيام تكوينية|2|11.76 %"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("02 - الأساتذة و المعلمون|العدد :|2"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("- غياب شخصي :|2|5.88 %"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("النسبة العامة|14.71 %"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("عدد الحصص الواجبة :|74"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("مجموع ساعات الغياب :|13"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("النسبة العامة :|17.57 %"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("- لا تدرج أيام التكوين في النسبة العامة"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("المــــــديــــر"))) << page.toStdString();
}

} // namespace
