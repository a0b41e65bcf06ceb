/*
 * Carries out the steps that close a school year: counting the decisions, archiving, promoting the
 * pupils and emptying the yearly tables. promote() and openNewYear() commit a row in FinAnnee
 * together with their changes, and archiveYear() adds one once its archive exists. isDone() reads
 * those rows, but the steps don't call it themselves, so the caller has to. promote() must come
 * before openNewYear(), which empties the Notes table holding the decisions.
 */
#include "shell/YearEnd.h"

#include "data/Data1.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/TableDef.h"
#include "shell/DataCopies.h"
#include "shell/Main1.h"

#include <QDir>

namespace yearend {

// Empty unless set. Whatever it throws leaves the step before its commit().
std::function<void(const QString &where)> checkpoint;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The SQL in record(), isDone() and savedYearFolder() spells this name out, so a change here has
// to be made there too.
const char *const stepsTable = "FinAnnee";

void reached(const char *where)
{
    if (checkpoint)
        checkpoint(s(where));
}

// The record of the steps done, made on first use: a data folder of any age gets it.
void ensureStepsTable(db::Database &school)
{
    if (school.tableExists(s(stepsTable)))
        return;
    db::TableDef def;
    def.name = s(stepsTable);
    def.fields = {{s("Ann1"), db::FieldType::Short, 0},
                  {s("Etape"), db::FieldType::Short, 0},
                  {s("Fait"), db::FieldType::Date, 0},
                  {s("Dossier"), db::FieldType::Alpha, 255}};
    school.createTable(def);
}

// Called inside the caller's transaction, so the row is stored with the step or not at all. An
// empty folder becomes null, which savedYearFolder() skips.
void record(db::Database &school, int ann1, Step step, const QString &folder = {})
{
    ensureStepsTable(school);
    school.execSql(s("insert into FinAnnee (Ann1, Etape, Fait, Dossier) values (:a, :e, :f, :d)"),
                   {{s("a"), ann1},
                    {s("e"), int(step)},
                    {s("f"), QDateTime::currentDateTime().toString(s("yyyy-MM-dd hh:mm:ss"))},
                    {s("d"), folder.isEmpty() ? QVariant() : QVariant(folder)}});
}

int removeRows(db::Database &school, const char *table, const char *where)
{
    return school.execSql(s("delete from %1 where %2").arg(s(table), s(where)));
}

// The results records of a level with a decision, as a filter of Eleves and Notes.
QString decided(int level, const char *decision)
{
    // The decision brings its own operator: level 4 with ">0" gives "Niv=4 and N_DesConsProf>0". A
    // null decision matches no such filter.
    return s("Niv=%1 and N_DesConsProf%2").arg(level).arg(s(decision));
}

} // namespace

int schoolYear(db::Database &school)
{
    return school.scalar(s("select Ann1 from Societe")).toInt();
}

bool isDone(db::Database &school, int ann1, Step step)
{
    if (!school.tableExists(s(stepsTable)))
        return false;
    return school
               .scalar(s("select count(*) from FinAnnee where Ann1=:a and Etape=:e"),
                       {{s("a"), ann1}, {s("e"), int(step)}})
               .toInt()
           > 0;
}

QString savedYearFolder(db::Database &school)
{
    if (!school.tableExists(s(stepsTable)))
        return {};
    // record() writes Fait as yyyy-MM-dd hh:mm:ss, which sorts by time even as text; the newest
    // save wins, whatever its school year.
    return school
        .scalar(s("select Dossier from FinAnnee where Etape=:e and Dossier is not null "
                  "order by Fait desc limit 1"),
                {{s("e"), int(Step::Save)}})
        .toString();
}

int removeBrokenRows(db::Database &school)
{
    db::Transaction transaction(school);
    int found = removeRows(school, "Divs", "Niv is null");
    found += removeRows(school, "Classes", "Niv is null or Numclass is null");
    // In SQL, "not in" a list that holds a null is never true, so without the inner "is not null"
    // one pupil lacking a Mat would keep every orphan row in place.
    const char *noPupil = "Mat not in (select Mat from Eleves where Mat is not null)";
    found += removeRows(school, "Notes", "Mat is null or Niv is null or NumClass is null");
    found += removeRows(school, "Notes", noPupil);
    found += removeRows(school, "Note_Lig",
                        "Mat is null or Niv is null or NumClass is null or Matiere is null");
    found += removeRows(school, "Note_Lig", noPupil);
    transaction.commit();
    return found;
}

void countDecisions(db::Database &school)
{
    db::Transaction transaction(school);
    removeBrokenRows(school);
    // The subquery is tied to the Divs row being updated, so each level counts its own Notes rows.
    // A null or 0 decision falls in none of the three counts.
    const auto count = [](const char *decision) {
        return s("(select count(*) from Notes n where n.Niv=Divs.Niv and n.N_DesConsProf%1)")
            .arg(s(decision));
    };
    school.execSql(s("update Divs set Pass=%1, Redoub=%2, Renv=%3")
                       .arg(count("=1"), count("=2"), count(">=3")));
    // A separate statement, since an update reads the old values of the columns it sets. With 20,
    // 4 and 1, Finich becomes 25.
    school.execSql(s("update Divs set Finich=Pass+Redoub+Renv"));
    school.execSql(s("update Divs set Passage=1 where Pass+Redoub+Renv+Finich=0"));
    transaction.commit();
}

QString archiveStamp(const QDateTime &now)
{
    return now.toString(s("yyyy-MM-dd-hh-mm"));
}

// 2 July 2020 at 14:05 gives 2-7-14-5.
QString safetyStamp(const QDateTime &now)
{
    return now.toString(s("d-M-h-m"));
}

QString archiveYear(db::Database &school, const QString &base, const QString &yearFolder,
                    const QDateTime &now)
{
    const QString archive = shell::archiveDataFolder(
        base + s("\\Cloture\\") + archiveStamp(now), base + s("\\DATA"));
    const int ann1 = schoolYear(school);
    db::Transaction transaction(school);
    record(school, ann1, Step::Save, yearFolder);
    transaction.commit();
    return archive;
}

// Applies the decisions in Notes from level 4 down, and the order matters: a pupil promoted from 3
// to 4 takes his decision 1 along, so if level 4 came later, leave() would delete him. Going down,
// each level is dealt with before the newcomers arrive, and nobody moves twice.
Promotion promote(TData1 &d, TMain1 &main)
{
    db::Database &school = d.Data;
    Promotion result;
    const int ann1 = schoolYear(school);
    db::Transaction transaction(school);

    // The level is taken from Notes, not Eleves. That is why leave() and moveUp() change Eleves
    // first: once Notes has changed, the filter no longer finds these pupils.
    const auto pupilsOf = [](const QString &filter) {
        return s("Mat in (select Mat from Notes where %1)").arg(filter);
    };
    // The photo names are read before the rows that hold them go. The files aren't touched here,
    // since a rollback could not bring them back.
    const auto leave = [&](const QString &filter) {
        db::Query photos(&school, s("select Photo from Eleves where ") + pupilsOf(filter)
                                      + s(" and Photo is not null"));
        photos.open();
        for (photos.first(); !photos.eof(); photos.next())
            result.photos << photos.field(0).asString();
        photos.close();
        result.leaving += school.execSql(s("delete from Eleves where ") + pupilsOf(filter));
        school.execSql(s("delete from Notes where ") + filter);
    };
    const auto repeat = [&](const QString &filter, const QString &label) {
        result.repeating += school.execSql(
            s("update Eleves set Redoublant='نعم', ReClass=%1 where ").arg(label)
            + pupilsOf(filter));
    };
    const auto moveUp = [&](int level, const QString &filter) {
        result.promoted += school.execSql(
            s("update Eleves set Niv=%1, Redoublant='لا', ReClass=null where ").arg(level + 1)
            + pupilsOf(filter));
        school.execSql(s("update Notes set Niv=%1 where ").arg(level + 1) + filter);
    };
    // Evaluated on the pupil's own row: level 2, class 3 gives 2.م.3. Without ifnull, a missing
    // class would turn the whole label into null.
    const QString ownLabel = s("Niv || '.م.' || ifnull(NumClass, 0)");

    // Level 4: repeaters stay, the others leave the school; a pupil whose council decided
    // nothing (no code, 0 or a negative code) stays as he is, as at every other level.
    leave(decided(4, ">0") + s(" and N_DesConsProf<>2"));
    result.repeating += school.execSql(
        s("update Eleves set Niv=4, Redoublant='نعم', ReClass='4.م.' || ifnull(NumClass, 0) "
          "where ")
        + pupilsOf(decided(4, "=2")));
    for (int level = 3; level >= 1; --level) {
        moveUp(level, decided(level, "=1"));
        repeat(decided(level, "=2"), ownLabel);
        leave(decided(level, ">2"));
        if (level == 2)
            reached("promotion");
    }

    // Each of levels 1 to 3 takes at least as many classes as the next level (the data module
    // makes the missing classes), all four read before any change.
    QList<int> classes;
    // The list counts from 0, so classes[level] is the next level's number and classes[level - 1]
    // the level's own. With 5, 6, 4 and 7, level 1 gets 6, level 2 keeps 6 and level 3 gets 7;
    // level 2 is compared with the old 4, not the new 7.
    for (int level = 1; level <= 4; ++level) {
        classes << school.scalar(s("select Div from Divs where Niv=:n"), {{s("n"), level}})
                       .toInt();
    }
    d.Divs.setFilter(QString());
    d.Divs.refresh();
    for (int level = 1; level <= 3; ++level) {
        if (classes[level] <= classes[level - 1])
            continue;
        if (!d.Divs.locate(s("Niv"), level))
            continue;
        d.Divs.edit();
        d.Divs.field(s("Div")).setAsInteger(classes[level]);
        d.Divs.post();
    }
    // Run after the moves, so that it works on the new levels, and before the commit, so that a
    // failure undoes the promotion too.
    main.CalculeNormale();
    record(school, ann1, Step::Promotion);
    transaction.commit();
    return result;
}

void openNewYear(db::Database &school)
{
    // The yearly tables, in the order the office empties them.
    static const char *const yearly[] = {
        "Notes",    "Note_Lig", "Entrees", "Sorties", "Diciplin",  "Abs",      "Avis",
        "XTmp",     "XTmp2",    "XTmp3",   "QUENIL",  "HSup",      "HPerdus",  "HPerdus2",
        "Qnl_Ligne", "Sante",   "Absences", "Retards", "BEF",      "Affect",   "Affect2"};
    // Read now because the update below advances Ann1; read later, the step would be recorded
    // under the new year.
    const int ann1 = schoolYear(school);
    db::Transaction transaction(school);
    int emptied = 0;
    for (const char *table : yearly) {
        if (!school.tableExists(s(table)))
            continue;
        school.emptyTable(s(table));
        // Counts only the tables that exist; with all of them present, the tenth is XTmp3.
        if (++emptied == 10)
            reached("new year");
    }
    school.execSql(s("update Societe set Ann1=Ann1+1, Ann2=Ann2+1"));
    school.execSql(s("update Eleves set Ordre=null"));
    record(school, ann1, Step::NewYear);
    transaction.commit();
}

} // namespace yearend
