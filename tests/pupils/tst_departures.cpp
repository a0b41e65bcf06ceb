/*
 * Drives the departures window from final deletion to reintegration and checks the tables after
 * each step. Most tests call open, which logs in, runs the menu command and selects the fixture's
 * departure, then press the window's buttons while a ScriptedInteraction supplies the answers in
 * order. Striking off moves the grades from Note_Lig and Notes to ANote_Lig and ANotes, and
 * reintegration moves them back; a change of regime leaves the grades in place. Changes to the
 * tables that the start must see are made before open, since it logs in.
 */
#include "MovesTest.h"

#include "data/schema/Schema.h"

#include "platform/ui/DbEdit.h"
#include "platform/ui/MainWindow.h"
#include "pupils/ConfDiag1.h"
#include "pupils/Sorties1.h"
#include "tests/support/UserInput.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// A pupil of level 1, class 2, with two grade lines and his results record, and his departure
// recorded (not final).
class DeparturesTest : public MovesTest
{
protected:
    // The grade lines, results sheet and departure all use the code 24/0005, which is what links
    // them. Pupil 24/0001 is in another class and has no grades; he is there to show that
    // operations on one pupil leave the others alone.
    void SetUp() override
    {
        MovesTest::SetUp();
        school->addSubject(10, 4);
        school->addSubject(40, 5);
        pupil(u("24/0001"), 1, 1, 1, 1);
        pupil(u("24/0005"), 1, 2, 5, 9,
              {{"Nom", u("قاسمي")}, {"Prenom", u("ياسين")}, {"Sys", 1}, {"Pere", u("محمد")}});
        school->addGradeLine(u("24/0005"), 10, {{"M1", 12.5}, {"A1", 11.0}, {"Annee", year()},
                                                {"Obs1", u("عمل حسن")}});
        school->addGradeLine(u("24/0005"), 40, {{"M1", 15.0}, {"B1", 14.0}, {"Annee", year()},
                                                {"Obs1", u("نتائج مقبولة")},
                                                {"Obs3", u("يمكنه أن يحسن")}});
        school->addResultsSheet(u("24/0005"), {{"M1", 13.75}, {"MA", 13.75}, {"Annee", year()},
                                               {"PosT1", 3}, {"NbT1", 30}, {"PosA1", 41},
                                               {"NbA1", 120}});
        // The value returned by insert is kept as the key of the departure and is compared with NL
        // later. Sys and Sys2 are equal and Sys0 is 0, which makes this a transfer and not a
        // change of regime.
        departure = school->insert(
            u("Sorties"), {{"Mat", u("24/0005")}, {"Niv", 1}, {"NumClass", 2}, {"Num", 5},
                           {"Ordre", 9}, {"Nom", u("قاسمي")}, {"Prenom", u("ياسين")},
                           {"Pere", u("محمد")}, {"Sys", 1}, {"Sys2", 1}, {"Sys0", 0},
                           {"Valid", false}, {"NumSortie", 3},
                           {"DateSortie", QDate(2024, 11, 18)},
                           {"ObsSortie", u("تغيير السكن")}});
    }

    QString year() { return school->yearLabel(); }

    // RadioAll is clicked before the search, because the window may open on a view limited to one
    // period, where the departure of 18 November could be absent. After locate, the buttons act on
    // this departure.
    TSorties1 &open()
    {
        EXPECT_EQ(login(), ui::ModalResult::Ok);
        EXPECT_TRUE(shell::isWired(u("Scol6Click")));
        shell::mainCommands()->run(u("Scol6Click"));
        EXPECT_NE(Sorties1, nullptr);
        Sorties1->RadioAll->click();
        EXPECT_TRUE(Data1->Sorties.locate(u("NL"), departure));
        return *Sorties1;
    }

    // Strikes the current departure off, confirming; what the dialog showed.
    QStringList strikeOff(TSorties1 &w)
    {
        QStringList shown;
        ui::ScriptedInteraction script;
        // The texts are read inside the callback, while the dialog is open, because its captions
        // are put back afterwards. The cast to a reference throws if some other dialog appears, so
        // the wrong window cannot pass unnoticed.
        script.answerModal(ui::ModalResult::Ok, [&](QDialog &d) {
            auto &c = dynamic_cast<TConfDiag1 &>(d);
            shown << c.Mat->text() << c.Ordre->text() << c.DateLabel->text()
                  << c.DateEdit->text() << c.OKBtn->text();
        });
        // Answers are used in the order they are scripted: first the dialog, then the closing
        // message, whose text proves that the deletion went through to its end.
        script.answerMessage();
        w.FinalBtn->click();
        EXPECT_EQ(script.texts(ui::Request::Kind::Message),
                  QStringList{u("تم حذف التلميذ بنجاح")});
        return shown;
    }

    // Counts rows by pupil code in whichever table is named, so the same call serves the live
    // tables and the archive.
    int grades(const char *table, const QString &mat)
    {
        return school->count(QString::fromUtf8(table), {{"Mat", mat}});
    }

    // Looks the departure up by its key, so the result does not depend on which row the window is
    // showing.
    bool final() { return value("Sorties", "Valid", {{"NL", departure}}).toBool(); }

    qint64 departure = 0;
};

TEST_F(DeparturesTest, StruckOffWithGradesArchivedThenReintegratedWithGradesBack)
{
    TSorties1 &w = open();
    EXPECT_EQ(strikeOff(w), (QStringList{u("24/0005"), u("9"), u("تاريخ الخروج"),
                                         u("18/11/2024"), u("حــذف")}));
    // Deletion from the roll, removal of the grades and the filling of the archive are checked
    // together: two grade lines and one results record must have changed tables, not been copied
    // or lost.
    EXPECT_EQ(school->count(u("Eleves"), {{"Mat", u("24/0005")}}), 0);
    EXPECT_EQ(grades("Note_Lig", u("24/0005")), 0);
    EXPECT_EQ(grades("Notes", u("24/0005")), 0);
    EXPECT_EQ(grades("ANote_Lig", u("24/0005")), 2);
    EXPECT_EQ(grades("ANotes", u("24/0005")), 1);
    EXPECT_DOUBLE_EQ(
        value("ANote_Lig", "M1", {{"Mat", u("24/0005")}, {"Matiere", 40}}).toDouble(), 15.0);
    EXPECT_DOUBLE_EQ(value("ANotes", "MA", {{"Mat", u("24/0005")}}).toDouble(), 13.75);
    // The teachers' remarks, and the counts his ranks were taken among, go with them.
    const auto remarks = [&](const char *table) {
        QStringList texts;
        for (const int subject : {10, 40}) {
            for (const char *field : {"Obs1", "Obs2", "Obs3"})
                texts << value(table, field, {{"Matiere", subject}}).toString();
        }
        return texts;
    };
    const QStringList written = {u("عمل حسن"), u(""), u(""),
                                 u("نتائج مقبولة"), u(""), u("يمكنه أن يحسن")};
    EXPECT_EQ(remarks("ANote_Lig"), written);
    // Three ranks of 30 and 41 of 120 are distinct numbers, so swapped or mixed-up fields would be
    // noticed.
    const auto counts = [&](const char *table) {
        return QStringList{value(table, "PosT1", {}).toString(), value(table, "NbT1", {}).toString(),
                           value(table, "PosA1", {}).toString(), value(table, "NbA1", {}).toString()};
    };
    EXPECT_EQ(counts("ANotes"), (QStringList{u("3"), u("30"), u("41"), u("120")}));
    EXPECT_TRUE(final());
    // The other pupil keeps everything.
    EXPECT_EQ(school->count(u("Eleves"), {{"Mat", u("24/0001")}}), 1);
    // The dialog is shared with other uses, so the caption and the label that were changed for the
    // deletion must be back to their usual texts once it closes.
    EXPECT_EQ(pupils::confDiag().OKBtn->text(), u("تسجيل"));
    EXPECT_EQ(pupils::confDiag().DateLabel->text(), u("تاريخ الدخول"));

    // A final departure is neither struck off again nor deleted.
    ui::ScriptedInteraction refused;
    // Two messages are scripted for two clicks, one refusal each. No dialog is scripted, as the
    // refusal has to come before any confirmation.
    refused.answerMessage().answerMessage();
    w.FinalBtn->click();
    w.DeleteBtn->click();
    EXPECT_EQ(refused.texts(ui::Request::Kind::Message),
              (QStringList{u("هذا التلميذ قد تم حذفه نهائيا"),
                           u("هذا التلميذ قد تم تحويله غلى الأرشيف")}));
    EXPECT_EQ(school->count(u("Sorties")), 1);

    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok).answerMessage();
    w.ReintegrateBtn->click();
    EXPECT_EQ(script.texts(ui::Request::Kind::Message),
              QStringList{u("لقد تم إعادة إدماج التلميذ بنجاح")});
    const testsupport::Row back{{"Mat", u("24/0005")}};
    ASSERT_EQ(school->count(u("Eleves"), back), 1);
    // The place in the class is restored from the departure record: number 5, order 9 and class 2
    // are the values stored there by SetUp.
    EXPECT_EQ(value("Eleves", "Num", back).toInt(), 5);
    EXPECT_EQ(value("Eleves", "Ordre", back).toInt(), 9);
    EXPECT_EQ(value("Eleves", "NumClass", back).toInt(), 2);
    EXPECT_EQ(value("Eleves", "Pere", back).toString(), u("محمد"));
    EXPECT_EQ(value("Eleves", "ObsSortie", back).toString(), u("تغيير السكن"));
    EXPECT_EQ(grades("Note_Lig", u("24/0005")), 2);
    EXPECT_DOUBLE_EQ(
        value("Note_Lig", "M1", {{"Mat", u("24/0005")}, {"Matiere", 10}}).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(
        value("Note_Lig", "B1", {{"Mat", u("24/0005")}, {"Matiere", 40}}).toDouble(), 14.0);
    // The class number is checked on the grade line as well as on the pupil, because both have to
    // agree for the grades to belong to his class again.
    EXPECT_EQ(value("Note_Lig", "NumClass", {{"Mat", u("24/0005")}, {"Matiere", 40}}).toInt(), 2);
    EXPECT_EQ(grades("Notes", u("24/0005")), 1);
    EXPECT_DOUBLE_EQ(value("Notes", "MA", back).toDouble(), 13.75);
    EXPECT_EQ(value("Notes", "Annee", back).toString(), year());
    EXPECT_EQ(remarks("Note_Lig"), written);
    EXPECT_EQ(counts("Notes"), (QStringList{u("3"), u("30"), u("41"), u("120")}));
    // The archive must be emptied on the way back. Rows left there would stand beside the live
    // ones for the same pupil.
    EXPECT_EQ(grades("ANote_Lig", u("24/0005")), 0);
    EXPECT_EQ(grades("ANotes", u("24/0005")), 0);
    EXPECT_FALSE(final());

    // Not final any more: a second reintegration changes nothing.
    ui::ScriptedInteraction twice;
    // No closing message is scripted this time. The roll stays at two pupils, which shows that he
    // was not added twice.
    twice.answerModal(ui::ModalResult::Ok);
    w.ReintegrateBtn->click();
    EXPECT_EQ(school->count(u("Eleves")), 2);
}

TEST_F(DeparturesTest, ReintegrationUnderANewCodeWhenHisWasGivenAgain)
{
    TSorties1 &w = open();
    strikeOff(w);
    // Meanwhile another pupil holds the code, and a departure the next one.
    pupil(u("24/0005"), 1, 1, 5, 20, {{"Nom", u("آخر")}});
    // A code counts as taken when it is on the roll or in a departure. With 24/0005 held by a
    // pupil and 24/0006 by this row, the first free one is 24/0007.
    school->insert(u("Sorties"), {{"Mat", u("24/0006")}, {"Niv", 1}});

    ui::ScriptedInteraction cancelled;
    cancelled.answerModal(ui::ModalResult::Ok).answerMessage(ui::Button::Cancel);
    w.ReintegrateBtn->click();
    // Request 0 is the dialog and request 1 the warning, which names the new code after a carriage
    // return. Cancelling there must leave the departure final and the roll at two: 24/0001 and the
    // newcomer.
    EXPECT_EQ(cancelled.requests().at(1).text,
              u("رمز التلميذ أستعمل لتلميذ آخر سوف يتم إعادة إدماجه تحت رمز آخر\r24/0007"));
    EXPECT_EQ(school->count(u("Eleves")), 2);
    EXPECT_TRUE(final());

    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok).answerMessage(ui::Button::Ok).answerMessage();
    w.ReintegrateBtn->click();
    const testsupport::Row back{{"Mat", u("24/0007")}};
    ASSERT_EQ(school->count(u("Eleves"), back), 1);
    // The number in the class becomes 7, like the number in the new code, and not his former 5,
    // which the newcomer now has. The grades archived under 24/0005 must also be rewritten to
    // 24/0007.
    EXPECT_EQ(value("Eleves", "Num", back).toInt(), 7);
    EXPECT_EQ(value("Eleves", "Nom", back).toString(), u("قاسمي"));
    EXPECT_EQ(grades("Note_Lig", u("24/0007")), 2);
    EXPECT_EQ(grades("Notes", u("24/0007")), 1);
    // The other pupil's code keeps only his own.
    EXPECT_EQ(grades("Note_Lig", u("24/0005")), 0);
    // The archive was filed under the old code, so this shows that it was emptied although the
    // pupil came back under another one.
    EXPECT_EQ(grades("ANote_Lig", u("24/0005")), 0);
    EXPECT_FALSE(final());
}

TEST_F(DeparturesTest, FailureHalfWayLeavesThePupilAsHeWas)
{
    struct Case
    {
        const char *when;
        const char *table;
    };
    // The archive is written and the grades removed before each of these fails.
    const Case strikeOffFailures[] = {{"before delete", "Eleves"},
                                      {"before update of Valid", "Sorties"}};
    TSorties1 &w = open();
    for (const Case &c : strikeOffFailures) {
        // Each case makes one later step fail, to prove that the earlier steps are undone with it.
        // A half-done deletion would leave the grades in the archive while the pupil is still on
        // the roll.
        failOn(c.when, c.table);
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Ok).answerError();
        w.FinalBtn->click();
        EXPECT_EQ(school->count(u("Eleves"), {{"Mat", u("24/0005")}}), 1) << c.table;
        EXPECT_EQ(grades("Note_Lig", u("24/0005")), 2) << c.table;
        EXPECT_EQ(grades("Notes", u("24/0005")), 1) << c.table;
        EXPECT_EQ(grades("ANote_Lig", u("24/0005")), 0) << c.table;
        EXPECT_EQ(grades("ANotes", u("24/0005")), 0) << c.table;
        EXPECT_FALSE(final()) << c.table;
        // The trigger is dropped before the next round, which sets up its own failure, and before
        // the deletion below, which has to succeed.
        school->database().execSql(u("drop trigger injected"));
    }

    strikeOff(w);
    // The pupil and his grade lines are back before the results record fails.
    failOn("before insert", "Notes");
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok).answerError();
    w.ReintegrateBtn->click();
    EXPECT_EQ(school->count(u("Eleves"), {{"Mat", u("24/0005")}}), 0);
    EXPECT_EQ(grades("Note_Lig", u("24/0005")), 0);
    EXPECT_EQ(grades("ANote_Lig", u("24/0005")), 2);
    EXPECT_EQ(grades("ANotes", u("24/0005")), 1);
    EXPECT_TRUE(final());
}

// A start that could not give the archive the council's counts (another workstation was
// writing): the grades are archived and come back all the same, without them.
TEST_F(DeparturesTest, AnArchiveWithoutTheCountsStillKeepsTheGrades)
{
    TSorties1 &w = open();
    // A copy of the current definition is cut down and not written out by hand, so the archive
    // keeps all its other fields. The table is replaced after open because the start is what would
    // give it the counts.
    db::TableDef older = *schema::table(u("ANotes"));
    older.fields.removeIf([](const db::FieldDef &f) {
        return f.name.startsWith(u("NbT")) || f.name.startsWith(u("NbA"));
    });
    school->database().deleteTable(u("ANotes"));
    school->database().createTable(older);
    strikeOff(w);
    EXPECT_EQ(grades("ANotes", u("24/0005")), 1);
    EXPECT_EQ(value("ANotes", "PosT1", {}).toInt(), 3);
    EXPECT_EQ(grades("ANote_Lig", u("24/0005")), 2);

    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok).answerMessage();
    w.ReintegrateBtn->click();
    EXPECT_EQ(script.texts(ui::Request::Kind::Message),
              QStringList{u("لقد تم إعادة إدماج التلميذ بنجاح")});
    EXPECT_EQ(value("Notes", "PosT1", {{"Mat", u("24/0005")}}).toInt(), 3);
    // The rank of 3 survives the round trip, while the count of 30 is lost in the archive and
    // comes back as null, not as zero.
    EXPECT_TRUE(value("Notes", "NbT1", {{"Mat", u("24/0005")}}).isNull());
    EXPECT_EQ(grades("Note_Lig", u("24/0005")), 2);
}

TEST_F(DeparturesTest, PupilWithoutResultsRecordArchivesHisGradeLinesOnly)
{
    // Both changes are made by SQL before open, so the window reads the departure with its empty
    // date already in place.
    school->database().execSql(u("delete from Notes"));
    school->database().execSql(u("update Sorties set DateSortie=null"));
    TSorties1 &w = open();
    strikeOff(w);
    EXPECT_EQ(grades("ANote_Lig", u("24/0005")), 2);
    EXPECT_EQ(grades("ANotes", u("24/0005")), 0);
    // An empty exit date takes today's.
    EXPECT_EQ(value("Sorties", "DateSortie", {{"NL", departure}}).toString(), u("2024-11-20"));
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok).answerMessage();
    w.ReintegrateBtn->click();
    EXPECT_EQ(grades("Note_Lig", u("24/0005")), 2);
    // No results record is made up on return: what was not archived is not created, while the two
    // grade lines do come back.
    EXPECT_EQ(grades("Notes", u("24/0005")), 0);
}

TEST_F(DeparturesTest, ChangeOfRegimeAppliedThenUndone)
{
    // Sys0 = 1 marks a change of regime. Sys is the regime to apply, 3, and Sys2 the one to return
    // to, 1.
    school->database().execSql(u("update Sorties set Sys0=1, Sys2=1, Sys=3"));
    school->insert(u("Entrees"), {{"NumEntree", 6}, {"DateEntree", QDate(2024, 10, 2)}});
    TSorties1 &w = open();
    ui::ScriptedInteraction script;
    // Three requests come in turn: the question whether to write an admission as well, answered
    // Yes, then its number, then the closing message. There is no date dialog as for a transfer.
    script.answerMessage(ui::Button::Yes).answerMessage().answerMessage();
    w.FinalBtn->click();
    EXPECT_EQ(script.texts(ui::Request::Kind::Message),
              (QStringList{
                  u("هل تريد إنجاز وثيقة الدخول المرافقة لتغيير النظام بالنسبة لهذا التلميذ ؟"),
                  u("تم إنجاز وثيقة الدخول رقم :7"), u("تم تغيير نظام  التلميذ بنجاح")}));
    const testsupport::Row thePupil{{"Mat", u("24/0005")}};
    EXPECT_EQ(value("Eleves", "Sys", thePupil).toInt(), 3);
    EXPECT_EQ(grades("Note_Lig", u("24/0005")), 2);
    EXPECT_TRUE(final());
    const testsupport::Row admission{{"Mat", u("24/0005")}};
    ASSERT_EQ(school->count(u("Entrees"), admission), 1);
    // The number follows the highest admission, 6, inserted above, and the admission takes the
    // date and the remark of the departure. It is recorded as valid at once.
    EXPECT_EQ(value("Entrees", "NumEntree", admission).toInt(), 7);
    EXPECT_EQ(value("Entrees", "DateEntree", admission).toString(), u("2024-11-18"));
    EXPECT_EQ(value("Entrees", "ObsEntree", admission).toString(), u("تغيير السكن"));
    EXPECT_TRUE(value("Entrees", "Valid", admission).toBool());

    // The regime he had before comes back.
    ui::ScriptedInteraction undo;
    // One message is enough, as undoing a change of regime asks for no confirmation. The regime
    // returns from Sys2, and the departure is open again.
    undo.answerMessage();
    w.ReintegrateBtn->click();
    EXPECT_EQ(value("Eleves", "Sys", thePupil).toInt(), 1);
    EXPECT_FALSE(final());
}

// The final deletion, the change of regime and its undoing of a departure whose pupil is not on
// the roll in his class (gone, or in another class): nothing is asked or done, and the user is
// told why.
TEST_F(DeparturesTest, APupilNotOnTheRollIsToldAndNothingIsDone)
{
    struct Case
    {
        const char *what;
        const char *roll;  // the pupil's roll changed so
        int kind;          // Sys0: 0 a transfer, 1 a change of regime
        bool final;        // the departure made final already: its undoing
        const char *told;
    };
    const Case cases[] = {
        {"struck off, gone", "delete from Eleves where Mat='24/0005'", 0, false,
         "لم يحذف التلميذ: لا يوجد تلميذ رمزه «24/0005» في قسمه"},
        {"struck off, another class", "update Eleves set NumClass=1 where Mat='24/0005'", 0,
         false, "لم يحذف التلميذ: لا يوجد تلميذ رمزه «24/0005» في قسمه"},
        {"regime changed, gone", "delete from Eleves where Mat='24/0005'", 1, false,
         "لم يغير نظام التلميذ: لا يوجد تلميذ رمزه «24/0005» في قسمه"},
        {"regime changed back, gone", "delete from Eleves where Mat='24/0005'", 1, true,
         "لم يعد التلميذ إلى نظامه السابق: لا يوجد تلميذ رمزه «24/0005»"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each round rebuilds the pupil, since the round before may have deleted him or moved him
        // to another class. The roll is altered last, by the SQL of the case.
        school->database().execSql(u("delete from Eleves where Mat='24/0005'"));
        pupil(u("24/0005"), 1, 2, 5, 9, {{"Nom", u("قاسمي")}, {"Prenom", u("ياسين")}, {"Sys", 1}});
        school->database().execSql(u("update Sorties set Sys0=:k, Sys=3, Valid=:v"),
                                   {{"k", c.kind}, {"v", c.final}});
        school->database().execSql(u(c.roll));
        // Counted after the change of the roll: 1 when he is gone, 2 when he is only in another
        // class. The count after the click must be the same.
        const int onRoll = school->count(u("Eleves"));
        TSorties1 &w = open();
        testsupport::showActive(ui::mainWindow());
        ui::ScriptedInteraction script;
        script.answerMessage();
        testsupport::click(c.final ? w.ReintegrateBtn : w.FinalBtn);
        // Exactly one request means that the error came before any question or dialog. The
        // assertion also guards the indexing below.
        ASSERT_EQ(script.requests().size(), 1);
        EXPECT_EQ(script.requests()[0].icon, ui::Icon::Error);
        EXPECT_EQ(script.requests()[0].text, u(c.told));
        EXPECT_EQ(final(), c.final);
        EXPECT_EQ(value("Sorties", "DateSortie", {{"NL", departure}}).toString(),
                  u("2024-11-18"));
        // Browse means that no edit of the departure was left pending by the refused action.
        EXPECT_EQ(Data1->Sorties.state(), db::State::Browse);
        EXPECT_EQ(school->count(u("Eleves")), onRoll);
        EXPECT_EQ(school->count(u("Entrees")), 0);
        EXPECT_EQ(grades("ANote_Lig", u("24/0005")), 0);
        EXPECT_EQ(grades("Note_Lig", u("24/0005")), 2);
        // The program is closed so that the next round logs in again and reads the tables as that
        // round has changed them.
        closeProgram();
    }
}

TEST_F(DeparturesTest, CopyOfThePupilTakesHisRegimeAsBothRegimes)
{
    TSorties1 &w = open();
    // The pupil is reached level first, then class, then code. His regime is changed to 2, which
    // differs from the 1 stored in the departure, so the copied value can only be his present one.
    ASSERT_TRUE(Data1->Divs.locate(u("Niv"), 1));
    ASSERT_TRUE(Data1->classes.locate(u("Niv;NumClass"), QVariantList{1, 2}));
    ASSERT_TRUE(Data1->eleves.locate(u("Mat"), u("24/0005")));
    Data1->eleves.edit();
    Data1->eleves.field(u("Sys")).setValue(2);
    Data1->eleves.post();
    // The copy fills a new departure that is being inserted. It is cancelled at the end, so
    // nothing is stored.
    Data1->Sorties.insert();
    w.CreerClick();
    EXPECT_EQ(Data1->Sorties.field(u("Sys")).asInteger(), 2);
    EXPECT_EQ(Data1->Sorties.field(u("Sys2")).asInteger(), 2);
    EXPECT_EQ(Data1->Sorties.field(u("Pere")).asString(), u("محمد"));
    EXPECT_EQ(Data1->Sorties.field(u("Num")).asInteger(), 5);
    Data1->Sorties.cancel();
}

TEST_F(DeparturesTest, PeriodViewsSplitAtOctoberFirst)
{
    school->insert(u("Sorties"), {{"Mat", u("23/0001")}, {"DateSortie", QDate(2024, 10, 1)}});
    school->insert(u("Sorties"), {{"Mat", u("23/0002")}, {"DateSortie", QDate(2024, 9, 30)}});
    // The day is set before the window opens, because the first view is chosen from it. The open
    // helper is not used, as it clicks RadioAll and would hide that choice.
    shell::setToday(QDate(2024, 9, 12));
    EXPECT_EQ(login(), ui::ModalResult::Ok);
    shell::mainCommands()->run(u("Scol6Click"));
    TSorties1 &w = *Sorties1;
    // September: the view before 1 October.
    EXPECT_TRUE(w.RadioBefore->isChecked());
    EXPECT_EQ(w.TotalLabel->text(), u("1"));
    w.RadioAfter->click();
    // Two departures fall on or after 1 October: the fixture's of 18 November and the one dated 1
    // October itself. That of 30 September is the only one before, which gives three in all.
    EXPECT_EQ(w.TotalLabel->text(), u("2"));
    w.RadioAll->click();
    EXPECT_EQ(w.TotalLabel->text(), u("3"));
    EXPECT_EQ(w.PageControl1->currentIndex(), w.PageControl1->count() - 1);
}

// Its regime boxes list the regimes and show the departure's own.
TEST_F(DeparturesTest, TheRegimeBoxesListTheRegimesAndShowTheStoredOnes)
{
    TSorties1 &w = open();
    const auto boxes = regimeBoxes(w);
    // At least two boxes are required first; with an empty list the loop would pass without
    // checking anything. Both regimes of the departure are 1, so every box shows the first entry.
    ASSERT_GE(boxes.size(), 2);
    for (const auto &[items, current] : boxes) {
        EXPECT_EQ(items, QStringList({u("خارجي"), u("نصف داخلي"), u("داخلي")}));
        EXPECT_EQ(current, u("خارجي"));
    }
}

} // namespace
