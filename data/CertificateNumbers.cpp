/*
 * Reserves a run of consecutive numbers by advancing a stored counter that holds the next free
 * one.
 */
#include "data/CertificateNumbers.h"

#include "platform/db/Db.h"

namespace data {

std::optional<qint64> takeCertificateNumbers(db::Database &school, int count)
{
    db::Transaction transaction(school);
    const QVariant stored = school.scalar(QStringLiteral("select Num from Societe limit 1"));
    if (stored.isNull() || !stored.isValid() || count < 1) {
        transaction.commit();
        if (stored.isNull() || !stored.isValid())
            return std::nullopt;
        // Nothing is reserved here: the next call can return the same number.
        return stored.toLongLong();
    }
    const qint64 first = stored.toLongLong();
    // Num 120 and count 3 give the caller 120 to 122 and store 123.
    school.execSql(QStringLiteral("update Societe set Num=:next"),
                   {{QStringLiteral("next"), first + count}});
    transaction.commit();
    return first;
}

} // namespace data
