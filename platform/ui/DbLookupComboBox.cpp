/*
 * A combo box that lists the rows of a dataset and holds the key of the chosen one in m_key.
 * buildList() fills the model, showKey() selects the row matching m_key, and followKey() moves the
 * list dataset to that record. With a data source, load() takes the key from the bound field and
 * choose() writes it back; without one, the combo box is a free-standing chooser that announces
 * its key through keyChosen. m_busy mutes listChanged() and choose() during the widget's own work,
 * and m_listDirty marks rows that must be rebuilt before use.
 */
#include "platform/ui/DbLookupComboBox.h"

#include "platform/db/Typing.h"

#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Guard.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTableView>

namespace ui {

namespace {

// Set on the first item of a row only, so the key must be read from column 0.
constexpr int KeyRole = Qt::UserRole + 1;

QString cellText(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, and 1234567 stays
    // out of exponent form.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

} // namespace

// Two nulls match, but a null never matches a value. Keys that both convert to numbers compare as
// numbers, so an integer 7 from one dataset matches the text "7.0" from another; otherwise the
// texts must be equal, case included.
bool sameKey(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    bool okA = false;
    bool okB = false;
    const double da = a.toDouble(&okA);
    const double db = b.toDouble(&okB);
    if (okA && okB)
        return da == db;
    return a.toString() == b.toString();
}

DbLookupComboBox::DbLookupComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_link(new FieldDataLink(this))
    , m_model(new QStandardItemModel(this))
{
    setEditable(false);
    setModel(m_model);
    m_link->load = [this] { load(); };
    m_link->setLookupEditable(true);
    // activated comes from the user's choice, not from setCurrentIndex(), so showKey() can select
    // a row without writing it back to the field.
    connect(this, &QComboBox::activated, this, [this](int index) { choose(index); });
}

void DbLookupComboBox::setDataSource(db::DataSource *source)
{
    m_link->setDataSource(source);
}

void DbLookupComboBox::setFieldName(const QString &name)
{
    m_link->setFieldName(name);
}

db::Field *DbLookupComboBox::field() const
{
    return m_link->field();
}

db::DataSource *DbLookupComboBox::listSource() const
{
    return m_listSource;
}

void DbLookupComboBox::setListSource(db::DataSource *source)
{
    // The former source is disconnected first, or its changes would go on triggering rebuilds of a
    // list it no longer feeds.
    if (m_listSource)
        disconnect(m_listSource, nullptr, this, nullptr);
    m_listSource = source;
    if (source) {
        // A null field means more than one field's value changed; a change to a single field
        // leaves the list as it is.
        connect(source, &db::DataSource::dataChanged, this, [this](db::Field *f) {
            if (!f)
                listChanged();
        });
        connect(source, &db::DataSource::stateChanged, this, [this] { listChanged(); });
    }
    refreshList();
}

QString DbLookupComboBox::keyField() const
{
    return m_keyField;
}

void DbLookupComboBox::setKeyField(const QString &name)
{
    m_keyField = name;
    refreshList();
}

QString DbLookupComboBox::listField() const
{
    return m_listField;
}

void DbLookupComboBox::setListField(const QString &names)
{
    m_listField = names;
    refreshList();
}

void DbLookupComboBox::setDropDownRows(int rows)
{
    setMaxVisibleItems(rows);
}

QVariant DbLookupComboBox::keyValue() const
{
    return m_key;
}

// Writes nothing to a bound field and emits no keyChosen. A key that no row carries is still kept,
// with nothing selected.
void DbLookupComboBox::setKeyValue(const QVariant &key)
{
    m_key = key;
    showKey();
    followKey();
}

// A bound lookup field takes precedence over the list source. effectiveKeyField() and
// effectiveListFields() make the same test, so dataset, key and texts come from the same side;
// keep the three in step.
db::Dataset *DbLookupComboBox::listDataset() const
{
    if (db::Field *f = field(); f && f->isLookup())
        return f->lookupDataset;
    return m_listSource ? m_listSource->dataset() : nullptr;
}

QString DbLookupComboBox::effectiveKeyField() const
{
    if (db::Field *f = field(); f && f->isLookup())
        return f->lookupKeyFields;
    return m_keyField;
}

QStringList DbLookupComboBox::effectiveListFields() const
{
    if (db::Field *f = field(); f && f->isLookup())
        return {f->lookupResultField};
    // "code;name" gives two columns and so does "code;;name", as empty parts are skipped; an empty
    // text gives no columns and therefore no rows.
    return m_listField.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// The field a choice is written into.
db::Field *DbLookupComboBox::keyTarget() const
{
    db::Field *f = field();
    // A lookup field is not written itself: the choice goes to the field of the same dataset named
    // by keyFields. The result may be null, which load() and choose() check.
    if (f && f->isLookup())
        return f->dataset()->findField(f->keyFields);
    return f;
}

void DbLookupComboBox::listChanged()
{
    // Code walking the list dataset row by row must not rebuild the list at every row: the
    // list is rebuilt once, when the event loop comes back or the list is next needed.
    if (m_busy)
        return;
    m_listDirty = true;
    if (m_rebuildPending)
        return;
    // Many changes before the event loop returns queue a single call. If load() or showPopup()
    // rebuilds the list meanwhile, m_listDirty is false again and the queued call does nothing.
    m_rebuildPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_rebuildPending = false;
            if (m_listDirty)
                refreshList();
        },
        Qt::QueuedConnection);
}

void DbLookupComboBox::refreshList()
{
    // Rebuilding clears the model and with it the selection, so both branches below end in
    // showKey().
    buildList();
    if (m_link->field())
        load();
    else
        showKey();
}

void DbLookupComboBox::buildList()
{
    m_busy = true;
    m_model->clear();
    db::Dataset *ds = listDataset();
    const QStringList fields = effectiveListFields();
    if (ds && ds->isActive() && !fields.isEmpty()) {
        // A negative index stands for a name not found: such a column shows blank texts, and a
        // missing key field leaves null keys that showKey() cannot match.
        const int keyIndex = ds->fieldIndex(effectiveKeyField());
        QList<int> columns;
        for (const QString &name : fields)
            columns << ds->fieldIndex(name);
        const int rows = ds->recordCount();
        for (int row = 0; row < rows; ++row) {
            QList<QStandardItem *> items;
            for (int c : columns)
                items << new QStandardItem(c >= 0 ? cellText(ds->rowValue(row, c)) : QString());
            items.first()->setData(keyIndex >= 0 ? ds->rowValue(row, keyIndex) : QVariant(),
                                   KeyRole);
            m_model->appendRow(items);
        }
    }
    // view() makes the drop-down's popup: a one-column list leaves it to its first opening.
    if (fields.size() > 1 && !m_table) {
        m_table = new QTableView(this);
        m_table->horizontalHeader()->hide();
        m_table->verticalHeader()->hide();
        m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_table->setShowGrid(false);
        setView(m_table);
    }
    // The table view is kept once made, even if the list later shrinks to one column.
    if (m_table)
        m_table->resizeColumnsToContents();
    m_busy = false;
    // Remembered so that load() notices when the binding now points to another list dataset.
    m_builtFrom = ds;
    m_listDirty = false;
}

void DbLookupComboBox::load()
{
    if (m_listDirty || listDataset() != m_builtFrom)
        buildList(); // changed, or bound to a lookup field: its list
    // A source without a usable field clears the key. With no source at all, m_key is left alone,
    // since it then belongs to setKeyValue() and choose().
    if (db::Field *target = keyTarget())
        m_key = target->value();
    else if (m_link->dataSource())
        m_key = QVariant();
    showKey();
}

void DbLookupComboBox::showKey()
{
    int found = -1;
    if (!m_key.isNull()) {
        // The first matching row wins when keys repeat. A null or unlisted key gives index -1, an
        // empty display, while m_key keeps its value.
        for (int row = 0; row < m_model->rowCount() && found < 0; ++row) {
            if (sameKey(m_model->item(row, 0)->data(KeyRole), m_key))
                found = row;
        }
    }
    m_busy = true;
    setCurrentIndex(found);
    m_busy = false;
}

void DbLookupComboBox::followKey()
{
    db::Dataset *ds = listDataset();
    if (!ds || !ds->isActive() || m_key.isNull() || effectiveKeyField().isEmpty())
        return;
    // Moving the list dataset can raise the signals that listChanged() hears; without the flag
    // each choice would schedule a needless rebuild.
    m_busy = true;
    runGuarded([&] { ds->locate(effectiveKeyField(), m_key); }, window());
    m_busy = false;
}

void DbLookupComboBox::choose(int index)
{
    if (m_busy || index < 0 || index >= m_model->rowCount())
        return;
    const QVariant key = m_model->item(index, 0)->data(KeyRole);
    if (m_link->dataSource()) {
        db::Field *target = keyTarget();
        if (!target || !m_link->edit()) {
            // The combo box already displays the new row, so the field's value is loaded again to
            // undo that.
            load();
            return;
        }
        m_busy = true;
        const bool ok = runGuarded(
            [&] {
                const db::Typing typing;
                target->setValue(key);
            },
            window());
        m_busy = false;
        if (!ok) {
            load();
            return;
        }
    }
    // A chooser moves what the window's grids show: not while one holds a refused text.
    const QVariant former = m_key;
    // Puts back the former key, its display and the list dataset's record. If 5 is chosen while 3
    // was held, m_key returns to 3.
    const auto refused = [this, &former] {
        if (!refusingGrid(this))
            return false;
        m_key = former;
        showKey();
        followKey();
        backToRefusal(this);
        return true;
    };
    // Tested before anything moves, again after followKey(), since moving the dataset may itself
    // bring on a refusal, and once more after the handlers. A bound combo box skips all three.
    if (!m_link->dataSource() && refused())
        return;
    m_key = key;
    showKey();
    followKey();
    if (!m_link->dataSource() && refused())
        return;
    // A handler may delete this combo box, so the pointer is checked before any member is touched.
    const QPointer<DbLookupComboBox> self(this);
    emit keyChosen(key);
    // the handler stopped on a refused text: the choice is undone
    if (self && !m_link->dataSource())
        refused();
}

void DbLookupComboBox::keyPressEvent(QKeyEvent *event)
{
    if (m_link->dataSource() && !m_link->isEditing()) {
        // Up, Down and printable text can change the selection, so the dataset must enter edit
        // state first; if it cannot, the key is swallowed. Tab, whose text is not printable,
        // passes through.
        const bool changes = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down
                             || (!event->text().isEmpty() && event->text().at(0).isPrint());
        if (changes && !m_link->edit())
            return;
    }
    QComboBox::keyPressEvent(event);
}

void DbLookupComboBox::showPopup()
{
    if (m_link->dataSource() && !m_link->canModify())
        return;
    // Rebuilt at each opening, whether or not a change was signalled.
    refreshList();
    QComboBox::showPopup();
}

} // namespace ui
