#pragma once

#include "platform/db/Field.h"
#include "platform/db/TableDef.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace db {

class Database;
class DataSource;

enum class State { Inactive, Browse, Edit, Insert };

enum class LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

// A remembered row: its key when the dataset has one, else its position.
struct Bookmark
{
    qint64 key = 0;
    int row = -1;
    bool isValid() const { return row >= 0; }
};

// A cursor over an ordered, filtered row set read into memory on open() and refresh().
// post() writes the row through at once; the cursor stays on the posted row.
class Dataset
{
public:
    explicit Dataset(Database *database = nullptr);
    virtual ~Dataset();
    Dataset(const Dataset &) = delete;
    Dataset &operator=(const Dataset &) = delete;

    // A number no other dataset of the run gets: with alive(), tells a dataset still there from
    // another one made since at the same address.
    quint64 serial() const;
    static bool alive(const Dataset *dataset, quint64 serial);

    // A name for messages ("eleves").
    QString name() const;
    void setName(const QString &name);

    // nullptr: the working folder's work.db (see Database::work()).
    Database *database() const;
    void setDatabase(Database *database);

    void open();
    // A row in edit holding the user's input is kept: the next open() puts it back in edit on
    // the same row (a new row under the same master row), or tells that it could not
    // (setUnrestoredInputHandler); cancel() it first to drop it.
    void close();
    void setActive(bool active);
    bool isActive() const;
    // Re-reads the rows, staying on the same row (by key) when it is still there; its lookup
    // datasets whose tables changed are re-read first (see refreshIfStale()).
    void refresh();
    // What windows and reports call before they show or print the dataset: when its tables
    // were written since it read them by anything but its own posts and deletes (another
    // dataset of the program, a statement, a batch move), the rows are read again, on the same
    // row by key; its lookup datasets the same, first. Left as they are: a dataset being edited
    // or inserted into, one whose details or parameter queries are, one with cached updates or
    // with its controls disabled (code is walking it). Details whose linked values stayed keep
    // their rows; no scroll handler runs. True when anything was read again.
    bool refreshIfStale();
    // Its tables were written since it read its rows, by something other than its own posts
    // and deletes.
    bool tablesChanged() const;

    State state() const;
    bool isEditing() const; // Edit or Insert
    // In edit with a field set since the edit began.
    bool isModified() const;

    void first();
    void next();
    void prior();
    void last();
    void moveBy(int distance);
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    // Rows that pass the filter and the master link.
    int recordCount() const;
    // 1-based position of the current row; 0 when empty or inserting.
    int recNo() const;
    void setRecNo(int recNo);

    // Edit on an empty dataset appends (the data code relies on it).
    void edit();
    void insert();
    void append();
    // Runs beforePost, writes the row and keeps the cursor on it, at its place in the order.
    // When another workstation changed a field being changed (or deleted the row) since the
    // row was read, the post is refused with RecordChanged: the row is re-read and back in
    // browse state, the refused change dropped, named in the message and never resumed.
    // A posted row that no longer passes the filter or the master range leaves the row set and
    // the cursor is on the row that followed it (eof when none), so that a walk that changes
    // the filtered field goes on without next(). Then runs afterPost.
    void post();
    void cancel();
    // Deletes the current row; a db::Error on an empty dataset.
    void remove();
    // Post when editing; nothing otherwise.
    void checkBrowseMode();

    // A row being typed in, set aside while the window that shows it is behind another one, so
    // that the other window's moves neither post it nor carry it onto another row.
    struct SetAside
    {
        State state = State::Browse; // Edit or Insert when something was set aside
        qint64 key = 0;              // the edited row
        QStringList columns;
        std::vector<QVariant> original; // the edited row as read
        std::vector<QVariant> values;   // as typed
        std::vector<QVariant> programPart; // what the program put in an inserted row
        bool modified = false;           // it holds the user's input (Typing.h)
        bool isEmpty() const { return state == State::Browse; }
    };
    // The row being typed in as it stands; empty when browsing.
    SetAside editInProgress() const;
    // Takes the row being typed in out of edit (cancelled, nothing written) and returns it;
    // empty when browsing.
    SetAside setAsideEdit();
    // Back in edit as it was set aside: the same row with the fields typed (what another window
    // stored meanwhile in the other fields kept), or a new row for an insert, under the master
    // row it was begun under. False, nothing resumed, when the row is no longer in the row set,
    // a new row's master row is not the master's current one (a linked field left empty, begun
    // before its master had a number, takes the master's), its post was refused
    // (RecordChanged) or a field typed was stored since.
    bool resumeEdit(const SetAside &edit);
    // A new row's link to its master (a kept row's linked fields) moved from one master's
    // values to another's: a new master given its final number by its own save.
    void relink(SetAside &edit, const QVariantList &from, const QVariantList &to) const;

    // Fields. field() is case-insensitive and throws db::Error for an unknown name. On a closed
    // dataset it declares the field, so that handlers and formats can be set before open().
    int fieldCount() const;
    Field &field(int index);
    const Field &field(int index) const;
    Field &field(const QString &name);
    Field *findField(const QString &name);
    int fieldIndex(const QString &name) const; // -1 when unknown
    QList<Field *> fields() const;
    QStringList fieldNames() const;
    // Shorthand for field(name).value() / setValue().
    QVariant value(const QString &name);
    void setValue(const QString &name, const QVariant &value);

    // Declared before open().
    Field &addCalculatedField(const QString &name, FieldType type, int size = 0);
    Field &addLookupField(const QString &name, FieldType type, int size, Dataset *lookupDataset,
                          const QString &keyFields, const QString &lookupKeyFields,
                          const QString &lookupResultField);

    // Exact match of fields ("Niv;NumClass") to values; PartialKey matches text prefixes.
    // Moves to the first matching row in the current order; false leaves the cursor alone.
    bool locate(const QString &fields, const QVariantList &values, LocateOptions options = {});
    bool locate(const QString &field, const QVariant &value, LocateOptions options = {});
    // Value(s) of resultFields (';'-separated: a QVariantList) of the first matching row, without
    // moving; null when none.
    QVariant lookup(const QString &fields, const QVariantList &values,
                    const QString &resultFields);

    Bookmark bookmark() const;
    bool gotoBookmark(const Bookmark &bookmark);

    // Filter text, e.g. "Niv=1 and NumClass=2"; see README.md for the grammar. Parsed when set;
    // a malformed text throws db::Error and leaves the dataset as it was.
    QString filter() const;
    void setFilter(const QString &filter);
    bool isFiltered() const;
    void setFiltered(bool filtered);

    // Orders: "Niv;NumClass;Nom" or an index name of the table. Setting one clears the other.
    // Changing the order of an open dataset re-reads it and stays on the same row.
    QString indexFieldNames() const;
    void setIndexFieldNames(const QString &fields);
    QString indexName() const;
    void setIndexName(const QString &name);
    // Fields of the current order (from either setting).
    QStringList orderFields() const;

    // Master/detail: masterFields ("Niv;NumClass") of the source's dataset map positionally onto
    // the leading fields of this dataset's current order. A null source unlinks.
    DataSource *masterSource() const;
    void setMasterSource(DataSource *source, const QString &masterFields = {});
    QString masterFields() const;
    void setMasterFields(const QString &fields);
    // The datasets linked to this one as their master (through any of its data sources).
    QList<Dataset *> details() const;
    // The master's values of masterFields on its current row (its row in edit included).
    QVariantList masterValues() const;
    // Follows the master row holding `values` (of masterFields, in order) rather than the
    // master's current one, until unpinned: a record's detail stored under its master when the
    // master's own save left the master's cursor elsewhere (out of a filter, a range, a group).
    // Re-reads the rows.
    void pinMaster(const QVariantList &values);
    // Follows the master's current row again (a row still in edit is set aside, not stored).
    void unpinMaster();
    bool isMasterPinned() const;

    // The row post() last wrote, as stored: its value of `field` (null when none or unknown),
    // and how many rows post() has written, to tell whether a save posted.
    QVariant postedValue(const QString &field) const;
    quint64 postCount() const;

    // Calculated and lookup fields are computed when first read after their row changes (a
    // move, an assignment, a post). A dataset whose onCalcFields does more than set its own
    // fields (something other code reads) computes them on each change instead.
    void setEagerCalcFields(bool eager);
    bool eagerCalcFields() const;

    // Names a layout of the fields: it changes whenever they are bound to the columns again
    // (their indexes may then differ) and is never given to another layout of any dataset; 0
    // before the first read. Code that keeps field indexes or lookups keeps them while it holds.
    quint64 layoutId() const;

    // post() writes the row and runs afterPost in one transaction (inside a running one, in
    // that one): what afterPost writes is stored with the row or, on a failure, neither is.
    void setTransactionalPost(bool transactional);
    bool transactionalPost() const;

    // Cached updates: posts and deletes change the rows in memory only, never the database
    // (the data code opens some datasets that way and never applies the changes).
    bool cachedUpdates() const;
    void setCachedUpdates(bool cached);

    // While disabled, data sources and details are not told of moves; enable tells them once.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const;

    // Events: set and cleared at run time. A handler may throw db::Abort to stop the operation.
    std::function<void(Dataset &)> beforeOpen;
    std::function<void(Dataset &)> afterOpen;
    std::function<void(Dataset &)> beforeClose;
    std::function<void(Dataset &)> afterClose;
    std::function<void(Dataset &)> onNewRecord;
    std::function<void(Dataset &)> beforeInsert;
    std::function<void(Dataset &)> afterInsert;
    std::function<void(Dataset &)> beforeEdit;
    std::function<void(Dataset &)> afterEdit;
    std::function<void(Dataset &)> beforePost;
    std::function<void(Dataset &)> afterPost;
    std::function<void(Dataset &)> beforeCancel;
    std::function<void(Dataset &)> afterCancel;
    std::function<void(Dataset &)> beforeDelete;
    std::function<void(Dataset &)> afterDelete;
    std::function<void(Dataset &)> beforeScroll;
    std::function<void(Dataset &)> afterScroll;
    std::function<void(Dataset &)> onCalcFields;
    // Extra row test after the filter text; set accept to false to hide the row.
    std::function<void(Dataset &, bool &accept)> onFilterRecord;

    // For the layer and the controls.
    void addDataSource(DataSource *source);
    void removeDataSource(DataSource *source);
    QVariant currentValue(int index) const;
    // The same without a copy: valid until the row, its values or the fields change.
    const QVariant &currentValueRef(int index) const;
    void setCurrentValue(int index, const QVariant &value); // raw, no events
    // The value of field index of a row of the row set (0 <= row < recordCount()), calculated
    // and lookup fields included (computed for that row), without moving the cursor or running
    // scroll events: what a grid shows.
    QVariant rowValue(int row, int index) const;
    // The display text of field index on a row, as rowValue().
    QString rowDisplayText(int row, int index) const;
    // While set, fields read the given row instead of the current one (its calculated fields
    // computed); no events. For grids that format several cells of a row. clearReadRow() ends it.
    void setReadRow(int row);
    void clearReadRow();

protected:
    struct Row
    {
        qint64 key = 0;
        std::vector<QVariant> values;
    };
    struct Column
    {
        QString name;
        FieldType type = FieldType::Unknown;
        int size = 0;
    };
    // Reads the rows in the order of orderFields(), restricted by the master link
    // (masterFields → the leading order fields, as SQL bound values). Sets columns.
    virtual void readRows(std::vector<Column> &columns, std::vector<Row> &rows) = 0;
    // Re-reads one row by key into row; false when it is gone.
    virtual bool readRow(qint64 key, Row &row);
    // Writes the row; returns its key (the new one for an insert). An update writes only when
    // the changed columns still hold old's values in the database, else throws RecordChanged;
    // it may bring row's other columns up to date with the database.
    virtual qint64 writeRow(const Row *old, Row &row, bool insert);
    virtual void deleteRow(const Row &row);
    virtual bool canModify() const;
    // The fields of a named index, for setIndexName() ("Name DESC" for a descending one);
    // the empty name gives the primary key (the default order, and the order of ties).
    virtual QStringList indexFields(const QString &indexName);
    // True when readRows() already restricts the rows to the master range and sorts them in
    // the current order (indexFields() of the order, then of the primary key, then the key).
    virtual bool rangeInSql() const;
    // Master values for the leading order fields: (field, value) pairs, empty when unlinked.
    QList<QPair<QString, QVariant>> masterRange() const;
    // For a detail reading ahead: the values a one-field master link will take next as the
    // master walks on (the master's rows after its current one, then the rows it read ahead
    // itself), at most limit of them; none while the master edits.
    std::vector<QVariant> masterValuesAhead(int limit) const;
    // The values of column on the rows after the current one, then on rows read ahead.
    virtual void valuesAhead(int column, int limit, std::vector<QVariant> &values) const;
    // For readRows(): binds the filter text to columns and gives the columns it reads (empty
    // when rows cannot be tested before the dataset has them, e.g. with onFilterRecord).
    std::vector<int> prepareFilter(const std::vector<Column> &columns);
    // Whether a row whose filter columns are read passes the filter text.
    bool passesFilter(const Row &row) const;
    // Tells the data sources of a change (nullptr field: the whole row).
    void notifyDataChanged(Field *field = nullptr);
    // The writes to the tables the rows come from (Database::writeCount), compared with the
    // count the rows were read under: by default every table of the database.
    virtual quint64 tableWriteCount() const;
    // Called by subclasses when something that defines the row set changed.
    void requery();
    Database &effectiveDatabase() const;

public:
    // The layer's own state.
    struct Private;

private:
    void beginInsert(bool appending);
    void resumeKeptOnClose();
    // After a refused post: the edit is dropped and the current row shows the database's.
    void rereadChangedRow();

    friend class Field;
    friend class DataSource;
    friend bool hasUserInput(const Dataset &dataset);
    friend struct ProgramPart;
    std::unique_ptr<Private> d;
    quint64 m_serial = 0;
};

} // namespace db

Q_DECLARE_OPERATORS_FOR_FLAGS(db::LocateOptions)
