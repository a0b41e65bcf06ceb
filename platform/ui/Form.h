#pragma once

#include "platform/ui/SharedView.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QMdiSubWindow;
class QPushButton;

namespace ui {

// Modal results, with the numbers the forms store and compare.
namespace ModalResult {
enum : int { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
}

// The base of every window and dialog.
//
// - Activation (shown, or back in front): the window takes the interface colour (Colors.h)
//   for itself and its colour targets, then formActivate() runs.
// - A button whose caption holds "(Entr)" is the default button (Enter clicks it wherever the
//   focus is); one holding "(Esc)" is the cancel button (Esc clicks it). A window without a
//   cancel button ignores Esc.
// - Modal use goes through the interaction service (showModal()), so a test script answers it.
// - Long-lived windows are created once and shown and hidden (showForm(), close()).
// - An MDI child lives in the main window's frame (setMdiChild before the first show).
// - Handlers (the virtuals below and buttons connected with connectButton) run guarded: an
//   escaped exception shows the error box, db::Abort stops silently.
class Form : public QDialog
{
    Q_OBJECT

public:
    enum class Border {
        Sizeable,
        Fixed,          // no resizing
        None,           // no frame, no title bar
        NoTitleButtons, // a title bar without its buttons
    };
    enum class Position { Default, ScreenCenter, MainFormCenter };
    // What closing does; formClose() may change it.
    enum class CloseAction { None, Hide, Free, Minimize };

    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    Border border() const;
    void setBorder(Border border);
    Position position() const;
    void setPosition(Position position);
    // A window of its own shown again opens where it opened first (placed by its own
    // geometry, a window manager would move it by its frame at each showing).
    bool keepsPlace() const { return m_keepsPlace; }
    void setKeepsPlace(bool keeps) { m_keepsPlace = keeps; }

    // An MDI child is shown inside the main window's frame (MainWindow::mdiArea()).
    bool isMdiChild() const;
    void setMdiChild(bool mdiChild);
    QMdiSubWindow *subWindow() const;

    // Modeless show (brought to front when already shown) and hide.
    void showForm();
    void hideForm();
    // Shows the window modally through the interaction service; returns the modal result.
    int showModal();
    bool isModalShowing() const;

    // Setting a result other than None closes a shown window with that result (after the
    // running button handler, which may set it back to None).
    int modalResult() const;
    void setModalResult(int result);

    // Runs handler (guarded) on a click; with a modal result, the window then closes with it.
    // Disconnect the returned connection to bind the button to another handler at run time.
    QMetaObject::Connection connectButton(QAbstractButton *button, std::function<void()> handler,
                       int modalResult = ModalResult::None);

    // Default ("(Entr)") and cancel ("(Esc)") buttons; found by caption at the first show
    // unless set here.
    QPushButton *defaultButton() const;
    void setDefaultButton(QPushButton *button);
    QAbstractButton *cancelButton() const;
    void setCancelButton(QAbstractButton *button);

    // Enter moves to the next control when no default button takes it (off by default).
    bool enterMovesFocus() const;
    void setEnterMovesFocus(bool on);

    // The window sees key presses before its controls (formKeyDown), as the old KeyPreview.
    bool keyPreview() const;
    void setKeyPreview(bool on);

    // Widgets that take the interface colour with the window: buttons, grids (their headings
    // and fixed cells), panels.
    void addColorTarget(QWidget *widget);
    // Takes the interface colour now (done on every activation).
    void applyInterfaceColor();
    // The window's own background colour.
    QColor color() const;
    void setColor(const QColor &color);

    // Runs the activation now, as when the window comes to front: the window in front before
    // leaves the front (unless it opened this one), then this window's shared view is given
    // back, then formActivate() runs.
    void activate();

    // What the window needs of the shared datasets (SharedView.h): taken when the window
    // leaves the front, given back when it returns, frame and free window alike.
    SharedView &sharedView() { return m_view; }
    // The window in front: the frame active in the main window or a free window; not a
    // dialog opened over it.
    static Form *front();
    // The window in front leaves the front (a command is about to reset or move the shared
    // datasets); it is returned, to be given the front again when the command opened none.
    // What its user typed is stored first: when that is refused, the user is told, the window
    // stays in front and db::Abort is thrown (the command does not run).
    static Form *leaveFront();
    // The whole program minimised (the main window's button, the taskbar, the window
    // manager's key): the frame in front leaves the front as when it is minimised itself;
    // refused, the program comes back. Back from its minimise, the frame is in front again.
    static void programMinimised(bool minimised);
    // The program quitting: what was typed in the window in front is stored. False when that
    // is refused: the user is told which value was not stored and why, and is back on it.
    static bool storeTypingInFront();
    // Typing that windows behind set aside is posted on its rows (the program quitting);
    // returns, for each window whose typing could not be saved, its title and the reason.
    static QStringList postLeftTyping();

    // What the user put in the rows the window shows (its boxes' texts already written) is
    // stored by the window's own save, whole or not at all: false when refused, with the
    // reason when the save did not say it itself.
    bool storeUserInput(QString &why);
    // What the user is told when what he put in the window could not be stored (`reason`), and
    // what happens then (`then`, «فبقيت النافذة مفتوحة»).
    QString notStoredText(const QString &reason, const QString &then) const;

    void done(int result) override;
    void reject() override;

protected:
    // Handlers for subclasses; each runs guarded.
    virtual void formShow() {}
    virtual void formActivate() {}
    virtual void formDeactivate() {}
    virtual void formHide() {}
    // false keeps the window open.
    virtual bool formCloseQuery() { return true; }
    virtual void formClose(CloseAction &action) { Q_UNUSED(action); }
    // During formActivate(): the shared view gave back something another window had changed.
    bool viewRestored() const { return m_viewRestored; }
    // With keyPreview: return true when the key was handled.
    virtual bool formKeyDown(QKeyEvent *event)
    {
        Q_UNUSED(event);
        return false;
    }

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Why the window leaves the front.
    // (Minimised: the window, or the whole program; Modal: a modal window or a dialog of the
    // window in front, whose rows are its caller's.)
    enum class Leaving { ForWindow, ForCommand, Closing, Minimised, Modal };

    void findKeyButtons();
    void applyWindowFlags();
    void placeWindow();
    void attachToFrame();
    // False when the window keeps the front: what was typed there could not be stored.
    bool deactivate(Leaving leaving = Leaving::ForWindow);
    bool takeFront();
    // The datasets the window shows: those its view states, masters first, then those of its
    // boxes and grids.
    QList<db::Dataset *> shownDatasets() const;
    // Those whose tables another dataset of the program wrote since they read them, read again.
    void refreshShown();
    enum class Refusal { None, Value, Row, Silent };
    // Stores what the user put in the window before it leaves the front: box texts and open
    // cells written, then storeRows. The refusal, if any, goes into `told`.
    Refusal storeTyping(QString &told);
    Refusal storeRows(QString &told);
    // The leave was refused: the window back in front, the user told and on the refused value.
    void backAfterRefusal(const QString &told);
    // Back as the user had it: the main window, the frame, the window in front.
    void comeBack();
    bool handleKey(QKeyEvent *event);

    Border m_border = Border::Sizeable;
    Position m_position = Position::Default;
    bool m_keepsPlace = false;
    QRect m_firstPlace; // where it opened first, with keepsPlace
    bool m_mdiChild = false;
    bool m_modal = false;
    bool m_active = false;
    bool m_shownOnce = false;
    bool m_enterMovesFocus = false;
    bool m_keyPreview = false;
    int m_buttonDepth = 0;
    int m_modalResult = ModalResult::None;
    QPointer<QMdiSubWindow> m_subWindow;
    QPointer<QPushButton> m_defaultButton;
    QPointer<QAbstractButton> m_cancelButton;
    QList<QPointer<QWidget>> m_colorTargets;
    SharedView m_view;
    bool m_viewRestored = false;
    bool m_closedInFront = false; // hidden by its close, having left the front
};

} // namespace ui
