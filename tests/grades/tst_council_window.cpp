// The dialogs of the two preparations as the grade sheets run them: the scope of the subject
// preparation, the options of the council preparation, a busy database, a cancelled run.
#include "grades/Preparations.h"
#include "grades/SC_Diag991.h"
#include "grades/SC_diag210.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/ScriptedInteraction.h"
#include "tests/grades/CouncilTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <sqlite3.h>

namespace {

// Every test starts from a school with one class at level 2 and one at level 4, each holding a
// single pupil with one mark in subject 10. Tests add their own rows first and then call start().
class CouncilWindowTest : public CouncilTest
{
protected:
    // Runs once, before any test of the suite builds a dialog. It dereferences qApp, so the
    // application object must already exist by then.
    static void SetUpTestSuite() { ui::setUpApplication(*qApp); }

    void SetUp() override
    {
        // The base set-up must come first, because the lines below already use school.
        CouncilTest::SetUp();
        school->addLevel(2, 1);
        school->addLevel(4, 1);
        school->addClass(2, 1);
        school->addClass(4, 1);
        school->addSubject(10, 2);
        // The marks 14 and 12 differ so that a result can be traced to its pupil: after a council
        // run they come back as the M1 values of second and fourth.
        second = pupil(2, 1, {{10, 2, 14.0, {}, {}}});
        fourth = pupil(4, 1, {{10, 2, 12.0, {}, {}}});
    }

    // The options dialog's check boxes: enabled or not, in the order of the form.
    static QString enabled(const TSC_Diag991 &dialog)
    {
        // One character per box, so a single comparison checks the whole form. In "111010" the
        // fourth and sixth characters are 0: Orio1 and Orio2 are disabled and the other four boxes
        // are enabled.
        QString flags;
        for (const QCheckBox *box : {dialog.Box4, dialog.Box2, dialog.Box1, dialog.Orio1,
                                     dialog.Box3, dialog.Orio2})
            flags += box->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return flags;
    }

    QString second;
    QString fourth;
};

// Another workstation in the middle of a write.
class OtherWorkstation
{
public:
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing a row, so no other
    // connection can start writing until the rollback. Any failure leaves m_held false, which
    // tests must check through held() before relying on the lock.
    explicit OtherWorkstation(const QString &dataFolder)
    {
        const QByteArray file = (dataFolder + QStringLiteral("/school.db")).toUtf8();
        if (sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            m_held = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // The rollback is sent only if the transaction was opened, but the close is unconditional:
    // SQLite can hand back a handle even when opening fails, and closing a null one does nothing.
    ~OtherWorkstation()
    {
        if (m_held)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    // A copy would share the handle, and both destructors would close it.
    OtherWorkstation(const OtherWorkstation &) = delete;
    OtherWorkstation &operator=(const OtherWorkstation &) = delete;
    bool held() const { return m_held; }

private:
    sqlite3 *m_db = nullptr;
    bool m_held = false;
};

// Another workstation in the middle of a read: its read lock keeps any commit waiting.
class OtherReader
{
public:
    explicit OtherReader(const QString &dataFolder)
    {
        const QByteArray file = (dataFolder + QStringLiteral("/school.db")).toUtf8();
        if (sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return;
        // A plain BEGIN takes no lock in SQLite; the lock comes with the first read. The SELECT
        // below is therefore what makes this a reader, and the open transaction keeps the lock
        // after the query has finished.
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
        m_reading = sqlite3_exec(m_db, "SELECT count(*) FROM Note_Lig", nullptr, nullptr,
                                 nullptr) == SQLITE_OK;
    }
    ~OtherReader()
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    OtherReader(const OtherReader &) = delete;
    OtherReader &operator=(const OtherReader &) = delete;
    bool reading() const { return m_reading; }

private:
    sqlite3 *m_db = nullptr;
    bool m_reading = false;
};

} // namespace

TEST_F(CouncilWindowTest, OrientationBoxesFollowTheLevelAndTheTerm)
{
    start(4);
    struct Case
    {
        int level;
        int term;
        const char *atStart;   // also after clicking the current level again
        const char *allLevels;
    };
    // Orio1 needs level 4 or all levels; Orio2 needs that and term 3 as well. For level 2 in term
    // 1, choosing all levels turns "111010" into "111110": Orio1 opens, while Orio2 stays closed
    // because of the term.
    const Case cases[] = {
        {4, 3, "111111", "111111"},
        {4, 2, "111110", "111110"},
        {2, 3, "111010", "111111"},
        {2, 1, "111010", "111110"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("level %1 term %2").arg(c.level).arg(c.term).toStdString());
        // The dialog takes its level from the current record of Divs, so the record must be
        // located before the dialog is built.
        ASSERT_TRUE(Data1->Divs.locate(u("Niv"), c.level));
        TSC_Diag991 dialog(c.term);
        EXPECT_EQ(dialog.windowTitle(), u("إعداد مجالس الأقسام"));
        EXPECT_TRUE(dialog.UN->isChecked());
        EXPECT_EQ(enabled(dialog), u(c.atStart));
        dialog.TOUS->click();
        EXPECT_EQ(enabled(dialog), u(c.allLevels));
        dialog.UN->click();
        EXPECT_EQ(enabled(dialog), u(c.atStart));

        // A disabled box is not chosen, even checked.
        for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
            box->setChecked(true);
        // The last click was on UN, so the scope is one level again. With every box checked, only
        // the enabled state can make the two orientation options differ: for level 2 both must
        // come out false.
        const grades::CouncilOptions o = dialog.options();
        EXPECT_EQ(o.term, c.term);
        EXPECT_FALSE(o.allLevels);
        EXPECT_TRUE(o.subjectRemarks && o.councilRemarks && o.distinctions && o.decision);
        EXPECT_EQ(o.preliminaryOrientation, dialog.Orio1->isEnabled());
        EXPECT_EQ(o.finalOrientation, dialog.Orio2->isEnabled());
    }
}

TEST_F(CouncilWindowTest, TheAgeRuleMustBeChosen)
{
    school->database().execSql(u("UPDATE Societe SET Anim = 0"));
    start(2);
    Data1->Societe.refresh();
    ui::ScriptedInteraction script;
    // The callback runs while showModal() is in progress. The first OK click meets the value 15
    // and uses up the queued message answer; the second meets 20 and closes the dialog. That gives
    // two requests: the dialog at index 0, the message at index 1.
    script.answerModal(ui::ModalResult::Ok, [](QDialog &d) {
              auto &dialog = static_cast<TSC_Diag991 &>(d);
              // Shown: an unset rule became the calendar year.
              EXPECT_EQ(dialog.Anim->itemIndex(), 0);
              dialog.Anim->setItemIndex(1);
              // A rule the dialog does not offer keeps it open.
              Data1->Societe.field(QStringLiteral("Anim")).setValue(15);
              dialog.BitBtn1->click();
              EXPECT_TRUE(dialog.isVisible());
              Data1->Societe.field(QStringLiteral("Anim")).setValue(20);
              dialog.BitBtn1->click();
          })
        .answerMessage();
    TSC_Diag991 dialog(3);
    EXPECT_EQ(dialog.showModal(), ui::ModalResult::Ok);
    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_EQ(script.requests().at(1).text, u("يجب أولا إختيار طريقة حساب سن المعيدين"));
    EXPECT_EQ(script.requests().at(1).icon, ui::Icon::Error);
    // Stored when OK posts the school record.
    EXPECT_EQ(school->value(u("Societe"), u("Anim")).toInt(), 20);
}

// The scale is reseeded before the options are asked: cancelling keeps the default scale and
// changes nothing else.
TEST_F(CouncilWindowTest, CancellingChangesNothingButTheScale)
{
    // Two rows numbered 9 mark the old scale. Finding seven rows and no 9 afterwards shows that
    // the table was replaced, not added to.
    school->insert(u("Titres"), {{"Num", 9}, {"Du", 0.0}, {"Au", 20.0}, {"NumObs", 0}});
    school->insert(u("Titres"), {{"Num", 9}, {"Du", 1.0}, {"Au", 20.0}, {"NumObs", 0}});
    start(2);
    {
        // The inner block ends this script before the next one is created.
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel);
        grades::runCouncilPreparation(1, nullptr);
        EXPECT_EQ(script.requests().at(0).window, u("SC_Diag991"));
    }
    EXPECT_EQ(school->count(u("Titres")), 7);
    EXPECT_EQ(school->count(u("Titres"), {{"Num", 9}}), 0);
    EXPECT_EQ(school->value(u("Titres"), u("Label"), {{"Num", 5}}).toString(), u("تشجيع"));
    EXPECT_EQ(school->value(u("Titres"), u("Du"), {{"Num", 5}}).toDouble(), 13.5);
    EXPECT_EQ(school->value(u("Titres"), u("NumObs"), {{"Num", 5}}).toInt(), 21);
    EXPECT_FALSE(Data1->Data.inTransaction());
    EXPECT_TRUE(line(second, 10, u("M1")).isNull());

    // OK runs the options chosen, on every level.
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok, [](QDialog &d) {
        auto &dialog = static_cast<TSC_Diag991 &>(d);
        // The run would otherwise cover one level; the mark of the level 4 pupil checked below
        // proves that all were prepared.
        dialog.TOUS->click();
        dialog.Box1->setChecked(true);
        dialog.BitBtn1->click();
    });
    grades::runCouncilPreparation(1, nullptr);
    // Still seven after a second reseeding: the default rows are not added twice.
    EXPECT_EQ(school->count(u("Titres")), 7);
    EXPECT_EQ(line(second, 10, u("M1")).toDouble(), 14.0);
    EXPECT_EQ(line(fourth, 10, u("M1")).toDouble(), 12.0);
    EXPECT_EQ(sheet(fourth, u("N_Ijaza1")).toInt(), 4);
}

TEST_F(CouncilWindowTest, ABusyDatabaseStopsTheRunBeforeAnyChange)
{
    start(2);
    sqlite3_busy_timeout(Data1->Data.handle(), 20); // fail quickly instead of waiting 5 s
    OtherWorkstation other(school->dataFolder());
    ASSERT_TRUE(other.held());
    ui::ScriptedInteraction script;
    // Only a message is scripted. One request in total, carrying the busy text, means the options
    // dialog was never shown.
    script.answerMessage();
    grades::runCouncilPreparation(1, nullptr);
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests().at(0).text,
              u("يجب غلق البرنامج في جميع الأجهزة ثم إعادة المحاولة"));
    EXPECT_EQ(script.requests().at(0).icon, ui::Icon::Confirmation);
    EXPECT_EQ(script.requests().at(0).buttons, QList<ui::Button>{ui::Button::Ok});
}

// A workstation reading the grades (entering marks) would keep the council's commit waiting
// after all its work: it is told at the start instead, and nothing is done.
TEST_F(CouncilWindowTest, AWorkstationInTheGradesStopsTheRunAtTheStartNotAfterItsWork)
{
    start(2);
    sqlite3_busy_timeout(Data1->Data.handle(), 20); // fail quickly instead of waiting 5 s
    OtherReader other(school->dataFolder());
    ASSERT_TRUE(other.reading());
    int progressed = 0;
    ui::ScriptedInteraction script;
    script.answerMessage();
    // A call with both numbers at zero is not counted as progress, so only reported work would
    // raise the counter.
    grades::runCouncilPreparation(1, nullptr, [&progressed](int done, int total) {
        if (done > 0 || total > 0)
            ++progressed;
    });
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests().at(0).kind, ui::Request::Kind::Message);
    EXPECT_EQ(script.requests().at(0).text,
              u("يجب غلق البرنامج في جميع الأجهزة ثم إعادة المحاولة"));
    EXPECT_EQ(progressed, 0);
    EXPECT_FALSE(Data1->Data.inTransaction());
    EXPECT_TRUE(line(second, 10, u("M1")).isNull());
}

TEST_F(CouncilWindowTest, SubjectPreparationByScope)
{
    // With a second subject, a complete pupil has two lines. The first pupil starts with one and
    // the classmate with none, so the counts show who was prepared.
    school->addSubject(40, 3);
    const QString classmate = pupil(2, 1, {});
    start(2);
    ASSERT_TRUE(Data1->eleves.locate(u("Mat"), second));

    struct Case
    {
        const char *what;
        int result;
        bool wholeClass;
        int secondLines;
        int classmateLines;
    };
    // The cases share one database and build on each other, so their order matters. In the last
    // one the first pupil stays at 2, which shows that existing lines are not duplicated, while
    // the classmate goes from 0 to 2.
    const Case cases[] = {
        {"cancelled", ui::ModalResult::Cancel, false, 1, 0},
        {"the pupil", ui::ModalResult::Ok, false, 2, 0},
        {"the class", ui::ModalResult::Ok, true, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ui::ScriptedInteraction script;
        script.answerModal(c.result, [&c](QDialog &d) {
            auto &dialog = static_cast<TSC_diag210 &>(d);
            EXPECT_TRUE(dialog.Eleve->isChecked());
            EXPECT_FALSE(dialog.Niv->isEnabled());
            if (c.wholeClass)
                dialog.Classe->setChecked(true);
        });
        grades::runSubjectPreparation(nullptr);
        EXPECT_EQ(lines(second), c.secondLines);
        EXPECT_EQ(lines(classmate), c.classmateLines);
        // The grade sheets show the new lines of the same pupil.
        EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), second);
        // The open table must hold this pupil's lines alone: after the class run it counts 2,
        // although the classmate has 2 more.
        EXPECT_EQ(Data1->Note_Lig.recordCount(), c.secondLines);
    }
}
