// Every entry of the statistics menu and of the prints menu's pupil averages gives the user
// something, once the folders have registered their commands.
#include "GradesTest.h"

#include "pupils/Commands.h"
#include "shell/Main1_commands.h"

#include <cstdio>

namespace {

class StatisticsMenuTest : public GradesTest
{
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        // Registered before the test body runs, because the test only asks whether a handler name
        // is wired; a command registered later would count as missing.
        pupils::registerCommands();
    }
};

// Looks up each handler by name without running it, so a wired entry whose window fails to open
// still passes here.
TEST_F(StatisticsMenuTest, EntriesAreWired)
{
    const char *const statistics[] = {
        "N28Click",      "N23Click",      "N36Click",      "N35Click",      "Statis02Click",
        "Statis03Click", "N37Click",      "N38Click",      "N39Click",      "N40Click",
        "N8Click",       "N18Click",      "N20Click",      "Statis05Click", "N81Click",
        "N83Click",      "N84Click",      "N88Click",      "Statis10Click", "Statis11Click",
        "Statis12Click", "Statis13Click"};
    const char *const averages[] = {
        "parmtrimClick",         "N1221Click", "parMAnneeClick", "moyeneElevesClick",
        "registreResultasClick", "A41Click",   "MoyeneMatiererClick", "MenuItem5Click",
        "elevesfelicitesClick",  "uhrfdk1Click", "N16Click",       "N117Click"};
    // Entries whose windows other folders have not given yet.
    const QStringList pending = {
        u("N28Click"),      u("N23Click"),      u("N36Click"),      u("N35Click"),
        u("Statis02Click"), u("Statis03Click"), u("Statis05Click"), u("N81Click"),
        u("N83Click"),      u("N84Click"),      u("N88Click"),      u("Statis10Click"),
        u("Statis11Click"), u("Statis12Click"), u("Statis13Click"), u("A41Click"),
        u("MoyeneMatiererClick")};
    QStringList all;
    for (const char *h : statistics)
        all << u(h);
    for (const char *h : averages)
        all << u(h);
    QStringList missing;
    for (const QString &handler : all) {
        // A wired handler is skipped before the pending list is consulted, so a name left in that
        // list after its command arrives does no harm.
        if (shell::isWired(handler))
            continue;
        missing << handler;
        // Unwired N28Click is pending and passes, while unwired N37Click is not and fails. EXPECT
        // rather than ASSERT lets the loop go on and report every such entry.
        EXPECT_TRUE(pending.contains(handler)) << handler.toStdString() << " is not wired";
    }
    // Pending names don't fail the test, so this line is their only trace in the output.
    if (!missing.isEmpty())
        std::printf("Not wired yet: %s\n", qPrintable(missing.join(u(", "))));
}

} // namespace
