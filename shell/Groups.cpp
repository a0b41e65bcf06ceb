/*
 * Deals the pupils of each class into groups 1 and 2 so that both get a similar share of every
 * band and of high and low averages. formGroups drives the work in one transaction: it reads
 * pupils and rankings one level at a time, has dealBand or dealFirstYears deal each band, lets
 * assignGroups copy the result to the pupils and writeGroups store it. One Alternation runs
 * through all these deals, so the order of levels, classes and bands affects who lands where.
 * Group 0 means not placed yet throughout.
 */
#include "shell/Groups.h"

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <array>

namespace shell::groups {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Bands in the order they are dealt: boys repeating, girls repeating, boys, girls. An empty
// sex counts with the girls and an empty repeater mark as not repeating, as the band filters
// ("sex<>'ذكر'", "Redoublant<>'نعم'") take them.
int bandOf(const QString &sex, const QString &redoublant)
{
    // The result also serves as an index into Rankings and into the band lists of formGroups, so
    // it has to stay within 0 to 3 unless those sizes change too.
    const bool boy = sex == s("ذكر");
    if (redoublant == s("نعم"))
        return boy ? 0 : 1;
    return boy ? 2 : 3;
}

int other(int group)
{
    return group == 1 ? 2 : 1;
}

// The first pupil of a ranking not dealt yet, or an empty text when it is spent.
QString firstLeft(const QStringList &ranking, qsizetype &at, const QSet<QString> &placed)
{
    // The position only moves forward, which works because placed never shrinks. It stops on the
    // pupil returned, not after him: the caller adds him to placed and the next call steps over
    // him. An empty code would look like the end of the ranking, which is why rankingsOfLevel
    // leaves such codes out.
    while (at < ranking.size() && placed.contains(ranking.at(at)))
        ++at;
    return at < ranking.size() ? ranking.at(at) : QString();
}

// One pupil while his class is being dealt: row is the rowid that writeGroups updates, mat the
// code by which the rankings know him, and group stays 0 until he is placed.
struct Pupil
{
    qint64 row = 0;
    QString mat;
    int band = 0;
    int group = 0;
};

// The pupils of one class in code order, with their band.
using ClassPupils = QList<Pupil>;

// Reads a whole level in one query and splits it by class; the rows of a class keep the order of
// the query. The text in order is appended to the SQL as it is, so it must be a column list
// written in the code: "Mat" for the upper levels, "Madm7, Mat" for level 1.
QMap<int, ClassPupils> pupilsOfLevel(db::Database &school, int level, const QString &order)
{
    db::Query rows(&school);
    rows.setSql(s("SELECT rowid AS RowKey, Mat, NumClass, Sex, Redoublant FROM Eleves"
                  " WHERE Niv = :niv ORDER BY ") + order);
    rows.setParam(s("niv"), level);
    rows.open();
    db::Field &key = rows.field(s("RowKey"));
    db::Field &mat = rows.field(s("Mat"));
    db::Field &numClass = rows.field(s("NumClass"));
    db::Field &sex = rows.field(s("Sex"));
    db::Field &redoublant = rows.field(s("Redoublant"));
    QMap<int, ClassPupils> out;
    for (rows.first(); !rows.eof(); rows.next()) {
        out[int(numClass.asInteger())].append(
            {key.asInteger(), mat.asString(), bandOf(sex.asString(), redoublant.asString()), 0});
    }
    return out;
}

// Collects the first column of a query as integers, in the order of its rows; no rows give an
// empty list.
QList<int> intList(db::Database &school, const QString &sql, const QVariantMap &params = {})
{
    db::Query rows(&school);
    rows.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        rows.setParam(it.key(), it.value());
    rows.open();
    QList<int> out;
    db::Field &value = rows.field(0);
    for (rows.first(); !rows.eof(); rows.next())
        out << int(value.asInteger());
    return out;
}

QList<int> classesOf(db::Database &school, int level)
{
    // The ascending order matters beyond neatness: the alternation passes from one class to the
    // next, so another order would deal the later classes differently.
    return intList(school,
                   s("SELECT DISTINCT NumClass FROM Classes WHERE Niv = :niv ORDER BY NumClass"),
                   {{s("niv"), level}});
}

void writeGroups(db::Database &school, const ClassPupils &pupils)
{
    for (const Pupil &pupil : pupils) {
        // Pupils without a group need no update, since formGroups has already set every row to 0.
        if (pupil.group != 0) {
            school.execSql(s("UPDATE Eleves SET Groupe = :g WHERE rowid = :r"),
                           {{s("g"), pupil.group}, {s("r"), pupil.row}});
        }
    }
}

// Last year's rankings of a level: per class, per band, the science and physics rankings, best
// yearly average first; an empty average after every average, equal ones by code.
using Rankings = std::array<std::array<QStringList, 2>, 4>;

QHash<int, Rankings> rankingsOfLevel(db::Database &school, const QString &schema, int level)
{
    db::Query ranked(&school);
    // Sorting on "MA IS NULL" first puts the lines with an average (0) before those without (1),
    // and MA DESC then puts the best on top. Because of this order, appending the rows one by one
    // yields finished rankings, and the first line met for a pupil in a subject is his best.
    ranked.setSql(s("SELECT E.Mat AS Mat, E.NumClass AS NumClass, E.Sex AS Sex,"
                    " E.Redoublant AS Redoublant, N.Matiere AS Matiere"
                    " FROM Eleves E INNER JOIN %1.\"Note_Lig\" N ON E.Mat = N.Mat"
                    " WHERE E.Niv = :niv AND N.Matiere IN (20, 30)"
                    " ORDER BY N.Matiere, N.MA IS NULL, N.MA DESC, E.Mat")
                      .arg(schema));
    ranked.setParam(s("niv"), level);
    ranked.open();
    db::Field &mat = ranked.field(s("Mat"));
    db::Field &numClass = ranked.field(s("NumClass"));
    db::Field &sex = ranked.field(s("Sex"));
    db::Field &redoublant = ranked.field(s("Redoublant"));
    db::Field &matiere = ranked.field(s("Matiere"));
    QHash<int, Rankings> out;
    std::array<QSet<QString>, 2> seen;
    for (ranked.first(); !ranked.eof(); ranked.next()) {
        const QString code = mat.asString();
        const size_t subject = matiere.asInteger() == 20 ? 0 : 1;
        // A subject in several lines ranks the pupil once, by his best line.
        if (code.isEmpty() || seen[subject].contains(code))
            continue;
        seen[subject].insert(code);
        const int band = bandOf(sex.asString(), redoublant.asString());
        // Indexing creates the empty rankings of a class at its first pupil. The last index is the
        // subject, 0 for science and 1 for physics, the order in which formGroups hands them to
        // dealBand.
        out[int(numClass.asInteger())][size_t(band)][subject] << code;
    }
    return out;
}

void assignGroups(ClassPupils &pupils, const Dealt &dealt)
{
    QHash<QString, int> groupOf;
    for (const auto &[mat, group] : dealt)
        groupOf.insert(mat, group);
    // Called once per band on the whole class: pupils placed by an earlier band are kept, and
    // those missing from this deal stay at 0 for a later band or for the step after the bands.
    for (Pupil &pupil : pupils) {
        if (pupil.group == 0)
            pupil.group = groupOf.value(pupil.mat, 0);
    }
}

} // namespace

Dealt dealBand(const QStringList &science, const QStringList &physics, Alternation &alternation)
{
    Dealt dealt;
    QSet<QString> placed;
    qsizetype atScience = 0;
    qsizetype atPhysics = 0;
    bool scienceSpent = false;
    bool physicsSpent = false;
    // Each turn places a pupil or finds a ranking spent, so the loop ends. Science A, B, C and
    // physics B, A, C with group 1 first: A goes to 1 and B to 2; next turn C goes to 2 and
    // physics is spent; a third turn finds science spent. Three flips leave group 2 first for the
    // next band. An empty band takes one turn and so flips once.
    while (!(scienceSpent && physicsSpent)) {
        const int first = alternation.groupOneFirst ? 1 : 2;
        const QString a = firstLeft(science, atScience, placed);
        if (a.isEmpty()) {
            scienceSpent = true;
        } else {
            placed.insert(a);
            dealt.append({a, first});
        }
        const QString b = firstLeft(physics, atPhysics, placed);
        if (b.isEmpty()) {
            physicsSpent = true;
        } else {
            placed.insert(b);
            dealt.append({b, other(first)});
        }
        alternation.groupOneFirst = !alternation.groupOneFirst;
    }
    return dealt;
}

Dealt dealFirstYears(const QStringList &ranking, Alternation &alternation)
{
    Dealt dealt;
    qsizetype at = 0;
    bool spent = false;
    while (!spent) {
        const int first = alternation.groupOneFirst ? 1 : 2;
        // The flip between turns gives four pupils the groups 1, 2, 2, 1, so neither group gets
        // the lower average of every pair. The third turn finds the ranking spent and flips once
        // more, which leaves group 2 first.
        for (const int group : {first, other(first)}) {
            if (at >= ranking.size()) {
                spent = true;
                break;
            }
            dealt.append({ranking.at(at++), group});
        }
        alternation.groupOneFirst = !alternation.groupOneFirst;
    }
    return dealt;
}

int groupAfterBands(int outsideGroupTwo, int inGroupTwo)
{
    // A tie goes to group 1. With 3 outside and 2 inside the pupil joins group 2; the next one
    // then meets 2 and 3 and gets group 1.
    return outsideGroupTwo > inGroupTwo ? 2 : 1;
}

QString previousYearSchema(db::Database &school, const QString &previousYear)
{
    const QString missing = s("تعذر قراءة نقاط السنة الدراسية الماضية من المجلد %1")
                                .arg(previousYear);
    QString schema;
    try {
        schema = school.folderSchema(previousYear);
    } catch (const db::Error &) {
        throw db::Error(missing);
    }
    const QVariant found = school.scalar(
        s("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table'"
          " AND name = 'Note_Lig' COLLATE NOCASE")
            .arg(schema));
    // "main" is SQLite's name for the connection's own database: accepting it would rank the
    // pupils by the lines of the school now open instead of last year's.
    if (schema == QLatin1String("main") || found.toInt() == 0)
        throw db::Error(missing);
    return schema;
}

Outcome formGroups(db::Database &school, const QString &previousYear, Alternation &alternation,
                   const std::function<void(int)> &progress)
{
    int bar = 0;
    const auto step = [&](int by) {
        bar += by;
        if (progress)
            progress(bar);
    };
    Outcome outcome;
    // The alternation as it stood: a formation that fails changes nothing, this included.
    const Alternation before = alternation;
    try {
        db::Transaction transaction(school);
        // Covers the whole table, so pupils whose class is not listed in Classes, or whose level
        // is not in Divs, end the formation with group 0.
        school.execSql(s("UPDATE Eleves SET Groupe = 0"));
        step(10);
        step(10);

        QString schema;
        const QList<int> upper = intList(school, s("SELECT Niv FROM Divs WHERE Niv <> 1"
                                                   " ORDER BY Niv"));
        for (const int level : upper) {
            const QList<int> classes = classesOf(school, level);
            // Looked up once, at the first upper level that has a class; a school with first-years
            // alone never needs last year's folder. It stays empty only while no class has been
            // met, so the empty rankings below are not used for any class.
            if (!classes.isEmpty() && schema.isEmpty())
                schema = previousYearSchema(school, previousYear);
            const QHash<int, Rankings> rankings = schema.isEmpty()
                                                      ? QHash<int, Rankings>()
                                                      : rankingsOfLevel(school, schema, level);
            QMap<int, ClassPupils> pupils = pupilsOfLevel(school, level, s("Mat"));
            for (const int numClass : classes) {
                ClassPupils &inClass = pupils[numClass];
                const Rankings bands = rankings.value(numClass);
                for (const auto &band : bands)
                    assignGroups(inClass, dealBand(band[0], band[1], alternation));
                // The pupils without a line in either subject, in code order.
                int inGroupTwo = 0;
                for (const Pupil &pupil : std::as_const(inClass))
                    inGroupTwo += pupil.group == 2 ? 1 : 0;
                for (Pupil &pupil : inClass) {
                    if (pupil.group != 0)
                        continue;
                    // Worked out afresh for each pupil, because every placement in group 2 changes
                    // both numbers. The pupils still waiting count as outside.
                    const int outside = int(inClass.size()) - inGroupTwo;
                    pupil.group = groupAfterBands(outside, inGroupTwo);
                    inGroupTwo += pupil.group == 2 ? 1 : 0;
                    ++outcome.afterBands;
                }
                writeGroups(school, inClass);
                outcome.pupils += int(inClass.size());
            }
            // Three upper levels bring the bar to 10 + 10 + 3 × 20 + 20 = 100; with two it ends at
            // 80 before going back to 0.
            step(20);
        }

        if (school.scalar(s("SELECT count(*) FROM Divs WHERE Niv = 1")).toInt() > 0) {
            // Lowest admission average first (an empty one lowest), equal ones by code.
            QMap<int, ClassPupils> pupils = pupilsOfLevel(school, 1, s("Madm7, Mat"));
            for (const int numClass : classesOf(school, 1)) {
                ClassPupils &inClass = pupils[numClass];
                std::array<QStringList, 4> bands;
                for (const Pupil &pupil : std::as_const(inClass))
                    bands[size_t(pupil.band)] << pupil.mat;
                // Every pupil of the class is in one of the four bands, so nobody is left over and
                // afterBands does not change here.
                for (const QStringList &band : bands)
                    assignGroups(inClass, dealFirstYears(band, alternation));
                writeGroups(school, inClass);
                outcome.pupils += int(inClass.size());
            }
        }
        step(20);
        transaction.commit();
    } catch (...) {
        // The transaction object is already destroyed at this point, without a commit. The
        // alternation lives with the caller and has to be put back by hand, or a repeated attempt
        // would deal differently.
        alternation = before;
        if (progress)
            progress(0);
        throw;
    }
    if (progress)
        progress(0);
    return outcome;
}

} // namespace shell::groups
