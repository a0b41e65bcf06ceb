/*
 * Removes a pupil's code from the follow-up tables and from the delegate columns of his class,
 * skipping tables the database does not have.
 */
#include "data/PupilTraces.h"

#include "platform/db/Database.h"

namespace data {

void clearPupilTraces(db::Database &school, const QString &mat)
{
    // An empty code could match rows whose Mat is empty.
    if (mat.isEmpty())
        return;
    const QVariantMap params = {{QStringLiteral("mat"), mat}};
    for (const QString &table : {QStringLiteral("Cycles"), QStringLiteral("Cycles3")}) {
        if (school.tableExists(table))
            school.execSql(QStringLiteral("DELETE FROM \"%1\" WHERE Mat = :mat").arg(table),
                           params);
    }
    if (!school.tableExists(QStringLiteral("Classes")))
        return;
    // Only the column holding this code is emptied; the class row and its other delegates stay.
    for (const QString &delegate :
         {QStringLiteral("Chef"), QStringLiteral("Adjoin"), QStringLiteral("Adjoin2")}) {
        school.execSql(
            QStringLiteral("UPDATE Classes SET \"%1\" = NULL WHERE \"%1\" = :mat").arg(delegate),
            params);
    }
}

} // namespace data
