#pragma once

#include <QDate>
#include <QString>

class QApplication;

namespace ui {

// Sets up the application as every window expects: right to left, the Fusion style (so that
// the interface colour shows on buttons and grid headings), the default font through the
// substitution table, and process-wide formats: dates "dd/mm/yyyy", numbers with a decimal
// point and Latin digits, no group separator.
void setUpApplication(QApplication &app);

// The date format of every screen: "dd/MM/yyyy" in Qt's notation.
QString dateFormat();
// A date as "dd/mm/yyyy"; empty for an invalid date.
QString formatDate(const QDate &date);
// Parses a typed date: day/month/year with one or two digits for day and month and a year of
// four digits (or two: 00-49 are 2000-2049, 50-99 are 1950-1999). Invalid when malformed or not
// a calendar date.
QDate parseDate(const QString &text);

} // namespace ui
