/*
 * Lays out head-count tables on a portrait A4 page from a list of column descriptions. Callers
 * join the lists made by classColumns and triple with the + operator and pass them to buildTable
 * with a dataset. buildTable stacks the title, heading, detail and optional summary bands, turning
 * the column widths into millimetres on the way. While the report prints, a hook on the detail
 * band reads the Kind of the current row and restyles the cells for totals, so the dataset must
 * outlive the printing.
 */
#include "pupils/CountPages.h"

#include "platform/db/Dataset.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"
#include "pupils/ReportParts.h"

namespace pupils::countpages {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;

// The width between the margins: 210 mm for A4 less 8 mm on each side.
constexpr qreal bodyWidth = 194;
constexpr qreal headingRow = 8;
constexpr qreal rowHeight = 7;

} // namespace

const char *const girls = "إناث";
const char *const boys = "ذكور";
const char *const sum = "المجموع";

// The three widths are left at 0, so the group is sized by weight: with a share of 10 mm it takes
// 10, 10 and 13.5 mm.
QList<Column> triple(const char *group, const char *f, const char *g, const char *t)
{
    // "المجموع" and the four-figure totals take a wider column than girls and boys.
    return {{group, girls, f}, {group, boys, g}, {group, sum, t, 0, 1.35}};
}

// Heights are worked out from the top down. With the republic's name and two title lines, titleTop
// is 39 and linesEnd is 39 + 18 + 2 = 59, which is the value handed back through extraTop; with 20
// mm of extra room the band is 81 mm high. rows must not be null, as the print hook reads from it.
Band *buildTable(Report &page, const QStringList &titles, const QList<Column> &columns,
                 const QStringList &notes, db::Dataset *rows, const PageOptions &options,
                 double *extraTop)
{
    page.setTitle(titles.value(0));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(8, 8, 8, 8);
    page.setFont(parts::font(), 10);

    const qreal headingTop = options.republic ? 9 : 0;
    const qreal titleTop = headingTop + 30;
    const qreal linesEnd = titleTop + 9 * titles.size() + 2;
    if (extraTop)
        *extraTop = linesEnd;
    Band *title = page.addBand(BandType::Title, u("QRBand1"), linesEnd + options.extraTitle + 2);
    if (options.republic)
        parts::republic(title, bodyWidth);
    parts::ministryHeading(title, headingTop);
    if (options.republic) {
        // These texts replace those of elements found by name, so this comes after the heading
        // calls above.
        page.setText(u("QRLabelRep"), u("الجمهـوريــة الجزائـريــة الديمقـراطيــة الشعـبيــة"));
        page.setText(u("QRLabelMin"), u("وزارة التـربيــة الـوطنيـــة"));
    }
    for (int i = 0; i < titles.size(); ++i) {
        Label *line = parts::caption(title, QStringLiteral("QRLabelT%1").arg(i + 1),
                                     {0, titleTop + 9 * i, bodyWidth, 9}, titles.at(i),
                                     i == 0 ? 16 : 13);
        line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }

    // Fixed widths are taken off first and the rest is divided by weight. With the 44 mm of
    // classColumns and four triples, 150 mm is shared over 4 × 3.35 = 13.4 parts: about 11.2 mm
    // for girls or boys and 15.1 mm for a sum. The test for shared avoids a division by zero when
    // each column has a fixed width.
    qreal fixed = 0;
    qreal shared = 0;
    for (const Column &c : columns) {
        fixed += c.width;
        shared += c.width == 0 ? c.weight : 0;
    }
    const qreal share = shared > 0 ? (bodyWidth - fixed) / shared : 0;

    Band *head = page.addBand(BandType::ColumnHeader, u("QRBand2"), 2 * headingRow);
    head->setBackground(QColor(230, 230, 230));
    Band *detail = page.addDetail(u("QRBand3"), rowHeight, rows);
    QList<Element *> cells;
    qreal x = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const Column &c = columns.at(i);
        const qreal w = c.width ? c.width : share * c.weight;
        const QString group = u(c.group);
        if (group.isEmpty()) {
            parts::heading(head, QStringLiteral("QRLabelH%1").arg(i + 1), {x, 0, w, 2 * headingRow},
                           u(c.caption), 9);
        } else {
            // The group heading over the run of columns that share it.
            if (i == 0 || u(columns.at(i - 1).group) != group) {
                // Runs on to the last neighbour with the same group text, so two adjacent groups
                // with equal names would come under a single heading.
                qreal span = 0;
                for (int j = i; j < columns.size() && u(columns.at(j).group) == group; ++j)
                    span += columns.at(j).width ? columns.at(j).width
                                                : share * columns.at(j).weight;
                parts::heading(head, QStringLiteral("QRLabelG%1").arg(i + 1),
                               {x, 0, span, headingRow}, group, 9);
            }
            // "المجموع" fits the narrow columns of a group at 7 points.
            parts::heading(head, QStringLiteral("QRLabelH%1").arg(i + 1),
                           {x, headingRow, w, headingRow}, u(c.caption), 7);
        }
        // Each column adds exactly one element to cells, a blank one included, so that an index in
        // cells is also the column's index. The hook below relies on this for the first two
        // columns.
        if (c.field) {
            FieldText *cell = parts::cell(detail, QStringLiteral("QRDBText%1").arg(i + 1),
                                          {x, 0, w, rowHeight}, u(c.field), rows, 10);
            cells << cell;
        } else {
            Label *blank = detail->addLabel(QStringLiteral("QRLabelB%1").arg(i + 1),
                                            {x, 0, w, rowHeight}, QString());
            blank->frame().setAll(true);
            cells << blank;
        }
        x += w;
    }
    // A total's caption ("المجمــــ…ــوع", "مجموع 1 متوسط") takes the number's column too.
    const bool numbered = columns.size() > 1 && columns.at(0).field && columns.at(1).field
                          && u(columns.at(0).field) == u("Num")
                          && u(columns.at(1).field) == u("Class");
    const QRectF classCell(columns.value(0).width, 0, columns.value(1).width, rowHeight);
    // Uses the widths as given, so Num and Class need fixed ones: 11 and 33 put the class cell at
    // 11 mm and make the total's caption 44 mm wide from the left edge.
    const QRectF captionCell(0, 0, columns.value(0).width + columns.value(1).width, rowHeight);
    // The same elements serve for each row, so the background, visibility and geometry are set
    // both ways; otherwise the row after a total would keep its look.
    detail->beforePrint = [rows, cells, numbered, classCell, captionCell](bool &) {
        const bool total = rows->field(u("Kind")).asInteger() > 0;
        for (Element *cell : cells)
            cell->setBackground(total ? QColor(230, 230, 230) : QColor(Qt::transparent));
        if (numbered) {
            cells.at(0)->setVisible(!total);
            cells.at(1)->setGeometry(total ? captionCell : classCell);
        }
    };

    if (notes.isEmpty() && !options.signature)
        return title;
    // Two notes with the signature give 14 + 40 = 54 mm, the closing block starting at 20 mm,
    // below the second note's end at 17 mm.
    Band *sign = page.addBand(BandType::Summary, u("QRBand4"),
                              7 * notes.size() + (options.signature ? 40 : 4));
    for (int i = 0; i < notes.size(); ++i) {
        parts::caption(sign, QStringLiteral("QRLabelN%1").arg(i + 1), {0, 3 + 7.0 * i, bodyWidth, 7},
                       notes.at(i), 10, false);
    }
    if (options.signature)
        parts::closingBlock(sign, 124, 7 * notes.size() + 6);
    return title;
}

// The left list is taken by value and extended, so the caller's lists stay unchanged.
QList<Column> operator+(QList<Column> a, const QList<Column> &b)
{
    a.append(b);
    return a;
}

// The field names Num and Class, in this order, are what makes buildTable widen the caption of
// total rows.
QList<Column> classColumns()
{
    return {{"", "الرقم", "Num", 11}, {"", "القسم", "Class", 33}};
}

} // namespace pupils::countpages
