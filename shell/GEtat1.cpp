/*
 * Prints the two groups of each class of a level side by side, one class per page, with averages
 * and counts below. One query, Lines, feeds the detail rows, the class heading and the class
 * footer. The constructor lays out the common bands, then lets buildFirstYears or buildUpperLevels
 * complete the query text and add the footer, and opens the query last. Both builders look up the
 * class group by name, so it has to be added before they run.
 */
#include "shell/GEtat1.h"

#include "data/Data1.h"
#include "platform/db/Database.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;

// Widths match the printable A4 width: 210 less two margins of 10 leaves 190, which is 97 + 93,
// with a gap of 4 between the halves.
const char *const arabicFont = "Traditional Arabic";
constexpr qreal half = 93;   // each group's half of the page
constexpr qreal second = 97; // where group 2's half begins, from the right

// Captions are bold by default and field values are not; both helpers return the element so that
// the caller can chain a frame, a mask or an alignment.
Label *text(Band *band, const QString &name, const QRectF &at, const QString &caption,
            qreal size = 12, bool bold = true)
{
    Label *l = band->addLabel(name, at, caption);
    l->setFont(u(arabicFont), size, bold);
    return l;
}

FieldText *field(Band *band, const QString &name, const QRectF &at, const QString &fieldName,
                 db::Dataset *dataset, qreal size = 12, bool bold = false)
{
    FieldText *f = band->addField(name, at, fieldName, dataset);
    f->setFont(u(arabicFont), size, bold);
    return f;
}

// The pupils of the level, each in his group (1: every pupil not in group 2, as the window's
// first grid shows them), numbered inside his group by name; one row per line of the longer
// group, with the counts of the class (as the counting queries count them) on every row.
const char *const linesSql =
    "WITH P AS (SELECT E.NumClass AS NumClass,"
    "   CASE WHEN E.Groupe = 2 THEN 2 ELSE 1 END AS G,"
    "   E.Nom || ' ' || E.Prenom AS NP, E.Nom AS Nom, E.Prenom AS Prenom, E.Mat AS Mat,"
    "   %1 AS Moy"
    "   FROM Eleves E INNER JOIN (SELECT DISTINCT NumClass FROM Classes WHERE Niv = :niv) C"
    "   ON C.NumClass = E.NumClass WHERE E.Niv = :niv),"
    " R AS (SELECT NumClass, G, NP, Moy, ROW_NUMBER() OVER (PARTITION BY NumClass, G"
    "   ORDER BY Nom COLLATE ARABIC, Prenom COLLATE ARABIC, Mat) AS N FROM P),"
    " K AS (SELECT DISTINCT NumClass, N FROM R),"
    " S AS (SELECT E.NumClass AS NumClass,"
    "   SUM(E.Groupe = 1 AND E.Sex = 'ذكر') AS B1, SUM(E.Groupe = 1 AND E.Sex <> 'ذكر') AS F1,"
    "   SUM(E.Groupe = 1 AND E.Redoublant = 'نعم') AS R1,"
    "   SUM(E.Groupe = 2 AND E.Sex = 'ذكر') AS B2, SUM(E.Groupe = 2 AND E.Sex <> 'ذكر') AS F2,"
    "   SUM(E.Groupe = 2 AND E.Redoublant = 'نعم') AS R2"
    "   FROM Eleves E WHERE E.Niv = :niv GROUP BY E.NumClass)"
    " SELECT K.NumClass AS NumClass, :niv || '.م.' || K.NumClass AS Class,"
    "  A.N AS N1, A.NP AS Nom1, A.Moy AS Moy1, B.N AS N2, B.NP AS Nom2, B.Moy AS Moy2,"
    "  S.B1 AS B1, S.F1 AS F1, S.B1 + S.F1 AS T1, S.R1 AS R1,"
    "  S.B2 AS B2, S.F2 AS F2, S.B2 + S.F2 AS T2, S.R2 AS R2 %2"
    " FROM K LEFT JOIN R A ON A.NumClass = K.NumClass AND A.N = K.N AND A.G = 1"
    " LEFT JOIN R B ON B.NumClass = K.NumClass AND B.N = K.N AND B.G = 2"
    " LEFT JOIN S ON S.NumClass = K.NumClass %3"
    " ORDER BY K.NumClass, K.N";

} // namespace

TGEtat1::TGEtat1(db::Database &school, int level, const QString &previousYear)
    : Report(u("QuickRep1"))
    , Lines(&school)
{
    // The letterhead and the footer read the data module's Societe and IMP tables, so the module
    // must exist before the report is built.
    TData1 &d = *Data1;
    setTitle(u("قائمة الأفواج"));
    setPaper(Paper::A4, QPageLayout::Portrait);
    setMargins(10, 8, 10, 8);
    setFont(u(arabicFont), 12);

    Band *head = addBand(BandType::PageHeader, u("PageHeaderBand1"), 36);
    text(head, u("QRLabel1"), {0, 0, 80, 6}, u("وزارة التربية الوطنية"));
    text(head, u("QRLabel2"), {0, 7, 40, 6}, u("مديريـــة التربيـــة"));
    field(head, u("QRDBText1"), {40, 7, 60, 6}, u("Wilaya"), &d.Societe, 12, true);
    field(head, u("QRDBText2"), {0, 14, 120, 6}, u("Nom"), &d.Societe, 12, true);
    field(head, u("QRDBText3"), {0, 21, 80, 6}, u("Commune"), &d.Societe, 12, true);
    Label *title = text(head, u("QRLabel3"), {0, 28, 190, 8}, u("قائمة الأفواج"), 16);
    title->setAlignment(Qt::AlignHCenter);

    // Level 1 prints the admission average kept with the pupil; the other levels print an average
    // computed from last year's grades. This flag picks both the column heading and the builder.
    const bool firstYears = level == 1;
    // With 18 pupils in group 1 and 15 in group 2, K holds the numbers 1 to 18, so 18 rows are
    // printed and the right-hand columns are null on the last three. Joining the groups directly
    // to each other would lose the pupils beyond the shorter list.
    Band *line = addDetail(u("DetailBand1"), 6.5, &Lines);
    for (int g = 0; g < 2; ++g) {
        const qreal x = g == 0 ? 0 : second;
        const QString n = QString::number(g + 1);
        field(line, u("QRDBTextN") + n, {x, 0, 12, 6.5}, u("N") + n, &Lines, 11)
            ->frame()
            .setAll(true);
        // The cells of 12, 61 and 20 add up to the 93 of a half; the headings in the class band
        // repeat these widths and must change with them.
        field(line, u("QRDBTextP") + n, {x + 12, 0, 61, 6.5}, u("Nom") + n, &Lines, 11)
            ->frame()
            .setAll(true);
        FieldText *average = field(line, u("QRDBTextM") + n, {x + 73, 0, 20, 6.5},
                                   u("Moy") + n, &Lines, 11);
        average->setMask(u("00.00"));
        average->frame().setAll(true);
    }

    // Each class on a page of its own, its heading and the two lists' headings.
    Band *byClass = addGroup(u("QRGroup1"), 22, u("NumClass"));
    byClass->setForceNewPage(true);
    text(byClass, u("QRLabel4"), {0, 1, 18, 7}, u("القسم"), 13);
    field(byClass, u("QRDBText4"), {20, 1, 40, 7}, u("Class"), &Lines, 13, true);
    for (int g = 0; g < 2; ++g) {
        const qreal x = g == 0 ? 0 : second;
        const QString n = QString::number(g + 1);
        Label *group = text(byClass, u("QRLabelG") + n, {x, 8, half, 7},
                            g == 0 ? u("الفوج(1)") : u("الفوج(2)"), 13);
        group->setAlignment(Qt::AlignHCenter);
        text(byClass, u("QRLabelN") + n, {x, 15, 12, 7}, u("الرقم"), 11)->frame().setAll(true);
        text(byClass, u("QRLabelP") + n, {x + 12, 15, 61, 7}, u("اللقب و الإسم"), 11)
            ->frame()
            .setAll(true);
        text(byClass, u("QRLabelM") + n, {x + 73, 15, 20, 7},
             firstYears ? u("م.القبول") : u("المعدل"), 11)
            ->frame()
            .setAll(true);
    }

    if (firstYears)
        buildFirstYears();
    else
        buildUpperLevels(school, previousYear);

    Band *foot = addBand(BandType::PageFooter, u("PageFooterBand1"), 24);
    text(foot, u("QRLabel20"), {0, 2, 15, 6}, u("بـــــ :"));
    field(foot, u("QRDBText20"), {15, 2, 60, 6}, u("Commune"), &d.Societe);
    text(foot, u("QRLabel21"), {0, 9, 15, 6}, u("في :"));
    field(foot, u("QRDBText21"), {15, 9, 60, 6}, u("DateImp"), &d.IMP);
    Label *director = text(foot, u("QRLabel22"), {110, 2, 80, 6}, u("المــــــديــــر"));
    director->setAlignment(Qt::AlignHCenter);
    FieldText *name = field(foot, u("QRDBText22"), {110, 9, 80, 6}, u("Direct"), &d.Societe);
    name->setAlignment(Qt::AlignHCenter);

    // The one parameter serves each :niv in the query text. The builders must have set the SQL
    // before this, since the parameter and the field names come from it.
    Lines.setParam(u("niv"), level);
    Lines.open();
}

// Counts of one group under its list: boys, girls, total and repeaters.
static void addCounts(Band *band, db::Dataset *lines, qreal x, const QString &n, qreal y)
{
    const char *captions[] = {"ذكور :", "إتاث :", "المجموع :", "معيدون :"};
    const char *fields[] = {"B", "F", "T", "R"};
    // Each caption and value pair takes a quarter of the half, 93 / 4 = 23.25: 17 for the caption
    // and 6 for the number. Field letter and group number make the column name, so "R" and "2"
    // read R2.
    for (int i = 0; i < 4; ++i) {
        const qreal at = x + i * 23.25;
        text(band, u("QRLabelC") + QString::number(i) + n, {at, y, 17, 6}, u(captions[i]), 11);
        // The query repeats the class's counts on every row, so the footer gets the same numbers
        // whichever row of the class is current. They come from S, which takes only Groupe = 1 as
        // group 1, while the list also puts pupils with another or an empty Groupe there; such
        // pupils are listed but not counted.
        field(band, u("QRDBTextC") + QString::number(i) + n, {at + 17, y, 6, 6},
              u(fields[i]) + n, lines, 11);
    }
}

void TGEtat1::buildFirstYears()
{
    // The three-argument arg fills %1, %2 and %3 in a single pass: the pupil's average, the extra
    // columns and the join that supplies them. The added columns start with a comma because they
    // follow S.R2 in the select list.
    Lines.setSql(QString::fromUtf8(linesSql)
                     .arg(u("E.Madm7"),
                          u(", G.A1 AS A1, G.A2 AS A2, G.AC AS AC"),
                          u("LEFT JOIN (SELECT NumClass,"
                            " AVG(CASE WHEN Groupe = 1 THEN Madm7 END) AS A1,"
                            " AVG(CASE WHEN Groupe = 2 THEN Madm7 END) AS A2,"
                            " AVG(Madm7) AS AC FROM Eleves WHERE Niv = :niv GROUP BY NumClass) G"
                            " ON G.NumClass = K.NumClass")));
    // Each CASE without ELSE yields null for pupils of the other group, and AVG skips nulls. The
    // class average is taken over the pupils, not over the two groups: two pupils with 10 in group
    // 1 and one with 16 in group 2 give 10, 16 and 12.
    Band *foot = band(u("QRGroup1"))->groupFooter(24);
    for (int g = 0; g < 2; ++g) {
        const qreal x = g == 0 ? 0 : second;
        const QString n = QString::number(g + 1);
        text(foot, u("QRLabelA") + n, {x, 2, 30, 6}, u("معدل الفوج :"), 11);
        field(foot, u("QRDBTextA") + n, {x + 30, 2, 20, 6}, u("A") + n, &Lines, 11, true)
            ->setMask(u("00.00"));
        addCounts(foot, &Lines, x, n, 9);
    }
    text(foot, u("QRLabelAC"), {0, 16, 30, 6}, u("معدل القسم :"), 11);
    field(foot, u("QRDBTextAC"), {30, 16, 20, 6}, u("AC"), &Lines, 11, true)->setMask(u("00.00"));
}

void TGEtat1::buildUpperLevels(db::Database &school, const QString &previousYear)
{
    // Last year's averages: a pupil's science (20) and physics (30) averages from his first
    // line in each subject; empty when last year's grade lines cannot be read.
    QString average = u("NULL");
    QString columns = u(", NULL AS S1_20, NULL AS S1_30, NULL AS S2_20, NULL AS S2_30,"
                        " NULL AS SC_20, NULL AS SC_30, NULL AS M1, NULL AS M2");
    QString joins;
    if (!previousYear.isEmpty()) {
        // %1 is the schema of last year's database, placed in the SQL as it is, so it must be a
        // name the school connection knows. Ordering by rowid with LIMIT 1 makes the choice fixed
        // when a pupil has several lines in a subject.
        const QString line = u("(SELECT MA FROM %1.\"Note_Lig\" WHERE Mat = E.Mat AND Matiere = %2"
                               " ORDER BY rowid LIMIT 1)");
        const QString sc = line.arg(previousYear, u("20"));
        const QString ph = line.arg(previousYear, u("30"));
        // Null only when both subjects are missing. Otherwise the sum is halved with a missing
        // subject taken as 0: 14 and 10 give 12, while 14 alone gives 7.
        average = u("CASE WHEN %1 IS NULL AND %2 IS NULL THEN NULL"
                    " ELSE (IFNULL(%2, 0) + IFNULL(%1, 0)) / 2.0 END")
                      .arg(sc, ph);
        // The group's average divides by the number of subjects that have one: 12 and 10 give 11,
        // 12 alone gives 12. With neither, NULLIF turns the divisor 0 into null and the result is
        // null.
        columns = u(", V.S1_20 AS S1_20, V.S1_30 AS S1_30, V.S2_20 AS S2_20, V.S2_30 AS S2_30,"
                    " V.SC_20 AS SC_20, V.SC_30 AS SC_30,"
                    " (IFNULL(V.S1_20, 0) + IFNULL(V.S1_30, 0))"
                    "   / NULLIF((V.S1_20 IS NOT NULL) + (V.S1_30 IS NOT NULL), 0) AS M1,"
                    " (IFNULL(V.S2_20, 0) + IFNULL(V.S2_30, 0))"
                    "   / NULLIF((V.S2_20 IS NOT NULL) + (V.S2_30 IS NOT NULL), 0) AS M2");
        // One row per class, so the join does not multiply the printed lines. Unlike the pupil's
        // own average, these take in every matching grade line, and the SC_ columns cover the
        // whole class whatever the group.
        joins = u("LEFT JOIN (SELECT d1.NumClass AS NumClass,"
                  " AVG(CASE WHEN d1.Groupe = 1 AND d2.Matiere = 20 THEN d2.MA END) AS S1_20,"
                  " AVG(CASE WHEN d1.Groupe = 1 AND d2.Matiere = 30 THEN d2.MA END) AS S1_30,"
                  " AVG(CASE WHEN d1.Groupe = 2 AND d2.Matiere = 20 THEN d2.MA END) AS S2_20,"
                  " AVG(CASE WHEN d1.Groupe = 2 AND d2.Matiere = 30 THEN d2.MA END) AS S2_30,"
                  " AVG(CASE WHEN d2.Matiere = 20 THEN d2.MA END) AS SC_20,"
                  " AVG(CASE WHEN d2.Matiere = 30 THEN d2.MA END) AS SC_30"
                  " FROM Eleves d1 INNER JOIN %1.\"Note_Lig\" d2 ON d1.Mat = d2.Mat"
                  " WHERE d1.Niv = :niv AND (d2.Matiere = 20 OR d2.Matiere = 30)"
                  " GROUP BY d1.NumClass) V ON V.NumClass = K.NumClass")
                    .arg(previousYear);
    }
    // The names selected here must stay in step with the footer below, which builds them from
    // pieces: M and the group, S with group and subject, SC_ and the subject.
    Lines.setSql(QString::fromUtf8(linesSql).arg(average, columns, joins));

    // The subjects' Arabic names.
    QString names[2];
    for (int i = 0; i < 2; ++i) {
        // Order is quoted because it is an SQL keyword. Index 0 is subject 20 and index 1 subject
        // 30, the same order as in the footer loop.
        names[i] = school
                       .scalar(u("SELECT NomAr FROM Matieres WHERE NumMat = :m"
                                 " ORDER BY \"Order\" LIMIT 1"),
                               {{u("m"), i == 0 ? 20 : 30}})
                       .toString();
    }

    // The height follows from the lines below: the second subject starts at 16 + 14 = 30, its
    // class average at 37, and that line ends at 43.
    Band *foot = band(u("QRGroup1"))->groupFooter(46);
    for (int g = 0; g < 2; ++g) {
        const qreal x = g == 0 ? 0 : second;
        const QString n = QString::number(g + 1);
        text(foot, u("QRLabelA") + n, {x, 2, 66, 6}, u("معدل الفوج في المواد الأساسية :"), 11);
        field(foot, u("QRDBTextA") + n, {x + 66, 2, 20, 6}, u("M") + n, &Lines, 11, true)
            ->setMask(u("00.00"));
        addCounts(foot, &Lines, x, n, 9);
        for (int i = 0; i < 2; ++i) {
            const QString k = n + QString::number(i);
            const QString subject = i == 0 ? u("20") : u("30");
            // Subject names are long: the class's average goes on a line of its own.
            const qreal y = 16 + i * 14;
            text(foot, u("QRLabelS") + k, {x, y, 24, 6}, u("معدل الفوج في :"), 10);
            text(foot, u("QRLabelSN") + k, {x + 24, y, 56, 6}, names[i], 10, false);
            // Group 2 with subject 30 reads S2_30. The class average one line lower carries no
            // group number, so both halves print the same value.
            field(foot, u("QRDBTextS") + k, {x + 80, y, 13, 6}, u("S") + n + u("_") + subject,
                  &Lines, 10, true)
                ->setMask(u("00.00"));
            text(foot, u("QRLabelSC") + k, {x + 24, y + 7, 18, 6}, u("م. القسم :"), 10);
            field(foot, u("QRDBTextSC") + k, {x + 42, y + 7, 13, 6}, u("SC_") + subject, &Lines,
                  10, true)
                ->setMask(u("00.00"));
        }
    }
}
