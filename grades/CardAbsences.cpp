/*
 * Counts a pupil's absence days within a term for the report cards. termDays() turns the school's
 * dates into a first and last day, setTerm() stores them with the print date, open() runs the
 * query for one pupil, and days() or query() reads the result. setTerm() alone does not refresh
 * the count; open() must follow it.
 */
#include "grades/CardAbsences.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <algorithm>

namespace grades {

namespace {

QDate dateOf(db::Dataset &prefers, const char *name)
{
    if (!prefers.isActive() || prefers.isEmpty())
        return {};
    const db::Field &field = prefers.field(QLatin1String(name));
    return field.isNull() ? QDate() : field.asDate();
}

QString sqlDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

TermDays termDays(db::Dataset &prefers, int ann2, int term)
{
    const QDate entry = dateOf(prefers, "DateEntree");
    const QDate winter = dateOf(prefers, "Vac1");
    const QDate spring = dateOf(prefers, "Vac2");
    switch (term) {
    case 1:
        return {entry, winter.isValid() ? winter.addDays(-1) : QDate()};
    case 2:
        return {winter, spring.isValid() ? spring.addDays(-1) : QDate()};
    case 3:
        return {spring, ann2 > 0 ? QDate(ann2, 8, 31) : QDate()};
    default:
        return {};
    }
}

// Both ends count, hence the + 1. With Vac1 on 20 December, an absence from 18 to 22 December
// gives 2 days in the first term (18 and 19) and 3 in the second (20 to 22). The query belongs to
// this object and is deleted with it.
TermAbsences::TermAbsences(db::Database *school)
    : m_query(new db::Query(school))
{
    // Dates are stored as yyyy-mm-dd text: they compare and clip as text, and julianday
    // counts the days between them. A reversed absence (end before start) adds nothing.
    m_query->setSql(QStringLiteral(
        "select cast(sum(max(0, julianday(min(coalesce(d1.DateFin, :last), :last))"
        " - julianday(max(d1.DateAbs, :first)) + 1)) as integer) as abs"
        " from Abs d1"
        " where d1.Mat=:mat and d1.DateAbs<=:last and coalesce(d1.DateFin, :last)>=:first"));
}

TermAbsences::~TermAbsences()
{
    delete m_query;
}

void TermAbsences::setTerm(const TermDays &days, const QDate &printDate)
{
    m_days = days;
    m_until = printDate;
}

void TermAbsences::open(const QString &mat)
{
    m_query->close();
    QDate last = m_days.last;
    // A print date before the term's first day puts last before first, so nothing is counted.
    if (m_until.isValid() && last.isValid())
        last = std::min(last, m_until);
    // A term without its bounds counts nothing: the query then finds no row.
    const bool counted = m_days.isValid() && last >= m_days.first;
    m_query->setParam(QStringLiteral("mat"), counted ? mat : QString());
    m_query->setParam(QStringLiteral("first"), sqlDate(counted ? m_days.first : QDate(2, 1, 1)));
    m_query->setParam(QStringLiteral("last"), sqlDate(counted ? last : QDate(1, 1, 1)));
    m_query->open();
}

db::Query &TermAbsences::query()
{
    return *m_query;
}

// sum() over no rows is null, not 0, so a pupil without absences gives an empty QVariant here.
QVariant TermAbsences::days() const
{
    if (!m_query->isActive() || m_query->isEmpty())
        return {};
    const db::Field &field = m_query->field(QStringLiteral("abs"));
    return field.isNull() ? QVariant() : QVariant(field.asInteger());
}

} // namespace grades
