#include "platform/ui/Form.h"

#include "platform/db/Captions.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/db/StoreTogether.h"
#include "platform/db/Typing.h"
#include "platform/ui/Colors.h"
#include "platform/ui/CommandFront.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/OwnSave.h"
#include "platform/ui/RowCancel.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/ScreenRoom.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace ui {

namespace {

// The window in front (Form::front()).
QPointer<Form> s_front;
// Commands running (CommandFront).
int s_commands = 0;
// The window whose leave was refused in the switch under way: it keeps the front, and every
// other window's activation waits until it is back.
QPointer<Form> s_refusedLeave;
// The window whose refused leave is being told: tried again meanwhile, it only comes back.
QPointer<Form> s_tellingRefusal;

// The window whose last store was refused because another workstation changed its row: the
// row now shows what the database holds and the message names what was dropped, so there is
// nothing left to correct or cancel.
QPointer<const Form> s_changedElsewhere;

// Each window's own saves, by the dataset they store (setOwnSave()).
struct OwnSave
{
    const db::Dataset *dataset = nullptr;
    std::function<void()> save;
};
QHash<const Form *, QList<OwnSave>> &ownSaves()
{
    // Never destroyed: windows still go after the program's statics at exit.
    static auto *saves = new QHash<const Form *, QList<OwnSave>>;
    return *saves;
}

std::function<void()> ownSaveOf(const Form &form, const db::Dataset &dataset)
{
    for (const OwnSave &own : ownSaves().value(&form)) {
        if (own.dataset == &dataset)
            return own.save;
    }
    return {};
}

// The grid each window was typing in when it left the front: its cell editor goes with the row
// stored on leaving, and with it the focus the frame would give back.
QHash<const Form *, QPointer<DbGrid>> &typingGrids()
{
    // Never destroyed: windows still go after the program's statics at exit.
    static auto *grids = new QHash<const Form *, QPointer<DbGrid>>;
    return *grids;
}

// Sees whether a mouse press reaches the window before the next turn of the event loop.
class ClickWatch : public QObject
{
public:
    explicit ClickWatch(QWidget &window)
        : QObject(&window)
        , m_window(&window)
    {
        qApp->installEventFilter(this);
    }
    bool clicked = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && m_window && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget == m_window || m_window->isAncestorOf(widget))
                clicked = true;
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

// The widget of each window that last had the focus, a grid for its cell editor.
QHash<const Form *, QPointer<QWidget>> &lastFocus()
{
    // Never destroyed: windows still go after the program's statics at exit.
    static auto *widgets = new QHash<const Form *, QPointer<QWidget>>;
    return *widgets;
}

void watchFocus()
{
    static const bool watching = [] {
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) {
            QWidget *target = now;
            for (QWidget *w = now; w; w = w->parentWidget()) {
                if (auto *grid = qobject_cast<DbGrid *>(w); grid && target == now)
                    target = grid;
                if (auto *form = qobject_cast<Form *>(w)) {
                    lastFocus().insert(form, target);
                    return;
                }
            }
        });
        return true;
    }();
    Q_UNUSED(watching);
}

// The grid the window was typing in: its cell editor open, or the last focus of the window.
DbGrid *gridBeingTyped(const Form &form)
{
    for (DbGrid *grid : form.findChildren<DbGrid *>()) {
        if (grid->window() == form.window() && grid->isVisible()
            && grid->indexWidget(grid->currentIndex()))
            return grid;
    }
    auto *grid = qobject_cast<DbGrid *>(lastFocus().value(&form).data());
    return grid && grid->isVisible() && grid->window() == form.window() ? grid : nullptr;
}

// A frame's property: it was maximised when last shown other than minimised.
constexpr char shownState[] = "vkShownMaximised";

// Widens a window shown for the first time until its grids show every column, within room:
// sized from its layout it gets the default room of a grid, and its grids measure their
// columns only once shown. Done once, so that it opens at the size it has when reopened.
void fitGrids(QWidget &form, QWidget &window, int room)
{
    for (int pass = 0; pass < 8; ++pass) {
        int missing = 0;
        for (const DbGrid *grid : form.findChildren<DbGrid *>()) {
            if (grid->isVisibleTo(&form))
                missing += std::max(0, grid->horizontalHeader()->length()
                                           - grid->viewport()->width());
        }
        const int width = std::min(window.width() + missing, room);
        if (missing == 0 || width <= window.width())
            return;
        window.resize(width, window.height());
        // A frame inside the main window stays within its area.
        if (window.parentWidget() && window.x() + width > room)
            window.move(std::max(0, room - width), window.y());
        for (QWidget *w : {&window, &form}) {
            if (QLayout *layout = w->layout())
                layout->activate();
        }
    }
}

// The editor a grid keeps open with a refused text: Esc there is the grid's, to drop it.
bool isRefusedGridEditor(QWidget *widget)
{
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto *grid = qobject_cast<DbGrid *>(w)) {
            QWidget *editor = grid->refusedEditor();
            return editor && (editor == widget || editor->isAncestorOf(widget));
        }
    }
    return false;
}

// A window opened over `form` by the form itself: its prompt, its message box.
bool ownsWindow(const QWidget &form, const QWidget *window)
{
    for (const QWidget *w = window && window != &form ? window->parentWidget() : nullptr; w;
         w = w->parentWidget()) {
        if (w == &form)
            return true;
    }
    return false;
}

// The main window back in front after a free window: its active frame is in front again
// (the area does not activate a frame that stayed its active one).
void activateMainFrame()
{
    MainWindow *main = mainWindow();
    if (!main)
        return;
    if (QMdiSubWindow *frame = main->mdiArea()->activeSubWindow()) {
        if (auto *form = qobject_cast<Form *>(frame->widget()); form && form->isVisible())
            form->activate();
    }
}

void watchMainWindowFront()
{
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow *window) {
        MainWindow *main = mainWindow();
        if (window && main && main->windowHandle() == window)
            activateMainFrame();
    });
}

// Pending texts go into their fields while the rows are still the window's own: a focus
// leaving later would write them on whatever row the next window put in front.
void flushTyping(QWidget &form)
{
    for (FieldDataLink *link : form.findChildren<FieldDataLink *>()) {
        if (link->isModified() && !link->isRefused())
            link->updateRecord();
    }
}

// A frame closed while in front: the frame under it comes to the front, as it does when the
// user clicks it, so that a window left behind shows its own rows again.
void frontToNextFrame(QMdiSubWindow &closed)
{
    QMdiArea *area = closed.mdiArea();
    if (!area)
        return;
    const QList<QMdiSubWindow *> frames = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
        QMdiSubWindow *frame = *it;
        if (frame != &closed && frame->isVisible() && !frame->isMinimized() && frame->widget()
            && frame->widget()->isVisible()) {
            area->setActiveSubWindow(frame);
            return;
        }
    }
}

// A frame shown again as it last stood may lie partly out of the area, left there while the
// main window was smaller: it comes back in, no larger than the area.
void keepInside(QMdiSubWindow &frame, const QRect &room)
{
    if (frame.isMaximized() || frame.isMinimized() || room.isEmpty())
        return;
    QRect placed = frame.geometry();
    placed.setSize(placed.size().boundedTo(room.size()).expandedTo(frame.minimumSizeHint()));
    if (placed.right() > room.right())
        placed.moveRight(room.right());
    if (placed.bottom() > room.bottom())
        placed.moveBottom(room.bottom());
    if (placed.left() < room.left())
        placed.moveLeft(room.left());
    if (placed.top() < room.top())
        placed.moveTop(room.top());
    if (placed != frame.geometry())
        frame.setGeometry(placed);
}

// The name a user reads for a field where the windows show it, for the data layer's messages
// that name what he typed: a box's label, a grid column's title, a shown one first.
QString shownCaption(const db::Dataset &dataset, const db::Field &field)
{
    if (!field.displayLabel.isEmpty())
        return field.displayLabel;
    // (windows are read on their own thread only)
    if (!qApp || QThread::currentThread() != qApp->thread())
        return field.name();
    const auto same = [&field](const QString &name) {
        return name.compare(field.name(), Qt::CaseInsensitive) == 0;
    };
    QString hidden;
    for (QWidget *widget : QApplication::allWidgets()) {
        QString caption;
        if (auto *grid = qobject_cast<DbGrid *>(widget); grid && grid->dataset() == &dataset) {
            for (const GridColumn &column : grid->columns()) {
                if (same(column.fieldName) && column.visible) {
                    caption = column.title.trimmed().isEmpty() ? field.name()
                                                               : column.title.trimmed();
                    break;
                }
            }
        }
        const auto links = widget->findChildren<FieldDataLink *>(Qt::FindDirectChildrenOnly);
        for (const FieldDataLink *link : links) {
            if (caption.isEmpty() && link->dataset() == &dataset && same(link->fieldName()))
                caption = controlCaption(link->control());
        }
        if (caption.isEmpty())
            continue;
        if (widget->isVisible())
            return caption;
        if (hidden.isEmpty())
            hidden = caption;
    }
    return hidden;
}

[[maybe_unused]] const bool captionsFound = [] {
    db::setFieldCaptionFinder(shownCaption);
    return true;
}();

} // namespace

Form::Form(QWidget *parent)
    : QDialog(parent)
{
    setAutoFillBackground(true);
    applyWindowFlags();
    watchFocus();
}

Form::~Form()
{
    typingGrids().remove(this);
    lastFocus().remove(this);
    if (m_keyPreview)
        qApp->removeEventFilter(this);
    // The frame goes with the window. When the frame itself is deleting us, the posted
    // deletion is dropped with it; it is then no longer a QMdiSubWindow, so it is reached
    // as our parent QObject and never through the typed pointer.
    if (!m_subWindow.isNull()) {
        if (QObject *frame = parent())
            frame->deleteLater();
    }
}

Form::Border Form::border() const
{
    return m_border;
}

void Form::setBorder(Border border)
{
    m_border = border;
    applyWindowFlags();
}

Form::Position Form::position() const
{
    return m_position;
}

void Form::setPosition(Position position)
{
    m_position = position;
}

bool Form::isMdiChild() const
{
    return m_mdiChild;
}

void Form::setMdiChild(bool mdiChild)
{
    m_mdiChild = mdiChild;
}

QMdiSubWindow *Form::subWindow() const
{
    return m_subWindow;
}

void Form::applyWindowFlags()
{
    if (m_subWindow)
        return;
    Qt::WindowFlags flags = Qt::Dialog;
    switch (m_border) {
    case Border::Sizeable:
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                 | Qt::WindowMaximizeButtonHint;
        // Shown modally, hidden it would lock the program: nothing else takes a click. (The
        // buttons named are the only ones the window manager shows only once customised.)
        if (m_modal)
            flags |= Qt::CustomizeWindowHint;
        else
            flags |= Qt::WindowMinimizeButtonHint;
        break;
    case Border::Fixed:
        flags |= Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                 | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        break;
    case Border::None:
        flags |= Qt::FramelessWindowHint;
        break;
    case Border::NoTitleButtons:
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        break;
    }
    // (set again only when they change: setting them remakes the native window)
    if (flags == windowFlags())
        return;
    const bool visible = isVisible();
    setWindowFlags(flags);
    if (visible)
        show();
}

void Form::attachToFrame()
{
    if (m_subWindow || !m_mdiChild)
        return;
    MainWindow *main = mainWindow();
    if (!main)
        return;
    QMdiArea *area = main->mdiArea();
    watchMainWindowFront();
    m_subWindow = area->addSubWindow(this);
    // A long-lived window survives its frame's close button.
    m_subWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    // The frame's last state other than minimised: closed (minimised), it comes back so.
    connect(m_subWindow, &QMdiSubWindow::windowStateChanged, m_subWindow,
            [this, frame = m_subWindow.data()](Qt::WindowStates old, Qt::WindowStates state) {
                if (!(state & Qt::WindowMinimized)) {
                    frame->setProperty(shownState, bool(state & Qt::WindowMaximized));
                    return;
                }
                // Minimised in front, it leaves the area with no frame in front or stays its
                // active one: the frame under it comes to the front, as on a close, so that it
                // shows its own rows.
                if (old & Qt::WindowMinimized || s_commands != 0)
                    return;
                QTimer::singleShot(0, frame, [frame] {
                    QMdiArea *area = frame->mdiArea();
                    if (!frame->isMinimized() || !area)
                        return;
                    if (QMdiSubWindow *active = area->activeSubWindow(); !active || active == frame)
                        frontToNextFrame(*frame);
                });
            });
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        if (window && window == m_subWindow)
            activate();
        else if (window || !modalWaiting())
            deactivate();
        // (else the area gave up its frame while a modal window waits, the program minimised or
        // behind it: the frame stays in front, its rows the modal window's or its handler's)
    });
}

void Form::showForm()
{
    // A window opened over a maximised one opens maximised, as the frame in front shows.
    bool maximise = false;
    if (!m_subWindow && m_mdiChild && mainWindow()) {
        const QMdiSubWindow *front = mainWindow()->mdiArea()->activeSubWindow();
        maximise = front && front->isMaximized();
    }
    attachToFrame();
    if (m_subWindow) {
        show();
        if (maximise)
            m_subWindow->showMaximized();
        // Closed, the frame was only minimised: it comes back as the user last had it.
        if (m_subWindow->isMinimized()) {
            if (m_subWindow->property(shownState).toBool())
                m_subWindow->showMaximized();
            else
                m_subWindow->showNormal();
        }
        m_subWindow->show();
        m_subWindow->raise();
        // A free window of the program over the main window gives it the front: the frame is
        // the window in use, and a click on the free window is a new activation.
        if (MainWindow *main = mainWindow(); main && main->isVisible() && !main->isActiveWindow()
                                             && QApplication::activeWindow()
                                             && qobject_cast<Form *>(QApplication::activeWindow())
                                             && !QApplication::activeModalWidget()) {
            main->raise();
            main->activateWindow();
        }
        if (QMdiArea *area = m_subWindow->mdiArea()) {
            keepInside(*m_subWindow, area->viewport()->rect());
            area->setActiveSubWindow(m_subWindow);
        }
        return;
    }
    show();
    raise();
    activateWindow();
}

void Form::hideForm()
{
    if (m_subWindow)
        m_subWindow->hide();
    hide();
}

int Form::showModal()
{
    m_modal = true;
    applyWindowFlags();
    const auto free = qScopeGuard([this] {
        m_modal = false;
        applyWindowFlags();
    });
    m_modalResult = ModalResult::None;
    return interaction().showModal(this);
}

bool Form::isModalShowing() const
{
    return m_modal;
}

int Form::modalResult() const
{
    return m_modalResult;
}

void Form::setModalResult(int result)
{
    m_modalResult = result;
    if (result != ModalResult::None && m_buttonDepth == 0 && isVisible())
        done(result);
}

QMetaObject::Connection Form::connectButton(QAbstractButton *button,
                                           std::function<void()> handler, int modalResult)
{
    setClosesWithCancel(button, modalResult == ModalResult::Cancel);
    return connect(button, &QAbstractButton::clicked, this,
            [this, handler = std::move(handler), modalResult] {
                m_modalResult = modalResult;
                ++m_buttonDepth;
                if (handler)
                    runGuarded(handler, this);
                --m_buttonDepth;
                if (m_modalResult != ModalResult::None && m_buttonDepth == 0 && isVisible())
                    done(m_modalResult);
            });
}

QPushButton *Form::defaultButton() const
{
    return m_defaultButton;
}

void Form::setDefaultButton(QPushButton *button)
{
    if (m_defaultButton)
        m_defaultButton->setDefault(false);
    m_defaultButton = button;
    if (button)
        button->setDefault(true);
}

QAbstractButton *Form::cancelButton() const
{
    return m_cancelButton;
}

void Form::setCancelButton(QAbstractButton *button)
{
    m_cancelButton = button;
}

bool Form::enterMovesFocus() const
{
    return m_enterMovesFocus;
}

void Form::setEnterMovesFocus(bool on)
{
    m_enterMovesFocus = on;
}

bool Form::keyPreview() const
{
    return m_keyPreview;
}

void Form::setKeyPreview(bool on)
{
    if (on == m_keyPreview)
        return;
    m_keyPreview = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void Form::addColorTarget(QWidget *widget)
{
    m_colorTargets.append(widget);
}

void Form::applyInterfaceColor()
{
    const QColor c = interfaceColor();
    if (!c.isValid())
        return;
    setColor(c);
    for (const QPointer<QWidget> &w : std::as_const(m_colorTargets)) {
        if (!w)
            continue;
        QPalette p = w->palette();
        p.setColor(QPalette::Button, c);
        p.setColor(QPalette::Window, c);
        w->setPalette(p);
    }
}

QColor Form::color() const
{
    return palette().color(QPalette::Window);
}

void Form::setColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void Form::activate()
{
    if (!takeFront())
        return;
    if (m_active)
        return;
    m_active = true;
    applyInterfaceColor();
    m_viewRestored = false;
    runGuarded([this] { m_viewRestored = m_view.enter(); }, this);
    // What another window of the program stored meanwhile, the rows shown read again.
    runGuarded([this] { refreshShown(); }, this);
    runGuarded([this] { formActivate(); }, this);
    m_viewRestored = false;
    // Back in front other than by a click inside it, the keys go on into the grid they were
    // typed in, on its current cell, rather than to the first box the frame falls back to.
    if (const QPointer<DbGrid> grid = typingGrids().take(this)) {
        // (a click that brings a window to the front reaches the widget clicked only after
        // the activation)
        auto *watch = new ClickWatch(*this);
        QTimer::singleShot(0, grid, [this, grid, watch = QPointer<ClickWatch>(watch)] {
            const bool clicked = watch && watch->clicked;
            delete watch;
            if (clicked || !grid || s_front != this || !grid->isVisible() || !grid->isEnabled())
                return;
            QWidget *now = QApplication::focusWidget();
            if (now == grid || (now && grid->isAncestorOf(now)))
                return;
            if (!now || now == this || isAncestorOf(now))
                grid->setFocus(Qt::OtherFocusReason);
        });
    }
}

bool Form::takeFront()
{
    Form *was = s_front;
    if (was == this)
        return true;
    // A dialog or prompt the window in front opened over itself leaves it in front.
    if (was && (m_modal || ownsWindow(*was, this)))
        return true;
    if (was && !was->deactivate())
        return false;
    s_front = this;
    return true;
}

QList<db::Dataset *> Form::shownDatasets() const
{
    // the shared ones it stated, masters first, then those of its boxes and grids
    QList<db::Dataset *> datasets = m_view.datasets();
    const auto add = [&](db::Dataset *d) {
        if (d && !datasets.contains(d))
            datasets.append(d);
    };
    for (FieldDataLink *link : findChildren<FieldDataLink *>()) {
        if (link->control() && link->control()->window() == window())
            add(link->dataset());
    }
    for (DbGrid *grid : findChildren<DbGrid *>()) {
        if (grid->window() == window())
            add(grid->dataset());
    }
    return datasets;
}

void Form::refreshShown()
{
    for (db::Dataset *d : shownDatasets()) {
        if (d->isActive())
            d->refreshIfStale();
    }
}

Form::Refusal Form::storeTyping(QString &told)
{
    told = writeForLeavingFront(*this);
    if (!told.isEmpty())
        return Refusal::Value;
    return storeRows(told);
}

bool Form::storeUserInput(QString &why)
{
    why.clear();
    return storeRows(why) == Refusal::None;
}

Form::Refusal Form::storeRows(QString &told)
{
    // The rows its boxes and grids show, and the shared ones it stated, masters first. A row
    // holding only what the program put there (a new row's defaults) is not stored: it stays as
    // it is for the window's return. What the user put in the rows, typed or picked, is stored
    // record by record, each master by the window's own save (its checks, numbers and counts)
    // before its details, and all of it whole or not at all: refused, every row is back in
    // edit as it was.
    const QList<db::Dataset *> datasets = shownDatasets();
    s_changedElsewhere = nullptr;
    try {
        db::StoreTogether together;
        if (!db::storeUserRecords(
                datasets, [this](db::Dataset &d) { return ownSaveOf(*this, d); })) {
            together.undo();
            return Refusal::Silent; // the save said why itself
        }
        together.commit();
    } catch (const db::Abort &) {
        return Refusal::Silent;
    } catch (const std::exception &e) {
        told = errorText(e);
        if (dynamic_cast<const db::RecordChanged *>(&e))
            s_changedElsewhere = this;
        return Refusal::Row;
    }
    return Refusal::None;
}

void Form::backAfterRefusal(const QString &told)
{
    s_refusedLeave = this;
    // Once the switch under way is over: the window that was about to take the front has
    // been refused it, so this one is still the window in front.
    QTimer::singleShot(0, this, [this, told] {
        comeBack();
        s_refusedLeave = nullptr;
        // Told once: tried again while the message is open (the program minimised again),
        // the window only comes back.
        s_tellingRefusal = this;
        const auto telling = qScopeGuard([] { s_tellingRefusal = nullptr; });
        if (!told.isEmpty())
            interaction().warning(notStoredText(told, QStringLiteral("فبقيت النافذة أمامك")), this);
        goToRefusedValue(*this);
    });
}

void Form::comeBack()
{
    // The whole program minimised, the main window comes back first, maximised or not as
    // the user had it, then the frame.
    MainWindow *main = m_subWindow ? mainWindow() : nullptr;
    if (main && main->isMinimized())
        main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
    // Minimised or closed as it left, it comes back as the user had it.
    if (m_subWindow && (m_subWindow->isMinimized() || !isVisible())) {
        if (m_subWindow->property(shownState).toBool())
            m_subWindow->showMaximized();
        else
            m_subWindow->showNormal();
        show();
    } else if (!m_subWindow && (isMinimized() || !isVisible())) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
    }
    if (!isVisible())
        return;
    if (m_subWindow && m_subWindow->mdiArea()) {
        if (main && !main->isActiveWindow()) {
            main->raise();
            main->activateWindow();
        }
        m_subWindow->mdiArea()->setActiveSubWindow(m_subWindow);
    } else {
        raise();
        activateWindow();
    }
}

QString Form::notStoredText(const QString &reason, const QString &then) const
{
    const QString title = windowTitle().trimmed();
    const QString where = title.isEmpty() ? QStringLiteral("هذه النافذة")
                                          : QStringLiteral("«%1»").arg(title);
    const QString text = QStringLiteral("لم يحفظ ما كتبته في %1، %2:").arg(where, then)
                         + QLatin1Char('\n') + reason;
    if (s_changedElsewhere == this)
        return text;
    return text + QStringLiteral("\nصحح ما كتبته أو ألغه، ثم أعد المحاولة.");
}

void Form::programMinimised(bool minimised)
{
    if (!minimised) {
        if (!s_front)
            activateMainFrame();
        return;
    }
    // (a free window in front goes by its own minimise)
    if (Form *form = s_front; form && form->m_subWindow && !form->m_modal)
        form->deactivate(Leaving::Minimised);
}

bool Form::storeTypingInFront()
{
    Form *form = s_front;
    if (!form || !form->isVisible() || !form->m_active)
        return true;
    QString told;
    Refusal refusal = Refusal::Silent;
    runGuarded([&] { refusal = form->storeTyping(told); }, form);
    if (refusal == Refusal::None)
        return true;
    if (!told.isEmpty())
        interaction().warning(form->notStoredText(told, QStringLiteral("فبقي البرنامج مفتوحا")),
                              form);
    goToRefusedValue(*form);
    return false;
}

bool Form::deactivate(Leaving leaving)
{
    if (!m_active) {
        if (s_front == this)
            s_front = nullptr;
        return true;
    }
    if (s_refusedLeave == this)
        return false;
    if (s_tellingRefusal == this && leaving != Leaving::Modal) {
        QTimer::singleShot(0, this, [this] { comeBack(); });
        return false;
    }
    // A modal window's rows are its own, stored or dropped by its result: while it is open it
    // keeps the front, whatever comes back under it (the program back from its minimise).
    if (leaving != Leaving::Modal && (m_modal || isModal()) && isVisible())
        return false;
    // Minimised while a modal window waits over the program, nothing leaves: the rows may be
    // that window's, and the rest its caller's, whose handler waits on it. The program comes
    // back when it closes (modalWaiting()).
    if (leaving == Leaving::Minimised && modalWaiting())
        return false;
    const QPointer<DbGrid> typingGrid = gridBeingTyped(*this);
    if (leaving != Leaving::Modal) {
        // Every way of leaving: what the user put in the rows is stored on the rows it was put
        // in while they are still the window's own, by the window's own save; refused, the
        // window keeps the front (back from its minimise or close) and nothing is moved under it.
        QString told;
        Refusal refusal = Refusal::Silent;
        runGuarded([&] { refusal = storeTyping(told); }, this);
        if (refusal != Refusal::None) {
            if (leaving == Leaving::ForCommand) {
                // The command stops silently; a refused value is then told again in its
                // field's own words and the user taken to it, as for any command stopped.
                if (refusal == Refusal::Row)
                    interaction().warning(notStoredText(told, QStringLiteral("فلم ينفذ الأمر")),
                                          this);
            } else if (leaving == Leaving::Closing && isVisible() && !isMinimized()
                       && !(m_subWindow && m_subWindow->isMinimized())
                       && !(m_subWindow && mainWindow() && mainWindow()->isMinimized())) {
                // (a close not done yet: the window simply stays)
                if (!told.isEmpty()) {
                    interaction().warning(
                        notStoredText(told, QStringLiteral("فبقيت النافذة مفتوحة")), this);
                }
                goToRefusedValue(*this);
            } else {
                backAfterRefusal(told);
            }
            return false;
        }
    }
    if (s_front == this)
        s_front = nullptr;
    m_active = false;
    if (typingGrid && (leaving == Leaving::ForWindow || leaving == Leaving::ForCommand))
        typingGrids().insert(this, typingGrid);
    runGuarded([this] { flushTyping(*this); }, this);
    // What the window leaves is taken before its own deactivation resets anything. A row still
    // in edit holds only what the program put there: it is set aside for the window's return,
    // so that neither another window nor a command's neutral state nor quitting stores it. A
    // modal window's row is its caller's, stored or dropped by the result.
    runGuarded([&] { m_view.leave(leaving == Leaving::Modal); }, this);
    runGuarded([this] { formDeactivate(); }, this);
    return true;
}

void setOwnSave(Form &form, db::Dataset &dataset, std::function<void()> save)
{
    QList<OwnSave> &saves = ownSaves()[&form];
    if (saves.isEmpty()) {
        QObject::connect(&form, &QObject::destroyed, [key = &form] { ownSaves().remove(key); });
    }
    for (OwnSave &own : saves) {
        if (own.dataset == &dataset) {
            own.save = std::move(save);
            return;
        }
    }
    saves.append({&dataset, std::move(save)});
}

std::function<std::function<void()>(db::Dataset &)> ownSaves(const Form &form)
{
    return [form = QPointer<const Form>(&form)](db::Dataset &d) -> std::function<void()> {
        return form ? ownSaveOf(*form, d) : std::function<void()>();
    };
}

Form *Form::front()
{
    return s_front;
}

Form *Form::leaveFront()
{
    Form *was = s_front;
    if (was && !was->deactivate(Leaving::ForCommand))
        throw db::Abort();
    return was;
}

CommandFront::CommandFront()
{
    m_front = Form::leaveFront();
    ++s_commands;
}

CommandFront::~CommandFront()
{
    --s_commands;
    if (m_front && m_front->isVisible() && !s_front)
        m_front->activate();
}

QStringList Form::postLeftTyping()
{
    QStringList unsaved;
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *form = qobject_cast<Form *>(widget);
        if (!form || !form->m_view.hasTyping())
            continue;
        try {
            form->m_view.postTyping([form](db::Dataset &d) { return ownSaveOf(*form, d); });
        } catch (const db::Abort &) {
            unsaved << form->windowTitle();
        } catch (const std::exception &e) {
            unsaved << form->windowTitle() + QStringLiteral(" : ") + errorText(e);
        }
    }
    return unsaved;
}

void Form::done(int result)
{
    // A refused value neither stops the close nor costs the rest of its row.
    LeftRefusals refused(*this);
    bool keepOpen = false;
    if (!runGuarded([&] { keepOpen = !formCloseQuery(); }, this) || keepOpen) {
        refused.keep();
        m_modalResult = ModalResult::None;
        return;
    }
    CloseAction action = m_mdiChild ? CloseAction::Minimize : CloseAction::Hide;
    if (m_mdiChild && m_modal)
        action = CloseAction::Hide;
    runGuarded([&] { formClose(action); }, this);
    // A modal window's row is its caller's, stored or dropped by the result. The window in
    // front leaves it as it leaves the front any other way: by its own save, or it stays.
    const bool leavesFront = !m_modal && !isModal() && s_front == this && m_active;
    const bool wasFront = s_front == this;
    if (action == CloseAction::None)
        refused.keep();
    else if (!refused.store(!m_modal))
        action = CloseAction::None;
    else if (leavesFront && !deactivate(Leaving::Closing))
        action = CloseAction::None;
    switch (action) {
    case CloseAction::None:
        m_modalResult = ModalResult::None;
        return;
    case CloseAction::Minimize:
        if (m_subWindow) {
            m_subWindow->showMinimized();
            if (wasFront && s_commands == 0)
                frontToNextFrame(*m_subWindow);
            return;
        }
        showMinimized();
        return;
    case CloseAction::Hide:
    case CloseAction::Free:
        break;
    }
    m_modalResult = result;
    m_closedInFront = wasFront && !m_subWindow;
    if (m_subWindow)
        m_subWindow->hide();
    QDialog::done(result);
    m_closedInFront = false;
    if (m_subWindow && wasFront && s_commands == 0)
        frontToNextFrame(*m_subWindow);
    if (action == CloseAction::Free)
        deleteLater();
}

void Form::reject()
{
    done(ModalResult::Cancel);
}

bool Form::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        // (a window already hidden, its activation arriving late, takes nothing)
        if (!m_subWindow && isVisible())
            activate();
        break;
    case QEvent::WindowDeactivate:
        // Only another window of this program ends the window's activation. Behind its own
        // prompt or message, or while another program has the front, the window is still the
        // one in use: coming back is no new activation (that would scan, rebind and move what
        // the user had just chosen, after the handler that asked).
        if (!m_subWindow && QApplication::activeWindow()
            && !ownsWindow(*this, QApplication::activeWindow()))
            deactivate();
        break;
    case QEvent::WindowStateChange: {
        // A window of its own minimised (its button, the taskbar, the window manager's key)
        // leaves the front as a frame minimised does: no other window of the program is
        // activated and its hide is the system's, so neither of the above tells it. Refused,
        // it comes back. (A modal window minimised comes straight back by itself.)
        if (m_subWindow || m_modal || isModal())
            break;
        const bool wasMinimised =
            static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMinimized;
        if (isMinimized() && !wasMinimised && s_front == this)
            deactivate(Leaving::Minimised);
        else if (!isMinimized() && wasMinimised && isVisible() && isActiveWindow())
            activate();
        break;
    }
    default:
        break;
    }
    return QDialog::event(event);
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (m_keyPreview && event->type() == QEvent::KeyPress && isVisible()) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget != this && isAncestorOf(widget) && widget->hasFocus()) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape && isRefusedGridEditor(widget))
                return QDialog::eventFilter(watched, event);
            bool handled = false;
            // A key whose handler stopped (an error, a refused value) is spent.
            if (!runGuarded([&] { handled = formKeyDown(key); }, this) || handled)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form::showEvent(QShowEvent *event)
{
    // Untitled, a window's title bar would carry the program's French name instead; the
    // window keeps its empty title.
    if (isWindow() && windowTitle().isEmpty() && windowHandle())
        windowHandle()->setTitle(QStringLiteral(" "));
    QDialog::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        findKeyButtons();
        if (m_subWindow) {
            if (!m_subWindow->isMaximized() && m_subWindow->mdiArea())
                fitGrids(*this, *m_subWindow, m_subWindow->mdiArea()->viewport()->width());
        } else if (QScreen *screen = this->screen() ? this->screen()
                                                    : QApplication::primaryScreen()) {
            fitGrids(*this, *this, screen->availableGeometry().width() - 40);
        }
        if (m_border == Border::Fixed && !m_subWindow)
            setFixedSize(sizeHint().expandedTo(size()));
    }
    placeWindow();
    runGuarded([this] { formShow(); }, this);
    if (!m_subWindow || m_subWindow->mdiArea()->activeSubWindow() == m_subWindow)
        activate();
}

void Form::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    // (closed in front, it has left the front already)
    const bool wasFront = s_front == this || m_closedInFront;
    // Hidden in front (its frame minimised, hidden by a handler), a free window leaves the
    // front as any way of leaving does; a modal window or a dialog over the window in front
    // leaves its row to its caller.
    deactivate(s_front == this && !m_modal && !isModal() ? Leaving::Closing : Leaving::Modal);
    runGuarded([this] { formHide(); }, this);
    // A window of its own gone from the front: the main window's active frame is in front
    // again, as when the user clicks the main window.
    if (wasFront && !m_subWindow && !s_front && s_commands == 0)
        activateMainFrame();
}

void Form::keyPressEvent(QKeyEvent *event)
{
    if (!m_keyPreview) {
        bool handled = false;
        if (!runGuarded([&] { handled = formKeyDown(event); }, this) || handled)
            return;
    }
    if (handleKey(event))
        return;
    // Not QDialog's: it would close on Esc and click the focused button on Enter.
    QWidget::keyPressEvent(event);
}

bool Form::handleKey(QKeyEvent *event)
{
    if (event->modifiers() & ~(Qt::KeypadModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_cancelButton && m_cancelButton->isEnabled() && m_cancelButton->isVisible()) {
            m_cancelButton->click();
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused push button is the default one while it has the focus, so Enter presses
        // the button the user moved to; check boxes and the rest leave Enter to the default
        // button.
        if (auto *focused = qobject_cast<QPushButton *>(focusWidget())) {
            focused->click();
            return true;
        }
        if (m_defaultButton && m_defaultButton->isEnabled() && m_defaultButton->isVisible()) {
            m_defaultButton->click();
            return true;
        }
        if (m_enterMovesFocus) {
            focusNextChild();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void Form::findKeyButtons()
{
    const QList<QPushButton *> buttons = findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        b->setAutoDefault(false);
        if (!m_defaultButton && b->text().contains(QLatin1String("(Entr)"), Qt::CaseInsensitive))
            setDefaultButton(b);
        if (!m_cancelButton && b->text().contains(QLatin1String("(Esc)"), Qt::CaseInsensitive))
            m_cancelButton = b;
    }
}

void Form::placeWindow()
{
    if (m_subWindow)
        return;
    QRect area;
    if (m_position == Position::MainFormCenter && mainWindow())
        area = mainWindow()->frameGeometry();
    else if (m_position != Position::Default)
        if (QScreen *screen = this->screen() ? this->screen() : QApplication::primaryScreen())
            area = screen->availableGeometry();
    // Shown again, a window placed by its own geometry came back moved by its frame each time
    // under a window manager: one that keeps its place opens where it opened first.
    if (m_keepsPlace && m_firstPlace.isValid() && !isMaximized()) {
        if (geometry() != m_firstPlace)
            setGeometry(m_firstPlace);
        ui::keepInRoom(*this);
        return;
    }
    // Wherever it is put, its whole frame on the screen: a window taller than the room left
    // under a taskbar would open with its title bar above the top.
    ui::centreInRoom(*this, area);
    if (m_keepsPlace && !isMaximized())
        m_firstPlace = geometry();
}

} // namespace ui
