/*
 * Checks the main window around the commands: switching between school management and
 * administration by code, the photo switch, leaving the program or a past year, the handler that
 * runs after the window shows, the home screen, and commands with nothing behind them. Tests log
 * in, queue answers in a ScriptedInteraction, trigger a menu item and compare the recorded
 * requests and the window's state. The show handler comes later than show() itself, from the event
 * loop or just ahead of the first command, so several tests have to pump events and wait out its
 * delay. Answers must be queued before the step that asks for them.
 */
#include "ShellTest.h"

#include "platform/ui/Menus.h"
#include "shell/Home1.h"
#include "shell/Main1_commands.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>

namespace {

class ModesTest : public ShellTest
{
protected:
    // Runs the event loop until done() holds or the time is up.
    static void processEventsUntil(const std::function<bool()> &done, int ms = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        // The condition is tested before the first pass, so one that already holds costs no wait.
        // Running out of time reports nothing: callers check the result themselves, and those
        // passing a condition that stays false use this as a plain wait during which events are
        // still handled.
        while (!done() && timer.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Fetched anew on each call instead of being stored, since several tests close the program and
    // log in again within one body.
    ui::Commands &commands() { return *shell::mainCommands()->commands(); }
    QAction *item(const char *name) { return commands().action(QString::fromUtf8(name)); }

    // ModeMenu: 3 after an administration login, 1 after switching to it.
    void expectMode(bool school, int modeMenu)
    {
        EXPECT_EQ(main->ModeMenu, modeMenu);
        EXPECT_EQ(main->currentMenuBar(), school ? QStringLiteral("MainMenu2")
                                                 : QStringLiteral("MainMenu3"));
        // isHidden() tells whether the bar itself was hidden. isVisible() would also be false for
        // a bar that is on, as long as the main window is not shown.
        EXPECT_EQ(main->menuBar(QStringLiteral("MainMenu2"))->isHidden(), !school);
        EXPECT_EQ(main->menuBar(QStringLiteral("MainMenu3"))->isHidden(), school);
        EXPECT_EQ(main->toolbar2->isHidden(), !school);
        EXPECT_EQ(main->toolbar3->isHidden(), school);
        EXPECT_FALSE(main->Panel300->isHidden());
        for (const char *name : {"SCOL1", "SCOL2", "PERS1", "PERS2"}) {
            // Both menu bars carry a pair of mode items and all four must agree. In administration
            // mode (school false) names starting with S are expected unchecked and plain, the PERS
            // ones checked and bold.
            const bool on = (name[0] == 'S') == school;
            EXPECT_EQ(item(name)->isChecked(), on) << name;
            EXPECT_EQ(item(name)->font().bold(), on) << name;
        }
    }

    int storedModule()
    {
        main->openProtocol();
        // Reads the row again, so that the value compared is the stored one and not a copy held
        // since the table was opened.
        main->Protocol.refresh();
        return int(main->Protocol.field(QStringLiteral("US")).asInteger());
    }
};

TEST_F(ModesTest, SwitchNeedsTheModesCode)
{
    struct Case
    {
        int loginModule;      // 0 school management, 1 administration
        const char *item;     // clicked
        const char *code;     // typed
        bool school;          // mode afterwards
        int modeMenu;
        const char *message;  // shown on a wrong code
    };
    // The clicked item decides which code is right: 1111 for the SCOL items, 2222 for the PERS
    // items, whatever the current mode. A right code for the mode already active still counts as a
    // switch: after an administration login ModeMenu is 3, and PERS2 with 2222 turns it into 1. A
    // wrong code leaves both mode and ModeMenu alone.
    const Case cases[] = {
        {0, "PERS1", "2222", false, 1, nullptr},
        {0, "PERS1", "1111", true, 2, "رمز المستعمل خاطئ"},
        {0, "SCOL1", "2222", true, 2, "رمز المستعمل خاطئ"},
        {0, "SCOL1", "1111", true, 2, nullptr},
        {1, "SCOL2", "1111", true, 2, nullptr},
        {1, "SCOL2", "2222", false, 3, nullptr}, // wrong, and silent from this bar
        {1, "PERS2", "1111", false, 3, nullptr},
        {1, "PERS2", "2222", false, 1, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.code);
        ASSERT_EQ(login(c.loginModule, c.loginModule == 0 ? QStringLiteral("1111")
                                                          : QStringLiteral("2222")),
                  ui::ModalResult::Ok);
        // Taken after the login and before the click, as the reference for the check at the end of
        // the pass.
        const int module = storedModule();
        ui::ScriptedInteraction script;
        script.answerPassword(QString::fromUtf8(c.code));
        // An answer is queued just for the cases that expect a message; the others must end after
        // the password prompt.
        if (c.message)
            script.answerMessage();
        item(c.item)->trigger();
        // Stops here if nothing was asked, since the next lines index the first request.
        ASSERT_FALSE(script.requests().isEmpty());
        EXPECT_EQ(script.requests()[0].kind, ui::Request::Kind::Password);
        EXPECT_EQ(script.requests()[0].text, QStringLiteral("أدخل رمز المستعمل من فضلك "));
        ASSERT_EQ(script.requests().size(), c.message ? 2 : 1);
        if (c.message) {
            EXPECT_EQ(script.requests()[1].text, QString::fromUtf8(c.message));
        }
        expectMode(c.school, c.modeMenu);
        // The next start still offers the module of the last login.
        EXPECT_EQ(storedModule(), module);
        closeProgram();
    }
}

TEST_F(ModesTest, CancelledPromptChangesNothing)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::ScriptedInteraction script;
    script.cancelPassword();
    item("PERS1")->trigger();
    // One request means the prompt alone: cancelling is not treated as a wrong code, which would
    // bring a message from this bar.
    EXPECT_EQ(script.requests().size(), 1);
    expectMode(true, 2);
}

TEST_F(ModesTest, TeacherFileFollowsTheModeSwitchedTo)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    QStringList opened;
    for (const char *window : {"TSC_Pers_tab1", "TPR_Pers_tab1"}) {
        const QString name = QString::fromUtf8(window);
        auto *form = new ui::Form(main.get());
        form->setObjectName(name);
        shell::registerCommandWindow(name, {[form] { return form; },
                                            [&opened, name](ui::Form &, const QString &) {
                                                opened.append(name);
                                            }});
    }
    // Declared after opened, so it runs before that list is destroyed: the registered callbacks
    // write to the list and return forms that belong to this test's main window.
    const auto cleanUp = qScopeGuard([] {
        shell::unregisterCommandWindow(QStringLiteral("TSC_Pers_tab1"));
        shell::unregisterCommandWindow(QStringLiteral("TPR_Pers_tab1"));
    });
    commands().action(QStringLiteral("Fichier04"))->trigger();
    {
        // Kept in a block of its own so that the scripted password covers the switch and nothing
        // after it.
        ui::ScriptedInteraction script;
        script.answerPassword(QStringLiteral("2222"));
        item("PERS1")->trigger();
    }
    ASSERT_EQ(main->ModeMenu, 1);
    // The same file under the other bar's item name. The order in opened shows that each item led
    // to its own mode's window.
    commands().action(QStringLiteral("Fichier04_3"))->trigger();
    EXPECT_EQ(opened, (QStringList{"TSC_Pers_tab1", "TPR_Pers_tab1"}));
}

TEST_F(ModesTest, PhotoItemsShowAndStoreTheSwitch)
{
    // The program is started without logging in, because the switch has to be stored first: the
    // login is expected to bring IM into PhotoAuto and onto the two items.
    startProgram();
    main->openProtocol();
    db::Table &protocol = main->Protocol;
    // A new school may have no row here yet, and an empty table has nothing to edit.
    if (protocol.isEmpty())
        protocol.append();
    else
        protocol.edit();
    protocol.field(QStringLiteral("IM")).setValue(1);
    protocol.post();
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ASSERT_EQ(main->PhotoAuto, 1);
    EXPECT_TRUE(item("MenuPhoto2")->isChecked());
    EXPECT_TRUE(item("MenuPhoto3")->isChecked());

    // Opens the table itself, as a click is expected to leave it closed.
    const auto stored = [this] {
        main->openProtocol();
        return main->Protocol.field(QStringLiteral("IM")).asInteger();
    };
    // A click on either item turns both off, then on again.
    for (const auto &[name, on] : {std::pair{"MenuPhoto2", false}, {"MenuPhoto3", true},
                                   {"MenuPhoto3", false}}) {
        SCOPED_TRACE(name);
        item(name)->trigger();
        EXPECT_EQ(main->PhotoAuto, on ? 1 : 0);
        EXPECT_EQ(item("MenuPhoto2")->isChecked(), on);
        EXPECT_EQ(item("MenuPhoto3")->isChecked(), on);
        // Has to come before stored(), which opens the table. As stored() also left it open in the
        // previous pass, finding it closed here shows that the click closed it.
        EXPECT_FALSE(main->Protocol.isActive());
        EXPECT_EQ(stored(), on ? 1 : 0);
    }
}

TEST_F(ModesTest, ExitAsksFirst)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    // Shown first, or the visibility check below would be false for either answer.
    main->show();
    // No comes first, since Yes closes the window. A new script per pass makes the request count
    // start from zero again.
    for (const auto &[answer, stays] :
         {std::pair{ui::Button::No, true}, {ui::Button::Yes, false}}) {
        ui::ScriptedInteraction script;
        script.answerMessage(answer);
        commands().action(QStringLiteral("SB02"))->trigger();
        ASSERT_EQ(script.requests().size(), 1);
        EXPECT_EQ(script.requests()[0].text, QStringLiteral("هل تريد فعلا مغادرة البرنامج"));
        EXPECT_EQ(script.requests()[0].icon, ui::Icon::Confirmation);
        EXPECT_EQ(script.requests()[0].buttons, (QList{ui::Button::Yes, ui::Button::No}));
        EXPECT_EQ(main->isVisible(), stays);
    }
}

TEST_F(ModesTest, ExitButtonsLeaveAPastYearInstead)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    main->show();
    main->ModeArchive = 1;
    // As the archive window leaves them while a past year is open.
    for (const char *button : {"SB02", "SB03"}) {
        // Both buttons get another handler and another caption, and one click on SB02 must undo
        // both changes on both buttons. The loop further down therefore checks SB03 too, although
        // it was not clicked to come back.
        commands().setEntryHandler(QString::fromUtf8(button), QStringLiteral("retour"));
        item(button)->setText(QStringLiteral("العودة"));
    }
    {
        ui::ScriptedInteraction script;
        script.answerMessage();
        commands().action(QStringLiteral("SB02"))->trigger();
        ASSERT_EQ(script.requests().size(), 1);
        EXPECT_EQ(script.requests()[0].text,
                  QStringLiteral("تم العودة إلى السنة الدراسية الحالية"));
        EXPECT_EQ(main->ModeArchive, 0);
        EXPECT_TRUE(main->isVisible());
    }
    // Back in the current year both buttons leave the program again, after asking.
    for (const char *button : {"SB02", "SB03"}) {
        SCOPED_TRACE(button);
        EXPECT_EQ(item(button)->text(),
                  QStringLiteral("                 خــــــروج              "));
        EXPECT_EQ(commands().entryHandler(QString::fromUtf8(button)),
                  QStringLiteral("QuiterClick"));
        ui::ScriptedInteraction script;
        // Answered with No, so that the main window is still there when the second button is
        // tried.
        script.answerMessage(ui::Button::No);
        item(button)->trigger();
        ASSERT_EQ(script.requests().size(), 1);
        EXPECT_EQ(script.requests()[0].text, QStringLiteral("هل تريد فعلا مغادرة البرنامج"));
        EXPECT_EQ(main->ModeArchive, 0);
    }
}

TEST_F(ModesTest, ShowHandlerNeutralisesThenShowsPendingNotices)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    Data1->Notes.setFilter(QStringLiteral("Niv=3"));
    int shown = 0;
    bool pending = true;
    QStringList handlers;
    shell::registerCommandWindow(
        QStringLiteral("TAvis1"),
        {[this] {
             auto *form = new ui::Form(main.get());
             form->setObjectName(QStringLiteral("TAvis1"));
             return form;
         },
         [&](ui::Form &, const QString &handler) {
             handlers.append(handler);
             // Checked inside the preparation, which proves the order: the data module is neutral
             // before the notices are prepared.
             EXPECT_EQ(Data1->Notes.filter(), QString());
             if (!pending)
                 throw db::Abort();
         }});
    const auto cleanUp =
        qScopeGuard([] { shell::unregisterCommandWindow(QStringLiteral("TAvis1")); });
    {
        ui::ScriptedInteraction script;
        // Queued before show(), because the handler opens the notices from within the event loop
        // started below.
        script.answerModal(ui::ModalResult::Ok, [&](QDialog &) { ++shown; });
        main->show();
        // The handler runs once the window has been painted.
        processEventsUntil([&] { return shown == 1; });
        EXPECT_EQ(shown, 1);
    }
    // Shown once only, and with nothing pending the notices stay hidden.
    pending = false;
    main->hide();
    main->show();
    // Nothing is awaited here: the wait goes 100 ms past the delay after which the handler would
    // run even without a paint, so a repeated run would have had its chance.
    processEventsUntil([] { return false; },
                       shell::MainCommands::unpaintedShowDelayMs + 100);
    ui::ScriptedInteraction script;
    commands().action(QStringLiteral("Scol12"))->trigger();
    EXPECT_TRUE(script.requests().isEmpty());
    EXPECT_EQ(shown, 1);
    // The preparation receives the name of the handler that asked for the window. A single
    // FormShow entry after two shows confirms that the second one did not run it again.
    EXPECT_EQ(handlers, (QStringList{"FormShow", "Scol12Click"}));
}

// The window is painted before the show handler runs, so that it shows at once; a window the
// system never paints runs the handler all the same, once.
TEST_F(ModesTest, ShowHandlerRunsAfterTheFirstPaint)
{
    // Counts paint events on their way to the main window. It returns false so that they are still
    // delivered; swallowing them would change what is being measured.
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    };
    for (const bool painted : {true, false}) {
        SCOPED_TRACE(painted ? "painted" : "never painted");
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        PaintCounter counter;
        main->installEventFilter(&counter);
        QList<int> paintsSeen;
        shell::registerCommandWindow(QStringLiteral("TAvis1"),
                                     {[this] { return new ui::Form(main.get()); },
                                      [&](ui::Form &, const QString &) {
                                          paintsSeen.append(counter.paints);
                                          throw db::Abort();
                                      }});
        // Per pass, as the callbacks refer to the counter and the list of that pass. Being
        // declared after both, the guard unregisters them before either is gone.
        const auto cleanUp =
            qScopeGuard([] { shell::unregisterCommandWindow(QStringLiteral("TAvis1")); });
        // A window without updates gets no paint, as one the system does not expose.
        main->setUpdatesEnabled(painted);
        main->show();
        // Ends as soon as the handler has run. In the pass without paints that can happen through
        // the delay alone.
        processEventsUntil([&] { return !paintsSeen.isEmpty(); });
        ASSERT_EQ(paintsSeen.size(), 1);
        if (painted)
            EXPECT_GE(paintsSeen[0], 1);
        else
            EXPECT_EQ(paintsSeen[0], 0);
        // Once only.
        processEventsUntil([] { return false; },
                           shell::MainCommands::unpaintedShowDelayMs + 100);
        EXPECT_EQ(paintsSeen.size(), 1);
        main->removeEventFilter(&counter);
        closeProgram();
    }
}

// A command run at once after the window is shown, before its first paint (the first command
// of a quick user, or a script): the show handler's neutral state comes before the command, not
// later inside the command's window, where it would drop the filters that window set.
TEST_F(ModesTest, ACommandBeforeTheFirstPaintKeepsItsFilters)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    // A marker: if the command finds this filter gone, the neutral state was set before it
    // started.
    Data1->Notes.setFilter(QStringLiteral("Niv=3"));
    QStringList seen;
    shell::registerCommand(QStringLiteral("bem04Click"), [&] {
        seen << QStringLiteral("start: notes filter '%1'").arg(Data1->Notes.filter());
        db::Table &levels = Data1->Divs2;
        levels.setFilter(QStringLiteral("Niv=4"));
        // The filter is set the way a command with its own window would do it, and read again
        // after that window closes. A neutral state arriving in between would leave it empty.
        levels.setFiltered(true);
        if (!levels.isActive())
            levels.open();
        ui::Form window(main.get());
        window.showModal();
        seen << QStringLiteral("end: levels filter '%1'").arg(levels.filter());
        levels.setFilter(QString());
    });
    // The command writes to seen, so it is unregistered before that list is destroyed.
    const auto cleanUp =
        qScopeGuard([] { shell::unregisterCommand(QStringLiteral("bem04Click")); });
    ui::ScriptedInteraction script;
    // The window stays open while the main window is painted and the handler's time is up.
    script.answerModal(ui::ModalResult::Cancel, [this](QDialog &) {
        processEventsUntil([] { return false; },
                           shell::MainCommands::unpaintedShowDelayMs + 100);
    });
    main->show();
    // Follows show() directly, with no event handling by the test in between, so the command is
    // ahead of the handler's usual moment.
    item("bem04")->trigger();
    EXPECT_EQ(seen.join(QStringLiteral(" | ")).toStdString(),
              "start: notes filter '' | end: levels filter 'Niv=4'");
    EXPECT_EQ(script.requests().size(), 1);
    // Once only: nothing runs the neutral state again behind the next command.
    Data1->Notes.setFilter(QStringLiteral("Niv=3"));
    processEventsUntil([] { return false; }, shell::MainCommands::unpaintedShowDelayMs + 100);
    // The filter set after the command survives another full delay, so the early run has replaced
    // the later one instead of adding to it.
    EXPECT_EQ(Data1->Notes.filter(), QStringLiteral("Niv=3"));
}

TEST_F(ModesTest, HomeButtonShowsTheHomeScreen)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    main->show();
    ASSERT_NE(Home1, nullptr);
    // Hidden first, so that its being visible afterwards is the button's work.
    Home1->hideForm();
    Data1->Notes.setFilter(QStringLiteral("Niv=3"));
    commands().action(QStringLiteral("tb2_ASB12"))->trigger();
    EXPECT_TRUE(Home1->isVisible());
    EXPECT_EQ(Data1->Notes.filter(), QString());

    // Closed by its frame's close box, it comes back filling the main window again.
    ASSERT_NE(Home1->subWindow(), nullptr);
    Home1->subWindow()->close();
    // Closing the frame is expected to minimise the home screen, not destroy it. The next trigger
    // must bring the same window back maximised, not merely restored.
    ASSERT_TRUE(Home1->subWindow()->isMinimized());
    commands().action(QStringLiteral("tb2_ASB12"))->trigger();
    EXPECT_TRUE(Home1->subWindow()->isVisible());
    EXPECT_TRUE(Home1->subWindow()->isMaximized());
}

TEST_F(ModesTest, UnwiredCommandsDoNothing)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    QStringList wired;
    for (const shell::CommandInfo &row : shell::commandTable()) {
        if (shell::isWired(row.handler))
            wired.append(row.handler);
    }
    // The sort compares character codes, so capitals precede small letters and MISEAJOUR1Click
    // stands before MenuPhoto2Click. A handler that becomes wired has to be entered at its place
    // in that order. Scol05Click and bem04Click, which other tests register something for, are
    // absent here.
    wired.sort();
    EXPECT_EQ(wired, (QStringList{"ASB12Click",       "CLOTUREClick",     "EXCEL1Click",
                                  "Fichier01Click",
                                  "Fichier03Click",
                                  "Fichier08Click",   "Fichier09Click",   "Fichier1200Click",
                                  "Fichier1202Click", "Fichier1203Click", "Fichier1204Click",
                                  "Fichier1205Click", "Fichier1206Click", "Fichier1214Click",
                                  "Fichier1217Click", "Fichier1218Click", "FormShow",
                                  "MISEAJOUR1Click",
                                  "MenuPhoto2Click",  "MenuPhoto3Click",  "Outils01Click",
                                  "Outils02Click",    "Outils04Click",
                                  "PERS1Click",       "PERS2Click",       "QuiterClick",
                                  "SCOL1Click",       "SCOL2Click",       "Scol04Click",
                                  "Scol13Click"}));
    // Fixes the size of the table: adding or removing a command means changing this number as
    // well.
    EXPECT_EQ(shell::commandTable().size(), 202);

    // Neither a window, a message nor the data module's neutral state.
    TData1 &d = *Data1;
    // Markers that the neutral state would wipe out. As all three are still there after the loop,
    // none of the commands run has set it.
    d.Notes.setFilter(QStringLiteral("Niv=3"));
    d.Personnels.setFilter(QStringLiteral("Nature=2"));
    d.IMP.edit();
    d.IMP.field(QStringLiteral("DateImp")).setValue(QDate(2020, 1, 1));
    d.IMP.post();
    // A window opened without a modal request would not appear in the script, so the top-level
    // widgets are counted as well.
    const int windows = int(QApplication::topLevelWidgets().size());
    // No answers are queued; the script is there to record what the commands might ask.
    ui::ScriptedInteraction script;
    for (const shell::CommandInfo &row : shell::commandTable()) {
        if (!wired.contains(row.handler))
            shell::mainCommands()->run(row.handler);
    }
    EXPECT_TRUE(script.requests().isEmpty());
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
    EXPECT_EQ(d.Notes.filter(), QStringLiteral("Niv=3"));
    EXPECT_EQ(d.Personnels.filter(), QStringLiteral("Nature=2"));
    EXPECT_EQ(d.IMP.field(QStringLiteral("DateImp")).asDate(), QDate(2020, 1, 1));
    EXPECT_EQ(main->ModeMenu, 2);
}

} // namespace
