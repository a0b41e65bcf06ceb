/*
 * Writes the starting rows of a new school: settings, levels, subjects and code tables. seed()
 * runs the four parts in one transaction, and each part hands its rows to a Filler, which counts
 * the table once and then either inserts every row or ignores them all. Rows are positional, so
 * the order of values must follow the column list given to the Filler. The tables must exist
 * beforehand, which is why createEmptySchool creates them first.
 */
#include "data/schema/Schema.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>

namespace schema {

namespace {

// Quoting is needed because Matieres has a column called Order, an SQL keyword. Quotes inside a
// name are not escaped, so names must not contain any.
QString quotedName(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Appends rows to a table that is still empty; a table that holds rows keeps them as they are.
class Filler
{
public:
    Filler(db::Database &database, const char *table, const QStringList &columns)
        : m_database(database), m_table(QString::fromUtf8(table)), m_columns(columns)
    {
        // Counted once, before the first insert, so the Filler's own rows do not switch it off
        // halfway.
        const QVariant count = m_database.scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1").arg(quotedName(m_table)));
        m_active = count.toInt() == 0;
    }

    // Inserts one row and returns the Filler, so calls can be chained. Missing trailing values
    // become empty and surplus ones are ignored: row({0}) on Matieres sets NumMat to 0 and leaves
    // the other 18 columns empty.
    Filler &row(const QVariantList &values)
    {
        if (!m_active)
            return *this;
        QStringList names;
        QStringList params;
        QVariantMap bound;
        for (int i = 0; i < m_columns.size(); ++i) {
            names << quotedName(m_columns.at(i));
            // Parameters are numbered by position (p0, p1), so column names need not be valid
            // parameter names. The colon belongs to the SQL text only, not to the key in bound.
            const QString param = QStringLiteral("p%1").arg(i);
            params << QLatin1Char(':') + param;
            // Every column is named in the INSERT even when it has no value, so a default declared
            // on the column does not fill in.
            bound.insert(param, i < values.size() ? values.at(i) : QVariant());
        }
        m_database.execSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quotedName(m_table), names.join(", "), params.join(", ")),
                           bound);
        return *this;
    }

private:
    // Held by reference: the database must outlive the Filler.
    db::Database &m_database;
    QString m_table;
    QStringList m_columns;
    bool m_active = false;
};

// An invalid QVariant, meaning "no value" as opposed to 0.
const QVariant none;

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The school year in progress: it starts in September.
int firstYear()
{
    // August 2024 gives 2023 and September 2024 gives 2024. The result depends on the machine's
    // clock.
    const QDate today = QDate::currentDate();
    return today.month() >= 9 ? today.year() : today.year() - 1;
}

void seedSettings(db::Database &database)
{
    // Read once, so that Ann1 and Ann2 are consecutive even if the date changes meanwhile.
    const int ann1 = firstYear();
    Filler(database, "Societe", {"Ann1", "Ann2", "T1", "T2", "T3", "T4", "T5", "Clock"})
        .row({ann1, ann1 + 1, false, false, false, false, false, false});
    Filler(database, "Prefers", {"NoteElimMoyene", "Arond"}).row({0, false});
}

// One row for each of the levels 1 to 4, each starting with Div at 0.
void seedLevels(db::Database &database)
{
    Filler levels(database, "Divs", {"Niv", "Div"});
    for (int niv = 1; niv <= 4; ++niv)
        levels.row({niv, 0});
}

void seedSubjects(db::Database &database)
{
    // The nineteen names must stay in step with the nineteen values passed to row() below; a shift
    // would put values in the wrong columns without an error from the Filler.
    const QStringList columns = {"NumMat", "Order", "NO", "NomAr", "P6", "R_nombre", "Bef",
                                 "Coof1", "Coof2", "Coof3", "Coof4", "A1", "A2", "A3", "A4",
                                 "Niv1", "Niv2", "Niv3", "Niv4"};
    Filler subjects(database, "Matieres", columns);
    // Row 0 is the empty reference row.
    subjects.row({0});
    struct Subject
    {
        int code;
        int order;
        const char *name;
        int p6;
        int reduction;
        const char *bef;
        QVariantList coefficients; // levels 1 to 4
        QVariant hours;            // the same weekly hours for levels 1 to 4
    };
    // The order of this list matters, since it sets the NO column. An empty coefficient list means
    // none at any level, and a shorter one is filled up at the end.
    const QList<Subject> list = {
        {40, 1, "اللغة العربية", 40, 1, "نعم", {}, none},
        {60, 1, "اللغة الفرنسية", 60, 1, "نعم", {}, none},
        {70, 1, "اللغة الإنجليزية", 70, 1, "نعم", {}, none},
        {120, 1, "اللغة الأمازيغية", 120, 1, "نعم", {}, 2},
        {10, 1, "الرياضيات", 10, 1, "نعم", {2, 3, 3, none}, none},
        {20, 1, "علوم الطبيعة و الحياة", 20, 0, "نعم", {1, 2, 2, none}, none},
        {30, 1, "ع. الفيزيائية والتكنولوجية", 30, 0, "نعم", {1, 2, 2, none}, none},
        {110, 1, "إعلام آلي", 110, 1, "لا", {}, 1},
        {41, 2, "التربية الإسلامية", 0, 1, "نعم", {}, none},
        {51, 2, "التربية المدنية", 51, 1, "نعم", {1, 1, 1, 1}, 1},
        {50, 1, "التاريخ والجغرافيا", 50, 1, "نعم", {2, 2, 2, 3}, 2},
        {80, 1, "التربية التشكيلية", 80, 1, "نعم", {}, 1},
        {90, 1, "التربية الموسيقية", 90, 1, "نعم", {}, 1},
        {100, 1, "التربية البدنية والرياضية", 100, 1, "نعم", {}, none},
    };
    // Counts from 1, so the fourteen subjects get NO 1 to 14; inserting one in the middle
    // renumbers those after it.
    int position = 0;
    for (const Subject &s : list) {
        QVariantList coefficients = s.coefficients;
        // Padding to four makes at(0) to at(3) below valid: {} becomes four empty values, while
        // {2, 3, 3, none} is already complete.
        while (coefficients.size() < 4)
            coefficients << none;
        subjects.row({s.code, s.order, ++position, text(s.name), s.p6, s.reduction, text(s.bef),
                      coefficients.at(0), coefficients.at(1), coefficients.at(2),
                      coefficients.at(3), s.hours, s.hours, s.hours, s.hours, 1, 2, 3, 4});
    }
}

void seedCodes(db::Database &database)
{
    // Each band starts one hundredth above the end of the one before, for example 7.99 then 8.0,
    // so marks with two decimals from 0 to 20 fall in exactly one band.
    Filler(database, "Titres", {"Num", "Du", "Au", "Label", "NumObs", "Niv"})
        .row({1, 0.0, 7.99, text("توبيخ"), 8, 0})
        .row({2, 8.0, 9.99, text("إنذار"), 7, 0})
        .row({3, 10.0, 11.99, text("لا شيء"), 5, 0})
        .row({4, 12.0, 13.49, text("لوحة شرف"), 3, 0})
        .row({5, 13.5, 14.99, text("تشجيع"), 21, 0})
        .row({6, 15.0, 17.99, text("تهنئة"), 2, 0})
        .row({7, 18.0, 20.0, text("تهنئة بامتياز"), 1, 0});

    // Row 0 of these tables stays empty: records that refer to them hold 0 for "none".
    Filler(database, "Observat", {"Num", "Label"}).row({0}).row({101, text("معفي(ة)")});
    Filler(database, "Oriont", {"Num", "Label"})
        .row({0})
        .row({11, text("جذع مشترك آداب")})
        .row({12, text("جذع مشترك علوم و تكنولوجيا")});
    Filler(database, "Decision", {"Num", "Label"})
        .row({0})
        .row({1, text("ينتقل إلى المستوى الأعلى")})
        .row({2, text("يعيد السنة")})
        .row({3, text("نهاية الدراسة")})
        .row({4, text("يوجه إلى التعليم المهني")})
        .row({5, text("يوجه إلى التكوين المهني")});
    Filler(database, "Lycees", {"Num", "Label"}).row({0});
    Filler(database, "ecoles", {"Num"}).row({0});
    Filler(database, "Cem", {"Num"}).row({0});
    Filler(database, "Pauvre", {"Num"}).row({0});
    // Unlike the tables above, this one has no row 0; its codes start at 1.
    Filler(database, "status", {"Num", "Label"})
        .row({1, text("خارجي")})
        .row({2, text("نصف داخلي")})
        .row({3, text("داخلي")});

    // The position in this array is the code stored: the first name gets 1 and the last 48.
    // Reordering or inserting would change the meaning of codes already held in records.
    const char *const provinces[] = {
        "أدرار", "الشلف", "الأغواط", "أم البواقي", "باتنة", "بجاية", "بسكرة", "بشار",
        "بليدة", "البويرة", "تمنراست", "تبسة", "تلمسان", "تيارت", "تيزيوزو", "الجزائر",
        "الجلفة", "جيجل", "سطيف", "سعيدة", "سكيكدة", "سيدي بلعباس", "عنابة", "قالمة",
        "قسنطينة", "مدية", "مستغانم", "مسيلة", "معسكر", "ورقلة", "وهران", "البيض",
        "إليزي", "برج بوعريريج", "بومرداس", "الطارف", "تندوف", "تيسمسيلت", "الواد",
        "خنشلة", "سوق أهراس", "تيبازة", "ميلة", "عين الدفلة", "النعامة", "عين تيموشنت",
        "غرداية", "غيليزان"};
    Filler wilayas(database, "Wilayas", {"Code", "Label"});
    int code = 0;
    for (const char *name : provinces)
        wilayas.row({++code, text(name)});

    // The two term holidays; their dates are set each year.
    Filler(database, "Conges", {"Num", "Label"})
        .row({1, text("عطلة الشتاء")})
        .row({2, text("عطلة الربيع")});

    // NumMat uses the subject codes seeded into Matieres. An empty weight differs from 0: subject
    // 10 has 4 under Coof_S and nothing under Coof_L, while subject 40 has 2 and 5.
    Filler(database, "CoofOrio", {"NumMat", "Coof_S", "Coof_L"})
        .row({10, 4, none})
        .row({20, 4, none})
        .row({30, 4, none})
        .row({40, 2, 5})
        .row({50, none, 2})
        .row({60, none, 4})
        .row({70, none, 3});

    // One bonus-criteria row per staff nature: teachers, administration, assistants.
    Filler(database, "AlocBar", {"Nature"}).row({1}).row({2}).row({3});
}

} // namespace

// Calling this again adds nothing to a table that already has rows. The commit is reached only
// when all four parts succeed; within createEmptySchool it lies inside that function's own
// transaction.
void seed(db::Database &database)
{
    db::Transaction transaction(database);
    seedSettings(database);
    seedLevels(database);
    seedSubjects(database);
    seedCodes(database);
    transaction.commit();
}

} // namespace schema
