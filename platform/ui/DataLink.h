#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QAbstractButton;
class QWidget;

namespace db {
class DataSource;
class Dataset;
class Field;
} // namespace db

class QFocusEvent;

namespace ui {

// The focus goes to a modal window opened over the box (a message, a question): the box is not
// left, and what it holds is written when it is, not told over that window.
bool focusToModal(const QFocusEvent &event);

// The cancel button of the control's window that the focus goes to as the user clicks it or
// presses its key; nullptr for any other focus. A cancel is named by its window, never found by
// its caption (RowCancel.h): a button named the cancel of the row of the control's dataset
// (`dataset`; by default the one the control's own link is bound to), or, for a box bound to
// no field or a window shown modally, a button that closes its window with
// ModalResult::Cancel. Leaving for it, a box drops what it holds unwritten, as Esc there
// does: nothing is written or told, and the click goes on to the button.
QAbstractButton *cancelTakingFocus(const QWidget &control, const QFocusEvent &event);
QAbstractButton *cancelTakingFocus(const QWidget &control, const QFocusEvent &event,
                                   const db::Dataset *dataset);
// Runs `then` once, after the handlers of the button's next click; replaces what `held` ran.
void afterNextClick(QAbstractButton *button, QObject *context, QMetaObject::Connection &held,
                    std::function<void()> then);

// What a data-aware control shares: the data source and field name it is bound to, the field
// (looked up by name each time, so a dataset that is closed and reopened keeps working), and
// the moments it must act on: reload when the row or the field changes, write its pending
// text before a post.
class FieldDataLink : public QObject
{
    Q_OBJECT

public:
    explicit FieldDataLink(QWidget *control);

    db::DataSource *dataSource() const;
    void setDataSource(db::DataSource *source);
    QString fieldName() const;
    void setFieldName(const QString &name);

    db::Dataset *dataset() const;
    // The bound field, or nullptr (no source, no dataset, closed, or unknown name).
    db::Field *field() const;
    bool isActive() const;
    // Editing is possible: an active dataset, a field that is not read-only or calculated, a
    // source that is enabled.
    bool canModify() const;
    bool isEditing() const;
    // A lookup field counts as editable through its key fields (lookup combo boxes).
    void setLookupEditable(bool editable);

    // Before the first change a user makes: puts the dataset into edit state when it browses
    // (only when the source has autoEdit). Guarded: false when refused or failed.
    bool edit();
    // The control holds a change not yet written into the field.
    bool isModified() const;
    void setModified(bool modified = true);
    // Writes the pending change through write() (guarded); false when it failed, in which case
    // the control keeps its text.
    bool updateRecord();
    // The last write failed and the control still holds that text.
    bool isRefused() const { return m_refused; }
    // For a window being left: a pending text is written; a refusal met now is not told, its
    // reason is given instead. True when the box holds a refused text.
    bool writeForLeaving(QString *reason);
    // Set aside, a refused text stops no post: the row is stored without it.
    void setRefusalAside(bool aside) { m_aside = aside; }
    // The refused text goes; the box shows its field's value again.
    void dropRefusedText();
    QWidget *control() const { return m_control; }
    // Drops the pending change; a row that this control's typing alone put in edit goes back
    // to browsing, as it was.
    void revert();
    // The pending or refused text goes unwritten and untold, the field's value shown again:
    // the user leaves the box for the window's cancel button. Once the button's handler has
    // run, a row this box alone put in edit goes back to browsing, as after Esc.
    void dropForCancel(QAbstractButton *button);
    // Runs fn guarded, with reloads of this control's own field suppressed.
    bool writeField(const std::function<void(db::Field &)> &fn);

    // Set by the control.
    std::function<void()> load;  // shows the field's current value
    std::function<void()> write; // writes the control's value into field()

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The row this control's typing alone put in edit, nothing written since, back to browse.
    void browseAgain();
    void onDataChanged(db::Field *field);
    // Before a post or a move: the pending text is written, or its refusal stops them.
    void onUpdateData();
    bool writePending(bool quiet, QString *reason = nullptr);
    // Gives the field the caption of the control's label while a value is written, when it has
    // none of its own; taken back when the result goes.
    std::shared_ptr<void> captionWhileWriting();

    QWidget *m_control;
    QPointer<db::DataSource> m_source;
    QString m_fieldName;
    bool m_modified = false;
    bool m_refused = false;
    bool m_writing = false;
    bool m_lookupEditable = false;
    // The row went into edit state for this control's first change.
    bool m_begunEdit = false;
    // A field of that row was written since.
    bool m_rowWritten = false;
    // The pending text's refusal was shown and the text is unchanged since.
    bool m_refusalShown = false;
    bool m_aside = false;
    QMetaObject::Connection m_afterCancel;
};

// Gives the control the focus with its text selected, ready to be mended.
void focusAndSelect(QWidget *control);

// The caption a user reads for a control: the label beside it (buddy, form row, grid row or
// box), else its accessible name; without '&' and the trailing ':'.
QString controlCaption(QWidget *control);

} // namespace ui
