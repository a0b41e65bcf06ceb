/*
 * Turns each modal question of the program into a Request, hands it to the virtual respond() and
 * unpacks the Answer into the type the caller wants. The public methods fill in the Request and
 * pass it to ask(), which settles the asking window; showModal() calls respond() directly, since
 * its dialog is the window concerned. Both paths hold a ModalWait while respond() runs. It keeps
 * the count that modalWaiting() reads, and on the way out brings back windows minimised in the
 * meantime.
 */
#include "platform/ui/Interaction.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

// The name tests know a window by: its object name (the form's instance name), else its class.
QString windowName(QWidget *widget)
{
    // Climbs from the asking widget, so a button gives the name of the form it sits on. The
    // QDialog test also stops at a dialog embedded in another widget, which isWindow() would pass
    // over. A null widget skips the loop and gives an empty name.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->isWindow() || qobject_cast<QDialog *>(w)) {
            if (!w->objectName().isEmpty())
                return w->objectName();
            return QString::fromLatin1(w->metaObject()->className());
        }
    }
    return {};
}

// A count, not a flag, because interactions nest: a message asked from a modal window takes it
// from 1 to 2, and closing the message leaves 1, so the outer one still counts as waiting.
int s_waiting = 0;

// A modal interaction under way. A preview hangs on no window of the program, and a message
// asked while nothing of the program was active on none either: the window manager minimises
// the main window without them, and it would stay minimised, nothing on screen, once they close.
class ModalWait
{
public:
    ModalWait()
    {
        ++s_waiting;
        // Taken before respond() opens anything; later the active window could be the dialog
        // itself.
        m_active = QApplication::activeWindow();
        for (QWidget *window : QApplication::topLevelWidgets()) {
            // Windows already minimised are left out, so they stay that way afterwards. The exact
            // type comparison also leaves out popups, tool windows and tooltips.
            if (window->isVisible() && !window->isMinimized()
                && (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog))
                m_shown << window;
        }
    }
    ~ModalWait()
    {
        --s_waiting;
        for (const QPointer<QWidget> &window : std::as_const(m_shown)) {
            // The QPointer is null if the window was destroyed during the wait. Qt still counts a
            // minimised window as visible, so isVisible() only drops those hidden meanwhile.
            if (window && window->isVisible() && window->isMinimized()) {
                // Clears just the minimised bit, so a window that was maximised comes back
                // maximised.
                window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
                if (window == m_active) {
                    window->raise();
                    window->activateWindow();
                }
            }
        }
    }
    // A copy would lower s_waiting a second time for one increment.
    ModalWait(const ModalWait &) = delete;
    ModalWait &operator=(const ModalWait &) = delete;

private:
    QList<QPointer<QWidget>> m_shown;
    QPointer<QWidget> m_active;
};

} // namespace

bool modalWaiting()
{
    // The second test catches modal widgets opened without going through this service.
    return s_waiting > 0 || QApplication::activeModalWidget();
}

QString buttonText(Button button)
{
    switch (button) {
    case Button::Ok:
        return QStringLiteral("موافق");
    case Button::Cancel:
        return QStringLiteral("إلغاء");
    case Button::Yes:
        return QStringLiteral("نعم");
    case Button::No:
        return QStringLiteral("لا");
    case Button::None:
        break;
    }
    return {};
}

const char *kindName(Request::Kind kind)
{
    switch (kind) {
    case Request::Kind::Message:
        return "message";
    case Request::Kind::Error:
        return "error box";
    case Request::Kind::Input:
        return "input prompt";
    case Request::Kind::Password:
        return "password prompt";
    case Request::Kind::OpenFile:
        return "open-file dialog";
    case Request::Kind::SaveFile:
        return "save-file dialog";
    case Request::Kind::Modal:
        return "modal window";
    case Request::Kind::Print:
        return "print dialog";
    case Request::Kind::Preview:
        return "report preview";
    case Request::Kind::OpenDocument:
        return "open document";
    }
    return "?";
}

Interaction::~Interaction() = default;

Answer Interaction::ask(Request &request, QWidget *parent)
{
    if (!parent)
        parent = QApplication::activeWindow();
    request.widget = parent;
    request.window = windowName(parent);
    // Declared before respond() runs so that its destructor restores the count and the windows
    // even when respond() throws, as a test script does with InteractionFailure.
    const ModalWait waiting;
    return respond(request);
}

Button Interaction::message(const QString &text, Icon icon, const QList<Button> &buttons,
                            QWidget *parent, const QString &title)
{
    Request r;
    r.kind = Request::Kind::Message;
    r.icon = icon;
    r.text = text;
    r.title = title;
    // An empty list would leave a box with no button to answer, so it becomes a single OK.
    r.buttons = buttons.isEmpty() ? QList<Button>{Button::Ok} : buttons;
    return ask(r, parent).button;
}

void Interaction::information(const QString &text, QWidget *parent)
{
    message(text, Icon::Information, {Button::Ok}, parent);
}

void Interaction::warning(const QString &text, QWidget *parent)
{
    message(text, Icon::Warning, {Button::Ok}, parent);
}

void Interaction::error(const QString &text, QWidget *parent)
{
    message(text, Icon::Error, {Button::Ok}, parent);
}

bool Interaction::confirm(const QString &text, QWidget *parent)
{
    // Any answer other than Yes, including None, counts as a refusal.
    return message(text, Icon::Confirmation, {Button::Yes, Button::No}, parent) == Button::Yes;
}

void Interaction::showError(const QString &text, QWidget *parent)
{
    Request r;
    // A kind of its own lets respond() tell an escaped exception from a plain error(), which is
    // sent as Message with the same icon.
    r.kind = Request::Kind::Error;
    r.icon = Icon::Error;
    r.text = text;
    r.buttons = {Button::Ok};
    ask(r, parent);
}

std::optional<QString> Interaction::input(const QString &title, const QString &prompt,
                                          const QString &value, QWidget *parent)
{
    Request r;
    r.kind = Request::Kind::Input;
    r.title = title;
    r.text = prompt;
    r.value = value;
    const Answer a = ask(r, parent);
    // Keeps a cancelled prompt apart from an accepted empty text, which is returned as an empty
    // string.
    if (!a.accepted)
        return std::nullopt;
    return a.text;
}

std::optional<QString> Interaction::password(const QString &title, const QString &prompt,
                                             QWidget *parent)
{
    Request r;
    r.kind = Request::Kind::Password;
    r.title = title;
    r.text = prompt;
    const Answer a = ask(r, parent);
    if (!a.accepted)
        return std::nullopt;
    return a.text;
}

QString Interaction::openFileName(const QString &title, const QString &folder,
                                  const QString &filter, const QString &fileName,
                                  QWidget *parent)
{
    Request r;
    r.kind = Request::Kind::OpenFile;
    r.title = title;
    // For file dialogs the folder travels in text and the suggested file name in value.
    r.text = folder;
    r.value = fileName;
    r.filter = filter;
    const Answer a = ask(r, parent);
    return a.accepted ? a.text : QString();
}

QString Interaction::saveFileName(const QString &title, const QString &folder,
                                  const QString &filter, const QString &fileName,
                                  QWidget *parent)
{
    Request r;
    r.kind = Request::Kind::SaveFile;
    r.title = title;
    r.text = folder;
    r.value = fileName;
    r.filter = filter;
    const Answer a = ask(r, parent);
    return a.accepted ? a.text : QString();
}

int Interaction::showModal(QDialog *dialog)
{
    Request r;
    r.kind = Request::Kind::Modal;
    // A null dialog gives an empty title and window name here, but is still passed on to
    // respond().
    r.title = dialog ? dialog->windowTitle() : QString();
    // The modal window itself is the asking window.
    r.widget = dialog;
    r.window = windowName(dialog);
    const ModalWait waiting;
    return respond(r).result;
}

bool Interaction::print(QPrinter *printer, QWidget *parent)
{
    Request r;
    r.kind = Request::Kind::Print;
    r.printer = printer;
    return ask(r, parent).accepted;
}

void Interaction::preview(const QString &title, const QList<QStringList> &pageTexts,
                          const std::function<void()> &show)
{
    Request r;
    r.kind = Request::Kind::Preview;
    r.title = title;
    r.text = title;
    r.pages = pageTexts;
    // Only stored here; whether the preview window is really shown is up to respond().
    r.show = show;
    ask(r, nullptr);
}

bool Interaction::openDocument(const QString &path)
{
    Request r;
    r.kind = Request::Kind::OpenDocument;
    r.text = path;
    return ask(r, nullptr).accepted;
}

} // namespace ui
