#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {
class Database;
class Dataset;
class Query;
} // namespace db

namespace grades {

// The days of a term: the first from the first school day (Prefers.DateEntree) up to the day
// before the winter holiday's Vac1, the second from Vac1 up to the day before Vac2, the third
// from Vac2 up to 31 August of the school year's second calendar year. Empty when a bound the
// term needs is not set.
struct TermDays
{
    QDate first;
    QDate last;
    bool isValid() const { return first.isValid() && last.isValid() && first <= last; }
};
TermDays termDays(db::Dataset &prefers, int ann2, int term);

// The absence days of one pupil in one term, as the report cards print them. Each day of an
// absence counts once, in the term it falls in (an absence across a holiday is split between
// the two terms); an absence still open counts up to the term's last day, and never beyond the
// date the card is printed for, so a card printed before the term ends counts no day to come.
class TermAbsences
{
public:
    explicit TermAbsences(db::Database *school);
    ~TermAbsences();
    TermAbsences(const TermAbsences &) = delete;
    TermAbsences &operator=(const TermAbsences &) = delete;

    // The term and the day the count stops at (the print date; invalid: the term's end).
    void setTerm(const TermDays &days, const QDate &printDate = {});
    // Re-runs the count for the pupil Mat; its one field "abs" is empty when he has no day.
    void open(const QString &mat);
    db::Query &query();
    QVariant days() const;

private:
    db::Query *m_query;
    TermDays m_days;
    QDate m_until;
};

} // namespace grades
