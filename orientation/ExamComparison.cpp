/*
 * Sets the fourth year's annual averages against its certificate marks, subject by subject and
 * overall. compute gathers each side as a sum, a count of the values present and a count of those
 * of 10 or more. average, atLeastTen and rate turn such a side into text only when it is shown, so
 * no rounded number is used in a further calculation.
 */
#include "orientation/ExamComparison.h"

#include "data/ResultsSheet.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <QHash>

namespace orientation::comparison {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

struct RowDef
{
    const char *caption;
    int subject;
};

// The tenth row is Tamazight: its code is 120 (110 is computing).
const RowDef rowDefs[] = {
    {"رياضيــــــــــــــــــــــــــــات", 10},
    {"علـــــــــــوم طبيعيــــــــــة", 20},
    {"تربيــــــة تكنولوجيــــــة", 30},
    {"لغــــــــــة عربيـــــــــــــــــة", 40},
    {"لغــــــــــة فرنسيـــــــــــــة", 60},
    {"لغــــــــــة إنجليزيـــــــــــــة", 70},
    {"تاريـــــخ و جغرافيـــــــا", 50},
    {"تربيـــــــــــة إسلاميـــــة", 41},
    {"تربيـــــــــــــة مدنيـــــــــة", 51},
    {"للغة أمازيغية", 120},
};

// Per subject of the level-4 rows of table: the sum of field, how many are present and how
// many are 10 or more.
QHash<int, Side> bySubject(db::Database &school, const char *table, const char *field)
{
    // total() gives 0 where SUM would give null, count(field) skips nulls, and the CASE without
    // ELSE is null below 10. The marks 8, null and 12 give S 20, Found 2 and Ten 1. The table and
    // field names go into the SQL text itself, so pass fixed names only.
    db::Query q(&school);
    q.setSql(u("SELECT Matiere, total(%2) AS S, count(%2) AS Found,"
               " count(CASE WHEN %2 >= 10 THEN 1 END) AS Ten"
               " FROM %1 WHERE Niv = 4 GROUP BY Matiere")
                 .arg(u(table), u(field)));
    q.open();
    QHash<int, Side> out;
    for (q.first(); !q.eof(); q.next()) {
        Side &side = out[int(q.field(u("Matiere")).asInteger())];
        side.sum = q.field(u("S")).asFloat();
        side.found = int(q.field(u("Found")).asInteger());
        side.atLeastTen = int(q.field(u("Ten")).asInteger());
    }
    q.close();
    return out;
}

// Keeps the same rule as the SQL of bySubject: an absent value changes nothing, not even the
// count, while a 0 counts as present.
void add(Side &side, const data::Value &value)
{
    if (!value)
        return;
    side.sum += *value;
    ++side.found;
    if (*value >= 10)
        ++side.atLeastTen;
}

// Keeps null apart from 0, since asFloat alone would hand on a plain number.
data::Value valueOf(const db::Field &field)
{
    return field.isNull() ? data::Value() : data::Value(field.asFloat());
}

} // namespace

Evaluation compute(db::Database &school)
{
    Evaluation out;
    const QHash<int, Side> lines = bySubject(school, "Note_Lig", "MA");
    const QHash<int, Side> marks = bySubject(school, "BEF", "Note");
    // The rows keep the order of rowDefs. A subject without lines or marks gets a default Side
    // from value(), so its row is still there.
    for (const RowDef &def : rowDefs) {
        out.rows.append({u(def.caption), def.subject, lines.value(def.subject),
                         marks.value(def.subject)});
    }

    // The annual average from the term sums, as the results sheets of the orientation show it
    // (a term without coefficients left out; none at all: no average).
    db::Query q(&school);
    q.setSql(u("SELECT Smcf1, Smcf2, Smcf3, SCoof1, SCoof2, SCoof3, M_BEF FROM Notes"
               " WHERE Niv = 4"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        // Counts every Notes row of the level, with or without an average, so pupils can be higher
        // than the found of either side.
        ++out.pupils;
        data::SheetFields sheet;
        sheet.level = 4;
        // t runs from 0 to 2 for the arrays, the columns from 1 to 3: t = 0 reads Smcf1 and
        // SCoof1.
        for (int t = 0; t < 3; ++t) {
            sheet.weightedSums[size_t(t)] = valueOf(q.field(u("Smcf") + QString::number(t + 1)));
            sheet.coefficientSums[size_t(t)] =
                valueOf(q.field(u("SCoof") + QString::number(t + 1)));
        }
        add(out.annual, data::deriveSheet(sheet, data::SheetView::Stream).yearAverage);
        add(out.certificate, valueOf(q.field(u("M_BEF"))));
    }
    q.close();
    return out;
}

// Empty text when no value was found, which also avoids dividing by zero. A sum of 20 over 2
// values gives 10.00.
QString average(const Side &side)
{
    if (side.found <= 0)
        return {};
    return db::formatNumber(side.sum / side.found, u("0.00"));
}

// Padded to two digits, so 7 shows as 07; with no values it shows 00, where average and rate stay
// empty.
QString atLeastTen(const Side &side)
{
    return db::formatNumber(side.atLeastTen, u("00"));
}

QString rate(const Side &side)
{
    if (side.found <= 0)
        return {};
    // The share is taken of the values found, not of all pupils, and in floating point: 3 out of 8
    // gives 37.50.
    return db::formatNumber(double(side.atLeastTen) * 100.0 / side.found, u("0.00"));
}

} // namespace orientation::comparison
