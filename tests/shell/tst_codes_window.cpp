/*
 * Tests the window that changes access codes, opened by main->Outils04Click() behind a password
 * prompt. A ScriptedInteraction is given its answers before the command runs, and the callback
 * passed to answerModal does the typing and clicking while the window is open. Results are then
 * read from three places: the requests the script recorded, the tables through school, and the
 * live cursors of Data1 and main. The central rule is that typed codes and other edits reach the
 * tables together at OK, or not at all after Cancel or a refused post.
 */
#include "ShellTest.h"

#include "platform/db/Error.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "shell/Administratuer1.h"

#include <QLabel>

#include <sqlite3.h>

namespace {

// Gives the tests a school with two subjects, three teachers and a clerk, already logged in.
// Subject 10 belongs to `maths` and, as a second subject, to `second`; subject 20 belongs to
// `second` and to a third teacher whose number is not kept.
class CodesTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The tests that open the window answer its prompt with this code, except the one that
        // sets Ncct to null.
        setCode(QStringLiteral("Ncct"), QStringLiteral("9876"));
        school->addSubject(10);
        school->addSubject(20);
        maths = school->addStaff({{"Nom", QStringLiteral("بن علي")}, {"NumMat", 10}});
        second = school->addStaff({{"Nom", QStringLiteral("سعيدي")}, {"NumMat", 20},
                                   {"NumMat2", 10}});
        school->addStaff({{"Nom", QStringLiteral("شريف")}, {"NumMat", 20}});
        // Nature 2 sets this row apart from the teachers, but it still carries subject 10, so a
        // filter on the subject alone picks it up too.
        clerk = school->addStaff({{"Nature", 2}, {"NumMat", 10}, {"Profess", 3}});
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        ASSERT_NE(Administratuer1, nullptr);
    }

    // Reads through the school fixture instead of the Data1 cursors, so a test can tell what
    // reached the table from what is still only typed.
    QString stored(const char *field)
    {
        return school->value(QStringLiteral("Societe"), QString::fromUtf8(field)).toString();
    }

    // A field name that matches no entry of w.codes changes nothing and reports nothing, so it
    // must be spelled exactly as in that list.
    static void typeInto(TAdministratuer1 &w, const char *field, const QString &code)
    {
        for (auto &c : w.codes) {
            if (c.fieldName == QString::fromUtf8(field))
                c.edit->setText(code);
        }
    }

    int maths = 0;
    int second = 0;
    int clerk = 0;
};

TEST_F(CodesTest, WrongDirectorCodeOpensNothing)
{
    ui::ScriptedInteraction script;
    script.answerPassword(QStringLiteral("1111")).answerMessage();
    main->Outils04Click();
    // The same access-code prompt as the mode switch.
    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_EQ(script.requests()[0].kind, ui::Request::Kind::Password);
    EXPECT_EQ(script.requests()[0].text, QStringLiteral("أدخل رمز المستعمل من فضلك "));
    EXPECT_EQ(script.requests()[1].text, QStringLiteral("كلمة المستعمل خاطئة"));
    EXPECT_FALSE(Data1->Data.inTransaction());
    // Cancelling the prompt does nothing either.
    ui::ScriptedInteraction cancelled;
    // Cancelling gives one request, the prompt alone, where the wrong code above gave two because
    // a message followed.
    cancelled.cancelPassword();
    main->Outils04Click();
    EXPECT_EQ(cancelled.requests().size(), 1);
}

TEST_F(CodesTest, EmptyDirectorCodeOpensWithNothingTyped)
{
    school->database().execSql(QStringLiteral("update Societe set Ncct=null"));
    // The update went past the open cursor, which has to be read again before the command can see
    // the null code.
    Data1->Societe.refresh();
    ui::ScriptedInteraction script;
    script.answerPassword(QString()).answerModal(ui::ModalResult::Cancel);
    main->Outils04Click();
    EXPECT_EQ(script.requests().last().window, QStringLiteral("Administratuer1"));
}

TEST_F(CodesTest, NewCodeIsStoredAsHashOnOk)
{
    const QString old = stored("CemPasse");
    ui::ScriptedInteraction script;
    // The Cancel handed to answerModal does not decide the outcome here: the click on BitBtn1
    // inside the callback does, as the stored code shows afterwards.
    script.answerPassword(QStringLiteral("9876"))
        .answerModal(ui::ModalResult::Cancel, [this](QDialog &dialog) {
            // The cast is to a reference, so a different dialog would throw std::bad_cast instead
            // of being used by mistake.
            auto &w = dynamic_cast<TAdministratuer1 &>(dialog);
            // Nothing of a stored code shows: empty fields, a state instead.
            for (const auto &c : w.codes) {
                EXPECT_TRUE(c.edit->text().isEmpty());
                EXPECT_EQ(c.edit->echoMode(), QLineEdit::Password);
                // The grade-unlocking code is the one the fixture leaves unset.
                EXPECT_EQ(c.state->text(), c.fieldName == QStringLiteral("PasseNote")
                                               ? QStringLiteral("(بدون رمز)")
                                               : QStringLiteral("(رمز مسجل)"));
            }
            typeInto(w, "CemPasse", QStringLiteral("4321"));
            w.BitBtn1->click();
        });
    main->Outils04Click();
    EXPECT_FALSE(Data1->Data.inTransaction());
    const QString now = stored("CemPasse");
    EXPECT_NE(now, old);
    EXPECT_FALSE(now.contains(QStringLiteral("4321")));
    // The stored text is not the typed one, so it is checked with matches() and not by equality.
    EXPECT_TRUE(accesscode::matches(now, QStringLiteral("4321")));
    EXPECT_TRUE(accesscode::matches(stored("RgfPasse"), QStringLiteral("2222"))); // untouched
    // The main window's own cursor, which the mode switch reads, has the new code too.
    EXPECT_TRUE(accesscode::matches(main->Societe.field(QStringLiteral("CemPasse")).asString(),
                                    QStringLiteral("4321")));

    // The next start takes the new code, not the old one.
    closeProgram();
    startProgram();
    ui::ScriptedInteraction start;
    EXPECT_EQ(runStart(start, 0, QStringLiteral("1111"), 1), ui::ModalResult::Cancel);
    EXPECT_EQ(login(0, QStringLiteral("4321")), ui::ModalResult::Ok);
}

TEST_F(CodesTest, CancelKeepsTheOldCode)
{
    const QString old = stored("CemPasse");
    ui::ScriptedInteraction script;
    script.answerPassword(QStringLiteral("9876"))
        .answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
            auto &w = dynamic_cast<TAdministratuer1 &>(dialog);
            typeInto(w, "CemPasse", QStringLiteral("4321"));
            // This edit is made on the shared cursor and not in a code field, so Cancel has to
            // drop the pending record as well as the typed codes.
            Data1->Societe.field(QStringLiteral("T2")).setValue(true);
            w.BitBtn2->click();
        });
    main->Outils04Click();
    EXPECT_EQ(stored("CemPasse"), old);
    EXPECT_FALSE(school->value(QStringLiteral("Societe"), QStringLiteral("T2")).toBool());
    EXPECT_FALSE(Data1->Data.inTransaction());
}

TEST_F(CodesTest, FailedPostRollsEverythingBack)
{
    const QString old = stored("CemPasse");
    // Refuses any post of a staff row. The hook sits on the shared dataset, so it is cleared again
    // as soon as the command has returned.
    Data1->Personnels.beforePost = [](db::Dataset &) {
        throw db::Error(QStringLiteral("record locked"));
    };
    ui::ScriptedInteraction script;
    script.answerPassword(QStringLiteral("9876"))
        .answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
            auto &w = dynamic_cast<TAdministratuer1 &>(dialog);
            typeInto(w, "CemPasse", QStringLiteral("4321"));
            // The row needs a pending change, otherwise there would be nothing to post and the
            // hook would not be reached.
            Data1->Personnels.edit();
            Data1->Personnels.field(QStringLiteral("Nom")).setValue(QStringLiteral("x"));
            w.BitBtn1->click();
        })
        .answerError(); // the window's close posts the staff row first
    // The script holds an answer for an error request, and the db::Error must also leave the
    // command itself.
    EXPECT_THROW(main->Outils04Click(), db::Error);
    Data1->Personnels.beforePost = nullptr;
    EXPECT_FALSE(Data1->Data.inTransaction());
    EXPECT_EQ(stored("CemPasse"), old);
    // Only the staff row was refused, yet the school record must be out of edit mode too, with its
    // new code given up.
    EXPECT_EQ(Data1->Societe.state(), db::State::Browse);
}

TEST_F(CodesTest, TeachersOfASubjectAndTheirOwnCode)
{
    ui::ScriptedInteraction script;
    script.answerPassword(QStringLiteral("9876"))
        .answerModal(ui::ModalResult::Cancel, [this](QDialog &dialog) {
            auto &w = dynamic_cast<TAdministratuer1 &>(dialog);
            // A subject is chosen from the start, never the empty row 0.
            EXPECT_EQ(w.DBLookupComboBox1->keyValue().toInt(), 10);
            EXPECT_EQ(Data1->Personnels.filter(), QStringLiteral("NumMat=10 or NumMat2=10"));
            w.DBLookupComboBox1->setKeyValue(20);
            // The handler is called by hand, so the test does not depend on setKeyValue
            // refiltering the staff by itself.
            w.DBLookupComboBox1Click();
            EXPECT_EQ(Data1->Personnels.recordCount(), 2); // second and third
            w.DBLookupComboBox1->setKeyValue(10);
            w.DBLookupComboBox1Click();
            QList<qint64> shown;
            for (Data1->Personnels.first(); !Data1->Personnels.eof(); Data1->Personnels.next())
                shown << Data1->Personnels.field(QStringLiteral("Mat")).asInteger();
            // Sorting makes the cursor's order irrelevant. The expected list is ascending, so it
            // relies on the clerk's number being below the teachers', although the clerk was added
            // last.
            std::sort(shown.begin(), shown.end());
            EXPECT_EQ(shown, QList<qint64>({clerk, maths, second}));
            // The loop above left the cursor past the last row, and teacherCode works on the
            // current one, so `second` must be found first.
            ASSERT_TRUE(Data1->Personnels.locate(QStringLiteral("Mat"), second));
            EXPECT_EQ(w.teacherState->text(), QStringLiteral("(بدون رمز)"));
            // The click asks for a password while the window is still open. It gets "555", queued
            // after the modal answer, because answers are used in the order the requests arrive,
            // nested ones included.
            w.teacherCode->click();
            EXPECT_EQ(w.teacherState->text(), QStringLiteral("(رمز مسجل)"));
            w.BitBtn1->click();
        })
        .answerPassword(QStringLiteral("555"));
    main->Outils04Click();
    const QString code = school->value(QStringLiteral("personns"), QStringLiteral("Passe"),
                                       {{"Mat", second}})
                             .toString();
    EXPECT_TRUE(accesscode::isHash(code));
    EXPECT_TRUE(accesscode::matches(code, QStringLiteral("555")));
    // Closing gave the staff back the teachers' filter of the command.
    EXPECT_EQ(Data1->Personnels.filter(), QStringLiteral("Nature=1"));
}

// Nothing is locked while the window is open: another workstation saves meanwhile, and what is
// typed in the window is written once, at OK, or never.
TEST_F(CodesTest, AnotherWorkstationSavesWhileTheWindowIsOpen)
{
    const auto teacherCode = [this](int mat) {
        return school->value(QStringLiteral("personns"), QStringLiteral("Passe"), {{"Mat", mat}})
            .toString();
    };
    const auto otherWorkstationSaves = [this](const QString &name) {
        db::Database other(QStringLiteral("other"), school->dataFolder());
        other.open();
        sqlite3_busy_timeout(other.handle(), 0); // a lock held would refuse at once
        other.execSql(QStringLiteral("update personns set Nom=:n where Mat=:m"),
                      {{"n", name}, {"m", clerk}});
    };
    // Cancel must come before OK: the first round leaves no code behind, so the second can again
    // expect an empty one for `maths` before its click. The other way round, the code stored at OK
    // would break that check.
    for (const int button : {int(ui::ModalResult::Cancel), int(ui::ModalResult::Ok)}) {
        const bool ok = button == ui::ModalResult::Ok;
        const QString name = ok ? QStringLiteral("سعدي") : QStringLiteral("مراد");
        ui::ScriptedInteraction script;
        script.answerPassword(QStringLiteral("9876"))
            .answerModal(ui::ModalResult::Cancel,
                         [&](QDialog &dialog) {
                             auto &w = dynamic_cast<TAdministratuer1 &>(dialog);
                             EXPECT_FALSE(Data1->Data.inTransaction());
                             EXPECT_NO_THROW(otherWorkstationSaves(name));
                             // a teacher's code, then another subject: nothing written yet
                             w.DBLookupComboBox1->setKeyValue(10);
                             w.DBLookupComboBox1Click();
                             ASSERT_TRUE(Data1->Personnels.locate(QStringLiteral("Mat"), maths));
                             w.teacherCode->click();
                             EXPECT_EQ(w.teacherState->text(), QStringLiteral("(رمز مسجل)"));
                             w.DBLookupComboBox1->setKeyValue(20);
                             w.DBLookupComboBox1Click();
                             // Subject 20 filters `maths` out of the list, so the code just typed
                             // has to be kept somewhere until OK while the table still shows none.
                             EXPECT_TRUE(teacherCode(maths).isEmpty());
                             typeInto(w, "CemPasse", QStringLiteral("4321"));
                             Data1->Societe.field(QStringLiteral("T2")).setValue(true);
                             EXPECT_NO_THROW(otherWorkstationSaves(name));
                             (ok ? w.BitBtn1 : w.BitBtn2)->click();
                         })
            .answerPassword(QStringLiteral("555"));
        main->Outils04Click();
        // Nothing left over means that both prompts and the window really took place in this
        // round.
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_FALSE(Data1->Data.inTransaction());
        // The other connection's name must survive the window's own write at OK, which may not put
        // back the older row it had read.
        EXPECT_EQ(school->value(QStringLiteral("personns"), QStringLiteral("Nom"), {{"Mat", clerk}})
                      .toString(),
                  name);
        // `ok` is the expected value itself: the codes and T2 must be stored in the OK round and
        // absent in the Cancel round.
        EXPECT_EQ(accesscode::matches(teacherCode(maths), QStringLiteral("555")), ok);
        EXPECT_EQ(accesscode::matches(stored("CemPasse"), QStringLiteral("4321")), ok);
        EXPECT_EQ(school->value(QStringLiteral("Societe"), QStringLiteral("T2")).toBool(), ok);
        EXPECT_EQ(Data1->Societe.state(), db::State::Browse);
    }
}

} // namespace
