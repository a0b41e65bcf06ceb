#pragma once

// Inside the layer only: the state of a dataset.

#include "platform/db/BidiControls.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Filter.h"
#include "platform/db/Variants.h"

#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace db {

namespace detail {
// Handlers running (db::HandlerRun).
int handlerDepth();
// The inserted rows whose program part waits for their handler's end (Typing.h).
void notePending(Dataset *dataset, bool pending);
// A detail row holding the user's input goes with its new master (setDroppedInputHandler).
void tellDroppedInput(const Dataset &master, const QStringList &details);
// A row kept by close() that the next open() could not put back (setUnrestoredInputHandler).
void tellUnrestoredInput(const Dataset &dataset);
// The dataset's row went into edit or insert, or back to browse: a handler running that put it
// there undoes it when it stops (HandlerRun::stopped).
void noteEditing(Dataset *dataset, bool editing);
// Held while a row is put back in edit as the user left it: his, not the handler's.
class UsersRow
{
public:
    UsersRow();
    ~UsersRow();
    UsersRow(const UsersRow &) = delete;
    UsersRow &operator=(const UsersRow &) = delete;
};
} // namespace detail

struct Dataset::Private
{
    explicit Private(Dataset *owner)
        : q(owner)
    {
    }

    Dataset *q;
    QString name;
    Database *database = nullptr;
    Database *openedOn = nullptr;
    bool active = false;
    State state = State::Inactive;

    // Every field object ever made (never destroyed before the dataset: handlers and controls
    // keep references); `fields` holds those of the open layout, in order.
    std::vector<std::unique_ptr<Field>> all;
    std::vector<Field *> fields;
    QHash<QString, Field *> byName; // lower-case name → field (of `all`)
    // names as the code writes them → byName's field; cleared whenever byName grows
    QHash<QString, Field *> byWrittenName;
    // findField's last answers, placed by where the name's text lies: the data code passes
    // literal names, whose text lies at the same place at each call, and a handler asks for
    // a few dozen on each row; comparing one name costs less than hashing it. Cleared with
    // byWrittenName.
    struct NameHit
    {
        QString name;
        Field *field = nullptr;
    };
    std::array<NameHit, 64> nameHits;
    void forgetWrittenNames()
    {
        byWrittenName.clear();
        nameHits.fill(NameHit());
    }
    bool layoutBound = false; // fields bound to `columns` (kept across close and open)
    // bumped by a declaration that changes the fields (a new one, another kind, type or size);
    // the fields are bound again on the next read when it moved
    quint64 layoutVersion = 0;
    quint64 boundVersion = 0;
    quint64 layoutId = 0; // see Dataset::layoutId()
    std::vector<int> fieldColumn;   // per field: its column, -1 for calculated and lookup

    // Calculated and lookup values of one row. A value counts only when it was set since the
    // last clear(), else it reads as empty: every calculation starts from empty values and a
    // handler sets most of them again at once, so clearing moves the generation on instead of
    // emptying each value. Copies (a row kept, the current row saved around another's
    // calculation) carry their generation with them.
    struct CalcValues
    {
        std::vector<QVariant> values;
        std::vector<quint64> setIn; // per value: the generation that set it
        quint64 generation = 1;

        void reset(size_t count)
        {
            values.assign(count, QVariant());
            setIn.assign(count, 0);
            generation = 1;
        }
        void clear() { ++generation; }
        const QVariant &at(size_t i) const
        {
            return setIn[i] == generation ? values[i] : empty();
        }
        void set(size_t i, const QVariant &value)
        {
            values[i] = value;
            setIn[i] = generation;
        }
        // set(), writing a text or a number into the value of its type in place: the value a
        // row before left is mostly of the type, and often the same text (a pupil's name on
        // each of his lines)
        void assign(size_t i, const QVariant &value);
        // assign() of a double
        void assignNumber(size_t i, const QVariant &value)
        {
            QVariant &slot = values[i];
            setIn[i] = generation;
            if (typeIdOf(slot) != QMetaType::Double) {
                slot = value;
                return;
            }
            QVariant::Private &to = slot.data_ptr();
            to.is_null = false;
            to.set(value.data_ptr().get<double>());
        }
        void set(size_t i, QVariant &&value)
        {
            values[i] = std::move(value);
            setIn[i] = generation;
        }
        static const QVariant &empty();
    };
    CalcValues calcValues;
    // What a write needs of its field, read by the field itself: asked for member by member
    // here, each would be a call of its own (a calculation writes dozens of fields a row).
    struct FieldFacts
    {
        int index;
        FieldKind kind;
        FieldType type;
        int size;
    };
    // Sets a calculated or lookup value of the current row in the field's storage form.
    void setCalcValue(Field *field, const FieldFacts &facts, const QVariant &value);
    bool hasCalc = false;
    // Calculated and lookup values of the current row wait for their first read after a
    // change (a move, an assignment, a post); eagerCalc computes them at once instead.
    bool calcStale = false;
    bool eagerCalc = false;

    std::vector<Column> columns;
    QHash<QString, int> columnByName; // lower-case
    std::vector<Row> rows;
    int current = -1;
    bool eof = true;
    bool bof = true;

    Row buffer;       // the row being edited or inserted
    bool modified = false;
    // What the program put in the row being inserted, told from the user's input (Typing.h;
    // an edited row's is the current row as read); programPartDepth >= 0 while an inserted row
    // waits for the end of the handler at that depth.
    std::vector<QVariant> programPart;
    int programPartDepth = -1;
    std::vector<QVariant> madeValues; // a new row as insert() made it, its defaults only
    void setProgramPart(std::vector<QVariant> values)
    {
        programPart = std::move(values);
        if (programPartDepth >= 0)
            detail::notePending(q, false);
        programPartDepth = -1;
    }
    void takeProgramPart() { setProgramPart(buffer.values); }
    void awaitProgramPart()
    {
        programPart.clear();
        programPartDepth = detail::handlerDepth();
        detail::notePending(q, true);
    }
    void dropProgramPart() { setProgramPart({}); }
    int insertAt = 0; // where an inserted row shows until it is posted
    // The row as read when a post of it was refused (another workstation changed or deleted
    // it): what was typed against that row is dropped, never resumed over the row read again.
    std::optional<Row> refusedRow;
    // What the row being edited holds of the user's that `now` (the row as the database holds
    // it; nullptr when it is gone) does not: one line per field the user sees, «caption» : text.
    QStringList typingNotIn(const Row &read, const Row *now) const;
    const Row *probe = nullptr; // row under test by onFilterRecord, or read by a grid
    bool readRow = false;       // probe set by setReadRow()
    CalcValues savedCalc;
    bool savedStale = false;
    bool calculating = false;

    QString filterText;
    detail::Filter filter;
    bool filtered = false;
    // the columns prepareFilter() last indexed by lower-case name
    struct FilterNames
    {
        std::vector<QString> names;
        QHash<QString, int> byName;
    };
    FilterNames filterNames;

    QString indexFieldNames;
    QString indexName;
    QStringList order;          // fields of the current order
    // the indexFieldNames `order` was made from (a named index or the primary key: made again
    // at each read, the table's definition may have changed)
    QString orderFrom;
    std::vector<bool> orderDesc;
    std::vector<int> sortColumns; // order + tie fields, as columns
    std::vector<bool> sortDesc;
    // what sortColumns were found for, on the layout bound
    struct SortFor
    {
        QStringList order;
        std::vector<bool> desc;
        QStringList keyFields;
    };
    std::optional<SortFor> sortFor;

    QPointer<DataSource> master;
    QString masterFields;
    // masterFields split, made again when they change
    QString masterNamesOf;
    QStringList masterNames;
    const QStringList &splitMasterFields();
    QMetaObject::Connection masterState;
    // the master values of the last read: a master post that leaves them as they were does
    // not re-read the rows
    QList<QPair<QString, QVariant>> loadedRange;
    // pinMaster(): the master's values followed instead of its current row's
    bool pinned = false;
    QVariantList pin;
    // the row post() last wrote, as stored, and how many it wrote
    Row lastPosted;
    quint64 postCount = 0;
    // a row holding the user's input that close() kept for the next open(), and the link and
    // filter it was shown under
    SetAside keptOnClose;
    QPointer<DataSource> keptMaster;
    QString keptMasterFields;
    QString keptFilter;
    QString keptFolder; // a school switched meanwhile is not where it was typed
    // set while telling the followers of a post or cancel that left the cursor on its row
    bool rowKept = false;
    // A detail nothing watches puts off the re-read a master move asks for until it is used:
    // a walk of the master that never reads it reads nothing.
    bool stale = false;
    // the master's dataset of the last read: another one re-reads at once, so that a link
    // that does not fit it fails where it is made
    const Dataset *readMaster = nullptr;
    bool canWait() const;
    void wait();
    void fresh() const
    {
        if (stale) [[unlikely]]
            const_cast<Private *>(this)->catchUp();
    }
    void catchUp();

    // The dataset's tableWriteCount() its rows were read under, moved on with its own posts and
    // deletes: a count that moved otherwise means another writer changed them.
    quint64 readWrites = 0;
    // Database::writesEverywhere() when refreshIfStale() last found the dataset and its lookup
    // datasets up to date: nothing was written anywhere since.
    quint64 checkedAt = 0;
    // refreshIfStale() of this dataset (its lookup datasets first) and of its lookup datasets;
    // seen: the datasets of this call looked at already; complete: false when one was left as
    // it was. True when something was read again.
    bool catchUpWithTables(std::vector<const Private *> &seen, quint64 now, bool &complete);
    bool catchUpLookups(std::vector<const Private *> &seen, quint64 now, bool &complete);
    // May be read again under its users: browsing, nothing typed in it or its followers.
    bool canReread() const;
    // Reads the rows again on the same row; followers whose linked values stayed keep theirs.
    void reread();
    // Around a write of its own (a post, a delete): the count moves on with it when the rows
    // were up to date before.
    template<typename Write>
    auto ownWrite(Write &&write)
    {
        const bool upToDate = readWrites == q->tableWriteCount();
        const auto done = qScopeGuard([&] {
            if (upToDate)
                readWrites = q->tableWriteCount();
        });
        return write();
    }

    bool cachedUpdates = false;
    bool transactionalPost = false;
    qint64 nextCachedKey = -1; // keys of rows inserted in memory only

    // Indexes for lookup and locate, keyed by the key fields' text: built on the second search
    // since the rows last changed, dropped whenever they change.
    struct KeyIndex
    {
        std::vector<int> columns;
        bool usable = true;        // false: a column mixes numbers and texts, or holds others
        std::vector<bool> numeric; // per column: numbers (else texts)
        QHash<QString, QHash<QString, int>> byForm; // per key form: key → first row
        // one numeric key field: its numbers' bits → first row, built on first use
        QHash<quint64, int> byNumber;
        bool numbersBuilt = false;
    };
    QHash<QString, KeyIndex> keyIndexes;
    // Names parsed once per layout: the key fields of each lookup field, and lookup()'s result
    // fields (column, field).
    // Per field of the layout (lookup fields only): its key fields, and where its result
    // lies in the lookup dataset when that is one stored column (-1: read by lookupResult),
    // found for that dataset's layout and the field's result setting.
    struct LookupKeys
    {
        QString text;
        std::vector<Field *> fields;
        int keyIndex = -1; // the index of a single key field
        const Private *in = nullptr;
        quint64 inLayout = 0;
        QString result;
        int column = -1;
        // What one key value found before, while the lookup dataset's rows (its rowsVersion)
        // and the field's settings are the ones it was found under: lines walked one after
        // another look up the same pupil, subject or teacher again and again. The value is
        // kept for a stored result; a calculated one only while the row's calculated values
        // kept by the lookup dataset (keptRow) are the ones it was read from.
        struct Found
        {
            int row = -1;
            bool valueKept = false;
            bool known = false; // bySmall and empty: this key was looked up
            QVariant value;
            quint64 fromKept = 0; // the lookup dataset's keptGeneration of `value`, 0: none
            // given anew (never twice, never 0) each time `row` is searched for: what other
            // fields took from this search holds while it is the same
            quint64 search = 0;
            // where the fields taking this search keep what they took (LookupKeys::taken);
            // given from nextSlot
            int slot = -1;
        };
        const Private *foundIn = nullptr;
        quint64 foundRows = 0;
        int foundKeyType = 0; // the key's type: a number, or a text
        QString foundKeyFields;
        QHash<quint64, Found> byNumber;
        QHash<QString, Found> byText;
        // whole numbers from 0 to 1023 (subjects, teachers, remarks) by their value, hashed
        // for nothing otherwise
        std::vector<Found> bySmall;
        int smallKnown = 0;
        // an empty key (no value, an empty text) of any type: it finds a row whose key is
        // empty, the same one whatever the type
        Found empty;
        // the key looked up last and what it found (in byNumber, byText or bySmall, none
        // added since): the lines of one pupil look him up again and again
        Found *last = nullptr;
        quint64 lastNumber = 0;
        QString lastText;
        int nextSlot = 0;
        // What this field took from the searches of an earlier field of the row (same lookup
        // dataset and rows, key field and lookup key fields), by their slot; an entry holds
        // while its `search` is the search's.
        std::vector<Found> taken;
        // the lookup key fields of the last search taken and this field's own, found equal:
        // the same texts again need no comparing
        QString takenBy;
        QString takenOwn;
    };
    std::vector<LookupKeys> lookupKeys;
    // The lookup fields of the layout, by index (the calculated and lookup fields follow the
    // stored ones).
    std::vector<int> lookupIndexes;
    size_t firstComputed = 0;
    QHash<QString, std::vector<std::pair<int, Field *>>> resultFields;
    int searchesSinceChange = 0;
    // changed whenever the rows change: what was computed from them no longer holds. Never
    // given twice, to any dataset: a dataset made where another was is not taken for it.
    quint64 rowsVersion = 0;
    static quint64 nextRowsVersion();
    void rowsChanged()
    {
        keyIndexes.clear();
        searchesSinceChange = 0;
        rowsVersion = nextRowsVersion();
    }

    // Calculated values of rows other than the current one, as lookups read them, for a
    // dataset whose calculations read only its own row (RowCalcs.h): per row, kept while
    // `keptSince` is what keptStamp() gives.
    struct CalcStamp
    {
        const Private *dataset;
        quint64 rowsVersion;
        bool active;
        // a lookup field's settings
        QString keyFields;
        QString lookupKeyFields;
        QString result;
        bool operator==(const CalcStamp &) const = default;
    };
    std::vector<CalcStamp> keptSince;
    QHash<int, CalcValues> keptCalcs;
    // moved on (never to a number given before) whenever keptCalcs is emptied
    quint64 keptGeneration = 0;
    // A value read from keptCalcs in `generation` on `row` still is what a lookup of the row
    // reads (not the current row, whose values may be set by hand).
    bool keptStill(quint64 generation, int row) const;
    std::vector<CalcStamp> keptStamp() const;
    // keptSince == keptStamp(), without making the stamp (asked at every lookup of a kept row)
    bool keptStampHolds() const;
    const CalcValues *keptRow(int row);
    void keepRow(int row);

    QList<DataSource *> sources;
    int disabled = 0;
    bool pendingChange = false;

    // Values
    // The current row's value of a field. Inline for a browsing dataset's row, stored or
    // calculated (display texts and handlers read every field of every row); out of line for
    // the rest: a detail catching up, a row edited or under test, values to calculate.
    const QVariant &fieldValue(int index) const
    {
        if (!stale && state == State::Browse && !probe && size_t(index) < fields.size()) {
            const int col = fieldColumn[size_t(index)];
            if (col >= 0) {
                if (current >= 0)
                    return rows[size_t(current)].values[size_t(col)];
            } else if (!calcStale || calculating) {
                return calcValues.at(size_t(index));
            }
        }
        return anyFieldValue(index);
    }
    const QVariant &anyFieldValue(int index) const; // fieldValue(), every case
    void setFieldValue(Field *field, const FieldFacts &facts, const QVariant &value);
    // A text a calculated text field keeps as given: not empty, within the field's size, and
    // without the direction controls a stored text loses.
    static bool keptAsItIs(const QString &text, int size)
    {
        // digits and Arabic letters come before the first control but one
        const auto control = [](QChar c) {
            const char16_t u = c.unicode();
            return u == 0x061C || (u >= 0x200E && isBidiControl(u));
        };
        return !text.isEmpty() && !(size > 0 && text.size() > size)
               && std::none_of(text.cbegin(), text.cend(), control);
    }
    // setFieldValue() of what a calculation writes most, with fewer calls: a finite number to
    // a calculated or lookup number field of this dataset while it calculates, or a text its
    // text field keeps as given; kept as it is and told to nobody. False for anything else,
    // which setFieldValue() takes.
    bool putCalculatedValue(const FieldFacts &facts, const QVariant &value)
    {
        if (!calculating || !active || facts.index < 0 || facts.kind == FieldKind::Data)
            return false;
        const QVariant::Private &v = value.data_ptr();
        if (v.is_null)
            return false;
        switch (typeIdOf(value)) {
        case QMetaType::Double:
            if (facts.type != FieldType::Number || !std::isfinite(v.get<double>()))
                return false;
            calcValues.assignNumber(size_t(facts.index), value);
            return true;
        case QMetaType::QString:
            if (facts.type != FieldType::Alpha || !keptAsItIs(v.get<QString>(), facts.size))
                return false;
            calcValues.assign(size_t(facts.index), value);
            return true;
        default:
            return false;
        }
    }
    const QVariant &rowColumn(const Row &row, int column) const
    {
        return row.values[size_t(column)];
    }

    // Layout and rows
    void load(); // reads, binds fields and filter, sorts, filters
    void bindFields();
    void bindFilter(detail::Filter &filter);
    void resolveOrder();
    bool passes(const Row &row);
    bool inMasterRange(const Row &row) const;
    int compareRows(const Row &a, const Row &b) const;
    int positionFor(const Row &row) const; // where row goes in the order

    // Cursor
    void scrolled(); // calc fields, afterScroll, notify
    void calculate();
    // The current row's calculated values are out of date: computed now when eagerCalc, else
    // on their first read.
    void invalidate();
    // A calculated or lookup value of the current row, computed first when out of date.
    const QVariant &calcValue(size_t index) const;
    // lookup() in two: the row found (-1: none), then the result fields read on it.
    int lookupRow(const QString &fields, const QVariantList &values);
    // The column of a single stored result field, else -1.
    int storedColumn(const QString &resultField) const;
    QVariant lookupResult(int row, const QString &resultFields);
    void notifyData(Field *field);
    void notifyState();
    void checkActive() const;
    void masterChanged(Field *field);
    // Before the row set or the cursor changes: the details following this dataset (theirs
    // first) and then this dataset save their open rows. A refused save throws before anything
    // moved, so the caller changes nothing.
    void saveBeforeChange();
    void saveFollowers();
    bool followersEditing() const;
};

namespace detail {
// Who follows a data source besides what is connected to it: the details linked to it and the
// parameter queries reading it (the layer's own followers). A source may tell its followers of a
// move later when nothing else watches it and each of them can wait.
void addDetail(const DataSource *source, Dataset::Private *detail);
void removeDetail(const DataSource *source, Dataset::Private *detail);
void addEagerFollower(const DataSource *source, const Dataset *query);
void removeEagerFollower(const DataSource *source, const Dataset *query);
bool canDefer(const DataSource *source);
void deferFollowers(const DataSource *source);

// Compares two stored values of a type: empty lowest, numbers, texts with the ARABIC collation.
int compareValues(const QVariant &a, const QVariant &b, FieldType type);
// Equality for locate/lookup across types (a float key against a short field).
bool sameValue(const QVariant &stored, const QVariant &wanted, bool caseInsensitive,
               bool partial);
} // namespace detail

} // namespace db
