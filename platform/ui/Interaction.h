#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

class QDialog;
class QPrinter;
class QWidget;

namespace ui {

// Buttons of the message boxes, shown with their Arabic captions.
enum class Button { None, Ok, Cancel, Yes, No };

// The icon of a message box.
enum class Icon { None, Information, Warning, Error, Confirmation };

// The Arabic caption of a message-box button: "موافق", "إلغاء", "نعم", "لا".
QString buttonText(Button button);

// One modal interaction, as asked of the user (or of a test script).
struct Request
{
    enum class Kind {
        Message,      // message box or confirmation
        Error,        // the run-time error box (an escaped exception)
        Input,        // text prompt
        Password,     // text prompt with hidden characters
        OpenFile,     // file-open dialog
        SaveFile,     // file-save dialog
        Modal,        // a window shown modally
        Print,        // print dialog
        Preview,      // report preview
        OpenDocument, // a file opened with the program registered for its type
    };

    Kind kind = Kind::Message;
    Icon icon = Icon::None;
    QString title;
    QString text;            // message, prompt, report title, document path
    QList<Button> buttons;   // message boxes
    QString value;           // default text of a prompt; initial file name or folder
    QString filter;          // file dialogs, e.g. "*.xls"
    QList<QStringList> pages; // report previews: each page's texts in reading order
    QString window;          // object name of the window that asked (or of the modal window)

    // Not recorded beyond the call.
    QWidget *widget = nullptr;        // the asking window, or the modal window itself
    QPrinter *printer = nullptr;      // print dialogs
    std::function<void()> show;       // report previews: shows the preview window
};

// What the user (or a test script) answered.
struct Answer
{
    Button button = Button::None; // message boxes
    bool accepted = false;        // prompts, file and print dialogs, previews
    QString text;                 // prompts and file dialogs
    int result = 0;               // modal windows: the modal result
};

const char *kindName(Request::Kind kind);

// Thrown by a test script when a call has no matching answer. The failure is already reported
// to the test; the handler guard swallows it without an error box.
class InteractionFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Every modal interaction of the program goes through this service. The program uses the
// desktop implementation, which shows the real dialogs; a test installs a script instead
// (ScriptedInteraction), which answers each call in order and records what was asked.
class Interaction
{
public:
    virtual ~Interaction();

    // Message box with the given icon and buttons; returns the button chosen.
    Button message(const QString &text, Icon icon = Icon::None,
                   const QList<Button> &buttons = {Button::Ok}, QWidget *parent = nullptr,
                   const QString &title = {});
    void information(const QString &text, QWidget *parent = nullptr);
    void warning(const QString &text, QWidget *parent = nullptr);
    void error(const QString &text, QWidget *parent = nullptr);
    // Confirmation icon with Yes and No; true on Yes.
    bool confirm(const QString &text, QWidget *parent = nullptr);

    // The run-time error box for an exception that escaped a handler.
    void showError(const QString &text, QWidget *parent = nullptr);

    // Text prompt: the text entered, or nothing when cancelled.
    std::optional<QString> input(const QString &title, const QString &prompt,
                                 const QString &value = {}, QWidget *parent = nullptr);
    std::optional<QString> password(const QString &title, const QString &prompt,
                                    QWidget *parent = nullptr);

    // File dialogs: the chosen path, or an empty text when cancelled. The filter is written as
    // the forms give it ("*.xls" or "Excel (*.xls)").
    QString openFileName(const QString &title, const QString &folder, const QString &filter,
                         const QString &fileName = {}, QWidget *parent = nullptr);
    QString saveFileName(const QString &title, const QString &folder, const QString &filter,
                         const QString &fileName = {}, QWidget *parent = nullptr);

    // Shows a window modally and returns its modal result.
    int showModal(QDialog *dialog);

    // Print dialog over the given printer; true when the user chose to print.
    bool print(QPrinter *printer, QWidget *parent = nullptr);

    // A report preview: the program calls show() (the report engine's preview window); a test
    // records the title and the page texts instead.
    void preview(const QString &title, const QList<QStringList> &pageTexts,
                 const std::function<void()> &show);

    // Opens a file with the program registered for its type.
    bool openDocument(const QString &path);

protected:
    virtual Answer respond(Request &request) = 0;

private:
    Answer ask(Request &request, QWidget *parent);
};

// The service in use: the desktop one, or the test script installed last.
Interaction &interaction();

// Installs another implementation (nullptr restores the desktop one); returns the previous.
Interaction *setInteraction(Interaction *implementation);

// A modal interaction is open (a message, a prompt, a file or print dialog, a preview, a window
// shown modally): the handler that asked waits on it. The program's windows minimised while it
// is open (the main window by the window manager or the taskbar) come back when it closes.
bool modalWaiting();

} // namespace ui
