// Performance-bonus points: the monthly rule worked out by hand, the computation over the
// staff file's list, hand corrections, the scale dialog and the evaluation form.
#include "staff/AlocBar1.h"
#include "staff/BonusCells.h"
#include "staff/BonusPage.h"
#include "staff/BonusPoints.h"
#include "staff/PR_Pers_tab1.h"
#include "tests/staff/StaffTest.h"
#include "tests/support/UserInput.h"

#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MainWindow.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QTabWidget>

#include <functional>
#include <utility>

namespace {

// Checks the performance-bonus points from the bare rule up to the screens that use it. The
// BonusRule tests call the staff:: functions with plain values and a scale of their own. The
// BonusTest tests plant scales, absences and lateness in the database, open the staff file through
// a menu command, and let the bonus page's prepareClick() work out one allocs row for each member
// listed. Results are read both from the table, with stored(), and from the page's cells, so a
// figure can be right in one and wrong in the other. Later tests cover edits, leaving the page in
// mid-edit, the scale dialog and the printed forms.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A scale whose figures are all different, so that each cell tells where it came from.
const staff::BonusScale scale{3, 2, 1.5, 2.5, 4, 1.25, 0.75};

// An ordinary absence without pay, the kind that costs points by being counted: one in a month
// leaves the one-absence points, two leave 0.
staff::BonusAbsence unpaid(const QDate &start)
{
    return {start, u("بدون راتب"), u("خاصة")};
}

// Full pay keeps an ordinary absence out of the count. With the sick type, passed by the cases
// that need it, it takes the month's absence and lateness points whatever the pay.
staff::BonusAbsence paid(const QDate &start, const char *type = "خاصة")
{
    return {start, u("بكامل الراتب"), u(type)};
}

// The input lists may hold days of several months; month is the calendar month, 1 to 12, whose two
// results are compared with abs and retard.
struct MonthCase
{
    const char *name;
    QList<staff::BonusAbsence> absences;
    QList<QDate> lateness;
    int month;
    double abs;
    double retard;
};

} // namespace

TEST(BonusRule, CategoryOfAMember)
{
    // The first argument decides for 1, whatever the function. For 2, function 13 gives category 3
    // and the other functions tried give 2.
    EXPECT_EQ(staff::bonusCategory(1, 51), 1);
    EXPECT_EQ(staff::bonusCategory(1, 13), 1);
    EXPECT_EQ(staff::bonusCategory(2, 13), 3);
    EXPECT_EQ(staff::bonusCategory(2, 12), 2);
    EXPECT_EQ(staff::bonusCategory(2, 0), 2);
}

TEST(BonusRule, MonthWindowsOfTheSchoolYear)
{
    // Year 2024-2025: July to December of 2024, January to June of 2025.
    const struct
    {
        QDate day;
        int month;
    } cases[] = {{{2024, 7, 1}, 7},   {{2024, 8, 31}, 8},  {{2024, 9, 1}, 9},
                 {{2024, 12, 31}, 12}, {{2025, 1, 1}, 1},  {{2025, 6, 30}, 6},
                 {{2025, 7, 1}, 0},   {{2024, 6, 30}, 0},  {{2025, 12, 15}, 0},
                 {{2023, 12, 31}, 0}, {QDate(), 0}};
    // A day outside the window gives 0, and so does an invalid date. The year matters as well as
    // the month: 15 December 2025 is in the second year, whose window closes on 30 June, so it is
    // not taken for December 2024.
    for (const auto &c : cases)
        EXPECT_EQ(staff::bonusMonth(c.day, 2024, 2025), c.month) << c.day.toString().toStdString();
}

TEST(BonusRule, PointsOfAMonthWorkedOutByHand)
{
    // Scale: absences 3, one absence 1.25; lateness 2, one lateness 0.75.
    const MonthCase cases[] = {
        {"nothing", {}, {}, 5, 3, 2},
        {"one lateness on 3 February", {}, {{2025, 2, 3}}, 2, 3, 0.75},
        {"two lateness in February", {}, {{2025, 2, 3}, {2025, 2, 20}}, 2, 3, 0},
        {"unpaid 28 March to 5 April counts in March", {unpaid({2025, 3, 28})}, {}, 3, 1.25, 2},
        {"... and not in April", {unpaid({2025, 3, 28})}, {}, 4, 3, 2},
        {"full pay does not count", {paid({2025, 1, 12})}, {}, 1, 3, 2},
        {"two unpaid in a month: 0, the two-absence points unused",
         {unpaid({2025, 1, 5}), unpaid({2025, 1, 19})}, {}, 1, 0, 2},
        {"two overlapping unpaid absences count twice",
         {unpaid({2025, 1, 5}), unpaid({2025, 1, 6})}, {}, 1, 0, 2},
        {"sick with full pay on 10 November takes both", {paid({2024, 11, 10}, "مرضية")}, {},
         11, 0, 0},
        {"sick takes the lateness points too", {paid({2025, 4, 2}, "مرضية")}, {{2025, 4, 9}}, 4,
         0, 0},
        {"sick then unpaid in the same month", {paid({2025, 4, 2}, "مرضية"), unpaid({2025, 4, 20})},
         {}, 4, 0, 0},
        {"a running unpaid absence counts in its month", {unpaid({2025, 1, 20})}, {}, 1, 1.25, 2},
        {"lateness on 31 December of the first year", {}, {{2024, 12, 31}}, 12, 3, 0.75},
        {"lateness on 15 December of the second year counts nowhere", {}, {{2025, 12, 15}}, 12, 3,
         2},
        {"unpaid on 31 August, before the school year starts, counts in August",
         {unpaid({2024, 8, 31})}, {}, 8, 1.25, 2},
        {"... and not in September", {unpaid({2024, 8, 31})}, {}, 9, 3, 2},
        {"September of the second year counts nowhere", {unpaid({2025, 9, 2})}, {}, 9, 3, 2},
    };
    for (const MonthCase &c : cases) {
        // The whole year is worked out in one call and a single month of it examined, so the
        // paired cases show that an absence starting on 28 March counts in March and leaves April
        // at the full 3.
        const staff::BonusYear year = staff::bonusPoints(c.absences, c.lateness, scale, 2024, 2025);
        // The array starts with January at index 0, although the window itself begins in July.
        const staff::BonusMonthPoints &m = year[size_t(c.month - 1)];
        EXPECT_DOUBLE_EQ(m.abs, c.abs) << c.name;
        EXPECT_DOUBLE_EQ(m.retard, c.retard) << c.name;
        // The other three criteria always take the full scale.
        EXPECT_DOUBLE_EQ(m.conf, 1.5) << c.name;
        // These stay at 2.5 and 4 even in a month where sick leave has brought absences and
        // lateness down to 0.
        EXPECT_DOUBLE_EQ(m.educ, 2.5) << c.name;
        EXPECT_DOUBLE_EQ(m.inov, 4) << c.name;
    }
}

TEST(BonusRule, CellsOfEachQuarter)
{
    using staff::BonusRow;
    EXPECT_EQ(staff::bonusMonthNames(2), QStringList({u("أفريل"), u("ماي"), u("جوان")}));
    // Columns 0 to 2 are the months of the quarter and column 3 is the quarter's own figure. For
    // fields numbered by month, the month is 3 * (quarter - 1) + column + 1: quarter 3, column 2
    // gives Inov9. The other names follow no such pattern and have to be checked one by one. In
    // quarters 3 and 4 the quarter cells of punctuality and training name two fields, whose values
    // are added.
    const struct
    {
        BonusRow row;
        int quarter;
        int column;
        QStringList fields;
    } cases[] = {
        {BonusRow::Absences, 2, 0, {"Abs4"}},        {BonusRow::Lateness, 2, 2, {"Retard6"}},
        {BonusRow::Punctuality, 2, 1, {"M15"}},      {BonusRow::Training, 2, 0, {"M111"}},
        {BonusRow::Training, 1, 2, {"M110"}},        {BonusRow::Punctuality, 3, 0, {"M21"}},
        {BonusRow::Training, 4, 2, {"M213"}},        {BonusRow::Total, 4, 0, {"S4"}},
        {BonusRow::Total, 2, 2, {"T6"}},             {BonusRow::Initiative, 3, 2, {"Inov9"}},
        {BonusRow::Punctuality, 1, 3, {"M17"}},      {BonusRow::Training, 2, 3, {"M214"}},
        {BonusRow::Punctuality, 3, 3, {"Abs_3", "Retard_3"}},
        {BonusRow::Training, 4, 3, {"Conf_4", "Educ_4"}},
        {BonusRow::Total, 1, 3, {"TR1"}},            {BonusRow::Total, 3, 3, {"S"}},
        {BonusRow::Total, 4, 3, {"T"}},              {BonusRow::Seminars, 4, 3, {"Conf_4"}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(staff::bonusCellFields(c.row, c.quarter, c.column), c.fields)
            << int(c.row) << " q" << c.quarter << " c" << c.column;
    }
}

class BonusTest : public StaffTest
{
protected:
    // The scale rows and the absences are written straight to the database before the login, so
    // that each test opens the staff file on data already in place.
    void SetUp() override
    {
        StaffTest::SetUp();
        db::Database &db = school->database();
        // Writes one category's row. One absence or one lateness is worth half the full points
        // (P1, P3). P2 is a non-zero 0.5 although two absences give 0: the computation does not
        // use it, but the evaluation form prints it.
        const auto setScale = [&](int category, double abs, double retard) {
            db.execSql(u("update AlocBar set Abs=:a, Retard=:r, Conf=1.5, Educ=2.5, Inov=4, "
                         "P1=:p1, P2=0.5, P3=:p3, P4=0.25, Ponc=5, Form=4, P5=1 where Nature=:n"),
                       {{"a", abs}, {"r", retard}, {"p1", abs / 2}, {"p3", retard / 2},
                        {"n", category}});
        };
        // Every category has its own pair of figures, so a stored 3, 6 or 8 for absences tells
        // which row of the scale was used.
        setScale(1, 3, 2);
        setScale(2, 6, 4);
        setScale(3, 8, 6);
        // Nature 2 with function 13 puts this member in category 3, while the clerk, in the same
        // list, belongs to category 2.
        assistant = school->addStaff({{"Nature", 2}, {"Profess", 13}, {"Nom", u("زروقي")},
                                      {"Prenom", u("ليلى")}});
        // The teacher: an unpaid absence across March and April, one lateness in February, a
        // sick leave in November, a running unpaid absence in January.
        school->addStaffAbsence(teacher, {{"Debut", QDate(2025, 3, 28)},
                                          {"Fin", QDate(2025, 4, 5)},
                                          {"Dicision", u("بدون راتب")}});
        school->addLateness(teacher, {{"DRetard", QDate(2025, 2, 3)}});
        // The sick leave is stored with full pay on purpose: November must still fall to 0, which
        // shows that the type counts here and not the pay.
        school->addStaffAbsence(teacher, {{"Debut", QDate(2024, 11, 10)},
                                          {"Fin", QDate(2024, 11, 20)}, {"Type", u("مرضية")},
                                          {"Dicision", u("بكامل الراتب")}});
        school->addStaffAbsence(teacher, {{"Debut", QDate(2025, 1, 20)}, {"Fin", QVariant()},
                                          {"Dicision", u("بدون راتب")}});
        // The assistant: two lateness in October.
        school->addLateness(assistant, {{"DRetard", QDate(2024, 10, 2)}, {"Nature", 2}});
        school->addLateness(assistant, {{"DRetard", QDate(2024, 10, 9)}, {"Nature", 2}});
        loginAsOffice();
    }

    // The command decides which members are listed: Fichier04Click gives the teachers,
    // Fichier05Click the administrative staff with the assistants. Page 1 of the file is the one
    // with the bonus points. The file returned is the global PR_Pers_tab1 and is not owned by the
    // caller.
    TPR_Pers_tab1 &openFile(const char *command)
    {
        shell::mainCommands()->run(u(command));
        EXPECT_TRUE(PR_Pers_tab1);
        PR_Pers_tab1->showPage(1);
        return *PR_Pers_tab1;
    }

    // Reads the table and not Data1->Allocs, so a value still being edited does not show. A null
    // reads as 0 too, which is why a test that expects 0 also checks other months of the same row.
    double stored(int mat, const char *field)
    {
        return school->value(u("allocs"), u(field), {{"Mat", mat}}).toDouble();
    }

    int assistant = 0;
};

TEST_F(BonusTest, PreparingTheTeachersStoresEveryMonth)
{
    TPR_Pers_tab1 &file = openFile("Fichier04Click");
    // No answer is queued: a first preparation has no earlier points to replace and must ask
    // nothing.
    ui::ScriptedInteraction script;
    ASSERT_TRUE(file.BonusPage1->prepareClick());
    EXPECT_TRUE(script.requests().isEmpty());
    EXPECT_EQ(school->count(u("allocs"), {{"Mat", teacher}}), 1);
    EXPECT_EQ(school->count(u("allocs"), {{"Mat", assistant}}), 0); // not in the list
    // January has 1.5 for the running absence of the 20th, March 1.5 for the one starting on the
    // 28th, and April the full 3 although that absence lasts into it. February's single lateness
    // halves 2 to 1. The months from July on belong to the first year.
    const struct
    {
        const char *field;
        double value;
    } months[] = {{"Abs1", 1.5},  {"Retard1", 2}, {"Abs2", 3},     {"Retard2", 1},
                  {"Abs3", 1.5},  {"Abs4", 3},    {"Abs11", 0},    {"Retard11", 0},
                  {"Abs12", 3},   {"Retard12", 2}, {"Conf7", 1.5}, {"Educ9", 2.5},
                  {"Inov10", 4}};
    for (const auto &m : months)
        EXPECT_DOUBLE_EQ(stored(teacher, m.field), m.value) << m.field;

    // The page shows quarter 1 with the data module's means and sums: absences (1.5+3+1.5)/3,
    // lateness (2+1+2)/3, the month total of January 1.5+2+1.5+2.5+4.
    BonusPage &page = *file.BonusPage1;
    // The page shows the points of the list's current member, so the list is placed on the teacher
    // before any cell is read.
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), teacher));
    EXPECT_EQ(page.MonthNames[0]->text(), u("جانفي"));
    EXPECT_EQ(page.cellText(0, 0), u("1.50"));
    EXPECT_EQ(page.cellText(0, 3), u("2.00"));
    EXPECT_EQ(page.cellText(1, 3), u("1.67"));
    EXPECT_EQ(page.cellText(2, 1), u("4.00"));  // February punctuality 3 + 1
    // The quarter's punctuality adds the two means, 2 + 1.67 = 3.67.
    EXPECT_EQ(page.cellText(2, 3), u("3.67"));
    EXPECT_EQ(page.cellText(5, 0), u("4.00"));  // training 1.5 + 2.5
    EXPECT_EQ(page.cellText(7, 0), u("11.50"));
    EXPECT_EQ(page.cellText(7, 3), u("11.67")); // 2 + 1.67 + 1.5 + 2.5 + 4

    // Quarter 4: November's sick leave; the quarter cells of quarters 3 and 4 add the means.
    page.Quarters->button(4)->click();
    EXPECT_EQ(page.MonthNames[1]->text(), u("نوفمبر"));
    EXPECT_EQ(page.cellText(0, 1), u("0.00"));
    EXPECT_EQ(page.cellText(1, 1), u("0.00"));
    // With absences and lateness at 0, November keeps only the other three criteria: 1.5 + 2.5 +
    // 4.
    EXPECT_EQ(page.cellText(7, 1), u("8.00"));
    EXPECT_EQ(page.cellText(2, 3), u("3.33")); // (3+0+3)/3 + (2+0+2)/3
    // Training has the full scale in every month, so its two means add up to 1.5 + 2.5.
    EXPECT_EQ(page.cellText(5, 3), u("4.00"));
    // Choosing a quarter changes nothing stored.
    EXPECT_DOUBLE_EQ(stored(teacher, "Abs11"), 0);
}

TEST_F(BonusTest, AssistantsTakeTheirOwnScale)
{
    TPR_Pers_tab1 &file = openFile("Fichier05Click");
    ASSERT_TRUE(file.BonusPage1->prepareClick());
    // Category 3 (function 13): absences 8, lateness 6; two lateness in October give 0.
    EXPECT_DOUBLE_EQ(stored(assistant, "Abs10"), 8);
    EXPECT_DOUBLE_EQ(stored(assistant, "Retard10"), 0);
    // September has no lateness and keeps the full 6: the two of October weigh on their own month
    // only.
    EXPECT_DOUBLE_EQ(stored(assistant, "Retard9"), 6);
    // The clerk (function 0) takes the administrative row.
    EXPECT_DOUBLE_EQ(stored(clerk, "Abs10"), 6);
    EXPECT_DOUBLE_EQ(stored(clerk, "Retard10"), 4);
    // Only listed members get a row, so preparing this list stores nothing for the teacher.
    EXPECT_EQ(school->count(u("allocs"), {{"Mat", teacher}}), 0);
}

TEST_F(BonusTest, HandCorrectionsAreReplacedOnlyWhenConfirmed)
{
    TPR_Pers_tab1 &file = openFile("Fichier04Click");
    BonusPage &page = *file.BonusPage1;
    ASSERT_TRUE(page.prepareClick());
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), teacher));
    // Change opens the edit and turns the page over to it: only once it is finished can the points
    // be prepared again, printed, or shown for another quarter. Otherwise a row in mid-edit could
    // be recomputed or left behind.
    page.Change->click();
    EXPECT_TRUE(page.Save->isEnabled());
    EXPECT_FALSE(page.Prepare->isEnabled());
    EXPECT_FALSE(page.Print->isEnabled());
    EXPECT_FALSE(page.Quarters->button(2)->isEnabled());
    // The computed value for February is 3, so 1 can only come from the hand.
    Data1->Allocs.field(u("Abs2")).setAsFloat(1);
    page.Save->click();
    EXPECT_DOUBLE_EQ(stored(teacher, "Abs2"), 1);
    EXPECT_TRUE(page.Prepare->isEnabled());

    ui::ScriptedInteraction script;
    // The answer No makes prepareClick() return false and leaves the stored row as corrected.
    script.answerMessage(ui::Button::No);
    EXPECT_FALSE(page.prepareClick());
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_TRUE(script.requests()[0].text.contains(u("تختلف")));
    EXPECT_DOUBLE_EQ(stored(teacher, "Abs2"), 1);

    script.answerMessage(ui::Button::Yes);
    EXPECT_TRUE(page.prepareClick());
    EXPECT_DOUBLE_EQ(stored(teacher, "Abs2"), 3);
    // Nothing differs any more: no question.
    EXPECT_TRUE(page.prepareClick());
    // The same script serves all three calls and its requests add up: one for No, one for Yes,
    // none for the last call, where the stored points already equal the computed ones.
    EXPECT_EQ(script.requests().size(), 2);
}

// The preparation leaves the list on the member the user chose, the page on his points, and
// the list and the page still follow the next choice.
TEST_F(BonusTest, PreparingKeepsTheMemberChosen)
{
    // Another teacher after the first in the list, without absence or lateness: full points.
    const int second = school->addStaff({{"Nom", u("يوسفي")}, {"Prenom", u("كريم")}});
    TPR_Pers_tab1 &file = openFile("Fichier04Click");
    testsupport::showActive(&file);
    BonusPage &page = *file.BonusPage1;
    // The grid's first column shows Mat, so its text is compared with the number. The result is a
    // grid row, or -1 when the member is not listed.
    const auto rowOf = [&](int mat) {
        for (int r = 0; r < Data1->Personnels.recordCount(); ++r) {
            if (file.DBGrid1->cellText(r, 0) == QString::number(mat))
                return r;
        }
        return -1;
    };
    const int secondRow = rowOf(second);
    const int teacherRow = rowOf(teacher);
    // The preparation goes through the whole list. With the chosen member in first place, a list
    // simply left at its start would look the same as one put back properly.
    ASSERT_GT(secondRow, 0); // not the first of the list
    ASSERT_GE(teacherRow, 0);
    // The first round prepares without a question, the second with one. They differ because the
    // question's window takes the front from the staff file before the list is put back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ui::ScriptedInteraction script;
        if (round == 1) {
            // A hand correction: the preparation asks first (another window has the front).
            school->database().execSql(u("update allocs set Abs1=1 where Mat=:m"),
                                       {{"m", second}});
            script.answerMessage(ui::Button::Yes);
        }
        testsupport::clickCell(file.DBGrid1, secondRow, 1);
        ASSERT_EQ(Data1->Personnels.field(u("Mat")).asInteger(), second);
        page.Prepare->click();
        // Each round has a script of its own, so the expected count is the round number: 0, then
        // 1.
        EXPECT_EQ(script.requests().size(), round);
        testsupport::showActive(&file);
        // Dataset, grid and page are checked separately, since each could be left on another
        // member: the record by Mat, the grid by its current row, the page by January's figures.
        EXPECT_EQ(Data1->Personnels.field(u("Mat")).asInteger(), second);
        EXPECT_EQ(file.DBGrid1->currentIndex().row(), secondRow);
        EXPECT_DOUBLE_EQ(stored(second, "Abs1"), 3);
        // January of the member chosen: absences 3, lateness 2 (not the first teacher's 1.50).
        EXPECT_EQ(page.cellText(0, 0), u("3.00"));
        EXPECT_EQ(page.cellText(1, 0), u("2.00"));
        // The first teacher chosen: his own points.
        testsupport::clickCell(file.DBGrid1, teacherRow, 1);
        // A new click must still move all of them together, which would fail if the preparation
        // had left the list cut off from the page.
        EXPECT_EQ(Data1->Personnels.field(u("Mat")).asInteger(), teacher);
        EXPECT_EQ(page.cellText(0, 0), u("1.50"));
    }
}

TEST_F(BonusTest, CancelDropsAHandCorrection)
{
    TPR_Pers_tab1 &file = openFile("Fichier04Click");
    BonusPage &page = *file.BonusPage1;
    ASSERT_TRUE(page.prepareClick());
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), teacher));
    page.Change->click();
    Data1->Allocs.field(u("Abs2")).setAsFloat(1);
    // The value was set on the dataset but not posted, so cancelling leaves the computed 3 in the
    // table and returns the buttons to their state before the edit.
    page.Cancel->click();
    EXPECT_DOUBLE_EQ(stored(teacher, "Abs2"), 3);
    EXPECT_FALSE(page.Save->isEnabled());
    EXPECT_TRUE(page.Change->isEnabled());
}

TEST_F(BonusTest, ScaleDialogStoresItsThreePagesOnOk)
{
    EXPECT_TRUE(shell::isWired(u("Fichier1211Click")));
    ui::ScriptedInteraction script;
    // The handler runs while the command is opening the dialog, so all the work on the pages is
    // done inside it, and the table is read only after the command has returned.
    script.answerModal(ui::ModalResult::Ok, [](QDialog &d) {
        auto &dialog = dynamic_cast<TAlocBar1 &>(d);
        EXPECT_EQ(dialog.PageControl1->tabText(2), u("معايير التقييم للأساتذة"));
        // scale(n) is the dataset of category n, not of tab n: the tabs run the other way, with
        // the teachers, category 1, on tab 2.
        dialog.scale(1).edit();
        dialog.scale(1).field(u("P1")).setAsFloat(1.75);
        dialog.scale(3).edit();
        dialog.scale(3).field(u("abs")).setAsFloat(9);
        // Two of the datasets are still in edit here. A single OK has to store them both, as the
        // two values read back show.
        dialog.BitBtn1->click();
    });
    shell::mainCommands()->run(u("Fichier1211Click"));
    EXPECT_DOUBLE_EQ(school->value(u("AlocBar"), u("P1"), {{"Nature", 1}}).toDouble(), 1.75);
    EXPECT_DOUBLE_EQ(school->value(u("AlocBar"), u("Abs"), {{"Nature", 3}}).toDouble(), 9);

    script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
        auto &dialog = dynamic_cast<TAlocBar1 &>(d);
        // The same path ended with the other button: the 99 is dropped and category 2 keeps the 6
        // given by the set-up.
        dialog.scale(2).edit();
        dialog.scale(2).field(u("abs")).setAsFloat(99);
        dialog.BitBtn2->click();
    });
    shell::mainCommands()->run(u("Fichier1211Click"));
    EXPECT_DOUBLE_EQ(school->value(u("AlocBar"), u("Abs"), {{"Nature", 2}}).toDouble(), 6);
}

TEST_F(BonusTest, ScaleDialogFromTheFileOpensOnTheMembersCategory)
{
    TPR_Pers_tab1 &file = openFile("Fichier05Click");
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), assistant));
    ui::ScriptedInteraction script;
    // Starts at -1, which no open dialog with tabs would report, so the final comparison also
    // proves that the handler ran.
    int page = -1;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
        page = dynamic_cast<TAlocBar1 &>(d).PageControl1->currentIndex();
    });
    file.BonusPage1->Scale->click();
    // The assistant is of category 3, whose page comes first, at index 0.
    EXPECT_EQ(page, 0);
}

TEST_F(BonusTest, EvaluationFormOfTheCurrentMember)
{
    TPR_Pers_tab1 &file = openFile("Fichier04Click");
    BonusPage &page = *file.BonusPage1;
    ASSERT_TRUE(page.prepareClick());
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), teacher));
    // The form follows the quarter chosen on the page, hence the expected April, May and June.
    page.Quarters->button(2)->click();
    ui::ScriptedInteraction script;
    script.answerPreview();
    page.Print->click();
    ASSERT_EQ(script.requests().size(), 1);
    const QList<QStringList> pages = script.requests()[0].pages;
    // The list may hold several members, but the form is printed for the current one alone, which
    // takes one page.
    ASSERT_EQ(pages.size(), 1); // the member alone
    // Joined into one text so that a phrase is found even inside a longer item; the figures below
    // are looked for as whole items instead.
    const QString text = pages[0].join(QLatin1Char('\n'));
    for (const char *expected :
         {"إستمارة تقييم منحة تحسين الأداء التربوي", "بن علي أحمد", "أفريل", "ماي", "جوان",
          "2024/2025", "مقــاييــــس التقييــــــم", "غيابان إثنان", "0.50 نقاط", "3.00 نقاط",
          "مدير المؤسسة", "ش.3"}) {
        EXPECT_TRUE(text.contains(u(expected))) << expected;
    }
    // April's absences 3 and the quarter's mean (1.5+3+3)/3; June's total 13.
    EXPECT_TRUE(pages[0].contains(u("2.50")));
    // June has no absence and no lateness: 3 + 2 + 1.5 + 2.5 + 4.
    EXPECT_TRUE(pages[0].contains(u("13.00")));
    // The list and the scale filter are back.
    EXPECT_EQ(Data1->Personnels.filter(), u("Nature=1"));
    // Printing must put back both the filter and the current member, since the page and the list
    // go on working from them afterwards.
    EXPECT_EQ(Data1->Personnels.field(u("Mat")).asInteger(), teacher);
    EXPECT_EQ(Data1->Personnels.recordCount(), 1);
}

TEST_F(BonusTest, QuarterListOfTheTeachers)
{
    TPR_Pers_tab1 &file = openFile("Fichier04Click");
    ASSERT_TRUE(file.BonusPage1->prepareClick());
    // For these commands it is only checked that something answers them; N10Click, the list of the
    // second quarter, is the one actually run.
    for (const char *command : {"N154Click", "N10Click", "N1520Click", "N151Click", "N1490Click",
                                "N148Click", "N147Click", "N1460Click"}) {
        EXPECT_TRUE(shell::isWired(u(command))) << command;
    }
    ui::ScriptedInteraction script;
    script.answerPreview();
    shell::mainCommands()->run(u("N10Click"));
    ASSERT_EQ(script.requests().size(), 1);
    // value(0) gives an empty list when there is no page, so the checks below fail with their
    // texts and nothing is read out of range.
    const QStringList items = script.requests()[0].pages.value(0);
    const QString page = items.join(QLatin1Char('\n'));
    for (const char *text : {"جدول تقييم منحة تحسين الأداء التربوي", "الثاني",
                             "الخاص بأساتذة التعليم الأساسي", "بن علي أحمد"}) {
        EXPECT_TRUE(page.contains(u(text))) << text;
    }
    // Quarter 2: punctuality 3 + 2, training 1.5 + 2.5, initiative 4, total 13.
    for (const char *figure : {"5.00", "4.00", "13.00"})
        EXPECT_TRUE(items.contains(u(figure))) << figure;
    // The assistant has no place here: the list is made for the teachers only.
    EXPECT_FALSE(page.contains(u("زروقي"))); // an administrative member
    EXPECT_EQ(Data1->Personnels.filter(), u("Nature=1"));
}

namespace {

// The answers of a test, and something done on another workstation while a question is open.
class WhileAsking : public ui::ScriptedInteraction
{
public:
    // Left empty, it does nothing, and the class behaves like the plain script.
    std::function<void()> meanwhile;

protected:
    ui::Answer respond(ui::Request &request) override
    {
        // Only a message triggers the action; dialogs and previews go straight to the base class.
        // The function is exchanged for an empty one as it is called, so it runs at the first
        // question and not again at a later one.
        if (request.kind == ui::Request::Kind::Message && meanwhile)
            std::exchange(meanwhile, nullptr)();
        // The scripted answer is given after the action, so the change is already in the database
        // when the asking code goes on.
        return ui::ScriptedInteraction::respond(request);
    }
};

} // namespace

TEST_F(BonusTest, AnAbsenceStoredWhileTheQuestionIsOpenIsCounted)
{
    TPR_Pers_tab1 &file = openFile("Fichier04Click");
    BonusPage &page = *file.BonusPage1;
    ASSERT_TRUE(page.prepareClick());
    // A hand correction of February makes the preparation ask before replacing it.
    school->database().execSql(u("update allocs set Abs2=1 where Mat=:m"), {{"m", teacher}});
    WhileAsking script;
    // Runs inside prepareClick(), between the question and its answer.
    script.meanwhile = [this] {
        // The other workstation (the fixture's own connection) stores an unpaid absence in
        // February while this one waits for the answer.
        school->addStaffAbsence(teacher, {{"Debut", QDate(2025, 2, 10)},
                                          {"Fin", QDate(2025, 2, 11)},
                                          {"Dicision", u("بدون راتب")}});
    };
    script.answerMessage(ui::Button::Yes);
    ASSERT_TRUE(page.prepareClick());
    ASSERT_EQ(script.requests().size(), 1);
    // One absence without pay in February: the scale's 3 halved.
    EXPECT_DOUBLE_EQ(stored(teacher, "Abs2"), 1.5);
    // January is worked out again in the same run and keeps its own figure, so the new absence
    // affects February alone.
    EXPECT_DOUBLE_EQ(stored(teacher, "Abs1"), 1.5);
}

// A member's points changed, then stored by something other than the page's own save: a move
// to another member in the list, another frame or a command taking the front. The page leaves
// its edit as its save does, and what is typed afterwards goes to the member shown.
TEST_F(BonusTest, APointsRowStoredByLeavingEndsThePagesEdit)
{
    const int second = school->addStaff({{"Nom", u("يوسفي")}, {"Prenom", u("كريم")}});
    TPR_Pers_tab1 &file = openFile("Fichier04Click");
    testsupport::showActive(&file);
    BonusPage &page = *file.BonusPage1;
    ASSERT_TRUE(page.prepareClick());
    // Returns the member's row in the grid, or -1; it is asked again before each click instead of
    // being remembered.
    const auto rowOf = [&](int mat) {
        for (int r = 0; r < Data1->Personnels.recordCount(); ++r) {
            if (file.DBGrid1->cellText(r, 0) == QString::number(mat))
                return r;
        }
        return -1;
    };
    // Cells are found by object name, row digit then column digit: Cell0 with column 1 is
    // February's absences while quarter 1 is shown.
    const auto cell = [&](int column) {
        return page.findChild<ui::DbEdit *>(u("Cell0") + QString::number(column));
    };
    // Types over one cell as a user would. The assertions leave only this lambda, not the test, so
    // a failed one is followed by the checks after the call.
    const auto typeIn = [&](int column, const QString &text) {
        ui::DbEdit *edit = cell(column);
        ASSERT_NE(edit, nullptr);
        testsupport::click(edit);
        // (a mouse click does not reach the boxes of the offscreen tabbed window)
        if (testsupport::focused() != edit)
            edit->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(testsupport::focused(), edit);
        // Selects the old figure first, so that the typed text replaces it and is not added to it.
        testsupport::key(Qt::Key_A, Qt::ControlModifier);
        testsupport::type(text);
    };
    // The state the page must be in after any way of leaving an edit: nothing pending in the
    // dataset, Save and Cancel off, and everything that was locked during the edit available
    // again, each quarter button included.
    const auto expectBrowsing = [&] {
        EXPECT_FALSE(Data1->Allocs.isEditing());
        EXPECT_FALSE(page.Save->isEnabled());
        EXPECT_FALSE(page.Cancel->isEnabled());
        EXPECT_TRUE(page.Change->isEnabled());
        EXPECT_TRUE(page.Prepare->isEnabled());
        EXPECT_TRUE(page.Print->isEnabled());
        for (QAbstractButton *choice : page.Quarters->buttons())
            EXPECT_TRUE(choice->isEnabled());
    };
    ASSERT_GE(rowOf(teacher), 0);
    ASSERT_GE(rowOf(second), 0);

    // Another member clicked in the list.
    testsupport::clickCell(file.DBGrid1, rowOf(teacher), 1);
    page.Change->click();
    typeIn(1, u("3"));
    // No Save is pressed: the move to another row has to store the teacher's points by itself.
    testsupport::clickCell(file.DBGrid1, rowOf(second), 1);
    ASSERT_EQ(Data1->Personnels.field(u("Mat")).asInteger(), second);
    EXPECT_DOUBLE_EQ(stored(teacher, "Abs2"), 3);
    expectBrowsing();
    const double secondMarch = stored(second, "Abs3");
    // A fresh edit right after the move. If the page still held the former member's edit, the 4
    // would go to the wrong row or nowhere, so both rows are read afterwards.
    page.Change->click();
    typeIn(2, u("4"));
    page.Save->click();
    EXPECT_DOUBLE_EQ(stored(second, "Abs3"), 4) << "was " << secondMarch;
    EXPECT_DOUBLE_EQ(stored(teacher, "Abs2"), 3);

    // Another frame, then a command, take the front.
    ui::Form frame(main.get());
    // The frame must be a child of the main window's MDI area, so that showing it takes the front
    // from the staff file inside the same window.
    frame.setMdiChild(true);
    QMdiArea *area = ui::mainWindow()->mdiArea();
    struct Taker
    {
        const char *name;
        std::function<void()> takeFront;
        double typed;
    };
    // The typed figures differ from each other and lie above the scale's 3, so neither the earlier
    // round nor a computation can have produced them.
    const Taker takers[] = {
        {"another frame", [&frame] { frame.showForm(); }, 5},
        {"a command", [] { shell::mainCommands()->run(u("RGF02Click")); }, 6},
    };
    for (const Taker &taker : takers) {
        SCOPED_TRACE(taker.name);
        testsupport::clickCell(file.DBGrid1, rowOf(teacher), 1);
        page.Change->click();
        typeIn(0, QString::number(taker.typed));
        taker.takeFront();
        testsupport::settle();
        // Makes sure the file really lost the front; without that, the stored value would prove
        // nothing about leaving the page.
        ASSERT_NE(ui::Form::front(), &file);
        EXPECT_DOUBLE_EQ(stored(teacher, "Abs1"), taker.typed);
        // Activating the sub-window brings the file back without a click in its list, so the
        // member and the buttons are seen as the leaving left them.
        area->setActiveSubWindow(file.subWindow());
        testsupport::settle();
        ASSERT_EQ(ui::Form::front(), &file);
        EXPECT_EQ(Data1->Personnels.field(u("Mat")).asInteger(), teacher);
        expectBrowsing();
        // The cell shows two decimals: 5 is expected as 5.00.
        EXPECT_EQ(page.cellText(0, 0), QString::number(taker.typed, 'f', 2));
    }
    // The edits made on the teacher in both rounds must not have reached the other member's row.
    EXPECT_DOUBLE_EQ(stored(second, "Abs3"), 4);
}
