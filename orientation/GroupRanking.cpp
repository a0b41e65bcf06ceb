#include "orientation/GroupRanking.h"

#include "data/GradeLineFields.h"
#include "data/ResultsSheet.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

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

} // namespace

std::vector<int> positions(const std::vector<data::Value> &scores)
{
    std::vector<size_t> order(scores.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const data::Value &x = scores[a];
        const data::Value &y = scores[b];
        if (x.has_value() != y.has_value())
            return x.has_value();
        return x && *x > *y;
    });
    std::vector<int> out(scores.size());
    for (size_t place = 0; place < order.size(); ++place)
        out[order[place]] = int(place) + 1;
    return out;
}

int recomputeScores(db::Database &school)
{
    const int year = school.scalar(s("SELECT Ann1 FROM Societe")).toInt();
    db::Transaction transaction = school.transaction();
    QHash<QString, data::GradeTotals> totals;
    {
        // The lines of the pupil's own level and class, as the results sheet sums them.
        db::Query q(&school, s("SELECT L.*, E.Disponse AS Exempt FROM Note_Lig L"
                               " JOIN Notes N ON N.Mat = L.Mat AND N.Niv = L.Niv"
                               " AND N.NumClass = L.NumClass"
                               " LEFT JOIN Eleves E ON E.Mat = L.Mat"
                               " WHERE N.Niv = 4 ORDER BY L.Mat, L.Matiere"));
        q.open();
        const data::LineColumns columns(q);
        const db::Field &mat = q.field(s("Mat"));
        const db::Field &exempt = q.field(s("Exempt"));
        data::GradeLineOptions options = data::GradeLineOptions::dataModule();
        options.markTexts = false;
        options.fullName = false;
        int row = 0;
        for (q.first(); !q.eof(); q.next(), ++row) {
            data::GradeLineInput line = data::lineInput(q, columns, row, year);
            line.pupilExempt = exempt.asString() == s("نعم");
            totals[mat.asString()].add(line, data::computeGradeLine(line, options));
        }
    }
    for (auto it = totals.begin(); it != totals.end(); ++it) {
        data::GradeTotals &t = it.value();
        t.finish();
        school.execSql(s("UPDATE Notes SET ML2 = :ml2, MS2 = :ms2, ML = :ml, MS = :ms,"
                         " SCL = :scl, SCS = :scs WHERE Mat = :mat"),
                       {{s("mat"), it.key()},
                        {s("ml2"), t.letters2},
                        {s("ms2"), t.sciences2},
                        {s("ml"), t.letters},
                        {s("ms"), t.sciences},
                        {s("scl"), double(t.lettersCoefficients)},
                        {s("scs"), double(t.sciencesCoefficients)}});
    }
    transaction.commit();
    return int(totals.size());
}

int rank(db::Database &school, const std::function<void(int, int)> &progress)
{
    db::Transaction transaction = school.transaction();
    recomputeScores(school);
    const char *const scoreFields[4] = {"ML2", "MS2", "ML", "MS"};
    QStringList codes;
    std::array<std::vector<data::Value>, 4> scores;
    {
        db::Query q(&school, s("SELECT Mat, ML2, MS2, ML, MS FROM Notes WHERE Niv = 4"
                               " ORDER BY Mat"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            codes << q.field(s("Mat")).asString();
            for (int k = 0; k < 4; ++k)
                scores[k].push_back(data::value(q.field(s(scoreFields[k]))));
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
    if (progress)
        progress(total, total);
    return int(codes.size());
}

} // namespace orientation::groups
