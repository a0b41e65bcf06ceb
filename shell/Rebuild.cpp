/*
 * Rebuilds ten tables of a school database from their layouts and carries their rows over. run
 * first copies the data folder, then makes empty tables in SAVE, carries the old rows into them,
 * recreates the tables in DATA and copies the rows back. Cleaning and the refilling of derived
 * fields follow in the same transaction, so a single commit stores the changes to DATA. The order
 * matters: rows are dropped before names and groups are copied from the pupils that remain. The
 * safety copy is removed last, after the integrity check.
 */
#include "shell/Rebuild.h"

#include "data/schema/Defaults.h"
#include "data/schema/Schema.h"
#include "platform/db/DataFolder.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Guard.h"
#include "shell/YearEnd.h"

#include <QDateTime>
#include <QDir>

namespace shell::rebuild {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Names come from the layouts, never from the user or the data.
QString quoted(const QString &name)
{
    // Doubling an inner quote keeps it part of the name in SQL: a"b becomes "a""b".
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString table(const QString &schema, const QString &name)
{
    return schema + QLatin1Char('.') + quoted(name);
}

// The columns of a table of a schema, empty when there is no such table.
QStringList columns(db::Database &database, const QString &schema, const QString &name)
{
    db::Query query(&database, s("select name from pragma_table_info(:t, :s)"));
    query.setParam(s("t"), name);
    query.setParam(s("s"), schema);
    query.open();
    QStringList names;
    for (query.first(); !query.eof(); query.next())
        names << query.field(0).asString();
    query.close();
    return names;
}

// A name without a layout throws. run asks for each layout while it fills SAVE, so such a name
// stops the rebuild before DATA is opened.
const db::TableDef &layout(const QString &name)
{
    const db::TableDef *def = schema::table(name);
    if (!def)
        throw db::Error(s("لا يوجد وصف للجدول ") + name);
    return *def;
}

// Rows that break the links, removed before the rows are carried over.
void firstCleanUp(db::Database &school)
{
    school.execSql(s("delete from Divs where Niv is null"));
    school.execSql(s("delete from Classes where Niv is null or Numclass is null"));
    // The subquery leaves out null codes because a single null in the list would make NOT IN yield
    // null for each unmatched Mat, and no orphan row would be deleted.
    school.execSql(s("delete from Notes where Mat is null or Mat = '' or Niv is null"
                     " or NumClass is null"
                     " or Mat not in (select Mat from Eleves where Mat is not null)"));
    school.execSql(s("delete from Note_Lig where Mat is null or Mat = '' or Niv is null"
                     " or NumClass is null or Matiere is null"
                     " or Mat not in (select Mat from Eleves where Mat is not null)"));
}

// The rebuilt tables cleaned, in the data folder.
void cleanUp(db::Database &school)
{
    school.execSql(s("delete from personns where Nature is null"));
    // Results, certificate marks and grade lines of a level or class 0, or of no pupil; the
    // pupils themselves are checked after.
    for (const char *name : {"BEF", "Notes", "Note_Lig"}) {
        // coalesce makes a null level or class count as 0, so one test drops both.
        school.execSql(s("delete from %1 where coalesce(Niv, 0) = 0 or coalesce(NumClass, 0) = 0"
                         " or Mat is null or Mat = ''"
                         " or Mat not in (select Mat from Eleves where Mat is not null)")
                           .arg(quoted(s(name))));
    }
    school.execSql(s("delete from Eleves where Mat is null or Mat = '' or coalesce(Niv, 0) = 0"
                     " or coalesce(NumClass, 0) = 0"));
    // Grade lines kept from another class than the pupil's own.
    school.execSql(s("delete from Note_Lig where exists (select 1 from Eleves e"
                     " where e.Mat = Note_Lig.Mat"
                     " and (e.Niv is not Note_Lig.Niv or e.NumClass is not Note_Lig.NumClass))"));
}

void recomputeCopies(db::Database &school)
{
    // The first positive coefficient wins: 0, 3, 2 gives 3, and a null fails the test just as 0
    // does. When none is positive, CoofR keeps its value. The names are read again from Eleves,
    // after cleanUp has settled which pupils remain.
    school.execSql(s("update Note_Lig set CoofR = case when Coof1 > 0 then Coof1"
                     " when Coof2 > 0 then Coof2 when Coof3 > 0 then Coof3 else CoofR end,"
                     " MA0 = MA,"
                     " (Enom, Eprenom) = (select e.Nom, e.Prenom from Eleves e"
                     " where e.Mat = Note_Lig.Mat)"));
    school.execSql(s("update Notes set SCoofR = case when SCoof1 > 0 then SCoof1"
                     " when SCoof2 > 0 then SCoof2 when SCoof3 > 0 then SCoof3 else SCoofR end,"
                     " MA0 = MA"));
}

void reseedOrientationCoefficients(db::Database &school)
{
    // Emptied first, so the rows below are all the table holds afterwards and a repeated rebuild
    // adds no duplicates.
    school.execSql(s("delete from CoofOrio"));
    const QVariant none;
    // Each row is NumMat, Coof_S, Coof_L. An empty variant means no coefficient: 50 has only
    // Coof_L = 2, while 40 has both, 2 and 5.
    const QList<QVariantList> rows = {{10, 4, none}, {20, 4, none}, {30, 4, none},
                                      {40, 2, 5},    {50, none, 2}, {60, none, 4},
                                      {70, none, 3}};
    for (const QVariantList &row : rows) {
        school.execSql(s("insert into CoofOrio (NumMat, Coof_S, Coof_L) values (:m, :s, :l)"),
                       {{s("m"), row.at(0)}, {s("s"), row.at(1)}, {s("l"), row.at(2)}});
    }
}

void finish(db::Database &school)
{
    reseedOrientationCoefficients(school);
    school.execSql(s("delete from Affect where NumProf is null or NumProf not in"
                     " (select Mat from personns where Nature = 1 and Mat is not null)"));
    school.execSql(s("update Matieres set P6 = NumMat"));
    for (const char *name : {"Notes", "Note_Lig"}) {
        // Groupe of Notes is not carried over (see leftOut), so it is filled here from the pupil.
        // The exists test separates a missing pupil, which gives 0, from a pupil whose own Groupe
        // is null, which is copied as null.
        school.execSql(s("update %1 set Groupe = case when exists (select 1 from Eleves e"
                         " where e.Mat = %1.Mat) then (select e.Groupe from Eleves e"
                         " where e.Mat = %1.Mat) else 0 end")
                           .arg(quoted(s(name))));
    }
}

// Called once the rebuild is stored, so trouble here must not turn it into a failed one: the
// result of removeRecursively is ignored and exceptions are swallowed.
void removeFolder(const QString &folder)
{
    try {
        QDir(sys::resolvePath(folder)).removeRecursively();
    } catch (const std::exception &) {
        // A folder that cannot be removed stays.
    }
}

void advance(const Progress &progress)
{
    // Both callbacks are optional: run defaults to an empty Progress, and calling an empty
    // std::function would throw.
    if (progress.step)
        progress.step();
}

} // namespace

const QStringList &tables()
{
    static const QStringList names = {s("Eleves"),  s("Note_Lig"), s("Notes"),   s("Abs"),
                                      s("Prefers"), s("Entrees"),  s("Sorties"), s("allocs"),
                                      s("XTmp"),    s("BEF")};
    return names;
}

// Names are matched without regard to case, as in carryRows. A field listed here is left out of
// the insert unless its layout type is AutoInc; then carryRows numbers it afresh.
QStringList leftOut(const QString &name)
{
    if (name.compare(s("Note_Lig"), Qt::CaseInsensitive) == 0)
        return {s("Coof_L"), s("Coof_S"), s("Mc2"), s("Mc")};
    if (name.compare(s("Notes"), Qt::CaseInsensitive) == 0)
        return {s("N_PreOrio"), s("Ct"),  s("NumL2"), s("NumS2"), s("ML2"),
                s("MS2"),       s("SCL"), s("SCS"),   s("Groupe")};
    if (name.compare(s("Entrees"), Qt::CaseInsensitive) == 0)
        return {s("Nl")};
    if (name.compare(s("Sorties"), Qt::CaseInsensitive) == 0)
        return {s("NL"), s("Photo")};
    return {};
}

// what() gets the text as UTF-8, while reason keeps the QString that the window shows.
SafetyCopyFailed::SafetyCopyFailed(const QString &why)
    : std::runtime_error(why.toStdString())
    , reason(why)
{}

Failed::Failed(const QString &why, const QString &copy)
    : std::runtime_error(why.toStdString())
    , reason(why)
    , safetyCopy(copy)
{}

int carryRows(db::Database &database, const QString &from, const QString &to,
              const db::TableDef &def, const QStringList &skip)
{
    const QStringList old = columns(database, from, def.name);
    if (old.isEmpty())
        return 0; // a table the folder lacks comes back empty
    const auto has = [](const QStringList &names, const QString &name) {
        return names.contains(name, Qt::CaseInsensitive);
    };
    QStringList into;
    QStringList values;
    QStringList counters;
    // into and values grow together, so each position of one feeds the same position of the other.
    // Counters wait until the sort order is known.
    for (const db::FieldDef &field : def.fields) {
        if (has(old, field.name) && !has(skip, field.name)) {
            into << quoted(field.name);
            values << quoted(field.name);
        } else if (field.type == db::FieldType::AutoInc) {
            counters << field.name;
        }
    }
    if (into.isEmpty())
        return 0;
    // Numbered afresh, in the order of the old key.
    QStringList order;
    // The old key sets the order even when its field is in skip: old numbers 3, 7, 9 become 1, 2,
    // 3. A key field the old table lacks cannot sort its rows and is passed over.
    if (const db::IndexDef *key = def.primaryKey()) {
        for (const QString &name : key->fields) {
            if (has(old, name))
                order << quoted(name);
        }
    }
    // rowid breaks ties and still gives an order when no key field is left.
    order << s("rowid");
    for (const QString &counter : counters) {
        into << quoted(counter);
        values << s("row_number() over (order by %1)").arg(order.join(s(", ")));
    }
    // One arg call with four texts replaces the markers in a single pass, so a percent sign inside
    // a name is not taken for a marker.
    return database.execSql(s("insert into %1 (%2) select %3 from %4")
                                .arg(table(to, def.name), into.join(s(", ")),
                                     values.join(s(", ")), table(from, def.name)));
}

Outcome run(const QString &base, const QDateTime &now, const Progress &progress)
{
    Outcome outcome;
    const QString data = base + s("\\DATA");
    const QString save = base + s("\\SAVE");
    outcome.safetyCopy = base + s("\\S") + yearend::safetyStamp(now);

    // Everything that follows can be undone from this copy.
    try {
        db::copyDataFolder(data, outcome.safetyCopy);
    } catch (const std::exception &e) {
        // A type of its own, so the caller can tell a rebuild that never began from one that
        // failed.
        throw SafetyCopyFailed(ui::errorText(e));
    }
    advance(progress);

    try {
        // The new tables, empty, in SAVE.
        QDir().mkpath(sys::resolvePath(save));
        {
            // The inner block ends this exclusive connection before school reaches the same
            // folder.
            db::Database saved(s("SAVE"), save);
            saved.setExclusive(true);
            saved.open();
            int made = 0;
            for (const QString &name : tables()) {
                const db::TableDef &def = layout(name);
                // SAVE may still hold the tables of an earlier rebuild, and their rows must not
                // mix with the new ones.
                saved.deleteTable(def.name);
                schema::createTable(saved, def);
                ++made;
                // The first two tables move the gauge one step each and the rest share the step
                // after the loop; the two later loops do the same. In order that makes 1 + 3 + 1 +
                // 3 + 3 + 1 = 12, which must stay equal to gaugeSteps.
                if (made <= 2)
                    advance(progress);
            }
            advance(progress);
            saved.close();
        }

        db::Database school(s("SCHO"), data);
        school.setExclusive(true);
        school.open();
        // The schema name under which this connection reaches SAVE, so one insert can select
        // across the two folders.
        const QString saveSchema = school.folderSchema(save);
        {
            db::Transaction transaction(school);
            // Divs and Classes are not among the rebuilt tables, so they are cleaned in place;
            // Notes and Note_Lig are cleaned before their rows are carried.
            firstCleanUp(school);
            advance(progress);

            int carried = 0;
            for (const QString &name : tables()) {
                carryRows(school, s("main"), saveSchema, layout(name), leftOut(name));
                ++carried;
                if (carried <= 2)
                    advance(progress);
            }
            advance(progress);

            // The old tables go, with their indexes; the new ones take their place.
            int replaced = 0;
            // Must not start before the rows of all the tables are in SAVE, since the copy back
            // reads them from there.
            for (const QString &name : tables()) {
                const db::TableDef &def = layout(name);
                school.deleteTable(def.name);
                schema::createTable(school, def);
                ++replaced;
                if (replaced <= 2)
                    advance(progress);
            }
            advance(progress);
            // Same layout on both sides: SQLite copies the tables and their indexes whole.
            for (const QString &name : tables()) {
                school.execSql(s("insert into main.%1 select * from %2")
                                   .arg(quoted(layout(name).name),
                                        table(saveSchema, layout(name).name)));
            }
            advance(progress);

            cleanUp(school);
            recomputeCopies(school);
            if (progress.reset)
                progress.reset();
            finish(school);
            transaction.commit();
        }
        school.close();
    } catch (const std::exception &e) {
        // Carries the safety copy's folder along, so the caller can name it to the user.
        throw Failed(ui::errorText(e), outcome.safetyCopy);
    }

    // The safety copy goes only once the rebuilt data is stored and sound.
    outcome.integrity = db::integrityCheck(QDir(sys::resolvePath(data)).filePath(s("school.db")));
    // The rebuild is already committed here, so a bad check is reported through the outcome
    // instead of thrown, and the copy is kept.
    if (outcome.integrity != s("ok")) {
        outcome.safetyCopyKept = true;
        return outcome;
    }
    removeFolder(outcome.safetyCopy);
    return outcome;
}

} // namespace shell::rebuild
