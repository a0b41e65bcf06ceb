/*
 * Draws the weekly timetable grid on a report band and fills it from a dataset. gridRows() fixes
 * the rows and their order, and addGrid, clearGrid and fillGrid all walk it. addGrid has to run
 * first, because the other two find the cell labels again by the names that cellLabels gives.
 * GridRow::code links a cell to the data, as the value of Num for its day and hour.
 */
#include "structure/TimetableGrid.h"

#include "platform/db/Dataset.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"

#include <QColor>

namespace timetable {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Widths (mm) of the hour column and of a day column; the body of an A4 page is 196 mm.
constexpr qreal hourWidth = 26;
// Together with the hour column this fills the body exactly: 26 + 5 * 34 = 196.
constexpr qreal dayWidth = 34;
constexpr qreal headerHeight = 8;
constexpr qreal periodHeight = 6;

// Runs parallel to lineLetters: the same index gives a line's colour, its label letter and its
// field in fillGrid.
const QColor lineColors[] = {QColor(0, 0, 128), QColor(128, 0, 0), QColor(0, 0, 0)};
const char lineLetters[] = {'m', 'p', 's'};

qreal gridWidth()
{
    return hourWidth + 5 * dayWidth;
}

void frameLine(report::Band *band, const QString &name, const QRectF &rect)
{
    report::Shape *shape = band->addShape(name, rect, report::Shape::Kind::Rectangle);
    shape->setPen(0.3, Qt::black);
}

} // namespace

// Hours 1 to 8 take the codes 21 to 28 on day 2, which leaves 20 free for 09 and 29 for 11. 10 no
// longer fits into two digits and becomes 201. So no two slots of the week share a code.
int GridRow::code(int day) const
{
    if (!extra)
        return day * 10 + hour.toInt();
    if (hour == QLatin1String("09"))
        return day * 10;
    if (hour == QLatin1String("10"))
        return day * 100 + 1;
    return day * 10 + 9;
}

// Listed in printing order, not by number: 09 and 10 close the morning and 11 closes the evening.
// The list is built on the first call and then shared, so the reference stays valid.
const QList<GridRow> &gridRows()
{
    static const QList<GridRow> rows = {
        {"H1", "1", false},  {"H2", "2", false},   {"H3", "3", false},  {"H4", "4", false},
        {"H09", "09", true}, {"H10", "10", true},  {"H5", "5", false},  {"H6", "6", false},
        {"H7", "7", false},  {"H8", "8", false},   {"H11", "11", true},
    };
    return rows;
}

// Day 2 gives m21, p21, s21 for hour 1 and M209, P209, S209 for the further slot 09. The order of
// the names is the order of the lines in the cell.
QStringList cellLabels(int day, const GridRow &row)
{
    QStringList names;
    for (const char letter : lineLetters) {
        const QChar c = row.extra ? QChar::fromLatin1(letter).toUpper() : QChar::fromLatin1(letter);
        names << QString(c) + QString::number(day) + row.hour;
    }
    return names;
}

// The height returned is 8 for the captions, 12 for the two period lines and eleven rows: a
// rowHeight of 15 gives 20 + 165 = 185.
qreal addGrid(report::Band *band, qreal top, qreal rowHeight, db::Dataset *prefers)
{
    using namespace report;
    const qreal width = gridWidth();
    // Corner and day captions, right to left from Sunday.
    Label *time = band->addLabel(s("QRLabelTime"), {0, top, hourWidth, headerHeight / 2},
                                 s("التوقيت"));
    time->setAlignment(Qt::AlignHCenter);
    time->setFont(s("Traditional Arabic"), 9, true);
    Label *day = band->addLabel(s("QRLabelDay"),
                                {0, top + headerHeight / 2, hourWidth, headerHeight / 2},
                                s("اليوم"));
    day->setAlignment(Qt::AlignHCenter);
    day->setFont(s("Traditional Arabic"), 9, true);
    frameLine(band, s("QRShapeCorner"), {0, top, hourWidth, headerHeight});
    const char *days[] = {"الأحد", "الإثنين", "الثلاثاء", "الأربعاء", "الخميس"};
    for (int d = 0; d < 5; ++d) {
        const QRectF rect(hourWidth + d * dayWidth, top, dayWidth, headerHeight);
        Label *caption = band->addLabel(s("QRLabelDay%1").arg(d + 2), rect, s(days[d]));
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(s("Traditional Arabic"), 12, true);
        frameLine(band, s("QRShapeDay%1").arg(d + 2), rect);
    }
    qreal y = top + headerHeight;
    // Captures y by reference and moves it down, so it must be called before the rectangle of the
    // row below is computed.
    const auto period = [&](const char *name, const char *caption) {
        Label *label = band->addLabel(s(name), {0, y, width, periodHeight},
                                      s("* * * ") + s(caption) + s(" * * * "));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(s("Traditional Arabic"), 10, true);
        frameLine(band, s(name) + s("Frame"), {0, y, width, periodHeight});
        y += periodHeight;
    };
    for (const GridRow &row : gridRows()) {
        // Compared as text, since == on the two const char pointers would compare addresses.
        if (QLatin1String(row.hourField) == QLatin1String("H1"))
            period("QRLabelMorning", "الـفـتـــــرة الصبــاحيــــــــة");
        if (QLatin1String(row.hourField) == QLatin1String("H5"))
            period("QRLabelEvening", "الـفـتــــــرة المســائيـــــــــة");
        const QRectF hourRect(0, y, hourWidth, rowHeight);
        FieldText *hour = band->addField(s("QRDBText") + s(row.hourField), hourRect,
                                         s(row.hourField), prefers);
        hour->setAlignment(Qt::AlignCenter);
        hour->setFont(s("Traditional Arabic"), 10, true);
        hour->setWordWrap(true);
        frameLine(band, s("QRShapeHour") + row.hour, hourRect);
        for (int d = 2; d <= 6; ++d) {
            // The day digit starts at 2, so day 2 stands right beside the hour column at 26 and
            // day 6 at 162.
            const qreal x = hourWidth + (d - 2) * dayWidth;
            const QStringList names = cellLabels(d, row);
            for (int line = 0; line < 3; ++line) {
                Label *cell = band->addLabel(
                    names[line], {x + 0.5, y + line * rowHeight / 3, dayWidth - 1, rowHeight / 3});
                cell->setAlignment(Qt::AlignCenter);
                // The substituted font is wider than the forms' one: a size smaller keeps
                // teachers' full names on their line.
                cell->setFont(s("Traditional Arabic"), 10);
                cell->setColor(lineColors[line]);
                cell->setWordWrap(true);
            }
            // Named after the cell's first label, which makes the frame's name as unique as the
            // cell.
            frameLine(band, s("QRShape") + names[0], {x, y, dayWidth, rowHeight});
        }
        y += rowHeight;
    }
    return y - top;
}

void clearGrid(report::Band *band)
{
    for (const GridRow &row : gridRows()) {
        for (int day = 2; day <= 6; ++day) {
            for (const QString &name : cellLabels(day, row)) {
                // A name that is missing from the report, or belongs to another type of element,
                // gives null and is skipped.
                if (auto *label = dynamic_cast<report::Label *>(band->report()->element(name)))
                    label->setText(QString());
            }
        }
    }
}

// fields needs at least three names, in the order of the m, p and s lines, because they are read
// by line index.
void fillGrid(report::Band *band, db::Dataset &view, const QStringList &fields)
{
    // Slots without a row are skipped below, so the texts of an earlier fill must be gone
    // beforehand.
    clearGrid(band);
    for (const GridRow &row : gridRows()) {
        for (int day = 2; day <= 6; ++day) {
            // Replaces the view's filter for each of the 55 cells; day 3 at hour 4 asks for
            // "Num=34".
            view.setFilter(QStringLiteral("Num=%1").arg(row.code(day)));
            if (view.isEmpty())
                continue;
            const QStringList names = cellLabels(day, row);
            for (int line = 0; line < 3; ++line) {
                auto *label = dynamic_cast<report::Label *>(band->report()->element(names[line]));
                if (label)
                    label->setText(view.field(fields[line]).displayText());
            }
        }
    }
    // Without this the view would stay narrowed to the last slot, day 6 at 11, for whoever uses it
    // next.
    view.setFilter(QString());
}

} // namespace timetable
