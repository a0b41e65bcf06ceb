#pragma once

#include <QDate>

class QWidget;

// A member's absences or lateness between two dates, printed from his file: the period asked
// in the period dialog (1 January of the school year's first calendar year, on the school side
// the school's start date, to today), the
// member's records filtered to it (every absence overlapping the period, one still running
// included), the staff list restricted to the member for the preview, then the list's filter
// and member and the records' filter put back. False when the dialog was cancelled or no
// member is current.
namespace staff {

bool printAbsenceRecord(QWidget *parent, const QDate &today = QDate::currentDate(),
                        bool schoolSide = false);
bool printLatenessRecord(QWidget *parent, const QDate &today = QDate::currentDate(),
                         bool schoolSide = false);

} // namespace staff
