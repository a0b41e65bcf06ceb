// Overtime: the weekly figures worked out by hand, the month's preparation into HSup, the
// window and its prints.
#include "staff/HSup1.h"
#include "tests/support/UserInput.h"
#include "staff/OvertimeHours.h"
#include "staff/PR_Dialog71.h"
#include "tests/staff/StaffTest.h"

#include "platform/ui/DbGrid.h"

#include <QPointer>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Hours by day: Saturday 2, Sunday 4, Monday 3, Tuesday 0, Wednesday 4, Thursday 2, Friday 0.
constexpr std::array<int, 7> dayHours = {2, 4, 3, 0, 4, 2, 0};

struct WeekCase
{
    const char *name;
    QList<staff::OvertimeAbsence> absences;
    std::array<double, 4> weeks;
};

} // namespace

TEST(OvertimeRule, PeriodOfEachMonth)
{
    const QDate start(2024, 9, 8);
    const struct
    {
        int month;
        QDate first;
        QDate end;
    } cases[] = {{9, {2024, 9, 8}, {2024, 10, 1}},   {10, {2024, 10, 1}, {2024, 11, 1}},
                 {12, {2024, 12, 1}, {2025, 1, 1}},  {1, {2025, 1, 1}, {2025, 2, 1}},
                 {2, {2025, 2, 1}, {2025, 3, 1}},    {8, {2025, 8, 1}, {2025, 9, 1}}};
    for (const auto &c : cases) {
        const staff::OvertimePeriod p = staff::overtimePeriod(c.month, 2024, 2025, start);
        EXPECT_EQ(p.start, c.first) << c.month;
        EXPECT_EQ(p.end, c.end) << c.month;
    }
    // No start date set: September starts on the 1st.
    EXPECT_EQ(staff::overtimePeriod(9, 2024, 2025, QDate()).start, QDate(2024, 9, 1));
}

TEST(OvertimeRule, WeeksOfOctoberWorkedOutByHand)
{
    // October 2024 starts on a Tuesday: week 1 is 1-7, week 2 8-14, week 3 15-21, week 4
    // 22-31. Granted: 10 hours a week.
    const staff::OvertimePeriod october{{2024, 10, 1}, {2024, 11, 1}};
    const WeekCase cases[] = {
        {"no absence", {}, {10, 10, 10, 10}},
        {"the whole of week 2 (15 hours) never goes below 0",
         {{{2024, 10, 8}, {2024, 10, 14}}}, {10, 0, 10, 10}},
        {"Wednesday 9: 4 hours", {{{2024, 10, 9}, {2024, 10, 9}}}, {10, 6, 10, 10}},
        {"a Friday takes nothing", {{{2024, 10, 11}, {2024, 10, 11}}}, {10, 10, 10, 10}},
        {"begun in September: only 1 (Tuesday) and 2 October (Wednesday)",
         {{{2024, 9, 25}, {2024, 10, 2}}}, {6, 10, 10, 10}},
        {"ending in November: only 30 and 31 October", {{{2024, 10, 30}, {2024, 11, 5}}},
         {10, 10, 10, 4}},
        {"beginning on 1 November takes nothing", {{{2024, 11, 1}, {2024, 11, 3}}},
         {10, 10, 10, 10}},
        {"still running from Thursday 31 October counts up to the month's end",
         {{{2024, 10, 31}, QDate()}}, {10, 10, 10, 8}},
        {"still running from Sunday 27 October: 4+3+0+4+2", {{{2024, 10, 27}, QDate()}},
         {10, 10, 10, 0}},
        {"two absences on the same days count the days once",
         {{{2024, 10, 9}, {2024, 10, 9}}, {{2024, 10, 9}, {2024, 10, 10}}}, {10, 4, 10, 10}},
        {"Monday 21 is the last day of week 3", {{{2024, 10, 21}, {2024, 10, 21}}},
         {10, 10, 7, 10}},
        {"Wednesday 23 is in week 4", {{{2024, 10, 23}, {2024, 10, 23}}}, {10, 10, 10, 6}},
        {"several absences in a week add up", {{{2024, 10, 2}, {2024, 10, 2}},
                                               {{2024, 10, 5}, {2024, 10, 6}}},
         {0, 10, 10, 10}},
        {"an absence without a start takes nothing", {{QDate(), {2024, 10, 9}}},
         {10, 10, 10, 10}},
    };
    for (const WeekCase &c : cases) {
        const auto weeks = staff::overtimeWeeks(10, c.absences, dayHours, october);
        for (int w = 0; w < 4; ++w)
            EXPECT_DOUBLE_EQ(weeks[size_t(w)], c.weeks[size_t(w)]) << c.name << ", week " << w + 1;
    }
}

TEST(OvertimeRule, SeptemberCountsItsWeeksFromTheSchoolsStart)
{
    // The school starts on Sunday 8 September: week 1 is 8-14, week 2 15-21, week 4 29-30.
    const staff::OvertimePeriod september = staff::overtimePeriod(9, 2024, 2025, {2024, 9, 8});
    const auto weeks = staff::overtimeWeeks(
        6, {{{2024, 9, 5}, {2024, 9, 8}}, {{2024, 9, 15}, {2024, 9, 15}},
            {{2024, 9, 30}, {2024, 9, 30}}},
        dayHours, september);
    // 8 and 15 are Sundays (4 hours), 30 a Monday (3).
    EXPECT_EQ(weeks, (std::array<double, 4>{2, 2, 6, 3}));
}

class OvertimeTest : public StaffTest
{
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        db::Database &db = school->database();
        school->addSubject(10, 1, {{"NomAr", u("الرياضيات")}});
        db.execSql(u("update personns set Hplus=4, Nummat=10, N_ccp='12345', N_Cle='67', "
                     "Cadre=:c where Mat=:m"),
                   {{"c", u("أستاذ")}, {"m", teacher}});
        db.execSql(u("update Prefers set DateEntree='2024-09-08'"));
        // A Monday slot that is no lesson (code above 1000).
        school->insert(u("XTmp"), {{"ProfMat", teacher}, {"NumMat", 1001}, {"J", monday},
                                   {"H", 7}, {"Num", monday * 10 + 7}, {"Niv", 1},
                                   {"Numclass", 4}});
        // A second teacher: 2 granted hours, a Saturday of 2 lessons.
        other = school->addStaff({{"Nom", u("سعدي")}, {"Prenom", u("كريم")}, {"Hplus", 2},
                                  {"Nummat", 10}});
        for (int h : {1, 2}) {
            school->insert(u("XTmp"), {{"ProfMat", other}, {"NumMat", 10}, {"J", 1}, {"H", h},
                                       {"Num", 10 + h}, {"Niv", 2}, {"Numclass", 1}});
        }
        // A teacher who no longer has granted hours, with an old October row.
        former = school->addStaff({{"Nom", u("قديم")}, {"Hplus", 0}});
        school->insert(u("HSup"), {{"MatProf", former}, {"Mois", 10}, {"Sm1", 3}});
        school->insert(u("HSup"), {{"MatProf", former}, {"Mois", 9}, {"Sm1", 3}});
        // Absent Monday 14 October (3 lessons), and Saturday 5 October for the other.
        school->addStaffAbsence(teacher, {{"Debut", QDate(2024, 10, 14)},
                                          {"Fin", QDate(2024, 10, 14)}});
        school->addStaffAbsence(other, {{"Debut", QDate(2024, 10, 5)},
                                        {"Fin", QDate(2024, 10, 5)}});
        shell::setToday(QDate(2024, 10, 20));
        loginAsOffice();
    }

    void TearDown() override
    {
        shell::setToday(QDate());
        StaffTest::TearDown();
    }

    double week(int mat, int month, const char *field)
    {
        return school->value(u("HSup"), u(field), {{"MatProf", mat}, {"Mois", month}}).toDouble();
    }

    THSup1 &openWindow()
    {
        shell::mainCommands()->run(u("RGF02Click"));
        EXPECT_TRUE(HSup1);
        HSup1->activate();
        return *HSup1;
    }

    int other = 0;
    int former = 0;
};

TEST_F(OvertimeTest, PreparingAMonth)
{
    db::Database &db = school->database();
    EXPECT_EQ(staff::prepareOvertime(db, 10), 2);
    EXPECT_EQ(week(teacher, 10, "Sm1"), 4);
    EXPECT_EQ(week(teacher, 10, "Sm2"), 1); // 4 less Monday's 3 lessons
    EXPECT_EQ(week(teacher, 10, "Sm3"), 4);
    EXPECT_EQ(week(teacher, 10, "Sm4"), 4);
    EXPECT_EQ(week(other, 10, "Sm1"), 0); // 2 less 2
    EXPECT_EQ(week(other, 10, "Sm2"), 2);
    // The teacher without granted hours loses this month's row only.
    EXPECT_EQ(school->count(u("HSup"), {{"MatProf", former}, {"Mois", 10}}), 0);
    EXPECT_EQ(school->count(u("HSup"), {{"MatProf", former}, {"Mois", 9}}), 1);
    EXPECT_EQ(school->count(u("HSup"), {{"MatProf", clerk}}), 0);

    // Preparing again overwrites corrected weeks and keeps the remark and quarter totals.
    db.execSql(u("update HSup set Sm3=1, Obs=:o, M1=7 where MatProf=:m and Mois=10"),
               {{"o", u("حصة تعويضية")}, {"m", teacher}});
    staff::prepareOvertime(db, 10);
    EXPECT_EQ(week(teacher, 10, "Sm3"), 4);
    EXPECT_EQ(school->value(u("HSup"), u("Obs"), {{"MatProf", teacher}}).toString(),
              u("حصة تعويضية"));
    EXPECT_EQ(week(teacher, 10, "M1"), 7);
    EXPECT_EQ(school->count(u("HSup"), {{"MatProf", teacher}}), 1);

    // The granted hours fall to 0: the next preparation drops the month's row.
    db.execSql(u("update personns set Hplus=0 where Mat=:m"), {{"m", other}});
    EXPECT_EQ(staff::prepareOvertime(db, 10), 1);
    EXPECT_EQ(school->count(u("HSup"), {{"MatProf", other}}), 0);
}

// A timetable slot counts one lesson hour only when it has a subject of code 1000 or below: a
// slot without a subject takes nothing off a week of absence. 5 hours granted; the cases put
// slots on Wednesday 9 October (week 2, 8 to 14), the teacher absent that day or not.
TEST_F(OvertimeTest, SlotsWithoutASubjectTakeNothingOffTheWeek)
{
    db::Database &db = school->database();
    const int wednesday = 5;
    const int third = school->addStaff({{"Nom", u("مزيان")}, {"Hplus", 5}, {"Nummat", 10}});
    struct Case
    {
        const char *what;
        QList<QVariant> subjects; // one slot each, hours 1, 2, ...
        bool absent;
        double week2;
    };
    const QVariant none;
    const Case cases[] = {
        {"two lessons, absent", {10, 10}, true, 3},
        {"two slots without a subject, absent", {none, none}, true, 5},
        {"a lesson and a slot without a subject, absent", {10, none}, true, 4},
        {"code 1000 is a lesson, 1001 is not, absent", {1000, 1001}, true, 4},
        {"five slots without a subject, absent: the whole week owed", {none, none, none, none,
                                                                        none},
         true, 5},
        {"two lessons, not absent", {10, 10}, false, 5},
        {"two slots without a subject, not absent", {none, none}, false, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db.execSql(u("delete from XTmp where ProfMat=:m"), {{"m", third}});
        db.execSql(u("delete from Absences where Mat=:m"), {{"m", third}});
        int hour = 0;
        for (const QVariant &subject : c.subjects) {
            ++hour;
            school->insert(u("XTmp"), {{"ProfMat", third}, {"NumMat", subject}, {"J", wednesday},
                                       {"H", hour}, {"Num", 500 + hour}, {"Niv", 3},
                                       {"Numclass", 1}});
        }
        if (c.absent) {
            school->addStaffAbsence(third, {{"Debut", QDate(2024, 10, 9)},
                                            {"Fin", QDate(2024, 10, 9)}});
        }
        staff::prepareOvertime(db, 10);
        EXPECT_EQ(week(third, 10, "Sm1"), 5);
        EXPECT_EQ(week(third, 10, "Sm2"), c.week2);
        EXPECT_EQ(week(third, 10, "Sm3"), 5);
    }
}

TEST_F(OvertimeTest, WindowOpensOnTheCurrentMonthAndPrepares)
{
    EXPECT_TRUE(shell::isWired(u("RGF02Click")));
    THSup1 &w = openWindow();
    EXPECT_EQ(w.month(), 10);
    EXPECT_EQ(w.Mois->currentText(), u("أكتوبر"));
    EXPECT_EQ(Data1->HSup.filter(), u("Mois=10"));
    EXPECT_EQ(Data1->HSup.recordCount(), 1); // the former teacher's old row
    w.BitBtn1->click();
    EXPECT_EQ(Data1->HSup.recordCount(), 2);
    EXPECT_EQ(week(teacher, 10, "Sm2"), 1);
    // September: the period starts at the school's start.
    w.Mois->setCurrentIndex(8);
    w.MoisChange();
    EXPECT_EQ(w.periodStart(), QDate(2024, 9, 8));
    EXPECT_EQ(w.periodEnd(), QDate(2024, 10, 1));
    EXPECT_EQ(Data1->HSup.filter(), u("Mois=9"));
    w.reject();
    EXPECT_FALSE(Data1->HSup.isActive());
    EXPECT_TRUE(Data1->HSup.filter().isEmpty());
}

TEST_F(OvertimeTest, MonthlySheetAndStatement)
{
    school->database().execSql(u("update Societe set Wilaya=:w, Direct=:d"),
                               {{"w", u("وهران")}, {"d", u("بلقاسم محمد")}});
    Data1->Societe.refresh();
    THSup1 &w = openWindow();
    w.BitBtn1->click();
    ui::ScriptedInteraction script;
    script.answerPreview().answerPreview();
    w.internalSheet();
    w.monthlyStatement();
    ASSERT_EQ(script.requests().size(), 2);
    const QString sheet = script.requests()[0].pages.value(0).join(QLatin1Char('\n'));
    for (const char *text : {"الســاعــات الإضــافيــة", "أكتوبر 2024", "بن علي أحمد",
                             "سعدي كريم", "الرياضيات", "الأسبوع الرابع", "مدير المؤسسة",
                             "بلقاسم محمد"}) {
        EXPECT_TRUE(sheet.contains(u(text))) << text;
    }
    // The teacher's total: 4 + 1 + 4 + 4.
    EXPECT_TRUE(script.requests()[0].pages.value(0).contains(u("13")));
    const QString statement = script.requests()[1].pages.value(0).join(QLatin1Char('\n'));
    for (const char *text : {"الكشف الشهري للساعات المنجزة في", "12345/67", "أستاذ",
                             "296-84"}) {
        EXPECT_TRUE(statement.contains(u(text))) << text;
    }
}

TEST_F(OvertimeTest, QuarterlyStatementTakesTheTotalsOfItsMonths)
{
    db::Database &db = school->database();
    staff::prepareOvertime(db, 10);
    staff::prepareOvertime(db, 12);
    // November: only the teacher has a row.
    school->insert(u("HSup"), {{"MatProf", teacher}, {"Mois", 11}, {"Sm1", 1}, {"Sm2", 2},
                               {"Sm3", 0}, {"Sm4", 0}});
    THSup1 &w = openWindow();
    ui::ScriptedInteraction script;
    script.answerPreview();
    w.quarterStatement(0);
    EXPECT_EQ(week(teacher, 10, "M1"), 13);
    EXPECT_EQ(week(teacher, 10, "M2"), 3);
    EXPECT_EQ(week(teacher, 10, "M3"), 16);
    EXPECT_EQ(week(other, 10, "M1"), 6);
    EXPECT_EQ(week(other, 10, "M2"), 0);
    const QString page = script.requests()[0].pages.value(0).join(QLatin1Char('\n'));
    EXPECT_TRUE(page.contains(u("أكتوبر-نوفمبر-ديسمبر : 2024"))) << page.toStdString();
    EXPECT_TRUE(script.requests()[0].pages.value(0).contains(u("32"))); // 13 + 3 + 16
}

TEST_F(OvertimeTest, NoticesAskForTheDecision)
{
    staff::prepareOvertime(school->database(), 10);
    THSup1 &w = openWindow();
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel);
    w.notices();
    EXPECT_EQ(script.requests().size(), 1); // nothing printed
    script.answerModal(ui::ModalResult::Ok, [](QDialog &d) {
        auto &dialog = dynamic_cast<TPR_Dialog71 &>(d);
        dialog.Edit1->setText(QStringLiteral("125"));
        dialog.Edit2->setText(QStringLiteral("2024/09/30"));
        dialog.BitBtn1->click();
    });
    script.answerPreview();
    w.notices();
    ASSERT_EQ(script.requests().size(), 3);
    const QList<QStringList> pages = script.requests()[2].pages;
    ASSERT_EQ(pages.size(), 2); // one per teacher of the month
    const QString first = pages[0].join(QLatin1Char('\n'));
    for (const char *text : {"بن علي أحمد", "125", "2024/09/30", "إستفـدتــم من :",
                             "سـاعــات إضـافيــة.", "الغرض :"}) {
        EXPECT_TRUE(first.contains(u(text))) << text;
    }
}

TEST_F(OvertimeTest, AWeeksHoursLieBetweenZeroAndTheGrantedHours)
{
    THSup1 &w = openWindow();
    w.BitBtn1->click();
    db::Table &rows = Data1->HSup;
    const struct
    {
        int mat;
        const char *typed;
        double stored; // what the week holds after the typing is stored
        bool refused;
    } cases[] = {
        {teacher, "-2", 4, true},  {teacher, "99", 4, true}, {teacher, "1e9", 4, true},
        {teacher, "5", 4, true},   {teacher, "3", 3, false}, {teacher, "4", 4, false},
        {teacher, "0", 0, false},  {other, "3", 0, true},    {other, "2", 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " for " + std::to_string(c.mat));
        ASSERT_TRUE(rows.locate(u("MatProf"), c.mat));
        ui::ScriptedInteraction script;
        if (c.refused)
            script.answerError();
        w.DBGrid1->writeCell(4, u(c.typed));
        rows.checkBrowseMode();
        EXPECT_DOUBLE_EQ(week(c.mat, 10, "Sm1"), c.stored);
        if (c.refused) {
            const QString granted = c.mat == teacher ? u("4") : u("2");
            const QString said = script.texts(ui::Request::Kind::Error).value(0);
            // A number written as a power of ten may already be refused as no plain number.
            if (QString::fromLatin1(c.typed) != u("1e9")) {
                EXPECT_EQ(said, u("«الأسبوع.1» : ساعات الأسبوع بين 0 و %1، الساعات الإضافية "
                                  "الممنوحة لهذا الأستاذ. لم يسجل شيء.")
                                    .arg(granted));
            }
            EXPECT_TRUE(said.contains(u("«الأسبوع.1»"))) << said.toStdString();
        }
    }
}

// A week typed as a user does: a click on its cell, one key at a time. Enter and Tab store it,
// Esc drops it; a refused figure stays in its cell.
TEST_F(OvertimeTest, TypedWeeksAreStoredByEnterAndTabAndDroppedByEsc)
{
    THSup1 &w = openWindow();
    w.BitBtn1->click();
    testsupport::showActive(w.window());
    db::Table &rows = Data1->HSup;
    ASSERT_TRUE(rows.locate(u("MatProf"), teacher));
    const int row = rows.recNo() - 1;
    struct Case
    {
        const char *typed;
        Qt::Key key;
        double stored; // the first week afterwards
        int column;    // the grid's column afterwards
        bool refused;
    };
    const Case cases[] = {{"3", Qt::Key_Return, 3, 4, false}, {"2", Qt::Key_Tab, 2, 5, false},
                          {"1", Qt::Key_Escape, 2, 4, false}, {"9", Qt::Key_Return, 2, 4, true},
                          {"9", Qt::Key_Tab, 2, 4, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.key));
        ui::ScriptedInteraction script;
        if (c.refused)
            script.answerError();
        testsupport::clickCell(w.DBGrid1, row, 4);
        testsupport::type(u(c.typed));
        testsupport::key(c.key);
        EXPECT_DOUBLE_EQ(week(teacher, 10, "Sm1"), c.stored);
        EXPECT_EQ(w.DBGrid1->currentIndex().row(), row);
        EXPECT_EQ(w.DBGrid1->selectedColumn(), c.column);
        if (!c.refused) {
            EXPECT_EQ(rows.state(), db::State::Browse);
            EXPECT_EQ(testsupport::focused(), w.DBGrid1);
            continue;
        }
        // The figure stays in its open editor, the row in edit, until mended or dropped.
        EXPECT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);
        auto *editor = qobject_cast<QLineEdit *>(testsupport::focused());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), u(c.typed));
        EXPECT_EQ(rows.state(), db::State::Edit);
        testsupport::key(Qt::Key_Escape);
        EXPECT_EQ(rows.state(), db::State::Browse);
        EXPECT_EQ(testsupport::focused(), w.DBGrid1);
    }
}

// Closed over a refused week: the window goes (it is not left minimised), the stored week
// stays, and the window opened again holds nothing of the refused text.
TEST_F(OvertimeTest, AWindowClosedOverARefusedWeekLeavesNothingBehind)
{
    THSup1 &w = openWindow();
    w.BitBtn1->click();
    testsupport::showActive(w.window());
    db::Table &rows = Data1->HSup;
    ASSERT_TRUE(rows.locate(u("MatProf"), teacher));
    const int row = rows.recNo() - 1;
    ui::ScriptedInteraction script;
    testsupport::clickCell(w.DBGrid1, row, 4);
    testsupport::type(u("3"));
    testsupport::key(Qt::Key_Return);
    ASSERT_DOUBLE_EQ(week(teacher, 10, "Sm1"), 3);
    script.answerError();
    testsupport::clickCell(w.DBGrid1, row, 4);
    testsupport::type(u("9"));
    testsupport::key(Qt::Key_Return);
    ASSERT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);
    ASSERT_NE(w.DBGrid1->refusedEditor(), nullptr);
    script.answerMessage(); // the week not stored
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(rows.isEditing());
    EXPECT_DOUBLE_EQ(week(teacher, 10, "Sm1"), 3);
    testsupport::settle();

    THSup1 &again = openWindow();
    EXPECT_EQ(again.DBGrid1->refusedEditor(), nullptr);
    EXPECT_NE(rows.state(), db::State::Edit);
    EXPECT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);
}

// A refused week, then another month in the box: the month and the rows stay, the refusal is
// told again once and the cursor goes back to the text.
TEST_F(OvertimeTest, TheMonthStaysWhileAWeekIsRefused)
{
    THSup1 &w = openWindow();
    w.BitBtn1->click();
    testsupport::showActive(w.window());
    db::Table &rows = Data1->HSup;
    ASSERT_TRUE(rows.locate(u("MatProf"), teacher));
    const int row = rows.recNo() - 1;
    ui::ScriptedInteraction script;
    testsupport::clickCell(w.DBGrid1, row, 4);
    script.answerError();
    testsupport::type(u("xy"));
    testsupport::key(Qt::Key_Return);
    ASSERT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);
    const auto editor = [&w]() -> QLineEdit * {
        auto *edit = qobject_cast<QLineEdit *>(testsupport::focused());
        return edit && w.DBGrid1->isAncestorOf(edit) ? edit : nullptr;
    };

    struct Change
    {
        const char *what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"September in the box", [&] {
             testsupport::click(w.Mois);
             testsupport::key(Qt::Key_Up);
             testsupport::key(Qt::Key_Return);
         }},
    };
    int told = 1;
    for (const Change &c : changes) {
        SCOPED_TRACE(c.what);
        script.answerError();
        c.make();
        testsupport::settle();
        EXPECT_EQ(script.texts(ui::Request::Kind::Error).size(), ++told);
        ASSERT_EQ(HSup1, &w);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.Mois->currentIndex(), 9);
        EXPECT_EQ(w.month(), 10);
        EXPECT_EQ(rows.filter(), u("Mois=10"));
        ASSERT_GT(rows.recordCount(), 0);
        for (int r = 0; r < rows.recordCount(); ++r)
            EXPECT_EQ(rows.rowValue(r, rows.fieldIndex(u("Mois"))).toInt(), 10) << r;
        EXPECT_EQ(rows.state(), db::State::Edit);
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(editor()->text(), u("xy"));
    }

    // Mended, the week is stored; the window then closes for good.
    editor()->selectAll();
    testsupport::type(u("3"));
    testsupport::key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(week(teacher, 10, "Sm1"), 3);
    w.close();
    testsupport::settle();
    EXPECT_FALSE(rows.isActive());
    EXPECT_EQ(rows.filter(), QString());
}

// Week 1 typed, week 2 refused (confirmed by Enter, or still in its editor), then the window
// left as a user leaves it: week 1 is stored, week 2 is not, the user is told once by the
// column's title, and the window's own close (the month's rows put away) runs in full.
TEST_F(OvertimeTest, LeavingOverARefusedWeekStoresTheRestOfItsRow)
{
    using Way = Leaving;
    struct Case
    {
        const char *what;
        bool confirmed; // Enter pressed on the refused week
        Way way;
    };
    const Case cases[] = {
        {"confirmed, close box", true, Way::CloseBox},
        {"confirmed, Ctrl+F4", true, Way::CtrlF4},
        {"confirmed, quitting the program", true, Way::Quit},
        {"still typed, close box", false, Way::CloseBox},
        {"still typed, Ctrl+F4", false, Way::CtrlF4},
        {"still typed, quitting the program", false, Way::Quit},
    };
    db::Table &rows = Data1->HSup;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::showActive(main.get());
        THSup1 &w = openWindow();
        w.BitBtn1->click();
        testsupport::showActive(main.get());
        testsupport::settle();
        ASSERT_TRUE(rows.locate(u("MatProf"), teacher));
        const int row = rows.recNo() - 1;
        const double week2 = week(teacher, 10, "Sm2");
        testsupport::clickCell(w.DBGrid1, row, 4);
        testsupport::type(u("3"));
        testsupport::clickCell(w.DBGrid1, row, 5);
        testsupport::type(u("9"));
        if (c.confirmed) {
            ui::ScriptedInteraction script;
            script.answerError();
            testsupport::key(Qt::Key_Return);
            ASSERT_NE(w.DBGrid1->refusedEditor(), nullptr);
        }
        ASSERT_TRUE(rows.isEditing());

        ui::ScriptedInteraction script;
        leaveBy(w, c.way, script);
        EXPECT_EQ(script.remaining(), 0);
        const QStringList said = script.texts();
        ASSERT_FALSE(said.isEmpty());
        const QString told = toldOnLeaving(said, c.way);
        EXPECT_TRUE(told.endsWith(u("لم تحفظ القيمة \u2066'9'\u2069 المكتوبة في «الأسبوع.2» "
                                    "لأنها غير مقبولة.")))
            << told.toStdString();
        // Refused only as the window was left: why is told in the same message.
        EXPECT_EQ(told.contains(u("ساعات الأسبوع بين 0 و 4")), !c.confirmed) << told.toStdString();
        EXPECT_DOUBLE_EQ(week(teacher, 10, "Sm1"), 3);
        EXPECT_DOUBLE_EQ(week(teacher, 10, "Sm2"), week2);
        EXPECT_FALSE(rows.isEditing());
        if (c.way != Way::Quit) {
            EXPECT_FALSE(rows.isActive());
            EXPECT_TRUE(rows.filter().isEmpty());
            testsupport::settle();
            EXPECT_TRUE(HSup1.isNull());
        }
        school->database().execSql(u("update HSup set Sm1=4 where MatProf=:m"),
                                   {{"m", teacher}});
    }
}

// A new row of the month's grid, the window then closed: stored when the user typed in it,
// dropped without a word when it holds nothing of his.
TEST_F(OvertimeTest, ClosingStoresANewRowTypedInAndDropsAnEmptyOne)
{
    for (const bool typing : {false, true}) {
        SCOPED_TRACE(typing ? "typed" : "empty");
        THSup1 &w = openWindow();
        w.BitBtn1->click();
        testsupport::showActive(w.window());
        const int before = school->count(u("HSup"));
        ui::ScriptedInteraction script;
        testsupport::clickCell(w.DBGrid1, 0, 8);
        testsupport::key(Qt::Key_Insert);
        ASSERT_EQ(Data1->HSup.state(), db::State::Insert);
        if (typing) {
            // the remark's cell of the new row
            testsupport::clickCell(w.DBGrid1, w.DBGrid1->currentIndex().row(), 8);
            testsupport::type(u("عطلة"));
        }
        // (closed, the window is freed)
        const QPointer<THSup1> window(&w);
        w.close();
        testsupport::settle();
        EXPECT_TRUE(!window || !window->isVisible());
        EXPECT_TRUE(script.requests().isEmpty()) << "something was said";
        EXPECT_EQ(school->count(u("HSup")), before + (typing ? 1 : 0));
        EXPECT_EQ(school->count(u("HSup"), {{"Obs", u("عطلة")}}), typing ? 1 : 0);
        EXPECT_FALSE(Data1->HSup.isActive() && Data1->HSup.isEditing());
    }
}
