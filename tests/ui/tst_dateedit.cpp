/*
 * Checks a date box at three levels: on its own, bound to the Dtness field of the pupils' table,
 * and inside a shown window driven by clicks and keys. Text typed in the box becomes a date when
 * the edit is committed or the box is left, goes from there into the field of the current row, and
 * reaches the table when the row is posted. A refused text stops at the box, so the tests look at
 * the box, the field, the row's state and the stored value separately. Loops that write to the
 * first pupil put a known date back by SQL and refresh the dataset, because their cases share that
 * one row.
 */
#include "DataFixture.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/Form.h"
#include "tests/support/UserInput.h"

#include <QFormLayout>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>

using DateEditTest = DataTest;

TEST_F(DateEditTest, ShowsDayFirstInARightToLeftWindow)
{
    ui::DateEdit edit;
    ASSERT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    edit.setDate(QDate(2024, 5, 12));
    EXPECT_EQ(edit.text(), "12/05/2024");
    // The digits read left to right whatever the window's direction.
    EXPECT_EQ(edit.layoutDirection(), Qt::LeftToRight);
    // Forcing the direction from outside must not reorder the parts: the text still starts with
    // the day, and it still reads back as 12 May, not 5 December.
    edit.setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(edit.text(), "12/05/2024");
    EXPECT_EQ(edit.date(), QDate(2024, 5, 12));
}

TEST_F(DateEditTest, ParsesTypedDates)
{
    ui::DateEdit edit;
    EXPECT_TRUE(edit.setText("03/09/2024"));
    EXPECT_EQ(edit.date(), QDate(2024, 9, 3));
    // A refused text returns false and leaves the earlier date standing: after 31 February the box
    // still holds 3 September.
    EXPECT_FALSE(edit.setText("31/02/2024"));
    EXPECT_EQ(edit.date(), QDate(2024, 9, 3));
    // Empty text is accepted, unlike a wrong one: setText returns true and the box becomes null,
    // which dateOrNull reports as an invalid QDate.
    EXPECT_TRUE(edit.setText(""));
    EXPECT_TRUE(edit.isNull());
    EXPECT_FALSE(edit.dateOrNull().isValid());

    // Keys typed over the selected day, as a user types them.
    edit.setDate(QDate(2024, 1, 1));
    // Characters 0 and 1 of "01/01/2024" are the day, so typing 15 over them gives 15/01/2024 and
    // leaves the month and the year alone.
    edit.setSelection(0, 2);
    type(&edit, "15");
    ASSERT_TRUE(edit.commit());
    EXPECT_EQ(edit.date(), QDate(2024, 1, 15));
    EXPECT_EQ(edit.text(), "15/01/2024");
}

TEST_F(DateEditTest, BoundToADateField)
{
    ui::DbDateEdit edit(source.get(), "Dtness");
    EXPECT_EQ(edit.text(), "05/03/2011");
    // The second pupil has no birth date, so moving there must clear the box rather than leave the
    // first pupil's date showing.
    eleves->next();
    EXPECT_TRUE(edit.isNull());
    eleves->next();
    EXPECT_EQ(edit.text(), "31/12/2010");

    // Emptying it empties the field: no date is not a date.
    edit.selectAll();
    press(&edit, Qt::Key_Delete);
    EXPECT_TRUE(edit.isNull());
    EXPECT_EQ(eleves->state(), db::State::Edit);
    // No commit is called between the Delete key and this post, so posting alone must be enough
    // for the table to end up with a null and not with the old date.
    eleves->post();
    EXPECT_TRUE(stored("24/0003", "Dtness").isNull());

    eleves->first();
    // Back on the first pupil the box shows 05/03/2011 again; replacing its first two characters
    // by 07 gives 7 March 2011.
    edit.setSelection(0, 2);
    type(&edit, "07");
    ASSERT_TRUE(edit.commit());
    EXPECT_EQ(eleves->field("Dtness").asDate(), QDate(2011, 3, 7));
    eleves->post();
    // The table keeps the date as year-month-day text, whatever order the box shows it in.
    EXPECT_EQ(stored("24/0001", "Dtness").toString(), "2011-03-07");
}

namespace {

// A window holding a birth date and a name, bound to the pupils, as the forms lay them out.
class DateWindow : public ui::Form
{
public:
    // Both boxes are children of the window, which deletes them. The date is created before the
    // name, so Tab goes from the date to the name, as the tests expect. The label given to the
    // date's row is the name that the refusal message quotes.
    explicit DateWindow(db::DataSource *source)
    {
        auto *form = new QFormLayout(this);
        date = new ui::DbDateEdit(source, "Dtness", this);
        name = new ui::DbEdit(source, "Nom", this);
        form->addRow(QString::fromUtf8("تاريخ الإزدياد :"), date);
        form->addRow(QString::fromUtf8("الاسم :"), name);
    }

    ui::DbDateEdit *date;
    ui::DbEdit *name;
};

// Fixture for tests that need real focus: it adds a shown, active DateWindow to the data of
// DataTest, so that keys go to whichever box has the focus and leaving a box takes effect as it
// does for a user.
class TypedDateTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // The window can be built only after the base SetUp, because its boxes are bound to the
        // fixture's data source.
        window = std::make_unique<DateWindow>(source.get());
        testsupport::showActive(window.get());
    }
    void TearDown() override
    {
        // The window goes before the base fixture takes its data down, the reverse of SetUp, so
        // the boxes are never left bound to a source that has gone.
        window.reset();
        DataTest::TearDown();
    }

    // The stored birth date, read through a connection of its own.
    QVariant storedDate(const QString &mat)
    {
        // A second connection to the same data sees what was really written. A value still waiting
        // in the row being edited does not show here, so these checks fail if the post did not
        // write.
        db::Database reader("Reader", work->filePath("DATA"));
        reader.open();
        return reader.scalar("SELECT Dtness FROM Eleves WHERE Mat = :mat", {{"mat", mat}});
    }

    std::unique_ptr<DateWindow> window;
};

} // namespace

TEST_F(TypedDateTest, ADateIsTypedDayFirstWithOrWithoutItsSlashes)
{
    struct Case
    {
        const char *typed;
        const char *shown; // after leaving the field
        const char *stored;
    };
    // The third case shows that single digits are padded once the box is left, the fourth that 29
    // February is taken in a leap year, and the fifth that Arabic-Indic digits are read like the
    // others: ٠٧١٠٢٠١٣ is 07102013, so 7 October 2013.
    const Case cases[] = {
        {"16032026", "16/03/2026", "2026-03-16"},
        {"16/03/2026", "16/03/2026", "2026-03-16"},
        {"1/3/2026", "01/03/2026", "2026-03-01"},
        {"29022024", "29/02/2024", "2024-02-29"},
        {"٠٧١٠٢٠١٣", "07/10/2013", "2013-10-07"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        eleves->first();
        // A click in the middle places the cursor and changes nothing.
        testsupport::click(window->date);
        EXPECT_EQ(testsupport::focused(), window->date);
        EXPECT_EQ(window->date->text(), "05/03/2011");
        EXPECT_EQ(eleves->state(), db::State::Browse);
        // The first key after the click starts a new date instead of being inserted into the old
        // one: 16032026 typed over 05/03/2011 ends as 16/03/2026.
        testsupport::type(QString::fromUtf8(c.typed));
        // Tab leaves the field at once.
        testsupport::key(Qt::Key_Tab);
        EXPECT_EQ(testsupport::focused(), window->name);
        EXPECT_EQ(window->date->text(), c.shown);
        eleves->post();
        EXPECT_EQ(storedDate("24/0001").toString(), c.stored);
        // Puts the first pupil's date back behind the dataset, which must then be refreshed;
        // otherwise the next case would not find 05/03/2011 after its click.
        school->execSql("UPDATE Eleves SET Dtness = '2011-03-05' WHERE Mat = '24/0001'");
        eleves->refresh();
    }
}

TEST_F(TypedDateTest, AClickAnywhereInTheFieldChangesNothing)
{
    eleves->first();
    const QRect r = window->date->rect();
    // The points run along the middle height of the box: the centre, near the left edge, 30 pixels
    // in from the right edge, and just right of the centre. The row is not reloaded between
    // clicks, so a change made by one would still show at the next.
    for (const QPoint at : {r.center(), QPoint(r.left() + 4, r.center().y()),
                            QPoint(r.right() - 30, r.center().y()),
                            QPoint(r.center().x() + 12, r.center().y())}) {
        testsupport::click(window->date, at);
        EXPECT_EQ(window->date->text(), "05/03/2011");
        EXPECT_EQ(eleves->state(), db::State::Browse);
    }
    // Leaving a box that was clicked but not typed in must not write its date back, which would
    // put the row in edit state for nothing.
    testsupport::key(Qt::Key_Tab);
    EXPECT_EQ(testsupport::focused(), window->name);
    EXPECT_EQ(eleves->state(), db::State::Browse);
    EXPECT_EQ(storedDate("24/0001").toString(), "2011-03-05");
}

TEST_F(TypedDateTest, ATextThatIsNoDateIsRefusedInArabicAndNothingIsWritten)
{
    // 31 February with and without slashes, a date cut short after the month, and a day 0 in a
    // month 13.
    const char *const typed[] = {"31022026", "31/02/2026", "1603", "00/13/2026"};
    for (const char *t : typed) {
        SCOPED_TRACE(t);
        eleves->first();
        ui::ScriptedInteraction script;
        // The answer is queued before the keys, as the message appears while Return is being
        // handled. That remaining() is 0 afterwards proves that an error was really shown.
        script.answerError();
        testsupport::click(window->date);
        testsupport::type(QString::fromUtf8(t));
        // Read before Return, because the message must quote the text as the box shows it, which
        // need not be the characters as typed.
        const QString shown = window->date->text();
        testsupport::key(Qt::Key_Return);
        ASSERT_EQ(script.remaining(), 0);
        const QString message = script.texts(ui::Request::Kind::Error).value(0);
        // U+2066 and U+2069 isolate the quoted text as left to right, so that the digits and
        // slashes keep their order inside the Arabic sentence.
        EXPECT_EQ(message, QString::fromUtf8("القيمة \u2066'%1'\u2069 غير مقبولة في "
                                             "«تاريخ الإزدياد»: يجب أن تكون تاريخا صحيحا "
                                             "(يوم/شهر/سنة).")
                               .arg(shown));
        // The typed text stays to be corrected; the field keeps its date.
        EXPECT_EQ(window->date->text(), shown);
        EXPECT_EQ(testsupport::focused(), window->date);
        EXPECT_EQ(eleves->field("Dtness").asDate(), QDate(2011, 3, 5));
        // Leaving it does not say it twice.
        testsupport::key(Qt::Key_Tab);
        EXPECT_EQ(testsupport::focused(), window->name);
        EXPECT_EQ(script.requests().size(), 1);
        // Typing had put the row in edit state. Cancelling drops that, so the next text starts
        // from an unedited row and the stored date stays as it was.
        eleves->cancel();
        EXPECT_EQ(storedDate("24/0001").toString(), "2011-03-05");
    }
}

TEST_F(TypedDateTest, DeleteOrBackspaceOverTheWholeDateEmptiesTheField)
{
    for (const Qt::Key k : {Qt::Key_Delete, Qt::Key_Backspace}) {
        SCOPED_TRACE(int(k));
        eleves->first();
        testsupport::click(window->date);
        // The whole text is selected first, so one key empties the box; without a selection these
        // keys would act at the cursor.
        testsupport::key(Qt::Key_A, Qt::ControlModifier);
        testsupport::key(k);
        EXPECT_EQ(window->date->text(), "");
        testsupport::key(Qt::Key_Tab);
        EXPECT_EQ(testsupport::focused(), window->name);
        eleves->post();
        EXPECT_TRUE(storedDate("24/0001").isNull());
        school->execSql("UPDATE Eleves SET Dtness = '2011-03-05' WHERE Mat = '24/0001'");
        eleves->refresh();
    }
    // An empty date takes a typed one.
    eleves->locate("Mat", "24/0002");
    testsupport::click(window->date);
    // Day first again: 05092012 is 5 September, stored as 2012-09-05, where a month-first reading
    // would have stored 9 May.
    testsupport::type("05092012");
    testsupport::key(Qt::Key_Tab);
    eleves->post();
    EXPECT_EQ(storedDate("24/0002").toString(), "2012-09-05");
}

TEST_F(TypedDateTest, UpAndDownStepThePartUnderTheCursor)
{
    struct Case
    {
        Qt::Key place; // where the cursor goes after the click
        int rights;    // then so many steps to the right
        Qt::Key step;
        const char *shown;
    };
    // All start from 05/03/2011. Home leaves the cursor in the day, so Up gives 06. Four steps
    // right of Home is inside "03", so Down gives month 02. End is in the year, so Down gives
    // 2010.
    const Case cases[] = {
        {Qt::Key_Home, 0, Qt::Key_Up, "06/03/2011"},
        {Qt::Key_Home, 4, Qt::Key_Down, "05/02/2011"},
        {Qt::Key_End, 0, Qt::Key_Down, "05/03/2010"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        eleves->first();
        testsupport::click(window->date);
        testsupport::key(c.place);
        for (int i = 0; i < c.rights; ++i)
            testsupport::key(Qt::Key_Right);
        testsupport::key(c.step);
        EXPECT_EQ(window->date->text(), c.shown);
        testsupport::key(Qt::Key_Tab);
        eleves->post();
        // The stored date is formatted as the box formats it, so one expected text serves for both
        // the box and the table.
        EXPECT_EQ(ui::formatDate(storedDate("24/0001").toDate()), c.shown);
        school->execSql("UPDATE Eleves SET Dtness = '2011-03-05' WHERE Mat = '24/0001'");
        eleves->refresh();
    }
}

TEST_F(TypedDateTest, TheCalendarIsArabicFromSaturdayWithFridayAndSaturdayAsTheWeekend)
{
    // The program's locale: Arabic (Algeria).
    EXPECT_EQ(QLocale().language(), QLocale::Arabic);
    EXPECT_EQ(QLocale().territory(), QLocale::Algeria);
    eleves->first();
    auto *button = window->date->findChild<QToolButton *>();
    ASSERT_NE(button, nullptr);
    testsupport::click(button);
    // The calendar exists while it is dropped down: calendar() is expected to be null again once a
    // day has been chosen, so the pointers taken from it here must not be used after that.
    ui::MonthCalendar *calendar = window->date->calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2011, 3, 5));
    EXPECT_EQ(calendar->locale().language(), QLocale::Arabic);
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Saturday);
    // This is the object name QCalendarWidget gives to its own month button, so the lookup depends
    // on Qt keeping it.
    auto *month = calendar->findChild<QToolButton *>("qt_calendar_monthbutton");
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), QString::fromUtf8("مارس"));
    // Friday's colour serves as the reference: Saturday must share it and Sunday must not. The
    // test therefore holds whatever colour the weekend is given.
    const QColor weekend = calendar->weekdayTextFormat(Qt::Friday).foreground().color();
    EXPECT_EQ(calendar->weekdayTextFormat(Qt::Saturday).foreground().color(), weekend);
    EXPECT_NE(calendar->weekdayTextFormat(Qt::Sunday).foreground().color(), weekend);
    auto *days = calendar->findChild<QTableView *>();
    ASSERT_NE(days, nullptr);
    // The first row names the days, Saturday first.
    EXPECT_EQ(days->model()->index(0, 0).data().toString(),
              QLocale().dayName(Qt::Saturday, QLocale::ShortFormat));

    // A week later, chosen with the keys, goes into the field.
    testsupport::key(Qt::Key_Down);
    testsupport::key(Qt::Key_Return);
    EXPECT_EQ(window->date->calendar(), nullptr);
    EXPECT_EQ(window->date->text(), "12/03/2011");
    EXPECT_EQ(testsupport::focused(), window->date);
    testsupport::key(Qt::Key_Tab);
    eleves->post();
    EXPECT_EQ(storedDate("24/0001").toString(), "2011-03-12");
}

// A year outside 1900-2100 is a slip of the keys, refused as 31/02 is, whether it is typed in a
// date box or written into the field as text (a grid's cell); both bounds are dates.
TEST_F(TypedDateTest, AYearOutside1900To2100IsRefusedLike31February)
{
    struct Case
    {
        const char *typed;
        const char *stored; // empty: refused
    };
    // The bounds are tested from both sides: 31 December 1899 and 1 January 2101 are refused,
    // while 1 January 1900 and 31 December 2100, one day further in, are stored.
    const Case cases[] = {
        {"05031011", ""},           {"01/01/1700", ""},         {"14/09/1752", ""},
        {"31121899", ""},           {"01012101", ""},           {"01/01/1900", "1900-01-01"},
        {"31122100", "2100-12-31"}, {"05032011", "2011-03-05"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const bool refused = QString(c.stored).isEmpty();
        // For a refused case this is an invalid date, so the same comparison checks that readTyped
        // returns no date for it and the right date for the others.
        const QDate expected = QDate::fromString(QString::fromUtf8(c.stored), Qt::ISODate);
        EXPECT_EQ(ui::DateEdit::readTyped(QString::fromUtf8(c.typed)), expected);

        // Typed in the bound box, then Enter.
        school->execSql("UPDATE Eleves SET Dtness = '2012-09-01' WHERE Mat = '24/0001'");
        // The starting date, 1 September 2012, is the date of none of the cases. A write can
        // therefore be told from a date left alone, even for 05032011, which is the pupil's usual
        // date.
        eleves->refresh();
        eleves->first();
        ui::ScriptedInteraction script;
        // An answer is queued for refused dates alone, so remaining() must be 0 either way.
        if (refused)
            script.answerError();
        testsupport::click(window->date);
        testsupport::type(QString::fromUtf8(c.typed));
        const QString shown = window->date->text();
        testsupport::key(Qt::Key_Return);
        EXPECT_EQ(script.remaining(), 0);
        if (refused) {
            EXPECT_EQ(script.texts(ui::Request::Kind::Error),
                      QStringList(QString::fromUtf8("القيمة \u2066'%1'\u2069 غير مقبولة في "
                                                    "«تاريخ الإزدياد»: يجب أن تكون تاريخا "
                                                    "صحيحا (يوم/شهر/سنة).")
                                      .arg(shown)));
            EXPECT_EQ(window->date->text(), shown);
            EXPECT_EQ(eleves->field("Dtness").asDate(), QDate(2012, 9, 1));
            eleves->cancel();
        } else {
            eleves->post();
        }
        EXPECT_EQ(storedDate("24/0001").toString(),
                  refused ? QString("2012-09-01") : QString::fromUtf8(c.stored));

        // Written into the field as typed text, as a grid's cell writes it.
        eleves->edit();
        // The slashes are removed so that both ways of typing go through one format: "01/01/1700"
        // becomes 01011700 and comes back as 01/01/1700. QDate itself takes these years, so the
        // text is a real date and the refusal that follows comes from the field's rule on years.
        const QString text = ui::formatDate(
            QDate::fromString(QString::fromUtf8(c.typed).remove('/'), "ddMMyyyy"));
        ASSERT_FALSE(text.isEmpty());
        if (refused) {
            // The field throws where the box shows a message: whoever writes text straight into a
            // field has to handle the error.
            EXPECT_THROW(eleves->field("Dtness").setText(text), db::Error);
        } else {
            eleves->field("Dtness").setText(text);
            EXPECT_EQ(eleves->field("Dtness").asDate(), expected);
        }
        eleves->cancel();
    }
}

// The box shows whatever its field holds, even a date from before that rule.
TEST_F(TypedDateTest, ABoundBoxShowsTheDateItsFieldHolds)
{
    for (const char *stored : {"1011-03-05", "1752-09-14", "1899-12-30"}) {
        SCOPED_TRACE(stored);
        school->execSql(QString("UPDATE Eleves SET Dtness = '%1' WHERE Mat = '24/0001'")
                            .arg(QString::fromUtf8(stored)));
        // The date was written by SQL, past the checks on typed text, which would have refused
        // these years. The refresh brings it into the dataset.
        eleves->refresh();
        eleves->first();
        EXPECT_EQ(window->date->text(),
                  ui::formatDate(QDate::fromString(QString::fromUtf8(stored), Qt::ISODate)));
    }
}

// Esc gives back the date shown; when nothing else was changed the record is left as it was.
TEST_F(TypedDateTest, EscGivesBackTheDateAndLeavesAnUntouchedRecordAsItWas)
{
    eleves->first();
    testsupport::click(window->date);
    // An unfinished date is enough to put the row in edit state, which Esc must then undo along
    // with the text.
    testsupport::type("1603");
    EXPECT_EQ(eleves->state(), db::State::Edit);
    testsupport::key(Qt::Key_Escape);
    EXPECT_EQ(window->date->text(), "05/03/2011");
    EXPECT_EQ(eleves->state(), db::State::Browse);
    EXPECT_EQ(testsupport::focused(), window->date);
    // Leaving it afterwards changes nothing either.
    testsupport::key(Qt::Key_Tab);
    EXPECT_EQ(eleves->state(), db::State::Browse);

    // A name changed first stays, the record in edit; the date is given back.
    testsupport::click(window->name);
    testsupport::key(Qt::Key_A, Qt::ControlModifier);
    testsupport::type(QString::fromUtf8("سعيد"));
    testsupport::click(window->date);
    // This date is complete and valid, yet Esc still drops it, because it was never committed to
    // the field. The row stays in edit state this time, since leaving it would lose the new name.
    testsupport::type("16032012");
    testsupport::key(Qt::Key_Escape);
    EXPECT_EQ(window->date->text(), "05/03/2011");
    EXPECT_EQ(eleves->state(), db::State::Edit);
    eleves->post();
    EXPECT_EQ(stored("24/0001", "Nom").toString(), QString::fromUtf8("سعيد"));
    EXPECT_EQ(storedDate("24/0001").toString(), "2011-03-05");
}
