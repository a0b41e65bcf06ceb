/*
 * Maps the exact thousands from 1000 to 9000 to entries 0 to 8 of a word table, so 3000 gives the
 * third word and 3500 an empty text.
 */
#include "data/StructureRules.h"

namespace data {

QString dutyWord(qint64 niv)
{
    static const char *const words[] = {"إستدراك", "دعـــم",  "نشـاط",
                                        "مكتبـة",  "صيانة",   "تنسيق",
                                        "إستقبال", "إعلام آلي", "ت.نصاب"};
    if (niv % 1000 != 0 || niv < 1000 || niv > 9000)
        return {};
    return QString::fromUtf8(words[niv / 1000 - 1]);
}

} // namespace data
