/*
 * Counts the fourth-year pupils by sex for each outcome and turns the counts into the printed
 * grid. readCounts does all the database work; grid and present are plain arithmetic on its
 * result, so one reading can serve both percentage modes. grid must come before present, which
 * takes its figures from rows 0 and 10.
 */
#include "orientation/MinutesFigures.h"

#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

namespace orientation::minutes {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Adds up the rows (Sex, Total) of an open query by sex.
BySex bySex(db::Query &q)
{
    BySex out{};
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString sex = q.field(s("Sex")).asString();
        const int n = int(q.field(s("Total")).asInteger());
        if (sex == s("أنثى"))
            out[0] += n;
        else if (sex == s("ذكر"))
            out[1] += n;
    }
    return out;
}

// Counts by sex of the fourth-year results records meeting condition.
BySex countBySex(db::Database &school, const QString &condition, const QVariantMap &params = {})
{
    db::Query q(&school);
    q.setSql(s("SELECT E.Sex AS Sex, count(N.Mat) AS Total FROM Notes N, Eleves E"
               " WHERE N.Mat = E.Mat AND E.Niv = 4 AND (")
             + condition + s(") GROUP BY E.Sex"));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    return bySex(q);
}

BySex plainCount(db::Database &school, const QString &sql)
{
    db::Query q(&school, sql);
    return bySex(q);
}

} // namespace

// The zero test avoids a division by zero; 24 of 96 gives "25.00".
QString share(int part, int whole)
{
    if (whole == 0)
        return {};
    return QString::number(double(part) * 100.0 / double(whole), 'f', 2);
}

Counts readCounts(db::Database &school)
{
    Counts c;
    const QString stream = s("N.N_DesConsProf = 1 AND N.N_ChoixFinal = :stream AND ");
    c.lettersPassed = countBySex(school, stream + s("N.M_BEF >= 10"), {{s("stream"), 11}});
    c.sciencesPassed = countBySex(school, stream + s("N.M_BEF >= 10"), {{s("stream"), 12}});
    // A pupil without an exam average is in neither count: he neither passed the exam nor is
    // known to have failed it.
    c.lettersAdmitted = countBySex(school, stream + s("N.M_BEF < 10"), {{s("stream"), 11}});
    c.sciencesAdmitted = countBySex(school, stream + s("N.M_BEF < 10"), {{s("stream"), 12}});
    c.repeat = countBySex(school, s("N.N_DesConsProf = 2"));
    c.leave = countBySex(school, s("N.N_DesConsProf >= 3"));
    // Taken off the roll ("محذوف نهائيا"), whatever the exam fees.
    c.struckOff = plainCount(school, s("SELECT Sex, count(Mat) AS Total FROM Sorties"
                                       " WHERE Niv = 4 AND Valid = 1 GROUP BY Sex"));
    c.onRoll = plainCount(school, s("SELECT Sex, count(Mat) AS Total FROM Eleves"
                                    " WHERE Niv = 4 GROUP BY Sex"));
    return c;
}

// Fills the counted rows first, then the sums, then the shares, since each step reads the one
// before.
Grid grid(const Counts &counts, Mode mode)
{
    Grid g;
    const auto row = [&](int r, const BySex &n) {
        g.girls[r] = n[0];
        g.boys[r] = n[1];
    };
    row(1, counts.lettersPassed);
    row(2, counts.sciencesPassed);
    row(4, counts.lettersAdmitted);
    row(5, counts.sciencesAdmitted);
    row(8, counts.repeat);
    row(9, counts.leave);
    row(10, counts.struckOff);
    for (auto *column : {&g.girls, &g.boys}) {
        auto &c = *column;
        c[3] = c[1] + c[2];
        c[6] = c[4] + c[5];
        c[7] = c[3] + c[6];
    }
    g.girls[0] = counts.onRoll[0] + counts.struckOff[0];
    g.boys[0] = counts.onRoll[1] + counts.struckOff[1];
    for (int r = 0; r < 11; ++r)
        g.total[r] = g.girls[r] + g.boys[r];

    const int registered = g.total[0];
    // Equals the pupils on the roll, because row 0 is the roll plus those struck off.
    const int presentCount = registered - g.total[10];
    for (int r = 1; r <= 9; ++r) {
        // With 100 registered, 4 struck off, 60 admitted and 24 in row 1, that row shows 24 of 60,
        // "40.00", in Admitted mode and 24 of 96, "25.00", in Present mode. Rows 7 to 9 are
        // measured against the 96 in both modes.
        const int whole = mode == Mode::Admitted && r <= 6 ? g.total[7] : presentCount;
        g.share[r] = share(g.total[r], whole);
    }
    g.share[10] = share(g.total[10], registered);
    return g;
}

Present present(const Grid &grid)
{
    Present p;
    p.girls = grid.girls[0] - grid.girls[10];
    p.boys = grid.boys[0] - grid.boys[10];
    p.total = grid.total[0] - grid.total[10];
    p.share = share(p.total, grid.total[0]);
    return p;
}

} // namespace orientation::minutes
