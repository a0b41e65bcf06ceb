#pragma once

// QVariant::typeId() and isNull() are out-of-line calls (typeId() goes through metaType()); a
// walk through many rows asks them millions of times. These give the same answers from the
// variant's own bits, inline.

#include <QMetaType>
#include <QVariant>

namespace db {

inline int typeIdOf(const QVariant &v) noexcept
{
    return v.data_ptr().typeId();
}

inline bool isNullValue(const QVariant &v)
{
    const QVariant::Private &d = v.data_ptr();
    if (d.is_null)
        return true;
    const QtPrivate::QMetaTypeInterface *type = d.typeInterface();
    if (!type)
        return true;
    // a null pointer is null too: Qt's own answer, for the rare pointer types
    if (type->flags & QMetaType::IsPointer)
        return v.isNull();
    return false;
}

} // namespace db
