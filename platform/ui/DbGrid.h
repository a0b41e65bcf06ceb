#pragma once

#include <QColor>
#include <QFlags>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTableView>

#include <functional>

class QAbstractButton;

namespace db {
class DataSource;
class Dataset;
class Field;
} // namespace db

namespace ui {

class GridModel;

// One column of a DbGrid.
struct GridColumn
{
    QString fieldName{};
    QString title{};          // empty: the field's display label or name
    int width = 0;            // pixels; 0: the default width
    bool readOnly = false;
    bool visible = true;
    QStringList pickList{};   // an editable drop-down of these texts
    int dropDownRows = 7;     // rows of a pick list or lookup drop-down
    bool ellipsis = false;    // the cell editor carries a "…" button (onEditButtonClick)
    Qt::Alignment alignment{}; // none: numbers right, the rest by the layout direction
    QColor color{};           // the column's background
};

// How one cell is painted; onDrawColumnCell may change it.
struct CellStyle
{
    QColor background{};
    QColor foreground{};
    bool bold = false;
};

// The cell being painted.
struct GridCell
{
    int row = 0;     // in the grid, from 0
    int column = 0;  // in columns()
    const GridColumn *gridColumn = nullptr;
    db::Field *field = nullptr; // the column's field (its value is the current row's)
    QString text{};
    bool current = false; // the dataset's current row
    // The value of any field of the painted row, by name (null for an unknown name).
    std::function<QVariant(const QString &fieldName)> value{};
};

// A grid over a data source: a row per record, a column per GridColumn (all visible fields
// when none are set). The grid's current row is the dataset's current row: selecting another
// row moves the dataset there, posting the row being edited first (a failed post keeps the
// grid on its row). Editing a cell puts the dataset into edit state and writes the cell as
// typed text into its field (onSetText, onValidate, onChange); a lookup column offers the
// lookup dataset's rows and writes the key fields; a pick-list column offers its texts.
//
// Rows other than the current one show their stored values formatted as the field formats
// them (display format, display values, lookups); onGetText and calculated fields apply to the
// current row only. onDrawColumnCell reads the painted row through GridCell::value().
class DbGrid : public QTableView
{
    Q_OBJECT

public:
    enum Option {
        Editing = 0x1,
        Titles = 0x2,
        Indicator = 0x4,
        RowSelect = 0x8,
        ConfirmDelete = 0x10,
        Lines = 0x20,
    };
    Q_DECLARE_FLAGS(Options, Option)

    explicit DbGrid(QWidget *parent = nullptr);
    explicit DbGrid(db::DataSource *source, QWidget *parent = nullptr);
    ~DbGrid() override;

    db::DataSource *dataSource() const;
    void setDataSource(db::DataSource *source);
    db::Dataset *dataset() const;

    // Columns may be changed at run time: change column(i) then call updateColumns(), or set
    // them all again.
    QList<GridColumn> columns() const;
    void setColumns(const QList<GridColumn> &columns);
    GridColumn &column(int index);
    int columnCount() const;
    void updateColumns();
    // The column of the current cell (SelectedIndex), -1 when none.
    int selectedColumn() const;
    void setSelectedColumn(int column);

    Options options() const;
    void setOptions(Options options);
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);

    // The colour of the titles and the indicator column (the fixed cells).
    void setFixedColor(const QColor &color);

    // The texts the grid shows for a cell (for tests and handlers).
    QString cellText(int row, int column) const;
    CellStyle cellStyle(int row, int column) const;

    QString confirmDeleteText = QStringLiteral("Supprimer l'enregistrement ?");

    std::function<void(const GridCell &cell, CellStyle &style)> onDrawColumnCell;
    std::function<void(int column)> onEditButtonClick;
    std::function<void(int column)> onCellClick;
    std::function<void(int column)> onTitleClick;
    std::function<void()> onDblClick;

    // For the cell editors.
    void editButtonClicked(int column);
    bool startEditing();
    // The lookup column's rows: (text, key) pairs.
    QList<QPair<QString, QVariant>> lookupItems(int column) const;
    // False when the field refused the text (the error box has told the user).
    bool writeCell(int column, const QString &text);
    void writeLookup(int column, const QVariant &key);
    // A key that ends the typing in a cell editor (the window's key preview saw it first):
    // Enter stores the row, Tab stores it and goes to the next cell (Backtab the previous),
    // Esc drops the typing and cancels the row's edit. A text the field refuses keeps its
    // editor open, the cursor on its cell.
    enum class EditorKey { Enter, Tab, Backtab, Escape };
    void editorKey(QWidget *editor, EditorKey key);
    // The editor loses the focus to the window's cancel button (DataLink.h): its text goes
    // unwritten and untold, the editor closes; once the button's handler has run, a row still
    // in edit is cancelled, as Esc in the cell does.
    void dropForCancel(QWidget *editor, QAbstractButton *button);
    // The editor kept open with a text its field refused, if any.
    QWidget *refusedEditor() const { return m_refusedEditor; }
    // The refused text and the title of its column.
    QString refusedText() const { return m_refusedText; }
    QString refusedCaption() const;

    // Leaving the window: a cell still being typed is written; a refusal met now is not told,
    // its reason is given instead. True when a refused text remains.
    bool writeForLeaving(QString *reason);
    // Set aside, a refused text stops no post: the row is stored without it.
    void setRefusalAside(bool aside) { m_refusalAside = aside; }
    bool isRefusalAside() const { return m_refusalAside; }
    // A grid whose refused value abandons the pending changes of its whole row (marks).
    void setRefusalAbandonsRow(bool abandons) { m_refusalAbandonsRow = abandons; }
    bool refusalAbandonsRow() const { return m_refusalAbandonsRow; }

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    void applyOptions();
    void applyColumnLayout();
    void refresh(bool structure);
    void dropEditor();
    void syncCurrentRow();
    bool moveToRow(int row);
    bool cellEditable(int column) const;
    void ensureColumns() const;
    void buildPendingColumns();

    QPointer<db::DataSource> m_source;
    GridModel *m_model;
    QList<GridColumn> m_columns;
    bool m_defaultColumns = true;
    bool m_defaultsPending = false; // default columns not built while hidden
    bool m_buildDefaults = false;
    bool m_wasActive = false;
    Options m_options = Options(Editing | Titles | Indicator | ConfirmDelete | Lines);
    bool m_readOnly = false;
    bool m_syncing = false;
    bool m_refused = false;             // the last cell written was refused
    QPointer<QWidget> m_refusedEditor;  // kept open with the text its field refused
    QString m_refusedText;
    bool m_refusalAside = false;
    bool m_refusalAbandonsRow = false;
    QMetaObject::Connection m_afterCancel;
    QString *m_quietReason = nullptr; // written quietly, the reason of a refusal kept here
    mutable QHash<QString, int> m_textWidths; // cell texts measured, by text

    friend class GridModel;
};

} // namespace ui

Q_DECLARE_OPERATORS_FOR_FLAGS(ui::DbGrid::Options)
