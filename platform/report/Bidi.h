#pragma once

#include <QString>

namespace report {

// In a right-to-left paragraph the ordinary bidirectional rules turn "14.25 / 20" into
// "20 / 14.25" and "-2.50" into "2.50-". Wrapping such runs in LRI...PDI keeps them as
// typed, and so are dates written with dashes ("12-03-2000"), whose parts the rules otherwise
// set from the right. Dates with slashes ("12/05/2024"), a year span ("2024-2025") and class
// labels ("1.م.3") are left to the ordinary rules, which already give the order an Arabic
// reader expects.
QString isolateNumbers(const QString &text);

// Wraps text in LRO...PDF so that it shows exactly as typed, left to right ("1.م.3" then reads
// 1, م, 3 from the left). For the rare form that wants a code shown that way; class labels
// otherwise keep the ordinary rules.
QString asTyped(const QString &text);

// Strips the directional marks isolateNumbers() and callers may have added.
QString withoutBidiMarks(const QString &text);

} // namespace report
