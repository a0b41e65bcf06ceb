/*
 * Lays out the printed lists and supplies the texts their cells show. build() makes the title
 * band, the rows with their headings and the signature, in that order, from the smaller pieces.
 * Column texts are functions, not strings, because the current row changes while the report
 * prints; whatever they refer to must therefore live until printing ends.
 */
#include "staff/StaffLists.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"
#include "staff/DocumentSheet.h"
#include "staff/ReportParts.h"

#include <memory>

namespace staff::lists {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The count is shared by two closures that outlive this call: the one run before a print sets it
// to 0, the column's text adds one. The text must be asked for once per row, or numbers are
// skipped. A beforePrint handler already on the report is kept and called after the reset, so set
// other handlers first or chain them likewise.
Column runningNumber(report::Report &r)
{
    auto count = std::make_shared<int>(0);
    auto previous = r.beforePrint;
    r.beforePrint = [count, previous](bool &print) {
        *count = 0;
        if (previous)
            previous(print);
    };
    return {u("الرقم"), 12, [count] { return QString::number(++*count); }};
}

// Keeps a reference to rows and looks the field up at each call, so the text follows the current
// row.
std::function<QString()> field(db::Dataset &rows, const char *name)
{
    const QString fieldName = QString::fromLatin1(name);
    return [&rows, fieldName] {
        const db::Field &f = rows.field(fieldName);
        if (f.type() == db::FieldType::Date)
            return staff::parts::day(f.asDate());
        return f.asString();
    };
}

// Level 3, number 2 gives "3.م.2"; level 7, number 1 gives "7.أ.1".
QString classText(int level, int number)
{
    return QString::number(level) + (level > 6 ? u(".أ.") : u(".م.")) + QString::number(number);
}

QString schoolYear(TData1 &data)
{
    return data.Societe.field(u("Ann1")).asString() + u("-") + data.Societe.field(u("Ann2")).asString();
}

void schoolHeading(DocumentSheet &t)
{
    t.caption({0, 0, 60, 6}, u("وزارة التربية الوطنية"));
    t.caption({0, 6, 36, 6}, u("مديريـــة التربيـــة"));
    t.value({36, 6, 60, 6}, t.school("Wilaya"));
    t.value({0, 12, 100, 6}, t.school("Nom"));
    t.value({0, 18, 100, 6}, t.school("Commune"));
}

void addColumns(report::Band *head, report::Band *body, const QList<Column> &columns,
                qreal width, qreal rowHeight)
{
    qreal fixed = 0;
    for (const Column &c : columns)
        fixed += c.width;
    // With a width of 190 and columns of 12, 0 and 40, the open column gets 138. Each column of
    // width 0 would get that whole rest, so give at most one.
    const qreal rest = width - fixed;
    qreal x = 0;
    int n = 0;
    for (const Column &c : columns) {
        ++n;
        const qreal w = c.width > 0 ? c.width : rest;
        staff::parts::heading(head, u("QRLabelH%1").arg(n), {x, 0, w, head->height()}, c.title,
                              10);
        staff::parts::cell(body, u("QRCell%1").arg(n), {x, 0, w, rowHeight}, c.text, 9)
            ->setWordWrap(true);
        x += w;
    }
}

void signature(DocumentSheet &s, qreal place, qreal director, qreal top)
{
    s.caption({place, top, 14, 6}, u("بـــــ :"));
    s.value({place + 14, top, 50, 6}, s.school("Commune"));
    s.caption({place, top + 6, 14, 6}, u("في :"));
    TData1 *d = &s.data();
    s.value({place + 14, top + 6, 40, 6}, [d] { return staff::parts::printDate(*d); });
    s.caption({director, top, 80, 6}, u("المــــــديــــر"))->setAlignment(Qt::AlignHCenter);
    s.value({director, top + 7, 80, 6}, s.school("Direct"))->setAlignment(Qt::AlignHCenter);
}

QStringList weekCells(const QList<WeekSlot> &rows)
{
    QStringList cells(40);
    QList<bool> taken(40, false);
    for (const WeekSlot &row : rows) {
        if (row.day < 2 || row.day > 6 || row.hour < 1 || row.hour > 8)
            continue;
        // Day 3, hour 2 gives (3 - 2) * 8 + 2 - 1 = 9, the tenth cell.
        const int at = (row.day - 2) * 8 + row.hour - 1;
        if (taken[at])
            continue;
        // Marked even when the row has no subject, so a later row of the same slot cannot fill a
        // cell that must stay blank.
        taken[at] = true;
        if (row.subject)
            cells[at] = QString::number(row.level);
    }
    return cells;
}

report::Band *build(report::Report &r, TData1 &d, db::Dataset *rows, const QStringList &titles,
                    const QList<Column> &columns, report::Band *master, qreal rowHeight)
{
    using namespace report;
    const qreal width = r.bodyRect().width();
    // Two titles make 46 mm: they start at 26, end at 42 and leave 4 below.
    Band *top = r.addBand(BandType::Title, u("QRBandTitle"), 30 + 8 * titles.size());
    DocumentSheet t(top, d, 11, u("QRTitle"));
    schoolHeading(t);
    qreal y = 26;
    for (const QString &title : titles) {
        t.centred(y, width, 8, title, 14);
        y += 8;
    }

    Band *body = master ? r.addSubDetail(u("QRBandRows"), rowHeight, master, rows)
                        : r.addDetail(u("QRBandRows"), rowHeight, rows);
    Band *head = master ? body->header(10) : r.addBand(BandType::ColumnHeader, u("QRBandHead"), 10);
    addColumns(head, body, columns, width, rowHeight);

    Band *sign = r.addBand(BandType::Summary, u("QRBandSign"), 28);
    DocumentSheet s(sign, d, 11, u("QRSign"));
    signature(s, 0, width - 80, 5);
    return body;
}

} // namespace staff::lists
