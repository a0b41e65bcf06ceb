/*
 * Drives the staff absences window as a user would: picks a person, enters, changes and deletes
 * absences and lateness, and compares the stored rows. Modal windows are answered by a
 * ScriptedInteraction whose answers are queued before the action that opens them, and are used up
 * in that order. Since a dialog opened from the window runs inside the window's own modal turn,
 * the window's answer is queued ahead of its dialogs' answers. Every test starts from the same
 * staff, one Monday lesson and one lateness.
 */
#include "daily_report/PersAbs1.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbGrid.h"
#include "staff/AbsDiag1.h"
#include "staff/RdtDiag1.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbEdit.h"
#include "tests/daily_report/QuenilTest.h"
#include "tests/support/UserInput.h"

#include <QCheckBox>
#include <QPushButton>

#include <array>

namespace {

class StaffAbsencesTest : public QuenilTest
{
protected:
    void SetUp() override
    {
        QuenilTest::SetUp();
        // Two teachers, one assistant and one clerk. The clerk shares Nature 2 with the assistant
        // but has another Profess, so a filter on Nature alone would list one person too many.
        teacher = school->addStaff({{"Nom", u("بن علي")}, {"Prenom", u("أحمد")}});
        other = school->addStaff({{"Nom", u("سعدي")}, {"Prenom", u("مراد")}});
        assistant = school->addStaff({{"Nature", 2}, {"Profess", 12}, {"Nom", u("قاسمي")}});
        clerk = school->addStaff({{"Nature", 2}, {"Profess", 1}});
        // Num 12 matches the assistant's Profess, which is how the job title reaches the list.
        school->insert(QStringLiteral("Fonc"), {{"Num", 12}, {"Nom", u("مساعد تربوي")}});
        // The only lesson: Monday, hour 2, level 1, class 3. The expected class text 1.م.3 and the
        // single ticked hour in the tests below come from this row.
        school->insert(QStringLiteral("XTmp"), {{"ProfMat", teacher}, {"NumMat", 10},
                                                {"J", monday}, {"H", 2}, {"Num", 32},
                                                {"Niv", 1}, {"Numclass", 3}});
        school->addLateness(teacher, {{"DRetard", reportDay}, {"H2", true}});
        ASSERT_EQ(startQuenil(), QString());
        window = daily_report::PersAbs1;
    }

    // Moves the shared staff table, which the window's actions work on. A failed assertion here
    // leaves only this helper, and the calling test goes on.
    void select(int mat)
    {
        ASSERT_TRUE(data().Personnels.locate(QStringLiteral("Mat"), mat));
    }

    int teacher = 0;
    int other = 0;
    int assistant = 0;
    int clerk = 0;
    daily_report::TPersAbs1 *window = nullptr;
};


enum class Confirm { Enter, Click };

const char *wayName(Confirm way)
{
    return way == Confirm::Enter ? "OK by Enter" : "OK by a click";
}

// The dialog in front, then OK as the user gives it. Enter goes to whatever has the focus.
void confirm(ui::DayHoursForm &dialog, Confirm way)
{
    // Key presses go to the active window, so the dialog has to be in front before Enter is sent.
    testsupport::showActive(&dialog);
    if (way == Confirm::Enter)
        testsupport::key(Qt::Key_Return);
    else
        testsupport::click(dialog.OK);
}

// A click on a box's mark: at its start, on the right in a right-to-left window.
void clickBox(QWidget *box)
{
    const int y = box->height() / 2;
    // The mark is hit 6 pixels in from the starting edge: in a right-to-left box 100 wide, that is
    // x = 94.
    testsupport::click(box, box->isRightToLeft() ? QPoint(box->width() - 6, y) : QPoint(6, y));
}

// A date typed over the box's text, then Tab.
void typeDate(QWidget *box, const QString &digits)
{
    // The digits carry no separators: 21102024 stands for 21/10/2024. Tab then moves the focus out
    // of the box, which ends the entry.
    testsupport::click(box);
    testsupport::type(digits);
    testsupport::key(Qt::Key_Tab);
}

// Index 0 is hour 1, so hour 2 is found at index 1 in both arrays.
struct Hours
{
    std::array<bool, 8> ticked = {};
    std::array<QString, 8> classes = {};
    bool operator==(const Hours &) const = default;
};

// What a stored row should hold for the teacher's only lesson: hour 2 ticked with its class, the
// other seven hours unticked and without one.
const Hours lesson2{{false, true, false, false, false, false, false, false},
                    {QString(), QString::fromUtf8("1.م.3"), {}, {}, {}, {}, {}, {}}};

// The teachers' window of the main window, in front, on a teacher clicked in its list; then
// the clicks given. The dialogs it opens are answered by the script's next steps.
void inTeachersWindow(ui::ScriptedInteraction &script, int mat,
                      const std::function<void(daily_report::TPersAbs1 &)> &clicks)
{
    // The handler runs later, when the window opens, after this function has returned; mat and
    // clicks are therefore captured by value.
    script.answerModal(ui::ModalResult::Cancel, [mat, clicks](QDialog &d) {
        auto &window = static_cast<daily_report::TPersAbs1 &>(d);
        testsupport::showActive(&window);
        // The row is looked up by the staff number shown in column 0, so the test does not depend
        // on the list's order. It stays -1 if the number is not listed.
        int row = -1;
        for (int r = 0; r < window.DBGrid1->model()->rowCount(); ++r) {
            if (window.DBGrid1->cellText(r, 0) == QString::number(mat))
                row = r;
        }
        ASSERT_GE(row, 0);
        testsupport::clickCell(window.DBGrid1, row, 1);
        // The click in the grid must also have moved the shared table, or the buttons would act on
        // someone else.
        ASSERT_EQ(daily_report::Data1->Personnels.field(QStringLiteral("Mat")).asInteger(), mat);
        clicks(window);
    });
}

QPushButton *buttonOf(daily_report::TPersAbs1 &window, const char *name)
{
    // Null if the window has no button of that name.
    return window.findChild<QPushButton *>(QString::fromLatin1(name));
}


// The teacher's rows of a table by their date, oldest first.
QList<Hours> storedHours(testsupport::School &school, const char *table, const char *date,
                         int mat)
{
    // Table and column names cannot be bound as parameters, so they are put into the text; the
    // staff number is bound. Querying the database directly shows what was really stored, not what
    // the module's tables hold.
    db::Query q(&school.database(), QStringLiteral("select * from %1 where Mat=:m order by %2")
                                        .arg(QString::fromLatin1(table), QString::fromLatin1(date)));
    q.setParam(QStringLiteral("m"), mat);
    q.open();
    QList<Hours> rows;
    for (q.first(); !q.eof(); q.next()) {
        Hours row;
        for (int i = 0; i < 8; ++i) {
            // Fields are numbered from 1 and the arrays from 0: i = 1 reads H2 and C2.
            row.ticked[size_t(i)] = q.field(QStringLiteral("H%1").arg(i + 1)).asBoolean();
            row.classes[size_t(i)] = q.field(QStringLiteral("C%1").arg(i + 1)).asString();
        }
        rows << row;
    }
    return rows;
}

// A teacher's one-day absence typed, changed and confirmed as it is, then another one typed,
// in the window of the main window: each OK stores its row once, by Enter as by a click, every
// row keeps the classes of its hours, and a new row takes the table's defaults.
TEST_F(StaffAbsencesTest, NewChangeAndNewAgainKeepTheClasses)
{
    for (const Confirm way : {Confirm::Enter, Confirm::Click}) {
        SCOPED_TRACE(wayName(way));
        // Rows left by the Enter round would spoil the count of 2 in the click round.
        school->database().execSql(QStringLiteral("delete from Absences"));
        ui::ScriptedInteraction script;
        inTeachersWindow(script, teacher, [](daily_report::TPersAbs1 &w) {
            // New, change, new again. Each click returns only when its dialog has closed, so the
            // three dialogs come in the order of the answers below.
            testsupport::click(buttonOf(w, "AbsButton1"));
            testsupport::click(buttonOf(w, "AbsButton2"));
            testsupport::click(buttonOf(w, "AbsButton1"));
        });
        // The scripted result is Cancel, so a stored row can only come from the dialog's own OK,
        // given by confirm. The dialog must already be hidden when the handler ends.
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            auto &dialog = dynamic_cast<TAbsDiag1 &>(d);
            EXPECT_EQ(data().Absences.state(), db::State::Insert);
            confirm(dialog, way);
            EXPECT_FALSE(dialog.isVisible());
        });
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            auto &dialog = dynamic_cast<TAbsDiag1 &>(d);
            // The row just stored is the current one, so the change button opens it for editing;
            // it is confirmed untouched to show that its class survives.
            EXPECT_EQ(data().Absences.state(), db::State::Edit);
            confirm(dialog, way);
            EXPECT_FALSE(dialog.isVisible());
        });
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            auto &dialog = dynamic_cast<TAbsDiag1 &>(d);
            EXPECT_EQ(data().Absences.state(), db::State::Insert);
            EXPECT_EQ(dialog.Debut->text(), u("14/10/2024"));
            // 21/10/2024 is the Monday after 14/10/2024, so the same lesson at hour 2 applies and
            // its class is offered again. Both ends are typed to keep it a one-day absence.
            typeDate(dialog.Debut, u("21102024"));
            typeDate(dialog.Fin, u("21102024"));
            EXPECT_EQ(dialog.c[1]->text(), u("1.م.3"));
            confirm(dialog, way);
            EXPECT_FALSE(dialog.isVisible());
        });
        daily_report::runCommand(QStringLiteral("SpeedButton5Click"));
        EXPECT_EQ(script.remaining(), 0);
        // The window and its three dialogs: no error on the way.
        EXPECT_EQ(script.requests().size(), 4);
        EXPECT_TRUE(script.texts(ui::Request::Kind::Error).isEmpty());
        const QList<Hours> stored = storedHours(*school, "Absences", "Debut", teacher);
        ASSERT_EQ(stored.size(), 2);
        EXPECT_EQ(stored[0], lesson2);
        EXPECT_EQ(stored[1], lesson2);
        // An OK that left the table in edit or insert state could let a later post write the row
        // again.
        EXPECT_FALSE(data().Absences.isEditing());
        // None of these values was typed; a count of 2 means both new rows took the defaults.
        EXPECT_EQ(school->count(QStringLiteral("Absences"),
                                {{"Mat", teacher}, {"Justif", u("غير مبرر")},
                                 {"Dicision", u("بدون راتب")}, {"Type", u("خاصة")}, {"TP", 0}}),
                  2);
    }
}

// The same for lateness: one hour each, its class kept through a change confirmed as it is.
TEST_F(StaffAbsencesTest, LatenessNewChangeAndNewAgainKeepTheClasses)
{
    for (const Confirm way : {Confirm::Enter, Confirm::Click}) {
        SCOPED_TRACE(wayName(way));
        // This also removes the lateness added by SetUp, which would otherwise make three rows
        // instead of two.
        school->database().execSql(QStringLiteral("delete from Retards"));
        ui::ScriptedInteraction script;
        inTeachersWindow(script, teacher, [](daily_report::TPersAbs1 &w) {
            testsupport::click(buttonOf(w, "RdtButton1"));
            testsupport::click(buttonOf(w, "RdtButton2"));
            testsupport::click(buttonOf(w, "RdtButton1"));
        });
        // Shared by both new entries. Unlike the absence, the hour is ticked by hand here, and 10
        // is typed as the length; the class is left to the program to fill in.
        const auto typed = [&](QDialog &d) {
            auto &dialog = dynamic_cast<TRdtDiag1 &>(d);
            EXPECT_EQ(data().Retards.state(), db::State::Insert);
            testsupport::showActive(&dialog);
            clickBox(dialog.h[1]);
            testsupport::click(dialog.Dure);
            testsupport::type(u("10"));
            confirm(dialog, way);
            EXPECT_FALSE(dialog.isVisible());
        };
        script.answerModal(ui::ModalResult::Cancel, typed);
        // The change is confirmed without touching the hour, so the class must come through from
        // the stored row.
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            auto &dialog = dynamic_cast<TRdtDiag1 &>(d);
            EXPECT_EQ(data().Retards.state(), db::State::Edit);
            confirm(dialog, way);
            EXPECT_FALSE(dialog.isVisible());
        });
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            auto &dialog = dynamic_cast<TRdtDiag1 &>(d);
            testsupport::showActive(&dialog);
            // The date is typed before the hour is ticked, so the class is taken for the new day,
            // again a Monday.
            typeDate(dialog.Dretard, u("21102024"));
            typed(d);
        });
        daily_report::runCommand(QStringLiteral("SpeedButton5Click"));
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(script.requests().size(), 4);
        const QList<Hours> stored = storedHours(*school, "Retards", "DRetard", teacher);
        ASSERT_EQ(stored.size(), 2);
        // Sorted by date, the first row is the one entered and then changed, the second the one
        // dated 21/10/2024.
        EXPECT_EQ(stored[0], lesson2);
        EXPECT_EQ(stored[1], lesson2);
        EXPECT_FALSE(data().Retards.isEditing());
        EXPECT_EQ(school->count(QStringLiteral("Retards"),
                                {{"Mat", teacher}, {"Justif", u("غير مبرر")},
                                 {"Dicision", u("بدون راتب")}}),
                  2);
    }
}

TEST_F(StaffAbsencesTest, ButtonsShowTheTeachersOrTheAssistants)
{
    ui::ScriptedInteraction script;
    // Starts at a count no table can give, so the test fails if the window never opens.
    int teachers = -1;
    QString fifth;
    // Read while the window is open, because these are the values the button itself has set up.
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &) {
        teachers = data().Personnels.recordCount();
        fifth = window->DBGrid1->column(4).title;
    });
    daily_report::runCommand(QStringLiteral("SpeedButton5Click"));
    EXPECT_EQ(teachers, 2);
    EXPECT_EQ(fifth, u("المادة المدرسة"));
    // Column 4 is the fifth one, the column that differs between the two lists: subject for
    // teachers, job title for assistants.
    EXPECT_EQ(window->DBGrid1->column(4).fieldName, u("Matiere"));
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].window, u("TPersAbs1"));

    window->prepare(daily_report::TPersAbs1::Assistants);
    // The assistant alone: the clerk must not appear, though both have Nature 2.
    EXPECT_EQ(data().Personnels.recordCount(), 1);
    EXPECT_EQ(data().Personnels.field(QStringLiteral("Mat")).asInteger(), assistant);
    EXPECT_EQ(window->DBGrid1->column(4).title, u("الوظيفة"));
    EXPECT_EQ(data().Personnels.field(QStringLiteral("Fonc")).asString(), u("مساعد تربوي"));

    // The teachers' button puts the subject column back.
    window->prepare(daily_report::TPersAbs1::Teachers);
    // The same window object serves both lists, so prepare has to undo what the other choice
    // changed.
    EXPECT_EQ(window->DBGrid1->column(4).fieldName, u("Matiere"));
    EXPECT_EQ(data().Personnels.recordCount(), 2);
}

TEST_F(StaffAbsencesTest, NewAbsenceIsEnteredInTheSharedDialogAndStored)
{
    window->prepare(daily_report::TPersAbs1::Teachers);
    // This teacher has no lesson in the timetable, so the absence must be stored even when no hour
    // has a class.
    select(other);
    ui::ScriptedInteraction script;
    // Starts true, so the check below fails if the handler never runs.
    bool decisionShown = true;
    script.answerModal(ui::ModalResult::Ok, [&](QDialog &dialog) {
        auto &absence = static_cast<TAbsDiag1 &>(dialog);
        // A dialog without the decision field and one that hides it both count as not shown.
        // Visibility has to be read before OK closes the dialog.
        decisionShown = absence.Dicision && absence.Dicision->isVisible();
        absence.OK->click();
    });
    window->absenceNew();
    EXPECT_FALSE(decisionShown);
    EXPECT_EQ(school->count(QStringLiteral("Absences"), {{"Mat", other}}), 1);
    EXPECT_EQ(school->value(QStringLiteral("Absences"), QStringLiteral("Debut"), {{"Mat", other}})
                  .toString(),
              QStringLiteral("2024-10-14"));
}

// A teacher's one-day absence stored by the main program (his lesson at hour 2, a full day)
// opened and confirmed here: the same hours are offered, and it keeps the hours it holds.
TEST_F(StaffAbsencesTest, AStoredAbsenceConfirmedAsItIsKeepsItsHours)
{
    testsupport::Row fields{{"Debut", reportDay}, {"Fin", reportDay}, {"TP", 0}, {"H2", true}};
    // The other hours are written as false explicitly, so the stored row holds hour 2 and nothing
    // else.
    for (int k : {1, 3, 4, 5, 6, 7, 8})
        fields.insert(QStringLiteral("H%1").arg(k), false);
    school->addStaffAbsence(teacher, fields);
    window->prepare(daily_report::TPersAbs1::Teachers);
    select(teacher);
    // The row was added behind the module's back, after its tables were opened, so they have to be
    // read again.
    data().Absences.refresh();
    ASSERT_EQ(data().Absences.recordCount(), 1);
    // The second opening starts from what the first OK wrote, which would reveal hours lost or
    // added by a confirmation.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        ui::ScriptedInteraction script;
        std::array<bool, 8> selectable = {};
        script.answerModal(ui::ModalResult::Ok, [&](QDialog &dialog) {
            auto &absence = static_cast<TAbsDiag1 &>(dialog);
            testsupport::showActive(&absence);
            for (size_t i = 0; i < 8; ++i)
                selectable[i] = absence.h[i]->isEnabled();
            testsupport::click(absence.OK);
        });
        window->absenceChange();
        // Only hour 2 can be chosen, since the teacher's single lesson on that day is then.
        EXPECT_EQ(selectable,
                  (std::array<bool, 8>{false, true, false, false, false, false, false, false}));
        for (int k = 1; k <= 8; ++k) {
            EXPECT_EQ(school->value(QStringLiteral("Absences"), QStringLiteral("H%1").arg(k),
                                    {{"Mat", teacher}})
                          .toBool(),
                      k == 2)
                << k;
        }
    }
}

TEST_F(StaffAbsencesTest, ChangeAndDeleteOnAnEmptyListDoNothing)
{
    window->prepare(daily_report::TPersAbs1::Teachers);
    // This teacher has neither absences nor lateness; the row from SetUp belongs to the first one.
    select(other);
    ui::ScriptedInteraction script;
    window->absenceChange();
    window->absenceDelete();
    window->latenessChange();
    window->latenessDelete();
    // No answer was queued: a question or a dialog opened by any of the four calls would show up
    // as a request.
    EXPECT_TRUE(script.requests().isEmpty());
    EXPECT_EQ(school->count(QStringLiteral("Absences")), 0);
    EXPECT_EQ(school->count(QStringLiteral("Retards"), {{"Mat", other}}), 0);
}

TEST_F(StaffAbsencesTest, DeleteAsksFirst)
{
    window->prepare(daily_report::TPersAbs1::Teachers);
    select(teacher);
    ui::ScriptedInteraction script;
    // Answers are used in order: the first deletion is refused and the row stays, the second is
    // accepted and the row goes.
    script.answerMessage(ui::Button::Cancel).answerMessage(ui::Button::Ok);
    window->latenessDelete();
    EXPECT_EQ(school->count(QStringLiteral("Retards"), {{"Mat", teacher}}), 1);
    window->latenessDelete();
    EXPECT_EQ(school->count(QStringLiteral("Retards"), {{"Mat", teacher}}), 0);
    EXPECT_EQ(script.texts().value(0), u("هل تريد فعلا حذف هذا التأخر ؟"));
}

TEST_F(StaffAbsencesTest, DoubleClickOnALatenessOpensItInTheLatenessDialog)
{
    window->prepare(daily_report::TPersAbs1::Teachers);
    select(teacher);
    ui::ScriptedInteraction script;
    QString hourClass;
    script.answerModal(ui::ModalResult::Cancel);
    // The signal is sent directly for the first row, the lateness from SetUp, so no mouse position
    // is involved.
    emit window->DBGrid3->doubleClicked(window->DBGrid3->model()->index(0, 0));
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].window, u("RdtDiag1"));
    // Cancelled: the row is as it was.
    EXPECT_EQ(school->count(QStringLiteral("Retards"), {{"Mat", teacher}}), 1);
    // Cancel must also end the editing state, or the table would stay locked on this row.
    EXPECT_FALSE(data().Retards.isEditing());
}

TEST_F(StaffAbsencesTest, ClassColumnsAreHeadedWithTheHourLabels)
{
    data().Prefers.edit();
    data().Prefers.field(QStringLiteral("H1")).setAsString(QStringLiteral("08:00"));
    data().Prefers.post();
    // The labels are read when a window is built, so a new one is made after the post. Column 3 is
    // the first hour's column in both grids, and H1 = 08:00 becomes its title.
    daily_report::TPersAbs1 fresh;
    EXPECT_EQ(fresh.DBGrid2->column(3).title, QStringLiteral("08:00"));
    EXPECT_EQ(fresh.DBGrid3->column(3).title, QStringLiteral("08:00"));
}

} // namespace

namespace {

// Opened again and again from the main window's buttons, the window stays where it first
// opened, frame and all.
TEST_F(StaffAbsencesTest, OpensWhereItOpenedFirst)
{
    // The main window is put in front first, since the buttons are clicked with the mouse.
    testsupport::showActive(&main());
    ui::ScriptedInteraction script;
    QList<QRect> places;
    // All four answers are queued before the first click, one for each opening.
    for (int i = 0; i < 4; ++i) {
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &) {
            // The window's final position is known only after pending events have been handled, so
            // the place is read after settling.
            testsupport::settle();
            // The geometry includes the frame: a window reopened at its inner position would shift
            // by the frame's thickness at each opening.
            places << window->frameGeometry();
        });
    }
    // The two buttons alternate, so the place must hold when the same window is opened from either
    // one.
    for (QPushButton *button : {main().SpeedButton5, main().SpeedButton7, main().SpeedButton5,
                                main().SpeedButton7}) {
        testsupport::click(button);
        testsupport::settle();
    }
    ASSERT_EQ(places.size(), 4);
    // Compared with the first place, not the one before, so that a slow drift cannot pass.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(places[i], places[0]) << i;
}

} // namespace
