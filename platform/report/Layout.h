#pragma once

#include "platform/report/Measure.h"
#include "platform/report/Page.h"
#include "platform/report/Program.h"
#include "platform/report/Report.h"

#include <QHash>
#include <QList>

namespace report {

class PageSink;

// The one layout pass: walks the bands and datasets of a report, running its handlers, and
// produces its pages. Elements call back into it for data and to add page items.
class Layout
{
public:
    // Kept with the report's bands (Layout is the report's friend); see Repeat.h.
    static void setRepeatOnNewPage(Band *header, bool repeat);
    static bool repeatsOnNewPage(const Band *header);

    explicit Layout(Report &report);

    QList<Page> run(QStringList &printedBands);
    // The same pass handing each page to sink as soon as it is complete, keeping none; a page
    // count printed on the pages is pageCount, known beforehand (-1: none is printed). Gives the
    // pages laid out.
    int run(QStringList &printedBands, PageSink &sink, int pageCount);

    // Lays report out into sink, keeping no page; a page count printed on the pages takes a
    // first pass that only counts them. Does not end the sink.
    static void layOutInto(Report &report, PageSink &sink);
    // The pages of the report's last prepare() when it has them, else laid out into sink.
    static void writeInto(Report &report, PageSink &sink);

    // For elements.
    Report &report() const { return m_report; }
    Qt::LayoutDirection direction() const;
    int pageNumber() const { return m_pageNumber; }
    int recordNumber(const Band *band) const;
    Band *dataBandOf(const Band *band) const;
    db::Dataset *datasetOf(const Band *band) const;
    // A field's value (null when empty) or display text.
    QVariant fieldValue(db::Dataset *dataset, const QString &field) const;
    QString fieldText(db::Dataset *dataset, const QString &field) const;
    Program::Resolver resolver(const Band *band) const;
    // wrapText, each text broken once per font and width in this layout.
    QStringList lines(const QString &text, const QFont &font, qreal widthMm, bool wrap)
    {
        return m_lineBreaks.lines(text, font, widthMm, wrap);
    }
    // fitText, each text fitted once per font and box in this layout.
    FittedText fitted(const QString &text, const QFont &font, qreal widthMm, qreal heightMm,
                      bool wrap)
    {
        return m_lineBreaks.fitted(text, font, widthMm, heightMm, wrap);
    }
    void addItem(const PageItem &item);
    // An item whose text gets the page count appended once the count is known.
    void addPageCountItem(const PageItem &item);
    // Lines, rectangles of an element's frame and background.
    void addFrame(const Frame &frame, const QRectF &rect);

private:
    static bool printsPageCount(const Report &report);

    struct Slot
    {
        int column = 0;
        qreal y = 0;
    };

    // Where a data band's last record began: its page, the page's items and free y then.
    struct RecordMark
    {
        int page = 0;
        qsizetype items = 0;
        qreal y = 0;
        bool bodyEmpty = true;
    };

    bool isColumnBand(const Band *band) const;
    bool isBodyBand(const Band *band) const;
    qreal footerHeight() const;
    qreal limit() const;
    QRectF bandRect(const Band *band, int column, qreal y, qreal height) const;

    void layOut();
    void newPage();
    void endPage();
    void handOver();
    void flushColumns();
    void printColumnHeaders();

    bool printBand(Band *band, Slot *chain = nullptr);
    RecordMark markHere() const;
    // Moves the last record before band to a new page; false when that gains nothing.
    bool carryLastRecord(Band *band);
    void printAt(Band *band, const QRectF &rect);
    void prepareElements(Band *band, bool dynamic);
    qreal measure(Band *band) const;

    void runDataBand(Band *band);
    void printRecord(Band *band);
    void runSubDetail(Band *band);
    QList<Band *> groupsOf(const Band *master) const;
    QVariant groupKey(Band *group) const;
    void resetGroup(Band *group);

    Report &m_report;
    QList<Band *> m_bands;
    QList<Expression *> m_expressions;
    QList<Page> m_pages; // all of them, or with a sink the page being laid out
    PageSink *m_sink = nullptr;
    int m_knownCount = -1;
    QStringList *m_printed = nullptr;
    QList<QPair<int, int>> m_pageCountItems;
    LineBreaks m_lineBreaks;
    qsizetype m_mostItems = 0; // items of the fullest page so far

    QSizeF m_size;
    QRectF m_body;
    int m_columns = 1;
    ColumnOrder m_order = ColumnOrder::Down;
    qreal m_spacing = 0;
    bool m_firstAtLeft = false;
    qreal m_columnWidth = 0;

    bool m_pageOpen = false;
    bool m_inFooter = false;
    // Sub-detail headers that repeat, of the runs under way (outermost first).
    QList<Band *> m_openHeaders;
    QHash<const Band *, RecordMark> m_lastRecords;
    int m_pageNumber = 0;
    bool m_bodyEmpty = true;
    int m_column = 0;
    QList<qreal> m_columnY; // next free y per column (down)
    qreal m_columnTop = 0;
    qreal m_rowTop = 0;     // across
    qreal m_rowBottom = 0;
};

} // namespace report
