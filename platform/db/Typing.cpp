#include "platform/db/Typing.h"

#include "platform/db/Dataset.h"
#include "platform/db/DatasetPrivate.h"

#include "platform/db/Quiet.h"

#include <QCoreApplication>
#include <QHash>
#include <QThread>
#include <QSet>

#include <utility>
#include <vector>

namespace db {

// The layer's access to a row's program part.
struct ProgramPart
{
    static Dataset::Private &of(Dataset &dataset) { return *dataset.d; }
};

namespace {

int typingDepth = 0;
int handlerDepth = 0;
int usersRowDepth = 0;

// The rows a handler put in edit or insert, by the depth of the handler that did.
struct BegunRow
{
    quint64 serial = 0;
    int depth = 0;
};

QHash<Dataset *, BegunRow> &begunRows()
{
    // Never destroyed, as pendingRows().
    static auto *rows = new QHash<Dataset *, BegunRow>;
    return *rows;
}

QSet<Dataset *> &pendingRows()
{
    // Never destroyed: datasets still go after the program's statics at exit.
    static auto *rows = new QSet<Dataset *>;
    return *rows;
}

// Takes the program's part of the rows inserted at `depth` or deeper.
void settle(int depth)
{
    const QSet<Dataset *> pending = pendingRows();
    for (Dataset *dataset : pending) {
        Dataset::Private &d = ProgramPart::of(*dataset);
        if (d.programPartDepth >= depth)
            d.takeProgramPart();
    }
}

// Empty is empty, null or ""; otherwise exact, unlike locate's comparison: a picture's bytes
// count, not the text they read as.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const auto empty = [](const QVariant &v) {
        return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
    };
    if (empty(a) || empty(b))
        return empty(a) && empty(b);
    return a == b;
}

} // namespace

HandlerRun::HandlerRun()
{
    // A new handler of the user's: the rows the program made outside any handler are made.
    if (handlerDepth == 0)
        settle(0);
    ++handlerDepth;
}

HandlerRun::~HandlerRun()
{
    settle(handlerDepth);
    // Completed, its rows are its caller's: a caller that stops undoes them.
    QHash<Dataset *, BegunRow> &rows = begunRows();
    for (auto it = rows.begin(); it != rows.end();) {
        if (it->depth >= handlerDepth && handlerDepth <= 1) {
            it = rows.erase(it);
            continue;
        }
        if (it->depth >= handlerDepth)
            it->depth = handlerDepth - 1;
        ++it;
    }
    --handlerDepth;
}

void HandlerRun::stopped()
{
    std::vector<std::pair<Dataset *, quint64>> undone;
    QHash<Dataset *, BegunRow> &rows = begunRows();
    for (auto it = rows.begin(); it != rows.end();) {
        if (it->depth >= handlerDepth) {
            undone.emplace_back(it.key(), it->serial);
            it = rows.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto &[dataset, serial] : undone) {
        // (a cancel's own handlers may drop another of these datasets)
        if (Dataset::alive(dataset, serial) && dataset->isEditing())
            runQuietly([dataset] { dataset->cancel(); });
    }
}

Typing::Typing()
{
    ++typingDepth;
}

Typing::~Typing()
{
    --typingDepth;
}

bool Typing::active()
{
    return typingDepth > 0;
}

bool hasUserInput(const Dataset &dataset)
{
    if (!dataset.isEditing())
        return false;
    const Dataset::Private &d = *dataset.d;
    if (d.programPartDepth >= 0)
        return false;
    // An edited row's program part is the row as read, still the current row's stored values.
    const bool edited = d.state == State::Edit && d.current >= 0
                        && d.current < int(d.rows.size());
    const std::vector<QVariant> &part = edited ? d.rows[size_t(d.current)].values
                                               : d.programPart;
    const std::vector<QVariant> &now = d.buffer.values;
    if (now.size() != part.size())
        return true;
    for (size_t i = 0; i < now.size(); ++i) {
        if (!sameValue(now[i], part[i]))
            return true;
    }
    return false;
}

namespace {

using DroppedInput = std::function<void(const Dataset &, const QStringList &)>;

DroppedInput &droppedInputHandler()
{
    static auto *handler = new DroppedInput;
    return *handler;
}

} // namespace

void setDroppedInputHandler(
    std::function<void(const Dataset &master, const QStringList &details)> handler)
{
    droppedInputHandler() = std::move(handler);
}

namespace {

std::function<void(const Dataset &)> &unrestoredInputHandler()
{
    static auto *handler = new std::function<void(const Dataset &)>;
    return *handler;
}

} // namespace

void setUnrestoredInputHandler(std::function<void(const Dataset &dataset)> handler)
{
    unrestoredInputHandler() = std::move(handler);
}

void claimForUser(Dataset &dataset)
{
    Dataset::Private &d = ProgramPart::of(dataset);
    if (d.state == State::Insert)
        d.dropProgramPart();
}

namespace detail {

void tellDroppedInput(const Dataset &master, const QStringList &details)
{
    if (const auto &handler = droppedInputHandler(); handler && !details.isEmpty())
        handler(master, details);
}

void tellUnrestoredInput(const Dataset &dataset)
{
    if (const auto &handler = unrestoredInputHandler())
        handler(dataset);
}

int handlerDepth()
{
    return db::handlerDepth;
}

UsersRow::UsersRow()
{
    ++usersRowDepth;
}

UsersRow::~UsersRow()
{
    --usersRowDepth;
}

void noteEditing(Dataset *dataset, bool editing)
{
    // Handlers run on the program's thread; a workstation of its own thread is none of theirs.
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    QHash<Dataset *, BegunRow> &rows = begunRows();
    if (!editing) {
        rows.remove(dataset);
        return;
    }
    if (db::handlerDepth == 0 || typingDepth > 0 || usersRowDepth > 0 || rows.contains(dataset))
        return;
    rows.insert(dataset, BegunRow{dataset->serial(), db::handlerDepth});
}

void notePending(Dataset *dataset, bool pending)
{
    if (pending)
        pendingRows().insert(dataset);
    else
        pendingRows().remove(dataset);
}

} // namespace detail

} // namespace db
