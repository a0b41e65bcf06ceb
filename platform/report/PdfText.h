#pragma once

#include <QByteArray>

namespace report {

// Qt's PDF writer maps each shaped Arabic glyph back to the presentation form it is drawn from
// (U+FE8E, U+FEFC...), so text copied or searched in the file does not match the letters typed.
// Rewrites the ToUnicode maps of a PDF written by Qt so that each such glyph maps to its
// letters (U+FE8E to U+0627, the lam-alef ligature to its two letters), the cross-reference
// table moved to match. Returns false, and
// leaves pdf alone, when the file is not laid out as expected.
bool mapGlyphsToLetters(QByteArray &pdf);
// The same for the end of a file, from byte `offset` on, where Qt writes its fonts and the
// table; offsets before it stay as they are.
bool mapGlyphsToLetters(QByteArray &end, qint64 offset);

} // namespace report
