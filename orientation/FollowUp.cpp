/*
 * Rebuilds the work tables, coefficients, scores and positions of the level 4 pupils. prepare()
 * drives it all in one transaction: readPupils() loads the records, grade lines and exam marks
 * into memory, then each pupil's coefficients are stored, his scores recomputed and his Cycles and
 * Cycles3 rows written. Positions come in a second pass, because ranking needs the scores of all
 * pupils. From the first read to the last update the pupils stay in code order, and scores and
 * positions are matched to them by index.
 */
#include "orientation/FollowUp.h"

#include "data/GradeLineFields.h"
#include "data/OrientationLines.h"
#include "data/ResultsSheet.h"
#include "orientation/GroupRanking.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <QHash>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace orientation::followup {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The subject columns of Cycles.
bool isCardSubject(int subject)
{
    static const int codes[] = {10, 30, 20, 40, 50, 60, 70, 51, 41, 120, 80, 90, 100, 110};
    return std::find(std::begin(codes), std::end(codes), subject) != std::end(codes);
}

QString column(int subject)
{
    return s("M") + QString::number(subject);
}

QVariant stored(const data::Value &v)
{
    return v ? QVariant(*v) : QVariant();
}

struct Line
{
    data::GradeLineInput input;
    data::GradeLineResult orientation; // the card's values, with the new coefficients
    int order = 0;
    qint64 rowId = 0;
};

struct Pupil
{
    QString mat;
    int level = 0;
    int classNumber = 0;
    bool exempt = false;
    data::SheetFields sheet;
    std::vector<Line> lines;
    QHash<int, data::Value> marks; // exam marks by subject
    // Recomputed.
    data::GradeTotals totals;
    std::array<data::Value, 4> scores; // ML2, MS2, ML, MS
};

data::Value value(const db::Field &field)
{
    return data::value(field);
}

// Three reads: the records, then the lines and the marks, attached through index, which maps a
// code to a place in pupils. Places are kept and not pointers, since the vector moves its elements
// as it grows. The first read's ORDER BY N.Mat also fixes the order that later separates equal
// scores.
std::vector<Pupil> readPupils(db::Database &school, int year)
{
    std::vector<Pupil> pupils;
    QHash<QString, size_t> index;
    {
        db::Query q(&school, s("SELECT N.*, E.Disponse AS Exempt FROM Notes N"
                               " LEFT JOIN Eleves E ON E.Mat = N.Mat WHERE N.Niv = 4"
                               " ORDER BY N.Mat"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            Pupil p;
            p.mat = q.field(s("Mat")).asString();
            p.level = int(q.field(s("Niv")).asInteger());
            p.classNumber = int(q.field(s("NumClass")).asInteger());
            p.exempt = q.field(s("Exempt")).asString() == s("نعم");
            p.sheet = data::sheetFields(q);
            // Must precede push_back: the size is still the place this pupil will get, and p.mat
            // has not been moved away.
            index.insert(p.mat, pupils.size());
            pupils.push_back(std::move(p));
        }
    }
    {
        // L.* brings the coefficients already in the line, so the new ones come under other names,
        // CL and CS. The inner join keeps only lines of the pupil's present level and class; the
        // left join keeps a subject that CoofOrio lacks, with 0.
        db::Query q(&school, s("SELECT L.rowid AS RowKey, L.*,"
                               " coalesce(C.Coof_L, 0) AS CL, coalesce(C.Coof_S, 0) AS CS"
                               " FROM Note_Lig L JOIN Notes N ON N.Mat = L.Mat AND N.Niv = L.Niv"
                               " AND N.NumClass = L.NumClass"
                               " LEFT JOIN CoofOrio C ON C.NumMat = L.Matiere"
                               " WHERE N.Niv = 4 ORDER BY L.Mat, L.Matiere, L.\"Order\""));
        q.open();
        const data::LineColumns columns(q);
        const db::Field &mat = q.field(s("Mat"));
        const db::Field &rowKey = q.field(s("RowKey"));
        const db::Field &order = q.field(s("Order"));
        const db::Field &cl = q.field(s("CL"));
        const db::Field &cs = q.field(s("CS"));
        int row = 0;
        // row advances in the loop header, so it stays in step with the cursor even when a line is
        // skipped.
        for (q.first(); !q.eof(); q.next(), ++row) {
            const auto it = index.constFind(mat.asString());
            if (it == index.cend())
                continue;
            Pupil &p = pupils[*it];
            Line line;
            // lineInput() comes first because the coefficients and the exemption are then set over
            // its result; orientationLine() comes last because it works on the finished input.
            line.input = data::lineInput(q, columns, row, year);
            line.input.lettersCoefficient = int(cl.asInteger());
            line.input.sciencesCoefficient = int(cs.asInteger());
            line.input.pupilExempt = p.exempt;
            line.order = int(order.asInteger());
            line.rowId = rowKey.asInteger();
            line.orientation = data::orientationLine(line.input);
            p.lines.push_back(std::move(line));
        }
    }
    {
        db::Query q(&school, s("SELECT B.Mat, B.Matiere, B.Note FROM BEF B"
                               " JOIN Notes N ON N.Mat = B.Mat WHERE N.Niv = 4"
                               " ORDER BY B.Mat, B.\"Order\""));
        q.open();
        // insert() replaces an earlier value, so if a subject has several marks the one with the
        // highest Order stays.
        for (q.first(); !q.eof(); q.next()) {
            const auto it = index.constFind(q.field(s("Mat")).asString());
            if (it != index.cend())
                pupils[*it].marks.insert(int(q.field(s("Matiere")).asInteger()),
                                         value(q.field(s("Note"))));
        }
    }
    return pupils;
}

// The pupil's stream scores by the data module's own rule, with the new coefficients.
void recompute(Pupil &p)
{
    // The same options as in groups::recomputeScores(), so both compute the lines under the same
    // settings.
    data::GradeLineOptions options = data::GradeLineOptions::dataModule();
    options.markTexts = false;
    options.fullName = false;
    for (const Line &line : p.lines)
        p.totals.add(line.input, data::computeGradeLine(line.input, options));
    // Has to follow the last add() and precede the reading of the scores. Call recompute() once
    // per pupil: a second call would add his lines to the same totals again.
    p.totals.finish();
    // Same order as the position columns in prepare(): NumL2, NumS2, NumL, NumS.
    p.scores = {p.totals.letters2, p.totals.sciences2, p.totals.letters, p.totals.sciences};
}

// One row for Cycles, built up column by column. A column that was not set is left out of the
// INSERT altogether.
class CyclesRow
{
public:
    CyclesRow(const Pupil &p, int trim)
    {
        m_values.insert(s("Mat"), p.mat);
        m_values.insert(s("Niv"), p.level);
        m_values.insert(s("Trim"), trim);
    }
    void set(int subject, const QVariant &v)
    {
        // A subject outside the list has no column, and naming one in the INSERT would make it
        // fail. Subject 30 goes to M30.
        if (isCardSubject(subject))
            m_values.insert(column(subject), v);
    }
    void setAverage(const data::Value &v) { m_values.insert(s("MA"), stored(v)); }
    void insert(db::Database &school) const
    {
        // The map's keys serve as column names and as parameter names. A row with only subject 10
        // set gives (M10,Mat,Niv,Trim) and (:M10,:Mat,:Niv,:Trim), in key order.
        QStringList names, params;
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
            names.append(it.key());
            params.append(QLatin1Char(':') + it.key());
        }
        school.execSql(s("INSERT INTO Cycles (%1) VALUES (%2)")
                           .arg(names.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
                       m_values);
    }

private:
    QVariantMap m_values;
};

// Six rows are written per pupil whatever the date; endOfYear decides only what they hold. In
// March the rows of term 3, year and exam have just the code, level and period, while terms 1 and
// 2 and the third year are filled.
void writeCycles(db::Database &school, const Pupil &p, bool endOfYear)
{
    const data::SheetDerived sheet = data::deriveSheet(p.sheet, data::SheetView::Stream);
    for (int term = 0; term < 3; ++term) {
        CyclesRow row(p, Term1 + term);
        if (term < 2 || endOfYear) {
            for (const Line &line : p.lines) {
                const data::Value mm = line.orientation.termAverage[term];
                // An empty or zero term average leaves its column out, and the test also guards
                // the dereference. The year row below has no such test, so a 0 is written there.
                if (data::num(mm) > 0)
                    row.set(line.input.subject, *mm);
            }
            row.setAverage(sheet.termAverages[term]);
        }
        row.insert(school);
    }
    CyclesRow year(p, Year);
    CyclesRow exam(p, Exam);
    if (endOfYear) {
        for (const Line &line : p.lines)
            year.set(line.input.subject, data::num(line.orientation.yearAverage));
        year.setAverage(sheet.yearAverage);
        for (auto it = p.marks.cbegin(); it != p.marks.cend(); ++it)
            exam.set(it.key(), stored(it.value()));
        exam.setAverage(p.sheet.certificate);
    }
    year.insert(school);
    exam.insert(school);
    CyclesRow third(p, ThirdYear);
    for (const Line &line : p.lines)
        third.set(line.input.subject, stored(line.input.previousYear));
    third.insert(school);
}

// The lines were read by subject and then by Order, so the first match has the lowest Order. The
// pointer leads into p.lines and holds only while that vector is unchanged.
const Line *lineOf(const Pupil &p, int subject)
{
    for (const Line &line : p.lines) {
        if (line.input.subject == subject)
            return &line;
    }
    return nullptr;
}

void writePairs(db::Database &school, const Pupil &p)
{
    // In each pair the first subject is taken on the letters side and the second on the sciences
    // side. Subject 40 is in two pairs: with its letters coefficient beside 10, and with its
    // sciences coefficient beside 50.
    static const int pairs[4][2] = {{40, 10}, {60, 30}, {70, 20}, {50, 40}};
    for (const auto &pair : pairs) {
        const Line *l = lineOf(p, pair[0]);
        const Line *sc = lineOf(p, pair[1]);
        // A subject the pupil has no line for gives 0, so his four rows are written in any case.
        const auto n = [](const Line *line, auto pick) {
            return line ? data::num(pick(line)) : 0.0;
        };
        school.execSql(
            s("INSERT INTO Cycles3 (Mat, NumMat1, NumMat2, Mc2L, McL, CoofL, Ml2, Ml,"
              " Mc2S, McS, CoofS, Ms2, Ms) VALUES (:mat, :l, :s, :mc2l, :mcl, :cl, :ml2, :ml,"
              " :mc2s, :mcs, :cs, :ms2, :ms)"),
            {{s("mat"), p.mat},
             {s("l"), pair[0]},
             {s("s"), pair[1]},
             {s("mc2l"), n(l, [](const Line *x) { return x->orientation.orientation2; })},
             {s("mcl"), n(l, [](const Line *x) { return x->orientation.orientation; })},
             {s("cl"), l ? double(l->input.lettersCoefficient) : 0.0},
             {s("ml2"), n(l, [](const Line *x) { return x->orientation.letters2; })},
             {s("ml"), n(l, [](const Line *x) { return x->orientation.letters; })},
             {s("mc2s"), n(sc, [](const Line *x) { return x->orientation.orientation2; })},
             {s("mcs"), n(sc, [](const Line *x) { return x->orientation.orientation; })},
             {s("cs"), sc ? double(sc->input.sciencesCoefficient) : 0.0},
             {s("ms2"), n(sc, [](const Line *x) { return x->orientation.sciences2; })},
             {s("ms"), n(sc, [](const Line *x) { return x->orientation.sciences; })}});
    }
}

} // namespace

QString periodLabel(int trim)
{
    switch (trim) {
    case Term1:
        return s("الفصل 1");
    case Term2:
        return s("الفصل 2");
    case Term3:
        return s("الفصل 3");
    case Year:
        return s("معدل سنوي");
    case Exam:
        return s("ش.ت.متوسط");
    case ThirdYear:
        return s("السنة 3 متوسط");
    default:
        return {};
    }
}

bool endOfYear(const QDate &today)
{
    // Only the month counts: 30 April is too early, 1 May and 31 August are within, 1 September is
    // out.
    return today.month() >= 5 && today.month() <= 8;
}

Preparation prepare(db::Database &school, const QDate &today)
{
    const int year = school.scalar(s("SELECT Ann1 FROM Societe")).toInt();
    const bool late = endOfYear(today);
    // Opened before the work tables are emptied, so that a failure in a later step brings their
    // old rows back too.
    db::Transaction transaction = school.transaction();
    std::vector<Pupil> pupils = readPupils(school, year);
    school.emptyTable(s("Cycles"));
    school.emptyTable(s("Cycles3"));
    for (Pupil &p : pupils) {
        for (const Line &line : p.lines) {
            // Addressed by rowid, so exactly the line that was read changes, even where a pupil
            // has two lines in one subject.
            school.execSql(s("UPDATE Note_Lig SET Coof_L = :l, Coof_S = :s WHERE rowid = :row"),
                           {{s("l"), line.input.lettersCoefficient},
                            {s("s"), line.input.sciencesCoefficient},
                            {s("row"), line.rowId}});
        }
        // Fills p.scores. The ranking below needs them for all pupils, so it cannot start before
        // this loop has ended.
        recompute(p);
        writeCycles(school, p, late);
        writePairs(school, p);
    }

    // Positions: best first, equal scores by code (the pupils are read in code order), empty
    // scores last.
    const char *const positions[4] = {"NumL2", "NumS2", "NumL", "NumS"};
    std::vector<std::array<int, 4>> numbers(pupils.size());
    // Each pass ranks all pupils on one score. positions() answers in the order of its input, so
    // places[i] belongs to pupils[i].
    for (int k = 0; k < 4; ++k) {
        std::vector<data::Value> scores;
        scores.reserve(pupils.size());
        for (const Pupil &p : pupils)
            scores.push_back(p.scores[size_t(k)]);
        const std::vector<int> places = groups::positions(scores);
        for (size_t i = 0; i < pupils.size(); ++i)
            numbers[i][size_t(k)] = places[i];
    }
    for (size_t i = 0; i < pupils.size(); ++i) {
        const Pupil &p = pupils[i];
        QVariantMap params{{s("mat"), p.mat},
                           {s("scl"), double(p.totals.lettersCoefficients)},
                           {s("scs"), double(p.totals.sciencesCoefficients)},
                           {s("ml2"), stored(p.scores[0])},
                           {s("ms2"), stored(p.scores[1])},
                           {s("ml"), stored(p.scores[2])},
                           {s("ms"), stored(p.scores[3])}};
        for (int k = 0; k < 4; ++k)
            params.insert(QString::fromLatin1(positions[k]), numbers[i][k]);
        school.execSql(s("UPDATE Notes SET SCL = :scl, SCS = :scs, ML2 = :ml2, MS2 = :ms2,"
                         " ML = :ml, MS = :ms, NumL2 = :NumL2, NumS2 = :NumS2, NumL = :NumL,"
                         " NumS = :NumS WHERE Mat = :mat"),
                       params);
    }
    transaction.commit();
    return {int(pupils.size())};
}

} // namespace orientation::followup
