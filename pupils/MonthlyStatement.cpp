/*
 * Builds the monthly statement from two kinds of source: counts made on the spot from pupil,
 * admission and departure records, and head counts already stored per class or primary school.
 * movementGrid runs its queries itself and returns finished numbers. model1, levels and
 * primarySchools run nothing; they return SQL together with headcounts::texts() for the caller to
 * execute.
 */
#include "pupils/MonthlyStatement.h"

#include "platform/db/Database.h"

namespace pupils::monthly {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The regime and sex sums of stored class head counts, over the rows c.
const char *const regimeColumns =
    "ifnull(c.NfE, 0) AS NfE, ifnull(c.NgE, 0) AS NgE, "
    "ifnull(c.NfE, 0) + ifnull(c.NgE, 0) AS ExtT, "
    "ifnull(c.NfDI, 0) AS NfDI, ifnull(c.NgDI, 0) AS NgDI, "
    "ifnull(c.NfDI, 0) + ifnull(c.NgDI, 0) AS DIT, "
    "ifnull(c.NfI, 0) AS NfI, ifnull(c.NgI, 0) AS NgI, "
    "ifnull(c.NfI, 0) + ifnull(c.NgI, 0) AS IT, "
    "ifnull(c.NfE, 0) + ifnull(c.NfDI, 0) + ifnull(c.NfI, 0) AS GirlsT, "
    "ifnull(c.NgE, 0) + ifnull(c.NgDI, 0) + ifnull(c.NgI, 0) AS BoysT, "
    "ifnull(c.NfE, 0) + ifnull(c.NfDI, 0) + ifnull(c.NfI, 0) + ifnull(c.NgE, 0) "
    "+ ifnull(c.NgDI, 0) + ifnull(c.NgI, 0) AS TOTAL";

// Each name must match an alias in regimeColumns, because levels sums the columns by these names.
QStringList regimeNames()
{
    return {u("NfE"),  u("NgE"), u("ExtT"), u("NfDI"),   u("NgDI"),  u("DIT"),
            u("NfI"),  u("NgI"), u("IT"),   u("GirlsT"), u("BoysT"), u("TOTAL")};
}

} // namespace

Period period(int month, int ann1, int ann2)
{
    // Only December crosses into ann2: with 2023 and 2024, month 12 ends on 1 January 2024, while
    // month 11 ends on 1 December 2023.
    if (month >= 9)
        return {QDate(ann1, month, 1), month == 12 ? QDate(ann2, 1, 1) : QDate(ann1, month + 1, 1)};
    return {QDate(ann2, month, 1), QDate(ann2, month + 1, 1)};
}

int yearOf(int month, int ann1, int ann2)
{
    return month >= 9 ? ann1 : ann2;
}

Grid movementGrid(db::Database &school, int month, int ann1, int ann2)
{
    const Period p = period(month, ann1, ann2);
    // The dates go in as yyyy-MM-dd text, the form SQLite's date() returns, so comparing the
    // strings orders them by day.
    const QVariantMap params{{u("girl"), u("أنثى")},
                             {u("boy"), u("ذكر")},
                             {u("dt1"), p.from.toString(u("yyyy-MM-dd"))},
                             {u("dt2"), p.to.toString(u("yyyy-MM-dd"))}};
    Grid grid{};
    for (int regime = 1; regime <= 3; ++regime) {
        QVariantMap values = params;
        values.insert(u("sys"), regime);
        // Regimes 1, 2 and 3 start at columns 0, 3 and 6, each with girls, boys and their sum.
        const int col = (regime - 1) * 3;
        const auto count = [&](const char *sql) {
            return school.scalar(u(sql), values).toInt();
        };
        // Present now: a pupil without a sex counts as a boy.
        grid[4][col] = count("SELECT count(*) FROM Eleves WHERE Sys = :sys AND Sex IS :girl");
        // IS NOT also matches a null Sex, which a plain inequality would drop, so girls and boys
        // together equal the count below.
        grid[4][col + 1] =
            count("SELECT count(*) FROM Eleves WHERE Sys = :sys AND Sex IS NOT :girl");
        grid[4][col + 2] = count("SELECT count(*) FROM Eleves WHERE Sys = :sys");
        // The month's movement, by the sex recorded.
        const char *const admitted =
            "SELECT count(Mat) FROM Entrees WHERE date(DateEntree) >= :dt1 AND "
            "date(DateEntree) < :dt2 AND Sys = :sys AND Sex = :%1";
        const char *const left =
            "SELECT count(Mat) FROM Sorties WHERE date(DateSortie) >= :dt1 AND "
            "date(DateSortie) < :dt2 AND Sys = :sys AND Sex = :%1";
        // The arg call completes the parameter name, :girl or :boy; the sex itself remains a bound
        // value.
        grid[1][col] = school.scalar(u(admitted).arg(u("girl")), values).toInt();
        grid[1][col + 1] = school.scalar(u(admitted).arg(u("boy")), values).toInt();
        grid[1][col + 2] = grid[1][col] + grid[1][col + 1];
        grid[3][col] = school.scalar(u(left).arg(u("girl")), values).toInt();
        grid[3][col + 1] = school.scalar(u(left).arg(u("boy")), values).toInt();
        grid[3][col + 2] = grid[3][col] + grid[3][col + 1];
        for (int k = col; k < col + 3; ++k) {
            // Works back from the present count: 40 present, 3 admitted and 2 departed give 40 - 3
            // + 2 = 39 at the start and 39 + 3 = 42 in row 2, and 42 less the 2 departures is 40
            // again.
            grid[0][k] = grid[4][k] - grid[1][k] + grid[3][k];
            grid[2][k] = grid[0][k] + grid[1][k];
        }
    }
    // Only the three sum columns are added, as taking in girls and boys too would count everyone
    // twice. Row 2 follows separately from the totals of rows 0 and 1.
    for (int row : {0, 1, 3, 4})
        grid[row][9] = grid[row][2] + grid[row][5] + grid[row][8];
    grid[2][9] = grid[0][9] + grid[1][9];
    return grid;
}

headcounts::Sql model1()
{
    // No column is taken from Divs; the join serves to leave out classes whose level has no row
    // there.
    const QString perClass =
        u("SELECT c.Niv AS Niv, c.Numclass AS NumClass, CAST(c.Niv AS TEXT) || CASE WHEN "
          "c.Niv > 6 THEN :markA ELSE :markM END || CAST(c.Numclass AS TEXT) AS Class, ")
        + u(regimeColumns)
        + u(", ifnull(c.RF, 0) AS RF, ifnull(c.RG, 0) AS RG, ifnull(c.RF, 0) + ifnull(c.RG, 0) "
            "AS RT FROM Classes c JOIN Divs d ON d.Niv = c.Niv");
    return {headcounts::rowsWithTotals(perClass, u("Divs"),
                                       regimeNames() + QStringList{u("RF"), u("RG"), u("RT")}),
            headcounts::texts()};
}

headcounts::Sql levels()
{
    QStringList sums;
    for (const QString &c : regimeNames())
        sums << u("sum(%1) AS %1").arg(c);
    const QString perClass = u("SELECT d.Niv AS Niv, d.Label AS Label, ") + u(regimeColumns)
                             + u(" FROM Classes c JOIN Divs d ON d.Niv = c.Niv");
    // Ord is the negated level, so level 9 comes before level 7, and 1000000 puts the total last.
    // The second select has no GROUP BY and therefore sums all of r into one row.
    return {u("WITH r AS (") + perClass + u(") SELECT 0 AS Kind, -Niv AS Ord, Label, ")
                + sums.join(u(", ")) + u(" FROM r GROUP BY Niv UNION ALL SELECT 2, 1000000, ")
                + u(":total, ") + sums.join(u(", ")) + u(" FROM r ORDER BY Ord"),
            headcounts::texts()};
}

headcounts::Sql primarySchools()
{
    QStringList pupils;
    QStringList sums;
    QStringList groups;
    QStringList groupSums;
    // Pupil columns and their sums are built in the same loop, so both lists run E0F, E0G, E1F and
    // so on, as the union below needs.
    for (int year = 0; year <= 6; ++year) {
        for (const char *sex : {"F", "G"}) {
            const QString c = u("E%1%2").arg(year).arg(u(sex));
            pupils << u("ifnull(%1, 0) AS %1").arg(c);
            sums << u("sum(ifnull(%1, 0))").arg(c);
        }
        const QString pupilsOfYear = u("(ifnull(E%1F, 0) + ifnull(E%1G, 0))").arg(year);
        // In SQLite || binds tighter than +, hence the brackets around pupilsOfYear. Two groups
        // with 20 girls and 25 boys read "2 / 45".
        groups << u("ifnull(G%1, 0) || ' / ' || %2 AS X%1").arg(year).arg(pupilsOfYear);
        groupSums << u("sum(ifnull(G%1, 0)) || ' / ' || sum(%2)").arg(year).arg(pupilsOfYear);
    }
    QStringList girls;
    QStringList boys;
    QStringList allGroups;
    QStringList allPupils;
    for (int year = 0; year <= 6; ++year) {
        girls << u("ifnull(E%1F, 0)").arg(year);
        boys << u("ifnull(E%1G, 0)").arg(year);
        allGroups << u("ifnull(G%1, 0)").arg(year);
    }
    allPupils = girls + boys;
    const QString etf = girls.join(u(" + "));
    const QString etg = boys.join(u(" + "));
    const QString xt = u("(") + allGroups.join(u(" + ")) + u(") || ' / ' || (")
                       + allPupils.join(u(" + ")) + u(")");
    const QString xtSum = u("sum(") + allGroups.join(u(" + ")) + u(") || ' / ' || sum(")
                          + allPupils.join(u(" + ")) + u(")");
    // The union pairs columns by position, so both selects must join their lists in one order:
    // pupils, ETF, ETG, X0 to X6, XT. The large Ord keeps the total row after the schools.
    return {u("SELECT 0 AS Kind, Num AS Ord, ifnull(Nom, '') || '  ' || ifnull(Comm, '') AS "
              "Ecole, ")
                + pupils.join(u(", ")) + u(", ") + etf + u(" AS ETF, ") + etg + u(" AS ETG, ")
                + groups.join(u(", ")) + u(", ") + xt
                + u(" AS XT FROM Etablis UNION ALL SELECT 2, 1000000000, :total, ")
                + sums.join(u(", ")) + u(", sum(") + etf + u("), sum(") + etg + u("), ")
                + groupSums.join(u(", ")) + u(", ") + xtSum
                + u(" FROM Etablis ORDER BY Ord"),
            headcounts::texts()};
}

} // namespace pupils::monthly
