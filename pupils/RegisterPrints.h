#pragma once

#include "platform/report/Report.h"

#include <functional>

class TDLG1;

// The prints of the registers and of the list of 1 October (Prints menu): each on a report
// form made for it and released after its preview. The register numbers and entry dates are
// written only when the dialog asks for it, in one transaction; the prints themselves write
// nothing.
namespace pupils::registers {

// "سجل الدخول": renumbered first when the dialog says so.
void printEntryRegister(TDLG1 &dialog);
// "قائمة التلاميذ الحاضرين في واحد أكتوبر" on A4 or A3: entry dates and numbers recomputed
// first when the dialog says so; the pupils who entered before 1 October.
void printPresentList(TDLG1 &dialog, report::Paper paper);
// "سجل الخروج": the departures on or after 1 October.
void printExitRegister();

} // namespace pupils::registers
