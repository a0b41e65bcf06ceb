/*
 * Drives the absence dialog against a school database with a small timetable. SetUp fills the
 * tables, logs in and puts the data module on one class and pupil; the dialog then edits the
 * current row of Data1->AbsEleves. newAbsence puts that table in insert, show opens the dialog
 * modally and runs the test's action inside it, and the row stays open for the test to post or
 * cancel. Widgets are therefore checked inside the action, fields and stored rows after the dialog
 * has closed.
 */
#include "PupilsTest.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"
#include "pupils/AbsEleve1.h"
#include "tests/support/UserInput.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Sunday 6 October 2024 is timetable day 2.
const QDate sunday(2024, 10, 6);
// Given to the dialog as its clock by sources(); the return dates expected when justifying are
// worked out from it.
const QDate today(2024, 10, 9); // a Wednesday

class AbsenceDialogTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        school->addLevel(1, 2);
        school->addClass(1, 1);
        school->addClass(1, 2);
        mat = school->addPupil({{"Niv", 1}, {"NumClass", 1}});
        // These labels caption the hour boxes and also make up the text stored in Dure for hours
        // ticked by hand, such as " 09-10" for hour 2.
        school->database().execSql(
            u("update Prefers set H1='08-09', H2='09-10', H3='10-11', H4='11-12', "
              "H5='13-14', H6='14-15', H7='15-16', H8='16-17'"));
        // Sunday of class 1.م.1: six lessons; a split class at hour 5, a subject without a
        // short name at hour 6. Another class and another day must not count.
        slot(1, 1, 2, 1, 10);
        slot(1, 1, 2, 2, 40);
        slot(1, 1, 2, 3, 60);
        // Subject 20 alone is shortened to "علوم"; with the group subject 30 beside it the hour
        // must read "عل/تك".
        slot(1, 1, 2, 5, 20, 30);
        slot(1, 1, 2, 6, 110);
        slot(1, 1, 2, 7, 100);
        // Hour 4 is taught only in class 2 and hour 8 only on Monday, so a lesson leaking in from
        // either would turn a 0 of the expected "11101110" into a 1.
        slot(1, 2, 2, 4, 70);
        slot(1, 1, 3, 8, 80);
        // A fatal failure here or below makes the test body be skipped, so no test runs with the
        // tables on another class or pupil.
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        ASSERT_TRUE(Data1->Divs.locate(u("Niv"), 1));
        ASSERT_TRUE(Data1->classes.locate(u("Niv;NumClass"), QVariantList{1, 1}));
        ASSERT_TRUE(Data1->eleves.locate(u("Mat"), mat));
        Data1->AbsEleves.open();
    }

    void slot(int niv, int numClass, int day, int hour, int numMat, int groupMat = 0)
    {
        // Num is built from the day and the hour: day 2, hour 5 gives 25. Hour 11 would collide
        // with hour 1 of the next day.
        testsupport::Row row{{"Niv", niv}, {"Numclass", numClass}, {"J", day}, {"H", hour},
                             {"Num", day * 10 + hour}, {"NumMat", numMat}, {"GROUPE", 0},
                             {"ProfMat", 0}};
        if (groupMat)
            row.insert(u("GNumMat"), groupMat);
        school->insert(u("XTmp"), row);
    }

    // The dialog gets its tables and its clock from here. The fixed date keeps results that depend
    // on today the same whenever the tests run, and designMaster is the link the timetable must be
    // back on after closing.
    TAbsEleve1::Sources sources()
    {
        TAbsEleve1::Sources src;
        src.absence = &Data1->S_AbsEleves;
        src.timetable = &Data1->XTmp1;
        src.classSource = &Data1->S_classes;
        src.designMaster = &Data1->S_classes3;
        src.prefers = &Data1->Prefers;
        src.today = [] { return today; };
        return src;
    }

    // A new absence as the pupil file starts it, shown in the dialog; action drives it.
    int newAbsence(const QDate &start, const std::function<void(TAbsEleve1 &)> &action,
                   int scripted = ui::ModalResult::Cancel)
    {
        db::Table &a = Data1->AbsEleves;
        // The insert is left open: the dialog writes into this row, and the caller has to post or
        // cancel it before starting another absence.
        a.insert();
        a.field(u("DateAbs")).setAsDate(start);
        a.field(u("TP")).setAsInteger(0);
        return show(action, scripted);
    }

    // scripted is the answer for a dialog the action leaves open. An action whose click on OK is
    // accepted gets Ok back, although scripted is Cancel by default.
    int show(const std::function<void(TAbsEleve1 &)> &action,
             int scripted = ui::ModalResult::Cancel)
    {
        ui::ScriptedInteraction script;
        // The cast is to a reference, so a modal dialog of another type throws instead of being
        // driven by mistake.
        script.answerModal(scripted, [&](QDialog &d) { action(dynamic_cast<TAbsEleve1 &>(d)); });
        TAbsEleve1 dialog(sources());
        return dialog.showModal();
    }

    // Reads the table's current row, so what the dialog has set is visible before any post.
    QString field(const QString &name) { return Data1->AbsEleves.field(name).asString(); }
    // Empty texts keep their place: eight entries give seven bars, and "|||||||" means that all
    // are empty.
    static QString names(TAbsEleve1 &d)
    {
        QStringList out;
        for (int i = 0; i < 8; ++i)
            out << d.c[size_t(i)]->text();
        return out.join(u("|"));
    }
    // Eight digits with hour 1 on the left; enabled selects whether they tell which boxes can be
    // ticked or which are ticked.
    static QString boxes(TAbsEleve1 &d, bool enabled)
    {
        QString out;
        for (int i = 0; i < 8; ++i) {
            const bool on = enabled ? d.h[size_t(i)]->isEnabled() : d.h[size_t(i)]->isChecked();
            out += on ? QLatin1Char('1') : QLatin1Char('0');
        }
        return out;
    }

    QString mat;
};

TEST_F(AbsenceDialogTest, ANewAbsenceTakesTheSubjectsOfTheClassOnItsWeekday)
{
    const int result = newAbsence(sunday, [&](TAbsEleve1 &d) {
        EXPECT_EQ(names(d), u("رياض|عرب|فرنس||عل/تك||ت.بد|"));
        // The six lesson hours are offered, the subject without a short name included.
        EXPECT_EQ(boxes(d, true), u("11101110"));
        // A full day is selected and nothing is ticked yet.
        EXPECT_TRUE(d.J->isChecked());
        EXPECT_EQ(boxes(d, false), u("00000000"));
        EXPECT_EQ(d.h[0]->text(), u("08-09"));
        // A part of the day replaces the ticks of the one before: 11100000, then 00001110 with
        // nothing left of the first, and the full day gives both together, 11101110.
        d.m->click();
        EXPECT_EQ(boxes(d, false), u("11100000"));
        d.s->click();
        EXPECT_EQ(boxes(d, false), u("00001110"));
        d.J->click();
        EXPECT_EQ(boxes(d, false), u("11101110"));
        d.OK->click();
    });
    EXPECT_EQ(result, ui::ModalResult::Ok);
    db::Table &a = Data1->AbsEleves;
    // OK only fills the fields of the row; storing it is left to the caller's post.
    EXPECT_EQ(a.state(), db::State::Insert);
    EXPECT_EQ(field(u("Dure")), u("يوم كامل"));
    EXPECT_EQ(a.field(u("TP")).asInteger(), 0);
    for (int hour = 1; hour <= 8; ++hour) {
        // Hours 4 and 8 have no lesson for this class on Sunday, so even a full day leaves them
        // false.
        const bool lesson = hour != 4 && hour != 8;
        EXPECT_EQ(a.field(QStringLiteral("H%1").arg(hour)).asBoolean(), lesson) << hour;
    }
    EXPECT_EQ(field(u("C1")), u("رياض"));
    EXPECT_EQ(field(u("C4")), QString());
    a.post();
    EXPECT_EQ(school->count(u("Abs"), {{"Mat", mat}, {"Dure", u("يوم كامل")}}), 1);
    // Closed: the timetable view is back on its usual link.
    EXPECT_FALSE(Data1->XTmp1.isActive());
    EXPECT_EQ(Data1->XTmp1.masterSource(), &Data1->S_classes3);
    EXPECT_TRUE(Data1->XTmp1.filter().isEmpty());
}

// A click on a box's or a radio's mark: at its start, on the right in a right-to-left window.
void clickBox(QWidget *box)
{
    // The click lands 6 pixels inside the edge that carries the mark: in a box 100 wide, x is 94
    // right-to-left and 6 otherwise.
    const int y = box->height() / 2;
    testsupport::click(box, box->isRightToLeft() ? QPoint(box->width() - 6, y) : QPoint(6, y));
}

// A whole part of the day is stored with the hours choosing it ticks, the full day chosen as
// the dialog opens included; only lessons store the hours ticked by hand.
TEST_F(AbsenceDialogTest, AWholePartOfTheDayIsStoredWithItsHours)
{
    // The expected hours are written with hour 1 on the left. Saturday 5 October has no lesson in
    // the timetable, and a full day then stores all eight hours instead of none.
    const struct
    {
        const char *name;
        QDate day;
        std::function<QWidget *(TAbsEleve1 &)> clicked; // none: OK at once
        int tp;
        const char *hours;
        const char *dure;
    } cases[] = {
        {"full day as opened", sunday, nullptr, 0, "11101110", "يوم كامل"},
        {"full day, no lesson that day", sunday.addDays(-1), nullptr, 0, "11111111",
         "يوم كامل"},
        {"morning", sunday, [](TAbsEleve1 &d) -> QWidget * { return d.m; }, 1, "11100000",
         "الفترة الصباحية"},
        {"afternoon", sunday, [](TAbsEleve1 &d) -> QWidget * { return d.s; }, 2, "00001110",
         "الفترة المسائية"},
        {"one lesson by hand", sunday, [](TAbsEleve1 &d) -> QWidget * { return d.h[1]; }, 3,
         "01000000", " 09-10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newAbsence(c.day, [&](TAbsEleve1 &d) {
            testsupport::showActive(&d);
            if (c.clicked)
                clickBox(c.clicked(d));
            testsupport::click(d.OK);
        });
        db::Table &a = Data1->AbsEleves;
        ASSERT_EQ(a.state(), db::State::Insert);
        a.post();
        // The number is taken after the post and used to look the stored row up, so the checks
        // below do not rest on what the table still holds in memory.
        const QVariant num = a.field(u("NumAbs")).value();
        QString hours;
        for (int hour = 1; hour <= 8; ++hour) {
            const QVariant h = school->value(u("Abs"), QStringLiteral("H%1").arg(hour),
                                             {{"NumAbs", num}});
            hours += h.toBool() ? QLatin1Char('1') : QLatin1Char('0');
        }
        EXPECT_EQ(hours, u(c.hours));
        EXPECT_EQ(school->value(u("Abs"), u("TP"), {{"NumAbs", num}}).toInt(), c.tp);
        EXPECT_EQ(school->value(u("Abs"), u("Dure"), {{"NumAbs", num}}).toString(), u(c.dure));
        // The next case must start with no absence. The delete goes past the table, hence the
        // refresh that makes it drop the row.
        school->database().execSql(u("delete from Abs"));
        a.refresh();
    }
}

TEST_F(AbsenceDialogTest, LessonHoursTickedByHandAreStoredWithTheirLabels)
{
    newAbsence(sunday, [&](TAbsEleve1 &d) {
        d.m->click();
        // A box ticked by hand selects lesson hours and keeps what was ticked.
        d.h[6]->click();
        EXPECT_TRUE(d.C->isChecked());
        EXPECT_EQ(boxes(d, false), u("11100010"));
        d.h[0]->click();
        EXPECT_EQ(boxes(d, false), u("01100010"));
        // A subject corrected by hand stays for a ticked hour; an unticked hour loses its name.
        d.c[1]->setText(u("عربية"));
        d.OK->click();
    });
    db::Table &a = Data1->AbsEleves;
    // A space goes before each label, the first included, so the leading one belongs to the stored
    // text. Hours 2, 3 and 7 are the ones still ticked.
    EXPECT_EQ(field(u("Dure")), u(" 09-10 10-11 15-16"));
    EXPECT_EQ(a.field(u("TP")).asInteger(), 3);
    EXPECT_EQ(field(u("C1")), QString());
    EXPECT_EQ(field(u("C2")), u("عربية"));
    EXPECT_EQ(field(u("C3")), u("فرنس"));
    EXPECT_EQ(field(u("C7")), u("ت.بد"));
    EXPECT_FALSE(a.field(u("H1")).asBoolean());
    EXPECT_TRUE(a.field(u("H7")).asBoolean());
    a.post();

    // Changed later: the dialog opens on the lesson hours stored, without unticking them.
    ASSERT_TRUE(a.locate(u("Mat"), mat));
    // The stored row has to be in edit, since the dialog does not write to a row that is only
    // browsed.
    a.edit();
    show([&](TAbsEleve1 &d) {
        EXPECT_TRUE(d.C->isChecked());
        EXPECT_EQ(boxes(d, false), u("01100010"));
        // Choosing lesson hours again unticks everything.
        d.J->click();
        // The full day chosen just before has ticked 11101110, so the zeros below can only come
        // from this click.
        d.C->click();
        EXPECT_EQ(boxes(d, false), u("00000000"));
    });
    a.cancel();
}

TEST_F(AbsenceDialogTest, AFridayStartClearsTheSubjectsAndLeavesTheBoxes)
{
    newAbsence(sunday, [&](TAbsEleve1 &d) {
        EXPECT_EQ(boxes(d, true), u("11101110"));
        // The return date is left: the subjects still follow the start date's weekday.
        d.DateFin->setFocus();
        // The 7th is a Monday, whose only lesson is at hour 8: had the return date been followed,
        // the names would read "|||||||رسم".
        Data1->AbsEleves.field(u("DateFin")).setAsDate(QDate(2024, 10, 7));
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(d.DateFin, &out);
        EXPECT_EQ(names(d), u("رياض|عرب|فرنس||عل/تك||ت.بد|"));
        // Friday 4 October: no lessons.
        Data1->AbsEleves.field(u("DateAbs")).setAsDate(QDate(2024, 10, 4));
        // The field was set from code, so the focus-out event is sent by hand: it stands for the
        // user leaving the date, the moment at which the subjects are read again.
        QApplication::sendEvent(d.DateAbs, &out);
        EXPECT_EQ(names(d), u("|||||||"));
        EXPECT_EQ(boxes(d, true), u("11101110"));
        // Monday 7 October: the one lesson of that day.
        Data1->AbsEleves.field(u("DateAbs")).setAsDate(QDate(2024, 10, 7));
        QApplication::sendEvent(d.DateAbs, &out);
        EXPECT_EQ(names(d), u("|||||||رسم"));
        EXPECT_EQ(boxes(d, true), u("00000001"));
    });
    Data1->AbsEleves.cancel();
}

TEST_F(AbsenceDialogTest, JustifyingClosesTheAbsenceAndUnjustifyingReopensIt)
{
    struct Case
    {
        QDate start;
        QDate entered; // invalid: none
        int choice;    // 0 unjustified, 1 justified
        QDate expected;
        const char *what;
    };
    // Tuesday 8 October. The justified cases without a date entered fit one rule: the later of the
    // start and yesterday, moved back a day if it is a Friday. A start on the 1st gives the 8th,
    // and one on Friday the 11th gives the 10th, the day before the start itself.
    const QDate yesterday = today.addDays(-1);
    const Case cases[] = {
        {QDate(2024, 10, 1), {}, 1, yesterday, "started before today: back yesterday"},
        {today, {}, 1, today, "starts today: back the same day"},
        {QDate(2024, 10, 10), {}, 1, QDate(2024, 10, 10), "starts later: its own day"},
        {QDate(2024, 10, 11), {}, 1, QDate(2024, 10, 10), "a Friday return is the Thursday"},
        {QDate(2024, 10, 1), QDate(2024, 10, 3), 1, QDate(2024, 10, 3), "a date entered stays"},
        {QDate(2024, 10, 1), QDate(2024, 10, 3), 0, {}, "unjustified: reopened"},
    };
    for (const Case &c : cases) {
        db::Table &a = Data1->AbsEleves;
        a.insert();
        a.field(u("DateAbs")).setAsDate(c.start);
        if (c.entered.isValid())
            a.field(u("DateFin")).setAsDate(c.entered);
        show([&](TAbsEleve1 &d) {
            // The choice is also the index among the group's radio buttons in child order, so the
            // unjustified one must come first.
            d.ABS->findChildren<QRadioButton *>().at(c.choice)->click();
        });
        // The dialog was closed with Cancel, yet the row keeps what the choice wrote until the
        // caller cancels it. In the reopened case both sides are invalid dates, which compare
        // equal.
        EXPECT_EQ(a.field(u("DateFin")).asDate(), c.expected) << c.what;
        EXPECT_EQ(field(u("ABS")), c.choice ? u("مبرر") : u("غير مبرر")) << c.what;
        a.cancel();
    }
}

TEST_F(AbsenceDialogTest, WithoutAStartDateOkKeepsTheDialogOpen)
{
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &d = dynamic_cast<TAbsEleve1 &>(dialog);
        // Cleared with the dialog already open, so that OK itself meets the missing date.
        Data1->AbsEleves.field(u("DateAbs")).clear();
        d.OK->click();
        EXPECT_TRUE(d.isVisible());
    });
    // Queued before showModal, because the message comes up while the dialog is still open and
    // showModal has not returned.
    script.answerMessage();
    Data1->AbsEleves.insert();
    TAbsEleve1 dialog(sources());
    EXPECT_EQ(dialog.showModal(), ui::ModalResult::Cancel);
    // Requests are kept in the order they came up: the dialog first, then the message raised by
    // OK.
    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_EQ(script.requests()[1].text, u("يجب أولا إدخال تاريخ بداية الغياب"));
    // The caller cancels: nothing stored.
    Data1->AbsEleves.cancel();
    EXPECT_EQ(school->count(u("Abs")), 0);
}

TEST_F(AbsenceDialogTest, ARowNotBeingEditedIsLeftAlone)
{
    school->addAbsence(mat, {{"DateAbs", sunday}, {"TP", 2}, {"Dure", u("الفترة المسائية")}});
    // The absence was added behind the table's back, so it has to be read again before the dialog
    // can show it.
    Data1->AbsEleves.refresh();
    ASSERT_FALSE(Data1->AbsEleves.isEmpty());
    const int result = show([&](TAbsEleve1 &d) {
        EXPECT_TRUE(d.s->isChecked());
        d.OK->click();
        EXPECT_TRUE(d.isVisible());
    });
    // Cancel is the scripted answer: OK neither closed the dialog nor wrote to the row, which is
    // still in browse.
    EXPECT_EQ(result, ui::ModalResult::Cancel);
    EXPECT_EQ(Data1->AbsEleves.state(), db::State::Browse);
    EXPECT_EQ(school->count(u("Abs"), {{"Dure", u("الفترة المسائية")}}), 1);
}

// A plain test, as the function is static and needs no login. The group flag gives 20 and 30 the
// same name but leaves 40 with its own, and codes without a short name, such as 110 or 0, give an
// empty text.
TEST(AbsenceTexts, ShortSubjectNames)
{
    const std::tuple<int, bool, const char *> cases[] = {
        {10, false, "رياض"}, {20, false, "علوم"}, {20, true, "عل/تك"}, {30, false, "تكنو"},
        {30, true, "عل/تك"}, {40, true, "عرب"},   {41, false, "ت.إس"}, {52, false, "إجتم"},
        {51, false, "ت.مد"}, {70, false, "إنجلز"}, {1000, false, "إستد"}, {110, false, ""},
        {0, false, ""}};
    for (const auto &[code, group, name] : cases)
        EXPECT_EQ(TAbsEleve1::shortSubjectName(code, group), QString::fromUtf8(name)) << code;
}

} // namespace

namespace {

// "الأيام" follows the dates as they are typed: an open absence counts to today, a closed one
// to its return.
TEST_F(AbsenceDialogTest, TheDaysFollowTheDatesTyped)
{
    // The counts are worked out from the machine's real date, not from the fixture's fixed one.
    // Both end days count: an absence open since four days ago makes 5, and a return on the day
    // after the start makes 2.
    const QDate now = QDate::currentDate();
    const QDate start = now.addDays(-4);
    newAbsence(now, [&](TAbsEleve1 &d) {
        testsupport::showActive(&d);
        EXPECT_EQ(d.NombreJ->text(), u("1"));
        testsupport::click(d.DateAbs);
        // The date is typed as eight digits without separators, and Tab then leaves the field so
        // that the entry is taken.
        testsupport::type(start.toString(u("ddMMyyyy")));
        testsupport::key(Qt::Key_Tab);
        EXPECT_EQ(d.NombreJ->text(), u("5"));
        testsupport::click(d.DateFin);
        testsupport::type(start.addDays(1).toString(u("ddMMyyyy")));
        testsupport::key(Qt::Key_Tab);
        EXPECT_EQ(d.NombreJ->text(), u("2"));
    });
}

} // namespace
