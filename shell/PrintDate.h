#pragma once

#include <QDate>

namespace shell {

// Stores the print date every report prints (IMP.DateImp) for a dialog's print. The record is
// shared with the daily report, which stamps it when it starts: a post refused because the
// record was written since this program read it reads it again and stores the date on it as it
// is now. Any other failure is told and leaves the previous date, the print going on with it.
// Returns whether the date is stored.
bool storePrintDate(const QDate &date);

} // namespace shell
