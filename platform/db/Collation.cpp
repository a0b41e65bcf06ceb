#include "platform/db/Sqlite.h"

#include <QString>

#include <algorithm>

namespace db::detail {

namespace {

// Alef forms sort as alef, teh marbuta with heh, alef maksura with yeh; Latin letters
// without case.
inline char32_t folded(char32_t c)
{
    switch (c) {
    case 0x0622: // alef with madda
    case 0x0623: // alef with hamza above
    case 0x0625: // alef with hamza below
    case 0x0671: // alef wasla
        return 0x0627;
    case 0x0629: // teh marbuta
        return 0x0647;
    case 0x0649: // alef maksura
        return 0x064A;
    default:
        break;
    }
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    return c;
}

// Decodes one UTF-8 code point; advances i.
inline char32_t decode(const unsigned char *s, int n, int &i)
{
    unsigned char c = s[i++];
    if (c < 0x80)
        return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t v = c & (0x3F >> extra);
    while (extra-- > 0 && i < n)
        v = (v << 6) | (s[i++] & 0x3F);
    return v;
}

int collate(void *, int aLength, const void *a, int bLength, const void *b)
{
    return compareArabicUtf8(static_cast<const char *>(a), aLength,
                             static_cast<const char *>(b), bLength);
}

} // namespace

int compareArabicUtf8(const char *a, int aLength, const char *b, int bLength)
{
    const auto *sa = reinterpret_cast<const unsigned char *>(a);
    const auto *sb = reinterpret_cast<const unsigned char *>(b);
    int i = 0;
    int j = 0;
    int tie = 0;
    while (i < aLength && j < bLength) {
        const char32_t ca = decode(sa, aLength, i);
        const char32_t cb = decode(sb, bLength, j);
        if (ca == cb)
            continue;
        const char32_t fa = folded(ca);
        const char32_t fb = folded(cb);
        if (fa != fb)
            return fa < fb ? -1 : 1;
        if (tie == 0)
            tie = ca < cb ? -1 : 1;
    }
    if (i < aLength)
        return 1;
    if (j < bLength)
        return -1;
    return tie;
}

int compareArabic(const QString &a, const QString &b)
{
    // Same order as the UTF-8 form for the Basic Multilingual Plane, where school texts live.
    const qsizetype n = std::min(a.size(), b.size());
    const QChar *pa = a.constData();
    const QChar *pb = b.constData();
    int tie = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t ca = pa[i].unicode();
        const char32_t cb = pb[i].unicode();
        if (ca == cb)
            continue;
        const char32_t fa = folded(ca);
        const char32_t fb = folded(cb);
        if (fa != fb)
            return fa < fb ? -1 : 1;
        if (tie == 0)
            tie = ca < cb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return tie;
}

void registerCollation(sqlite3 *connection)
{
    sqlite3_create_collation_v2(connection, "ARABIC", SQLITE_UTF8, nullptr, collate, nullptr);
}

} // namespace db::detail
