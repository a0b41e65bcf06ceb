/*
 * Binds one-line edits, labels and multi-line boxes to a dataset field through a FieldDataLink.
 * The link's load callback shows the field, and the two editors also give it a write callback that
 * stores their text. A change first needs edit state, then marks the link as modified, and the
 * text reaches the field later, on leaving the box or on commit. Setting text from code can raise
 * the same signals as typing, so m_loading and m_cutting tell the handlers which changes are not
 * the user's.
 */
#include "platform/ui/DbEdit.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Interaction.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>

namespace ui {

namespace {

// Keys that change the text of an edit.
bool changesText(const QKeyEvent *event)
{
    // Tested before the modifiers below, since these shortcuts usually hold Ctrl and would be
    // turned away there.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)
        || event->matches(QKeySequence::DeleteEndOfWord)
        || event->matches(QKeySequence::DeleteStartOfWord))
        return true;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    // Tab, Escape and Enter carry no printable character and so do not count. DbMemo tests Enter
    // itself, because there it adds a line.
    return !text.isEmpty() && text.at(0).isPrint();
}

// What an empty editor writes: an empty field, unless the field converts text itself.
void writeText(db::Field &field, const QString &text)
{
    if (text.isEmpty() && !field.onSetText)
        field.clear();
    else
        field.setText(text);
}

} // namespace

DbEdit::DbEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_link(new FieldDataLink(this))
{
    m_link->load = [this] { load(); };
    m_link->write = [this] { write(); };
    alignByDirection();
    // textEdited is not raised by setText, so putting the text back below does not call this
    // again.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_loading)
            return;
        // Text changed without a key press (context menu, drop).
        if (!m_link->isEditing()) {
            // A refusal puts the field's text back. When granted, edit() has reloaded the old
            // value over the user's change, which is why the new text is set again from the
            // signal's argument.
            if (!m_link->edit()) {
                load();
                return;
            }
            if (this->text() != text)
                setText(text);
        }
        m_link->setModified();
    });
    load();
}

DbEdit::DbEdit(db::DataSource *source, const QString &fieldName, QWidget *parent)
    : DbEdit(parent)
{
    m_link->setFieldName(fieldName);
    m_link->setDataSource(source);
}

db::DataSource *DbEdit::dataSource() const
{
    return m_link->dataSource();
}

void DbEdit::setDataSource(db::DataSource *source)
{
    m_link->setDataSource(source);
}

QString DbEdit::fieldName() const
{
    return m_link->fieldName();
}

void DbEdit::setFieldName(const QString &name)
{
    m_link->setFieldName(name);
}

db::Field *DbEdit::field() const
{
    return m_link->field();
}

QString DbEdit::editMask() const
{
    return m_mask;
}

void DbEdit::setEditMask(const QString &mask)
{
    m_mask = mask;
    load();
}

bool DbEdit::isFieldReadOnly() const
{
    return m_readOnly;
}

void DbEdit::setFieldReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    load();
}

bool DbEdit::commit()
{
    return m_link->updateRecord();
}

bool DbEdit::isModified() const
{
    return m_link->isModified();
}

// The edit's own mask wins over the field's. It is worked out on each call, so a mask changed on
// the field takes effect at the next load.
EditMask DbEdit::currentMask() const
{
    if (!m_mask.isEmpty())
        return EditMask::fromText(m_mask);
    if (db::Field *f = field())
        return EditMask::fromText(f->editMask);
    return {};
}

// The mask and length are set before the text, because changing either makes QLineEdit rework the
// text it holds.
void DbEdit::load()
{
    m_loading = true;
    db::Field *f = field();
    setReadOnly(m_readOnly || !m_link->canModify());
    const EditMask mask = currentMask();
    if (inputMask() != mask.inputMask)
        setInputMask(mask.inputMask);
    // Setting the length re-sets the text, which would drop the selection being typed over.
    const int length = f && f->size() > 0 && f->type() == db::FieldType::Alpha ? f->size() : 32767;
    if (maxLength() != length)
        setMaxLength(length);
    QString shown;
    if (f)
        shown = hasFocus() || !mask.inputMask.isEmpty() ? f->editText() : f->displayText();
    if (shown != text()) // keeps the cursor where it is when nothing changed
        setText(shown);
    m_loading = false;
}

void DbEdit::write()
{
    db::Field *f = field();
    if (!f)
        return;
    // The mask's fieldText turns what is shown into what is stored, and it is that result, not the
    // raw text, that writeText tests for being empty.
    writeText(*f, currentMask().fieldText(text()));
}

// Qt swaps left and right in a right-to-left widget, so AlignRight alone would end up on the left
// there; AlignAbsolute prevents the swap.
void DbEdit::alignByDirection()
{
    // A right-to-left edit keeps Latin text ("24/0001") on the right too, as users expect.
    if (layoutDirection() == Qt::RightToLeft)
        setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    else
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void DbEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // The direction can change after construction, for instance when the edit is put under a
    // right-to-left parent.
    if (event->type() == QEvent::LayoutDirectionChange)
        alignByDirection();
}

void DbEdit::keyPressEvent(QKeyEvent *event)
{
    // Escape with text pending restores the field's value and goes no further, so it does not also
    // reach the dialog. With nothing pending it is handled as an ordinary key.
    if (event->key() == Qt::Key_Escape && m_link->isModified()) {
        m_link->revert();
        selectAll();
        return;
    }
    // Edit state comes before the key is handled, as its reload would otherwise overwrite the
    // character just typed.
    if (changesText(event) && !m_link->isEditing() && !isReadOnly()) {
        if (!m_link->edit())
            return; // refused: the key does nothing
    }
    QLineEdit::keyPressEvent(event);
}

void DbEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Replaces the display text with the edit text for typing. Text still pending, as after coming
    // back from a message, is left alone.
    if (!m_link->isModified() && field()) {
        m_loading = true;
        setText(field()->editText());
        m_loading = false;
    }
}

void DbEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // When focusToModal holds, pending text is neither written nor reloaded, so the user finds it
    // again on return.
    if (focusToModal(*event))
        return;
    if (m_link->isModified())
        m_link->updateRecord();
    else
        load();
}

DbLabel::DbLabel(QWidget *parent)
    : QLabel(parent)
    , m_link(new FieldDataLink(this))
{
    // The link gets no write callback: a label shows the field and has nothing to store. Without a
    // field it is empty.
    m_link->load = [this] {
        db::Field *f = field();
        setText(f ? f->displayText() : QString());
    };
}

DbLabel::DbLabel(db::DataSource *source, const QString &fieldName, QWidget *parent)
    : DbLabel(parent)
{
    m_link->setFieldName(fieldName);
    m_link->setDataSource(source);
}

void DbLabel::setDataSource(db::DataSource *source)
{
    m_link->setDataSource(source);
}

void DbLabel::setFieldName(const QString &name)
{
    m_link->setFieldName(name);
}

db::Field *DbLabel::field() const
{
    return m_link->field();
}

DbMemo::DbMemo(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_link(new FieldDataLink(this))
{
    m_link->load = [this] { load(); };
    m_link->write = [this] {
        if (db::Field *f = field())
            writeText(*f, toPlainText());
    };
    // A remark is not laid out with tabs: Tab goes on to the next box, as everywhere.
    setTabChangesFocus(true);
    // Unlike textEdited, textChanged is also raised by changes from code. Without the two flags,
    // loading a row would mark it as modified, and a cut would call this handler again from
    // within.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading || m_cutting)
            return;
        // Whatever put the text in (keys, a paste, a drop, an input method, undo), the field
        // would cut it to its size when stored: the box never holds more.
        keepWithinLimit();
        m_link->setModified();
    });
}

DbMemo::DbMemo(db::DataSource *source, const QString &fieldName, QWidget *parent)
    : DbMemo(parent)
{
    m_link->setFieldName(fieldName);
    m_link->setDataSource(source);
}

void DbMemo::setDataSource(db::DataSource *source)
{
    m_link->setDataSource(source);
}

void DbMemo::setFieldName(const QString &name)
{
    m_link->setFieldName(name);
}

db::Field *DbMemo::field() const
{
    return m_link->field();
}

bool DbMemo::commit()
{
    return m_link->updateRecord();
}

int DbMemo::maxLength() const
{
    const db::Field *f = field();
    return f && f->size() > 0 && f->type() == db::FieldType::Alpha ? f->size() : 0;
}

// The cut ends at the cursor. With a limit of 10, 13 characters and the cursor at 8, the excess is
// 3 and characters 5 to 8 go. With the cursor at 2 there are too few before it, so the last 3 go
// instead, from 10 to 13.
int DbMemo::keepWithinLimit()
{
    const int limit = maxLength();
    const int excess = limit > 0 ? int(toPlainText().size()) - limit : 0;
    if (excess <= 0)
        return 0;
    m_cutting = true;
    QTextCursor cursor = textCursor();
    const int end = cursor.position() >= excess ? cursor.position()
                                                : document()->characterCount() - 1;
    cursor.setPosition(end - excess);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    m_cutting = false;
    return excess;
}

void DbMemo::load()
{
    m_loading = true;
    db::Field *f = field();
    setReadOnly(!m_link->canModify());
    // The same text is shown with or without the focus, so the box needs no switch between display
    // and edit text as DbEdit does.
    const QString shown = f ? f->asString() : QString();
    // Entering edit state reloads the box: the cursor stays where the user is typing.
    if (shown != toPlainText())
        setPlainText(shown);
    m_loading = false;
}

// False for a read-only box or a refused edit; the callers then drop the input. A row already
// being edited is not asked again, which spares a reload.
bool DbMemo::startEdit()
{
    return isReadOnly() ? false : (m_link->isEditing() || m_link->edit());
}

void DbMemo::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if ((changesText(event) || enter) && !startEdit())
        return;
    // A full box takes no more characters, as a one-line edit at its maximum length.
    const int limit = maxLength();
    const bool adds = enter || (!event->text().isEmpty() && event->text().at(0).isPrint()
                                && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier
                                                           | Qt::MetaModifier)));
    // With a selection the key replaces at least one character, so a full box can still take it.
    // Enter counts as one character, as a line break does in toPlainText.
    if (limit > 0 && adds && !textCursor().hasSelection() && toPlainText().size() >= limit) {
        QApplication::beep();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DbMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (!focusToModal(*event))
        m_link->updateRecord();
}

void DbMemo::insertFromMimeData(const QMimeData *source)
{
    if (!startEdit())
        return;
    // Holds back the textChanged handler during the insertion. It would cut the excess itself, and
    // the number needed for the message would be lost.
    m_cutting = true;
    QPlainTextEdit::insertFromMimeData(source);
    m_cutting = false;
    // With a limit of 10, 8 characters held and 5 pasted, 3 are cut just before the cursor: the
    // first 2 pasted characters stay, and so does the earlier text.
    const int cut = keepWithinLimit();
    // Done by hand, because the handler that normally marks the change was held back.
    m_link->setModified();
    // The message comes last, once the text is within the limit and marked as pending, since
    // showing it can take the focus from the box.
    if (cut > 0) {
        interaction().warning(QStringLiteral("لا يتسع هذا الحقل لأكثر من %1 حرفا: لم يلصق من "
                                             "النص إلا ما يتسع له، وترك منه %2 حرفا.")
                                  .arg(maxLength())
                                  .arg(cut),
                              this);
    }
}

} // namespace ui
