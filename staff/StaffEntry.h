#pragma once

#include <QDate>

class QWidget;

// How the staff files enter a member's absence or lateness through the shared dialogs: the
// row put in insert state (dates preset to today) or edit state on the current row, the
// dialog shown, the row stored on OK and dropped otherwise. True when a row was stored.
namespace staff {

bool enterAbsence(bool newRow, QWidget *parent, const QDate &today = QDate::currentDate());
bool enterLateness(bool newRow, QWidget *parent, const QDate &today = QDate::currentDate());

} // namespace staff
