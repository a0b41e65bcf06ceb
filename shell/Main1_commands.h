#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;
class TMain1;

namespace ui {
class Commands;
class Form;
} // namespace ui

// The main window's commands: the show handler, the two modes behind their access codes, the
// photo switch, the exit, and every menu and toolbar command. A command whose window or report
// nobody has given yet does nothing at all.
namespace shell {

// Today's date for the views that follow the month; tests set another (invalid: the clock).
QDate today();
void setToday(const QDate &date);

// The term the grade windows open on: months 9 to 12 the first, 1 to 3 the second, 4 to 8
// the third.
int termOfMonth(int month);
// The admission and departure windows open on the view before 1 October in August and
// September, on the view after it in every other month.
bool beforeOctober(int month);

// A window a menu command opens after preparing the data module, given by the folder that
// builds it (from main(), or by a test).
struct CommandWindow
{
    // The long-lived window, or a new one for a window made on demand.
    std::function<ui::Form *()> form;
    // The window's own share of the preparation (its handlers hooked into the data module,
    // its controls and views), run after the data module's share; handler names the command.
    // Throwing db::Abort leaves the window unshown.
    std::function<void(ui::Form &window, const QString &handler)> prepare;
};
void registerCommandWindow(const QString &windowName, CommandWindow window);
void unregisterCommandWindow(const QString &windowName);
bool isCommandWindowRegistered(const QString &windowName);

// A command that opens something the shell does not prepare (a report, a print dialog, a
// window of its own folder), given by the folder that builds it.
void registerCommand(const QString &handler, std::function<void()> run);
void unregisterCommand(const QString &handler);

// One row per command of the menus and toolbars and of the window itself.
struct CommandInfo
{
    QString handler;
    // The folder whose code it runs: shell, structure, pupils, grades, orientation, staff.
    QString folder;
    // The window the shell prepares and opens; empty when the folder's own command runs.
    QString window;
    // What it does.
    QString does;
};
const QList<CommandInfo> &commandTable();
CommandInfo commandInfo(const QString &handler);

// Whether the command does something now: built here, its window given, or given itself.
bool isWired(const QString &handler);

// The main window's own handlers and the menus and toolbars built from the tables.
class MainCommands : public QObject
{
    Q_OBJECT

public:
    // How long the show handler waits for the first paint of a window shown but not exposed.
    static constexpr int unpaintedShowDelayMs = 500;

    // Builds both menu bars and toolbars into the window; school management shown.
    explicit MainCommands(TMain1 *main);
    ~MainCommands() override;

    ui::Commands *commands() const { return m_commands; }

    // Whether the show handler has run: the window's first paint has passed.
    bool showHandled() const { return m_shown; }

    // Runs a command by its handler name, guarded; an unwired one does nothing.
    void run(const QString &handler);

    // The check marks of the mode items (from ModeMenu) and of both photo items (from
    // PhotoAuto).
    void showMarks();

    void FormShow();
    void SCOL1Click();
    void PERS1Click();
    void SCOL2Click();
    void PERS2Click();
    void MenuPhoto2Click();
    void MenuPhoto3Click();
    void QuiterClick();
    void ASB12Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void switchMode(bool school, bool quiet);
    void togglePhotos();
    void runPrepared(const QString &handler);

    void runShowHandlerOnce();

    TMain1 *m_main;
    ui::Commands *m_commands;
    // The show handler runs once, after the window's first paint (or its fallback timer).
    bool m_showSeen = false;
    bool m_shown = false;
    QTimer *m_unpainted = nullptr;
};

// The commands of the main window, or nullptr before it exists.
MainCommands *mainCommands();

} // namespace shell
