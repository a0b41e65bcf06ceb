#pragma once

#include <QtGlobal>

namespace report {
class Band;
} // namespace report

// The header and the signature block shared by the timetable sheets and the free rooms table.
namespace timetable {

// The state line, the directorate and province, the school's name and commune, and the title
// "التوزيع الزمني الأسبوعي" (or another title); returns the height used.
qreal addSheetHeader(report::Band *band, bool withProvinceWord, const char *title = nullptr);

// The commune, "في :" and today's date, "المدير" and the director's name, at the left of the
// band from top; returns the height used.
qreal addSignature(report::Band *band, qreal top);

} // namespace timetable
