#include "staff/StaffMembers.h"

#include "platform/db/Db.h"

namespace staff {

std::optional<int> nextStaffNumber(db::Database &database, int nature)
{
    const bool teachers = nature == 1;
    const QVariant last = database.scalar(
        teachers ? QStringLiteral("select max(Mat) from personns where Mat>100")
                 : QStringLiteral("select max(Mat) from personns where Mat<100"));
    if (last.isNull())
        return teachers ? 101 : 1;
    const int next = last.toInt() + 1;
    if (!teachers && next > 99)
        return std::nullopt;
    return next;
}

QStringList memberTables()
{
    return {QStringLiteral("Allocs"),   QStringLiteral("carriere"), QStringLiteral("note_adm"),
            QStringLiteral("note_ins"), QStringLiteral("absences"), QStringLiteral("retards"),
            QStringLiteral("punisInt"), QStringLiteral("remuns"),   QStringLiteral("visas"),
            QStringLiteral("Choix"),    QStringLiteral("punisExt")};
}

void deleteStaffMember(db::Database &database, int mat, int nature)
{
    db::Transaction transaction(database);
    const QVariantMap key{{QStringLiteral("mat"), mat}, {QStringLiteral("nature"), nature}};
    for (const QString &table : memberTables()) {
        // An older data folder may lack a table that nothing else reads.
        if (!database.tableExists(table))
            continue;
        const db::TableDef def = database.tableDef(table);
        bool hasNature = false;
        for (const db::FieldDef &field : def.fields)
            hasNature = hasNature || field.name.compare(QLatin1String("Nature"),
                                                        Qt::CaseInsensitive) == 0;
        database.execSql(QStringLiteral("delete from \"%1\" where mat=:mat").arg(table)
                             + (hasNature ? QStringLiteral(" and Nature=:nature") : QString()),
                         key);
    }
    database.execSql(QStringLiteral("delete from personns where Mat=:mat and Nature=:nature"),
                     key);
    transaction.commit();
}

} // namespace staff
