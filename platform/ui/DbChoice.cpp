/*
 * Binds check boxes, radio groups and combo boxes to a dataset field through a FieldDataLink. The
 * link's load callback shows the field's value in the control. A user's choice goes the other way:
 * it asks the link for edit state first, then writes the field, and a refusal leaves the field as
 * it was. Entering edit state shows the stored value again, so the new choice has to be applied,
 * or put back, after that call. The helpers at the top let French and English words for true and
 * false stand for the same logical value.
 */
#include "platform/ui/DbChoice.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/DataLink.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace ui {

namespace {

// Both spellings count whatever the interface writes, so data holding "True" or "VRAI" is read the
// same as "Vrai".
bool isTrueText(const QString &text)
{
    return text.compare(trueText(), Qt::CaseInsensitive) == 0
           || text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

bool isFalseText(const QString &text)
{
    return text.compare(falseText(), Qt::CaseInsensitive) == 0
           || text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
}

// The field's value as the choice controls compare it.
QString choiceText(const db::Field &field)
{
    // NULL and an empty string both come out as empty text, which the radio group takes as no
    // choice.
    if (field.isNull())
        return {};
    if (field.type() == db::FieldType::Logical)
        return field.asBoolean() ? trueText() : falseText();
    return field.asString();
}

// A logical field given a known word is set as a boolean: "true" and "Vrai" both store true. Empty
// text makes the field NULL, whatever its type. Other text, including an unknown word for a
// logical field, goes to setText, which leaves the conversion to the field.
void writeChoice(db::Field &field, const QString &text)
{
    if (field.type() == db::FieldType::Logical && (isTrueText(text) || isFalseText(text)))
        field.setAsBoolean(isTrueText(text));
    else if (text.isEmpty())
        field.clear();
    else
        field.setText(text);
}

// With values "Oui;Vrai", the text "oui" matches by spelling and "True" matches because it means
// the same as "Vrai". The parts are not trimmed, so a space after a semicolon belongs to the
// value. An empty list still splits into one empty part, which empty text matches.
bool matchesOneOf(const QString &text, const QString &values)
{
    const QStringList list = values.split(QLatin1Char(';'));
    for (const QString &v : list) {
        if (text.compare(v, Qt::CaseInsensitive) == 0)
            return true;
        if ((isTrueText(v) && isTrueText(text)) || (isFalseText(v) && isFalseText(text)))
            return true;
    }
    return false;
}

} // namespace

// Also the default checked value of DbCheckBox: changing this word changes what check boxes over
// text fields write by default, not just what is shown.
QString trueText()
{
    return QStringLiteral("Vrai");
}

QString falseText()
{
    return QStringLiteral("Faux");
}

// DbCheckBox

DbCheckBox::DbCheckBox(QWidget *parent)
    : QCheckBox(parent)
    , m_link(new FieldDataLink(this))
    , m_checked(trueText())
    , m_unchecked(falseText())
{
    m_link->load = [this] { load(); };
}

DbCheckBox::DbCheckBox(const QString &text, db::DataSource *source, const QString &fieldName,
                       QWidget *parent)
    : DbCheckBox(parent)
{
    setText(text);
    m_link->setFieldName(fieldName);
    m_link->setDataSource(source);
}

void DbCheckBox::setDataSource(db::DataSource *source)
{
    m_link->setDataSource(source);
}

void DbCheckBox::setFieldName(const QString &name)
{
    m_link->setFieldName(name);
}

db::Field *DbCheckBox::field() const
{
    return m_link->field();
}

QString DbCheckBox::valueChecked() const
{
    return m_checked;
}

void DbCheckBox::setValueChecked(const QString &value)
{
    m_checked = value;
    load();
}

QString DbCheckBox::valueUnchecked() const
{
    return m_unchecked;
}

void DbCheckBox::setValueUnchecked(const QString &value)
{
    m_unchecked = value;
    load();
}

// NULL shows as unchecked, the same as false. Without a field the box is disabled as well as
// unchecked.
void DbCheckBox::load()
{
    db::Field *f = field();
    bool on = false;
    if (f && !f->isNull()) {
        if (f->type() == db::FieldType::Logical)
            on = f->asBoolean();
        else
            on = matchesOneOf(f->asString(), m_checked);
    }
    setChecked(on);
    setEnabled(f != nullptr);
}

// Qt calls this when the user toggles the box, not when load sets it, so loading does not write
// back to the field.
void DbCheckBox::nextCheckState()
{
    // Edit state comes before the toggle: entering it reloads the box, which would undo a toggle
    // already made.
    if (!m_link->edit())
        return;
    QCheckBox::nextCheckState();
    const bool on = isChecked();
    const bool ok = m_link->writeField([&](db::Field &f) {
        // The first of several alternatives is the one stored: with "Oui;O" as the checked value,
        // ticking writes "Oui", while a stored "O" still shows as ticked.
        if (f.type() == db::FieldType::Logical)
            f.setAsBoolean(on);
        else
            writeChoice(f, (on ? m_checked : m_unchecked).section(QLatin1Char(';'), 0, 0));
    });
    Q_UNUSED(ok);
    // Shows what the field holds now, so a refused or altered write does not leave the box at the
    // clicked state.
    load();
}

// DbRadioGroup

DbRadioGroup::DbRadioGroup(QWidget *parent)
    : QGroupBox(parent)
    , m_link(new FieldDataLink(this))
    , m_group(new QButtonGroup(this))
    , m_layout(new QGridLayout(this))
{
    m_group->setExclusive(true);
    m_link->load = [this] { load(); };
    // idClicked comes from the user's clicks and not from setChecked, so load can move the choice
    // without writing the field.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { choose(id); });
}

DbRadioGroup::DbRadioGroup(const QString &title, const QStringList &items,
                           db::DataSource *source, const QString &fieldName, QWidget *parent)
    : DbRadioGroup(parent)
{
    // The buttons are made before the field is bound, so that the field's value has a button to
    // check.
    setTitle(title);
    setItems(items);
    m_link->setFieldName(fieldName);
    m_link->setDataSource(source);
}

void DbRadioGroup::setDataSource(db::DataSource *source)
{
    m_link->setDataSource(source);
}

void DbRadioGroup::setFieldName(const QString &name)
{
    m_link->setFieldName(name);
}

db::Field *DbRadioGroup::field() const
{
    return m_link->field();
}

QStringList DbRadioGroup::items() const
{
    return m_items;
}

void DbRadioGroup::setItems(const QStringList &items)
{
    m_items = items;
    rebuild();
}

QStringList DbRadioGroup::values() const
{
    return m_values;
}

void DbRadioGroup::setValues(const QStringList &values)
{
    m_values = values;
    load();
}

int DbRadioGroup::columns() const
{
    return m_columns;
}

void DbRadioGroup::setColumns(int columns)
{
    // At least one column, because rebuild divides by this number.
    m_columns = qMax(1, columns);
    rebuild();
}

int DbRadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

// An index without a button, such as -1, unchecks the whole group. An exclusive group refuses to
// uncheck its checked button, so exclusivity is lifted while that is done.
void DbRadioGroup::setItemIndex(int index)
{
    if (QAbstractButton *b = m_group->button(index)) {
        b->setChecked(true);
        return;
    }
    m_group->setExclusive(false);
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(false);
    m_group->setExclusive(true);
}

QString DbRadioGroup::value() const
{
    const int i = itemIndex();
    if (i < 0)
        return {};
    // A list of values shorter than the items is allowed: the remaining buttons stand for their
    // captions.
    return i < m_values.size() ? m_values.at(i) : m_items.value(i);
}

void DbRadioGroup::rebuild()
{
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    // Rounded up, and the buttons fill one column after another: 5 items in 2 columns give (5 + 2
    // - 1) / 2 = 3 rows, so item 3 starts the second column at row 0.
    const int rows = (int(m_items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_items.size(); ++i) {
        auto *b = new QRadioButton(m_items.at(i), this);
        m_group->addButton(b, i);
        m_layout->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
    }
    // The new buttons start unchecked, so the choice is taken again from the field.
    load();
}

void DbRadioGroup::load()
{
    db::Field *f = field();
    if (!f) {
        setItemIndex(-1);
        return;
    }
    const QString text = choiceText(*f);
    int found = -1;
    for (int i = 0; i < m_items.size() && found < 0; ++i) {
        const QString v = i < m_values.size() ? m_values.at(i) : m_items.at(i);
        // Empty text is kept from matching, since it would otherwise check a button whose value is
        // empty. Where several buttons match, the first one wins.
        if (!text.isEmpty() && matchesOneOf(text, v))
            found = i;
    }
    setItemIndex(found);
}

// Qt has already checked the button by now, so a refused edit reloads to move the choice back, and
// itemClicked is not sent. A group without a field skips the writing and just reports the click.
void DbRadioGroup::choose(int index)
{
    if (field()) {
        if (!m_link->edit()) {
            load();
            return;
        }
        const QString v = index < m_values.size() ? m_values.at(index) : m_items.value(index);
        m_link->writeField([&](db::Field &f) { writeChoice(f, v); });
        load();
    }
    emit itemClicked(index);
}

// DbComboBox

DbComboBox::DbComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_link(new FieldDataLink(this))
{
    m_link->load = [this] { load(); };
    m_link->write = [this] {
        if (db::Field *f = field())
            writeChoice(*f, currentText());
    };
    // activated reports a choice by the user, even of the item already current; load's own changes
    // do not raise it.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_loading || !field())
            return;
        // Taken before edit(), whose reload would replace the text in an editable box.
        const QString chosen = isEditable() ? currentText() : itemText(index);
        if (!m_link->isEditing() && !m_link->edit()) {
            load();
            return;
        }
        // Entering edit state re-showed the field's value.
        m_loading = true;
        if (isEditable())
            setEditText(chosen);
        else
            setCurrentIndex(index);
        m_loading = false;
        // Marking the choice as modified and updating at once stores it now, where typed text
        // waits for the focus to leave.
        m_link->setModified();
        m_link->updateRecord();
    });
}

DbComboBox::DbComboBox(const QStringList &items, db::DataSource *source,
                       const QString &fieldName, QWidget *parent)
    : DbComboBox(parent)
{
    addItems(items);
    m_link->setFieldName(fieldName);
    m_link->setDataSource(source);
}

void DbComboBox::setDataSource(db::DataSource *source)
{
    m_link->setDataSource(source);
}

void DbComboBox::setFieldName(const QString &name)
{
    m_link->setFieldName(name);
}

db::Field *DbComboBox::field() const
{
    return m_link->field();
}

bool DbComboBox::isListOnly() const
{
    return !isEditable();
}

void DbComboBox::setListOnly(bool listOnly)
{
    setEditable(!listOnly);
    // The line edit exists while the box is editable and is destroyed with its connection when
    // that ends, so it is connected here and not in the constructor.
    if (isEditable()) {
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
            if (!m_loading)
                m_link->setModified();
        });
    }
    load();
}

void DbComboBox::setDropDownRows(int rows)
{
    setMaxVisibleItems(rows);
}

bool DbComboBox::commit()
{
    return m_link->updateRecord();
}

void DbComboBox::load()
{
    m_loading = true;
    db::Field *f = field();
    const QString text = f ? choiceText(*f) : QString();
    // MatchFixedString ignores case: a stored "paris" selects the item "Paris". Without a match
    // the index is -1 and a list-only box shows nothing, though the field keeps its value.
    const int index = findText(text, Qt::MatchFixedString);
    if (isEditable()) {
        setCurrentIndex(index);
        // Comes after setCurrentIndex, which puts the item's own spelling in the edit; this
        // restores the text as stored.
        setEditText(text);
    } else {
        setCurrentIndex(index);
    }
    m_loading = false;
}

// Edit state is entered before the key acts, so the reload cannot wipe out its effect, and a
// refusal drops the key. A letter typed in a list-only box passes through, as the selection it
// makes is handled by the activated connection.
void DbComboBox::keyPressEvent(QKeyEvent *event)
{
    const bool navigation = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down
                            || event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    const bool typing = !event->text().isEmpty() && event->text().at(0).isPrint();
    if ((navigation || (typing && isEditable())) && field() && !m_link->isEditing()
        && !m_link->edit())
        return;
    QComboBox::keyPressEvent(event);
}

void DbComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // When focusToModal holds, the typed text stays pending instead of being written.
    if (!focusToModal(*event))
        m_link->updateRecord();
}

void DbComboBox::showPopup()
{
    // A field that cannot be modified keeps its list shut; a box without a field opens normally.
    if (field() && !m_link->canModify())
        return;
    QComboBox::showPopup();
}

} // namespace ui
