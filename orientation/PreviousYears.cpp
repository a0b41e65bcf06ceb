/*
 * Copies third-year averages from the folders of the two previous school years into this year's
 * level-4 lines and records. Each folder is first resolved to a database schema, or listed as
 * missing; then SQL updates run over the usable schemas, older year first. Orientation
 * coefficients and stream scores are renewed in the same transaction, and the counts are returned
 * for the caller's report.
 */
#include "orientation/PreviousYears.h"

#include "orientation/GroupRanking.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"

#include <QFileInfo>

namespace orientation::previous {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The schema of an archive year, empty when its folder or its grades are missing.
QString archiveSchema(db::Database &school, const QString &folder)
{
    // The path is resolved for this platform before testing, because the folder name is built with
    // a backslash.
    const QString local = db::Database::resolvePath(folder);
    if (!QFileInfo(local).isDir() || !QFileInfo::exists(local + s("/school.db")))
        return {};
    QString schema;
    try {
        schema = school.folderSchema(folder);
    } catch (const db::Error &) {
        // A folder that cannot be attached counts as missing, so one bad year does not stop the
        // other from being read.
        return {};
    }
    // The folder is the current data folder itself; its rows are this year's, not an archive.
    if (schema == QLatin1String("main"))
        return {};
    const QVariant tables = school.scalar(
        s("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table'"
          " AND name IN ('Note_Lig', 'Notes') COLLATE NOCASE")
            .arg(schema));
    // Both tables are needed: with Notes alone the count is 1 and the year is treated as missing.
    return tables.toInt() == 2 ? schema : QString();
}

} // namespace

QString archiveFolder(const QString &baseFolder, int ann1, int ann2, int yearsBack)
{
    // Both years move back together: base B with 2023, 2024 and yearsBack 2 gives B\2021-2022.
    return baseFolder + QLatin1Char('\\') + QString::number(ann1 - yearsBack) + QLatin1Char('-')
           + QString::number(ann2 - yearsBack);
}

Fetch fetchThirdYearAverages(db::Database &school, const QString &baseFolder, int ann1,
                             int ann2)
{
    Fetch out;
    // Two years back first, so that the more recent year wins.
    QStringList schemas;
    for (const int back : {2, 1}) {
        const QString folder = archiveFolder(baseFolder, ann1, ann2, back);
        const QString schema = archiveSchema(school, folder);
        if (schema.isEmpty())
            out.missing.append(folder);
        else
            schemas.append(schema);
    }

    db::Transaction transaction = school.transaction();
    const QString fourth = s("SELECT Mat FROM Notes WHERE Niv = 4");
    // A line counts only when its class is also the class of the pupil's Notes record, so lines
    // left from another class are not touched. The same text serves the updates and the count,
    // which keeps them in step.
    const QString lines = s("Note_Lig.Niv = 4 AND Note_Lig.Mat IN (%1)"
                            " AND EXISTS (SELECT 1 FROM Notes N WHERE N.Mat = Note_Lig.Mat"
                            " AND N.Niv = Note_Lig.Niv AND N.NumClass = Note_Lig.NumClass)")
                              .arg(fourth);
    // The archive line is matched on pupil and subject, at level 3. The schema name is filled in
    // for each year.
    const QString archived = s("FROM %1.Note_Lig A WHERE A.Mat = Note_Lig.Mat"
                               " AND A.Matiere = Note_Lig.Matiere AND A.Niv = 3");
    for (const QString &schema : std::as_const(schemas)) {
        const QString from = archived.arg(schema);
        // The EXISTS test keeps values without an archive line; without it the inner SELECT would
        // set them to null. With 12 two years back and 14 last year, 14 stays; with no line last
        // year, 12 stays.
        school.execSql(s("UPDATE Note_Lig SET M3am = (SELECT A.MA %1 LIMIT 1)"
                         " WHERE %2 AND EXISTS (SELECT 1 %1)")
                           .arg(from, lines));
        school.execSql(s("UPDATE Notes SET M3am = (SELECT A.MA FROM %1.Notes A"
                         " WHERE A.Mat = Notes.Mat AND A.Niv = 3 LIMIT 1)"
                         " WHERE Notes.Niv = 4 AND EXISTS (SELECT 1 FROM %1.Notes A"
                         " WHERE A.Mat = Notes.Mat AND A.Niv = 3)")
                           .arg(schema));
    }
    // This runs over all the level-4 lines, even when no archive was found, so the count in lines
    // does not depend on the folders.
    out.lines = school.execSql(
        s("UPDATE Note_Lig SET"
          " Coof_L = coalesce((SELECT C.Coof_L FROM CoofOrio C WHERE C.NumMat = Note_Lig.Matiere),"
          " 0),"
          " Coof_S = coalesce((SELECT C.Coof_S FROM CoofOrio C WHERE C.NumMat = Note_Lig.Matiere),"
          " 0) WHERE ")
        + lines);
    out.sheets = school.scalar(s("SELECT count(*) FROM Notes WHERE Niv = 4")).toInt();
    // The years are joined by OR, so a line found in both archives is counted once.
    QString anyLine, anySheet;
    for (const QString &schema : std::as_const(schemas)) {
        anyLine += (anyLine.isEmpty() ? QString() : s(" OR ")) + s("EXISTS (SELECT 1 %1)")
                                                                     .arg(archived.arg(schema));
        anySheet += (anySheet.isEmpty() ? QString() : s(" OR "))
                    + s("EXISTS (SELECT 1 FROM %1.Notes A WHERE A.Mat = Notes.Mat"
                        " AND A.Niv = 3)")
                          .arg(schema);
    }
    // With no schema the OR text is empty and would make invalid SQL; the found counts then stay
    // 0.
    if (!schemas.isEmpty()) {
        out.linesFound = school.scalar(s("SELECT count(*) FROM Note_Lig WHERE %1 AND (%2)")
                                           .arg(lines, anyLine))
                             .toInt();
        out.sheetsFound = school.scalar(s("SELECT count(*) FROM Notes WHERE Niv = 4 AND (%1)")
                                            .arg(anySheet))
                              .toInt();
    }
    // The stream scores read the lines just changed.
    groups::recomputeScores(school);
    transaction.commit();
    return out;
}

QString missingMessage(const Fetch &fetch)
{
    if (fetch.missing.isEmpty())
        return {};
    return s("لم يوجد مجلد السنة الدراسية %1: لم تؤخذ منه أي نقطة، وبقيت النقاط التي لا مقابل لها"
             " كما كانت.")
        .arg(fetch.missing.join(s(" ، ")));
}

} // namespace orientation::previous
