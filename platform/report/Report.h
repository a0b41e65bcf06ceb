#pragma once

#include "platform/report/Band.h"
#include "platform/report/Page.h"

#include <QHash>
#include <QList>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QPrinter;
class QWidget;

namespace db {
class Dataset;
}

namespace report {

class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message);
};

enum class Paper { A4, A3, A5, Letter, Custom };

// How records fill the columns of a page.
enum class ColumnOrder {
    Down,  // fill a column to the bottom, then the next one
    Across // one record per column, then the next row
};

// A report form. Subclass it (one class per form), add bands and elements in the constructor,
// set labels and datasets, then preview() or export. See README.md.
class Report
{
public:
    explicit Report(const QString &name = {});
    virtual ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    QString name() const;
    // Caption of the preview window.
    QString title() const;
    void setTitle(const QString &title);

    // Page. Margins in mm; left and right are the page's own sides.
    void setPaper(Paper paper, QPageLayout::Orientation orientation = QPageLayout::Portrait);
    void setOrientation(QPageLayout::Orientation orientation);
    // Paper::Custom with its portrait size in mm (210 x 279).
    void setCustomSize(const QSizeF &mm);
    void setMargins(qreal left, qreal top, qreal right, qreal bottom);
    QSizeF pageSize() const; // mm, oriented
    QRectF bodyRect() const; // mm, inside the margins
    void setColumns(int columns, qreal spacingMm = 0, ColumnOrder order = ColumnOrder::Down);
    int columns() const;
    // The first column at the page's left side whatever the direction (by default it stands
    // at the start side: the right in an Arabic report).
    void setFirstColumnAtLeft(bool left);

    // Right to left: element positions count from the right margin (the default).
    Qt::LayoutDirection direction() const;
    void setDirection(Qt::LayoutDirection direction);
    // Default font of new text elements.
    QFont font() const;
    void setFont(const QString &family, qreal pointSize, bool bold = false);

    // False: a report whose dataset is empty prints no page at all.
    bool printIfEmpty() const;
    void setPrintIfEmpty(bool print);

    // Bands.
    Band *addBand(BandType type, const QString &name, qreal height);
    // The report's detail band over dataset.
    Band *addDetail(const QString &name, qreal height, db::Dataset *dataset);
    // A sub-detail over dataset, printed under each record of master.
    Band *addSubDetail(const QString &name, qreal height, Band *master, db::Dataset *dataset);
    // A group header over master (default: the detail band) breaking on expression; groups of
    // one master nest in the order they are added (outer first).
    Band *addGroup(const QString &name, qreal height, const QString &expression,
                   Band *master = nullptr);
    Band *detail() const;
    QList<Band *> bands() const;
    Band *band(const QString &name) const;

    // Elements by name, case-insensitive (nullptr when none).
    Element *element(const QString &name) const;
    template<typename T>
    T *element(const QString &name) const { return dynamic_cast<T *>(element(name)); }
    // Sets the text of a Label or Memo by name; false when there is none.
    bool setText(const QString &name, const QString &text);

    // Names a dataset for expressions ("Table1.M1"); datasets are also known by their own name.
    void setDataset(const QString &name, db::Dataset *dataset);
    db::Dataset *dataset(const QString &name) const;

    // Date printed by SystemData::Date (default: today).
    QDate date() const;
    void setDate(const QDate &date);

    // Handlers.
    std::function<void(bool &print)> beforePrint;
    std::function<void()> afterPrint;
    std::function<void()> onStartPage;
    std::function<void()> onEndPage;

    // While printing: the page being laid out (1-based) and the running record number of the
    // detail band.
    int pageNumber() const;
    int recordNumber() const;
    // True while the page footers of the last page print: the data and the summary are done.
    bool isLastPage() const;

    // Lays the report out (running its handlers) into pages. Outputs call it when needed;
    // call it again after changing labels or data.
    void prepare();
    bool isPrepared() const;
    const QList<Page> &pages();
    int pageCount();
    QList<QStringList> pageTexts();
    // Names of the bands printed by the last prepare(), in order.
    QStringList printedBands() const;

    // Outputs.
    void preview();
    bool exportPdf(const QString &path);
    // Writes one PNG per page: pattern with "%1" for the page number (1-based).
    bool exportPng(const QString &pattern, int dpi = 150);
    void print(QPrinter *printer);
    // Print dialog (through the interaction service), then print; false when cancelled.
    bool printWithDialog(QWidget *parent = nullptr);

private:
    friend class Layout;
    friend class Band;
    void registerElement(Element *element);

    struct Private;
    std::unique_ptr<Private> d;
};

// Several reports one after the other in one preview or file.
class CompositeReport
{
public:
    explicit CompositeReport(const QString &title = {});
    void add(Report *report);
    void clear();
    QString title() const;
    void setTitle(const QString &title);

    void prepare();
    const QList<Page> &pages();
    int pageCount();
    QList<QStringList> pageTexts();

    void preview();
    bool exportPdf(const QString &path);
    bool exportPng(const QString &pattern, int dpi = 150);
    void print(QPrinter *printer);
    bool printWithDialog(QWidget *parent = nullptr);

    std::function<void()> beforePrint;

private:
    QString m_title;
    QList<Report *> m_reports;
    QList<Page> m_pages;
    bool m_prepared = false;
};

} // namespace report
