// The main window's own commands: the show handler, the two modes behind their codes, the
// photo switch, the exit and the home screen; and the dispatch of every menu command.
#include "shell/Main1_commands.h"

#include "data/AccessCode.h"
#include "data/Data1.h"
#include "platform/db/Quiet.h"
#include "platform/ui/CommandFront.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Refusals.h"
#include "shell/AccessPrompt.h"
#include "shell/Home1.h"
#include "shell/Main1.h"
#include "shell/Main1_commands_prepared.h"
#include "shell/MainMenus.h"

#include <QAction>
#include <QEvent>
#include <QHash>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include <optional>

namespace shell {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QDate &todayOverride()
{
    static QDate date;
    return date;
}

QHash<QString, CommandWindow> &windows()
{
    static QHash<QString, CommandWindow> table;
    return table;
}

QHash<QString, std::function<void()>> &givenCommands()
{
    static QHash<QString, std::function<void()>> table;
    return table;
}

using Own = void (MainCommands::*)();

const QHash<QString, Own> &ownHandlers()
{
    static const QHash<QString, Own> table = {
        {"FormShow", &MainCommands::FormShow},
        {"SCOL1Click", &MainCommands::SCOL1Click},
        {"PERS1Click", &MainCommands::PERS1Click},
        {"SCOL2Click", &MainCommands::SCOL2Click},
        {"PERS2Click", &MainCommands::PERS2Click},
        {"MenuPhoto2Click", &MainCommands::MenuPhoto2Click},
        {"MenuPhoto3Click", &MainCommands::MenuPhoto3Click},
        {"QuiterClick", &MainCommands::QuiterClick},
        {"ASB12Click", &MainCommands::ASB12Click},
    };
    return table;
}

MainCommands *instance = nullptr;

// The window's bar is replaced by one built from the table, where the old one stood.
QToolBar *replaceToolBar(TMain1 *main, QToolBar *old, QToolBar *bar)
{
    bar->setMovable(false);
    bar->setLayoutDirection(Qt::RightToLeft);
    main->insertToolBar(old, bar);
    bar->setVisible(!old->isHidden());
    main->removeToolBar(old);
    delete old;
    return bar;
}

} // namespace

QDate today()
{
    return todayOverride().isValid() ? todayOverride() : QDate::currentDate();
}

void setToday(const QDate &date)
{
    todayOverride() = date;
}

int termOfMonth(int month)
{
    if (month >= 9)
        return 1;
    if (month <= 3)
        return 2;
    return 3;
}

bool beforeOctober(int month)
{
    return month == 8 || month == 9;
}

void registerCommandWindow(const QString &windowName, CommandWindow window)
{
    windows().insert(windowName, std::move(window));
}

void unregisterCommandWindow(const QString &windowName)
{
    windows().remove(windowName);
}

bool isCommandWindowRegistered(const QString &windowName)
{
    return windows().contains(windowName);
}

const CommandWindow *commandWindow(const QString &windowName)
{
    const auto it = windows().constFind(windowName);
    return it == windows().cend() || !it->form ? nullptr : &it.value();
}

void registerCommand(const QString &handler, std::function<void()> run)
{
    givenCommands().insert(handler, std::move(run));
}

void unregisterCommand(const QString &handler)
{
    givenCommands().remove(handler);
}

bool isWired(const QString &handler)
{
    if (handler == s("ASB12Click"))
        return Home1 != nullptr;
    if (ownHandlers().contains(handler) || handler == s("Outils04Click"))
        return true;
    if (givenCommands().value(handler))
        return true;
    const PreparedCommand *prepared = preparedCommand(handler);
    return prepared && commandWindow(preparedWindow(*prepared, Main1 ? Main1->ModeMenu : 2));
}

MainCommands *mainCommands()
{
    return instance;
}

MainCommands::MainCommands(TMain1 *main)
    : QObject(main)
    , m_main(main)
    , m_commands(new ui::Commands(main))
{
    setObjectName(s("MainCommands"));
    instance = this;
    QStringList handlers = menuHandlers();
    handlers.prepend(s("FormShow"));
    for (const QString &handler : handlers) {
        m_commands->setHandler(handler, [this, handler] {
            // A command run before the window's first paint: the neutral state and the notices
            // come first, not later inside the command's own window (undoing its filters).
            if (m_showSeen && !m_shown && handler != QLatin1String("FormShow"))
                runShowHandlerOnce();
            // The window in front leaves it before the command resets or moves the shared
            // datasets, and takes it back, showing its own rows, when the command left none.
            // Quitting leaves every window as closing it does, a refused value included.
            std::optional<ui::CommandFront> front;
            if (handler != QLatin1String("QuiterClick"))
                front.emplace();
            if (const Own own = ownHandlers().value(handler)) {
                (this->*own)();
            } else if (handler == QLatin1String("Outils04Click")) {
                m_main->Outils04Click();
            } else if (const auto command = givenCommands().value(handler)) {
                command();
            } else if (const PreparedCommand *prepared = preparedCommand(handler)) {
                runPreparedCommand(*prepared, handler);
            }
        });
    }

    // While a past year is open the exit buttons are pointed at this one.
    m_commands->setHandler(s("retour"), [this] { m_main->retour(); });

    const QString shown = main->currentMenuBar();
    for (const auto &[name, entries] : {std::pair{s("MainMenu2"), mainMenu2()},
                                        std::pair{s("MainMenu3"), mainMenu3()}}) {
        QMenuBar *bar = m_commands->menuBar(entries);
        bar->setObjectName(name);
        bar->setLayoutDirection(Qt::RightToLeft);
        main->addMenuBar(name, bar);
    }
    main->showMenuBar(shown.isEmpty() ? s("MainMenu2") : shown);

    QToolBar *bar2 = m_commands->toolBar(s("toolbar2"), toolbar2());
    bar2->setObjectName(s("toolbar2"));
    main->toolbar2 = replaceToolBar(main, main->toolbar2, bar2);
    QToolBar *bar3 = m_commands->toolBar(s("toolbar3"), toolbar3());
    bar3->setObjectName(s("toolbar3"));
    main->toolbar3 = replaceToolBar(main, main->toolbar3, bar3);

    showMarks();
    main->installEventFilter(this);
}

MainCommands::~MainCommands()
{
    if (instance == this)
        instance = nullptr;
}

void MainCommands::run(const QString &handler)
{
    m_commands->run(handler);
}

void MainCommands::showMarks()
{
    const bool school = m_main->ModeMenu == 2;
    for (const char *name : {"SCOL1", "SCOL2", "PERS1", "PERS2"}) {
        QAction *item = m_commands->action(s(name));
        if (!item)
            continue;
        const bool on = (name[0] == 'S') == school;
        item->setChecked(on);
        QFont font = item->font();
        font.setBold(on);
        item->setFont(font);
    }
    m_main->showPhotoAuto();
}

bool MainCommands::eventFilter(QObject *watched, QEvent *event)
{
    // The show handler runs once the window has been painted: the user sees the window at once
    // and the neutral state and the notices follow. A window the system never exposes (started
    // minimised) runs it after a short while all the same.
    if (watched == m_main && !m_shown) {
        if (event->type() == QEvent::Show && !m_showSeen) {
            m_showSeen = true;
            if (!m_unpainted) {
                m_unpainted = new QTimer(this);
                m_unpainted->setSingleShot(true);
                m_unpainted->setInterval(unpaintedShowDelayMs);
                connect(m_unpainted, &QTimer::timeout, this, [this] { runShowHandlerOnce(); });
            }
            m_unpainted->start();
        } else if (event->type() == QEvent::Paint && m_showSeen) {
            // Posted now, it runs once this paint pass is over.
            QTimer::singleShot(0, this, [this] { runShowHandlerOnce(); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void MainCommands::runShowHandlerOnce()
{
    if (m_shown)
        return;
    m_shown = true;
    if (m_unpainted)
        m_unpainted->stop();
    run(s("FormShow"));
}

void MainCommands::FormShow()
{
    if (!Data1)
        return;
    m_main->Desactive();
    if (const PreparedCommand *notices = preparedCommand(s("FormShow")))
        runPreparedCommand(*notices, s("FormShow"));
}

void MainCommands::SCOL1Click()
{
    switchMode(true, false);
}

void MainCommands::PERS1Click()
{
    switchMode(false, false);
}

void MainCommands::SCOL2Click()
{
    switchMode(true, true);
}

void MainCommands::PERS2Click()
{
    switchMode(false, true);
}

void MainCommands::switchMode(bool school, bool quiet)
{
    // A click flips a check mark by itself: the marks show the mode whatever the outcome.
    const auto marks = db::quietGuard([this] { showMarks(); });
    const auto typed = askAccessCode(m_main);
    if (!typed)
        return;
    const QString stored =
        m_main->Societe.field(school ? s("cemPasse") : s("rgfPasse")).asString();
    if (!accesscode::matches(stored, *typed)) {
        if (!quiet)
            ui::interaction().message(s("رمز المستعمل خاطئ"), ui::Icon::None, {ui::Button::Ok},
                                      m_main);
        return;
    }
    // The workstation record keeps the module of the last login, not this one.
    m_main->showModule(school ? 1 : 2);
    m_main->ModeMenu = school ? 2 : 1;
}

void MainCommands::MenuPhoto2Click()
{
    togglePhotos();
}

void MainCommands::MenuPhoto3Click()
{
    togglePhotos();
}

void MainCommands::togglePhotos()
{
    // The items always show PhotoAuto; a click has already flipped the one clicked.
    const bool wasChecked = m_main->PhotoAuto == 1;
    const auto marks = db::quietGuard([this] { showMarks(); });
    db::Table &protocol = m_main->Protocol;
    m_main->openProtocol();
    protocol.edit();
    protocol.field(s("IM")).setValue(wasChecked ? 0 : 1);
    protocol.post();
    m_main->PhotoAuto = int(protocol.field(s("IM")).asInteger());
    protocol.close();
}

void MainCommands::QuiterClick()
{
    // A value that quitting would not store is said in the question, before the user answers
    // it, and not again once he has.
    const QString refused = ui::refusedEverywhere();
    QString question = s("هل تريد فعلا مغادرة البرنامج");
    if (!refused.isEmpty())
        question = refused + QLatin1Char('\n') + question;
    if (ui::interaction().message(question, ui::Icon::Confirmation,
                                  {ui::Button::Yes, ui::Button::No}, m_main)
        == ui::Button::Yes) {
        if (!refused.isEmpty())
            ui::refusalsToldForQuit();
        m_main->close();
    } else if (!refused.isEmpty()) {
        ui::backToRefusedValue(false);
    }
}

void MainCommands::ASB12Click()
{
    if (!Home1)
        return;
    m_main->Desactive();
    Home1->showForm();
    // Closing its frame only minimised it: it comes back filling the main window.
    if (QMdiSubWindow *frame = Home1->subWindow())
        frame->showMaximized();
}

} // namespace shell
