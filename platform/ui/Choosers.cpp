/*
 * Holds back a user's choice in a combo box or button group while a grid of the same form has a
 * refused text. Each chooser remembers its present and former choice in a shared Shown, filled by
 * the change signal, which comes before the signal of the user's action. That second signal runs
 * the handler through runChoice, and on failure the former choice is put back with signals
 * blocked. backToRefusal finds the grid, repeats the refusal if needed and returns the focus to
 * the editor.
 */
#include "platform/ui/Choosers.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

#include <memory>

namespace ui {

namespace {

// Set on a refused text's editor while its refusal was told as the user left the cell and he
// has not been sent back to it since.
const char *const unseenProperty = "vkRefusalUnseen";

// The nearest Form, counting the widget itself, else its top-level window; null only for a null
// widget.
QWidget *formOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<Form *>(w))
            return w;
    }
    return widget ? widget->window() : nullptr;
}

// The combo box is asked first because it can contain a line edit of its own; the last search
// serves editors that wrap one.
QString editorText(QWidget *editor)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->currentText();
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        return edit->text();
    if (auto *edit = editor->findChild<QLineEdit *>())
        return edit->text();
    return {};
}

} // namespace

void noteRefusalTold(QWidget *editor, bool leaving)
{
    if (editor)
        editor->setProperty(unseenProperty, leaving);
}

DbGrid *refusingGrid(QWidget *window, const DbGrid *except)
{
    QWidget *form = formOf(window);
    if (!form)
        return nullptr;
    const QList<DbGrid *> grids = form->findChildren<DbGrid *>();
    for (DbGrid *grid : grids) {
        // findChildren also reaches grids in a Form nested inside this one; the formOf test leaves
        // those to their own form.
        if (grid != except && grid->refusedEditor() && !grid->isRefusalAside()
            && formOf(grid) == form)
            return grid;
    }
    return nullptr;
}

bool backToRefusal(QWidget *window, const DbGrid *except)
{
    DbGrid *grid = refusingGrid(window, except);
    if (!grid)
        return false;
    // writeCell can lead to the editor being deleted, so it is held by a QPointer and tested again
    // before use.
    QPointer<QWidget> editor = grid->refusedEditor();
    if (!editor->property(unseenProperty).toBool()) {
        // written again, its field refuses it again in its own words
        grid->writeCell(grid->currentIndex().column(), editorText(editor));
    }
    if (editor) {
        // Clearing the mark makes the next attempt tell the refusal again, as the user has now
        // been sent back.
        editor->setProperty(unseenProperty, false);
        editor->activateWindow();
        editor->setFocus(Qt::OtherFocusReason);
    }
    // Also true when the editor went away during the rewrite, so the caller's choice is undone all
    // the same.
    return true;
}

namespace {

// What a chooser showed before the user's choice: the choice shows before its signal comes.
struct Shown
{
    int now = -1;
    int before = -1;
    bool changing = false; // set by the change, cleared once the event that made it is over
};

void noteChange(QObject *owner, const std::shared_ptr<Shown> &shown, int index)
{
    shown->before = shown->now;
    shown->now = index;
    shown->changing = true;
    // Queued, so it runs after the user-action signal of the same event has read the flag. A
    // change made by code is cleared here too and is not mistaken later for part of a user's
    // choice.
    QMetaObject::invokeMethod(owner, [shown] { shown->changing = false; },
                              Qt::QueuedConnection);
}

// Runs the handler unless a refused text waits; false when the choice is to be undone.
bool runChoice(const std::function<void()> &run, QWidget *window)
{
    if (backToRefusal(window))
        return false;
    // A handler that fails with no refused text waiting leaves the new choice standing.
    if (!runGuarded(run, window) && refusingGrid(window)) {
        backToRefusal(window);
        return false;
    }
    return true;
}

} // namespace

// The window pointer is kept for the life of the connection, so the window must outlive the box's
// signals.
void connectChooser(QComboBox *box, std::function<void()> handler, QWidget *window)
{
    auto shown = std::make_shared<Shown>();
    shown->now = box->currentIndex();
    QObject::connect(box, &QComboBox::currentIndexChanged, box,
                     [box, shown](int index) { noteChange(box, shown, index); });
    QObject::connect(box, &QComboBox::activated, box,
                     [box, shown, handler = std::move(handler), window](int index) {
                         // Going from entry 2 to 5, the change signal has set before to 2 and now
                         // to 5, so former is 2. Picking the shown entry again brings no change
                         // signal: former equals index, the handler runs and there is nothing to
                         // undo.
                         const int former = shown->changing ? shown->before : index;
                         shown->changing = false;
                         if (runChoice(handler, window) || former == index)
                             return;
                         const QSignalBlocker quiet(box);
                         box->setCurrentIndex(former);
                         // The blocked signal kept noteChange from running, so the record is set
                         // by hand; otherwise the next undo would return to the refused entry.
                         shown->now = former;
                     });
}

void connectChooser(const QList<QAbstractButton *> &buttons, std::function<void(int)> handler,
                    QWidget *window)
{
    auto shown = std::make_shared<Shown>();
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons.at(i)->isChecked())
            shown->now = i;
    }
    for (int i = 0; i < buttons.size(); ++i) {
        QAbstractButton *button = buttons.at(i);
        QObject::connect(button, &QAbstractButton::toggled, button,
                         [button, shown, i](bool on) {
                             // In a group one click toggles two buttons; only the one switched on
                             // is recorded, so before and now move once.
                             if (on)
                                 noteChange(button, shown, i);
                         });
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [buttons, shown, handler, window, i] {
                             const int former = shown->changing ? shown->before : i;
                             shown->changing = false;
                             // former is -1 when no button was checked before; there is then no
                             // earlier choice to return to.
                             if (runChoice([&] { handler(i); }, window) || former == i
                                 || former < 0)
                                 return;
                             QAbstractButton *back = buttons.at(former);
                             {
                                 const QSignalBlocker quiet(back);
                                 back->setChecked(true);
                             }
                             // the buttons exclude each other: the one clicked unchecks itself
                             const QSignalBlocker quiet(buttons.at(i));
                             buttons.at(i)->setChecked(false);
                             shown->now = former;
                         });
    }
}

} // namespace ui
