// Every window the main window's commands open, their print previews included, fits an office
// screen of 1280 x 800, a laptop's of 1366 x 768, or what such a laptop leaves under a taskbar
// and the main window's title bar, 1366 x 698 (VK_TEST_SCREEN), with the main window maximised:
// each within its room, every button, box and chooser in sight without scrolling the window.
#include "tests/demo-prints/DemoPrintsTest.h"

#include "platform/ui/Form.h"
#include "platform/ui/MainWindow.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "staff/Commands.h"
#include "staff/matHor1.h"
#include "tests/support/UserInput.h"
#include "tests/support/WindowRoom.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QTest>
#include <QTimer>

namespace {

// The screen the test program starts on (read by its main()).
const bool officeScreen = [] {
    if (!qEnvironmentVariableIsSet("VK_TEST_SCREEN"))
        qputenv("VK_TEST_SCREEN", "1280x800");
    return true;
}();

// Answers whatever a command asks as a cautious user does (No, Cancel, nothing chosen, no
// print) and checks each window shown modally before closing it.
class Cautious : public CautiousUser
{
public:

    std::function<void(QWidget &)> look;
    int previews = 0;

protected:
    ui::Answer respond(ui::Request &request) override
    {
        ui::Answer answer;
        switch (request.kind) {
        case ui::Request::Kind::Message:
            return CautiousUser::respond(request);
        case ui::Request::Kind::Modal:
            if (auto *dialog = qobject_cast<QDialog *>(request.widget)) {
                dialog->setResult(0);
                dialog->show();
                QCoreApplication::processEvents();
                if (look)
                    look(*dialog);
                if (dialog->isVisible())
                    dialog->done(ui::ModalResult::Cancel);
                answer.result = dialog->result();
            }
            break;
        case ui::Request::Kind::Preview:
            // The preview the program shows, looked at once it stands, then closed.
            if (request.show) {
                QTimer::singleShot(0, [this] {
                    QWidget *preview = QApplication::activeModalWidget();
                    if (!preview)
                        return;
                    ++previews;
                    if (look)
                        look(*preview);
                    preview->close();
                });
                request.show();
            }
            break;
        default:
            break;
        }
        return answer;
    }
};

class WindowRoom : public DemoPrints
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ui::mainWindow());
        // Maximised afresh, whatever size other tests gave it.
        ui::mainWindow()->showNormal();
        ui::mainWindow()->resize(800, 600);
        ui::mainWindow()->showMaximized();
        mainWindowReady();
    }

    // Runs every wired command of the menus but leaving the program, then the staff files of the
    // administration's menus (windows of their own): each window a command leaves shown is
    // looked at, then closed; `running` names the command while it runs.
    static void runEveryCommand(QString &running, const std::function<void(QWidget &)> &look)
    {
        const auto runCommand = [&](const QString &handler) {
            running = handler;
            shell::mainCommands()->run(handler);
            for (QWidget *window : shownWindows()) {
                look(*window);
                if (!window->isVisible())
                    continue;
                if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
                    frame->close();
                else
                    window->close();
            }
            Main1->Desactive();
        };
        for (const shell::CommandInfo &row : shell::commandTable()) {
            if (shell::isWired(row.handler) && row.handler != QLatin1String("QuiterClick"))
                runCommand(row.handler);
        }
        Main1->showModule(2);
        for (const char *handler : {"Fichier04Click", "Fichier05Click"})
            runCommand(QString::fromLatin1(handler));
        Main1->showModule(1);
    }

    // The windows a command left shown beside the main window and its home screen.
    static QList<QWidget *> shownWindows()
    {
        QList<QWidget *> shown;
        for (QMdiSubWindow *frame : ui::mainWindow()->mdiArea()->subWindowList()) {
            if (frame->isVisible() && !frame->isMinimized() && frame->widget()
                && frame->widget()->objectName() != QLatin1String("Home1"))
                shown << frame->widget();
        }
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window != ui::mainWindow()
                && qobject_cast<ui::Form *>(window))
                shown << window;
        }
        return shown;
    }
};

} // namespace

TEST_F(WindowRoom, EveryCommandsWindowsFitAnOfficeScreen)
{
    // The screen and the main window maximised on it.
    const QScreen *screen = QApplication::primaryScreen();
    const QSize size = screen->availableGeometry().size();
    ASSERT_TRUE(size == QSize(1280, 800) || size == QSize(1366, 768)
                || size == QSize(1366, 698))
        << size.width() << "x" << size.height();
    QMdiArea *area = ui::mainWindow()->mdiArea();
    const QRect main = ui::mainWindow()->frameGeometry();
    ASSERT_TRUE(screen->availableGeometry().contains(main))
        << main.width() << "x" << main.height() << " at " << main.x() << "," << main.y();
    ASSERT_LE(area->viewport()->height(), 700);
    ASSERT_GE(area->viewport()->width(), 1260);

    QStringList faults;
    int looked = 0;
    const auto check = [&](const QString &handler, QWidget &window) {
        ++looked;
        QCoreApplication::processEvents();
        // The pupil file's data boxes are more than these screens hold beside its lists: only
        // their panel scrolls, the lists, the page bar, the photo and the keys stay in sight.
        const QStringList scrolling = window.objectName() == QLatin1String("eleve1")
                                          ? QStringList{QStringLiteral("DataScroll")}
                                          : QStringList();
        for (const QString &fault : testsupport::outOfRoom(window, scrolling))
            faults << handler + " " + window.objectName() + ": " + fault;
        // A picture of each, inside the main window when it is in its frame.
        const QString folder = qEnvironmentVariable("VK_DEMO_WINDOWS");
        if (!folder.isEmpty()) {
            QWidget &shown = window.isWindow() ? window : *ui::mainWindow();
            shown.grab().save(folder + "/room-" + handler + "-" + window.objectName() + ".png");
        }
    };
    Cautious user;
    QString running;
    user.look = [&](QWidget &window) { check(running, window); };
    runEveryCommand(running, [&](QWidget &window) { check(running, window); });
    EXPECT_GT(looked, 60);
    // The print commands that ask for no choices first, some hundred, showed their preview.
    EXPECT_GT(user.previews, 60);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

namespace {

QStringList *ambiguousLines = nullptr;
QtMessageHandler previousHandler = nullptr;

void catchAmbiguous(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (ambiguousLines && text.contains(QLatin1String("Ambiguous shortcut")))
        ambiguousLines->append(text);
    if (previousHandler)
        previousHandler(type, context, text);
}

// The keys a window shows: its own shortcuts, its widgets' actions and its buttons' keys.
QList<QKeySequence> shownKeys(QWidget &window)
{
    QList<QKeySequence> keys;
    const auto add = [&](const QKeySequence &key) {
        if (!key.isEmpty() && !keys.contains(key))
            keys << key;
    };
    for (const QShortcut *shortcut : window.findChildren<QShortcut *>()) {
        if (shortcut->isEnabled())
            add(shortcut->key());
    }
    QList<QWidget *> widgets = window.findChildren<QWidget *>();
    widgets.prepend(&window);
    for (QWidget *widget : std::as_const(widgets)) {
        for (const QAction *action : widget->actions()) {
            if (action->isEnabled())
                add(action->shortcut());
        }
        if (const auto *button = qobject_cast<QAbstractButton *>(widget))
            add(button->shortcut());
    }
    return keys;
}

class WindowKeys : public WindowRoom
{
};

} // namespace

// Every key a command's window shows belongs to it while it is in front: none is ambiguous with
// the main window's keys or another window's.
TEST_F(WindowKeys, EveryCommandsWindowOwnsTheKeysItShows)
{
    QStringList lines;
    ambiguousLines = &lines;
    previousHandler = qInstallMessageHandler(catchAmbiguous);
    const auto restore = qScopeGuard([] {
        qInstallMessageHandler(previousHandler);
        ambiguousLines = nullptr;
    });
    testsupport::showActive(ui::mainWindow());
    QMdiArea *area = ui::mainWindow()->mdiArea();
    QStringList pressed;
    QString running;
    const auto pressKeys = [&](QWidget &shown) {
        const QPointer<QWidget> window(&shown);
        for (const QKeySequence &key : shownKeys(shown)) {
            if (!window || !window->isVisible())
                return;
            // the window in front, as the user has it when he presses its key
            if (QApplication::activeWindow() != window->window())
                testsupport::showActive(window->window());
            if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
                area->setActiveSubWindow(frame);
            QWidget *focus = QApplication::focusWidget();
            if (!focus || !window->isAncestorOf(focus)) {
                QWidget *next = window->nextInFocusChain();
                while (next != window
                       && !(window->isAncestorOf(next) && next->isVisible() && next->isEnabled()
                            && (next->focusPolicy() & Qt::TabFocus)))
                    next = next->nextInFocusChain();
                next->setFocus(Qt::TabFocusReason);
                focus = QApplication::focusWidget();
            }
            if (!focus || (focus != window && !window->isAncestorOf(focus)))
                focus = window;
            QTest::keyClick(focus, key[0].key(), key[0].keyboardModifiers());
            QCoreApplication::processEvents();
            pressed << running + " " + window->objectName() + " " + key.toString();
        }
    };
    Cautious user;
    user.look = [&](QWidget &window) { pressKeys(window); };
    runEveryCommand(running, pressKeys);
    EXPECT_GT(pressed.size(), 20);
    EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString() << "\n"
                                 << pressed.join('\n').toStdString();
}
