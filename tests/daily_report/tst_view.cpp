#include "platform/ui/Controls.h"
#include "platform/ui/DbEdit.h"
#include "tests/daily_report/DaySchool.h"
#include "tests/daily_report/QuenilTest.h"
#include "tests/support/UserInput.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

class ViewTest : public QuenilTest
{
protected:
    void SetUp() override
    {
        QuenilTest::SetUp();
        day = std::make_unique<DaySchool>(*school);
        ASSERT_EQ(startQuenil(), QString());
    }

    int reports() { return school->count(QStringLiteral("QUENIL")); }

    std::unique_ptr<DaySchool> day;
};

TEST_F(ViewTest, CellsShowTheDayOfEachLevelClassAndStaff)
{
    view(reportDay);
    const struct
    {
        const char *cell;
        const char *text;
    } cases[] = {
        // Level 1: captions, classes 1 to 3 and the 17th, the total.
        {"a0", "1 متوسط"}, {"Niv1", "1 متوسط"}, {"a1", "1.م.1"}, {"a2", "1.م.2"},
        {"a3", "1.م.3"}, {"a13", "2"}, {"a14", "2"}, {"a15", " "}, {"A25", "1.م.13"},
        {"A29", " "}, {"ac17", "1.م.17"}, {"an17", "1"}, {"a200", "5"},
        {"pr1", "6"}, {"ab1", "5"}, {"tt1", "11"}, {"Dpr1", "2"}, {"Dab1", "2"}, {"Dtt1", "4"},
        // Level 2 has two classes: the others stay blank.
        {"b0", "2 متوسط"}, {"b1", "2.م.1"}, {"b13", "1"}, {"b14", " "}, {"b3", ""},
        {"b200", "1"}, {"pr2", "2"}, {"ab2", "1"}, {"tt2", "3"}, {"Dpr2", "0"},
        // Level 3, without classes.
        {"c0", "3 متوسط"}, {"c1", ""}, {"c200", "0"}, {"pr3", "1"}, {"tt3", "1"},
        {"Dtt3", "1"},
        // Totals over the three levels, staff.
        {"TH1", "9"}, {"TH2", "6"}, {"TH3", "15"}, {"DTH1", "3"}, {"DTH2", "3"}, {"DTH3", "6"},
        {"prs1", "2"}, {"abs1", "3"}, {"tts1", "5"}, {"prs2", "1"}, {"abs2", "2"},
        {"tts2", "3"},
        // The half-board prefill of the boarding page.
        {"g4", "3"}, {"g1", ""}, {"k1", "3"}, {"k5", "3"}, {"k9", "6"}, {"k3", "3"},
        {"k7", "3"}, {"k11", "6"}, {"k2", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(main().cell(QString::fromUtf8(c.cell)), u(c.text)) << c.cell;
    // No fourth level: no cells of it.
    EXPECT_EQ(main().cell(QStringLiteral("d0")), QString());
}

TEST_F(ViewTest, StaffCaptionsStandApart)
{
    view(reportDay);
    main().resize(1100, 700);
    main().show();
    QCoreApplication::processEvents();
    QLabel *teachers = nullptr;
    QLabel *workers = nullptr;
    for (QLabel *label : main().findChildren<QLabel *>()) {
        if (label->text() == u("الأساتذة"))
            teachers = label;
        else if (label->text() == u("العمال"))
            workers = label;
    }
    ASSERT_TRUE(teachers && workers);
    // Where each text is drawn (centred in its label), in the summary's coordinates.
    const auto extent = [](QLabel *label) {
        const int width = label->fontMetrics().horizontalAdvance(label->text());
        const int centre = label->geometry().center().x();
        return std::pair{centre - width / 2, centre + width / 2};
    };
    const auto [tFrom, tTo] = extent(teachers);
    const auto [wFrom, wTo] = extent(workers);
    // Right to left: the teachers first, then the workers to their left, a blank between.
    EXPECT_GE(tFrom - wTo, 6) << tFrom << " " << wTo;
    main().hide();
}

TEST_F(ViewTest, WorkTablesHoldTheDaysLinesAndTheRecordIsKept)
{
    view(reportDay);
    daily_report::TDataModule1 &m = report();
    EXPECT_EQ(m.Qnl_Ligne.recordCount(), 6);
    EXPECT_EQ(m.Qnl_Pers.recordCount(), 5);
    EXPECT_EQ(m.AbsAdj.recordCount(), 2);
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(m.QUENIL.recordCount(), 1);
    EXPECT_EQ(m.QUENIL.field(QStringLiteral("DtLong")).asString(), u("الإثنين 14 أكتوبر 2024"));
    EXPECT_TRUE(m.QUENIL.field(QStringLiteral("Num")).isNull());

    ASSERT_TRUE(m.Qnl_Ligne.locate(QStringLiteral("Mat"), day->p2));
    EXPECT_EQ(m.Qnl_Ligne.field(QStringLiteral("Class")).asString(), u("1.م.1"));
    EXPECT_EQ(m.Qnl_Ligne.field(QStringLiteral("Dure")).asString(), u("4 سا"));
    EXPECT_EQ(m.Qnl_Ligne.field(QStringLiteral("Avis")).asString(), u("إشعار أول"));
    EXPECT_EQ(m.Qnl_Ligne.field(QStringLiteral("sys")).asInteger(), 2);

    ASSERT_TRUE(m.Qnl_Pers.locate(QStringLiteral("MAT;Tp"), QVariantList{day->t3, u("R")}));
    EXPECT_EQ(m.Qnl_Pers.field(QStringLiteral("C3")).asString(), u("2.م.1"));
    EXPECT_TRUE(m.Qnl_Pers.field(QStringLiteral("Type2")).asString().isEmpty());
    ASSERT_TRUE(m.Qnl_Pers.locate(QStringLiteral("MAT;Tp"), QVariantList{day->t1, u("A")}));
    EXPECT_EQ(m.Qnl_Pers.field(QStringLiteral("Type2")).asString(), u("مرضية"));
    EXPECT_EQ(m.AbsAdj.field(QStringLiteral("TPLabel")).asString(), u("فترة صباحية"));

    // A view of the same day empties the work tables first and keeps one record.
    view(reportDay);
    EXPECT_EQ(m.Qnl_Ligne.recordCount(), 6);
    EXPECT_EQ(m.Qnl_Pers.recordCount(), 5);
    EXPECT_EQ(reports(), 1);
    // Another day gets its own record, kept untyped.
    view(reportDay.addDays(1));
    EXPECT_EQ(reports(), 2);
    EXPECT_EQ(m.QUENIL.recordCount(), 1);
    EXPECT_EQ(m.Qnl_Pers.recordCount(), 3);
}

TEST_F(ViewTest, ReportNumberAndRemarksStayWithTheirDay)
{
    school->insert(QStringLiteral("QUENIL"), {{"Dt", reportDay}, {"Num", 7},
                                              {"Obs3", u("لا شيء")}});
    view(reportDay);
    daily_report::TDataModule1 &m = report();
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(m.QUENIL.field(QStringLiteral("Num")).asInteger(), 7);
    EXPECT_EQ(main().DBEdit1->text(), QStringLiteral("7"));
    m.Qnl_Ligne.first();
    EXPECT_EQ(m.Qnl_Ligne.field(QStringLiteral("Num")).asInteger(), 7);

    // A number typed after the view: the lines follow it and stay in sight.
    m.QUENIL.edit();
    m.QUENIL.field(QStringLiteral("Num")).setAsInteger(8);
    main().DBEdit1Exit();
    EXPECT_EQ(school->value(QStringLiteral("QUENIL"), QStringLiteral("Num")).toInt(), 8);
    EXPECT_EQ(m.Qnl_Ligne.recordCount(), 6);
    m.Qnl_Ligne.first();
    EXPECT_EQ(m.Qnl_Ligne.field(QStringLiteral("Num")).asInteger(), 8);

    // What is typed last is stored when the program ends.
    m.QUENIL.edit();
    m.QUENIL.field(QStringLiteral("Obs2")).setAsString(u("قرار"));
    daily_report::closeDown();
    EXPECT_EQ(school->value(QStringLiteral("QUENIL"), QStringLiteral("Obs2")).toString(),
              u("قرار"));
}

// Tab in a remark box goes on to the next box; no tab character is typed or stored.
TEST_F(ViewTest, TabInARemarkBoxMovesToTheNextBox)
{
    view(reportDay);
    testsupport::showActive(&main());
    testsupport::click(main().DBMemo3);
    ASSERT_EQ(testsupport::focused(), main().DBMemo3);
    testsupport::type(u("اجتماع الأولياء"));
    testsupport::key(Qt::Key_Tab);
    EXPECT_EQ(testsupport::focused(), main().DBMemo4);
    testsupport::type(u("قرار"));
    testsupport::key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(testsupport::focused(), main().DBMemo3);
    EXPECT_EQ(main().DBMemo3->toPlainText(), u("اجتماع الأولياء"));
    EXPECT_EQ(main().DBMemo4->toPlainText(), u("قرار"));
    report().QUENIL.post();
    EXPECT_EQ(school->value(QStringLiteral("QUENIL"), QStringLiteral("Obs3")).toString(),
              u("اجتماع الأولياء"));
    EXPECT_EQ(school->value(QStringLiteral("QUENIL"), QStringLiteral("Obs4")).toString(),
              u("قرار"));
}

TEST_F(ViewTest, PrintButtonsWaitForAViewOfWiredPrints)
{
    daily_report::registerCommand(QStringLiteral("SpeedButton4Click"), [] {});
    main().enableCommands();
    EXPECT_FALSE(main().SpeedButton4->isEnabled());
    view(reportDay);
    EXPECT_TRUE(main().SpeedButton4->isEnabled());
    daily_report::unregisterCommand(QStringLiteral("SpeedButton4Click"));
}

TEST_F(ViewTest, MissingReportTableIsMadeAndTheViewGoesOn)
{
    school->database().deleteTable(QStringLiteral("QUENIL"));
    view(reportDay);
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(report().Qnl_Ligne.recordCount(), 6);
}

TEST_F(ViewTest, AViewThatFailsLeavesTheLastOneAsItWas)
{
    view(reportDay);
    // The pupils' absences can no longer be read.
    report().SchoolData.execSql(QStringLiteral("DROP TABLE Abs"));
    main().setReportDate(reportDay.addDays(1));
    EXPECT_THROW(main().VoirClick(), db::Error);
    EXPECT_EQ(report().Qnl_Ligne.recordCount(), 6);
    EXPECT_EQ(report().Qnl_Pers.recordCount(), 5);
    EXPECT_EQ(main().cell(QStringLiteral("TH2")), QStringLiteral("6"));
    EXPECT_EQ(reports(), 1);
}

} // namespace

// The window fits a 1280 x 800 screen, its calendar showing the whole week.
TEST_F(ViewTest, TheWindowFitsACommonScreen)
{
    view(reportDay);
    main().resize(1280, 780);
    main().show();
    QCoreApplication::processEvents();
    EXPECT_LE(main().minimumSizeHint().width(), 1260);
    EXPECT_LE(main().minimumSizeHint().height(), 760);
    ui::MonthCalendar &calendar = *main().PlannerCal1;
    EXPECT_GE(calendar.width(), calendar.minimumSizeHint().width());
    const QFontMetrics metrics = calendar.fontMetrics();
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        EXPECT_LE(metrics.horizontalAdvance(calendar.locale().dayName(day, QLocale::ShortFormat)),
                  calendar.width() / 7)
            << day;
    }
    main().hide();
}

namespace {

// A click on a day of the calendar's month shown, as a user clicks it (a day from 15 to 21 is
// in that month only).
void clickDay(ui::MonthCalendar &calendar, int day)
{
    auto *grid = calendar.findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_TRUE(grid);
    QAbstractItemModel *model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->index(r, c).data().toString() == QString::number(day)) {
                testsupport::clickCell(grid, r, c);
                return;
            }
        }
    }
    FAIL() << "no day " << day;
}

} // namespace

// A report number refused, then another day clicked and viewed: the calendar and the record
// shown agree, and a remark typed then is stored on the day the calendar shows.
TEST_F(ViewTest, AfterARefusedNumberTheCalendarAndTheRecordAgree)
{
    testsupport::showActive(&main());
    view(reportDay);
    testsupport::settle();
    daily_report::TDataModule1 &m = report();
    ui::ScriptedInteraction script;
    script.answerError();
    testsupport::click(main().DBEdit1);
    testsupport::key(Qt::Key_A, Qt::ControlModifier);
    testsupport::type(u("abc"));
    testsupport::key(Qt::Key_Tab);
    testsupport::settle();
    ASSERT_EQ(script.requests().size(), 1);

    // Leaving the box for the calendar tells the refusal again, as leaving it anywhere does.
    const QDate next = reportDay.addDays(1);
    script.answerError();
    clickDay(*main().PlannerCal1, next.day());
    testsupport::settle();
    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_EQ(main().reportDate(), next);
    // The view refuses to leave the day over it: told once more, the reason of the refusal.
    script.answerError();
    testsupport::click(main().Voir);
    testsupport::settle();
    EXPECT_EQ(script.remaining(), 0);
    ASSERT_EQ(script.requests().size(), 3);
    EXPECT_EQ(script.requests()[2].text, script.requests()[0].text);
    EXPECT_EQ(main().reportDate(), m.QUENIL.field(QStringLiteral("Dt")).asDate());

    // The change of day is refused: the calendar is back on the day shown, the user on the
    // refused number as he typed it.
    EXPECT_EQ(main().reportDate(), reportDay);
    EXPECT_EQ(testsupport::focused(), main().DBEdit1);
    EXPECT_EQ(main().DBEdit1->text(), u("abc"));

    // Mended, with a remark typed: both go to the day shown, and the next view shows the day
    // clicked.
    testsupport::key(Qt::Key_A, Qt::ControlModifier);
    testsupport::type(u("12"));
    testsupport::click(main().DBMemo2);
    testsupport::type(u("قرار"));
    clickDay(*main().PlannerCal1, next.day());
    testsupport::click(main().Voir);
    testsupport::settle();
    EXPECT_EQ(script.requests().size(), 3);
    EXPECT_EQ(main().reportDate(), next);
    EXPECT_EQ(m.QUENIL.field(QStringLiteral("Dt")).asDate(), next);
    EXPECT_EQ(school->value(QStringLiteral("QUENIL"), QStringLiteral("Obs2"), {{"Dt", reportDay}})
                  .toString(),
              u("قرار"));
    EXPECT_EQ(school->value(QStringLiteral("QUENIL"), QStringLiteral("Num"), {{"Dt", reportDay}})
                  .toInt(),
              12);
}

namespace {

// The window minimised as the window manager does it (its button, the taskbar, its key: the
// window's state) stores the remark typed in «قرارات الناظر» on the day shown, and nothing when
// nothing was typed; back, it is the window in front again, on the same day.
TEST_F(ViewTest, MinimisedTheWindowStoresWhatWasTyped)
{
    testsupport::showActive(&main());
    view(reportDay);
    testsupport::settle();
    ASSERT_EQ(ui::Form::front(), &main());
    const auto obs2 = [this] {
        return school->value(QStringLiteral("QUENIL"), QStringLiteral("Obs2"), {{"Dt", reportDay}});
    };
    struct Case
    {
        const char *what;
        QString typed;
        bool byManager; // as the window manager does it, or showMinimized
    };
    const Case cases[] = {
        {"nothing typed", QString(), true},
        {"a remark typed, by the window manager", u("قرار الناظر"), true},
        {"another remark, by showMinimized", u("قرار ثان"), false},
    };
    ui::ScriptedInteraction script; // nothing may be said
    QString stored;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.typed.isEmpty()) {
            testsupport::click(main().DBMemo2);
            ASSERT_EQ(testsupport::focused(), main().DBMemo2);
            testsupport::key(Qt::Key_A, Qt::ControlModifier);
            testsupport::type(c.typed);
            stored = c.typed;
        }
        if (c.byManager)
            testsupport::minimise(&main());
        else
            main().showMinimized();
        testsupport::settle();
        ASSERT_TRUE(main().isMinimized()) << "a leave that stored nothing was refused";
        if (stored.isEmpty())
            EXPECT_TRUE(obs2().isNull()) << obs2().toString().toStdString();
        else
            EXPECT_EQ(obs2().toString(), stored);
        EXPECT_EQ(reports(), 1);
        EXPECT_NE(ui::Form::front(), &main());
        // back from the taskbar
        testsupport::unminimise(&main());
        testsupport::showActive(&main());
        testsupport::settle();
        EXPECT_EQ(ui::Form::front(), &main());
        EXPECT_EQ(main().reportDate(), reportDay);
        EXPECT_EQ(main().DBMemo2->toPlainText(), stored);
    }
    EXPECT_TRUE(script.requests().isEmpty());
}

// A preview open, the window minimised by the window manager (the preview hangs on no window of
// the program, so it stays): once the preview is closed the window is back on screen, in front,
// instead of nothing shown; while the preview waits the window stores nothing.
TEST_F(ViewTest, MinimisedUnderAPreviewTheWindowComesBackWhenItCloses)
{
    testsupport::showActive(&main());
    view(reportDay);
    testsupport::settle();
    ASSERT_TRUE(main().SpeedButton3->isEnabled());
    ui::ScriptedInteraction script;
    bool minimised = false;
    script.answerPreview([&] {
        testsupport::minimise(&main());
        minimised = main().isMinimized();
        EXPECT_EQ(ui::Form::front(), &main());
    });
    testsupport::click(main().SpeedButton3);
    testsupport::settle();
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].kind, ui::Request::Kind::Preview);
    EXPECT_TRUE(minimised);
    EXPECT_FALSE(main().isMinimized());
    EXPECT_TRUE(main().isVisible());
    EXPECT_EQ(ui::Form::front(), &main());
    // Minimised now, it stays so.
    testsupport::minimise(&main());
    EXPECT_TRUE(main().isMinimized());
    EXPECT_EQ(script.requests().size(), 1);
}

// A value the window refuses (a report number that is none), the window minimised: nothing is
// stored, the window comes back and says why, and the user is on the refused value.
TEST_F(ViewTest, MinimisedOverARefusedValueTheWindowComesBackAndSaysWhy)
{
    testsupport::showActive(&main());
    view(reportDay);
    testsupport::settle();
    ui::ScriptedInteraction script;
    testsupport::click(main().DBMemo2);
    testsupport::type(u("قرار"));
    testsupport::click(main().DBEdit1);
    testsupport::key(Qt::Key_A, Qt::ControlModifier);
    testsupport::type(u("abc"));
    script.answerMessage();
    testsupport::minimise(&main());
    EXPECT_FALSE(main().isMinimized());
    EXPECT_TRUE(main().isVisible());
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_TRUE(script.requests()[0].text.contains(u("فبقيت النافذة أمامك")))
        << script.requests()[0].text.toStdString();
    // The value, its box and why, said once.
    const QString told = script.requests()[0].text;
    EXPECT_TRUE(told.contains(u("لم تحفظ القيمة \u2066'abc'\u2069 المكتوبة في «الرقم التقرير» "
                                "لأنها غير مقبولة: يجب أن تكون عددا صحيحا.")))
        << told.toStdString();
    EXPECT_EQ(told.count(u("'abc'")), 1) << told.toStdString();
    EXPECT_EQ(told.count(u("غير مقبولة")), 1) << told.toStdString();
    EXPECT_EQ(testsupport::focused(), main().DBEdit1);
    EXPECT_EQ(main().DBEdit1->text(), u("abc"));
    EXPECT_EQ(ui::Form::front(), &main());
    EXPECT_TRUE(school->value(QStringLiteral("QUENIL"), QStringLiteral("Obs2"), {{"Dt", reportDay}})
                    .isNull());
    // Esc drops the number: the window closes without a word, the remark stored
    testsupport::key(Qt::Key_Escape);
    EXPECT_NE(main().DBEdit1->text(), u("abc"));
    daily_report::closeDown();
    EXPECT_EQ(script.requests().size(), 1);
    EXPECT_EQ(school->value(QStringLiteral("QUENIL"), QStringLiteral("Obs2"), {{"Dt", reportDay}})
                  .toString(),
              u("قرار"));
}

} // namespace
