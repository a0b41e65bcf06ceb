#include "platform/ui/MainWindow.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Refusals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace ui {

namespace {

MainWindow *&instance()
{
    static MainWindow *window = nullptr;
    return window;
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_area(new QMdiArea(this))
    , m_menus(new QWidget(this))
{
    setCentralWidget(m_area);
    // Each frame keeps its own state: activating one must not restore a maximised one behind
    // it (the home screen would lose its size). Form maximises a new frame itself when the
    // frame in front is maximised.
    m_area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    auto *layout = new QVBoxLayout(m_menus);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setMenuWidget(m_menus);
    m_menus->hide();
    // Ctrl+F4 is taken before any shortcut: a frame's own menu holds the same key, and two
    // shortcuts on one key answer neither.
    qApp->installEventFilter(this);
    instance() = this;
}

void MainWindow::closeFrontWindow()
{
    QWidget *front = QApplication::activeWindow();
    if (!front || QApplication::activeModalWidget())
        return; // a dialog's own keys answer it
    if (front == this) {
        if (QMdiSubWindow *frame = m_area->activeSubWindow())
            frame->close();
        return;
    }
    if (ownsFrontWindow())
        front->close();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && watched->isWidgetType()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F4 && key->modifiers() == Qt::ControlModifier
            && !QApplication::activeModalWidget() && ownsFrontWindow()) {
            event->accept();
            if (type == QEvent::KeyPress)
                runGuarded([this] { closeFrontWindow(); }, this);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::ownsFrontWindow() const
{
    for (const QWidget *w = QApplication::activeWindow(); w; w = w->parentWidget()) {
        if (w == this)
            return true;
    }
    return false;
}

MainWindow::~MainWindow()
{
    if (instance() == this)
        instance() = nullptr;
}

QMdiArea *MainWindow::mdiArea() const
{
    return m_area;
}

void MainWindow::addMenuBar(const QString &name, QMenuBar *bar)
{
    if (QMenuBar *old = m_bars.value(name))
        delete old;
    bar->setParent(m_menus);
    m_menus->layout()->addWidget(bar);
    m_bars.insert(name, bar);
    bar->setVisible(name == m_current);
}

void MainWindow::showMenuBar(const QString &name)
{
    m_current = name;
    for (auto it = m_bars.cbegin(); it != m_bars.cend(); ++it)
        it.value()->setVisible(it.key() == name);
    m_menus->setVisible(m_bars.contains(name));
}

QString MainWindow::currentMenuBar() const
{
    return m_current;
}

QMenuBar *MainWindow::menuBar(const QString &name) const
{
    return m_bars.value(name);
}

void MainWindow::applyInterfaceColor()
{
    const QColor c = interfaceColor();
    if (!c.isValid())
        return;
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    m_area->setBackground(c);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Quitting leaves every window as closing it would: a refused value is not stored, the
    // rest is; a row that cannot be stored keeps the program open on its window.
    if (!leaveRefusalsEverywhere() || !Form::storeTypingInFront()) {
        event->ignore();
        return;
    }
    bool close = true;
    if (!runGuarded([&] { close = formCloseQuery(); }, this) || !close) {
        event->ignore();
        return;
    }
    runGuarded([this] { formClose(); }, this);
    event->accept();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const bool was = static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMinimized;
    if (isMinimized() != was)
        Form::programMinimised(isMinimized());
}

MainWindow *mainWindow()
{
    return instance();
}

} // namespace ui
