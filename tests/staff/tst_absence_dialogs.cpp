// Entering staff absences and lateness through the shared dialogs, as the staff files do.
#include "staff/AbsDiag1.h"
#include "staff/RdtDiag1.h"
#include "staff/StaffEntry.h"
#include "tests/staff/StaffTest.h"
#include "tests/support/UserInput.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Throws std::bad_cast if another dialog answered, which fails the test at once.
TAbsDiag1 &absenceDialog(QDialog &dialog)
{
    return dynamic_cast<TAbsDiag1 &>(dialog);
}

TRdtDiag1 &latenessDialog(QDialog &dialog)
{
    return dynamic_cast<TRdtDiag1 &>(dialog);
}

// A snapshot with hour 1 at index 0, so that one comparison covers the whole day and a failure
// prints all eight values.
std::array<bool, 8> enabled(const std::array<QCheckBox *, 8> &boxes)
{
    std::array<bool, 8> on = {};
    for (size_t i = 0; i < 8; ++i)
        on[i] = boxes[i]->isEnabled();
    return on;
}

// Reads the ticks alone: a box can be enabled and not ticked, and the tests compare the two
// separately.
std::array<bool, 8> ticked(const std::array<QCheckBox *, 8> &boxes)
{
    std::array<bool, 8> on = {};
    for (size_t i = 0; i < 8; ++i)
        on[i] = boxes[i]->isChecked();
    return on;
}

// The teacher's Monday lessons at hours 1, 2 and 5, hence indexes 0, 1 and 4.
constexpr std::array<bool, 8> hours125 = {true, true, false, false, true, false, false, false};
// What is offered when no single day's timetable limits the choice: several days, no end date, or
// a member without lessons.
constexpr std::array<bool, 8> allHours = {true, true, true, true, true, true, true, true};

} // namespace

// The entry functions are given no member: they work on the one current in Data1->Personnels. The
// teacher is selected here, and a test about someone else must select again before it enters
// anything.
class AbsenceDialogTest : public StaffTest
{
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        loginAsOffice();
        select(teacher);
    }

    int absences() { return school->count(QStringLiteral("Absences"), {{"Mat", teacher}}); }
    // Reads the saved row through school, not through Data1, so a value still being edited does
    // not pass for a stored one.
    QVariant stored(const char *field)
    {
        return school->value(QStringLiteral("Absences"), u(field), {{"Mat", teacher}});
    }
};

TEST_F(AbsenceDialogTest, OneDayOffersTheTimetableHours)
{
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
        TAbsDiag1 &dialog = absenceDialog(d);
        // The label joins level and class: the lesson {1, 1, 2} is hour 1, level 1, class 2, shown
        // as 1.م.2. The lesson {5, 2, 1} gives 2.م.1 at index 4.
        EXPECT_EQ(dialog.c[0]->text(), u("1.م.2"));
        EXPECT_EQ(dialog.c[1]->text(), u("1.م.3"));
        EXPECT_EQ(dialog.c[4]->text(), u("2.م.1"));
        // Hour 3 has no lesson: its label is empty and its box disabled.
        EXPECT_EQ(dialog.c[2]->text(), QString());
        EXPECT_EQ(enabled(dialog.h), hours125);
        // The afternoon leaves only lesson 5 ticked; the full day then brings back 1, 2 and 5, not
        // all eight.
        dialog.s->click();
        EXPECT_EQ(ticked(dialog.h),
                  (std::array<bool, 8>{false, false, false, false, true, false, false, false}));
        dialog.J->click();
        EXPECT_EQ(ticked(dialog.h), hours125);
        dialog.OK->click();
    });
    // True enters a new absence, false opens the current one. The date given becomes both start
    // and end, which makes it a one-day absence.
    EXPECT_TRUE(staff::enterAbsence(true, nullptr, aMonday));
    ASSERT_EQ(absences(), 1);
    EXPECT_EQ(stored("Debut").toString(), QStringLiteral("2024-10-14"));
    EXPECT_EQ(stored("Fin").toString(), QStringLiteral("2024-10-14"));
    EXPECT_TRUE(stored("H1").toBool());
    EXPECT_TRUE(stored("H5").toBool());
    EXPECT_FALSE(stored("H3").toBool());
    // A ticked hour is stored with its class label, an hour without a lesson as null.
    EXPECT_EQ(stored("C2").toString(), u("1.م.3"));
    EXPECT_TRUE(stored("C3").isNull());
    EXPECT_EQ(stored("TP").toInt(), 0);
    EXPECT_EQ(stored("Dicision").toString(), u("بدون راتب"));
}

// A click on a box's or a radio's mark: at its start, on the right in a right-to-left window.
void clickBox(QWidget *box)
{
    // Six pixels in from the edge, at half height: a right-to-left box 100 wide and 20 high is
    // clicked at (94, 10).
    const int y = box->height() / 2;
    testsupport::click(box, box->isRightToLeft() ? QPoint(box->width() - 6, y) : QPoint(6, y));
}

// A one-day absence of a whole part of the day is stored with the hours choosing it ticks, the
// full day chosen as the dialog opens included; only lessons store the hours ticked by hand.
TEST_F(AbsenceDialogTest, AWholePartOfTheDayIsStoredWithItsHours)
{
    using Box = std::function<QWidget *(TAbsDiag1 &)>;
    // The tp column is the stored part of the day: 0 full, 1 morning, 2 afternoon, 3 lessons
    // chosen by hand. The hours are those of the part that the member can have: the teacher's
    // morning gives 1 and 2, while the administrative full day gives all eight.
    const struct
    {
        const char *name;
        bool clerk;
        Box clicked; // none: OK at once
        int tp;
        std::array<bool, 8> hours;
    } cases[] = {
        {"teacher, full day as opened", false, nullptr, 0, hours125},
        {"teacher, morning", false, [](TAbsDiag1 &d) -> QWidget * { return d.m; }, 1,
         {true, true, false, false, false, false, false, false}},
        {"teacher, afternoon", false, [](TAbsDiag1 &d) -> QWidget * { return d.s; }, 2,
         {false, false, false, false, true, false, false, false}},
        {"teacher, one lesson by hand", false, [](TAbsDiag1 &d) -> QWidget * { return d.h[1]; },
         3, {false, true, false, false, false, false, false, false}},
        {"administrative, full day as opened", true, nullptr, 0, allHours},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The first clerk is the case's flag, the second the fixture's member number.
        const int mat = c.clerk ? clerk : teacher;
        select(mat);
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            TAbsDiag1 &dialog = absenceDialog(d);
            // The clicks below are sent as a user's mouse would send them, so the dialog is first
            // shown and made active.
            testsupport::showActive(&dialog);
            if (c.clicked)
                clickBox(c.clicked(dialog));
            testsupport::click(dialog.OK);
        });
        EXPECT_TRUE(staff::enterAbsence(true, nullptr, aMonday));
        const testsupport::Row of{{"Mat", mat}};
        ASSERT_EQ(school->count(QStringLiteral("Absences"), of), 1);
        std::array<bool, 8> hours = {};
        for (int i = 0; i < 8; ++i) {
            hours[size_t(i)] =
                school->value(QStringLiteral("Absences"), QStringLiteral("H%1").arg(i + 1), of)
                    .toBool();
        }
        EXPECT_EQ(hours, c.hours);
        EXPECT_EQ(school->value(QStringLiteral("Absences"), u("TP"), of).toInt(), c.tp);
        // Removed directly in the database, then refreshed, so that the next case counts one row
        // and Data1 does not hold on to the deleted one.
        school->database().execSql(QStringLiteral("delete from Absences"));
        Data1->Absences.refresh();
    }
}

TEST_F(AbsenceDialogTest, SeveralDaysTakeEveryHour)
{
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
        TAbsDiag1 &dialog = absenceDialog(d);
        // From the 14th to the 16th, three days. The field is set from code, so dateRule() is
        // called to bring the boxes in line with it.
        Data1->Absences.field("Fin").setAsDate(QDate(2024, 10, 16));
        dialog.dateRule();
        EXPECT_EQ(enabled(dialog.h), allHours);
        // Several days have no single class for an hour; every label becomes X.
        EXPECT_EQ(dialog.c[2]->text(), u("X"));
        dialog.C->click(); // no hour ticked
        // Only hour 4 is ticked when OK is pressed.
        dialog.h[3]->click();
        dialog.OK->click();
    });
    EXPECT_TRUE(staff::enterAbsence(true, nullptr, aMonday));
    // Every hour is stored all the same, ticked or not. The labels do follow the ticks: C4 keeps
    // its X.
    EXPECT_TRUE(stored("H1").toBool());
    EXPECT_TRUE(stored("H8").toBool());
    EXPECT_EQ(stored("C4").toString(), u("X"));
    EXPECT_TRUE(stored("C1").isNull()); // unticked: emptied before every hour is set
    EXPECT_EQ(stored("TP").toInt(), 3);
}

TEST_F(AbsenceDialogTest, RunningAbsenceIsAccepted)
{
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
        TAbsDiag1 &dialog = absenceDialog(d);
        // No end date means the absence is still running. The new start is a Tuesday, on which
        // this teacher has no lesson, yet all hours are offered: the timetable does not limit such
        // an absence.
        Data1->Absences.field("Fin").clear();
        Data1->Absences.field("Debut").setAsDate(QDate(2024, 10, 15));
        dialog.dateRule();
        EXPECT_EQ(enabled(dialog.h), allHours);
        dialog.OK->click();
    });
    EXPECT_TRUE(staff::enterAbsence(true, nullptr, aMonday));
    ASSERT_EQ(absences(), 1);
    EXPECT_TRUE(stored("Fin").isNull());
    EXPECT_TRUE(stored("H8").toBool());
    // Counted up to today: long since, so justified without pay.
    EXPECT_EQ(stored("Justif").toString(), u("مبرر"));
    EXPECT_EQ(stored("Dicision").toString(), u("بدون راتب"));
}

TEST_F(AbsenceDialogTest, BadEntriesAreRefusedAndNothingStored)
{
    struct Case
    {
        const char *name;
        std::function<void(TAbsDiag1 &)> change;
        QString message;
    };
    // Each case spoils one thing. The end on the 10th precedes the start on the 14th. In the
    // second, both dates move to the same day of 2023, so the range itself is in order and only
    // the school year is wrong. In the third, 10000 characters meet a field of 10.
    const Case cases[] = {
        {"end before start",
         [](TAbsDiag1 &) { Data1->Absences.field("Fin").setAsDate(QDate(2024, 10, 10)); },
         u("تاريخ الرجوع يسبق تاريخ الغياب")},
        {"start in another school year",
         [](TAbsDiag1 &) {
             Data1->Absences.field("Fin").setAsDate(QDate(2023, 10, 10));
             Data1->Absences.field("Debut").setAsDate(QDate(2023, 10, 10));
         },
         u("تاريخ الغياب خارج السنة الدراسية 2024-2025")},
        {"kind longer than its field",
         [](TAbsDiag1 &dialog) { dialog.Type->setEditText(QString(10000, QChar(0x645))); },
         u("النص المدخل في \"النوع\" أطول من 10 حرفا: لم يسجل شيء")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            TAbsDiag1 &dialog = absenceDialog(d);
            c.change(dialog);
            dialog.OK->click();
            EXPECT_TRUE(dialog.isVisible()); // stays open
        });
        // Answers the refusal. The dialog is still open after it, so the script ends it with
        // Cancel and the entry returns false.
        script.answerMessage();
        EXPECT_FALSE(staff::enterAbsence(true, nullptr, aMonday));
        // The whole list is compared: one refusal gives one message, and the dialog's own request
        // is filtered out.
        EXPECT_EQ(script.texts(ui::Request::Kind::Message), QStringList{c.message});
        EXPECT_EQ(absences(), 0);
    }
}

TEST_F(AbsenceDialogTest, ImpossibleDateCannotBeTyped)
{
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
        TAbsDiag1 &dialog = absenceDialog(d);
        // The text is rejected at once, and the commit that follows must leave the field at its
        // earlier date, not empty it.
        EXPECT_FALSE(dialog.Debut->setText(u("31/02/2025")));
        dialog.Debut->commit();
        EXPECT_EQ(Data1->Absences.field("Debut").asDate(), QDate(2024, 10, 14));
    });
    EXPECT_FALSE(staff::enterAbsence(true, nullptr, aMonday));
    EXPECT_EQ(absences(), 0);
}

TEST_F(AbsenceDialogTest, StoredMorningIsTickedAgainOnOpening)
{
    // The row says morning but is given no hours, so the ticks seen below come from the part of
    // the day and the timetable.
    school->addStaffAbsence(teacher, {{"Debut", aMonday}, {"Fin", aMonday}, {"TP", 1}});
    // The row was added outside Data1; reopening the table makes it visible there.
    Data1->Absences.close();
    Data1->Absences.open();
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
        TAbsDiag1 &dialog = absenceDialog(d);
        EXPECT_TRUE(dialog.m->isChecked());
        // The morning of this teacher is lessons 1 and 2.
        EXPECT_EQ(ticked(dialog.h),
                  (std::array<bool, 8>{true, true, false, false, false, false, false, false}));
    });
    EXPECT_FALSE(staff::enterAbsence(false, nullptr, aMonday));
    EXPECT_FALSE(stored("H1").toBool()); // cancelled: the row as it was
}

TEST_F(AbsenceDialogTest, AdministrativeStaffHaveNoTimetable)
{
    // Replaces the teacher chosen in SetUp.
    select(clerk);
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
        TAbsDiag1 &dialog = absenceDialog(d);
        EXPECT_EQ(enabled(dialog.h), allHours);
        EXPECT_EQ(dialog.c[0]->text(), QString());
        dialog.m->click();
        dialog.OK->click();
    });
    EXPECT_TRUE(staff::enterAbsence(true, nullptr, aMonday));
    EXPECT_EQ(school->value("Absences", "TP", {{"Mat", clerk}}).toInt(), 1);
    // Without a timetable the morning is hours 1 to 4, so H4 is set and H5 is not.
    EXPECT_TRUE(school->value("Absences", "H4", {{"Mat", clerk}}).toBool());
    EXPECT_FALSE(school->value("Absences", "H5", {{"Mat", clerk}}).toBool());
}

TEST_F(AbsenceDialogTest, TimetableErrorIsReported)
{
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [this](QDialog &d) {
        TAbsDiag1 &dialog = absenceDialog(d);
        // Dropped once the dialog is open, so the failing read is the one dateRule() makes.
        school->database().execSql(QStringLiteral("drop table XTmp"));
        dialog.dateRule();
    });
    script.answerMessage();
    staff::enterAbsence(true, nullptr, aMonday);
    const QStringList errors = script.texts(ui::Request::Kind::Message);
    // One message for the failed read, not one for each hour.
    ASSERT_EQ(errors.size(), 1);
    // Only the beginning is fixed, as the cause follows it; the full text is printed if the check
    // fails.
    EXPECT_TRUE(errors[0].startsWith(u("تعذر قراءة جدول التوقيت : "))) << qPrintable(errors[0]);
}

// The daily report program's copy offers the same hours as the main program's: a one-day
// absence's full day is the teacher's lessons of that day, not the eight hours.
TEST_F(AbsenceDialogTest, QuenilCopyOffersTheTeachersHours)
{
    TData1 &d = *Data1;
    d.Absences.open();
    // The dialog edits a row already in insert mode. The cancel() at the end drops it, so nothing
    // is stored.
    d.Absences.insert();
    d.Absences.field("Debut").setAsDate(aMonday);
    d.Absences.field("Fin").setAsDate(aMonday);
    TAbsDiag1::Sources sources;
    sources.absence = &d.S_Absences;
    sources.staff = &d.Personnels;
    sources.timetable = &d.XTmp2;
    sources.prefers = &d.Prefers;
    // Without the decision list the dialog has no such control and its pointer stays null; code
    // that uses it must allow for that.
    sources.decisionList = false;
    TAbsDiag1 dialog(sources);
    EXPECT_EQ(dialog.Dicision, nullptr);
    // This dialog is never shown, so the step that fills in the hours is called by hand.
    dialog.activate();
    EXPECT_EQ(enabled(dialog.h), hours125);
    EXPECT_EQ(dialog.c[4]->text(), u("2.م.1"));
    // Going to the morning first makes the return to the full day a real change of choice.
    dialog.m->click();
    dialog.J->click();
    EXPECT_EQ(ticked(dialog.h), hours125);
    d.Absences.cancel();
}

// A stored one-day absence opened and confirmed as it is keeps the hours it holds, whatever
// part of the day it shows; the part chosen again, or another day, ticks that part's hours.
TEST_F(AbsenceDialogTest, AStoredAbsenceConfirmedAsItIsKeepsItsHours)
{
    // Neither set matches a part of the day for this teacher. Stored as a full day, they reveal at
    // once if opening the dialog ticks the part's hours again.
    const std::array<bool, 8> hour2 = {false, true, false, false, false, false, false, false};
    const std::array<bool, 8> hours15 = {true, false, false, false, true, false, false, false};
    // storedHours is the row before the dialog, hours the row after it. They differ only where a
    // part is chosen again: lesson 2 alone becomes 1, 2 and 5 once the full day is clicked.
    const struct
    {
        const char *name;
        std::array<bool, 8> storedHours;
        std::function<void(TAbsDiag1 &)> typing;
        std::array<bool, 8> hours;
    } cases[] = {
        {"lessons 1, 2 and 5, confirmed", hours125, nullptr, hours125},
        {"lesson 2 only, as a full day, confirmed", hour2, nullptr, hour2},
        {"lessons 1 and 5, confirmed twice", hours15, nullptr, hours15},
        {"lesson 2 only, the morning and then the full day chosen", hour2,
         [](TAbsDiag1 &d) {
             clickBox(d.m);
             clickBox(d.J);
         },
         hours125},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each case, so that the reads by member below find this case's row.
        school->database().execSql(QStringLiteral("delete from Absences"));
        testsupport::Row fields{{"Debut", aMonday}, {"Fin", aMonday}, {"TP", 0}};
        for (int i = 0; i < 8; ++i)
            fields.insert(QStringLiteral("H%1").arg(i + 1), c.storedHours[size_t(i)]);
        school->addStaffAbsence(teacher, fields);
        Data1->Absences.close();
        Data1->Absences.open();
        // A plain confirmation is done twice: the second opening starts from what the first one
        // saved, so hours that shift with each save would show.
        const int openings = c.typing ? 1 : 2;
        for (int opening = 0; opening < openings; ++opening) {
            ui::ScriptedInteraction script;
            script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
                TAbsDiag1 &dialog = absenceDialog(d);
                testsupport::showActive(&dialog);
                // The boxes offered follow the timetable, whatever hours the row holds.
                EXPECT_EQ(enabled(dialog.h), hours125);
                if (c.typing)
                    c.typing(dialog);
                testsupport::click(dialog.OK);
            });
            EXPECT_TRUE(staff::enterAbsence(false, nullptr, aMonday));
        }
        std::array<bool, 8> hours = {};
        // The temporary byte array lives until the end of the whole expression, so the pointer is
        // still good while stored() runs.
        for (int i = 0; i < 8; ++i)
            hours[size_t(i)] = stored(QStringLiteral("H%1").arg(i + 1).toUtf8().constData()).toBool();
        EXPECT_EQ(hours, c.hours);
        // The part of the day stays a full one, even where the row holds a single hour.
        EXPECT_EQ(stored("TP").toInt(), 0);
    }
}

// Inherits the office login and the selected teacher. The absence tests are not run again: a
// TEST_F belongs to the fixture it names.
class LatenessDialogTest : public AbsenceDialogTest
{
protected:
    int lateness() { return school->count(QStringLiteral("Retards"), {{"Mat", teacher}}); }
};

TEST_F(LatenessDialogTest, OneHourWithItsClass)
{
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
        TRdtDiag1 &dialog = latenessDialog(d);
        EXPECT_EQ(enabled(dialog.h), hours125);
        // Lateness concerns one hour: ticking hour 5 unticks hour 1.
        dialog.h[0]->click();
        dialog.h[4]->click();
        EXPECT_EQ(ticked(dialog.h),
                  (std::array<bool, 8>{false, false, false, false, true, false, false, false}));
        dialog.Dure->insert(QStringLiteral("15"));
        dialog.OK->click();
    });
    EXPECT_TRUE(staff::enterLateness(true, nullptr, aMonday));
    ASSERT_EQ(lateness(), 1);
    EXPECT_EQ(school->value("Retards", "Dure", {{"Mat", teacher}}).toString(), u("15"));
    // The unit was not touched, so this is the one the dialog starts with.
    EXPECT_EQ(school->value("Retards", "Unit", {{"Mat", teacher}}).toString(), u("دق"));
    EXPECT_TRUE(school->value("Retards", "H5", {{"Mat", teacher}}).toBool());
    // Only the hour left ticked keeps its class; the one ticked first is stored as null.
    EXPECT_EQ(school->value("Retards", "C5", {{"Mat", teacher}}).toString(), u("2.م.1"));
    EXPECT_TRUE(school->value("Retards", "C1", {{"Mat", teacher}}).isNull());
}

TEST_F(LatenessDialogTest, BadEntriesAreRefusedAndNothingStored)
{
    struct Case
    {
        const char *name;
        std::function<void(TRdtDiag1 &)> change;
        QString message;
    };
    // The first case gives an amount, so only the missing date can be the reason. In the second,
    // 12 is too much because of its unit, against a day of 8 hours. The last changes nothing: the
    // amount starts empty and must be entered.
    const Case cases[] = {
        {"no date",
         [](TRdtDiag1 &dialog) {
             Data1->Retards.field("DRetard").clear();
             dialog.Dure->insert(QStringLiteral("10"));
         },
         u("يجب أولا إدخال تاريخ التأخر")},
        {"hours outside the school day",
         [](TRdtDiag1 &dialog) {
             dialog.Dure->insert(QStringLiteral("12"));
             Data1->Retards.field("Unit").setAsString(u("سا"));
         },
         u("مدة التأخر تتجاوز ساعات اليوم الدراسي (8 سا)")},
        {"no amount", [](TRdtDiag1 &) {}, u("مدة التأخر عدد صحيح أكبر من الصفر")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            TRdtDiag1 &dialog = latenessDialog(d);
            c.change(dialog);
            dialog.OK->click();
            // A refusal keeps the dialog open with what was typed; it is the script that cancels
            // it afterwards.
            EXPECT_TRUE(dialog.isVisible());
        });
        script.answerMessage();
        EXPECT_FALSE(staff::enterLateness(true, nullptr, aMonday));
        // Exactly one message, even though more than one field is checked.
        EXPECT_EQ(script.texts(ui::Request::Kind::Message), QStringList{c.message});
        EXPECT_EQ(lateness(), 0);
    }
}
