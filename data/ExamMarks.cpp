/*
 * Keeps the exam rows of a class in step with the subjects table and derives each pupil's exam
 * average from marks and coefficients. Preparing a class loads subjects, pupils and existing rows
 * into memory, writes the differences, then computes the averages from the updated memory copy
 * without reading the table again. The single-pupil functions read the database instead, so a
 * changed mark must be stored before they are called. Both paths share examAverage, which does no
 * database work. An empty average is not written over a stored one; emptying the marks is the step
 * that clears averages.
 */
#include "data/ExamMarks.h"

#include "data/Data1.h"
#include "data/schema/Schema.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <QHash>

#include <cmath>

namespace data::exam {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Keeps null apart from 0: a row without a mark is left out of the average, while a mark of 0
// counts and lowers it.
Value number(const db::Field &field)
{
    if (field.isNull())
        return std::nullopt;
    return field.asFloat();
}

// An empty value becomes an invalid QVariant, so that an order or coefficient can be passed on as
// no value and not as 0.
QVariant stored(const Value &v)
{
    return v ? QVariant(*v) : QVariant();
}

// A row of BEF as it stands.
struct Stored
{
    int niv = 0;
    int classNumber = 0;
    Value order;
    Value coefficient;
    Value mark;
};

struct Pupil
{
    QString mat;
    int optional = 0;
    // True when the pupil's Disponse reads "نعم"; it takes the coefficient off subject 100.
    bool exempt = false;
    Value average; // M_BEF as stored
    QHash<int, Stored> rows; // by subject
};

// The rows of the pupils of a class, by pupil and subject.
void readRows(db::Database &database, int level, int classNumber, QHash<QString, int> &index,
              std::vector<Pupil> &pupils)
{
    db::Query rows(&database);
    // The class is matched on Notes, not on the level and class held in BEF. Rows that still carry
    // a pupil's former class are therefore found, and prepareClass can bring them up to date.
    rows.setSql(s("SELECT B.Mat AS Mat, B.Matiere AS Matiere, B.Niv AS Niv,"
                  " B.NumClass AS NumClass, B.\"Order\" AS Ord, B.Note AS Note,"
                  " B.CoofBef AS CoofBef FROM BEF B JOIN Notes N ON N.Mat = B.Mat"
                  " WHERE N.Niv = :niv AND N.NumClass = :cls"));
    rows.setParam(s("niv"), level);
    rows.setParam(s("cls"), classNumber);
    rows.open();
    // The field references are taken once and give the values of the current row as the cursor
    // moves.
    const db::Field &mat = rows.field(s("Mat"));
    const db::Field &subject = rows.field(s("Matiere"));
    const db::Field &niv = rows.field(s("Niv"));
    const db::Field &cls = rows.field(s("NumClass"));
    const db::Field &order = rows.field(s("Ord"));
    const db::Field &note = rows.field(s("Note"));
    const db::Field &coefficient = rows.field(s("CoofBef"));
    for (rows.first(); !rows.eof(); rows.next()) {
        const auto it = index.constFind(mat.asString());
        if (it == index.cend())
            continue;
        // Inserting under a subject already present replaces the entry, so of two rows for the
        // same pupil and subject the last one read is kept.
        pupils[*it].rows.insert(int(subject.asInteger()),
                                {int(niv.asInteger()), int(cls.asInteger()), number(order),
                                 number(coefficient), number(note)});
    }
    rows.close();
}

// The average must not be empty, since it is dereferenced here; both callers test it first.
void storeAverage(db::Database &database, const QString &mat, const Value &average)
{
    database.execSql(s("UPDATE Notes SET M_BEF = :m WHERE Mat = :mat"),
                     {{s("m"), *average}, {s("mat"), mat}});
}

} // namespace

// Subjects 80, 90 and 110 share place 11. A subject without a place, such as 120, can still be
// prepared and its order is then stored empty.
std::optional<int> subjectOrder(int subject)
{
    switch (subject) {
    case 40:
        return 1;
    case 10:
        return 2;
    case 60:
        return 3;
    case 20:
        return 4;
    case 30:
        return 5;
    case 50:
        return 6;
    case 41:
        return 7;
    case 51:
        return 8;
    case 70:
        return 9;
    case 100:
        return 10;
    case 80:
    case 90:
    case 110:
        return 11;
    default:
        return std::nullopt;
    }
}

// This is a range test, so codes 81 to 89 are treated as optional too, whereas isBonusSubject
// names its codes one by one.
bool isOptionalSubject(int subject)
{
    return subject >= 80 && subject <= 90;
}

// Subject 110 is in this list but not optional: it can carry a coefficient and, when it is the
// pupil's chosen subject, give the bonus as well.
bool isBonusSubject(int subject)
{
    return subject == 80 || subject == 90 || subject == 110;
}

// The bonus goes onto the weighted total and leaves the coefficients alone. Marks 12 (coefficient
// 3) and 15 (coefficient 2) give 66; an optional mark of 14 adds 4, so the average is 70 / 5 = 14.
Average examAverage(const std::vector<Row> &rows, int optionalSubject)
{
    Average out;
    Value bonusMark;
    for (const Row &row : rows) {
        if (row.mark && row.coefficient) {
            out.coefficients += *row.coefficient;
            out.weighted += *row.mark * *row.coefficient;
        }
        if (isBonusSubject(optionalSubject) && row.subject == optionalSubject && row.mark)
            bonusMark = row.mark;
    }
    // An empty mark reads as 0, so passing this test also proves that bonusMark holds a value. A
    // mark of 10 or less adds nothing and takes nothing away.
    if (num(bonusMark) > 10)
        out.weighted += *bonusMark - 10;
    // Without a counted coefficient there is nothing to divide by, and the average stays empty
    // even if a bonus was earned.
    if (out.coefficients > 0)
        out.average = TData1::Arrondi(out.weighted / out.coefficients);
    return out;
}

QString markMessage()
{
    return s("العلامة يجب أن تكون عددا محصورا بين 0 و 20");
}

// Empty is accepted as "no mark". The finite test is needed because NaN compares false with both
// limits and would otherwise pass.
void checkMark(const Value &mark)
{
    if (mark && (!std::isfinite(*mark) || *mark < 0 || *mark > 20))
        throw db::Error(markMessage());
}

Value parseMark(const QString &text)
{
    QString typed = text.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    typed.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double mark = typed.toDouble(&ok);
    if (!ok)
        throw db::Error(markMessage());
    checkMark(mark);
    return mark;
}

// Works in a fixed order: the pupils must be indexed before their rows are read, the rows settled
// before the averages are computed, and the commit comes after the last pupil.
Preparation prepareClass(db::Database &database, int level, int classNumber)
{
    Preparation out;
    db::Transaction transaction = database.transaction();

    struct Subject
    {
        int code;
        Value coefficient;
    };
    std::vector<Subject> subjects;
    {
        db::Query exam(&database);
        exam.setSql(s("SELECT NumMat, CoofBef FROM Matieres WHERE Bef = :yes"
                      " ORDER BY NO, NumMat"));
        exam.setParam(s("yes"), s("نعم"));
        exam.open();
        for (exam.first(); !exam.eof(); exam.next()) {
            subjects.push_back({int(exam.field(s("NumMat")).asInteger()),
                                number(exam.field(s("CoofBef")))});
        }
    }

    std::vector<Pupil> pupils;
    QHash<QString, int> index;
    {
        db::Query sheets(&database);
        // The left join keeps a results record that has no matching pupil in Eleves; it is
        // prepared like the others.
        sheets.setSql(s("SELECT N.Mat AS Mat, N.N_DesisFinal AS Optional, N.M_BEF AS Average,"
                        " E.Disponse AS Exempt FROM Notes N LEFT JOIN Eleves E ON E.Mat = N.Mat"
                        " WHERE N.Niv = :niv AND N.NumClass = :cls ORDER BY N.Mat"));
        sheets.setParam(s("niv"), level);
        sheets.setParam(s("cls"), classNumber);
        sheets.open();
        for (sheets.first(); !sheets.eof(); sheets.next()) {
            Pupil p;
            p.mat = sheets.field(s("Mat")).asString();
            p.optional = int(sheets.field(s("Optional")).asInteger());
            p.exempt = sheets.field(s("Exempt")).asString() == s("نعم");
            p.average = number(sheets.field(s("Average")));
            // The index entry is made before the push, while size() is still the position this
            // pupil will take and before p is moved from.
            index.insert(p.mat, int(pupils.size()));
            pupils.push_back(std::move(p));
        }
    }
    readRows(database, level, classNumber, index, pupils);

    const QString update = s("UPDATE BEF SET Niv = :niv, NumClass = :cls, CoofBef = :coof,"
                             " \"Order\" = :ord WHERE Mat = :mat AND Matiere = :sub");
    const QString insert = s("INSERT INTO BEF (Mat, Niv, NumClass, Matiere, \"Order\", CoofBef)"
                             " VALUES (:mat, :niv, :cls, :sub, :ord, :coof)");
    for (Pupil &p : pupils) {
        for (const Subject &subject : subjects) {
            const int c = subject.code;
            Value coefficient = subject.coefficient;
            // The optional range is tested first, then 100, then the ranges 10 to 70 and 110 to
            // 120. Any other code, 75 or 130 for example, gets no row even if the subjects table
            // marks it for the exam.
            if (isOptionalSubject(c)) {
                if (c != p.optional)
                    continue;
                // The optional subject counts only through its bonus.
                coefficient.reset();
            } else if (c == 100) {
                // An exempt pupil still gets the row, but without a coefficient it has no weight
                // in the average.
                if (p.exempt)
                    coefficient.reset();
            } else if (!((c >= 10 && c <= 70) || (c >= 110 && c <= 120))) {
                continue;
            }
            const std::optional<int> order = subjectOrder(c);
            const Value orderValue = order ? Value(double(*order)) : Value();
            const auto found = p.rows.find(c);
            const bool exists = found != p.rows.end();
            if (exists) {
                // Counted before the comparison below, so updated includes rows that turn out to
                // need no write.
                ++out.updated;
                Stored &row = *found;
                // A row already as it should be is not written again.
                if (row.niv == level && row.classNumber == classNumber
                    && row.order == orderValue && row.coefficient == coefficient)
                    continue;
                // The memory copy takes the new coefficient and keeps the mark, because the
                // average further down is computed from it.
                row = {level, classNumber, orderValue, coefficient, row.mark};
            } else {
                ++out.added;
                // The new row is recorded without a mark. Having it in the hash also means that a
                // code met twice in the subject list is updated the second time, not inserted
                // again.
                p.rows.insert(c, {level, classNumber, orderValue, coefficient, {}});
            }
            // Both statements use the same parameter names, so one map serves either.
            const QVariantMap values = {{s("mat"), p.mat},
                                        {s("niv"), level},
                                        {s("cls"), classNumber},
                                        {s("sub"), c},
                                        {s("ord"), stored(orderValue)},
                                        {s("coof"), stored(coefficient)}};
            database.execSql(exists ? update : insert, values);
        }
        // One optional subject a pupil: a row left by a former choice gives no bonus and is
        // taken away.
        for (auto it = p.rows.begin(); it != p.rows.end();) {
            // A row of another optional subject that does carry a coefficient is left in place and
            // counts in the average if it has a mark.
            if (isOptionalSubject(it.key()) && it.key() != p.optional && !it->coefficient) {
                out.removed += database.execSql(
                    s("DELETE FROM BEF WHERE Mat = :mat AND Matiere = :sub"),
                    {{s("mat"), p.mat}, {s("sub"), it.key()}});
                // erase returns the next entry, so the iterator must not be advanced again in this
                // branch.
                it = p.rows.erase(it);
            } else {
                ++it;
            }
        }

        std::vector<Row> rows;
        rows.reserve(size_t(p.rows.size()));
        for (auto it = p.rows.cbegin(); it != p.rows.cend(); ++it)
            rows.push_back({it.key(), it->mark, it->coefficient});
        const Average average = examAverage(rows, p.optional);
        // An average equal to the stored one is not written, and an empty one leaves the stored
        // value as it is.
        if (average.average && average.average != p.average)
            storeAverage(database, p.mat, average.average);
    }
    out.pupils = int(pupils.size());
    transaction.commit();
    return out;
}

Average pupilAverage(db::Database &database, const QString &mat)
{
    db::Query rows(&database);
    rows.setSql(s("SELECT Matiere, Note, CoofBef FROM BEF WHERE Mat = :mat"));
    rows.setParam(s("mat"), mat);
    rows.open();
    std::vector<Row> list;
    for (rows.first(); !rows.eof(); rows.next()) {
        list.push_back({int(rows.field(s("Matiere")).asInteger()),
                        number(rows.field(s("Note"))), number(rows.field(s("CoofBef")))});
    }
    // A choice that reads as 0 is not a bonus subject, so the average is then computed without a
    // bonus.
    const int optional =
        database.scalar(s("SELECT N_DesisFinal FROM Notes WHERE Mat = :mat"), {{s("mat"), mat}})
            .toInt();
    return examAverage(list, optional);
}

// Opens no transaction of its own; a caller that stores a mark and this average as one step has to
// provide it.
Value storePupilAverage(db::Database &database, const QString &mat)
{
    const Average average = pupilAverage(database, mat);
    if (average.average)
        storeAverage(database, mat, average.average);
    return average.average;
}

// The averages have to be cleared before the table is dropped, because the update finds its pupils
// through the marks in BEF. A pupil whose only mark is in a subject without a coefficient keeps
// his average.
int emptyMarks(db::Database &database)
{
    try {
        db::Transaction transaction = database.transaction();
        // The averages the marks made go with them.
        const int emptied = database.execSql(
            s("UPDATE Notes SET M_BEF = NULL WHERE Mat IN (SELECT Mat FROM BEF"
              " WHERE Note IS NOT NULL AND CoofBef > 0)"));
        database.deleteTable(s("BEF"));
        database.createTable(*schema::table(s("BEF")));
        transaction.commit();
        return emptied;
    } catch (const db::Error &e) {
        // The transaction object belongs to the try block and is already destroyed when this runs.
        // The original message follows on a second line.
        throw db::Error(s("تعذر إفراغ نقاط ش.ت.م، لم يتغير شيء.") + QLatin1Char('\n')
                        + e.message());
    }
}

} // namespace data::exam

namespace data {

// coalesce is needed because joining a null with || would make the whole key null. A surname of 12
// characters leaves room for the blank and 7 characters of the first name. The outer condition
// keeps records without a pupil from being set to null.
void rebuildAlphabeticalKey(db::Database &database)
{
    database.execSql(QStringLiteral("UPDATE Notes SET Nom = substr((SELECT coalesce(E.Nom, '')"
                                    " || ' ' || coalesce(E.Prenom, '') FROM Eleves E"
                                    " WHERE E.Mat = Notes.Mat), 1, 20)"
                                    " WHERE Mat IN (SELECT Mat FROM Eleves)"));
}

} // namespace data
