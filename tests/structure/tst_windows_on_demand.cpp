// The assignments window and the school map are made by their menu command's first opening,
// kept for the run, and dropped with the data module they were made on.
#include "tests/shell/ShellTest.h"

#include "shell/Main1_commands.h"
#include "shell/StartWindows.h"
#include "structure/Commands.h"
#include "structure/affect1.h"
#include "structure/carte1.h"

#include <functional>

namespace {

struct OnDemand
{
    const char *command;
    std::function<ui::Form *()> window;
};

const OnDemand windows[] = {
    {"Fichier07Click", [] { return affect1; }},
    {"Fichier02Click", [] { return carte1; }},
};

class StructureWindowsTest : public ShellTest
{
protected:
    static void SetUpTestSuite()
    {
        ShellTest::SetUpTestSuite();
        structure::registerCommands();
    }
};

TEST_F(StructureWindowsTest, MadeByTheFirstOpeningAndKeptForTheRun)
{
    school->addLevel(1, 1);
    school->addClass(1, 1);
    school->addSubject(10, 1);
    school->addPupil({{"Niv", 1}, {"NumClass", 1}});
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    for (const OnDemand &w : windows) {
        SCOPED_TRACE(w.command);
        EXPECT_EQ(w.window(), nullptr);
        shell::mainCommands()->run(QString::fromLatin1(w.command));
        ui::Form *const made = w.window();
        ASSERT_NE(made, nullptr);
        EXPECT_FALSE(made->isHidden());
        shell::mainCommands()->run(QString::fromLatin1(w.command));
        EXPECT_EQ(w.window(), made);
    }
    // A second opening of the database runs the start again: what was made on the old data
    // module goes, and the command makes the window anew.
    shell::createStartWindows({});
    for (const OnDemand &w : windows) {
        SCOPED_TRACE(w.command);
        EXPECT_EQ(w.window(), nullptr);
        shell::mainCommands()->run(QString::fromLatin1(w.command));
        ASSERT_NE(w.window(), nullptr);
        EXPECT_FALSE(w.window()->isHidden());
    }
}

} // namespace
