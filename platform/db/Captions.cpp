/*
 * Keeps two process-wide lookups for messages: table captions in a hash behind a mutex, and one
 * replaceable function that names fields. Captions are stored and looked up through the same
 * key().
 */
#include "platform/db/Captions.h"

#include "platform/db/Field.h"

#include <QHash>
#include <QMutex>

namespace db {

namespace {

QString key(const QString &name)
{
    // Lower-casing before the test lets the ending match in any case: " Eleves.DB " becomes
    // "eleves.db", then "eleves".
    QString k = name.trimmed().toLower();
    if (k.endsWith(QLatin1String(".db")))
        k.chop(3);
    return k;
}

struct Captions
{
    QMutex mutex;
    QHash<QString, QString> byName;
};

Captions &captions()
{
    static Captions all;
    return all;
}

} // namespace

void setTableCaption(const QString &name, const QString &caption)
{
    Captions &c = captions();
    const QMutexLocker lock(&c.mutex);
    c.byName.insert(key(name), caption);
}

QString tableCaption(const QString &name)
{
    Captions &c = captions();
    const QMutexLocker lock(&c.mutex);
    return c.byName.value(key(name), name);
}

namespace {

FieldCaptionFinder &fieldCaptionFinder()
{
    static FieldCaptionFinder finder;
    return finder;
}

} // namespace

void setFieldCaptionFinder(FieldCaptionFinder finder)
{
    fieldCaptionFinder() = std::move(finder);
}

QString shownFieldCaption(const Dataset &dataset, const Field &field)
{
    // An empty answer from the finder is returned as it is, without falling back to the label.
    if (const FieldCaptionFinder &finder = fieldCaptionFinder())
        return finder(dataset, field);
    return field.displayLabel.isEmpty() ? field.name() : field.displayLabel;
}

} // namespace db
