#pragma once

// QVariant::typeId() and isNull() are out-of-line calls (typeId() goes through metaType()); a
// walk through many rows asks them millions of times. These give the same answers from the
// variant's own bits, inline.

#include <QMetaType>
#include <QVariant>

#include <memory>
#include <vector>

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

// Makes variants as Qt's constructors make them from a double, a whole number, a yes/no or a
// text, inline: those constructors are out-of-line calls, and a read makes millions of values.
// The type bits are taken from variants Qt made, so a value made here is Qt's to the bit.
class VariantMaker
{
public:
    VariantMaker()
        : m_double(QVariant(0.0).data_ptr())
        , m_whole(QVariant(qint64(0)).data_ptr())
        , m_yesNo(QVariant(false).data_ptr())
        , m_text(QVariant(QString()).data_ptr())
    {
    }

    // slot: an empty variant, as QVariant() makes it
    void make(QVariant &slot, double value) const { put(slot, m_double, value); }
    void make(QVariant &slot, qint64 value) const { put(slot, m_whole, value); }
    void make(QVariant &slot, bool value) const { put(slot, m_yesNo, value); }
    void make(QVariant &slot, const QString &value) const
    {
        // the null text Qt's variant holds owns nothing: it is written over, not destroyed
        QVariant::Private &d = slot.data_ptr();
        d = m_text;
        new (&d.data.data) QString(value);
    }

private:
    template<typename T>
    static void put(QVariant &slot, const QVariant::Private &kind, T value)
    {
        static_assert(QVariant::Private::CanUseInternalSpace<T>);
        QVariant::Private &d = slot.data_ptr();
        d = kind;
        d.set(value);
    }

    QVariant::Private m_double;
    QVariant::Private m_whole;
    QVariant::Private m_yesNo;
    QVariant::Private m_text;
};

// Empties values as clear() and shrink_to_fit() would, cheaper: texts are released inline, and
// when no value needs more (no other type owning something) the room is freed without a
// destructor call a value, where QVariant's out-of-line destructor would reach each text's own
// through the meta type. A read drops a million values this way.
inline void dropValues(std::vector<QVariant> &values)
{
    bool plain = true;
    for (QVariant &v : values) {
        QVariant::Private &d = v.data_ptr();
        if (d.is_shared) {
            plain = false; // a block of its own, for QVariant's destructor
            continue;
        }
        const QtPrivate::QMetaTypeInterface *type = d.typeInterface();
        if (!type || !type->dtor)
            continue; // owns nothing: an empty value, a number, a yes/no, a date
        if (typeIdOf(v) == QMetaType::QString) {
            // QString's own release, inline; the variant left empty for a destructor to come
            QString::DataPointer &text = reinterpret_cast<QString *>(&d.data.data)->data_ptr();
            if (!text.deref())
                QTypedArrayData<char16_t>::deallocate(text.d_ptr());
            d.packedType = 0;
            continue;
        }
        plain = false;
    }
    if (!plain) {
        std::vector<QVariant>().swap(values);
        return;
    }
    // Every value owns nothing now: their lives end with their room. The vector's life ends as
    // a new empty one takes its place, its destructor (a call a value) not run.
    QVariant *room = values.data();
    const size_t capacity = values.capacity();
    std::construct_at(&values);
    std::allocator<QVariant>().deallocate(room, capacity);
}

} // namespace db
