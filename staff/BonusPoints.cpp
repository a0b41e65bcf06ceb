/*
 * Turns absences, lateness and category scales into monthly points and keeps them in `allocs`.
 * computeBonus loads the tables into hashes first, the scales by category and the rest by Mat and
 * Nature, then hands each member's share to bonusPoints, which works on plain values without the
 * database. The outcome is compared with the stored months to set the differs flag. storeBonus
 * writes such results back, and both directions build their column names with bonusField, so a
 * criterion number and a month number identify the same figure throughout.
 */
#include "staff/BonusPoints.h"

#include "data/StaffRules.h"
#include "platform/db/Db.h"

#include <QHash>

namespace staff {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The order must match the case numbers in points(): criterion c picks a column name here and a
// struct member there, so changing one order alone would store figures under the wrong column.
const char *const criteria[] = {"Abs", "Retard", "Conf", "Educ", "Inov"};

double number(db::Dataset &rows, const char *name)
{
    const db::Field &f = rows.field(QString::fromLatin1(name));
    return f.isNull() ? 0.0 : f.asFloat();
}

// Gives a reference into the month, so it needs a modifiable object; callers holding a const
// result copy the month first. Criterion 4, like any number outside 0..3, lands on inov.
double &points(BonusMonthPoints &month, int criterion)
{
    switch (criterion) {
    case 0:
        return month.abs;
    case 1:
        return month.retard;
    case 2:
        return month.conf;
    case 3:
        return month.educ;
    default:
        return month.inov;
    }
}

// A month whose count reaches this takes neither absence nor lateness points.
constexpr int sickCount = 10;

} // namespace

// Nature is tested first, so a member of nature 1 stays in category 1 even with function 13.
int bonusCategory(int nature, int profess)
{
    if (nature == 1)
        return 1;
    return profess == 13 ? 3 : 2;
}

// With ann1 2023 and ann2 2024, 10 September 2023 gives 9 and 5 March 2024 gives 3, while 1
// September 2024 falls outside both windows and gives 0.
int bonusMonth(const QDate &day, int ann1, int ann2)
{
    if (!day.isValid())
        return 0;
    if (day.year() == ann2 && day.month() <= 6)
        return day.month();
    if (day.year() == ann1 && day.month() >= 7)
        return day.month();
    return 0;
}

BonusYear bonusPoints(const QList<BonusAbsence> &absences, const QList<QDate> &lateness,
                      const BonusScale &scale, int ann1, int ann2)
{
    std::array<int, 12> late = {};
    for (const QDate &day : lateness) {
        // A 0 must be skipped, not counted: m - 1 would otherwise index before the start of the
        // array.
        if (const int m = bonusMonth(day, ann1, ann2))
            ++late[size_t(m - 1)];
    }
    std::array<int, 12> absent = {};
    for (const BonusAbsence &absence : absences) {
        const int m = bonusMonth(absence.debut, ann1, ann2);
        if (!m)
            continue;
        if (absence.dicision == data::withoutPay())
            ++absent[size_t(m - 1)];
        // Assigned, not added, and placed after the increment, so an absence matching both tests
        // still leaves 10. One without pay read later in the same month raises it to 11, which is
        // why the test further down is >= and not ==.
        if (absence.type == u("مرضية"))
            absent[size_t(m - 1)] = sickCount;
    }
    // For lateness with scale.retard 5 and scale.p3 2, no lateness gives 5, one gives 2, and two
    // or more give 0.
    const auto byCount = [](int count, double none, double one) {
        return count == 0 ? none : count == 1 ? one : 0.0;
    };
    BonusYear year;
    for (size_t i = 0; i < year.size(); ++i) {
        BonusMonthPoints &month = year[i];
        month.retard = byCount(late[i], scale.retard, scale.p3);
        month.abs = byCount(absent[i], scale.abs, scale.p1);
        // The absence points are already 0 at such a count; the lateness points are what this step
        // really changes, since they come from their own count and could still be full.
        if (absent[i] >= sickCount) {
            month.abs = 0;
            month.retard = 0;
        }
        // These three depend on no count: each of the twelve months gets the scale's figure,
        // including a month with a sick absence.
        month.conf = scale.conf;
        month.educ = scale.educ;
        month.inov = scale.inov;
    }
    return year;
}

// Criterion 1 and month 9 give "Retard9"; the month has no leading zero. The criterion is used as
// an index unchecked, so it must be 0..4.
QString bonusField(int criterion, int month)
{
    return QString::fromLatin1(criteria[criterion]) + QString::number(month);
}

QList<BonusResult> computeBonus(db::Database &school, const QList<BonusMember> &members,
                                int ann1, int ann2)
{
    QHash<int, BonusScale> scales;
    {
        db::Query rows(&school, u("select * from AlocBar"));
        rows.open();
        for (rows.first(); !rows.eof(); rows.next()) {
            const int category = int(rows.field(u("Nature")).asInteger());
            if (scales.contains(category))
                continue; // the first row of a category is its scale
            // The values fill BonusScale by position, so their order has to follow the order of
            // its members.
            scales.insert(category, {number(rows, "Abs"), number(rows, "Retard"),
                                     number(rows, "Conf"), number(rows, "Educ"),
                                     number(rows, "Inov"), number(rows, "P1"),
                                     number(rows, "P3")});
        }
    }
    using Key = QPair<qint64, int>;
    QHash<Key, QList<BonusAbsence>> absences;
    {
        db::Query rows(&school, u("select Mat, Nature, Debut, Dicision, Type from Absences "
                                  "order by Mat, Nature, Num"));
        rows.open();
        for (rows.first(); !rows.eof(); rows.next()) {
            absences[{rows.field(u("Mat")).asInteger(), int(rows.field(u("Nature")).asInteger())}]
                .append({rows.field(u("Debut")).asDate(), rows.field(u("Dicision")).asString(),
                         rows.field(u("Type")).asString()});
        }
    }
    QHash<Key, QList<QDate>> lateness;
    {
        db::Query rows(&school, u("select Mat, Nature, DRetard from Retards"));
        rows.open();
        for (rows.first(); !rows.eof(); rows.next()) {
            lateness[{rows.field(u("Mat")).asInteger(), int(rows.field(u("Nature")).asInteger())}]
                .append(rows.field(u("DRetard")).asDate());
        }
    }
    // Indexed by criterion, then by month minus 1. The cells stay QVariant so that an empty one
    // can be told from a stored 0 in the comparison below.
    QHash<Key, std::array<std::array<QVariant, 12>, 5>> stored;
    {
        db::Query rows(&school, u("select * from allocs order by Mat, Nature, Sem"));
        rows.open();
        for (rows.first(); !rows.eof(); rows.next()) {
            const Key key{rows.field(u("Mat")).asInteger(), int(rows.field(u("Nature")).asInteger())};
            // Only the first row in Sem order is kept, the same ordering by which storeBonus picks
            // the row to update.
            if (stored.contains(key))
                continue;
            auto &months = stored[key];
            for (int c = 0; c < 5; ++c) {
                for (int m = 1; m <= 12; ++m)
                    months[size_t(c)][size_t(m - 1)] = rows.field(bonusField(c, m)).value();
            }
        }
    }

    QList<BonusResult> results;
    results.reserve(members.size());
    for (const BonusMember &member : members) {
        const Key key{member.mat, member.nature};
        // value() falls back to a default: a member without absences or lateness gets empty lists
        // and so the full points, while a category without a scale row gets a scale of zeros and
        // so 0 everywhere.
        BonusResult result{member,
                           bonusPoints(absences.value(key), lateness.value(key),
                                       scales.value(bonusCategory(member.nature, member.profess)),
                                       ann1, ann2),
                           false};
        if (const auto row = stored.constFind(key); row != stored.constEnd()) {
            // The break below leaves only the month loop; the test of differs here ends the
            // criterion loop too.
            for (int c = 0; c < 5 && !result.differs; ++c) {
                for (int m = 1; m <= 12; ++m) {
                    const QVariant &was = (*row)[size_t(c)][size_t(m - 1)];
                    const double now = points(result.points[size_t(m - 1)], c);
                    // An empty stored cell never counts as a difference: null against 5 is passed
                    // over, 0 against 5 sets the flag. The small tolerance keeps floating-point
                    // rounding from looking like a hand correction.
                    if (!was.isNull() && qAbs(was.toDouble() - now) > 1e-9) {
                        result.differs = true;
                        break;
                    }
                }
            }
        }
        results.append(result);
    }
    return results;
}

void storeBonus(db::Database &school, const QList<BonusResult> &results)
{
    // The three lists grow together, so each column stays level with its placeholder. The first
    // assignment reads "Abs1=:Abs1"; 5 criteria by 12 months make 60 columns.
    QStringList assignments;
    QStringList columns;
    QStringList values;
    for (int c = 0; c < 5; ++c) {
        for (int m = 1; m <= 12; ++m) {
            const QString name = bonusField(c, m);
            assignments << name + u("=:") + name;
            columns << name;
            values << u(":") + name;
        }
    }
    // The subquery limits the update to one row even when the member has several. When he has none
    // it yields null, no rowid equals that, and the update touches 0 rows.
    const QString update = u("update allocs set ") + assignments.join(u(", "))
                           + u(" where rowid=(select rowid from allocs where Mat=:Mat and "
                               "Nature=:Nature order by Sem limit 1)");
    const QString insert = u("insert into allocs (Mat, Nature, ") + columns.join(u(", "))
                           + u(") values (:Mat, :Nature, ") + values.join(u(", ")) + u(")");
    db::Transaction transaction(school);
    for (const BonusResult &result : results) {
        QVariantMap params{{u("Mat"), result.member.mat}, {u("Nature"), result.member.nature}};
        for (int c = 0; c < 5; ++c) {
            for (int m = 1; m <= 12; ++m) {
                BonusMonthPoints month = result.points[size_t(m - 1)];
                params.insert(bonusField(c, m), points(month, c));
            }
        }
        // Zero rows updated is the sign that the member has no row yet. The same parameters serve
        // both statements because they use the same placeholder names.
        if (school.execSql(update, params) == 0)
            school.execSql(insert, params);
    }
    transaction.commit();
}

void computeAndStoreBonus(db::Database &school, const QList<BonusMember> &members, int ann1,
                          int ann2)
{
    // Opened before computeBonus reads, so that reading and writing fall under it; the transaction
    // of storeBonus begins and commits inside this one.
    db::Transaction transaction(school);
    storeBonus(school, computeBonus(school, members, ann1, ann2));
    transaction.commit();
}

} // namespace staff
