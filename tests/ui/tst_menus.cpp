/*
 * Builds menu bars and tool bars from tables of entries and checks the resulting actions, their
 * handlers and their appearance. Commands turns each table into Qt actions that are found again by
 * entry name, and ties an entry to its handler by the handler's name. Because that name is
 * resolved when the action is triggered, handlers can be replaced after the bar is built.
 * MainWindow keeps several menu bars under names and shows one at a time.
 */
#include "UiTest.h"

#include "platform/ui/MainWindow.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScriptedInteraction.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QIcon>
#include <QToolBar>

#include <stdexcept>

using MenusTest = UiTest;

namespace {

// Fields are positional: name, caption, shortcut, handler name, child entries, then flags. The
// first flag is visibility, which is why Apropos1 ends in false. A caption of "-" makes a
// separator.
QList<ui::MenuEntry> mainMenu()
{
    return {
        {"Fichier1", "ملف", {}, {}, {
            {"bem01", "التلاميذ", "F6", "bem01Click"},
            {"sep1", "-"},
            {"PhotoAuto1", "صور آلية", {}, "PhotoClick", {}, true, true, true, true},
            {"Quiter1", "خروج", "Ctrl+Shift+F2", "QuiterClick"},
        }},
        {"Aide1", "مساعدة", {}, {}, {{"Apropos1", "حول", {}, "AproposClick", {}, false}}},
    };
}

} // namespace

TEST_F(MenusTest, MenuBarFromTableRunsNamedHandlers)
{
    ui::MainWindow main;
    ui::Commands commands(&main);
    QStringList ran;
    commands.setHandler("bem01Click", [&] { ran << "bem01"; });
    commands.setHandler("QuiterClick", [&] { ran << "quit"; });
    QMenuBar *bar = commands.menuBar(mainMenu());
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), "ملف");
    QMenu *file = bar->actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    // The separator counts as an action: three entries and one separator make four.
    ASSERT_EQ(file->actions().size(), 4);
    EXPECT_TRUE(file->actions()[1]->isSeparator());

    QAction *bem01 = commands.action("bem01");
    ASSERT_NE(bem01, nullptr);
    EXPECT_EQ(bem01->shortcut(), QKeySequence("F6"));
    EXPECT_EQ(commands.action("Quiter1")->shortcut(), QKeySequence("Ctrl+Shift+F2"));
    EXPECT_TRUE(commands.action("PhotoAuto1")->isChecked());
    EXPECT_FALSE(commands.action("Apropos1")->isVisible());

    bem01->trigger();
    commands.action("Quiter1")->trigger();
    EXPECT_EQ(ran, (QStringList{"bem01", "quit"}));

    // The old code points a button at another handler at run time.
    commands.setEntryHandler("bem01", "QuiterClick");
    bem01->trigger();
    EXPECT_EQ(ran.last(), "quit");
    // bem01 keeps the name QuiterClick, not the function behind it, so replacing the function
    // changes what its next trigger runs.
    commands.setHandler("QuiterClick", [&] { ran << "quit2"; });
    bem01->trigger();
    EXPECT_EQ(ran.last(), "quit2");
}

TEST_F(MenusTest, FailingHandlerShowsErrorBox)
{
    ui::ScriptedInteraction script;
    script.answerError();
    ui::MainWindow main;
    ui::Commands commands(&main);
    // The exception must not leave trigger(): it is caught around the handler and its text goes to
    // the one queued error box.
    commands.setHandler("PhotoClick", [] { throw std::runtime_error("disque plein"); });
    commands.menuBar(mainMenu());
    commands.action("PhotoAuto1")->trigger();
    EXPECT_EQ(script.texts(ui::Request::Kind::Error), QStringList{"disque plein"});
}

TEST_F(MenusTest, TwoMenuModesSwappedAtRunTime)
{
    ui::MainWindow main;
    ui::Commands commands(&main);
    main.addMenuBar("MainMenu2", commands.menuBar(mainMenu()));
    main.addMenuBar("MainMenu3", commands.menuBar({{"Quiter3", "خروج", {}, "QuiterClick"}}));
    QToolBar *tools = commands.toolBar("ToolBar1", {{"tb1", "التلاميذ", {}, "bem01Click"},
                                                    {{}, "-"},
                                                    {"tb2", "خروج", {}, "QuiterClick"}});
    main.addToolBar(tools);
    EXPECT_EQ(tools->actions().size(), 3);
    // Qt reports a child as visible only once its window is shown, so this must precede the
    // isVisible() checks.
    main.show();
    main.showMenuBar("MainMenu2");
    EXPECT_TRUE(main.menuBar("MainMenu2")->isVisible());
    EXPECT_FALSE(main.menuBar("MainMenu3")->isVisible());
    // Showing one bar hides the other, so the two modes are never on screen together.
    main.showMenuBar("MainMenu3");
    EXPECT_FALSE(main.menuBar("MainMenu2")->isVisible());
    EXPECT_TRUE(main.menuBar("MainMenu3")->isVisible());
    EXPECT_EQ(main.currentMenuBar(), "MainMenu3");
}

TEST_F(MenusTest, ToolbarButtonsShowTheirPictureAboveTheirCaption)
{
    QWidget owner;
    ui::Commands commands(&owner);
    ui::MenuEntry home{"tb1", " غــــلق ", {}, "ASB12Click"};
    home.icon = "go-home";
    QToolBar *tools = commands.toolBar("ToolBar1", {home, {"tb2", "خروج", {}, "QuiterClick"}});
    EXPECT_EQ(tools->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_FALSE(commands.action("tb1")->icon().isNull());
    // The icon keeps the theme name it was requested by.
    EXPECT_EQ(commands.action("tb1")->icon().name(), "go-home");
    // The caption is kept as written, with its outer spaces and stretched letters.
    EXPECT_EQ(commands.action("tb1")->text(), " غــــلق ");
    // Without a picture the caption shows alone.
    EXPECT_TRUE(commands.action("tb2")->icon().isNull());
}
