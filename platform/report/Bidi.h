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

// A PDF reader rebuilds a line from where its glyphs stand and reads every run of digits and
// the signs between them as one left-to-right stretch, so two numbers that a right-to-left line
// shows from the right ("2026-2025", the labels "1.م.1 1.م.2", "10.00 =<  > 12.00") come back
// swapped when copied. Marks the signs between such numbers for the reader: their first space
// becomes a no-break space and a right-to-left mark, their first dash a no-break hyphen; both
// print as before and the PDF writer maps them to the letter they stand for after a
// right-to-left mark. Text other than an isolated or embedded run is left as it is. `text` is
// painted in a right-to-left line, after isolateNumbers().
QString markNumberBreaks(const QString &text);

// A right-to-left line that ends (or starts) with a number, beside a number in the next cell: the
// reader reads both numbers as one stretch. Adds a punctuation space at the end, and at the
// start when `start` is set, where the text has an Arabic letter; the PDF maps it to a
// right-to-left mark. The painter adds them only where they move nothing: the end of
// right-aligned text, whose trailing blank is not placed, and both ends of centred text.
QString markNumberEdges(const QString &text, bool start);

// The reader also cuts a line at a wide blank and may read the pieces apart, after other
// columns ("13 سا / 30 د    أو    14 سا"): the spaces of a blank of two or more print as no-break
// spaces, which the PDF maps to characters that hold the line together.
QString markWideBlanks(const QString &text);

// The no-break space and hyphen markNumberBreaks() prints in place of a space and a dash.
inline constexpr char16_t kMarkedSpace = 0x00A0;
inline constexpr char16_t kMarkedDash = 0x2011;
// The blank markNumberEdges() adds.
inline constexpr char16_t kEdgeSpace = 0x2008;

// Wraps text in LRO...PDF so that it shows exactly as typed, left to right ("1.م.3" then reads
// 1, م, 3 from the left). For the rare form that wants a code shown that way; class labels
// otherwise keep the ordinary rules.
QString asTyped(const QString &text);

// Strips the directional marks isolateNumbers() and callers may have added.
QString withoutBidiMarks(const QString &text);

} // namespace report
