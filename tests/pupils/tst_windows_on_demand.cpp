// The pupil file and the admissions and departures registers are made by their menu command's first opening,
// kept for the run, and dropped with the data module they were made on.
#include "PupilsTest.h"

#include "pupils/Entrees1.h"
#include "pupils/Sorties1.h"
#include "pupils/eleve1.h"
#include "shell/Main1_commands.h"
#include "shell/StartWindows.h"

#include <functional>

namespace {

using WindowsOnDemandTest = PupilsTest;

struct OnDemand
{
    const char *command;
    std::function<ui::Form *()> window;
};

const OnDemand windows[] = {
    {"Fichier06Click", [] { return eleve1; }},
    {"Scol05Click", [] { return Entrees1; }},
    {"Scol6Click", [] { return Sorties1; }},
};

TEST_F(WindowsOnDemandTest, MadeByTheFirstOpeningAndKeptForTheRun)
{
    school->addLevel(1, 1);
    school->addClass(1, 1);
    school->addPupil({{"Nom", u("قاسمي")}});
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    for (const OnDemand &w : windows) {
        EXPECT_EQ(w.window(), nullptr) << w.command;
        shell::mainCommands()->run(u(w.command));
        ui::Form *const made = w.window();
        ASSERT_NE(made, nullptr) << w.command;
        shell::mainCommands()->run(u(w.command));
        EXPECT_EQ(w.window(), made) << w.command;
    }
    // A second opening of the database makes the start windows again: what was made on the
    // old data module goes, and the command makes the window anew.
    shell::createStartWindows({});
    for (const OnDemand &w : windows) {
        EXPECT_EQ(w.window(), nullptr) << w.command;
        shell::mainCommands()->run(u(w.command));
        EXPECT_NE(w.window(), nullptr) << w.command;
    }
}

} // namespace
