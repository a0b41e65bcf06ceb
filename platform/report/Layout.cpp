/*
 * Turns a report's bands and records into pages: layOut() opens a page and walks the records
 * through runDataBand(), printRecord() and runSubDetail(), which place their bands with
 * printBand(). That method picks a position, opens a new page when the band does not fit, and lets
 * printAt() append items to the last page. The free position is shared state: m_columnY for each
 * column, with m_rowTop, m_rowBottom and m_columnTop for rows laid across. With a sink, a page is
 * handed over when the next one begins, so later steps can change just the page being laid out.
 * Record numbers and expression totals live in the report's own objects, so two passes over one
 * report must run one after the other.
 */
#include "platform/report/Layout.h"

#include "platform/report/Repeat.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/report/PageSink.h"
#include "platform/report/ReportPrivate.h"

#include <algorithm>

namespace report {

// Page size, body and columns are copied once, so a handler that changes them during the pass does
// not move the layout under way; direction() asks the report each time. A body 190 mm wide with 3
// columns and 5 mm between them gives (190 - 2 * 5) / 3 = 60 mm a column.
Layout::Layout(Report &report)
    : m_report(report)
{
    for (const auto &band : report.d->bands)
        m_bands << band.get();
    for (Element *element : report.d->elementOrder) {
        if (auto *e = dynamic_cast<Expression *>(element))
            m_expressions << e;
    }
    m_size = report.pageSize();
    m_body = report.bodyRect();
    m_columns = std::max(1, report.d->columns);
    m_order = report.d->columnOrder;
    m_spacing = report.d->columnSpacing;
    m_firstAtLeft = report.d->firstColumnAtLeft;
    m_columnWidth = (m_body.width() - (m_columns - 1) * m_spacing) / m_columns;
}

Qt::LayoutDirection Layout::direction() const
{
    return m_report.d->direction;
}

// The count is kept in the data band and raised by printRecord(), so it is 0 before the first
// record and also when no data band is found.
int Layout::recordNumber(const Band *band) const
{
    const Band *data = dataBandOf(band);
    return data ? data->m_recordNumber : 0;
}

// Climbs from the band to its parents. A band's own type is tested before its master, so a
// sub-detail answers with itself and not with the band it hangs under. Bands tied to nothing, such
// as page headers, fall back to the report's detail, which may be null.
Band *Layout::dataBandOf(const Band *band) const
{
    for (const Band *b = band; b; b = b->m_parent) {
        if (b->m_type == BandType::Detail || b->m_type == BandType::SubDetail)
            return const_cast<Band *>(b);
        if (b->m_master)
            return b->m_master;
        if (!b->m_parent)
            break;
    }
    return m_report.d->detail;
}

db::Dataset *Layout::datasetOf(const Band *band) const
{
    const Band *data = dataBandOf(band);
    return data ? data->m_dataset : nullptr;
}

// A null field gives an invalid QVariant, not 0 or an empty string. Numeric fields of every type
// go through asFloat(), so expressions compare and add one kind of number.
QVariant Layout::fieldValue(db::Dataset *dataset, const QString &field) const
{
    if (!dataset)
        throw Error(QStringLiteral("field %1: no dataset").arg(field));
    db::Field *f = dataset->findField(field);
    if (!f)
        throw Error(QStringLiteral("field %1.%2 does not exist").arg(dataset->name(), field));
    if (f->isNull())
        return QVariant();
    if (db::isNumericType(f->type()))
        return f->asFloat();
    if (f->type() == db::FieldType::Date)
        return f->asDate();
    return f->value();
}

QString Layout::fieldText(db::Dataset *dataset, const QString &field) const
{
    if (!dataset)
        throw Error(QStringLiteral("field %1: no dataset").arg(field));
    db::Field *f = dataset->findField(field);
    if (!f)
        throw Error(QStringLiteral("field %1.%2 does not exist").arg(dataset->name(), field));
    return f->displayText();
}

// The band's dataset is looked up once, when the resolver is made, and serves names given without
// a dataset; a named dataset is looked up at each call. A missing dataset therefore throws when
// the program is evaluated, not here.
Program::Resolver Layout::resolver(const Band *band) const
{
    db::Dataset *own = datasetOf(band);
    return [this, own](const QString &datasetName, const QString &field) -> QVariant {
        db::Dataset *dataset = own;
        if (!datasetName.isEmpty()) {
            dataset = m_report.dataset(datasetName);
            if (!dataset)
                throw Error(QStringLiteral("dataset %1 is not known to the report")
                                .arg(datasetName));
        }
        return fieldValue(dataset, field);
    };
}

void Layout::addItem(const PageItem &item)
{
    // Without a page there is nowhere to put the item, and it is dropped.
    if (m_pages.isEmpty())
        return;
    m_pages.last().items.append(item);
}

void Layout::addPageCountItem(const PageItem &item)
{
    // On a pass that was told the count, the text is finished at once, because its page will be
    // with the sink before the pass ends.
    if (m_knownCount >= 0) {
        PageItem counted = item;
        counted.text += QString::number(m_knownCount);
        addItem(counted);
        return;
    }
    addItem(item);
    // The place is kept as page index and item index, for layOut() to append the count at the end.
    // With a sink the page is gone by then, so no place is noted.
    if (!m_sink)
        m_pageCountItems.append({int(m_pages.size()) - 1, int(m_pages.last().items.size()) - 1});
}

void Layout::addFrame(const Frame &frame, const QRectF &r)
{
    if (!frame.any())
        return;
    // A line travels in the item's rect from corner to corner, so a horizontal one has no height
    // and a vertical one no width.
    auto line = [&](QPointF a, QPointF b) {
        PageItem item;
        item.kind = PageItem::Kind::Line;
        item.rect = QRectF(a, b);
        item.color = frame.color;
        item.penWidth = frame.width;
        item.penStyle = frame.style;
        addItem(item);
    };
    if (frame.top)
        line(r.topLeft(), r.topRight());
    if (frame.bottom)
        line(r.bottomLeft(), r.bottomRight());
    if (frame.left)
        line(r.topLeft(), r.bottomLeft());
    if (frame.right)
        line(r.topRight(), r.bottomRight());
}

// --- geometry -------------------------------------------------------------------------------

bool Layout::isColumnBand(const Band *band) const
{
    // With one column everything takes the full-width path of printBand(), column headers and
    // details too.
    if (m_columns == 1)
        return false;
    // The outermost parent decides, so that child bands share the width and column of the band
    // they belong to.
    const Band *root = band;
    while (root->m_parent)
        root = root->m_parent;
    switch (root->m_type) {
    case BandType::ColumnHeader:
    case BandType::GroupHeader:
    case BandType::Detail:
    case BandType::SubDetail:
    case BandType::GroupFooter:
        return true;
    default:
        return false;
    }
}

// Body bands are those that may ask for a page break and that make a page count as used. The four
// types refused here are printed by newPage() and endPage() themselves; a break asked for by one
// of them would start a page inside the start of a page.
bool Layout::isBodyBand(const Band *band) const
{
    const Band *root = band;
    while (root->m_parent)
        root = root->m_parent;
    switch (root->m_type) {
    case BandType::PageHeader:
    case BandType::PageFooter:
    case BandType::Title:
    case BandType::ColumnHeader:
        return false;
    default:
        return true;
    }
}

// Adds the designed heights, not measured ones, just as endPage() steps down by m_height, so the
// footers end at the bottom of the body. It is summed anew at each call because a handler may
// enable or disable a footer meanwhile.
qreal Layout::footerHeight() const
{
    qreal h = 0;
    for (const Band *b : m_bands) {
        if (b->m_type == BandType::PageFooter && b->m_enabled && !b->m_parent)
            h += b->m_height;
    }
    return h;
}

qreal Layout::limit() const
{
    return m_body.bottom() - footerHeight();
}

QRectF Layout::bandRect(const Band *band, int column, qreal y, qreal height) const
{
    const bool columns = isColumnBand(band);
    const qreal width = columns ? m_columnWidth : m_body.width();
    const qreal offset = columns ? column * (m_columnWidth + m_spacing) : 0;
    // The report's setting to start at the left overrides right-to-left for column bands alone.
    // From the right, with the body ending at 200, columns of 60 and 5 between, column 1 has
    // offset 65 and its left edge at 200 - 65 - 60 = 75.
    const bool fromRight = columns && m_firstAtLeft ? false : direction() == Qt::RightToLeft;
    const qreal left = fromRight ? m_body.right() - offset - width : m_body.left() + offset;
    return QRectF(left, y, width, height);
}

// --- pages ----------------------------------------------------------------------------------

void Layout::newPage()
{
    // The footers must go onto the old page while it is still the last one in m_pages.
    if (m_pageOpen)
        endPage();
    Page page;
    page.size = m_size;
    page.direction = direction();
    // Pages of one report hold about as many items as the fullest one before: grown item by
    // item, the list was copied over again several times a page.
    if (!m_pages.isEmpty())
        m_mostItems = std::max(m_mostItems, m_pages.last().items.size());
    // With a sink this empties m_pages, so the item count of the finished page has to be read
    // before it.
    handOver();
    page.items.reserve(m_mostItems);
    m_pages.append(std::move(page));
    m_pageOpen = true;
    // The number goes up and the page totals are cleared before any handler or header of the new
    // page runs, so that they see the new page's values.
    ++m_pageNumber;
    m_report.d->pageNumber = m_pageNumber;
    for (Expression *e : m_expressions) {
        if (e->m_reset == Expression::Reset::Page)
            e->clear();
    }
    m_column = 0;
    m_columnY = QList<qreal>(m_columns, m_body.top());
    m_rowTop = m_rowBottom = m_columnTop = m_body.top();
    m_bodyEmpty = true;
    // Runs when the positions are reset but before the first header is printed.
    if (m_report.onStartPage)
        m_report.onStartPage();

    for (Band *b : m_bands) {
        if (b->m_type == BandType::PageHeader && !b->m_parent)
            printBand(b);
    }
    if (m_pageNumber == 1) {
        for (Band *b : m_bands) {
            if (b->m_type == BandType::Title && !b->m_parent)
                printBand(b);
        }
    }
    // Copies of a column header may end at different heights; flushColumns() then starts all
    // columns below the lowest one.
    printColumnHeaders();
    flushColumns();
    // A list running onto this page shows its headings again; the page still counts as empty,
    // so that a band too tall for it does not ask for page after page.
    const QList<Band *> repeated = m_openHeaders;
    for (Band *header : repeated)
        printBand(header);
    m_bodyEmpty = true;
}

void Layout::printColumnHeaders()
{
    for (Band *b : m_bands) {
        if (b->m_type != BandType::ColumnHeader || b->m_parent)
            continue;
        if (m_columns == 1) {
            printBand(b);
            continue;
        }
        // One copy at the top of every column.
        const qreal top = *std::max_element(m_columnY.begin(), m_columnY.end());
        // Each copy is printed through a slot, which places it in its column and moves y past the
        // header and its children. A header that is not printed leaves the slot at top, and the
        // column loses no room.
        for (int c = 0; c < m_columns; ++c) {
            Slot slot{c, top};
            printBand(b, &slot);
            m_columnY[c] = slot.y;
            m_rowBottom = std::max(m_rowBottom, slot.y);
        }
    }
}

// Ends side-by-side printing: every column continues from the lowest point reached. Columns at 80
// and 120 with m_rowBottom at 60 all go to 120. m_rowBottom has to be asked too, because rows laid
// across do not move m_columnY. A row begun but not filled is closed.
void Layout::flushColumns()
{
    qreal y = std::max(m_rowBottom, *std::max_element(m_columnY.begin(), m_columnY.end()));
    for (qreal &c : m_columnY)
        c = y;
    m_column = 0;
    m_rowTop = m_rowBottom = m_columnTop = y;
}

void Layout::endPage()
{
    m_inFooter = true;
    qreal y = limit();
    for (Band *b : m_bands) {
        // Footers do not go through printBand(): they start at limit() and are stacked at their
        // designed height, with no measuring and no page break. One that its handler declines
        // takes no room, and the next moves up into its place.
        if (b->m_type != BandType::PageFooter || b->m_parent || !b->m_enabled)
            continue;
        bool print = true;
        if (b->beforePrint)
            b->beforePrint(print);
        if (print) {
            // Expressions and system data come second here as well, the same order as in
            // printBand().
            prepareElements(b, false);
            prepareElements(b, true);
            const qreal h = b->m_height;
            printAt(b, bandRect(b, 0, y, h));
            y += h;
        }
        if (b->afterPrint)
            b->afterPrint(print);
    }
    m_inFooter = false;
    if (m_report.onEndPage)
        m_report.onEndPage();
    m_pageOpen = false;
}

// --- bands ----------------------------------------------------------------------------------

void Layout::prepareElements(Band *band, bool dynamic)
{
    for (const auto &e : band->m_elements) {
        if (!e->m_visible)
            continue;
        // Splits the elements into two passes. Fixed content is prepared first, because the band
        // is measured and placed from it; expressions and system data wait until the page is
        // settled and the record's values are added.
        const bool isDynamic = dynamic_cast<Expression *>(e.get())
                               || dynamic_cast<SystemData *>(e.get());
        if (isDynamic == dynamic)
            e->prepare(*this);
    }
}

qreal Layout::measure(Band *band) const
{
    // The designed height is the least a band gets; an element that needs more pushes it down. A
    // band of 6 with an element at top 2 that needs 7 becomes 9 high.
    qreal h = band->m_height;
    for (const auto &e : band->m_elements) {
        if (e->m_visible)
            h = std::max(h, e->m_geometry.top() + e->neededHeight());
    }
    return h;
}

void Layout::printAt(Band *band, const QRectF &rect)
{
    // The items go in as band background, then each element's background, content and frame, then
    // the band's frame, so fills come before the letters they lie behind.
    if (band->m_background.isValid()) {
        PageItem item;
        item.kind = PageItem::Kind::Rectangle;
        item.rect = rect;
        item.fill = band->m_background;
        item.penWidth = 0;
        addItem(item);
    }
    const bool rtl = direction() == Qt::RightToLeft;
    for (const auto &e : band->m_elements) {
        if (!e->m_visible)
            continue;
        const QRectF g = e->m_geometry;
        const qreal h = std::max(g.height(), e->neededHeight());
        // Right to left, an element's left is its distance from the band's right edge: with that
        // edge at 200, an element at 10 and 30 wide starts at 200 - 10 - 30 = 160.
        const qreal left = rtl ? rect.right() - g.left() - g.width() : rect.left() + g.left();
        const QRectF r(left, rect.top() + g.top(), g.width(), h);
        if (e->m_background.isValid()) {
            PageItem item;
            item.kind = PageItem::Kind::Rectangle;
            item.rect = r;
            item.fill = e->m_background;
            item.penWidth = 0;
            addItem(item);
        }
        e->render(*this, r);
        addFrame(e->m_frame, r);
    }
    addFrame(band->m_frame, rect);
    // Names are noted in the order of printing, page footers included.
    if (m_printed)
        m_printed->append(band->m_name);
}

// Prints one band and its children, and gives false when the band is disabled or its handler
// declines it; the children are then skipped as well. A band given a chain slot is placed in that
// slot and starts no page itself.
bool Layout::printBand(Band *band, Slot *chain)
{
    if (!band->m_enabled)
        return false;
    bool print = true;
    if (band->beforePrint)
        band->beforePrint(print);
    if (!print) {
        if (band->afterPrint)
            band->afterPrint(false);
        return false;
    }
    prepareElements(band, false);
    // Measured once, before the place is chosen; the same height serves after a page break.
    const qreal height = measure(band);
    const bool body = isBodyBand(band);

    // On a page still empty the forced break is skipped, since it would leave a blank page behind.
    if (body && band->m_forceNewPage && !m_bodyEmpty && !chain)
        newPage();

    QRectF rect;
    // No limit is tested here, so a chained band stays in its parent's column. Moving the slot's y
    // is what puts the next child below this one.
    if (chain) {
        rect = bandRect(band, chain->column, chain->y, height);
        chain->y += height;
    } else if (!isColumnBand(band)) {
        // A full-width band has to start below all columns, so they are brought level first.
        flushColumns();
        // The test of m_bodyEmpty lets a band taller than a whole page print on an empty one,
        // where another break would not help.
        if (m_columnY[0] + height > limit() && !m_bodyEmpty && body && !m_inFooter) {
            // The order of these tests matters: carryLastRecord() may itself turn the page and
            // change m_columnY, and the height is then checked again. A new page is taken if
            // nothing was carried, or if the band still does not fit below the carried record.
            if (!band->m_keepWithLastRecord || !carryLastRecord(band)
                || m_columnY[0] + height > limit())
                newPage();
        }
        rect = bandRect(band, 0, m_columnY[0], height);
        for (qreal &c : m_columnY)
            c = rect.bottom();
        m_rowTop = m_rowBottom = m_columnTop = rect.bottom();
    } else if (m_order == ColumnOrder::Down) {
        // Moves on only from a column that already holds something. With the limit at 270, a free
        // y of 262 and a height of 10, the end would be 272, so the band goes to the next column
        // or, after the last one, to a new page.
        if (m_columnY[m_column] + height > limit() && m_columnY[m_column] > m_columnTop) {
            if (m_column + 1 < m_columns)
                ++m_column;
            else
                newPage();
        }
        rect = bandRect(band, m_column, m_columnY[m_column], height);
        m_columnY[m_column] = rect.bottom();
    } else {
        // Cells of a row share m_rowTop, which stays put here; the row's end is known only after
        // the children are placed. A page turned in the middle of a row starts again at the first
        // column.
        if (m_rowTop + height > limit() && m_rowTop > m_columnTop)
            newPage();
        rect = bandRect(band, m_column, m_rowTop, height);
    }

    // Values are added after the page is chosen, because newPage() clears the totals kept per
    // page: added earlier, a record moved to the next page would be missing from that page's
    // total.
    for (Expression *e : m_expressions) {
        if (e->m_master == band)
            e->accumulate(*this);
    }
    // Prepared after the adding, so a running total printed in this band includes its own record.
    prepareElements(band, true);
    printAt(band, rect);
    // A band of no height (a master that only carries its sub-details) leaves the page empty.
    if (body && height > 0)
        m_bodyEmpty = false;
    if (band->afterPrint)
        band->afterPrint(true);

    // Children stay under their parent, in the same column.
    Slot own{m_column, rect.bottom()};
    // Laid across, children are held in the parent's cell by a slot of their own. In the other
    // orders they are placed like any band and may go on to the next column or page.
    const bool across = isColumnBand(band) && m_order == ColumnOrder::Across && !chain;
    for (Band *child : band->m_children) {
        // A chain handed down is passed on as it is, so that grandchildren move the same y as
        // their parents.
        if (chain || across)
            printBand(child, chain ? chain : &own);
        else
            printBand(child);
    }
    if (across) {
        // The next row starts below the tallest cell: cells ending at 40, 52 and 45 put it at 52.
        m_rowBottom = std::max(m_rowBottom, own.y);
        if (++m_column == m_columns) {
            m_column = 0;
            m_rowTop = m_rowBottom;
        }
    }
    return true;
}

Layout::RecordMark Layout::markHere() const
{
    // The empty mark has page 0, which no open page has, so carryLastRecord() refuses it.
    if (m_pages.isEmpty() || m_columnY.isEmpty())
        return {};
    const qreal y = std::max(m_rowBottom, *std::max_element(m_columnY.begin(), m_columnY.end()));
    return {m_pageNumber, m_pages.last().items.size(), y, m_bodyEmpty};
}

bool Layout::carryLastRecord(Band *band)
{
    // The moved items are only shifted up or down, which is enough in a single column but not when
    // they would change columns.
    if (m_columns != 1 || m_pages.isEmpty())
        return false;
    // A summary follows the report's detail; other bands follow the one they name as master.
    const Band *data = band->m_type == BandType::Summary ? m_report.d->detail : band->m_master;
    const auto found = m_lastRecords.constFind(data);
    if (found == m_lastRecords.constEnd())
        return false;
    const RecordMark mark = *found;
    // Already first on its page, or on an earlier one: moving it gains nothing.
    if (mark.page != m_pageNumber || mark.bodyEmpty || mark.items > m_pages.last().items.size())
        return false;

    Page &page = m_pages.last();
    // The record's items are cut off before newPage() runs, since that adds the footers to this
    // page and may give it to the sink.
    QList<PageItem> moved = page.items.mid(mark.items);
    page.items.resize(mark.items);
    const int pageIndex = int(m_pages.size()) - 1;
    QList<qsizetype> counted; // page-count items among the moved ones
    for (auto it = m_pageCountItems.begin(); it != m_pageCountItems.end();) {
        if (it->first == pageIndex && it->second >= mark.items) {
            // Kept relative to the first moved item. With 40 items before the mark, the count at
            // index 43 is noted as 3; if the new page already holds 6 items, it ends at index 9.
            counted << it->second - mark.items;
            it = m_pageCountItems.erase(it);
        } else {
            ++it;
        }
    }
    // Read before newPage() resets the columns; it is where the record ended on the old page.
    const qreal bottom = std::max(m_rowBottom,
                                  *std::max_element(m_columnY.begin(), m_columnY.end()));
    // A list's headings that repeat on a new page head its moved lines too.
    Band *header = data && data->m_type == BandType::SubDetail && data->m_header
                           && repeatsOnNewPage(data->m_header)
                           && !m_openHeaders.contains(data->m_header)
                       ? data->m_header
                       : nullptr;
    // Added just for the length of newPage(), which prints the headings in m_openHeaders; the
    // list's run is already over when its footer is carried.
    if (header)
        m_openHeaders.append(header);
    newPage();
    if (header)
        m_openHeaders.removeOne(header);
    flushColumns();

    // A record that began at 230 and now starts at 40 is shifted by -190; its end at 250 becomes
    // 60, where the waiting band goes on.
    const qreal dy = m_columnY[0] - mark.y;
    // Fetched again, because newPage() has appended to m_pages or, with a sink, cleared it, and
    // the earlier reference no longer holds.
    Page &next = m_pages.last();
    const qsizetype first = next.items.size();
    for (PageItem &item : moved) {
        item.rect.translate(0, dy);
        next.items.append(std::move(item));
    }
    for (qsizetype i : counted)
        m_pageCountItems.append({int(m_pages.size()) - 1, int(first + i)});
    for (qreal &c : m_columnY)
        c = bottom + dy;
    m_rowTop = m_rowBottom = m_columnTop = bottom + dy;
    // The page now holds a record, so a further break is allowed. The record's mark still names
    // the old page, which keeps it from being carried twice.
    m_bodyEmpty = false;
    return true;
}

// --- data -----------------------------------------------------------------------------------

QList<Band *> Layout::groupsOf(const Band *master) const
{
    // Report order is kept, outermost group first; runDataBand() counts on that when it closes a
    // broken group and all after it. Headers without a key form no group.
    QList<Band *> groups;
    for (Band *b : m_bands) {
        if (b->m_type == BandType::GroupHeader && b->m_master == master
            && (b->m_keyProgram || b->m_key))
            groups << b;
    }
    return groups;
}

QVariant Layout::groupKey(Band *group) const
{
    // A key function goes before a key program. The program is used without a test, so the group
    // must be one that groupsOf() accepted.
    if (group->m_key)
        return group->m_key();
    return group->m_keyProgram->evaluate(resolver(group));
}

void Layout::resetGroup(Band *group)
{
    // The group may also be a sub-detail band: layOut() ties the totals of its header and footer
    // to it.
    for (Expression *e : m_expressions) {
        if (e->m_reset == Expression::Reset::Group && e->m_resetGroup == group)
            e->clear();
    }
}

void Layout::printRecord(Band *band)
{
    // Counted before printing, so the first record shows 1. The number goes up even if the band is
    // then declined, and its sub-details run all the same.
    ++band->m_recordNumber;
    printBand(band);
    for (Band *b : m_bands) {
        if (b->m_type == BandType::SubDetail && b->m_master == band)
            runSubDetail(b);
    }
}

void Layout::runSubDetail(Band *band)
{
    if (!band->m_enabled)
        return;
    // Done before the test for an empty dataset, so that totals from the previous master record do
    // not linger.
    resetGroup(band);
    db::Dataset *ds = band->m_dataset;
    if (ds) {
        ds->first();
        if (ds->eof() && !band->m_printIfEmpty)
            return;
    }
    Band *repeat = band->m_header && repeatsOnNewPage(band->m_header) ? band->m_header : nullptr;
    // A footer kept with the only record keeps the list's headings too.
    m_lastRecords[band] = markHere();
    if (band->m_header)
        printBand(band->m_header);
    // Opened after the headings are first printed: if that printing itself turns the page,
    // newPage() does not print them a second time.
    if (repeat)
        m_openHeaders.append(repeat);
    runDataBand(band);
    // Closed before the footer, so a footer that moves alone to a new page has no headings above
    // it.
    if (repeat)
        m_openHeaders.removeOne(repeat);
    if (band->m_footer)
        printBand(band->m_footer);
}

void Layout::runDataBand(Band *band)
{
    db::Dataset *ds = band->m_dataset;
    const QList<Band *> groups = groupsOf(band);
    // Without a dataset the band stands for one record: its groups open once, it prints once, and
    // the groups close from the inside out.
    if (!ds) {
        if (!m_lastRecords.contains(band))
            m_lastRecords[band] = markHere();
        for (Band *g : groups) {
            resetGroup(g);
            printBand(g);
        }
        printRecord(band);
        for (int i = int(groups.size()) - 1; i >= 0; --i) {
            if (groups[i]->m_groupFooter)
                printBand(groups[i]->m_groupFooter);
        }
        return;
    }
    ds->first();
    QVariantList previous;
    bool any = false;
    while (!ds->eof()) {
        QVariantList keys;
        for (Band *g : groups)
            keys << groupKey(g);
        // The index of the outermost group whose key changed; the groups' size means none did, and
        // 0 opens all for the first record. With groups region and customer, {A, 1} to {A, 2}
        // gives 1 and closes the customer alone, while {A, 2} to {B, 2} gives 0 and closes both.
        int broken = any ? int(groups.size()) : 0;
        if (any) {
            for (int i = 0; i < groups.size(); ++i) {
                if (keys[i] != previous[i]) {
                    broken = i;
                    break;
                }
            }
        }
        if (any && broken < groups.size()) {
            // Footers show the group's last record.
            ds->prior();
            for (int i = int(groups.size()) - 1; i >= broken; --i) {
                if (groups[i]->m_groupFooter)
                    printBand(groups[i]->m_groupFooter);
            }
            // Back to the record whose keys were just read; the headings below show that one.
            ds->next();
        }
        // The record begins with the headings of the groups it opens; the first one of a
        // list, with the list's own (marked by runSubDetail).
        if (any || !m_lastRecords.contains(band))
            m_lastRecords[band] = markHere();
        // Opened from the outside in. The totals are cleared only now, after the footers above
        // have printed them.
        for (int i = broken; i < groups.size(); ++i) {
            resetGroup(groups[i]);
            printBand(groups[i]);
        }
        printRecord(band);
        previous = keys;
        any = true;
        ds->next();
    }
    if (any) {
        // The loop left the dataset past its end; the closing footers need the last record's
        // fields.
        ds->last();
        for (int i = int(groups.size()) - 1; i >= 0; --i) {
            if (groups[i]->m_groupFooter)
                printBand(groups[i]->m_groupFooter);
        }
    }
}

// A finished page goes to the sink and is dropped, so that a long document is never held whole.
void Layout::handOver()
{
    if (!m_sink || m_pages.isEmpty())
        return;
    // Added before the clearing; with a sink, m_pages holds one page at a time, and page indexes
    // mean nothing after this.
    m_sink->add(m_pages.last());
    m_pages.clear();
}

QList<Page> Layout::run(QStringList &printedBands)
{
    m_printed = &printedBands;
    layOut();
    return m_pages;
}

int Layout::run(QStringList &printedBands, PageSink &sink, int pageCount)
{
    m_printed = &printedBands;
    m_sink = &sink;
    m_knownCount = pageCount;
    layOut();
    // newPage() hands over just the pages before the one it opens, so the last page is left to be
    // given here.
    handOver();
    m_sink = nullptr;
    // 0 when the report printed nothing.
    return m_pageNumber;
}

// Asks only whether such an element exists, visible or not, so a hidden one costs a counting pass
// too.
bool Layout::printsPageCount(const Report &report)
{
    for (Element *e : report.d->elementOrder) {
        auto *system = dynamic_cast<SystemData *>(e);
        if (system && system->kind() == SystemData::Kind::PageCount)
            return true;
    }
    return false;
}

void Layout::layOutInto(Report &report, PageSink &sink)
{
    Report::Private &d = *report.d;
    d.printed.clear();
    d.pages.clear();
    d.prepared = false;
    int count = -1;
    if (printsPageCount(report)) {
        PageCounter counter;
        // Each pass has its own Layout, but both run the report's handlers. The count is right
        // only if the handlers lead to the same pages both times.
        count = Layout(report).run(d.printed, counter, -1);
        // Keeps the counting pass's names out of the list.
        d.printed.clear();
    }
    Layout(report).run(d.printed, sink, count);
}

void Layout::writeInto(Report &report, PageSink &sink)
{
    if (report.d->prepared) {
        for (const Page &page : std::as_const(report.d->pages))
            sink.add(page);
    } else {
        layOutInto(report, sink);
    }
}

void Layout::layOut()
{
    // Kept in the bands, so they would go on from an earlier pass, such as the counting one.
    // Nothing in this pass restarts them, so a sub-detail counts on from one master record to the
    // next.
    for (Band *b : m_bands)
        b->m_recordNumber = 0;
    for (Expression *e : m_expressions) {
        e->clear();
        // Filled in once and kept in the expression; a master already set is left alone.
        if (!e->m_master)
            e->m_master = dataBandOf(e->band());
        if (e->m_reset == Expression::Reset::Group && !e->m_resetGroup) {
            // The group of a group band, else the innermost group of the master; a
            // sub-detail's own run (under one record of its master) is its group.
            for (Band *b = e->band(); b; b = b->m_parent) {
                if (b->m_type == BandType::GroupHeader && (b->m_keyProgram || b->m_key))
                    e->m_resetGroup = b;
                // A group footer does not name its group itself, so the header that points to it
                // is looked up.
                for (Band *g : m_bands) {
                    if (g->m_groupFooter == b)
                        e->m_resetGroup = g;
                }
                Band *owner = b->m_master;
                if (owner && owner->m_type == BandType::SubDetail
                    && (owner->m_header == b || owner->m_footer == b))
                    e->m_resetGroup = owner;
                // The nearest band with a group wins; outer parents are asked only if this one has
                // none.
                if (e->m_resetGroup)
                    break;
            }
            if (!e->m_resetGroup) {
                // The last in the list is the innermost group.
                const QList<Band *> groups = groupsOf(e->m_master);
                if (!groups.isEmpty())
                    e->m_resetGroup = groups.last();
                else if (e->m_master && e->m_master->m_type == BandType::SubDetail)
                    e->m_resetGroup = e->m_master;
            }
        }
    }

    // What is printed is what is stored now, also what other datasets of the program stored
    // in the tables of the report's since it read them.
    QList<db::Dataset *> read;
    // A dataset met several times is refreshed once.
    const auto reads = [&read](db::Dataset *dataset) {
        if (dataset && !read.contains(dataset))
            read << dataset;
    };
    for (db::Dataset *dataset : std::as_const(m_report.d->datasets))
        reads(dataset);
    for (Band *b : m_bands)
        reads(b->m_dataset);
    for (Element *e : m_report.d->elementOrder) {
        if (auto *field = dynamic_cast<FieldText *>(e))
            reads(field->dataset());
    }
    // All are refreshed before the report's handler runs and before a data band is moved to its
    // first record.
    for (db::Dataset *dataset : read)
        dataset->refreshIfStale();

    bool print = true;
    if (m_report.beforePrint)
        m_report.beforePrint(print);
    if (!print)
        return;
    Band *detail = m_report.d->detail;
    if (detail && detail->m_dataset && !m_report.d->printIfEmpty) {
        detail->m_dataset->first();
        // Leaves before a page is opened, so the report has no pages and its afterPrint is not
        // called.
        if (detail->m_dataset->eof())
            return;
    }

    newPage();
    if (detail)
        runDataBand(detail);
    for (Band *b : m_bands) {
        if (b->m_type == BandType::Summary && !b->m_parent)
            printBand(b);
    }
    // Set just for the final footers; those of earlier pages are printed before it is known that
    // more follow.
    m_report.d->lastPage = true;
    endPage();
    m_report.d->lastPage = false;

    const QString count = QString::number(m_pageNumber);
    // The list is empty when a sink is used or the count was known, so the indexes are used only
    // while all pages are still held.
    for (const auto &[page, item] : m_pageCountItems)
        m_pages[page].items[item].text += count;
    if (m_report.afterPrint)
        m_report.afterPrint();
    m_report.d->pageNumber = 0;
}

void Layout::setRepeatOnNewPage(Band *header, bool repeat)
{
    // Kept as a set in the report the header belongs to, so a header must be attached to a report
    // before this is called.
    QSet<const Band *> &repeated = header->m_report->d->repeatedHeaders;
    if (repeat)
        repeated.insert(header);
    else
        repeated.remove(header);
}

bool Layout::repeatsOnNewPage(const Band *header)
{
    return header->m_report->d->repeatedHeaders.contains(header);
}

void setRepeatOnNewPage(Band *header, bool repeat)
{
    Layout::setRepeatOnNewPage(header, repeat);
}

bool repeatsOnNewPage(const Band *header)
{
    return Layout::repeatsOnNewPage(header);
}

} // namespace report
