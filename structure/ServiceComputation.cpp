/*
 * Recomputes the teaching service of the selected subjects and their teachers and stores it in
 * Matieres, personns and Affect. computeService opens a transaction and runs one Computation,
 * which loads the tables into memory and then takes the subjects in order. computeSubject calls
 * computeTeacher for each teacher listed under the subject and writes the subject's row at once.
 * Changed assignments and computed teachers are written after the last subject, and the subject
 * totals come at the end because their SQL sums the teacher rows just stored.
 */
#include "structure/ServiceComputation.h"

#include "data/PupilRules.h"
#include "data/StructureRules.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QHash>
#include <QVariant>

#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace structure {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Keeps null apart from 0: a null service due is later filled from the subject, while a stored 0
// is left alone.
std::optional<double> optFloat(const db::Field &field)
{
    if (field.isNull())
        return std::nullopt;
    return field.asFloat();
}

std::optional<qint64> optInt(const db::Field &field)
{
    if (field.isNull())
        return std::nullopt;
    return field.asInteger();
}

// The way back from optFloat and optInt: an empty optional becomes an empty QVariant, so a missing
// value is not written as 0.
template <typename T>
QVariant toVariant(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// The callback receives the query standing on a row and reads fields by position, so the column
// order of each SELECT must match the indexes used in its callback.
template <typename Each>
void readRows(db::Database &database, const QString &sql, Each each)
{
    db::Query query(&database, sql);
    query.open();
    for (query.first(); !query.eof(); query.next())
        each(query);
    query.close();
}

// One row of Matieres. A code can have several rows told apart by their order, so updates go by
// rowId and not by code.
struct Subject
{
    qint64 rowId = 0;
    std::optional<qint64> code;
    qint64 order = 0;
    std::optional<double> p6;
    std::optional<double> hours[4]; // A1 to A4
    double hdut = 0;
    qint64 rNombre = 0;
    qint64 rAutre = 0;
};

// One row of personns with its results. The optional members can end up null in the table;
// computed marks the teachers reached by the run, and the others are not written.
struct Teacher
{
    qint64 mat = 0;
    std::optional<qint64> nummat;
    std::optional<qint64> nummat2;
    QString ncl;
    std::optional<double> maxdut;
    std::optional<qint64> rNombre;
    std::optional<qint64> rAutre;
    double realise = 0;
    std::optional<double> hplus;
    std::optional<double> hmoin;
    QString affect;
    QString affect2;
    qint64 eleve = 0;
    bool computed = false;
};

// One row of Affect. Its hours may be replaced during the run; changed then makes writeAssignments
// store it.
struct Assignment
{
    qint64 rowId = 0;
    std::optional<qint64> niv;
    std::optional<qint64> numClass;
    std::optional<qint64> numMat;
    std::optional<double> heures;
    bool changed = false;
};

// The levels below 10 are classes; a duty kind's accumulator by its level.
enum Accumulator { D1, D2, D3, D4, D5, D68, D9, Duties, None = -1 };

// 6000 and 8000 share one accumulator. A level without a case, such as 7000, gives None: its hours
// still count in the teacher's total but in no duty column.
Accumulator dutyAccumulator(qint64 niv)
{
    switch (niv) {
    case 1000: return D1;
    case 2000: return D2;
    case 3000: return D3;
    case 4000: return D4;
    case 5000: return D5;
    case 6000:
    case 8000: return D68;
    case 9000: return D9;
    default: return None;
    }
}

// For these codes one hour is taken off each line of more than 35 pupils before computeTeacher
// tests the total against 10.
bool isLargeClassSubject(qint64 code)
{
    return code == 10 || code == 40 || code == 60 || code == 70;
}

// Stands for null in the map keys. Being the smallest qint64, it sorts before the real values, so
// lines without a level come first in the teacher's text.
constexpr qint64 noKey = std::numeric_limits<qint64>::min();

// Holds the state of a single run. Database and options are kept by reference and must outlive the
// object.
class Computation
{
public:
    Computation(db::Database &database, const ServiceOptions &options)
        : m_db(database)
        , m_options(options)
    {
    }

    ServiceSummary run()
    {
        load();
        ServiceSummary summary;
        // Counts subject and teacher pairs, not teachers: someone listed under two subjects counts
        // twice. computeSubject advances the progress once per pair in the same way, so the last
        // step equals this total.
        if (m_options.started) {
            int total = 0;
            for (const Subject &subject : m_subjects) {
                if (takes(subject))
                    for (const Teacher &teacher : m_teachers)
                        total += listed(subject, teacher) ? 1 : 0;
            }
            m_options.started(total);
        }
        for (const Subject &subject : m_subjects) {
            if (!takes(subject))
                continue;
            computeSubject(subject);
            ++summary.subjects;
        }
        // Assignments wait until here because a later subject can still change rows of a teacher
        // already computed.
        writeAssignments();
        for (const Teacher &teacher : m_teachers) {
            if (!teacher.computed)
                continue;
            writeTeacher(teacher);
            ++summary.teachers;
        }
        writeSubjectTotals();
        return summary;
    }

private:
    bool takes(const Subject &subject) const
    {
        // The empty reference row is no subject: its teachers would be every teacher
        // without a second subject (0), each given its empty service due.
        return subject.code.value_or(0) != 0 && subject.order <= m_options.maxOrder;
    }

    // The main subject is matched through P6 and the second one through the code. A teacher who
    // fits both ways is still taken once for the row.
    static bool listed(const Subject &subject, const Teacher &teacher)
    {
        return (subject.p6 && teacher.nummat && double(*teacher.nummat) == *subject.p6)
               || (subject.code && teacher.nummat2 && *teacher.nummat2 == *subject.code);
    }

    void load()
    {
        // The order decides results for a teacher listed under several subjects: each pass of
        // computeTeacher overwrites the previous one, except for values it fills only when they
        // are null.
        readRows(m_db,
                 s("SELECT rowid AS Rid, NumMat, \"Order\" AS Ord, P6, A1, A2, A3, A4, Hdut, "
                   "R_nombre, R_autre FROM Matieres ORDER BY NumMat, \"Order\", rowid"),
                 [this](db::Query &q) {
                     Subject subject;
                     subject.rowId = q.field(0).asInteger();
                     subject.code = optInt(q.field(1));
                     subject.order = q.field(2).asInteger();
                     subject.p6 = optFloat(q.field(3));
                     for (int level = 0; level < 4; ++level)
                         subject.hours[level] = optFloat(q.field(4 + level));
                     subject.hdut = q.field(8).asFloat();
                     subject.rNombre = q.field(9).asInteger();
                     subject.rAutre = q.field(10).asInteger();
                     m_subjects.push_back(subject);
                 });
        readRows(m_db,
                 s("SELECT Mat, Nummat, Nummat2, NCL, Maxdut, R_nombre, R_autre, Realise, "
                   "Hplus, Hmoin FROM personns ORDER BY rowid"),
                 [this](db::Query &q) {
                     Teacher teacher;
                     teacher.mat = q.field(0).asInteger();
                     teacher.nummat = optInt(q.field(1));
                     teacher.nummat2 = optInt(q.field(2));
                     teacher.ncl = q.field(3).asString();
                     teacher.maxdut = optFloat(q.field(4));
                     teacher.rNombre = optInt(q.field(5));
                     teacher.rAutre = optInt(q.field(6));
                     m_teachers.push_back(teacher);
                 });
        readRows(m_db,
                 s("SELECT rowid AS Rid, NumProf, Niv, NumClass, NumMat, Heures FROM Affect "
                   "ORDER BY rowid"),
                 [this](db::Query &q) {
                     Assignment row;
                     row.rowId = q.field(0).asInteger();
                     row.niv = optInt(q.field(2));
                     row.numClass = optInt(q.field(3));
                     row.numMat = optInt(q.field(4));
                     row.heures = optFloat(q.field(5));
                     // Rows without a teacher are filed under noKey, which keeps them away from a
                     // teacher whose Mat is 0.
                     const qint64 teacher = q.field(1).isNull() ? noKey : q.field(1).asInteger();
                     // Stores positions in m_assignments, so that vector must not be sorted or
                     // shortened after loading.
                     m_rowsOf[teacher].push_back(int(m_assignments.size()));
                     m_assignments.push_back(row);
                 });
        // Classes without pupils have no entry here; the lookup in computeTeacher then yields 0.
        readRows(m_db,
                 s("SELECT Niv, NumClass, COUNT(Mat) FROM Eleves "
                   "WHERE Niv IS NOT NULL AND NumClass IS NOT NULL GROUP BY Niv, NumClass"),
                 [this](db::Query &q) {
                     m_pupils.insert({q.field(0).asInteger(), q.field(1).asInteger()},
                                     q.field(2).asInteger());
                 });
        // When a level occurs more than once, its first row wins.
        readRows(m_db, s("SELECT Niv, Div FROM Divs ORDER BY Niv"), [this](db::Query &q) {
            if (!q.field(0).isNull() && !m_classes.contains(q.field(0).asInteger()))
                m_classes.insert(q.field(0).asInteger(), q.field(1).asInteger());
        });
    }

    // Adds up what the listed teachers deliver and sets it beside the hours the subject needs.
    // Levels and duties are gathered from all rows of those teachers, whichever subject the rows
    // name.
    void computeSubject(const Subject &subject)
    {
        double levels[4] = {0, 0, 0, 0};
        double duties[Duties] = {0, 0, 0, 0, 0, 0, 0};
        double delivered = 0;
        for (Teacher &teacher : m_teachers) {
            if (!listed(subject, teacher))
                continue;
            computeTeacher(subject, teacher, levels, duties);
            delivered += teacher.realise;
            if (m_options.progress)
                m_options.progress(++m_done);
        }

        const double hours[4] = {subject.hours[0].value_or(0), subject.hours[1].value_or(0),
                                 subject.hours[2].value_or(0), subject.hours[3].value_or(0)};
        QVariantMap row{{s("rid"), subject.rowId}};
        for (int level = 1; level <= 4; ++level) {
            // Need of a level: Div times the subject's hours. With Div 3 and 4.5 hours the result
            // is 13.5; a level missing from Divs gives 0.
            row.insert(s("r%1").arg(level), double(m_classes.value(level)) * hours[level - 1]);
        }
        const char *dutyNames[Duties] = {"d1", "d2", "d3", "d4", "d5", "d68", "d9"};
        for (int k = 0; k < Duties; ++k)
            row.insert(s(dutyNames[k]), duties[k]);
        row.insert(s("srealise"), delivered);
        // Class hours plus, for a first row, the duties. D9 is stored in R9 but stays out of this
        // sum: levels of 20, D1 of 2 and D9 of 1 give 22.
        double moyen = levels[0] + levels[1] + levels[2] + levels[3];
        if (subject.order <= 1)
            moyen += duties[D1] + duties[D2] + duties[D3] + duties[D4] + duties[D5] + duties[D68];
        row.insert(s("moyen"), moyen);
        m_db.execSql(s("UPDATE Matieres SET Niv1 = 1, Niv2 = 2, Niv3 = 3, Niv4 = 4, R1 = :r1, "
                       "R2 = :r2, R3 = :r3, R4 = :r4, R1000 = :d1, R2000 = :d2, R3000 = :d3, "
                       "R4000 = :d4, R5000 = :d5, R6000 = :d68, R9 = :d9, SRealise = :srealise, "
                       "Moyen = :moyen WHERE rowid = :rid"),
                     row);
    }

    // Computes one teacher for one subject: aligns the class hours with the subject, groups the
    // rows into lines, then derives the totals, the reductions and the difference from the service
    // due. It also adds to the caller's levels and duties, which belong to the subject and run on
    // from teacher to teacher.
    void computeTeacher(const Subject &subject, Teacher &teacher, double levels[4],
                        double duties[Duties])
    {
        const std::vector<int> &rows = m_rowsOf[teacher.mat];
        // The subject's hours of each level go to every class row of this subject: the rows
        // follow the subject table, whatever was typed into them.
        for (int index : rows) {
            if (!m_options.subjectHours)
                break;
            Assignment &row = m_assignments[size_t(index)];
            // Duty rows and rows of other subjects keep their own hours. The code cannot be empty
            // here, because takes() has let the subject through.
            if (!row.niv || *row.niv < 1 || *row.niv > 4 || row.numMat != subject.code)
                continue;
            const std::optional<double> &hours = subject.hours[*row.niv - 1];
            // An empty hour value in the subject empties the row as well. Rows that already agree
            // stay unmarked, which spares them an update.
            if (row.heures != hours) {
                row.heures = hours;
                row.changed = true;
            }
        }

        // One line per level, class and subject of all the teacher's rows.
        struct Line
        {
            double hours = 0;
            bool keyed = true;
        };
        // The map merges rows with the same key and sorts the lines by level, class and subject.
        // Two rows of level 2, class 1, subject 10 with 3 and 2 hours become one line of 5.
        std::map<std::tuple<qint64, qint64, qint64>, Line> lines;
        for (int index : rows) {
            const Assignment &row = m_assignments[size_t(index)];
            Line &line = lines[{row.niv.value_or(noKey), row.numClass.value_or(noKey),
                                row.numMat.value_or(noKey)}];
            // Rows sharing a key agree on which parts are null, so setting this again for a merged
            // row changes nothing.
            line.keyed = row.niv && row.numClass && row.numMat;
            line.hours += row.heures.value_or(0);
        }

        double realise = 0;
        qint64 pupils = 0;
        double large = 0;
        QString text;
        QString text2;
        for (const auto &[key, line] : lines) {
            const auto [niv, numClass, numMat] = key;
            Q_UNUSED(numMat);
            // A line lacking level, class or subject still appears in the text, but adds neither
            // pupils nor hours.
            const qint64 count = line.keyed ? m_pupils.value({niv, numClass}) : 0;
            const double hours = line.keyed ? line.hours : 0;
            // A duty word takes precedence; only a level without one is written as a class.
            QString classText = niv == noKey ? QString() : data::dutyWord(niv);
            if (classText.isEmpty() && niv != noKey)
                classText = data::classText(int(niv), int(numClass == noKey ? 0 : numClass));
            pupils += count;
            if (m_options.alignedLines) {
                const bool isClass = niv >= 1 && niv <= 4;
                text += alignedServiceLine(classText, isClass ? numClass : 0, isClass, count,
                                           hours);
            } else {
                text += serviceLine(classText, count, hours);
            }
            text2 += classText + s("  ");
            realise += hours;
            if (niv >= 1 && niv <= 4) {
                levels[niv - 1] += hours;
            } else if (const Accumulator duty = dutyAccumulator(niv); duty != None) {
                duties[duty] += hours;
                // The duties of a subject's further rows count for its first row only.
                if (subject.order > 1)
                    duties[duty] = 0;
            }
            // Only classes above 35 pupils count towards the reduction. Five hours with 36 pupils
            // add 5, or 4 for a subject such as 10; with 35 pupils they add nothing.
            if (count > 35)
                large += hours - (subject.code && isLargeClassSubject(*subject.code) ? 1.0 : 0.0);
        }

        // Only a null is filled from the subject, so a value already stored, or set under an
        // earlier subject, stays. rNombre below is worked out afresh on each pass.
        if (!teacher.maxdut)
            teacher.maxdut = subject.hdut;
        if (!teacher.rAutre)
            teacher.rAutre = subject.rAutre;
        // The reduction needs at least 10 large-class hours: three lines counting 4 each reach 12
        // and earn it, two reach 8 and give 0.
        teacher.rNombre = large >= 10.0 ? subject.rNombre : 0;
        if (subject.code == 20 || subject.code == 30)
            teacher.rNombre = 0;
        // Assigned, not added: the total already covers all the teacher's rows, so a second
        // subject must not count them again.
        teacher.realise = realise;
        teacher.affect = text;
        teacher.affect2 = text2.left(255);
        teacher.eleve = pupils;
        // The service due less both reductions. With 18 due and reductions of 1 and 2, net is 15:
        // 17 hours done give hplus 2, and 13 give hmoin 2.
        const double net = teacher.maxdut.value_or(0)
                           - double(teacher.rNombre.value_or(0) + teacher.rAutre.value_or(0));
        if (realise > net) {
            teacher.hplus = realise - net;
            teacher.hmoin.reset();
        } else {
            teacher.hplus.reset();
            teacher.hmoin = net - realise;
        }
        // An exact match leaves both differences null; without this step the branch above would
        // store an hmoin of 0.
        if (realise == net) {
            teacher.hplus.reset();
            teacher.hmoin.reset();
        }
        // Teachers with this code keep their hours, texts and pupil count but have no due,
        // reductions or differences. Their nulls add nothing to the sums in writeSubjectTotals.
        if (teacher.ncl == QLatin1String("99")) {
            teacher.maxdut.reset();
            teacher.rNombre.reset();
            teacher.rAutre.reset();
            teacher.hplus.reset();
            teacher.hmoin.reset();
        }
        teacher.computed = true;
    }

    void writeAssignments()
    {
        for (const Assignment &row : m_assignments) {
            if (!row.changed)
                continue;
            m_db.execSql(s("UPDATE Affect SET Heures = :h WHERE rowid = :rid"),
                         {{s("h"), toVariant(row.heures)}, {s("rid"), row.rowId}});
        }
    }

    // Finds the row by Mat, unlike the other updates, which use rowid. Empty texts are passed as
    // an empty QVariant, not as an empty string.
    void writeTeacher(const Teacher &teacher)
    {
        m_db.execSql(s("UPDATE personns SET Maxdut = :maxdut, R_nombre = :rnombre, "
                       "R_autre = :rautre, Realise = :realise, Hplus = :hplus, Hmoin = :hmoin, "
                       "Affect = :affect, Affect2 = :affect2, Eleve = :eleve WHERE Mat = :mat"),
                     {{s("maxdut"), toVariant(teacher.maxdut)},
                      {s("rnombre"), toVariant(teacher.rNombre)},
                      {s("rautre"), toVariant(teacher.rAutre)},
                      {s("realise"), teacher.realise},
                      {s("hplus"), toVariant(teacher.hplus)},
                      {s("hmoin"), toVariant(teacher.hmoin)},
                      {s("affect"), teacher.affect.isEmpty() ? QVariant() : teacher.affect},
                      {s("affect2"), teacher.affect2.isEmpty() ? QVariant() : teacher.affect2},
                      {s("eleve"), teacher.eleve},
                      {s("mat"), teacher.mat}});
    }

    // Sums over the teachers whose main subject is the row's code, for first rows only; the
    // rows the run left out keep theirs.
    void writeSubjectTotals()
    {
        const QVariantMap taken{{s("max"), m_options.maxOrder}};
        m_db.execSql(s("UPDATE Matieres SET SMaxDu = 0, SPlus = 0, Smoins = 0, SReduc = 0 "
                       "WHERE IFNULL(\"Order\", 0) <= :max"),
                     taken);
        // Sums personns as stored, so it must run after writeTeacher. It covers every teacher with
        // this main subject, including those the run did not compute, and nulls count as 0.
        m_db.execSql(
            s("UPDATE Matieres SET "
              "SMaxDu = (SELECT IFNULL(SUM(P.Maxdut), 0) FROM personns P "
              "WHERE P.Nummat = Matieres.NumMat), "
              "SPlus = (SELECT IFNULL(SUM(P.Hplus), 0) FROM personns P "
              "WHERE P.Nummat = Matieres.NumMat), "
              "Smoins = (SELECT IFNULL(SUM(P.Hmoin), 0) FROM personns P "
              "WHERE P.Nummat = Matieres.NumMat), "
              "SReduc = (SELECT IFNULL(SUM(P.R_nombre), 0) + IFNULL(SUM(P.R_autre), 0) "
              "FROM personns P WHERE P.Nummat = Matieres.NumMat) "
              "WHERE \"Order\" = 1"));
    }

    db::Database &m_db;
    const ServiceOptions &m_options;
    int m_done = 0;
    std::vector<Subject> m_subjects;
    std::vector<Teacher> m_teachers;
    std::vector<Assignment> m_assignments;
    // Teacher's Mat to the positions of the matching rows in m_assignments.
    QHash<qint64, std::vector<int>> m_rowsOf;
    // Pupil count by level and class number.
    QHash<std::pair<qint64, qint64>, qint64> m_pupils;
    QHash<qint64, qint64> m_classes;
};

} // namespace

// Pupils show as dashes when there are none or when the line has no hours. Hours print without
// trailing zeros, 18 as "18" and 4.5 as "4.5", and the line ends with a single carriage return.
QString serviceLine(const QString &classText, qint64 pupils, double hours)
{
    QString line = s(" ") + classText + s(" ") + s("   |    ");
    line += pupils < 1 || !(hours > 0) ? s(" -- ") : QString::number(pupils);
    line += s("    |     ");
    line += hours > 0 ? QString::number(hours, 'g', 15) : s(" -- ");
    line += QChar(13);
    return line;
}

// A class number below 10 is followed by three spaces instead of one, to make up for the missing
// digit. A class without pupils shows dashes for its hours too, while a duty without pupils still
// shows them.
QString alignedServiceLine(const QString &classText, qint64 numClass, bool isClass,
                           qint64 pupils, double hours)
{
    const QString padding = isClass && numClass < 10 ? s("   ") : s(" ");
    QString line = s(" ") + classText + padding + s("   |    ");
    const bool noPupils = pupils < 1 || !(hours > 0);
    line += noPupils ? s(" -- ") : QString::number(pupils);
    line += s("    |     ");
    line += isClass && pupils < 1 ? s(" -- ")
            : hours > 0           ? QString::number(hours, 'g', 15)
                                  : s(" -- ");
    line += QChar(13);
    return line;
}

// Loading and writing share one transaction, and the commit is reached only when run() returns
// normally. The started and progress callbacks are called while it is open.
ServiceSummary computeService(db::Database &database, const ServiceOptions &options)
{
    db::Transaction transaction(database);
    const ServiceSummary summary = Computation(database, options).run();
    transaction.commit();
    return summary;
}

} // namespace structure
