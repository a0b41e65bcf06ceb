#pragma once

// Inside the layer only: the small helpers the dataset's files share.

#include "platform/db/Variants.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace db::detail {

inline const QVariant nullValue;

// Calls a handler through a copy: a handler may replace or clear itself while it runs.
template<typename F, typename... A>
void fire(const F &handler, A &&...args)
{
    if (handler) {
        F copy = handler;
        copy(std::forward<A>(args)...);
    }
}

inline QStringList splitNames(const QString &list)
{
    QStringList names;
    for (const QString &n : list.split(';', Qt::SkipEmptyParts)) {
        const QString t = n.trimmed();
        if (!t.isEmpty())
            names << t;
    }
    return names;
}

// A key no row's value equals but an empty one's, of whatever type.
inline bool isEmptyKey(const QVariant &v)
{
    return !v.isValid() || isNullValue(v)
           || (typeIdOf(v) == QMetaType::QString
               && static_cast<const QString *>(v.constData())->isEmpty());
}

inline bool isNumber(const QVariant &v)
{
    switch (typeIdOf(v)) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

struct Flag
{
    explicit Flag(bool &f)
        : flag(f)
    {
        flag = true;
    }
    ~Flag() { flag = false; }
    bool &flag;
};

// In a new row a field nothing gave a value holds an invalid variant, and one set empty holds
// this typed empty one: only the first takes the table's default when the row is stored.
inline QVariant emptiedInNewRow(const QVariant &value, bool inserting)
{
    if (!inserting || value.isValid())
        return value;
    return QVariant(QMetaType::fromType<QString>());
}

// A lookup field's settings against what was kept of them, a key against the last one: mostly
// the very same characters (a copy, or a copy of a literal, which shares no data block and so
// is never isSharedWith()), which need no comparing.
[[gnu::always_inline]] inline bool sameText(const QString &kept, const QString &now)
{
    return (kept.data_ptr().data() == now.data_ptr().data() && kept.size() == now.size())
           || kept == now;
}

} // namespace db::detail
