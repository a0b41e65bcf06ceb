/*
 * Holds a form's page settings, bands and elements, finds them by name, and carries the form
 * through layout to an output. Bands come first, with groups and sub-details hanging from a master
 * band. prepare() keeps the laid-out pages for preview, texts and counts, while exports and
 * printing pass a page sink to the layout and then finish it. The composite class joins reports it
 * does not own: it reuses its kept pages while they are current, and otherwise lays each report
 * out straight into one shared sink.
 */
#include "platform/report/Report.h"

#include "platform/db/Dataset.h"
#include "platform/report/Layout.h"
#include "platform/report/Output.h"
#include "platform/report/PageSink.h"
#include "platform/report/ReportPrivate.h"
#include "platform/ui/Fonts.h"

#include <QPageSize>

namespace report {

// what() holds the message as UTF-8, so read it back with QString::fromUtf8 to keep Arabic text
// intact.
Error::Error(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

Report::Report(const QString &name)
    : d(std::make_unique<Private>())
{
    d->name = name;
    d->title = name;
    d->font = ui::font(ui::defaultFontFamily(), 10);
    // Hinting fits glyphs to one device's pixel grid, and the same font has to serve outputs of
    // different resolutions.
    d->font.setHintingPreference(QFont::PreferNoHinting);
}

Report::~Report()
{
    // The pages of a long document kept for its preview go back to the system with it.
    const bool many = d->pages.size() > 20;
    // The page count is read before this, since clear() leaves it at 0, and the pages must go
    // before releaseFreeMemory() because d itself is destroyed only after this body.
    d->pages.clear();
    if (many)
        releaseFreeMemory();
}

QString Report::name() const
{
    return d->name;
}

QString Report::title() const
{
    return d->title;
}

void Report::setTitle(const QString &title)
{
    d->title = title;
}

void Report::setPaper(Paper paper, QPageLayout::Orientation orientation)
{
    d->paper = paper;
    d->orientation = orientation;
}

void Report::setOrientation(QPageLayout::Orientation orientation)
{
    d->orientation = orientation;
}

void Report::setCustomSize(const QSizeF &mm)
{
    d->paper = Paper::Custom;
    d->customSize = mm;
}

void Report::setMargins(qreal left, qreal top, qreal right, qreal bottom)
{
    d->margins = QMarginsF(left, top, right, bottom);
}

QSizeF Report::pageSize() const
{
    QSizeF size;
    switch (d->paper) {
    case Paper::A4:
        size = QPageSize::size(QPageSize::A4, QPageSize::Millimeter);
        break;
    case Paper::A3:
        size = QPageSize::size(QPageSize::A3, QPageSize::Millimeter);
        break;
    case Paper::A5:
        size = QPageSize::size(QPageSize::A5, QPageSize::Millimeter);
        break;
    case Paper::Letter:
        size = QPageSize::size(QPageSize::Letter, QPageSize::Millimeter);
        break;
    case Paper::Custom:
        size = d->customSize;
        break;
    }
    // Swaps the sides only when the shape disagrees with the orientation: A4 landscape starts as
    // 210 x 297, is not wide, and becomes 297 x 210. A custom size given as 297 x 210 turns back
    // to 210 x 297 in portrait.
    const bool wide = size.width() > size.height();
    if ((d->orientation == QPageLayout::Landscape) != wide)
        size.transpose();
    return size;
}

QRectF Report::bodyRect() const
{
    // In page coordinates from the top left corner: A4 portrait with margins of 10 gives a 190 x
    // 277 rectangle at (10, 10).
    return QRectF(QPointF(0, 0), pageSize()).marginsRemoved(d->margins);
}

void Report::setColumns(int columns, qreal spacingMm, ColumnOrder order)
{
    // Zero or a negative count becomes one column.
    d->columns = std::max(1, columns);
    d->columnSpacing = spacingMm;
    d->columnOrder = order;
}

void Report::setFirstColumnAtLeft(bool left)
{
    d->firstColumnAtLeft = left;
}

int Report::columns() const
{
    return d->columns;
}

Qt::LayoutDirection Report::direction() const
{
    return d->direction;
}

void Report::setDirection(Qt::LayoutDirection direction)
{
    d->direction = direction;
}

QFont Report::font() const
{
    return d->font;
}

void Report::setFont(const QString &family, qreal pointSize, bool bold)
{
    d->font = ui::font(family, pointSize, bold);
    d->font.setHintingPreference(QFont::PreferNoHinting);
}

bool Report::printIfEmpty() const
{
    return d->printIfEmpty;
}

void Report::setPrintIfEmpty(bool print)
{
    d->printIfEmpty = print;
}

Band *Report::addBand(BandType type, const QString &name, qreal height)
{
    // Each band has its own allocation, so the pointers handed out stay valid as the vector grows;
    // the report owns them.
    d->bands.push_back(std::unique_ptr<Band>(new Band(this, type, name, height)));
    Band *band = d->bands.back().get();
    // Only the first detail band added this way becomes the default master; a later one leaves it
    // alone.
    if (type == BandType::Detail && !d->detail)
        d->detail = band;
    return band;
}

Band *Report::addDetail(const QString &name, qreal height, db::Dataset *dataset)
{
    Band *band = addBand(BandType::Detail, name, height);
    band->setDataset(dataset);
    // Unlike addBand(), this replaces an earlier detail. Groups and sub-details added before keep
    // the master they were given then.
    d->detail = band;
    return band;
}

Band *Report::addSubDetail(const QString &name, qreal height, Band *master,
                           db::Dataset *dataset)
{
    Band *band = addBand(BandType::SubDetail, name, height);
    band->m_master = master ? master : d->detail;
    band->setDataset(dataset);
    return band;
}

Band *Report::addGroup(const QString &name, qreal height, const QString &expression,
                       Band *master)
{
    Band *band = addBand(BandType::GroupHeader, name, height);
    band->m_master = master ? master : d->detail;
    // A group needs a band whose records it can break on, so having neither a given master nor a
    // detail is an error.
    if (!band->m_master)
        throw Error(QStringLiteral("group %1: add the detail band first").arg(name));
    band->setExpression(expression);
    return band;
}

Band *Report::detail() const
{
    return d->detail;
}

QList<Band *> Report::bands() const
{
    QList<Band *> out;
    for (const auto &b : d->bands)
        out << b.get();
    return out;
}

Band *Report::band(const QString &name) const
{
    for (const auto &b : d->bands) {
        // With duplicate names the band added first wins.
        if (b->name().compare(name, Qt::CaseInsensitive) == 0)
            return b.get();
    }
    return nullptr;
}

Element *Report::element(const QString &name) const
{
    return d->elements.value(name.toLower());
}

bool Report::setText(const QString &name, const QString &text)
{
    Element *e = element(name);
    // An unknown name gives a null element; both casts then yield null and the result is false.
    if (auto *label = dynamic_cast<Label *>(e)) {
        label->setText(text);
        return true;
    }
    if (auto *memo = dynamic_cast<Memo *>(e)) {
        memo->setText(text);
        return true;
    }
    return false;
}

void Report::registerElement(Element *element)
{
    // Unnamed elements are reachable only through elementOrder. A repeated name, compared in lower
    // case, makes the newer element the one found, while both stay in the order list.
    if (!element->name().isEmpty())
        d->elements.insert(element->name().toLower(), element);
    d->elementOrder << element;
}

void Report::setDataset(const QString &name, db::Dataset *dataset)
{
    d->datasets.insert(name.toLower(), dataset);
}

// Looks in three places, and the first match wins: names given to setDataset(), then the bands'
// datasets in the order added, then those of field elements. A name registered here therefore
// hides a band's dataset of the same name, and one registered with nullptr falls through to the
// later searches.
db::Dataset *Report::dataset(const QString &name) const
{
    const QString key = name.toLower();
    if (db::Dataset *ds = d->datasets.value(key))
        return ds;
    for (const auto &b : d->bands) {
        if (b->dataset() && b->dataset()->name().toLower() == key)
            return b->dataset();
    }
    for (Element *e : d->elementOrder) {
        auto *field = dynamic_cast<FieldText *>(e);
        if (field && field->dataset() && field->dataset()->name().toLower() == key)
            return field->dataset();
    }
    return nullptr;
}

QDate Report::date() const
{
    // Without a set date, today is read afresh at each call; setting an invalid QDate restores
    // this.
    return d->date.isValid() ? d->date : QDate::currentDate();
}

void Report::setDate(const QDate &date)
{
    d->date = date;
}

int Report::pageNumber() const
{
    return d->pageNumber;
}

bool Report::isLastPage() const
{
    return d->lastPage;
}

int Report::recordNumber() const
{
    return d->detail ? d->detail->recordNumber() : 0;
}

void Report::prepare()
{
    d->printed.clear();
    // Cleared before the layout and set again only after it, so if a handler or expression throws,
    // the next pages() call lays the report out again.
    d->prepared = false;
    Layout layout(*this);
    d->pages = layout.run(d->printed);
    d->prepared = true;
}

bool Report::isPrepared() const
{
    return d->prepared;
}

// The reference is to the kept list, which the next prepare() replaces; copy it to hold on to
// these pages.
const QList<Page> &Report::pages()
{
    if (!d->prepared)
        prepare();
    return d->pages;
}

int Report::pageCount()
{
    // May run a whole layout, handlers included, when nothing is prepared yet.
    return int(pages().size());
}

QList<QStringList> Report::pageTexts()
{
    return textsOf(pages());
}

QStringList Report::printedBands() const
{
    return d->printed;
}

void Report::preview()
{
    // Lays out again even when already prepared, so changed labels and data show. The pages stay
    // kept afterwards.
    prepare();
    previewPages(d->pages, d->title);
}

namespace {

// An output through its sink, the memory it took given back at its end.
bool written(std::unique_ptr<PageSink> sink, Report *report)
{
    Layout::writeInto(*report, *sink);
    const bool done = sink->finish();
    // The sink has to be destroyed before releaseFreeMemory(), or its memory would still be in use
    // at that point.
    sink.reset();
    releaseFreeMemory();
    return done;
}

// The reports of a composite one after the other into sink: the pages kept by its last
// prepare(), else laid out.
bool written(std::unique_ptr<PageSink> sink, const QList<Page> *kept,
             const std::function<void()> &beforePrint, const QList<Report *> &reports)
{
    // Tests the pointer, not the list: a kept document of no pages adds nothing and is not laid
    // out again.
    if (kept) {
        for (const Page &page : *kept)
            sink->add(page);
    } else {
        // Run only on this path, since prepare() already called it for kept pages; calling an
        // empty std::function would throw.
        if (beforePrint)
            beforePrint();
        for (Report *report : reports)
            Layout::layOutInto(*report, *sink);
    }
    const bool done = sink->finish();
    sink.reset();
    releaseFreeMemory();
    return done;
}

} // namespace

bool Report::exportPdf(const QString &path)
{
    return written(pdfSink(path, d->title), this);
}

bool Report::exportPng(const QString &pattern, int dpi)
{
    return written(pngSink(pattern, dpi), this);
}

void Report::print(QPrinter *printer)
{
    written(printerSink(printer), this);
}

bool Report::printWithDialog(QWidget *parent)
{
    if (d->prepared)
        return printPagesWithDialog(d->pages, parent);
    // The dialog offers the document's pages: counted first, then laid out again to print.
    PageCounter counter;
    Layout::layOutInto(*this, counter);
    // Qualified because the member of the same name hides the free function.
    return report::printWithDialog(counter.pages(), counter.firstSize(),
                                   [this](QPrinter *printer) { print(printer); }, parent);
}

// --- CompositeReport ------------------------------------------------------------------------

CompositeReport::CompositeReport(const QString &title)
    : m_title(title)
{
}

void CompositeReport::add(Report *report)
{
    // Only the pointer is stored: the report must outlive its use here, and one added twice
    // appears twice.
    m_reports << report;
    m_prepared = false;
}

void CompositeReport::clear()
{
    m_reports.clear();
    m_pages.clear();
    m_prepared = false;
}

QString CompositeReport::title() const
{
    return m_title;
}

void CompositeReport::setTitle(const QString &title)
{
    m_title = title;
}

void CompositeReport::prepare()
{
    // Runs before any report is laid out, so it can still change their labels and data.
    if (beforePrint)
        beforePrint();
    m_pages.clear();
    for (Report *report : m_reports) {
        report->prepare();
        // Reports of 2 and 3 pages give 5, in the order added; pages() does not lay out again
        // right after prepare().
        m_pages += report->pages();
    }
    m_prepared = true;
}

const QList<Page> &CompositeReport::pages()
{
    if (!m_prepared)
        prepare();
    return m_pages;
}

int CompositeReport::pageCount()
{
    return int(pages().size());
}

QList<QStringList> CompositeReport::pageTexts()
{
    return textsOf(pages());
}

void CompositeReport::preview()
{
    prepare();
    previewPages(m_pages, m_title);
}

bool CompositeReport::exportPdf(const QString &path)
{
    // After add() or clear() the kept pages are out of date, so null is passed and the reports are
    // laid out afresh without being kept.
    return written(pdfSink(path, m_title), m_prepared ? &m_pages : nullptr, beforePrint,
                   m_reports);
}

bool CompositeReport::exportPng(const QString &pattern, int dpi)
{
    return written(pngSink(pattern, dpi), m_prepared ? &m_pages : nullptr, beforePrint,
                   m_reports);
}

void CompositeReport::print(QPrinter *printer)
{
    written(printerSink(printer), m_prepared ? &m_pages : nullptr, beforePrint, m_reports);
}

// When not prepared, beforePrint runs once for the count and again inside print(), so it must be
// repeatable with the same result, or the page range offered would not match what prints.
bool CompositeReport::printWithDialog(QWidget *parent)
{
    if (m_prepared)
        return printPagesWithDialog(m_pages, parent);
    // The dialog offers the document's pages: counted first, then laid out again to print.
    if (beforePrint)
        beforePrint();
    // One counter goes through all the reports, so the dialog offers the range of the whole
    // document.
    PageCounter counter;
    for (Report *report : m_reports)
        Layout::layOutInto(*report, counter);
    return report::printWithDialog(counter.pages(), counter.firstSize(),
                                   [this](QPrinter *printer) { print(printer); }, parent);
}

} // namespace report
