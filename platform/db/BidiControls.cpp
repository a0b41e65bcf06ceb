/*
 * Tests UTF-16 units against the bidirectional control ranges and strips the matches from strings,
 * in place or on a copy.
 */
#include "platform/db/BidiControls.h"

#include <algorithm>

namespace db {

bool isBidiControl(char16_t c)
{
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x2069);
}

void removeBidiControls(QString &text)
{
    const auto control = [](QChar c) { return isBidiControl(c.unicode()); };
    // Scanning first through const iterators leaves a text without controls unwritten and its
    // shared data undetached.
    if (std::any_of(text.cbegin(), text.cend(), control))
        text.removeIf(control);
}

QString withoutBidiControls(QString text)
{
    removeBidiControls(text);
    return text;
}

} // namespace db
