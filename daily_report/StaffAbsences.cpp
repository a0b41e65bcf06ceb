// The staff's side of the day: teachers absent or late with the classes of their hours, and the
// educational assistants absent.
#include "daily_report/DailyFigures.h"

#include "daily_report/Labels.h"
#include "data/Timetable.h"
#include "platform/db/Db.h"

#include <QHash>

namespace daily_report {

namespace {

// Gives yyyy-MM-dd, whose text order is also date order. The queries rely on this when they
// compare it with the first ten characters of a stored date.
QString iso(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// What covers the day of an absence row: a start on or before it and no end, or an end on or
// after it.
const char *const coversDay = "a.Debut IS NOT NULL AND substr(a.Debut, 1, 10) <= :d"
                              " AND (a.Fin IS NULL OR substr(a.Fin, 1, 10) >= :d)";

// The class or activity of each teacher's hours on a timetable day: the first of his slots at
// that hour in the timetable's order.
QHash<QPair<int, int>, QString> dayTimetable(db::Database &school, int day)
{
    // The hours are limited to 1 to 8 because a line has eight class cells. The ordering decides
    // which slot wins when a teacher has several at one hour, so it must stay in step with the
    // loop below.
    db::Query query(&school, QStringLiteral(
        "SELECT ProfMat, H, Tp, Niv, Numclass FROM XTmp"
        " WHERE J = :j AND NumMat <= 1000 AND H BETWEEN 1 AND 8"
        " ORDER BY ProfMat, Niv, Numclass, GROUPE, Num"));
    query.setParam(QStringLiteral("j"), day);
    query.open();
    QHash<QPair<int, int>, QString> timetable;
    for (query.first(); !query.eof(); query.next()) {
        const QPair<int, int> key{int(query.field(0).asInteger()),
                                  int(query.field(1).asInteger())};
        // QHash::insert() would replace the earlier entry, so later slots of the same teacher and
        // hour are skipped to keep the first.
        if (timetable.contains(key))
            continue;
        timetable.insert(key, slotClass(int(query.field(2).asInteger()),
                                    int(query.field(3).asInteger()),
                                    int(query.field(4).asInteger())));
    }
    return timetable;
}

// One database row before merging. ticked[k] stands for hour k + 1, and wholeDay makes all eight
// hours count whatever is ticked.
struct Row
{
    TeacherLine line;
    bool wholeDay = false;
    std::array<bool, 8> ticked = {};
};

// Rows of the teachers' absences covering the day, then of their lateness on the day; each
// teacher's rows of one kind together, the earliest first.
QList<Row> teacherRows(db::Database &school, const QDate &date)
{
    // A subquery limited to one row, not a join: several subjects with the same number would
    // otherwise repeat the absence row, and a teacher without a subject would drop out.
    const QString subject = QStringLiteral(
        "(SELECT m.NomAr FROM Matieres m WHERE m.NumMat = p.Nummat ORDER BY m.\"Order\" LIMIT 1)");
    const QString hours = QStringLiteral("a.H1, a.H2, a.H3, a.H4, a.H5, a.H6, a.H7, a.H8");
    QList<Row> rows;
    {
        // The fields are read by position below, so a column added or moved here shifts the
        // indexes: 0 to 8 are the texts and dates, and the hours start at 9.
        db::Query query(&school,
                        QStringLiteral("SELECT p.Mat, p.Nom, p.Prenom, ") + subject
                            + QStringLiteral(", a.Debut, a.Fin, a.Type, a.Dure, a.Unit, ") + hours
                            + QStringLiteral(" FROM Absences a JOIN personns p ON p.Mat = a.Mat"
                                             " WHERE p.Nature = 1 AND ")
                            + QString::fromLatin1(coversDay)
                            + QStringLiteral(" ORDER BY p.Mat, a.Debut, a.Num"));
        // This one parameter serves both places where coversDay uses :d.
        query.setParam(QStringLiteral("d"), iso(date));
        query.open();
        for (query.first(); !query.eof(); query.next()) {
            Row row;
            row.line.mat = int(query.field(0).asInteger());
            row.line.tp = AbsenceKind;
            row.line.nom = query.field(1).asString();
            row.line.prenom = query.field(2).asString();
            row.line.matiere = query.field(3).asString();
            const QDate debut = query.field(4).asDate();
            const QDate fin = query.field(5).asDate();
            row.line.type = query.field(6).asString();
            row.line.dure = query.field(7).asString();
            row.line.unit = query.field(8).asString();
            // Several days: the whole day is lost; one day, or still running: the hours ticked.
            row.wholeDay = fin.isValid() && fin != debut;
            for (int k = 0; k < 8; ++k)
                row.ticked[size_t(k)] = query.field(9 + k).asBoolean();
            rows.append(row);
        }
    }
    {
        // Lateness belongs to a single day, so the date is tested for equality and wholeDay stays
        // false. With no Debut, Fin or Type selected, the hours start at field 6 instead of 9.
        db::Query query(&school,
                        QStringLiteral("SELECT p.Mat, p.Nom, p.Prenom, ") + subject
                            + QStringLiteral(", a.Dure, a.Unit, ") + hours
                            + QStringLiteral(" FROM Retards a JOIN personns p ON p.Mat = a.Mat"
                                             " WHERE p.Nature = 1"
                                             " AND substr(a.DRetard, 1, 10) = :d"
                                             " ORDER BY p.Mat, a.Num"));
        query.setParam(QStringLiteral("d"), iso(date));
        query.open();
        for (query.first(); !query.eof(); query.next()) {
            Row row;
            row.line.mat = int(query.field(0).asInteger());
            row.line.tp = LatenessKind;
            row.line.nom = query.field(1).asString();
            row.line.prenom = query.field(2).asString();
            row.line.matiere = query.field(3).asString();
            row.line.dure = query.field(4).asString();
            row.line.unit = query.field(5).asString();
            // This query selects no type, so the text is made from the length and its unit: "15"
            // and "min" give "15 min".
            row.line.type = row.line.dure + QLatin1Char(' ') + row.line.unit;
            for (int k = 0; k < 8; ++k)
                row.ticked[size_t(k)] = query.field(6 + k).asBoolean();
            rows.append(row);
        }
    }
    return rows;
}

} // namespace

// Merges the rows of teacherRows() into one line per teacher and kind, then fills the class cells
// from the day's timetable. Lines come out in the order their first rows were read, so all
// absences stand before all lateness, and a teacher with both gets two lines.
QList<TeacherLine> teacherLines(db::Database &school, const QDate &date)
{
    const QHash<QPair<int, int>, QString> timetable = dayTimetable(school, data::timetableDay(date));
    QList<TeacherLine> lines;
    // Holds positions in lines, not pointers, because append() may move the elements.
    QHash<QPair<int, QString>, qsizetype> lineOf;
    for (const Row &row : teacherRows(school, date)) {
        // Two rows of one teacher and kind make one line: its first row's texts, the hours of
        // both.
        const QPair<int, QString> key{row.line.mat, row.line.tp};
        auto found = lineOf.constFind(key);
        if (found == lineOf.constEnd()) {
            // The size before the append is the position the new line is about to take.
            found = lineOf.insert(key, lines.size());
            lines.append(row.line);
        }
        // This reference is good only until the next append, so it is taken afresh for each row.
        TeacherLine &line = lines[*found];
        for (int k = 0; k < 8; ++k) {
            if (!row.wholeDay && !row.ticked[size_t(k)])
                continue;
            QString &cell = line.classes[size_t(k)];
            // A filled cell is kept, and an hour with no timetable slot stays empty even when the
            // teacher is away. If teacher 12 has hour 3 ticked in one row and hours 3 and 5 in
            // another, the keys {12, 3} and {12, 5} fill classes[2] and classes[4].
            if (cell.isEmpty())
                cell = timetable.value({row.line.mat, k + 1});
        }
    }
    return lines;
}

// Gives one row per assistant even when several absences cover the day: the subquery picks the
// earliest start, then the lowest Num. With absences from 1 to 10 March and from 5 to 6 March, 5
// March yields the first. The subquery repeats the coversDay test for its own alias, so the two
// must be changed together. The caller has to bind :d before opening the query.
QString assistantAbsencesSql()
{
    return QStringLiteral(
               "SELECT p.Mat, p.Nom, p.Prenom, p.Nummat, a.Debut, a.Fin, a.Unit, a.Justif,"
               " a.Dicision, a.Type, a.TP, a.H1, a.H2, a.H3, a.H4, a.H5, a.H6, a.H7, a.H8"
               " FROM Absences a JOIN personns p ON p.Mat = a.Mat"
               " WHERE p.Nature = 2 AND p.Profess >= 11 AND p.Profess <= 13 AND ")
           + QString::fromLatin1(coversDay)
           + QStringLiteral(
               " AND a.Num = (SELECT b.Num FROM Absences b WHERE b.Mat = a.Mat"
               " AND b.Debut IS NOT NULL AND substr(b.Debut, 1, 10) <= :d"
               " AND (b.Fin IS NULL OR substr(b.Fin, 1, 10) >= :d)"
               " ORDER BY b.Debut, b.Num LIMIT 1)"
               " ORDER BY p.Mat");
}

QList<AssistantAbsence> assistantAbsences(db::Database &school, const QDate &date)
{
    db::Query query(&school, assistantAbsencesSql());
    query.setParam(QStringLiteral("d"), iso(date));
    query.open();
    QList<AssistantAbsence> absences;
    for (query.first(); !query.eof(); query.next()) {
        AssistantAbsence absence;
        // Fields are read by name here, so the column order of the SQL can change without touching
        // this loop.
        absence.mat = int(query.field(QStringLiteral("Mat")).asInteger());
        absence.nom = query.field(QStringLiteral("Nom")).asString();
        absence.prenom = query.field(QStringLiteral("Prenom")).asString();
        absence.debut = query.field(QStringLiteral("Debut")).asDate();
        absence.fin = query.field(QStringLiteral("Fin")).asDate();
        absence.justif = query.field(QStringLiteral("Justif")).asString();
        absence.dicision = query.field(QStringLiteral("Dicision")).asString();
        absence.type = query.field(QStringLiteral("Type")).asString();
        absence.tp = int(query.field(QStringLiteral("TP")).asInteger());
        absences.append(absence);
    }
    return absences;
}

} // namespace daily_report
