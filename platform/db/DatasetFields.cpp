// A dataset's fields: found by name or place, and the calculated and lookup ones declared.
#include "platform/db/Dataset.h"

#include "platform/db/DatasetPrivate.h"
#include "platform/db/Error.h"

namespace db {

int Dataset::fieldCount() const
{
    return int(d->fields.size());
}

Field &Dataset::field(int index)
{
    if (index < 0 || size_t(index) >= d->fields.size())
        throw Error(QStringLiteral("لا يوجد حقل رقمه %1 في %2").arg(index).arg(d->name));
    return *d->fields[size_t(index)];
}

const Field &Dataset::field(int index) const
{
    if (index < 0 || size_t(index) >= d->fields.size())
        throw Error(QStringLiteral("لا يوجد حقل رقمه %1 في %2").arg(index).arg(d->name));
    return *d->fields[size_t(index)];
}

Field &Dataset::field(const QString &name)
{
    if (Field *f = findField(name))
        return *f;
    if (d->active)
        throw Error(QStringLiteral("الحقل «%1» غير موجود في %2").arg(name, d->name));
    // declared before open: bound to its column then
    d->all.push_back(std::make_unique<Field>(this, name.trimmed(), FieldType::Unknown, 0,
                                             FieldKind::Data));
    Field *f = d->all.back().get();
    d->byName.insert(name.trimmed().toLower(), f);
    d->forgetWrittenNames();
    ++d->layoutVersion;
    return *f;
}

Field *Dataset::findField(const QString &name)
{
    // the data code asks for the same few names again and again
    Private::NameHit &hit = d->nameHits[(quintptr(name.constData()) >> 4) % d->nameHits.size()];
    Field *f = nullptr;
    if (hit.field && hit.name == name) {
        f = hit.field;
    } else {
        f = d->byWrittenName.value(name);
        if (!f) {
            f = d->byName.value(name.trimmed().toLower());
            if (!f)
                return nullptr;
            d->byWrittenName.insert(name, f);
        }
        hit = {name, f};
    }
    if (d->active && f->index() < 0)
        return nullptr;
    return f;
}

int Dataset::fieldIndex(const QString &name) const
{
    Field *f = d->byWrittenName.value(name);
    if (!f) {
        f = d->byName.value(name.trimmed().toLower());
        if (f)
            d->byWrittenName.insert(name, f);
    }
    return f ? f->index() : -1;
}

QList<Field *> Dataset::fields() const
{
    return QList<Field *>(d->fields.begin(), d->fields.end());
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (Field *f : d->fields)
        names << f->name();
    return names;
}

QVariant Dataset::value(const QString &name)
{
    return field(name).value();
}

void Dataset::setValue(const QString &name, const QVariant &value)
{
    field(name).setValue(value);
}

static Field &declare(Dataset &ds, Dataset::Private &d, const QString &name, FieldType type,
                      int size, FieldKind kind)
{
    if (d.active)
        throw Error(QStringLiteral("لا يعرف الحقل %1 إلا و%2 مغلقة").arg(name, d.name));
    Field *f = d.byName.value(name.toLower());
    if (!f) {
        d.all.push_back(std::make_unique<Field>(&ds, name, type, size, kind));
        f = d.all.back().get();
        d.byName.insert(name.toLower(), f);
        d.forgetWrittenNames();
        ++d.layoutVersion;
    } else if (f->kind() != kind || f->type() != type || f->size() != size) {
        f->setKind(kind);
        f->setType(type, size);
        ++d.layoutVersion;
    }
    return *f;
}

Field &Dataset::addCalculatedField(const QString &name, FieldType type, int size)
{
    return declare(*this, *d, name, type, size, FieldKind::Calculated);
}

Field &Dataset::addLookupField(const QString &name, FieldType type, int size,
                               Dataset *lookupDataset, const QString &keyFields,
                               const QString &lookupKeyFields, const QString &lookupResultField)
{
    Field &f = declare(*this, *d, name, type, size, FieldKind::Lookup);
    f.lookupDataset = lookupDataset;
    f.keyFields = keyFields;
    f.lookupKeyFields = lookupKeyFields;
    f.lookupResultField = lookupResultField;
    return f;
}

} // namespace db
