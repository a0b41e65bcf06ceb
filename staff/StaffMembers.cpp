/*
 * Numbers staff members and removes them with the rows that depend on them. Teachers and
 * administrative staff share the table personns but have separate number ranges, above and below
 * 100. Deleting runs in one transaction: first the member's rows in the dependent tables, then his
 * teaching assignments through freeAssignments(), and his own row last.
 */
#include "staff/StaffMembers.h"

#include "platform/db/Db.h"

namespace staff {

std::optional<int> nextStaffNumber(db::Database &database, int nature)
{
    const bool teachers = nature == 1;
    // The limits are strict, so number 100 belongs to neither range. Gaps are not reused: with 101
    // and 104 taken the next teacher gets 105. On an empty range max() gives null, which is
    // handled apart from a number.
    const QVariant last = database.scalar(
        teachers ? QStringLiteral("select max(Mat) from personns where Mat>100")
                 : QStringLiteral("select max(Mat) from personns where Mat<100"));
    if (last.isNull())
        return teachers ? 101 : 1;
    const int next = last.toInt() + 1;
    // Only the administrative range has a ceiling: after 99 the next would be 100, outside its
    // range.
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

MemberAssignments memberAssignments(db::Database &database, int mat)
{
    const QVariantMap key{{QStringLiteral("mat"), mat}};
    return {database.scalar(QStringLiteral("select count(*) from Affect where NumProf=:mat"), key)
                .toInt(),
            database.scalar(QStringLiteral("select count(*) from Matieres where Resp=:mat"), key)
                    .toInt()
                > 0};
}

// Null and 0 count as the same group through ifnull, since in SQL null never equals null and such
// classes would otherwise seem absent from the pool. If the member holds the same class in several
// rows, the grouping returns one row with the largest Heures.
void freeAssignments(db::Database &database, int mat)
{
    const QVariantMap key{{QStringLiteral("mat"), mat}};
    // His classes go back to the pool of their subject row, as when a class is taken back,
    // unless the pool or another teacher holds the class there already. Duty rows (levels of
    // 1000 and more) have no pool.
    database.execSql(
        QStringLiteral(
            "insert into Affect2 (NumMat, \"Order\", Niv, NumClass, Groupe, Heures) "
            "select a.NumMat, a.\"Order\", a.Niv, a.NumClass, a.Groupe, max(a.Heures) "
            "from Affect a where a.NumProf=:mat and a.Niv<10 "
            "and not exists (select 1 from Affect2 p where p.NumMat=a.NumMat "
            "and p.\"Order\"=a.\"Order\" and p.Niv=a.Niv and p.NumClass=a.NumClass "
            "and ifnull(p.Groupe, 0)=ifnull(a.Groupe, 0)) "
            "and not exists (select 1 from Affect o where o.NumProf<>:mat "
            "and o.NumMat=a.NumMat and o.\"Order\"=a.\"Order\" and o.Niv=a.Niv "
            "and o.NumClass=a.NumClass and ifnull(o.Groupe, 0)=ifnull(a.Groupe, 0)) "
            "group by a.NumMat, a.\"Order\", a.Niv, a.NumClass, ifnull(a.Groupe, 0)"),
        key);
    // Must follow the insert above, which reads these rows to fill the pool.
    database.execSql(QStringLiteral("delete from Affect where NumProf=:mat"), key);
    database.execSql(QStringLiteral("update Matieres set Resp=null where Resp=:mat"), key);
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
        // The kind is part of the condition only where the table has that column; elsewhere the
        // number alone selects the rows. The column is looked up in any letter case, as SQLite
        // column names ignore case.
        bool hasNature = false;
        for (const db::FieldDef &field : def.fields)
            hasNature = hasNature || field.name.compare(QLatin1String("Nature"),
                                                        Qt::CaseInsensitive) == 0;
        // A table name cannot be a bound parameter, so it is put into the text; it comes from the
        // fixed list of memberTables().
        database.execSql(QStringLiteral("delete from \"%1\" where mat=:mat").arg(table)
                             + (hasNature ? QStringLiteral(" and Nature=:nature") : QString()),
                         key);
    }
    freeAssignments(database, mat);
    database.execSql(QStringLiteral("delete from personns where Mat=:mat and Nature=:nature"),
                     key);
    transaction.commit();
}

} // namespace staff
