#pragma once

#include <QString>
#include <QVariant>

namespace db {
class Database;
} // namespace db

// The optional exam subject of the fourth-year pupils (N_DesisFinal: art 80, music 90, empty
// when exempt). The exam row of a subject the pupil no longer takes would stay in BEF beside
// the new one; it goes, and his exam average is recomputed, so that the bonus comes from his
// own subject only and the stored average says so.
namespace orientation::optional {

// The pupil's rows of the optional subjects other than his own removed, his exam average
// recomputed (kept when no marked row counts). Joins a running transaction. Returns the rows
// removed.
int settle(db::Database &school, const QString &mat);

// Every fourth-year results record given the subject (80, 90, or null for exempt), then
// settled; one transaction: a failure changes nothing. Returns the records changed.
int setForLevel(db::Database &school, const QVariant &subject);

} // namespace orientation::optional
