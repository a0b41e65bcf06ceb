/*
 * Shows a dataset's rows in a table view and writes typed cells back to it. The model reads texts
 * and styles through a per-row cache, the delegate makes the cell editors, and the grid keeps its
 * cursor and the dataset's current record on the same row. Data source signals lead to refresh,
 * which drops a stale editor, rebuilds default columns, updates the model and then puts the cursor
 * back. Typed text travels the other way, through commitData, the delegate's setModelData and
 * writeCell into the field. A refused text stays in its editor, remembered in m_refusedEditor,
 * until it is mended or dropped.
 */
#include "platform/ui/DbGrid.h"

#include "platform/db/Typing.h"

#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Error.h"
#include "platform/db/UpdateRefusal.h"
#include "platform/ui/EditMask.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <optional>

namespace ui {

namespace {

// Decides both the default alignment of a cell and whether displayFormat is applied as a number
// format. A type that falls to the default branch is aligned to the leading edge.
bool isNumeric(db::FieldType type)
{
    switch (type) {
    case db::FieldType::Short:
    case db::FieldType::Long:
    case db::FieldType::Number:
    case db::FieldType::AutoInc:
        return true;
    default:
        return false;
    }
}

// A field's value in another row of the row set. Lookup fields are looked up for that row;
// calculated fields have a value only on the current row.
QVariant rowFieldValue(db::Dataset *ds, int row, db::Field *f)
{
    if (!f->isLookup())
        return ds->rowValue(row, f->index());
    // A lookup whose list is closed gives a null value, so the cell is blank.
    if (!f->lookupDataset || !f->lookupDataset->isActive())
        return {};
    // The key may span several fields: "A;B" gives two values in that order, handed to lookup
    // beside lookupKeyFields, so both lists must name their fields in the same order.
    QVariantList keys;
    for (const QString &k : f->keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        keys << ds->rowValue(row, ds->fieldIndex(k));
    // A failed lookup counts as no value, so a draw handler asking for the field gets a null and
    // not an exception.
    try {
        return f->lookupDataset->lookup(f->lookupKeyFields, keys, f->lookupResultField);
    } catch (const std::exception &) {
        return {};
    }
}

// The display text of a field in a row that is not the current one, formatted as
// Field::displayText formats the current row (onGetText aside: it reads the current row).
QString rowDisplayText(db::Dataset *ds, int row, db::Field *f)
{
    // Null is tested before the type is looked at, so a null Logical shows as blank and not as
    // "False".
    const QVariant v = rowFieldValue(ds, row, f);
    if (v.isNull())
        return {};
    switch (f->type()) {
    case db::FieldType::Date: {
        // The value may be a real date or text that starts with an ISO date: "2024-03-05T10:00:00"
        // is cut to "2024-03-05" before it is parsed.
        const QDate d = v.typeId() == QMetaType::QDate
                            ? v.toDate()
                            : QDate::fromString(v.toString().left(10), Qt::ISODate);
        // Text that is not a date is shown as it is stored, so it is not hidden behind a blank
        // cell.
        if (!d.isValid())
            return v.toString();
        // Without a format, 5 March 2024 is shown as 05/03/2024.
        return f->displayFormat.isEmpty() ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                          : db::formatDate(d, f->displayFormat);
    }
    case db::FieldType::Logical: {
        const bool b = v.toBool();
        // With displayValues "Yes;No", true takes section 0, "Yes", and false takes section 1,
        // "No". A list with one entry leaves false blank.
        if (!f->displayValues.isEmpty())
            return f->displayValues.section(QLatin1Char(';'), b ? 0 : 1, b ? 0 : 1);
        return b ? QStringLiteral("True") : QStringLiteral("False");
    }
    default:
        break;
    }
    if (!f->displayFormat.isEmpty() && isNumeric(f->type()))
        return db::formatNumber(v.toDouble(), f->displayFormat);
    // Fifteen significant digits hide binary rounding: 0.30000000000000004 is shown as 0.3.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

} // namespace

// The grid's rows over its dataset. The row being inserted, when the dataset keeps it out of
// its row set, is shown last.
class GridModel : public QAbstractTableModel
{
public:
    // The grid is the QObject parent and so owns the model. It is also the object whose events are
    // filtered, which tells the model when the grid is shown or changes font.
    explicit GridModel(DbGrid *grid)
        : QAbstractTableModel(grid)
        , m_grid(grid)
    {
        grid->installEventFilter(this);
    }

    // Widths are measured from the texts of the rows, which a hidden grid need not read: a
    // window binds its grid to a whole table and then gives it its columns, moves its master,
    // filters it, all before it is shown. The grid is measured once, when it is shown.
    void columnsChanged()
    {
        if (m_grid->isVisible()) {
            m_layoutPending = false;
            m_grid->applyColumnLayout();
        } else {
            m_layoutPending = true;
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every path returns false: the filter watches the events and the grid still handles them
        // itself.
        if (watched != m_grid)
            return false;
        if (event->type() == QEvent::Show) {
            // The default columns were left unbuilt while the grid was hidden; building them
            // measures them.
            if (m_grid->m_defaultsPending)
                m_grid->buildPendingColumns();
            // A grid being shown already counts as visible, so if columns were built just above,
            // columnsChanged has measured them and cleared the flag. This branch then serves grids
            // whose columns were set while hidden.
            if (m_layoutPending) {
                m_layoutPending = false;
                m_grid->applyColumnLayout();
            }
        } else if (event->type() == QEvent::FontChange) {
            // The stored widths were measured with the old font.
            m_grid->m_textWidths.clear();
        }
        return false;
    }

    // A closed dataset is treated as none at all, so callers need one null test before reading
    // rows.
    db::Dataset *dataset() const
    {
        db::Dataset *ds = m_grid->dataset();
        return ds && ds->isActive() ? ds : nullptr;
    }

    // recNo counts from 1, so 0 during an insert means the new record has no place in the row set
    // and needs a row of its own.
    bool extraInsertRow() const
    {
        db::Dataset *ds = dataset();
        return ds && ds->state() == db::State::Insert && ds->recNo() == 0;
    }

    int countRows() const
    {
        db::Dataset *ds = dataset();
        if (!ds)
            return 0;
        return ds->recordCount() + (extraInsertRow() ? 1 : 0);
    }

    // Row of the dataset's current record, counted from 0, or -1 when there is none. Record 3 is
    // row 2. With 5 records and an insert kept outside the row set, countRows gives 6 and the
    // current row is 5.
    int currentRow() const
    {
        db::Dataset *ds = dataset();
        if (!ds)
            return -1;
        if (extraInsertRow())
            return countRows() - 1;
        return ds->recNo() - 1;
    }

    // Looks the field up by name on each call, so no field pointer is kept from one opening of the
    // dataset to the next. Null covers a closed dataset, a column out of range and an unknown
    // name.
    db::Field *field(int column) const
    {
        db::Dataset *ds = dataset();
        if (!ds || column < 0 || column >= m_grid->m_columns.size())
            return nullptr;
        return ds->findField(m_grid->m_columns.at(column).fieldName);
    }

    // The count as of the last refresh, not the dataset's live one. Qt requires the row count to
    // change only between the begin and end of a reset, and the dataset may change before refresh
    // is reached.
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_rows;
    }

    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_grid->m_columns.size());
    }

    // Two parallel lists indexed by column. A hidden column still has an entry in each, so that
    // the indexes match those of m_columns.
    struct RowCache
    {
        QStringList texts;
        QList<CellStyle> styles;
    };

    // The text and style of one cell. Reads the painted row through the dataset's read-row
    // probe when the caller has set it.
    void cell(db::Dataset *ds, int r, int current, int c, QString &text, CellStyle &style) const
    {
        const GridColumn &col = m_grid->m_columns.at(c);
        db::Field *f = ds->findField(col.fieldName);
        if (f) {
            // A field that throws leaves the text empty. Cells are computed while Qt paints or
            // measures, where an exception must not pass through. The current row uses
            // displayText, which sees values still being edited; other rows are read from the row
            // set.
            try {
                text = r == current ? f->displayText() : rowDisplayText(ds, r, f);
            } catch (const std::exception &) {
            }
        }
        // The column's colour goes in first, so that the draw handler sees it and may replace it.
        style.background = col.color;
        if (m_grid->onDrawColumnCell) {
            GridCell cell;
            cell.row = r;
            cell.column = c;
            cell.gridColumn = &col;
            cell.field = f;
            cell.text = text;
            cell.current = r == current;
            // Lets the handler read other fields of the row being painted, for instance to colour
            // a cell by another column. It holds a bare dataset pointer and a row number, so a
            // copy kept after the call depends on both still being valid.
            cell.value = [ds, r, current](const QString &name) -> QVariant {
                db::Field *other = ds->findField(name);
                if (!other)
                    return {};
                return r == current ? other->value() : rowFieldValue(ds, r, other);
            };
            runGuarded([&] { m_grid->onDrawColumnCell(cell, style); }, m_grid);
        }
    }

    // A cell computed on its own, for a column the row cache leaves out.
    void uncachedCell(int r, int c, QString &text, CellStyle &style) const
    {
        // Out of range, or with the dataset closed, the caller's text and style are left as they
        // were passed in.
        db::Dataset *ds = dataset();
        if (ds && r >= 0 && r < m_rows && c >= 0 && c < m_grid->m_columns.size())
            cell(ds, r, currentRow(), c, text, style);
    }

    // The row's cells, computed once until the next refresh. Hidden columns are left out:
    // they are not painted, and showing one again refreshes the grid.
    const RowCache &row(int r) const
    {
        // The returned reference points into m_cache, which a later insert, remove or clear may
        // invalidate. Callers take their value out of it at once.
        auto it = m_cache.find(r);
        if (it != m_cache.end())
            return *it;
        RowCache cache;
        db::Dataset *ds = dataset();
        const int current = currentRow();
        // A row out of range is stored with empty lists; reading them with value() then yields an
        // empty text and a default style.
        if (ds && r >= 0 && r < m_rows) {
            // Another row's calculated fields are computed once for all its cells, not once
            // per cell.
            bool probing = false;
            // The current row needs no probe, being read from the dataset's live record. The extra
            // insert row lies beyond recordCount and cannot be probed either.
            if (r != current && r < ds->recordCount()) {
                try {
                    ds->setReadRow(r);
                    probing = true;
                } catch (const std::exception &) {
                }
            }
            // Ends the probe on every way out of the block, exceptions included. Left set, it
            // would make later reads of the dataset refer to the painted row.
            const auto endProbe = qScopeGuard([ds, probing] {
                if (probing)
                    ds->clearReadRow();
            });
            const int columns = int(m_grid->m_columns.size());
            cache.texts.reserve(columns);
            cache.styles.reserve(columns);
            for (int c = 0; c < columns; ++c) {
                QString text;
                CellStyle style;
                if (m_grid->m_columns.at(c).visible)
                    cell(ds, r, current, c, text, style);
                // Appended for hidden columns too, as blanks, to keep the list positions equal to
                // the column numbers.
                cache.texts << text;
                cache.styles << style;
            }
        }
        return *m_cache.insert(r, cache);
    }

    QString cellText(int r, int c) const
    {
        // The cached entry of a hidden column is a blank, so its text is computed apart for code
        // that asks for it.
        if (c >= 0 && c < m_grid->m_columns.size() && !m_grid->m_columns.at(c).visible) {
            QString text;
            CellStyle style;
            uncachedCell(r, c, text, style);
            return text;
        }
        return row(r).texts.value(c);
    }

    CellStyle cellStyle(int r, int c) const
    {
        if (c >= 0 && c < m_grid->m_columns.size() && !m_grid->m_columns.at(c).visible) {
            QString text;
            CellStyle style;
            uncachedCell(r, c, text, style);
            return style;
        }
        return row(r).styles.value(c);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int r = index.row();
        const int c = index.column();
        switch (role) {
        case Qt::DisplayRole:
            return row(r).texts.value(c);
        case Qt::EditRole:
            // The editor starts from the field's own edit text on the current row. Other rows give
            // their display text, which is enough because edit() moves the dataset to a row before
            // an editor opens there.
            if (db::Field *f = field(c); f && r == currentRow())
                return f->editText();
            return row(r).texts.value(c);
        case Qt::TextAlignmentRole: {
            const GridColumn &col = m_grid->m_columns.at(c);
            // A zero alignment means that the column sets none and the field type decides.
            if (col.alignment)
                return QVariant::fromValue(col.alignment | Qt::AlignVCenter);
            db::Field *f = field(c);
            // AlignAbsolute keeps numbers on the right in a right-to-left layout too, where Qt
            // would otherwise mirror AlignRight to the left.
            if (f && isNumeric(f->type()))
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
            return QVariant::fromValue(Qt::AlignLeading | Qt::AlignVCenter);
        }
        case Qt::BackgroundRole: {
            const QColor bg = row(r).styles.value(c).background;
            // An empty variant leaves the view's normal background in place; the foreground below
            // works the same way.
            return bg.isValid() ? QVariant(bg) : QVariant();
        }
        case Qt::ForegroundRole: {
            const QColor fg = row(r).styles.value(c).foreground;
            return fg.isValid() ? QVariant(fg) : QVariant();
        }
        case Qt::FontRole:
            // Built from the grid's font at each call, so bold cells follow a font change.
            if (row(r).styles.value(c).bold) {
                QFont font = m_grid->font();
                font.setBold(true);
                return font;
            }
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // The caption is the column's title, else the field's display label, else the field name.
        // applyColumnLayout measures this same text.
        if (orientation == Qt::Horizontal) {
            if (section < 0 || section >= m_grid->m_columns.size())
                return {};
            const GridColumn &col = m_grid->m_columns.at(section);
            if (!col.title.isEmpty())
                return col.title;
            if (db::Field *f = field(section); f && !f->displayLabel.isEmpty())
                return f->displayLabel;
            return col.fieldName;
        }
        // The vertical header marks the current row alone: "*" while inserting, "I" while editing
        // and the arrow otherwise.
        if (section != currentRow())
            return QString();
        db::Dataset *ds = dataset();
        if (ds && ds->state() == db::State::Insert)
            return QStringLiteral("*");
        if (ds && ds->state() == db::State::Edit)
            return QStringLiteral("I");
        return QStringLiteral("◀");
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        // Editability depends on the column and not on the row; edit() deals with the row by
        // moving the dataset to it first.
        if (index.isValid() && m_grid->cellEditable(index.column()))
            f |= Qt::ItemIsEditable;
        return f;
    }

    // Chooses between a reset and a repaint. A reset makes the view forget its current cell,
    // selection and editors, so it is kept for a change of columns or of row count: going from 10
    // rows to 11 resets, a changed value in one of 10 rows does not.
    void refresh(bool structure)
    {
        const int rows = countRows();
        if (structure || rows != m_rows) {
            beginResetModel();
            m_rows = rows;
            m_cache.clear();
            endResetModel();
            return;
        }
        // Emptied before the signals, because the view answers them by reading the rows again
        // through the cache.
        m_cache.clear();
        if (m_rows > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
        // The state marks live in the vertical header, which dataChanged does not cover.
        if (m_rows > 0)
            emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
    }

    void refreshCurrentRow()
    {
        // A change to one field drops one cached row and leaves the others. Without a current row
        // the index is -1, which the cache does not hold, and no signal is sent.
        const int r = currentRow();
        m_cache.remove(r);
        if (r >= 0 && r < m_rows && columnCount() > 0)
            emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    }

private:
    DbGrid *m_grid;
    // Set by refresh alone, so the view and the model agree on the row count between resets.
    int m_rows = 0;
    // Column widths are still to be measured, when the grid is next shown.
    bool m_layoutPending = false;
    // Keyed by row number from 0. It is mutable because the const reading methods fill it on
    // demand.
    mutable QHash<int, RowCache> m_cache;
};

namespace {

// A line editor with the "…" button of an ellipsis column.
class EllipsisEditor : public QWidget
{
public:
    EllipsisEditor(DbGrid *grid, int column, QWidget *parent)
        : QWidget(parent)
        , edit(new QLineEdit(this))
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *button = new QToolButton(this);
        button->setText(QStringLiteral("…"));
        button->setObjectName(QStringLiteral("ellipsis"));
        layout->addWidget(edit);
        layout->addWidget(button);
        // Focus given to the wrapper lands in the line edit. The focused widget is then a child of
        // the editor, which commitData allows for when it asks whether the editor is being left.
        setFocusProxy(edit);
        // The column is captured by number when the editor is made, and the grid as receiver ends
        // the connection if it is destroyed.
        QObject::connect(button, &QToolButton::clicked, grid,
                         [grid, column] { grid->editButtonClicked(column); });
    }

    // Owned by this widget as its child; public so that the delegate and the grid can read and
    // fill the text.
    QLineEdit *edit;
};

// Makes the editor that suits a cell's field and column, fills it, and turns its content into a
// write on the grid. It keeps no record of refusals; it asks the grid for the refused editor.
class GridDelegate : public QStyledItemDelegate
{
public:
    explicit GridDelegate(DbGrid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        const int c = index.column();
        const GridColumn &col = m_grid->column(c);
        db::Dataset *ds = m_grid->dataset();
        db::Field *f = ds ? ds->findField(col.fieldName) : nullptr;
        // Returning no editor keeps the cell closed when its column names no field of the dataset.
        if (!f)
            return nullptr;
        // The order of these tests sets the priority: a lookup field gets its list even if the
        // column also has a pick list, and a pick list wins over the ellipsis button.
        if (f->isLookup()) {
            auto *combo = new QComboBox(parent);
            combo->setMaxVisibleItems(col.dropDownRows);
            // Each entry shows the text and carries the key as its data; the key is what
            // setModelData writes.
            for (const auto &item : m_grid->lookupItems(c))
                combo->addItem(item.first, item.second);
            return combo;
        }
        if (!col.pickList.isEmpty()) {
            auto *combo = new QComboBox(parent);
            // The pick list only suggests: a text that is not in it can still be typed.
            combo->setEditable(true);
            combo->setMaxVisibleItems(col.dropDownRows);
            combo->addItems(col.pickList);
            return combo;
        }
        QLineEdit *edit = nullptr;
        QWidget *editor = nullptr;
        if (col.ellipsis) {
            auto *e = new EllipsisEditor(m_grid, c, parent);
            edit = e->edit;
            editor = e;
        } else {
            edit = new QLineEdit(parent);
            editor = edit;
        }
        // A size of 20 stops typing at 20 characters; a size of 0 sets no limit here.
        if (f->type() == db::FieldType::Alpha && f->size() > 0)
            edit->setMaxLength(f->size());
        const EditMask mask = EditMask::fromText(f->editMask);
        if (!mask.inputMask.isEmpty())
            edit->setInputMask(mask.inputMask);
        edit->setFrame(false);
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            if (combo->isEditable()) {
                combo->setEditText(text);
            } else {
                db::Dataset *ds = m_grid->dataset();
                db::Field *f = ds ? ds->findField(m_grid->column(index.column()).fieldName)
                                  : nullptr;
                // The match is exact. If the shown text is not in the list nothing is selected,
                // and setModelData then writes nothing unless the user picks an entry.
                combo->setCurrentIndex(f ? combo->findText(f->displayText()) : -1);
            }
            return;
        }
        // EllipsisEditor has no Q_OBJECT, so qobject_cast cannot recognise it. Filling a line edit
        // with setText also clears its modified flag, which setModelData relies on.
        if (auto *e = dynamic_cast<EllipsisEditor *>(editor))
            e->edit->setText(text);
        else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setText(text);
    }

    // The keys that end the typing are the grid's: Qt's own would leave the row in edit.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        // Qt's delegate commits and closes an editor that loses focus. Both early returns below
        // keep the event from reaching it: when a cancel button takes the focus the text is
        // dropped instead, and a refused text stays open.
        if (editor && event->type() == QEvent::FocusOut) {
            if (QAbstractButton *button =
                    cancelTakingFocus(*editor, *static_cast<QFocusEvent *>(event),
                                      m_grid->dataset())) {
                m_grid->dropForCancel(editor, button);
                return false;
            }
            // Refused, the text was told once; losing the focus neither writes nor drops it.
            if (editor == m_grid->refusedEditor())
                return false;
        }
        if (editor && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // The keypad's Enter carries the keypad modifier and Shift+Tab carries Shift, so both
            // are masked out. Any other modifier, as in Ctrl+Tab, leaves the key to Qt.
            const Qt::KeyboardModifiers mods =
                key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
            std::optional<DbGrid::EditorKey> ending;
            if (mods == Qt::NoModifier) {
                switch (key->key()) {
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    ending = DbGrid::EditorKey::Enter;
                    break;
                case Qt::Key_Tab:
                    // Shift+Tab may arrive as Tab with Shift or as Backtab; both move backwards.
                    ending = key->modifiers() & Qt::ShiftModifier ? DbGrid::EditorKey::Backtab
                                                                  : DbGrid::EditorKey::Tab;
                    break;
                case Qt::Key_Backtab:
                    ending = DbGrid::EditorKey::Backtab;
                    break;
                case Qt::Key_Escape:
                    ending = DbGrid::EditorKey::Escape;
                    break;
                default:
                    break;
                }
            }
            // An open drop-down takes its own keys.
            auto *combo = qobject_cast<QComboBox *>(editor);
            if (ending && !(combo && combo->view()->isVisible())) {
                m_grid->editorKey(editor, *ending);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        const int c = index.column();
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // An editable list sends its text as if typed. A lookup list sends the chosen key, or
            // nothing when no entry is selected.
            if (combo->isEditable())
                m_grid->writeCell(c, combo->currentText());
            else if (combo->currentIndex() >= 0)
                m_grid->writeLookup(c, combo->currentData());
            return;
        }
        QLineEdit *edit = nullptr;
        if (auto *e = dynamic_cast<EllipsisEditor *>(editor))
            edit = e->edit;
        else
            edit = qobject_cast<QLineEdit *>(editor);
        // An editor opened and left without typing writes nothing, so display formatting or
        // rounding is not stored back over the value.
        if (!edit || !edit->isModified())
            return;
        db::Dataset *ds = m_grid->dataset();
        db::Field *f = ds ? ds->findField(m_grid->column(c).fieldName) : nullptr;
        const QString text = f ? EditMask::fromText(f->editMask).fieldText(edit->text())
                               : edit->text();
        m_grid->writeCell(c, text);
    }

private:
    DbGrid *m_grid;
};

} // namespace

// The callbacks are looked up when a signal arrives and not here, so a window may assign them
// after construction. applyOptions comes last and gives the headers and edit triggers the state
// that m_options asks for.
DbGrid::DbGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new GridModel(this))
{
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    // The row height follows the font: a font 15 pixels high gives rows of 21.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(16);
    horizontalHeader()->setHighlightSections(false);
    // Columns as narrow as the forms make them: Qt's own minimum follows the widest glyph of
    // the font, which an Arabic font with wide ligatures makes wider than a mark column.
    horizontalHeader()->setMinimumSectionSize(16);
    verticalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (onTitleClick)
            runGuarded([&] { onTitleClick(section); }, this);
    });
    connect(this, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (onCellClick)
            runGuarded([&] { onCellClick(index.column()); }, this);
    });
    connect(this, &QTableView::doubleClicked, this, [this] {
        if (onDblClick)
            runGuarded(onDblClick, this);
    });
    applyOptions();
}

DbGrid::DbGrid(db::DataSource *source, QWidget *parent)
    : DbGrid(parent)
{
    setDataSource(source);
}

DbGrid::~DbGrid() = default;

db::DataSource *DbGrid::dataSource() const
{
    return m_source;
}

void DbGrid::setDataSource(db::DataSource *source)
{
    // Without this the previous source would go on refreshing a grid that now shows another one.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &db::DataSource::dataChanged, this, [this](db::Field *f) {
            // A signal that names a field concerns the current record, so one row is read again.
            // Without a field, the whole grid is.
            if (f) {
                m_model->refreshCurrentRow();
                return;
            }
            // Columns are rebuilt here only when default ones are wanted, none exist yet and none
            // are waiting to be built.
            refresh(m_defaultColumns && m_columns.isEmpty() && !m_defaultsPending);
        });
        connect(source, &db::DataSource::stateChanged, this, [this] {
            // Compared with the last known state: opening or closing differs from m_wasActive and
            // rebuilds the default columns, while a change from browsing to editing does not and
            // so keeps the user's widths.
            const bool active = dataset() && dataset()->isActive();
            // Opened or closed: the default columns are the fields of the layout now open.
            refresh(m_defaultColumns && active != m_wasActive);
            m_wasActive = active;
        });
        connect(source, &db::DataSource::updateData, this, [this] {
            // A cell being edited is written before the dataset posts; a refused text stops
            // the post and stays in its editor.
            QWidget *editor = indexWidget(currentIndex());
            // If the current cell has no widget while the view is still editing, the widget with
            // the focus is taken as the editor.
            if (!editor && state() == QAbstractItemView::EditingState)
                editor = focusWidget();
            if (!editor)
                return;
            // The window is being left: the row is stored without the refused text.
            if (m_refusalAside && editor == m_refusedEditor)
                return;
            // This reaches writeCell by way of the delegate and returns with m_refusedEditor set
            // or cleared. That field is how the refusal gets back here to stop the post.
            commitData(editor);
            if (m_refusedEditor == editor && m_source)
                db::refuseUpdate(*m_source);
        });
        connect(source, &QObject::destroyed, this, [this] { refresh(true); });
    }
    refresh(true);
}

db::Dataset *DbGrid::dataset() const
{
    return m_source ? m_source->dataset() : nullptr;
}

QList<GridColumn> DbGrid::columns() const
{
    ensureColumns();
    return m_columns;
}

void DbGrid::setColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    // An empty list returns the grid to its default columns, which refresh then builds or leaves
    // pending.
    m_defaultColumns = columns.isEmpty();
    m_defaultsPending = false;
    refresh(true);
}

// Gives a reference into the column list, valid until the list is next rebuilt or replaced. The
// index is not checked and must lie within columnCount(). Call updateColumns after changing a
// column, since cached texts, hidden states and widths do not follow by themselves.
GridColumn &DbGrid::column(int index)
{
    ensureColumns();
    return m_columns[index];
}

int DbGrid::columnCount() const
{
    ensureColumns();
    return int(m_columns.size());
}

void DbGrid::updateColumns()
{
    ensureColumns();
    // Pending defaults are built first and then taken over as explicit columns. With the flag
    // still set, refresh would discard the list and build it again, losing the caller's changes.
    m_defaultColumns = false;
    refresh(true);
}

int DbGrid::selectedColumn() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void DbGrid::ensureColumns() const
{
    // Asked for by code before the grid was ever shown: built now.
    if (m_defaultsPending)
        const_cast<DbGrid *>(this)->buildPendingColumns();
}

void DbGrid::buildPendingColumns()
{
    m_defaultsPending = false;
    // Tells refresh to build the columns even though the grid may be hidden. The guard takes the
    // permission back, so later refreshes of a hidden grid leave them pending again.
    m_buildDefaults = true;
    const auto done = qScopeGuard([this] { m_buildDefaults = false; });
    refresh(true);
}

void DbGrid::setSelectedColumn(int column)
{
    ensureColumns();
    const int row = m_model->currentRow();
    // Moves the cursor along the dataset's current row. With no current row or a column out of
    // range it does nothing; m_syncing keeps currentChanged from taking the move for the user's.
    if (row >= 0 && column >= 0 && column < m_columns.size()) {
        m_syncing = true;
        setCurrentIndex(m_model->index(row, column));
        m_syncing = false;
    }
}

DbGrid::Options DbGrid::options() const
{
    return m_options;
}

void DbGrid::setOptions(Options options)
{
    m_options = options;
    applyOptions();
}

bool DbGrid::isReadOnly() const
{
    return m_readOnly;
}

void DbGrid::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    applyOptions();
}

void DbGrid::setFixedColor(const QColor &color)
{
    // Both palette roles are set, so the colour takes effect whichever of the two the style paints
    // headers with.
    for (QWidget *w : {static_cast<QWidget *>(horizontalHeader()),
                       static_cast<QWidget *>(verticalHeader())}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Button, color);
        p.setColor(QPalette::Window, color);
        w->setPalette(p);
    }
}

QString DbGrid::cellText(int row, int column) const
{
    ensureColumns();
    return m_model->cellText(row, column);
}

CellStyle DbGrid::cellStyle(int row, int column) const
{
    ensureColumns();
    return m_model->cellStyle(row, column);
}

void DbGrid::applyOptions()
{
    horizontalHeader()->setVisible(m_options & Titles);
    verticalHeader()->setVisible(m_options & Indicator);
    setShowGrid(m_options & Lines);
    setSelectionBehavior((m_options & RowSelect) ? SelectRows : SelectItems);
    // Selecting whole rows turns typing off, even with the Editing option set.
    const bool typed = (m_options & Editing) && !m_readOnly && !(m_options & RowSelect);
    if (typed)
        setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed | SelectedClicked);
    else
        setEditTriggers(NoEditTriggers);
    // Tab walks the cells of a grid that takes typed values; from a list it goes on to the
    // next control and leaves the current row where the user chose it.
    setTabKeyNavigation(typed);
}

void DbGrid::applyColumnLayout()
{
    // Every column as wide as the wider of its caption and its texts, and no narrower than
    // the width the window gives it. The texts of the first rows stand for the rest: a long
    // table is not read whole for it.
    constexpr int sampledRows = 300;
    // This limit holds for measured texts alone; a caption or a width set by the window may be
    // larger.
    constexpr int widestText = 420;
    const QFontMetrics captionMetrics = horizontalHeader()->fontMetrics();
    const QFontMetrics textMetrics = fontMetrics();
    // The same texts come back at every refresh: each is measured once.
    if (m_textWidths.size() > 20000)
        m_textWidths.clear();
    const auto advance = [&](const QString &text) {
        auto it = m_textWidths.constFind(text);
        if (it == m_textWidths.constEnd())
            it = m_textWidths.insert(text, textMetrics.horizontalAdvance(text));
        return *it;
    };
    const int captionMargin =
        2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 8;
    const int textMargin =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 6;
    // Reading these texts fills the model's row cache, which painting then uses.
    const int rows = std::min(m_model->rowCount(), sampledRows);
    for (int c = 0; c < m_columns.size(); ++c) {
        const GridColumn &col = m_columns.at(c);
        if (!col.visible)
            continue;
        // With a set width of 80, a caption needing 76 and a text needing 500, the text is cut to
        // 420 and the column becomes 420. A set width of 600 would stay 600.
        int width = col.width;
        const QString caption = m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (!caption.isEmpty() && (m_options & Titles))
            width = std::max(width, captionMetrics.horizontalAdvance(caption) + captionMargin);
        int text = 0;
        for (int r = 0; r < rows; ++r) {
            const QString cell = m_model->cellText(r, c);
            if (!cell.isEmpty())
                text = std::max(text, advance(cell) + textMargin);
        }
        width = std::max(width, std::min(text, widestText));
        // With no set width, caption or text there is nothing to go by, and the column keeps the
        // width it has.
        if (width > 0)
            setColumnWidth(c, width);
    }
}

void DbGrid::dropEditor()
{
    // Its text was written when the dataset asked for pending values (updateData); committing
    // it now would write it into whatever row is current after the change.
    if (state() != EditingState)
        return;
    // Forgotten first: closeEditor keeps a refused editor open and gives it back the focus, so the
    // editor would survive otherwise.
    m_refusedEditor = nullptr;
    if (QWidget *editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DbGrid::refresh(bool structure)
{
    db::Dataset *ds = dataset();
    // An open editor outlives a refresh only if the columns stay, the dataset is still editing and
    // the cursor is on the record being edited.
    if (structure || !ds || !ds->isActive() || !ds->isEditing()
        || currentIndex().row() != m_model->currentRow())
        dropEditor();
    if (structure && m_defaultColumns) {
        m_columns.clear();
        m_defaultsPending = false;
        // A window binds its grid before giving it its columns: a column per field, and the
        // headings measured for them, would be thrown away. They are built when the grid is
        // shown or asked for them.
        if (ds && ds->isActive()) {
            if (isVisible() || m_buildDefaults) {
                const QList<db::Field *> fields = ds->fields();
                m_columns.reserve(fields.size());
                for (db::Field *f : fields) {
                    // Fields marked invisible get no column at all, unlike hidden columns, which
                    // keep their place in the list.
                    if (f->visible)
                        m_columns.append(GridColumn{f->name()});
                }
            } else {
                m_defaultsPending = true;
            }
        }
    }
    m_wasActive = ds && ds->isActive();
    // Taken before the model updates, to be compared with the new count below.
    const int rows = m_model->rowCount();
    m_model->refresh(structure);
    // Done after the reset, when the header has a section for each new column, and before
    // measuring.
    if (structure) {
        for (int c = 0; c < m_columns.size(); ++c)
            setColumnHidden(c, !m_columns.at(c).visible);
    }
    // Other rows (opened, filtered, another master record): their texts may be wider.
    if (structure || m_model->rowCount() != rows)
        m_model->columnsChanged();
    // Last, because a reset has cleared the cursor and because the column to land on depends on
    // which ones are now hidden.
    syncCurrentRow();
}

// Moves the view's cursor to the dataset's record, the reverse of moveToRow. It keeps the column,
// or takes the next visible one to its right: with column 0 hidden, a fresh grid lands on column
// 1. If none is visible from there on, the cursor stays put.
void DbGrid::syncCurrentRow()
{
    const int row = m_model->currentRow();
    if (row < 0 || row >= m_model->rowCount())
        return;
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    while (column < m_columns.size() && isColumnHidden(column))
        ++column;
    if (column >= m_columns.size())
        return;
    if (currentIndex().row() == row && currentIndex().column() == column)
        return;
    // Marks the move as the grid's own; otherwise currentChanged would treat it as the user's and
    // might try to move the dataset.
    m_syncing = true;
    setCurrentIndex(m_model->index(row, column));
    m_syncing = false;
}

// Moves the dataset to the row the user chose. False means that the dataset did not move and the
// caller must undo the cursor's move; with no open dataset, or already on the row, there is
// nothing to do and the result is true.
bool DbGrid::moveToRow(int row)
{
    db::Dataset *ds = dataset();
    if (!ds || !ds->isActive() || row == m_model->currentRow())
        return true;
    // another grid of the window may show this one's details
    if (ui::backToRefusal(this, this))
        return false;
    const bool moved = runGuarded(
        [&] {
            // Leaving a row posts it.
            ds->checkBrowseMode();
            // Reached only if storing the old row did not throw. Records count from 1, so grid row
            // 4 is record 5.
            ds->setRecNo(row + 1);
        },
        this);
    if (!moved)
        ui::backToRefusal(this, this);
    return moved;
}

void DbGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid())
        return;
    if (m_refusedEditor && previous.isValid()) {
        // The cell left holds a refused text: the cursor goes back to it.
        QMetaObject::invokeMethod(
            this,
            [this, previous = QPersistentModelIndex(previous)] {
                // Runs once the view has finished the present change of cell. A model reset in
                // between invalidates the persistent index, and there is then no cell to return
                // to.
                if (!previous.isValid())
                    return;
                m_syncing = true;
                setCurrentIndex(previous);
                m_syncing = false;
                // Checked again, since the refused text may have been dropped while this call was
                // waiting.
                if (m_refusedEditor)
                    m_refusedEditor->setFocus();
            },
            Qt::QueuedConnection);
        return;
    }
    // When the dataset stays where it was, the cursor is already on the wrong row. It is put back
    // by a queued call, after Qt has finished this change.
    if (current.row() != m_model->currentRow() && !moveToRow(current.row()))
        QMetaObject::invokeMethod(this, [this] { syncCurrentRow(); }, Qt::QueuedConnection);
}

bool DbGrid::cellEditable(int column) const
{
    if (!(m_options & Editing) || m_readOnly || column < 0 || column >= m_columns.size())
        return false;
    const GridColumn &col = m_columns.at(column);
    db::Field *f = m_model->field(column);
    if (col.readOnly || !f || f->readOnly || !m_source || !m_source->isEnabled())
        return false;
    // A lookup is edited through its key field, so the key must exist and be writable. keyFields
    // is taken here as a single name.
    if (f->isLookup()) {
        db::Field *key = f->dataset()->findField(f->keyFields);
        return key && !key->readOnly;
    }
    return f->kind() == db::FieldKind::Data;
}

// True means that the dataset is in edit and an editor may open. With autoEdit off, a cell opens
// only if editing was started by other means.
bool DbGrid::startEditing()
{
    db::Dataset *ds = dataset();
    if (!ds || !ds->isActive())
        return false;
    if (ds->isEditing())
        return true;
    if (!m_source->autoEdit())
        return false;
    // The state is tested as well as the call, since a call that returns normally need not have
    // left the dataset editing.
    return runGuarded([ds] { ds->edit(); }, this) && ds->isEditing();
}

bool DbGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A click on the current cell opens its editor at once: while Qt waits to see whether a
    // double-click follows, the digits typed meanwhile would go to a search instead.
    if (trigger == SelectedClicked && (editTriggers() & EditKeyPressed))
        trigger = EditKeyPressed;
    if (trigger != NoEditTriggers && trigger != CurrentChanged && index.isValid()
        && (editTriggers() & trigger) && cellEditable(index.column())) {
        // The order matters: edit() on the dataset acts on its current record, so the dataset must
        // be on the clicked row first. If either step fails, no editor opens.
        if (index.row() != m_model->currentRow() && !moveToRow(index.row()))
            return false;
        if (!startEditing())
            return false;
    }
    return QTableView::edit(index, trigger, event);
}

void DbGrid::editButtonClicked(int column)
{
    if (onEditButtonClick)
        runGuarded([&] { onEditButtonClick(column); }, this);
}

QList<QPair<QString, QVariant>> DbGrid::lookupItems(int column) const
{
    ensureColumns();
    QList<QPair<QString, QVariant>> items;
    db::Field *f = m_model->field(column);
    if (!f || !f->isLookup() || !f->lookupDataset || !f->lookupDataset->isActive())
        return items;
    db::Dataset *list = f->lookupDataset;
    // Both fields are found once, before the loop. If either name is unknown the list comes back
    // empty.
    const int keyIndex = list->fieldIndex(f->lookupKeyFields);
    const int textIndex = list->fieldIndex(f->lookupResultField);
    if (keyIndex < 0 || textIndex < 0)
        return items;
    const int rows = list->recordCount();
    // Pairs of shown text and key, in the order of the list's rows. The rows are read by number,
    // without moving the list's current record.
    for (int r = 0; r < rows; ++r)
        items.append({list->rowValue(r, textIndex).toString(), list->rowValue(r, keyIndex)});
    return items;
}

bool DbGrid::writeCell(int column, const QString &text)
{
    ensureColumns();
    db::Field *f = m_model->field(column);
    // With no field to write there is nothing to refuse, so this counts as success.
    if (!f)
        return true;
    // a refused value is told with the column's title, the name the user knows the field by
    const QString label = f->displayLabel;
    if (label.isEmpty() && column < m_columns.size())
        f->displayLabel = m_columns.at(column).title.trimmed();
    // The column's title is lent to the field for this write alone; the guard puts the old label
    // back even when the write throws.
    const auto restore = qScopeGuard([f, label] { f->displayLabel = label; });
    const auto write = [&] {
        const db::Typing typing;
        // An empty text makes the field null, unless the field has its own onSetText, which then
        // receives the empty text.
        if (text.isEmpty() && !f->onSetText)
            f->clear();
        else
            f->setText(text);
    };
    bool written = false;
    // Set by writeForLeaving: the error goes into the caller's string instead of being reported by
    // runGuarded. A db::Abort leaves that string empty but still counts as refused.
    if (m_quietReason) {
        try {
            write();
            written = true;
        } catch (const std::exception &e) {
            if (!dynamic_cast<const db::Abort *>(&e))
                *m_quietReason = errorText(e);
        } catch (...) {
        }
    } else {
        written = runGuarded(write, this);
    }
    // The delegate's setModelData returns nothing, so this flag carries the result back to
    // commitData.
    m_refused = !written;
    return written;
}

QString DbGrid::refusedCaption() const
{
    const int column = currentIndex().column();
    if (column < 0 || column >= m_columns.size())
        return {};
    // The column's title comes first, then the field's label, then its name. The current cell is
    // the one asked about, which works because currentChanged brings the cursor back to a refused
    // cell.
    const QString title = m_columns.at(column).title.trimmed();
    if (!title.isEmpty())
        return title;
    const db::Field *f = m_model->field(column);
    return f ? (f->displayLabel.isEmpty() ? f->name() : f->displayLabel) : QString();
}

namespace {

// The text as it stands in the editor, with no mask applied. Comparing it with m_refusedText shows
// whether a refused entry has been altered since.
QString editorText(QWidget *editor)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->currentText();
    if (auto *e = dynamic_cast<EllipsisEditor *>(editor))
        return e->edit->text();
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        return edit->text();
    return {};
}

} // namespace

// Writes an open editor without a message and returns true if a refused text remains. The reason
// is filled in only when this call made the refusal, so a text refused earlier and left unchanged
// gives true with the reason untouched.
bool DbGrid::writeForLeaving(QString *reason)
{
    QWidget *editor = indexWidget(currentIndex());
    if (!editor && state() == QAbstractItemView::EditingState)
        editor = focusWidget();
    // A refused text mended since is written again.
    if (editor && (editor != m_refusedEditor || editorText(editor) != m_refusedText)) {
        QString quiet;
        m_quietReason = &quiet;
        commitData(editor);
        // Cleared straight after the commit, since it points to a local string.
        m_quietReason = nullptr;
        if (reason && m_refusedEditor == editor)
            *reason = quiet;
    }
    return m_refusedEditor != nullptr;
}

void DbGrid::writeLookup(int column, const QVariant &key)
{
    ensureColumns();
    db::Field *f = m_model->field(column);
    if (!f || !f->isLookup())
        return;
    runGuarded(
        [&] {
            const db::Typing typing;
            // The chosen key is written to the key field, from which the lookup's text is derived;
            // the lookup field itself is not set.
            f->dataset()->field(f->keyFields).setValue(key);
        },
        this);
}


void DbGrid::commitData(QWidget *editor)
{
    // A refused text left as it was is neither written nor told again.
    if (editor && editor == m_refusedEditor && editorText(editor) == m_refusedText)
        return;
    // Read before the commit, because reporting a refusal may move the focus. Focus on a child,
    // such as the ellipsis button, does not count as leaving.
    const QWidget *focus = QApplication::focusWidget();
    const bool leaving = editor && focus != editor && !editor->isAncestorOf(focus);
    // Cleared first, so that a commit which writes nothing, as with an unmodified text, is not
    // taken for a refusal.
    m_refused = false;
    QTableView::commitData(editor);
    // If "abc" is refused, it is remembered with its editor. Committing "abc" again stops at the
    // top of this method, while "12" is tried anew and, if accepted, clears both.
    m_refusedEditor = m_refused ? editor : nullptr;
    m_refusedText = m_refused ? editorText(editor) : QString();
    if (m_refused)
        noteRefusalTold(editor, leaving);
    m_refused = false;
}


void DbGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Refused, the text stays for the user to mend; only Esc or the row's end drops it.
    if (editor && editor == m_refusedEditor && hint != QAbstractItemDelegate::RevertModelCache) {
        editor->setFocus();
        return;
    }
    // Forgotten before the base class disposes of the widget, so that no later comparison uses a
    // dead editor.
    if (editor == m_refusedEditor)
        m_refusedEditor = nullptr;
    QTableView::closeEditor(editor, hint);
}

void DbGrid::dropForCancel(QWidget *editor, QAbstractButton *button)
{
    // The revert hint is what lets closeEditor drop a refused text.
    closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    // The row stays in edit until then: a cancel button enabled only in edit takes the click.
    afterNextClick(button, this, m_afterCancel, [this] {
        db::Dataset *ds = dataset();
        // Tested when the click is over, since the button's own handler may have cancelled or
        // closed the dataset by then.
        if (ds && ds->isActive() && ds->isEditing())
            runGuarded([ds] { ds->cancel(); }, this);
    });
}

void DbGrid::editorKey(QWidget *editor, EditorKey key)
{
    db::Dataset *ds = dataset();
    if (key == EditorKey::Escape) {
        // Escape drops the cell's text and then the whole row's changes, not the cell alone.
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        if (ds && ds->isActive() && ds->isEditing())
            runGuarded([ds] { ds->cancel(); }, this);
        return;
    }
    commitData(editor);
    // Refused: the row is not stored and the cursor does not move.
    if (m_refusedEditor == editor) {
        editor->setFocus();
        return;
    }
    // Closed before the row is stored, so that the updateData handler finds no editor to commit a
    // second time.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    // Enter and Tab store the row: a typed value is never left pending in it.
    if (ds && ds->isActive() && ds->isEditing()
        && !runGuarded([ds] { ds->checkBrowseMode(); }, this))
        return;
    if (key == EditorKey::Enter)
        return;
    // Worked out after the row is stored, from the cursor as it then stands. If the next cell is
    // on another row, setCurrentIndex leads through currentChanged to moveToRow.
    const QModelIndex next =
        moveCursor(key == EditorKey::Tab ? MoveNext : MovePrevious, Qt::NoModifier);
    if (next.isValid())
        setCurrentIndex(next);
}

void DbGrid::keyPressEvent(QKeyEvent *event)
{
    db::Dataset *ds = dataset();
    const bool editable = (m_options & Editing) && !m_readOnly && ds && ds->isActive();
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier
        && state() != EditingState && !(ds && ds->isActive() && ds->isEditing())) {
        // Nothing typed to drop: Esc is the window's (its "(Esc)" button closes it).
        event->ignore();
        return;
    }
    if (state() != EditingState && ds && ds->isActive()) {
        // Escape with no editor open but the row in edit cancels the row and goes no further, so
        // the window does not see it as its own.
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier
            && ds->isEditing()) {
            runGuarded([ds] { ds->cancel(); }, this);
            return;
        }
        if (editable && event->key() == Qt::Key_Delete
            && event->modifiers() == Qt::ControlModifier) {
            runGuarded(
                [&] {
                    // An empty dataset has nothing to delete and asks nothing. The question is put
                    // only with ConfirmDelete set; without it the row is removed at once.
                    if (!ds->isEmpty()
                        && (!(m_options & ConfirmDelete)
                            || interaction().confirm(confirmDeleteText, this)))
                        ds->remove();
                },
                this);
            return;
        }
        if (editable && event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
            runGuarded([ds] { ds->insert(); }, this);
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

} // namespace ui
