/*
 * Puts the program's requests to the user through real Qt dialogs: respond() takes one Request,
 * runs what its kind asks for and returns an Answer. Message boxes and file dialogs come ready
 * from makeMessageBox() and makeFileDialog(), which build without executing, so they can be used
 * apart from respond(); text and password prompts are assembled in respond() itself. Callers reach
 * all this through interaction(), which returns the implementation last given to setInteraction(),
 * or one shared desktop instance while none is installed.
 */
#include "platform/ui/DesktopDialogs.h"

#include "platform/ui/ScreenRoom.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTreeView>
#include <QUrl>

namespace ui {

namespace {

QMessageBox::Icon messageIcon(Icon icon)
{
    // Without a default label, a compiler that checks switches over enums can point here when an
    // Icon is added; None falls through to NoIcon.
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Confirmation:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The role tells Qt where the platform's layout places the button. The answer does not depend on
// it: messageBox() identifies the button by its pointer.
QMessageBox::ButtonRole buttonRole(Button button)
{
    switch (button) {
    case Button::Ok:
        return QMessageBox::AcceptRole;
    case Button::Yes:
        return QMessageBox::YesRole;
    case Button::No:
        return QMessageBox::NoRole;
    case Button::Cancel:
    case Button::None:
        break;
    }
    return QMessageBox::RejectRole;
}

// "Excel|*.xls|All|*.*" (the forms' filter text) becomes "Excel (*.xls);;All (*.*)"; a bare
// pattern such as "*.xls" is taken as it is.
QString qtFilter(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Label and pattern come in pairs, and a last label without a pattern is dropped.
    // "Excel|*.xls;*.xlsx|All|*.*" splits into four parts and gives "Excel (*.xls *.xlsx);;All
    // (*.*)". The two-argument arg() fills both places in one pass, so a "%2" inside a label stays
    // as text.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts.at(i), QString(parts.at(i + 1)).replace(';', ' '));
    return out.join(QStringLiteral(";;"));
}

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(const Request &r,
                                            QHash<QAbstractButton *, Button> *buttons)
{
    auto box = std::make_unique<QMessageBox>(r.widget);
    box->setIcon(messageIcon(r.icon));
    box->setWindowTitle(r.title.isEmpty() ? QApplication::applicationDisplayName() : r.title);
    box->setText(r.text);
    int count = 0;
    for (Button b : r.buttons) {
        // The box owns its buttons, so the pointers put in the caller's hash are valid only as
        // long as the box lives.
        QPushButton *pb = box->addButton(buttonText(b), buttonRole(b));
        if (buttons)
            buttons->insert(pb, b);
        if (++count == 1)
            box->setDefaultButton(pb);
        // For Yes, No, Cancel the No is passed over and Cancel takes Esc; for Yes, No it is No.
        // This does not depend on the order of the buttons.
        if (b == Button::Cancel || (b == Button::No && !r.buttons.contains(Button::Cancel)))
            box->setEscapeButton(pb);
        if (b == Button::Ok && r.buttons.size() == 1)
            box->setEscapeButton(pb);
    }
    return box;
}

namespace {

// Painters start in the application's direction whatever the widget's: a combo box set left
// to right still lays its shown text out right to left. This style draws the text in the
// widget's own direction.
class OwnDirectionText : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element != CE_ComboBoxLabel) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        painter->save();
        // The option carries the direction of the widget being drawn. The save and restore around
        // it keep the change from reaching whatever the same painter draws next.
        painter->setLayoutDirection(option->direction);
        QProxyStyle::drawControl(element, option, painter, widget);
        painter->restore();
    }
};

// The file list's size, kind and date columns in Arabic: Qt's translations leave "Folder",
// "xls File" and "KB" English, and its dates follow the C locale ("16 Dec 2026").
class ArabicFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        // Only the displayed text of columns 1 to 3 is replaced; names, icons, alignment and other
        // roles pass through unchanged.
        if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        // The file system model accepts only its own indexes, so the proxy's index is mapped
        // before asking about size, kind or date.
        const QModelIndex source = mapToSource(index);
        const bool folder = files->isDir(source);
        switch (index.column()) {
        case 1:
            return folder ? QString() : dataSize(files->size(source));
        case 2: {
            if (folder)
                return QStringLiteral("مجلد");
            // suffix() is the part after the last dot: "a.tar.gz" shows as a "gz" file.
            const QString suffix = files->fileInfo(source).suffix();
            return suffix.isEmpty() ? QStringLiteral("ملف") : QStringLiteral("ملف ") + suffix;
        }
        default:
            return files->lastModified(source).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        }
    }

private:
    static QString dataSize(qint64 bytes)
    {
        if (bytes < 1024)
            return QString::number(bytes) + QStringLiteral(" بايت");
        // Kilobytes are rounded up, so 1025 bytes show as 2 and no file of this range shows as 0.
        // Megabytes keep one decimal: 1572864 bytes show as 1.5.
        if (bytes < 1024 * 1024)
            return QString::number((bytes + 1023) / 1024) + QStringLiteral(" ك.بايت");
        return QString::number(double(bytes) / (1024 * 1024), 'f', 1) + QStringLiteral(" م.بايت");
    }
};

} // namespace

std::unique_ptr<QFileDialog> makeFileDialog(const Request &r)
{
    // For a file request, text is the folder the dialog starts in and value, further down, the
    // file proposed.
    auto dialog = std::make_unique<QFileDialog>(r.widget, r.title, r.text, qtFilter(r.filter));
    // Qt's own dialog, whose texts and directions are ours to set.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    const bool open = r.kind == Request::Kind::OpenFile;
    dialog->setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Opening demands a file that exists; saving must also accept a name not yet on the disk.
    dialog->setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("البحث في :"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("اسم الملف :"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("نوع الملف :"));
    dialog->setLabelText(QFileDialog::Accept, open ? QStringLiteral("فتح") : QStringLiteral("حفظ"));
    dialog->setLabelText(QFileDialog::Reject, buttonText(Button::Cancel));
    // Folders, file names and patterns are Latin text: mirrored, "*.xls *.xlsx" would read
    // "xls *.xlsx.*".
    auto *style = new OwnDirectionText(QStyleFactory::create(QApplication::style()->name()));
    // setStyle() does not take ownership, so the dialog owns the style shared by the three
    // widgets. The proxy style does own its base, which is why it gets a new one made by name and
    // not the application's own.
    style->setParent(dialog.get());
    // These are the object names inside Qt's own dialog; a widget not found under its name is
    // skipped and keeps Qt's look.
    for (const char *name : {"lookInCombo", "fileNameEdit", "fileTypeCombo"}) {
        if (auto *w = dialog->findChild<QWidget *>(QLatin1String(name))) {
            w->setLayoutDirection(Qt::LeftToRight);
            w->setStyle(style);
        }
    }
    dialog->setProxyModel(new ArabicFileColumns(dialog.get()));
    // The columns as wide as their dates and kinds.
    if (auto *files = dialog->findChild<QTreeView *>(QStringLiteral("treeView")))
        files->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The order matters: at least 760 by 460, then cut to the room on the screen, so a small
    // screen wins over the minimum.
    dialog->resize(dialog->sizeHint().expandedTo(QSize(760, 460)).boundedTo(screenRoom(*dialog)));
    // Over the window that asks, its frame and its buttons on the screen.
    QRect over;
    if (r.widget)
        over = r.widget->window()->frameGeometry();
    else if (const QScreen *screen = dialog->screen())
        over = screen->availableGeometry();
    // Placed after the resize, since the centre depends on the final size.
    centreInRoom(*dialog, over);
    if (!r.value.isEmpty())
        dialog->selectFile(r.value);
    return dialog;
}

namespace {

// A prompt or message waits modally: hidden, nothing else of the program would take a click, so
// it offers no minimise button (named buttons count only once customised).
void noHiding(QDialog &dialog)
{
    // This replaces the whole set of flags, and Qt hides a widget whose flags are set anew, so it
    // belongs before exec().
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

class DesktopInteraction : public Interaction
{
protected:
    Answer respond(Request &r) override
    {
        Answer a;
        switch (r.kind) {
        case Request::Kind::Message:
        case Request::Kind::Error:
            // A message counts as accepted whichever button closed it; the caller has to look at
            // the button.
            a.button = messageBox(r);
            a.accepted = true;
            break;
        case Request::Kind::Input:
        case Request::Kind::Password: {
            QInputDialog dialog(r.widget);
            dialog.setWindowTitle(r.title);
            dialog.setLabelText(r.text);
            dialog.setTextValue(r.value);
            dialog.setOkButtonText(buttonText(Button::Ok));
            dialog.setCancelButtonText(buttonText(Button::Cancel));
            if (r.kind == Request::Kind::Password)
                dialog.setTextEchoMode(QLineEdit::Password);
            // Room for the prompt and for the buttons' captions; typed from the right like
            // the rest of the dialog.
            if (auto *edit = dialog.findChild<QLineEdit *>()) {
                // Without AlignAbsolute, Qt would mirror AlignRight to the left in a right-to-left
                // layout.
                edit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
                edit->setMinimumWidth(300);
            }
            for (auto *button : dialog.findChildren<QPushButton *>()) {
                // The theme's pictures would crowd the short Arabic captions.
                button->setIcon(QIcon());
                // Measured once the icon is gone, so the hint covers the caption alone: a hint of
                // 70 gives a minimum of 102.
                button->setMinimumWidth(button->sizeHint().width() + 32);
            }
            noHiding(dialog);
            a.accepted = dialog.exec() == QDialog::Accepted;
            // The text is filled in even after a cancel, so callers must test accepted before
            // using it.
            a.text = dialog.textValue();
            break;
        }
        case Request::Kind::OpenFile:
        case Request::Kind::SaveFile: {
            const std::unique_ptr<QFileDialog> dialog = makeFileDialog(r);
            a.accepted = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
            if (a.accepted)
                a.text = dialog->selectedFiles().constFirst();
            break;
        }
        case Request::Kind::Modal:
            // Here the outcome is the dialog's own result code, and accepted is left untouched. A
            // widget that is not a QDialog is not run.
            if (auto *dialog = qobject_cast<QDialog *>(r.widget))
                a.result = dialog->exec();
            break;
        case Request::Kind::Print:
            if (r.printer) {
                QPrintDialog dialog(r.printer, r.widget);
                a.accepted = dialog.exec() == QDialog::Accepted;
            }
            break;
        case Request::Kind::Preview:
            if (r.show)
                r.show();
            a.accepted = true;
            break;
        case Request::Kind::OpenDocument:
            // True means the desktop took the request to open the file; nothing waits for the
            // document to be closed.
            a.accepted = QDesktopServices::openUrl(QUrl::fromLocalFile(r.text));
            break;
        }
        return a;
    }

private:
    static Button messageBox(const Request &r)
    {
        QHash<QAbstractButton *, Button> map;
        const std::unique_ptr<QMessageBox> box = makeMessageBox(r, &map);
        noHiding(*box);
        box->exec();
        // Esc on a box with Yes and No reports No, its escape button. If no button was recorded,
        // the answer is Cancel, even when the request offered none.
        return map.value(box->clickedButton(), Button::Cancel);
    }
};

// Returned by reference so that setInteraction() can assign to the same static pointer that
// interaction() reads.
Interaction *&current()
{
    static Interaction *installed = nullptr;
    return installed;
}

} // namespace

Interaction &interaction()
{
    if (Interaction *i = current())
        return *i;
    static DesktopInteraction desktop;
    return desktop;
}

// Ownership stays with the caller: the object must outlive its installation. The result is null if
// the desktop instance was in use, and passing that null back later restores it.
Interaction *setInteraction(Interaction *implementation)
{
    Interaction *previous = current();
    current() = implementation;
    return previous;
}

} // namespace ui
