/*
 * Takes admissions through their window, from the new entry to the final registration, the change
 * of regime and the printed document. A test adds its rows with admission(), logs in and opens the
 * window with open(), moves to a row with at(), then queues its answers and clicks a button. The
 * answers must be queued before the click, because dialogs and messages come up while it is being
 * handled. Results are read back from Entrees, Eleves and Sorties, and often the table's state
 * too, since a refused or failed operation must leave Entrees in browse.
 */
#include "MovesTest.h"
#include "tests/support/UserInput.h"

#include "platform/ui/DbEdit.h"
#include "pupils/ConfDiag1.h"
#include "pupils/DgEntr1.h"
#include "pupils/Entrees1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class AdmissionsTest : public MovesTest
{
protected:
    qint64 admission(const testsupport::Row &fields)
    {
        // By default a transfer into level 2, class 1, dated 15 November and not yet final. A
        // field given by the test replaces the default of the same name.
        testsupport::Row row{{"Niv", 2},          {"NumClass", 1},   {"Nom", u("بن عمر")},
                             {"Prenom", u("سليم")}, {"Ness", u("D")},  {"Sex", u("ذكر")},
                             {"Sys", 1},          {"Sys0", 0},       {"Valid", false},
                             {"Dtness", QDate(2011, 3, 4)},          {"DernierEts", 3},
                             {"DateEntree", QDate(2024, 11, 15)}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        // The returned key is what tests pass to at() to find the admission again.
        return school->insert(u("Entrees"), row);
    }

    TEntrees1 &open()
    {
        // EXPECT is used because the ASSERT macros return without a value and so do not compile in
        // a function returning a reference. This call also logs in, so a test that opens the
        // window again closes the program first.
        EXPECT_EQ(login(), ui::ModalResult::Ok);
        EXPECT_TRUE(shell::isWired(u("Scol05Click")));
        shell::mainCommands()->run(u("Scol05Click"));
        EXPECT_NE(Entrees1, nullptr);
        return *Entrees1;
    }

    void at(qint64 nl)
    {
        // The window opens on a view limited by date, where an admission of 30 September would not
        // be found; the view of all rows comes first so that locate can reach it.
        Entrees1->RadioAll->click();
        // A failure returns from this helper only; the calling test goes on.
        ASSERT_TRUE(Data1->Entrees.locate(u("Nl"), nl));
    }
};

TEST_F(AdmissionsTest, TransferAfterOctoberGetsTheNextFreeCodeAndRegisterNumber)
{
    // The highest running number is 2, at another level: the candidate is 3. Its code at
    // level 2 ("23/0003") belongs to a departure, so the pupil gets the next one.
    pupil(u("24/0001"), 1, 1, 1, 5);
    // The code starts with the year of entry into level 1: 24 for level 1, 23 for level 2, 22 for
    // level 3. The highest register number is this pupil's 7, so the new pupil gets 8.
    pupil(u("22/0002"), 3, 1, 2, 7);
    school->insert(u("Sorties"), {{"Mat", u("23/0003")}, {"Niv", 2}, {"Num", 3}});
    const qint64 nl = admission({{"ObsEntree", u("تحويل عائلي")}, {"AvisEntree", u("موافق")}});
    TEntrees1 &w = open();
    at(nl);

    // Filled while the confirmation is open and compared after the click, when the dialog may be
    // gone.
    QStringList shown;
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok, [&](QDialog &d) {
        auto &c = dynamic_cast<TConfDiag1 &>(d);
        shown << c.Mat->text() << c.Ordre->text() << c.DateLabel->text() << c.DateEdit->text();
    });
    script.answerMessage();
    w.FinalBtn->click();

    EXPECT_EQ(shown, (QStringList{u("23/0004"), u("8"), u("تاريخ الدخول"), u("15/11/2024")}));
    // The run of spaces and the carriage return belong to the message, which is compared exactly.
    EXPECT_EQ(script.requests().back().text,
              u("تم تسجيل التلميذ بنجاح               \rعليك بإدخال بقية المعلومات المتعلقة به "
                "ضمن ملف التلميذ"));
    const testsupport::Row newPupil{{"Mat", u("23/0004")}};
    ASSERT_EQ(school->count(u("Eleves"), newPupil), 1);
    // The running number follows the code that was skipped: 4 with "23/0004", not the first
    // candidate 3.
    EXPECT_EQ(value("Eleves", "Num", newPupil).toInt(), 4);
    EXPECT_EQ(value("Eleves", "Ordre", newPupil).toInt(), 8);
    EXPECT_EQ(value("Eleves", "Niv", newPupil).toInt(), 2);
    EXPECT_EQ(value("Eleves", "Nom", newPupil).toString(), u("بن عمر"));
    EXPECT_EQ(value("Eleves", "DateEntree", newPupil).toString(), u("2024-11-15"));
    EXPECT_EQ(value("Eleves", "Dtness", newPupil).toString(), u("2011-03-04"));
    EXPECT_EQ(value("Eleves", "DernierEts", newPupil).toInt(), 3);
    EXPECT_EQ(value("Eleves", "ObsEntree", newPupil).toString(), u("تحويل عائلي"));
    // The new-pupil defaults of the data module apply.
    EXPECT_EQ(value("Eleves", "Natio", newPupil).toString(), u("جزائرية"));
    EXPECT_EQ(value("Eleves", "Redoublant", newPupil).toString(), u("لا"));
    const testsupport::Row row{{"Nl", nl}};
    // The admission receives the same code and numbers as the pupil, so the two rows can be
    // matched later.
    EXPECT_TRUE(value("Entrees", "Valid", row).toBool());
    EXPECT_EQ(value("Entrees", "Mat", row).toString(), u("23/0004"));
    EXPECT_EQ(value("Entrees", "Num", row).toInt(), 4);
    EXPECT_EQ(value("Entrees", "Ordre", row).toInt(), 8);
    EXPECT_EQ(Data1->Entrees.state(), db::State::Browse);

    // A second time: refused, nothing changes.
    ui::ScriptedInteraction again;
    again.answerMessage();
    w.FinalBtn->click();
    EXPECT_EQ(again.requests().at(0).text, u("هذا التلميذ مسجل نهائيا من قبل"));
    // The two pupils set up by the test and the one admitted: the second click added none.
    EXPECT_EQ(school->count(u("Eleves")), 3);
}

TEST_F(AdmissionsTest, TransferBeforeOctoberTakesTheYearsEntryDateAndKeepsItsNumber)
{
    // The entry date of 30 September falls before the cut, so the pupil is stored with this date
    // instead. Ordre 33 is already on the admission and is kept; the next free one would have been
    // 6. At level 1 the highest running number is 1, hence the code "24/0002".
    school->database().execSql(u("update Prefers set DateEntree='2024-09-08'"));
    pupil(u("24/0001"), 1, 1, 1, 5);
    // 1 October itself is after the cut; the day before is not.
    const qint64 before = admission({{"DateEntree", QDate(2024, 9, 30)}, {"Ordre", 33},
                                     {"Niv", 1}});
    TEntrees1 &w = open();
    at(before);
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok).answerMessage();
    w.FinalBtn->click();
    const testsupport::Row newPupil{{"Mat", u("24/0002")}};
    ASSERT_EQ(school->count(u("Eleves"), newPupil), 1);
    EXPECT_EQ(value("Eleves", "Ordre", newPupil).toInt(), 33);
    EXPECT_EQ(value("Eleves", "DateEntree", newPupil).toString(), u("2024-09-08"));
}

TEST_F(AdmissionsTest, CancelledConfirmationLeavesTheAdmissionWithoutCodeOrNumber)
{
    const qint64 nl = admission({});
    TEntrees1 &w = open();
    at(nl);
    ui::ScriptedInteraction script;
    // The confirmation proposes a code and a number before the user answers. After Cancel neither
    // may remain on the admission, which is why both are checked for null below.
    script.answerModal(ui::ModalResult::Cancel);
    w.FinalBtn->click();
    const testsupport::Row row{{"Nl", nl}};
    EXPECT_FALSE(value("Entrees", "Valid", row).toBool());
    EXPECT_TRUE(value("Entrees", "Mat", row).isNull());
    EXPECT_TRUE(value("Entrees", "Num", row).isNull());
    EXPECT_EQ(school->count(u("Eleves")), 0);
    EXPECT_EQ(Data1->Entrees.state(), db::State::Browse);
}

TEST_F(AdmissionsTest, FailureHalfWayLeavesNoPupilAndTheAdmissionAsItWas)
{
    pupil(u("24/0001"), 1, 1, 1, 5);
    const qint64 nl = admission({});
    // The pupil is written, then marking the admission final fails.
    failOn("before update of Valid", "Entrees");
    TEntrees1 &w = open();
    at(nl);
    ui::ScriptedInteraction script;
    // The confirmation is accepted, then the injected failure takes the error answer. The single
    // pupil counted afterwards is the one set up above: the new one was undone together with the
    // failed update.
    script.answerModal(ui::ModalResult::Ok).answerError();
    w.FinalBtn->click();
    EXPECT_EQ(script.requests().size(), 2);
    EXPECT_EQ(school->count(u("Eleves")), 1);
    const testsupport::Row row{{"Nl", nl}};
    EXPECT_FALSE(value("Entrees", "Valid", row).toBool());
    EXPECT_TRUE(value("Entrees", "Mat", row).isNull());
    EXPECT_TRUE(value("Entrees", "Num", row).isNull());
    EXPECT_EQ(Data1->Entrees.state(), db::State::Browse);
    // The row held by the table is checked as well as the stored one, since a code left in memory
    // could be written by a later post.
    EXPECT_TRUE(Data1->Entrees.field(u("Mat")).isNull());
}

TEST_F(AdmissionsTest, ChangeOfRegimeAppliesTheRegimeAndOffersTheExitDocument)
{
    // The pupil's class and regime match the admission below, in which Sys2 is the regime he
    // leaves and Sys the one he takes: 1 becomes 3.
    pupil(u("24/0001"), 1, 2, 1, 5, {{"Sys", 1}});
    pupil(u("24/0002"), 1, 1, 2, 9);
    // The highest exit number so far is 4, so the document made by this test must be number 5.
    school->insert(u("Sorties"), {{"Mat", u("21/0001")}, {"NumSortie", 4},
                                  {"DateSortie", QDate(2024, 10, 5)}});
    const qint64 nl = admission({{"Sys0", 1}, {"Mat", u("24/0001")}, {"Niv", 1},
                                 {"NumClass", 2}, {"Sys2", 1}, {"Sys", 3},
                                 {"ObsEntree", u("طلب الولي")}});
    TEntrees1 &w = open();
    at(nl);
    ui::ScriptedInteraction script;
    // Yes accepts the offer of an exit document. The two messages after it give the document's
    // number, then the success of the change.
    script.answerMessage(ui::Button::Yes).answerMessage().answerMessage();
    w.FinalBtn->click();
    ASSERT_EQ(script.requests().size(), 3);
    EXPECT_EQ(script.requests()[1].text, u("تم إنجاز وثيقة الخروج رقم :5"));
    EXPECT_EQ(script.requests()[2].text, u("تم تغيير نظام  التلميذ بنجاح"));
    const testsupport::Row thePupil{{"Mat", u("24/0001")}};
    EXPECT_EQ(value("Eleves", "Sys", thePupil).toInt(), 3);
    // A change of regime also gives the pupil a new register number: the other pupil holds 9, so
    // his goes from 5 to 10.
    EXPECT_EQ(value("Eleves", "Ordre", thePupil).toInt(), 10);
    EXPECT_TRUE(value("Entrees", "Valid", {{"Nl", nl}}).toBool());
    const testsupport::Row exitDoc{{"Mat", u("24/0001")}};
    ASSERT_EQ(school->count(u("Sorties"), exitDoc), 1);
    // The document is filled from the admission: the three regime fields are copied, the entry
    // date of 15 November becomes the exit date, the entry remark becomes the exit remark, and it
    // is valid at once.
    EXPECT_EQ(value("Sorties", "NumSortie", exitDoc).toInt(), 5);
    EXPECT_EQ(value("Sorties", "Sys0", exitDoc).toInt(), 1);
    EXPECT_EQ(value("Sorties", "Sys2", exitDoc).toInt(), 1);
    EXPECT_EQ(value("Sorties", "Sys", exitDoc).toInt(), 3);
    EXPECT_EQ(value("Sorties", "DateSortie", exitDoc).toString(), u("2024-11-15"));
    EXPECT_EQ(value("Sorties", "ObsSortie", exitDoc).toString(), u("طلب الولي"));
    EXPECT_TRUE(value("Sorties", "Valid", exitDoc).toBool());
}

// The exit document that goes with a change of regime refused as it is stored: the user is
// told why, and the departures are not left with the document half made, in insert where
// nothing would store or drop it.
TEST_F(AdmissionsTest, AnExitDocumentRefusedIsToldAndLeftNowhere)
{
    pupil(u("24/0001"), 1, 2, 1, 5, {{"Sys", 1}});
    const qint64 nl = admission({{"Sys0", 1}, {"Mat", u("24/0001")}, {"Niv", 1},
                                 {"NumClass", 2}, {"Sys2", 1}, {"Sys", 3}});
    // Only inserts into Sorties fail, so the writes to the pupil and the admission that come
    // before the document still go through.
    failOn("before insert", "Sorties");
    TEntrees1 &w = open();
    at(nl);
    ui::ScriptedInteraction script;
    script.answerMessage(ui::Button::Yes).answerError();
    testsupport::click(w.FinalBtn);
    // The question and the error, and nothing more: no message of success follows a document that
    // was refused.
    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_EQ(script.requests()[1].kind, ui::Request::Kind::Error);
    EXPECT_FALSE(script.requests()[1].text.isEmpty());
    EXPECT_EQ(Data1->Sorties.state(), db::State::Browse);
    EXPECT_EQ(school->count(u("Sorties"), {{"Mat", u("24/0001")}}), 0);
    // The change of regime itself stands, stored before the document was offered.
    EXPECT_EQ(value("Eleves", "Sys", {{"Mat", u("24/0001")}}).toInt(), 3);
    EXPECT_TRUE(value("Entrees", "Valid", {{"Nl", nl}}).toBool());
}

TEST_F(AdmissionsTest, ChangeOfRegimeWithItsExitDocumentOnlySaysSo)
{
    pupil(u("24/0001"), 1, 2, 1, 5, {{"Sys", 1}});
    // This departure has the pupil's code, the same Sys0 and the admission's own date, so the
    // document counts as already made: no question is asked, and the single queued answer is for
    // the message of success.
    school->insert(u("Sorties"), {{"Mat", u("24/0001")}, {"Sys0", 1},
                                  {"DateSortie", QDate(2024, 11, 15)}});
    const qint64 nl = admission({{"Sys0", 1}, {"Mat", u("24/0001")}, {"Niv", 1},
                                 {"NumClass", 2}, {"Sys2", 1}, {"Sys", 2}});
    TEntrees1 &w = open();
    at(nl);
    ui::ScriptedInteraction script;
    script.answerMessage();
    w.FinalBtn->click();
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].text, u("تم تغيير نظام  التلميذ بنجاح"));
    EXPECT_EQ(value("Eleves", "Sys", {{"Mat", u("24/0001")}}).toInt(), 2);
    EXPECT_EQ(school->count(u("Sorties")), 1);
}

// A change of regime whose pupil is not on the roll in his class (gone, or in another class):
// nothing is asked or done, and the user is told why.
TEST_F(AdmissionsTest, AChangeOfRegimeForAPupilNotOnTheRollIsToldAndNothingIsDone)
{
    // The admission names class 2 and is added once, before the loop. It stays usable in the
    // second round because the first must leave it untouched.
    const qint64 nl = admission({{"Sys0", 1}, {"Mat", u("24/0001")}, {"Niv", 1},
                                 {"NumClass", 2}, {"Sys2", 1}, {"Sys", 3}});
    // Class 0 stands for no pupil at all; class 1 puts him in the right level but not in the class
    // the admission names.
    for (const int numClass : {0, 1}) {
        SCOPED_TRACE(numClass == 0 ? "gone" : "in another class");
        school->database().execSql(u("delete from Eleves"));
        if (numClass != 0)
            pupil(u("24/0001"), 1, numClass, 1, 5, {{"Sys", 1}});
        TEntrees1 &w = open();
        at(nl);
        ui::ScriptedInteraction script;
        script.answerMessage();
        testsupport::click(w.FinalBtn);
        ASSERT_EQ(script.requests().size(), 1);
        EXPECT_EQ(script.requests()[0].icon, ui::Icon::Error);
        EXPECT_EQ(script.requests()[0].text,
                  u("لم يغير نظام التلميذ: لا يوجد تلميذ رمزه «24/0001» في قسمه"));
        EXPECT_FALSE(value("Entrees", "Valid", {{"Nl", nl}}).toBool());
        // The date is checked along with the final mark, as a refusal must not alter any of the
        // admission's own values.
        EXPECT_EQ(value("Entrees", "DateEntree", {{"Nl", nl}}).toString(), u("2024-11-15"));
        EXPECT_EQ(Data1->Entrees.state(), db::State::Browse);
        EXPECT_EQ(school->count(u("Sorties")), 0);
        EXPECT_EQ(school->count(u("Eleves")), numClass == 0 ? 0 : 1);
        if (numClass != 0)
            EXPECT_EQ(value("Eleves", "Sys", {{"Mat", u("24/0001")}}).toInt(), 1);
        // Each round logs in and opens the window anew, so the program has to be closed before the
        // next one.
        closeProgram();
    }
}

TEST_F(AdmissionsTest, NewAdmissionProposesTheNumberAfterTheHighestWhateverTheView)
{
    // The highest number belongs to a September admission, which the view opened in November does
    // not list. Counting only the rows in view would propose 4; the right proposal is 8.
    admission({{"NumEntree", 7}, {"DateEntree", QDate(2024, 9, 20)}});
    admission({{"NumEntree", 3}, {"DateEntree", QDate(2024, 10, 1)}});
    TEntrees1 &w = open();
    // November: the view after 1 October, which lists 1 October itself.
    EXPECT_TRUE(w.RadioAfter->isChecked());
    EXPECT_EQ(w.TotalLabel->text(), u("1"));
    w.RadioBefore->click();
    EXPECT_EQ(w.TotalLabel->text(), u("1"));
    w.RadioAfter->click();

    struct Case
    {
        bool after;
        int kind;
        int number; // stored entry number, -1 for none
    };
    // One case per period and kind: after 1 October the proposed number 8 is stored, while before
    // it the number is hidden and none is stored, written here as -1.
    const Case cases[] = {{true, 0, 8}, {false, 1, -1}};
    for (const Case &c : cases) {
        QString proposed;
        bool numberShown = false;
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Ok, [&](QDialog &d) {
            auto &dialog = dynamic_cast<TDgEntr1 &>(d);
            // Read before any choice is clicked, so it is the proposal as the dialog opens.
            proposed = dialog.numberText();
            (c.after ? dialog.After : dialog.Before)->click();
            // isVisibleTo asks whether the field would show with the dialog, so the answer does
            // not depend on the dialog itself being on screen.
            numberShown = dialog.Num->isVisibleTo(&dialog);
            (c.kind ? dialog.Kind1 : dialog.Kind0)->click();
        });
        w.NewBtn->click();
        EXPECT_EQ(proposed, u("8"));
        EXPECT_EQ(numberShown, c.after);
        db::Table &rows = Data1->Entrees;
        EXPECT_EQ(rows.state(), db::State::Insert);
        EXPECT_EQ(rows.field(u("Sys0")).asInteger(), c.kind);
        // The new row takes the program's date, set to 20 November by the fixture, whichever
        // period was chosen.
        EXPECT_EQ(rows.field(u("DateEntree")).asDate(), QDate(2024, 11, 20));
        const db::Field &number = rows.field(u("NumEntree"));
        EXPECT_EQ(number.isNull() ? -1 : int(number.asInteger()), c.number);
        EXPECT_FALSE(w.NewBtn->isEnabled());
        EXPECT_TRUE(w.PostBtn->isEnabled());
        // A change of regime takes the pupil's identity: the previous school is not his.
        EXPECT_EQ(w.SchoolPicker->isEnabled(), c.kind == 0);
        EXPECT_EQ(w.PupilPicker->isEnabled(), c.kind == 1);
        // Drops the inserted row, so that the next case starts from browse with 7 still the
        // highest number.
        w.CancelBtn->click();
    }
}

TEST_F(AdmissionsTest, DeleteAsksWithTheEntryNumber)
{
    const qint64 nl = admission({{"NumEntree", 12}});
    TEntrees1 &w = open();
    at(nl);
    ui::ScriptedInteraction script;
    // One answer for each click on delete: No must keep the row, and Yes must then remove it.
    script.answerMessage(ui::Button::No).answerMessage(ui::Button::Yes);
    w.DeleteBtn->click();
    EXPECT_EQ(school->count(u("Entrees")), 1);
    w.DeleteBtn->click();
    EXPECT_EQ(script.requests()[0].text, u("هل تريد فعللا حذف التلميذ رقم  \"12\"  "));
    EXPECT_EQ(school->count(u("Entrees")), 0);
}

TEST_F(AdmissionsTest, DocumentOfOneAdmissionSeesItAloneThenTheViewComesBack)
{
    admission({{"NumEntree", 1}});
    const qint64 second = admission({{"NumEntree", 2}});
    admission({{"NumEntree", 3}});
    QList<int> seen;
    // A print not given leaves its button disabled.
    TEntrees1::setPrint(TEntrees1::Print::TransferCard, {});
    // The print is set on the class, not on a window, and it captures a local list by reference.
    // It records how many rows the document sees and which one is current.
    TEntrees1::setPrint(TEntrees1::Print::EntryDocument, [&](TEntrees1 &) {
        seen << Data1->Entrees.recordCount() << int(Data1->Entrees.field(u("Nl")).asInteger());
    });
    TEntrees1 &w = open();
    EXPECT_TRUE(w.printButtons.at(4)->isEnabled());
    EXPECT_FALSE(w.printButtons.at(3)->isEnabled());
    ASSERT_TRUE(Data1->Entrees.locate(u("Nl"), second));
    w.printButtons.at(4)->click();
    // Removed before the list goes out of scope; otherwise a later print would write to a list
    // that no longer exists.
    TEntrees1::setPrint(TEntrees1::Print::EntryDocument, {});
    // One row in view, and it is the one selected: the print ran while the other two admissions
    // were hidden.
    EXPECT_EQ(seen, (QList<int>{1, int(second)}));
    EXPECT_EQ(Data1->Entrees.recordCount(), 3);
    EXPECT_EQ(Data1->Entrees.field(u("Nl")).asInteger(), second);
    EXPECT_TRUE(w.RadioAfter->isChecked());
}

// Its regime boxes list the regimes and show the admission's own.
TEST_F(AdmissionsTest, TheRegimeBoxesListTheRegimesAndShowTheStoredOnes)
{
    // Two different regimes, neither of them the first in the list, so a box left on the first
    // entry or showing the other's value is noticed.
    const qint64 nl = admission({{"Sys", 2}, {"Sys2", 3}});
    TEntrees1 &w = open();
    at(nl);
    const auto boxes = regimeBoxes(w);
    ASSERT_EQ(boxes.size(), 2);
    QStringList shown;
    for (const auto &[items, current] : boxes) {
        EXPECT_EQ(items, QStringList({u("خارجي"), u("نصف داخلي"), u("داخلي")}));
        shown << current;
    }
    // The order in which the boxes are found says nothing of which field each one edits, so the
    // texts are sorted and compared as a pair.
    shown.sort();
    EXPECT_EQ(shown, QStringList({u("داخلي"), u("نصف داخلي")}));
}

} // namespace
