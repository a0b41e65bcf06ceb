// Every window the main window's commands open, their print previews and file dialogs included,
// and every window of the daily report program QUENIL, fits an office screen of 1280 x 800, a
// laptop's of 1366 x 768, or what such a laptop leaves under a taskbar and a title bar,
// 1366 x 698 (VK_TEST_SCREEN), with the main window maximised: each within its room, a window
// of its own with its title bar on the screen, every button, box and chooser in sight without
// scrolling the window.
#include "tests/demo-prints/DemoPrintsTest.h"

#include "daily_report/Commands.h"
#include "daily_report/Main1.h"
#include "daily_report/Program.h"
#include "platform/ui/DesktopDialogs.h"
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
#include <QDir>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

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
    int fileDialogs = 0;
    // The first preview's "حفظ PDF" is pressed, its file dialog looked at.
    bool savePdf = true;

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
                    if (savePdf && pressSavePdf(*preview))
                        savePdf = false;
                    preview->close();
                });
                request.show();
            }
            break;
        case ui::Request::Kind::OpenFile:
        case ui::Request::Kind::SaveFile: {
            // The file dialog the program shows, looked at, then cancelled.
            const std::unique_ptr<QFileDialog> dialog = ui::makeFileDialog(request);
            dialog->show();
            QCoreApplication::processEvents();
            ++fileDialogs;
            if (look)
                look(*dialog);
            dialog->reject();
            break;
        }
        default:
            break;
        }
        return answer;
    }

private:
    static bool pressSavePdf(QWidget &preview)
    {
        for (QToolBar *bar : preview.findChildren<QToolBar *>()) {
            for (QAction *action : bar->actions()) {
                if (action->text() != QString::fromUtf8("حفظ PDF"))
                    continue;
                QWidget *button = bar->widgetForAction(action);
                if (!button)
                    return false;
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                return true;
            }
        }
        return false;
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
        for (const QString &fault : testsupport::outOfRoom(window, scrolling)) {
            // Qt's places list beside the files shows whole, a pixel under its splitter's handle.
            if (qobject_cast<QFileDialog *>(&window) && fault.contains(QLatin1String("\"sidebar\"")))
                continue;
            faults << handler + " " + window.objectName() + ": " + fault;
        }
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
    // The first preview's "حفظ PDF" at least.
    EXPECT_GE(user.fileDialogs, 1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// QUENIL opened on the same school beside the main program, as the counsellor's office runs
// them: its main window maximised with each of its pages, then every window its buttons open
// and the dialogs those open in turn, the certificates, the prints and their previews, and the
// file dialog of a preview's "حفظ PDF".
TEST_F(WindowRoom, QuenilsWindowsFitAnOfficeScreen)
{
    const QString folder = work->filePath(QStringLiteral("quenil"));
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QFile patch(folder + QStringLiteral("/PATCH.TXT"));
        ASSERT_TRUE(patch.open(QIODevice::WriteOnly));
        patch.write(QFile::encodeName(work->path()));
    }
    daily_report::registerCommands();
    ASSERT_EQ(daily_report::start(folder), QString());
    const auto closeDown = qScopeGuard([] { daily_report::closeDown(); });
    daily_report::TMain1 &quenil = *daily_report::Main1;
    quenil.showMaximized();
    testsupport::showActive(&quenil);
    testsupport::settle();

    QStringList faults;
    QStringList looked;
    QString running;
    const auto check = [&](QWidget &window) {
        QCoreApplication::processEvents();
        const QString name = window.objectName().isEmpty()
                                 ? QString::fromLatin1(window.metaObject()->className())
                                 : window.objectName();
        looked << name;
        // Under a taskbar the boarding page's cells scroll beneath its tab; the band stays whole.
        const QStringList scrolling =
            &window == &quenil && window.screen()->availableGeometry().height() < 768
                ? QStringList{QStringLiteral("BoardingScroll")}
                : QStringList();
        for (const QString &fault : testsupport::outOfRoom(window, scrolling)) {
            // Qt's places list beside the files shows whole, a pixel under its splitter's handle.
            if (name == QLatin1String("QFileDialog") && fault.contains(QLatin1String("\"sidebar\"")))
                continue;
            faults << running + " " + name + ": " + fault;
        }
        const QString pictures = qEnvironmentVariable("VK_DEMO_WINDOWS");
        if (!pictures.isEmpty())
            window.grab().save(pictures + "/quenil-" + running + "-" + name + ".png");
    };
    for (int page = 0; page < quenil.PageControl1->count(); ++page) {
        running = QStringLiteral("page%1").arg(page);
        quenil.PageControl1->setCurrentIndex(page);
        testsupport::settle();
        check(quenil);
    }
    // A day of the demo year with absences seen, which offers the prints.
    quenil.setReportDate(QDate(2026, 5, 20));
    running = QStringLiteral("Voir");
    testsupport::click(quenil.Voir);
    testsupport::settle();
    ASSERT_TRUE(quenil.viewed());
    check(quenil);

    Cautious user;
    // Each window looked at, then the buttons that open its dialogs pressed as a user does; the
    // certificate dialog is accepted, so that the certificates show.
    user.look = [&](QWidget &window) {
        check(window);
        const QString name = window.objectName();
        QStringList buttons;
        if (name == QLatin1String("TPersAbs1"))
            buttons = {QStringLiteral("AbsButton1"), QStringLiteral("RdtButton1")};
        else if (name == QLatin1String("TElvAbs1"))
            buttons = {QStringLiteral("New"), QStringLiteral("SpeedButton1"),
                       QStringLiteral("SCButton1")};
        else if (name == QLatin1String("TElvSertef1"))
            buttons = {QStringLiteral("SpeedButton1"), QStringLiteral("SCButton1")};
        else if (name == QLatin1String("TAUTRES1"))
            buttons = {QStringLiteral("Print")};
        else if (name == QLatin1String("TDialog1"))
            buttons = {QStringLiteral("OK")};
        for (const QString &buttonName : std::as_const(buttons)) {
            auto *button = window.findChild<QPushButton *>(buttonName);
            if (!button || !button->isVisible() || !button->isEnabled()) {
                faults << running + " " + name + ": no button " + buttonName + " to press";
                continue;
            }
            testsupport::click(button);
        }
    };
    for (QPushButton *button : {quenil.SpeedButton5, quenil.SpeedButton7, quenil.SpeedButton8,
                                quenil.SCButton8, quenil.SpeedButton3, quenil.SCButton3,
                                quenil.SpeedButton4, quenil.SCButton002}) {
        running = button->objectName();
        ASSERT_TRUE(button->isEnabled()) << running.toStdString();
        testsupport::showActive(&quenil);
        testsupport::click(button);
        testsupport::settle();
    }
    // Every window and dialog was there to be looked at: the staff absences twice with their
    // two dialogs, the pupils' absences with its dialog, the quick search and the certificate
    // dialog, the certificates' window, the facilities, the previews (the certificates twice,
    // the three pages, the facilities) and the file dialog.
    looked.sort();
    const QString seen = looked.join(' ');
    for (const char *window : {"TPersAbs1", "AbsDiag1", "RdtDiag1", "TElvAbs1", "AbsEleve1",
                               "Rech1", "TDialog1", "TElvSertef1", "TAUTRES1", "ReportPreview",
                               "QFileDialog"})
        EXPECT_TRUE(looked.contains(QString::fromLatin1(window))) << window << " in " << seen.toStdString();
    EXPECT_EQ(looked.count(QStringLiteral("TPersAbs1")), 2) << seen.toStdString();
    EXPECT_EQ(looked.count(QStringLiteral("ReportPreview")), 6) << seen.toStdString();
    EXPECT_GE(looked.size(), 25) << seen.toStdString();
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
