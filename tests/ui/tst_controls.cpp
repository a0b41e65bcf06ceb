/*
 * Exercises the program's own widgets one at a time, each built on the stack and driven through
 * its setters, its click methods or synthetic mouse events, without a real pointer. The navigator
 * tests work on the pupils table from the fixture, which is rebuilt for each test, so deletions
 * and hooks do not carry over. Where a widget opens a message box, the scripted interaction must
 * hold its answer before the click that opens it.
 */
#include "DataFixture.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbImage.h"

#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>

using ControlsTest = DataTest;

TEST_F(ControlsTest, SpinEditIsReadAsTextAndEmptyIsNotZero)
{
    // The text is the primary state and value() is an optional read from it: empty or unreadable
    // text gives no value, never 0, and the text itself is kept for the caller to quote.
    ui::SpinEdit spin;
    spin.setTextValue("1");
    EXPECT_EQ(spin.value(), 1);
    spin.stepBy(2);
    EXPECT_EQ(spin.textValue(), "3");
    spin.setTextValue("");
    EXPECT_EQ(spin.value(), std::nullopt);
    spin.setTextValue("3a"); // the forms refuse it with the conversion message
    EXPECT_EQ(spin.value(), std::nullopt);
    EXPECT_EQ(spin.textValue(), "3a");
    // A number set in code is clamped to the range, so 9 becomes 5.
    spin.setRange(1, 5);
    spin.setValue(9);
    EXPECT_EQ(spin.value(), 5);
}

TEST_F(ControlsTest, ClickLabelClicksOnceOnADoubleClick)
{
    ui::ClickLabel label("عرض");
    label.resize(80, 20);
    int clicks = 0;
    int doubleClicks = 0;
    QObject::connect(&label, &ui::ClickLabel::clicked, [&] { ++clicks; });
    QObject::connect(&label, &ui::ClickLabel::doubleClicked, [&] { ++doubleClicks; });
    // The buttons argument is the state after the event, so a release reports none held. The
    // default point lies inside the 80 by 20 label; a test passes its own point to release
    // elsewhere.
    auto send = [&](QEvent::Type type, const QPointF &at = QPointF(10, 10)) {
        QMouseEvent event(type, at, label.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&label, &event);
    };
    // What a double-click delivers: press, release, double-click, release. The old labels
    // clicked on the first release only, then double-clicked.
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    // This second press comes as a double-click event, so the release that follows it must not add
    // a click: the counts stay at one each.
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubleClicks, 1);
    // A press released outside the label is no click.
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease, QPointF(200, 10));
    EXPECT_EQ(clicks, 1);
    // An ordinary click still works after the abandoned press, so no state is left over from it.
    // The counter is cumulative, hence 2.
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, PageControlWithHiddenTabsSwitchedByButtons)
{
    QTabWidget pages;
    pages.addTab(new QWidget, "أ");
    ui::hideTabs(&pages);
    pages.resize(300, 200);
    // Shown before the checks because isVisible() is false for any child of a hidden window, which
    // would make the tab bar check pass for nothing.
    pages.show();
    pages.addTab(new QWidget, "ب"); // pages added later keep the tabs hidden
    EXPECT_FALSE(pages.tabBar()->isVisible());
    // The page takes the tabs' room: it starts at the top, inside the frame.
    EXPECT_LE(pages.currentWidget()->mapTo(&pages, QPoint(0, 0)).y(), 4);
    // With no tabs to click, the page is changed from code, and changing it must not bring the tab
    // bar back.
    pages.setCurrentIndex(1);
    EXPECT_TRUE(pages.widget(1)->isVisible());
    EXPECT_FALSE(pages.widget(0)->isVisible());
    EXPECT_FALSE(pages.tabBar()->isVisible());
}

TEST_F(ControlsTest, SpeedButtonsOfAGroupStayDownOneAtATime)
{
    // The panel is declared before its buttons so that they are destroyed first and leave its
    // child list; the other way round it would delete objects that live on the stack.
    QWidget panel;
    ui::SpeedButton a("أ", &panel);
    ui::SpeedButton b("ب", &panel);
    ui::SpeedButton plain("ج", &panel);
    // The two buttons share a parent and a group index, so pressing one releases the other. The
    // third is given no group: it springs back after a click and leaves the group as it was.
    a.setGroupIndex(1);
    b.setGroupIndex(1);
    a.click();
    EXPECT_TRUE(a.isDown());
    a.click(); // pressing the one down keeps it down
    EXPECT_TRUE(a.isDown());
    b.click();
    EXPECT_TRUE(b.isDown());
    EXPECT_FALSE(a.isDown());
    plain.click();
    EXPECT_FALSE(plain.isDown());
    EXPECT_TRUE(b.isDown());
}

TEST_F(ControlsTest, Calculator)
{
    ui::Calculator calc;
    // Operations apply from left to right with no precedence: 12.5 + 7 = 19.5, then 19.5 * 2 = 39.
    // Multiplying first would give 26.5.
    for (const char *key : {"1", "2", ".", "5", "+", "7", "*", "2", "="})
        calc.press(key);
    EXPECT_EQ(calc.display(), "39");
    calc.press("C");
    // Division by zero shows a word in place of a number, and C brings the calculator back to use.
    for (const char *key : {"1", "/", "0", "="})
        calc.press(key);
    EXPECT_EQ(calc.display(), "Error");
    calc.press("C");
    // The sign key acts on the number being entered: 9 becomes -9, and -9 - 1 = -10.
    for (const char *key : {"9", "±", "-", "1", "="})
        calc.press(key);
    EXPECT_EQ(calc.display(), "-10");
}

TEST_F(ControlsTest, NavigatorMovesAndAsksBeforeDeleting)
{
    ui::DbNavigator nav(source.get());
    // Post is enabled only while a row is being edited, and moving to another row is disabled for
    // that time.
    EXPECT_FALSE(nav.button(ui::DbNavigator::Post)->isEnabled());
    nav.click(ui::DbNavigator::Last);
    EXPECT_EQ(eleves->field("Mat").asString(), "24/0003");
    EXPECT_FALSE(nav.button(ui::DbNavigator::Next)->isEnabled());
    nav.click(ui::DbNavigator::Edit);
    EXPECT_TRUE(nav.button(ui::DbNavigator::Post)->isEnabled());
    EXPECT_FALSE(nav.button(ui::DbNavigator::First)->isEnabled());
    // Back to browsing on 24/0003, which is therefore the row the deletions below act on.
    nav.click(ui::DbNavigator::Cancel);

    ui::ScriptedInteraction script;
    // Answers are used in the order queued: the first Delete is declined and leaves three rows,
    // the second is confirmed and leaves two.
    script.answerMessage(ui::Button::No).answerMessage(ui::Button::Yes);
    nav.click(ui::DbNavigator::Delete);
    EXPECT_EQ(eleves->recordCount(), 3);
    nav.click(ui::DbNavigator::Delete);
    EXPECT_EQ(eleves->recordCount(), 2);
    EXPECT_TRUE(stored("24/0003", "Mat").isNull());
}

TEST_F(ControlsTest, NavigatorShowsFailuresInTheErrorBox)
{
    ui::ScriptedInteraction script;
    script.answerError();
    // The hook runs before the row is written, and throwing from it stops the post. The new row
    // has no name, so it is refused.
    eleves->beforePost = [](db::Dataset &ds) {
        if (ds.field("Nom").asString().isEmpty())
            throw db::Error("الاسم إجباري");
    };
    ui::DbNavigator nav(source.get());
    nav.click(ui::DbNavigator::Insert);
    nav.click(ui::DbNavigator::Post);
    EXPECT_EQ(script.texts(ui::Request::Kind::Error), QStringList{"الاسم إجباري"});
    // The failed post leaves the dataset inserting, so what was entered can be corrected and
    // posted again.
    EXPECT_EQ(eleves->state(), db::State::Insert);
}

TEST_F(ControlsTest, MonthCalendarRestsOnFridayAndSaturday)
{
    ui::MonthCalendar calendar;
    // Monday serves as the reference for working days; the last check makes sure that reference is
    // not red itself, or the loops would pass with every day red.
    const QColor work = calendar.weekdayTextFormat(Qt::Monday).foreground().color();
    for (Qt::DayOfWeek day : {Qt::Friday, Qt::Saturday})
        EXPECT_EQ(calendar.weekdayTextFormat(day).foreground().color(), QColor(Qt::red)) << day;
    for (Qt::DayOfWeek day : {Qt::Sunday, Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday})
        EXPECT_EQ(calendar.weekdayTextFormat(day).foreground().color(), work) << day;
    EXPECT_NE(work, QColor(Qt::red));
}

TEST_F(ControlsTest, MonthCalendarReportsDoubleClickedDay)
{
    ui::MonthCalendar calendar;
    calendar.setSelectedDate(QDate(2024, 5, 12));
    QDate opened;
    QObject::connect(&calendar, &ui::MonthCalendar::dateDoubleClicked,
                     [&](const QDate &d) { opened = d; });
    // The calendar draws its days in an internal table view, and item views receive mouse events
    // on their viewport, so the event is sent there and not to the calendar.
    auto *view = calendar.findChild<QTableView *>();
    ASSERT_NE(view, nullptr);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &dbl);
    // Lets anything queued by the double-click run before the result is read. The day reported is
    // the selected one.
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, QDate(2024, 5, 12));
    EXPECT_EQ(calendar.firstDayOfWeek(), Qt::Saturday);
}
