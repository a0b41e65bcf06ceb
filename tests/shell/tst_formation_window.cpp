/*
 * Clicks the buttons of a TFormation1 window and checks the messages shown, the rows written and
 * the progress bar. The fixture fills a school, logs in and only then makes the window, so the
 * tests start from the same pupils. A ScriptedInteraction is given its answer before the click
 * that raises the message, and the results are then read back from the database.
 */
#include "ShellTest.h"

#include "shell/Commands.h"
#include "shell/Formation1.h"
#include "shell/Main1_commands.h"

#include <QProgressBar>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

class FormationWindowTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        school->addLevel(1, 2);
        school->addLevel(2, 0);
        // Class 7 lies outside the two classes of level 1, so a pupil still in 7 was not placed;
        // likewise the 3 of P1 below differs from the 1 expected after a formation.
        first = school->addPupil({{"Niv", 1}, {"NumClass", 7}, {"Sex", u("ذكر")}});
        school->addGradeLine(first, 10, {{"MA", 12}});
        second = school->addPupil({{"Niv", 2}, {"NumClass", 7}, {"Sex", u("ذكر")}});
        school->addGradeLine(second, 10, {{"MA", 12}});
        school->insert(u("Eleves7"), {{"Mat", "P1"}, {"Nom", u("بوزيد")}, {"Sex", u("أنثى")}, {"NumClass", 3}});
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        window = new TFormation1(Main1);
    }
    void TearDown() override
    {
        // Still null when the login assertion ended SetUp early, which delete accepts.
        delete window;
        ShellTest::TearDown();
    }

    int classOf(const QString &mat)
    {
        return school->value(u("Eleves"), u("NumClass"), {{"Mat", mat}}).toInt();
    }

    QString first;
    QString second;
    TFormation1 *window = nullptr;
};

TEST_F(FormationWindowTest, TheShellGivesTheWindow)
{
    shell::registerCommands();
    EXPECT_TRUE(shell::isCommandWindowRegistered(u("TFormation1")));
}

TEST_F(FormationWindowTest, ALevelWithoutClassesIsRefusedWithItsMessage)
{
    ui::ScriptedInteraction script;
    script.answerMessage();
    window->SCButton3->click();
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests().at(0).text, u("يجب أولا إدخال عدد الأفواج"));
    EXPECT_EQ(classOf(second), 7);
    EXPECT_EQ(window->ProgressBar1->value(), 0);
}

TEST_F(FormationWindowTest, TheLevelOneButtonFormsTheLevelAndPlacesTheFirstYears)
{
    // The data module's pupils, every one of them, read before the formation.
    ASSERT_TRUE(Data1->eleves.isActive());
    // Without the master link and the filter the dataset spans all pupils, so the locate below
    // does not depend on the current selection.
    Data1->eleves.setMasterSource(nullptr);
    Data1->eleves.setFiltered(false);
    ui::ScriptedInteraction script;
    script.answerMessage();
    window->SCButton4->click();
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests().at(0).text, u("العملية تمت بنجاح"));
    EXPECT_EQ(classOf(first), 1);
    EXPECT_EQ(school->value(u("Eleves7"), u("NumClass"), {{"Mat", "P1"}}).toInt(), 1);
    EXPECT_EQ(window->ProgressBar1->value(), 0);
    // They show what was written.
    ASSERT_TRUE(Data1->eleves.locate(u("Mat"), first));
    EXPECT_EQ(Data1->eleves.field(u("NumClass")).asInteger(), 1);
}

TEST_F(FormationWindowTest, TheFinalRegistrationRunsOncePerWindow)
{
    ui::ScriptedInteraction script;
    script.answerMessage();
    window->BT4->click();
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests().at(0).text, u("العملية تمت بنجاح"));
    EXPECT_FALSE(window->BT4->isEnabled());
    // The school year 2024-2025: codes of 2027.
    EXPECT_EQ(school->value(u("Eleves"), u("Nom"), {{"Mat", "27/1"}}).toString(), u("بوزيد"));
    EXPECT_EQ(school->count(u("Eleves7")), 0);
}

TEST_F(FormationWindowTest, AFailedFormationShowsTheErrorAndChangesNothing)
{
    school->database().execSql(u("CREATE TRIGGER refuse BEFORE UPDATE ON Notes"
                                 " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // SQLite fires the trigger per updated row, so Notes needs a row for the formation to fail on.
    school->addResultsSheet(first);
    ui::ScriptedInteraction script;
    script.answerError();
    window->SCButton4->click();
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests().at(0).kind, ui::Request::Kind::Error);
    // Both tables keep their SetUp values, 7 and 3, so no part of the formation remains.
    EXPECT_EQ(classOf(first), 7);
    EXPECT_EQ(school->value(u("Eleves7"), u("NumClass"), {{"Mat", "P1"}}).toInt(), 3);
    EXPECT_EQ(window->ProgressBar1->value(), 0);
}

} // namespace
