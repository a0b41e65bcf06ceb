/*
 * Keeps three tables of functions keyed by name: one makes each start window, one deletes it and
 * one runs each command of the main window. makeStartWindows walks a fixed order and calls the
 * makers; removeStartWindows walks it backwards and calls the removers. The makers read Main1 and
 * Data1 when they run, not when they are registered, so registerCommands may come before both
 * exist but makeStartWindows may not. The commands that show a window read its pointer at each
 * call and do nothing while it is null.
 */
#include "daily_report/Commands.h"

#include "daily_report/AUTRES1.h"
#include "daily_report/Data1.h"
#include "daily_report/Dialog1.h"
#include "daily_report/ElvAbs1.h"
#include "daily_report/ElvSertef1.h"
#include "daily_report/Etat071.h"
#include "daily_report/Etat401.h"
#include "daily_report/Main1.h"
#include "daily_report/PersAbs1.h"
#include "pupils/Rech1.h"

#include <QHash>

namespace daily_report {

namespace {

// Inserting under an existing key replaces the earlier function, so the last registration of a
// name wins.
struct Registry
{
    QHash<QString, std::function<void()>> makers;
    QHash<QString, std::function<void()>> removers;
    QHash<QString, std::function<void()>> commands;
};

// The static is built on first use, so registering does not depend on the order in which globals
// are initialized.
Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

// Both walks go through this list alone: a window registered under a name that is not here is
// neither made nor removed by them.
QStringList startWindowOrder()
{
    return {QStringLiteral("TPersAbs1"), QStringLiteral("TElvAbs1"),  QStringLiteral("TRech1"),
            QStringLiteral("TDialog1"),  QStringLiteral("TElvSertef1"), QStringLiteral("TAUTRES1")};
}

void registerStartWindow(const QString &name, std::function<void()> make)
{
    registry().makers.insert(name, std::move(make));
}

// Drops the remover as well, so removeStartWindows no longer deletes a window already made under
// this name.
void unregisterStartWindow(const QString &name)
{
    registry().makers.remove(name);
    registry().removers.remove(name);
}

bool isStartWindowRegistered(const QString &name)
{
    return registry().makers.contains(name);
}

void registerStartWindowRemover(const QString &name, std::function<void()> remove)
{
    registry().removers.insert(name, std::move(remove));
}

void makeStartWindows()
{
    for (const QString &name : startWindowOrder()) {
        const auto maker = registry().makers.constFind(name);
        // Calling an empty std::function throws, hence the second test.
        if (maker != registry().makers.constEnd() && *maker)
            (*maker)();
    }
}

void removeStartWindows()
{
    QStringList order = startWindowOrder();
    // TAUTRES1 is removed first and TPersAbs1 last.
    std::reverse(order.begin(), order.end());
    for (const QString &name : order) {
        const auto remover = registry().removers.constFind(name);
        if (remover != registry().removers.constEnd() && *remover)
            (*remover)();
    }
}

void registerCommand(const QString &handler, std::function<void()> run)
{
    registry().commands.insert(handler, std::move(run));
}

void unregisterCommand(const QString &handler)
{
    registry().commands.remove(handler);
}

// A name registered with an empty function counts as not wired. runCommand makes the same test, so
// the two answers agree.
bool isWired(const QString &handler)
{
    const auto found = registry().commands.constFind(handler);
    return found != registry().commands.constEnd() && *found;
}

bool runCommand(const QString &handler)
{
    const auto found = registry().commands.constFind(handler);
    if (found == registry().commands.constEnd() || !*found)
        return false;
    // A copy: the command may register commands again while it runs.
    const std::function<void()> run = *found;
    run();
    return true;
}

void registerCommands()
{
    // Deleting the earlier window first lets makeStartWindows run again without leaving a second
    // copy; on the first run the pointer is null and delete does nothing. The other makers follow
    // the same pattern.
    registerStartWindow(QStringLiteral("TPersAbs1"), [] {
        delete PersAbs1;
        PersAbs1 = new TPersAbs1(Main1);
    });
    // The pointer is cleared after the delete, so that the commands testing it do nothing
    // afterwards and a second removal has nothing to delete.
    registerStartWindowRemover(QStringLiteral("TPersAbs1"), [] {
        delete PersAbs1;
        PersAbs1 = nullptr;
    });
    // The staff absences window for the teachers, then for the educational assistants.
    registerCommand(QStringLiteral("SpeedButton5Click"), [] {
        if (PersAbs1)
            PersAbs1->showFor(TPersAbs1::Teachers);
    });
    registerCommand(QStringLiteral("SpeedButton7Click"), [] {
        if (PersAbs1)
            PersAbs1->showFor(TPersAbs1::Assistants);
    });
    // The quick search the pupil windows share.
    registerStartWindow(QStringLiteral("TRech1"), [] {
        // The new search takes its source from Data1, so Data1 must exist when this maker runs.
        delete Rech1;
        Rech1 = new TRech1(Data1->S_ElevesTous, Main1);
    });
    registerStartWindowRemover(QStringLiteral("TRech1"), [] {
        delete Rech1;
        Rech1 = nullptr;
    });
    registerStartWindow(QStringLiteral("TElvAbs1"), [] {
        delete ElvAbs1;
        ElvAbs1 = new TElvAbs1(Main1);
        // TElvSertef1 below is given the same function, so a change to printCertificates reaches
        // both windows.
        ElvAbs1->setCertificatePrint(printCertificates);
    });
    registerStartWindowRemover(QStringLiteral("TElvAbs1"), [] {
        delete ElvAbs1;
        ElvAbs1 = nullptr;
    });
    registerCommand(QStringLiteral("SpeedButton8Click"), [] {
        if (ElvAbs1)
            ElvAbs1->showForClass();
    });
    registerStartWindow(QStringLiteral("TDialog1"), [] {
        delete Dialog1;
        Dialog1 = new TDialog1(Main1);
    });
    registerStartWindowRemover(QStringLiteral("TDialog1"), [] {
        delete Dialog1;
        Dialog1 = nullptr;
    });
    registerStartWindow(QStringLiteral("TElvSertef1"), [] {
        delete ElvSertef1;
        ElvSertef1 = new TElvSertef1(Main1);
        ElvSertef1->setCertificatePrint(printCertificates);
    });
    registerStartWindowRemover(QStringLiteral("TElvSertef1"), [] {
        delete ElvSertef1;
        ElvSertef1 = nullptr;
    });
    registerCommand(QStringLiteral("SCButton8Click"), [] {
        if (ElvSertef1)
            ElvSertef1->showModal();
    });
    registerStartWindow(QStringLiteral("TAUTRES1"), [] {
        delete AUTRES1;
        AUTRES1 = new TAUTRES1(Main1);
    });
    registerStartWindowRemover(QStringLiteral("TAUTRES1"), [] {
        delete AUTRES1;
        AUTRES1 = nullptr;
    });
    // The facilities window edits the day's record too: what was typed in the main window is
    // stored first, so that its "ألغاء" drops only what was typed in it.
    registerCommand(QStringLiteral("SCButton002Click"), [] {
        // Tested from left to right: without the window nothing is stored; without Main1 there is
        // no typing to store and the window opens; a false from storeTyping keeps it closed.
        if (AUTRES1
            && (!Main1
                || Main1->storeTyping(QString::fromUtf8(
                    "أعد كتابة ما لم يحفظ، ثم اضغط «المرافق» من جديد."))))
            AUTRES1->showModal();
    });
    // The pages of the last view.
    registerCommand(QStringLiteral("SpeedButton3Click"), [] { printDailyPage(); });
    registerCommand(QStringLiteral("SCButton3Click"), [] { printBoardingPage(); });
    registerCommand(QStringLiteral("SpeedButton4Click"), [] { printAbsentPupils(); });
}

} // namespace daily_report
