#include "platform/ui/DateEdit.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataLink.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

namespace {

// The value standing for "no date"; shown as the blank special-value text.
QDate nullDate()
{
    return QDate(1752, 9, 14);
}

} // namespace

DateEdit::DateEdit(QWidget *parent)
    : QDateEdit(parent)
{
    setMinimumDate(nullDate());
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    if (layoutDirection() == Qt::RightToLeft)
        setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    applyFormat();
    setDate(QDate::currentDate());
}

void DateEdit::applyFormat()
{
    // Measured: in a right-to-left layout the sections come out in the reverse order of the
    // format, so the reversed format reads day first.
    setDisplayFormat(layoutDirection() == Qt::RightToLeft ? QStringLiteral("yyyy/MM/dd")
                                                         : QStringLiteral("dd/MM/yyyy"));
}

void DateEdit::changeEvent(QEvent *event)
{
    QDateEdit::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        applyFormat();
}

QDate DateEdit::dateOrNull() const
{
    return isNull() ? QDate() : date();
}

void DateEdit::setDateOrNull(const QDate &date)
{
    if (date.isValid() && date > nullDate())
        setDate(date);
    else
        setNull();
}

bool DateEdit::isNull() const
{
    return date() == nullDate();
}

void DateEdit::setNull()
{
    setDate(nullDate());
}

bool DateEdit::setText(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        setNull();
        return true;
    }
    const QDate d = parseDate(text);
    if (!d.isValid())
        return false;
    setDate(d);
    return true;
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    const bool allSelected = lineEdit()->selectedText() == lineEdit()->text();
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        && (allSelected || isNull())) {
        setNull();
        emit editingFinished();
        return;
    }
    if (isNull() && !event->text().isEmpty() && event->text().at(0).isDigit()) {
        // Typing into an empty date starts from today, then takes the typed digits.
        setDate(QDate::currentDate());
        setSelectedSection(sectionAt(0));
    }
    QDateEdit::keyPressEvent(event);
}

DbDateEdit::DbDateEdit(QWidget *parent)
    : DateEdit(parent)
    , m_link(new FieldDataLink(this))
{
    m_link->load = [this] { load(); };
    m_link->write = [this] {
        if (db::Field *f = field()) {
            const QDate d = dateOrNull();
            if (d.isValid())
                f->setAsDate(d);
            else
                f->clear();
        }
    };
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!m_loading)
            m_link->setModified();
    });
    connect(this, &QDateEdit::editingFinished, this, [this] { m_link->updateRecord(); });
    load();
}

DbDateEdit::DbDateEdit(db::DataSource *source, const QString &fieldName, QWidget *parent)
    : DbDateEdit(parent)
{
    m_link->setFieldName(fieldName);
    m_link->setDataSource(source);
}

void DbDateEdit::setDataSource(db::DataSource *source)
{
    m_link->setDataSource(source);
}

void DbDateEdit::setFieldName(const QString &name)
{
    m_link->setFieldName(name);
}

db::Field *DbDateEdit::field() const
{
    return m_link->field();
}

bool DbDateEdit::commit()
{
    return m_link->updateRecord();
}

void DbDateEdit::load()
{
    m_loading = true;
    db::Field *f = field();
    setReadOnly(!m_link->canModify());
    setDateOrNull(f ? f->asDate() : QDate());
    m_loading = false;
}

bool DbDateEdit::startEdit()
{
    return !isReadOnly() && (m_link->isEditing() || m_link->edit());
}

void DbDateEdit::keyPressEvent(QKeyEvent *event)
{
    const bool changes = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down
                         || event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace
                         || (!event->text().isEmpty() && event->text().at(0).isDigit());
    if (changes && !startEdit())
        return;
    DateEdit::keyPressEvent(event);
}

void DbDateEdit::focusOutEvent(QFocusEvent *event)
{
    DateEdit::focusOutEvent(event);
    m_link->updateRecord();
}

void DbDateEdit::mousePressEvent(QMouseEvent *event)
{
    if (field() && !startEdit())
        return;
    DateEdit::mousePressEvent(event);
}

void DbDateEdit::wheelEvent(QWheelEvent *event)
{
    if (field() && !startEdit())
        return;
    DateEdit::wheelEvent(event);
}

} // namespace ui
