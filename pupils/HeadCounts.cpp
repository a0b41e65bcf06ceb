/*
 * Builds the SQL of five head-count tables and stores figures back into the current Classes and
 * Divs. Four tables start from a per-class select to which rowsWithTotals adds level totals and a
 * grand total; table03 works on levels alone. chooseSource gives the schema that table01, table02
 * and summarise can read, an archive folder or main. table03 and table04 show stored figures, so
 * summarise must run before the first, and expectedIntake or storeTable02 before the second, for
 * them to be up to date.
 */
#include "pupils/HeadCounts.h"

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/sys/Paths.h"

#include <QDir>

namespace pupils::headcounts {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The keys are the parameter names in the SQL below (:girl, :mark and so on), so renaming one
// means changing the statements too. Some are labels to show, others are values compared with the
// stored fields.
QVariantMap texts()
{
    return {{u("girl"), u("أنثى")},
            {u("boy"), u("ذكر")},
            {u("french"), u("فرنسية")},
            {u("yes"), u("نعم")},
            {u("mark"), u(".م")},
            {u("markM"), u(".م.")},
            {u("markA"), u(".أ.")},
            {u("levelTotal"), u("مجموع ")},
            {u("grand"), u("المجمــــــــــــــــــــــوع")},
            {u("total"), u("المجموع")}};
}

// perClass must yield Niv, NumClass, Class and the columns in cols, whose names go into the SQL as
// they are. The result has one row per class (Kind 0), one per level (1) and one for the whole
// (2).
QString rowsWithTotals(const QString &perClass, const QString &levels, const QStringList &cols)
{
    QStringList sums;
    for (const QString &c : cols)
        sums << u("sum(c.") + c + u(") AS ") + c;
    const QString plain = cols.join(u(", "));
    // Ord is minus the level, so higher levels come first, and Kind puts a level's total under its
    // classes. With levels 3 and 1 the order is: classes of 3 (Ord -3), total of 3, classes of 1
    // (Ord -1), total of 1, then the grand total at 1000000. With no class at all the grand row
    // still comes out, its sums null.
    return u("WITH c AS (") + perClass + u(") ")
           + u("SELECT 0 AS Kind, -c.Niv AS Ord, c.NumClass AS Num, c.Class AS Class, ") + plain
           + u(" FROM c UNION ALL ")
           + u("SELECT 1, -c.Niv, NULL, :levelTotal || ifnull(d.Label, ''), ") + sums.join(u(", "))
           + u(" FROM c JOIN ") + levels + u(" d ON d.Niv = c.Niv GROUP BY c.Niv UNION ALL ")
           + u("SELECT 2, 1000000, NULL, :grand, ") + sums.join(u(", ")) + u(" FROM c ")
           + u("ORDER BY Ord, Kind, Num");
}

namespace {

QString table(const QString &schema, const char *name)
{
    return schema + u(".\"") + u(name) + u("\"");
}

// Per class of the source's levels: the pupils by regime and sex and by first language,
// a girl being "أنثى".
QString recountPerClass(const QString &schema)
{
    // The LEFT JOIN keeps a class without pupils, and ifnull turns its missing sums into 0. IS and
    // IS NOT give a plain yes or no on null, so a pupil with no sex counts with the boys. A null
    // Sys counts in no regime column but still in a language one: a girl of regime 1, a regime 1
    // pupil without sex and a boy without regime give NfE 1, NgE 1 and language columns adding up
    // to 3.
    return u("SELECT c.Niv AS Niv, c.Numclass AS NumClass, "
             "CAST(c.Niv AS TEXT) || :mark || CAST(c.Numclass AS TEXT) AS Class, "
             "ifnull(e.NfE, 0) AS NfE, ifnull(e.NgE, 0) AS NgE, "
             "ifnull(e.NfDI, 0) AS NfDI, ifnull(e.NgDI, 0) AS NgDI, "
             "ifnull(e.NfI, 0) AS NfI, ifnull(e.NgI, 0) AS NgI, "
             "ifnull(e.FrF, 0) AS FrF, ifnull(e.FrG, 0) AS FrG, "
             "ifnull(e.AnF, 0) AS AnF, ifnull(e.AnG, 0) AS AnG FROM ")
           + table(schema, "Classes") + u(" c JOIN ") + table(schema, "Divs")
           + u(" d ON d.Niv = c.Niv LEFT JOIN (SELECT Niv, NumClass, "
               "sum(Sys = 1 AND Sex IS :girl) AS NfE, sum(Sys = 1 AND Sex IS NOT :girl) AS NgE, "
               "sum(Sys = 2 AND Sex IS :girl) AS NfDI, sum(Sys = 2 AND Sex IS NOT :girl) AS NgDI, "
               "sum(Sys = 3 AND Sex IS :girl) AS NfI, sum(Sys = 3 AND Sex IS NOT :girl) AS NgI, "
               "sum(Langue1 IS :french AND Sex IS :girl) AS FrF, "
               "sum(Langue1 IS :french AND Sex IS NOT :girl) AS FrG, "
               "sum(Langue1 IS NOT :french AND Sex IS :girl) AS AnF, "
               "sum(Langue1 IS NOT :french AND Sex IS NOT :girl) AS AnG FROM ")
           + table(schema, "Eleves")
           + u(" GROUP BY Niv, NumClass) e ON e.Niv = c.Niv AND e.NumClass = c.Numclass");
}

// Per class: the decisions of its results records by sex, a boy being "ذكر" (a record whose
// pupil is not found counts as a girl); a level above 4 has no promotion, its decisions 1 and
// 3 and above end the studies.
QString decisionsPerClass(const QString &schema)
{
    // Above level 4, decision 1 moves from the Pass columns to the Renv ones: at level 5, two
    // girls with decision 1 and one with 3 give PassF 0 and RenvF 3. At level 4 and below, Renv
    // takes decision 3 alone, and a higher decision falls in no column. The Reg columns add up the
    // three regimes, so a pupil without one is not in them.
    return u("SELECT r.Niv AS Niv, r.NumClass AS NumClass, r.Class AS Class, "
             "r.NfE + r.NfDI + r.NfI AS RegF, r.NgE + r.NgDI + r.NgI AS RegG, "
             "CASE WHEN r.Niv > 4 THEN 0 ELSE ifnull(n.D1F, 0) END AS PassF, "
             "CASE WHEN r.Niv > 4 THEN 0 ELSE ifnull(n.D1G, 0) END AS PassG, "
             "ifnull(n.D2F, 0) AS RedoubF, ifnull(n.D2G, 0) AS RedoubG, "
             "CASE WHEN r.Niv > 4 THEN ifnull(n.D13F, 0) ELSE ifnull(n.D3F, 0) END AS RenvF, "
             "CASE WHEN r.Niv > 4 THEN ifnull(n.D13G, 0) ELSE ifnull(n.D3G, 0) END AS RenvG "
             "FROM (")
           + recountPerClass(schema)
           + u(") r LEFT JOIN (SELECT n.Niv AS Niv, n.NumClass AS NumClass, "
               "sum(n.N_DesConsProf = 1 AND p.Sex IS NOT :boy) AS D1F, "
               "sum(n.N_DesConsProf = 1 AND p.Sex IS :boy) AS D1G, "
               "sum(n.N_DesConsProf = 2 AND p.Sex IS NOT :boy) AS D2F, "
               "sum(n.N_DesConsProf = 2 AND p.Sex IS :boy) AS D2G, "
               "sum(n.N_DesConsProf = 3 AND p.Sex IS NOT :boy) AS D3F, "
               "sum(n.N_DesConsProf = 3 AND p.Sex IS :boy) AS D3G, "
               "sum((n.N_DesConsProf = 1 OR n.N_DesConsProf >= 3) AND p.Sex IS NOT :boy) AS D13F, "
               "sum((n.N_DesConsProf = 1 OR n.N_DesConsProf >= 3) AND p.Sex IS :boy) AS D13G "
               "FROM ")
           + table(schema, "Notes") + u(" n LEFT JOIN ") + table(schema, "Eleves")
           + u(" p ON p.Mat = n.Mat GROUP BY n.Niv, n.NumClass) n "
               "ON n.Niv = r.Niv AND n.NumClass = r.NumClass");
}

// The class label of the current year ("2.م.3"; ".أ." above level 6).
QString currentClassLabel()
{
    // The text refers to the alias c, so the query that uses it must name Classes so.
    return u("CAST(c.Niv AS TEXT) || CASE WHEN c.Niv > 6 THEN :markA ELSE :markM END "
             "|| CAST(c.Numclass AS TEXT)");
}

// A query over the school database with the texts bound and extra parameters.
void bind(db::Query &query, const QVariantMap &params)
{
    // The extra parameters go in after the texts and win over a text of the same key. The whole
    // set is passed to the query, including texts its SQL does not mention.
    QVariantMap all = texts();
    all.insert(params);
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        query.setParam(it.key(), it.value());
}

// The per-class figures of perClass stored into the current classes, in one transaction.
void storeIntoClasses(db::Database &school, const QString &perClass,
                      const QList<const char *> &columns)
{
    // The select must yield Niv, NumClass and the listed columns. A class it does not return, such
    // as one whose level is not in Divs, keeps its former figures.
    db::Query counts(&school, perClass);
    bind(counts, {});
    counts.open();
    QStringList sets;
    // Both marks are replaced by the same name, so "NfE" gives "NfE = :NfE". One name thus serves
    // as the column of the select, the column of Classes and the parameter.
    for (const char *c : columns)
        sets << u("%1 = :%1").arg(u(c));
    const QString update = u("UPDATE Classes SET ") + sets.join(u(", "))
                           + u(" WHERE Niv = :Niv AND Numclass = :NumClass");
    db::Transaction transaction = school.transaction();
    for (counts.first(); !counts.eof(); counts.next()) {
        QVariantMap values{{u("Niv"), counts.field(u("Niv")).value()},
                           {u("NumClass"), counts.field(u("NumClass")).value()}};
        for (const char *c : columns)
            values.insert(u(c), counts.field(u(c)).value());
        school.execSql(update, values);
    }
    transaction.commit();
}

} // namespace

// Looks for the folder of the year before: 2024 and 2025 give a subfolder "2023-2024" of the base
// folder. The last member of the result tells whether that archive is used.
Source chooseSource(db::Database &school, const QString &baseFolder, int ann1, int ann2)
{
    const QString folder = baseFolder + u("\\")
                           + QStringLiteral("%1-%2").arg(ann1 - 1).arg(ann2 - 1);
    // Without an archive folder the figures come from the open school itself, under its own schema
    // "main".
    if (!QDir(sys::resolvePath(folder)).exists()) {
        school.open();
        return {school.folder(), u("main"), false};
    }
    try {
        return {folder, school.folderSchema(sys::resolvePath(folder)), true};
    } catch (const db::Error &) {
        // A folder that exists but cannot be opened is an error, not a reason to fall back on
        // main, which would show another year's figures under the same headings.
        throw db::Error(u("تعذر فتح بيانات السنة الدراسية الماضية في المجلد %1")
                            .arg(sys::resolvePath(folder)));
    }
}

QStringList sourceTables()
{
    return {u("Divs"), u("Classes"), u("Eleves"), u("Eleves7"), u("Notes")};
}

// Returns the names from sourceTables that the schema lacks, in that order; an empty list means
// the source has them all.
QStringList missingTables(db::Database &school, const QString &schema)
{
    QStringList missing;
    for (const QString &name : sourceTables()) {
        // A schema name cannot be a bound parameter, so it is joined into the text. NOCASE follows
        // SQLite, where table names ignore case.
        const QVariant found = school.scalar(
            u("SELECT count(*) FROM ") + schema
                + u(".sqlite_master WHERE type = 'table' AND name = :t COLLATE NOCASE"),
            {{u("t"), name}});
        if (found.toInt() == 0)
            missing << name;
    }
    return missing;
}

// The first of October of ann1, so 2024 gives "2024-10-01". In this year-first form, comparing
// texts is comparing dates, as table05 does.
QString cutText(int ann1)
{
    return QDate(ann1, 10, 1).toString(u("yyyy-MM-dd"));
}

// The sums across a row (ExtT, DIT, IT and the rest) are worked out per class first, so that
// rowsWithTotals can add them up like any other column.
Sql table01(const QString &schema)
{
    const QString perClass = u("SELECT Niv, NumClass, Class, NfE, NgE, NfE + NgE AS ExtT, "
                               "NfDI, NgDI, NfDI + NgDI AS DIT, NfI, NgI, NfI + NgI AS IT, "
                               "NfE + NfDI + NfI AS GirlsT, NgE + NgDI + NgI AS BoysT, "
                               "NfE + NfDI + NfI + NgE + NgDI + NgI AS TOTAL, "
                               "FrF, FrG, AnF, AnG FROM (")
                             + recountPerClass(schema) + u(")");
    return {rowsWithTotals(perClass, table(schema, "Divs"),
                       {u("NfE"), u("NgE"), u("ExtT"), u("NfDI"), u("NgDI"), u("DIT"), u("NfI"),
                        u("NgI"), u("IT"), u("GirlsT"), u("BoysT"), u("TOTAL"), u("FrF"),
                        u("FrG"), u("AnF"), u("AnG")}),
            texts()};
}

Sql table02(const QString &schema)
{
    // Res is what remains of Reg after Renv and, from level 4 up, after Pass too. With 30 girls, 3
    // in RenvF and 20 in PassF, level 4 gives 7 while level 2 gives 27. Above level 4 Pass is
    // already 0, so the term changes nothing there.
    const QString perClass =
        u("SELECT Niv, NumClass, Class, RegF, RegG, RegF + RegG AS RegT, "
          "PassF, PassG, PassF + PassG AS PassT, RedoubF, RedoubG, RedoubF + RedoubG AS RedoubT, "
          "RenvF, RenvG, RenvF + RenvG AS RenvT, "
          "RegF - RenvF - CASE WHEN Niv >= 4 THEN PassF ELSE 0 END AS ResF, "
          "RegG - RenvG - CASE WHEN Niv >= 4 THEN PassG ELSE 0 END AS ResG, "
          "RegF - RenvF - CASE WHEN Niv >= 4 THEN PassF ELSE 0 END "
          "+ RegG - RenvG - CASE WHEN Niv >= 4 THEN PassG ELSE 0 END AS ResT FROM (")
        + decisionsPerClass(schema) + u(")");
    return {rowsWithTotals(perClass, table(schema, "Divs"),
                       {u("RegF"), u("RegG"), u("RegT"), u("PassF"), u("PassG"), u("PassT"),
                        u("RedoubF"), u("RedoubG"), u("RedoubT"), u("RenvF"), u("RenvG"),
                        u("RenvT"), u("ResF"), u("ResG"), u("ResT")}),
            texts()};
}

// Shows the figures that summarise keeps in Divs, one row per level and a grand total. There are
// no class rows, hence no Kind 1.
Sql table03()
{
    // An alias cannot be used within its own SELECT list, so each sum repeats ifnull on the stored
    // columns; without it one null would blank the sum. The All columns also add PF and PG, which
    // have no column of their own: EF 40, DF 5 and PF 0 give AllF 45.
    const QString row =
        u("ifnull(EF, 0) AS EF, ifnull(EG, 0) AS EG, ifnull(EF, 0) + ifnull(EG, 0) AS ET, "
          "ifnull(DF, 0) AS DF, ifnull(DG, 0) AS DG, ifnull(DF, 0) + ifnull(DG, 0) AS DT, "
          "ifnull(DF, 0) + ifnull(EF, 0) + ifnull(PF, 0) AS AllF, "
          "ifnull(DG, 0) + ifnull(EG, 0) + ifnull(PG, 0) AS AllG, "
          "ifnull(DF, 0) + ifnull(EF, 0) + ifnull(PF, 0) + ifnull(DG, 0) + ifnull(EG, 0) "
          "+ ifnull(PG, 0) AS AllT");
    QStringList sums;
    for (const char *c : {"EF", "EG", "ET", "DF", "DG", "DT", "AllF", "AllG", "AllT"})
        sums << u("sum(%1) AS %1").arg(u(c));
    return {u("WITH l AS (SELECT Niv, Label, ") + row
                + u(" FROM Divs) SELECT 0 AS Kind, -Niv AS Ord, Label, EF, EG, ET, DF, DG, DT, "
                    "AllF, AllG, AllT FROM l UNION ALL SELECT 2, 1000000, :total, ")
                + sums.join(u(", ")) + u(" FROM l ORDER BY Ord"),
            texts()};
}

// Reads the Pass and Redoub columns stored in Classes, without counting pupils. Both storeTable02
// and expectedIntake write these columns, so the table shows whichever ran last.
Sql table04()
{
    const QString perClass =
        u("SELECT c.Niv AS Niv, c.Numclass AS NumClass, ") + currentClassLabel()
        + u(" AS Class, ifnull(c.PassF, 0) AS PassF, ifnull(c.PassG, 0) AS PassG, "
            "ifnull(c.PassF, 0) + ifnull(c.PassG, 0) AS PassT, "
            "ifnull(c.RedoubF, 0) AS RedoubF, ifnull(c.RedoubG, 0) AS RedoubG, "
            "ifnull(c.RedoubF, 0) + ifnull(c.RedoubG, 0) AS RedoubT, "
            "ifnull(c.PassF, 0) + ifnull(c.RedoubF, 0) AS AllF, "
            "ifnull(c.PassG, 0) + ifnull(c.RedoubG, 0) AS AllG, "
            "ifnull(c.PassF, 0) + ifnull(c.RedoubF, 0) + ifnull(c.PassG, 0) "
            "+ ifnull(c.RedoubG, 0) AS AllT "
            "FROM Classes c JOIN Divs d ON d.Niv = c.Niv");
    return {rowsWithTotals(perClass, u("Divs"),
                       {u("PassF"), u("PassG"), u("PassT"), u("RedoubF"), u("RedoubG"),
                        u("RedoubT"), u("AllF"), u("AllG"), u("AllT")}),
            texts()};
}

// Counts the pupils present before the cut: for 2024 an entry on 30 September counts and one on 1
// October does not. A pupil without an entry date counts as present. date() drops a time of day
// before the comparison.
Sql table05(int ann1)
{
    // As the class head counts count: a regime 1 to 3 and a sex given.
    const QString perClass =
        u("SELECT c.Niv AS Niv, c.Numclass AS NumClass, ") + currentClassLabel()
        + u(" AS Class, ifnull(e.Boys, 0) AS Boys, ifnull(e.Girls, 0) AS Girls, "
            "ifnull(e.Boys, 0) + ifnull(e.Girls, 0) AS TOTAL "
            "FROM Classes c JOIN Divs d ON d.Niv = c.Niv LEFT JOIN (SELECT Niv, NumClass, "
            "sum(Sys IN (1, 2, 3) AND Sex IS :boy) AS Boys, "
            "sum(Sys IN (1, 2, 3) AND Sex IS :girl) AS Girls FROM Eleves "
            "WHERE DateEntree IS NULL OR date(DateEntree) < :cut GROUP BY Niv, NumClass) e "
            "ON e.Niv = c.Niv AND e.NumClass = c.Numclass");
    QVariantMap params = texts();
    params.insert(u("cut"), cutText(ann1));
    return {rowsWithTotals(perClass, u("Divs"), {u("Boys"), u("Girls"), u("TOTAL")}), params};
}

// Works on "main" whatever source the displayed table used, so the current classes receive the
// current counts.
void storeTable01(db::Database &school)
{
    storeIntoClasses(school, recountPerClass(u("main")),
                     {"NfE", "NgE", "NfDI", "NgDI", "NfI", "NgI", "FrF", "FrG", "AnF", "AnG"});
}

// Overwrites the Pass and Redoub columns that expectedIntake also fills.
void storeTable02(db::Database &school)
{
    storeIntoClasses(school, decisionsPerClass(u("main")),
                     {"PassF", "PassG", "RedoubF", "RedoubG", "RenvF", "RenvG"});
}

// Works out the expected pupils of levels 1 to 4 from a source year: those promoted from the level
// below (EF, EG) and those repeating the level (DF, DG). Other levels of Divs are left as they
// are.
void summarise(db::Database &school, const QString &schema)
{
    const QString decided = u("SELECT sum(p.Sex IS NOT :boy), sum(p.Sex IS :boy) FROM ")
                            + table(schema, "Notes") + u(" n LEFT JOIN ")
                            + table(schema, "Eleves")
                            + u(" p ON p.Mat = n.Mat WHERE n.Niv = :level AND "
                                "n.N_DesConsProf = :decision");
    // Runs a statement whose first column is the girls and second the boys, and returns them in
    // that order. "Not a boy" covers a null sex and a results record without its pupil.
    const auto bySex = [&](const QString &sql, const QVariantMap &params) {
        db::Query q(&school, sql);
        bind(q, params);
        q.open();
        return std::pair<int, int>{int(q.field(0).asInteger()), int(q.field(1).asInteger())};
    };
    // Read everything first: the archive is only read, the current levels written at the end.
    std::pair<int, int> promoted[5];
    std::pair<int, int> repeating[5];
    for (int level = 1; level <= 4; ++level) {
        promoted[level] = bySex(decided, {{u("level"), level}, {u("decision"), 1}});
        repeating[level] = bySex(decided, {{u("level"), level}, {u("decision"), 2}});
    }
    // Level 1 has no level below in Notes, so its newcomers come from Eleves7. Slot 0 lets the
    // loop below use level - 1 for it too.
    promoted[0] = bySex(u("SELECT sum(Sex IS NOT :boy), sum(Sex IS :boy) FROM ")
                            + table(schema, "Eleves7") + u(" WHERE Niv = 1"),
                        {});
    db::Transaction transaction = school.transaction();
    // With 30 girls promoted from level 2 and 4 repeating level 3, level 3 gets EF 30 and DF 4. PF
    // and PG go back to 0, which takes any earlier value out of the totals of table03.
    for (int level = 1; level <= 4; ++level) {
        school.execSql(u("UPDATE Divs SET EF = :ef, EG = :eg, DF = :df, DG = :dg, PF = 0, "
                         "PG = 0 WHERE Niv = :level"),
                       {{u("ef"), promoted[level - 1].first},
                        {u("eg"), promoted[level - 1].second},
                        {u("df"), repeating[level].first},
                        {u("dg"), repeating[level].second},
                        {u("level"), level}});
    }
    transaction.commit();
}

// Fills the same columns from the pupils now in the classes, by their Redoublant field: "yes"
// counts as repeating, anything else, null included, as promoted. Classes whose level is not in
// Divs are not touched.
void expectedIntake(db::Database &school)
{
    // The fragment leaves its parenthesis open, and each use below adds the last conditions and
    // closes it. count(*) gives 0 for an empty class, so old figures do not survive there.
    const QString pupils = u("(SELECT count(*) FROM Eleves e WHERE e.Niv = Classes.Niv AND "
                             "e.NumClass = Classes.Numclass AND ");
    db::Transaction transaction = school.transaction();
    school.execSql(u("UPDATE Classes SET ")
                       + u("PassF = ") + pupils
                       + u("e.Redoublant IS NOT :yes AND e.Sex IS NOT :boy), ")
                       + u("PassG = ") + pupils + u("e.Redoublant IS NOT :yes AND e.Sex IS :boy), ")
                       + u("RedoubF = ") + pupils
                       + u("e.Redoublant IS :yes AND e.Sex IS NOT :boy), ")
                       + u("RedoubG = ") + pupils + u("e.Redoublant IS :yes AND e.Sex IS :boy) ")
                       + u("WHERE Niv IN (SELECT Niv FROM Divs)"),
                   texts());
    transaction.commit();
}

} // namespace pupils::headcounts
