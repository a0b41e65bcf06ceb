/*
 * Recomputes the stream scores of the level 4 pupils from their grade lines and numbers the pupils
 * from best to last on each of four scores. recomputeScores() adds up the lines pupil by pupil and
 * stores sums and scores in Notes. rank() calls it first, reads the scores back, has positions()
 * turn each list into places and stores those. Codes, scores and places are matched by index, so
 * they have to keep one order throughout.
 */
#include "orientation/GroupRanking.h"

#include "data/GradeLineFields.h"
#include "data/ResultsSheet.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"

#include <QHash>
#include <QVariant>

#include <algorithm>
#include <array>
#include <numeric>

namespace orientation::groups {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The columns a grade line is computed from, and no others: the level's lines are read whole,
// and making rows of every column of the table was most of the ranking.
const char *const kLineColumns =
    "L.Mat, L.Niv, L.NumClass, L.Matiere, L.Coof1, L.Coof2, L.Coof3, L.CoofR,"
    " L.A1, L.A2, L.A3, L.B1, L.B2, L.B3, L.D1, L.D2, L.D3, L.C1, L.C2, L.C3,"
    " L.Abs1B, L.Abs1D, L.Abs1C, L.Abs2B, L.Abs2D, L.Abs2C, L.Abs3B, L.Abs3D, L.Abs3C,"
    " L.N_Obs1, L.N_Obs2, L.N_Obs3, L.MR, L.MA, L.M3am, L.Coof_L, L.Coof_S";

} // namespace

// Sorts indexes instead of the scores, then inverts the result so that out[i] is the place of
// scores[i]. Scores 12, empty, 15, 12 sort as indexes 2, 0, 3, 1 and give the places 2, 4, 1, 3.
// Equal scores get different places, in input order, which is why the sort must be stable.
std::vector<int> positions(const std::vector<data::Value> &scores)
{
    std::vector<size_t> order(scores.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const data::Value &x = scores[a];
        const data::Value &y = scores[b];
        // A score that is present goes before an empty one. Past this test both are present or
        // both are empty, so checking x alone covers y, and two empty scores compare as equal.
        if (x.has_value() != y.has_value())
            return x.has_value();
        return x && *x > *y;
    });
    std::vector<int> out(scores.size());
    for (size_t place = 0; place < order.size(); ++place)
        out[order[place]] = int(place) + 1;
    return out;
}

// Works with the coefficients stored in the grade lines, whereas followup::prepare() takes them
// from CoofOrio and stores them there.
int recomputeScores(db::Database &school)
{
    const int year = school.scalar(s("SELECT Ann1 FROM Societe")).toInt();
    // rank() calls this with its own transaction already open, so this one is then nested in it.
    db::Transaction transaction = school.transaction();
    // Each pupil's totals, in the order the lines come (by pupil): a pupil's lines follow one
    // another, the hash only finds him again should the order ever part them.
    std::vector<std::pair<QString, data::GradeTotals>> totals;
    QHash<QString, size_t> places;
    {
        // The lines of the pupil's own level and class, as the results sheet sums them, read as
        // they come: no row set of the level's lines is made.
        db::Rows lines(school, s("SELECT ") + s(kLineColumns)
                                   + s(", E.Disponse AS Exempt FROM Note_Lig L"
                                       " JOIN Notes N ON N.Mat = L.Mat AND N.Niv = L.Niv"
                                       " AND N.NumClass = L.NumClass"
                                       " LEFT JOIN Eleves E ON E.Mat = L.Mat"
                                       " WHERE N.Niv = 4 ORDER BY L.Mat, L.Matiere"));
        const data::LineColumns columns(lines);
        const int mat = lines.columnIndex(s("Mat"));
        const int exempt = lines.columnIndex(s("Exempt"));
        const QString yes = s("نعم");
        data::GradeLineOptions options = data::GradeLineOptions::dataModule();
        options.markTexts = false;
        options.fullName = false;
        data::GradeTotals *current = nullptr;
        QString currentMat;
        while (lines.next()) {
            data::GradeLineInput line = data::lineInput(lines, columns, year);
            line.pupilExempt = lines.value(exempt).toString() == yes;
            const QString code = lines.value(mat).toString();
            if (!current || code != currentMat) {
                auto place = places.constFind(code);
                if (place == places.constEnd()) {
                    // The size before emplace_back is the index the new element will get, so these
                    // two steps must keep their order.
                    place = places.insert(code, totals.size());
                    totals.emplace_back(code, data::GradeTotals());
                }
                // Taken after emplace_back, which may move the elements and leave an older pointer
                // dangling.
                current = &totals[*place].second;
                currentMat = code;
            }
            current->add(line, data::computeGradeLine(line, options));
        }
    }
    // The updates start once the reader has gone out of scope, and finish() runs once per pupil,
    // after his last line was added.
    for (auto &[code, t] : totals) {
        t.finish();
        school.execSql(s("UPDATE Notes SET ML2 = :ml2, MS2 = :ms2, ML = :ml, MS = :ms,"
                         " SCL = :scl, SCS = :scs WHERE Mat = :mat"),
                       {{s("mat"), code},
                        {s("ml2"), t.letters2},
                        {s("ms2"), t.sciences2},
                        {s("ml"), t.letters},
                        {s("ms"), t.sciences},
                        {s("scl"), double(t.lettersCoefficients)},
                        {s("scs"), double(t.sciencesCoefficients)}});
    }
    transaction.commit();
    // Counts the pupils with at least one line, while rank() returns the number of level 4
    // records.
    return int(totals.size());
}

int rank(db::Database &school, const std::function<void(int, int)> &progress)
{
    db::Transaction transaction = school.transaction();
    // Comes first because the query below reads the scores it stores.
    recomputeScores(school);
    const char *const scoreFields[4] = {"ML2", "MS2", "ML", "MS"};
    QStringList codes;
    std::array<std::vector<data::Value>, 4> scores;
    {
        // Reading by code is what decides between equal scores: the lower code gets the better
        // place.
        db::Query q(&school, s("SELECT Mat, ML2, MS2, ML, MS FROM Notes WHERE Niv = 4"
                               " ORDER BY Mat"));
        q.open();
        const db::Field &mat = q.field(s("Mat"));
        std::array<const db::Field *, 4> fields;
        for (int k = 0; k < 4; ++k)
            fields[k] = &q.field(s(scoreFields[k]));
        for (q.first(); !q.eof(); q.next()) {
            codes << mat.asString();
            for (int k = 0; k < 4; ++k)
                scores[k].push_back(data::value(*fields[k]));
        }
    }
    const int total = 4 * int(codes.size());
    std::array<std::vector<int>, 4> places;
    for (int k = 0; k < 4; ++k)
        places[k] = positions(scores[k]);
    for (int i = 0; i < codes.size(); ++i) {
        school.execSql(s("UPDATE Notes SET NumL2 = :p0, NumS2 = :p1, NumL = :p2, NumS = :p3"
                         " WHERE Mat = :mat"),
                       {{s("mat"), codes[i]},
                        {s("p0"), places[0][size_t(i)]},
                        {s("p1"), places[1][size_t(i)]},
                        {s("p2"), places[2][size_t(i)]},
                        {s("p3"), places[3][size_t(i)]}});
    }
    transaction.commit();
    // Called once, after the commit and with both arguments equal: 30 pupils with four places each
    // give progress(120, 120). An empty function is skipped.
    if (progress)
        progress(total, total);
    return int(codes.size());
}

} // namespace orientation::groups
