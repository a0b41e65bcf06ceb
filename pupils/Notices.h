#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Database;
} // namespace db

// The notices sent to the parents of a pupil who stays away without justification: which
// fall due after how many days, their dates, and their writing into the notices table.
namespace pupils::notices {

// In escalation order.
enum class Kind { First, Second, Formal, Exclusion };

// The stored text of a kind ("إشعار أول" …) and the days from the start of the absence.
QString kindText(Kind kind);
int offsetDays(Kind kind);
// The kind of a stored text; false when it is none of the four.
bool kindOf(const QString &text, Kind &kind);

// The kinds due after days of absence: 4 to 10 the first notice, 11 to 17 the second too, 18
// to 31 the formal notice too, 32 and more all four.
QList<Kind> dueKinds(int days);

struct Holiday
{
    QDate from;
    QDate to;
};

// Days the holidays share with start … end, each period counted on its own.
int holidayDays(const QDate &start, const QDate &end, const QList<Holiday> &holidays);

// The date of a notice of an absence that started on start: the kind's offset, a Friday moved
// to the Saturday, then out of every holiday it falls in (to the day after the holiday, even
// when that is a Friday).
QDate noticeDate(Kind kind, const QDate &start, const QList<Holiday> &holidays);

// The number the next notice takes: the highest in the table plus one.
int nextNumber(db::Database &school);

// Records, in one transaction, the notices due today for every unjustified absence that does
// not have them yet (an absence without a return date counts up to today and is never reduced
// by holidays). schoolYear is the year text the notices carry. Returns the number recorded.
int generate(db::Database &school, const QDate &today, const QString &schoolYear);

} // namespace pupils::notices
