#include "platform/report/Output.h"

#include "platform/report/PageSink.h"
#include "platform/report/PdfText.h"
#include "platform/report/Preview.h"
#include "platform/report/ShapedText.h"
#include "platform/ui/Interaction.h"

#include <QSaveFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <limits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace report {

namespace {

QPageLayout layoutOf(const Page &page)
{
    const bool landscape = page.size.width() > page.size.height();
    const QSizeF portrait = landscape ? page.size.transposed() : page.size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// Qt's PDF writer reads each page's content through a 10 MB block and compresses it into
// another. With glibc's own thresholds such blocks go back to the system when freed and are
// mapped and faulted in afresh for the next page, which grows faster than the document (a
// third of the writing of 4,800 cards). Kept in the heap, they serve page after page.
void keepLargeBlocks()
{
#ifdef __GLIBC__
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(kept);
#endif
}

// Qt's PDF writer writes each page to its device when the next one starts, and the fonts with
// their text maps at the very end. The pages go straight to the file; only what the end writes
// is held, to have its maps rewritten (mapGlyphsToLetters) before it follows them.
class PdfStream : public QIODevice
{
public:
    explicit PdfStream(QIODevice *file)
        : m_file(file)
    {
    }
    void holdFromHere()
    {
        m_holding = true;
        m_heldFrom = m_written;
    }
    QByteArray &held() { return m_held; }
    qint64 heldFrom() const { return m_heldFrom; }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_holding) {
            m_held.append(data, size);
        } else if (m_file->write(data, size) != size) {
            m_failed = true;
            return -1;
        }
        m_written += size;
        return size;
    }

private:
    QIODevice *m_file;
    bool m_holding = false;
    bool m_failed = false;
    qint64 m_written = 0;
    qint64 m_heldFrom = 0;
    QByteArray m_held;
};

class PdfSink : public PageSink
{
public:
    PdfSink(const QString &path, const QString &title)
        : m_file(path)
        , m_stream(&m_file)
        , m_title(title)
    {
    }

    void add(const Page &page) override
    {
        if (!m_ok)
            return;
        if (m_pages == 0 && !begin(page))
            return;
        if (m_pages > 0) {
            m_writer->setPageLayout(layoutOf(page));
            m_writer->newPage();
        }
        ++m_pages;
        const qreal scale = m_writer->resolution() / 25.4;
        paintPage(m_painter, page,
                  QRectF(0, 0, page.size.width() * scale, page.size.height() * scale), &m_texts);
        m_ok = !m_stream.failed();
    }

    bool finish() override
    {
        if (m_pages == 0 || !m_ok)
            return false;
        m_stream.holdFromHere();
        if (!m_painter.end() || m_stream.failed())
            return false;
        // Text copied or searched in the file gives the letters, not their shaped forms. A
        // file laid out otherwise is kept as Qt wrote it.
        QByteArray &end = m_stream.held();
        mapGlyphsToLetters(end, m_stream.heldFrom());
        return m_file.write(end) == end.size() && m_file.commit();
    }

private:
    bool begin(const Page &page)
    {
        keepLargeBlocks();
        m_ok = m_file.open(QIODevice::WriteOnly) && m_stream.open(QIODevice::WriteOnly);
        if (!m_ok)
            return false;
        m_writer = std::make_unique<QPdfWriter>(&m_stream);
        m_writer->setTitle(m_title);
        m_writer->setCreator(QStringLiteral("VESKAN"));
        m_writer->setResolution(600);
        m_writer->setPageLayout(layoutOf(page));
        m_ok = m_painter.begin(m_writer.get());
        return m_ok;
    }

    // In this order, so that the painter ends before its writer goes, and the writer before
    // its device. A file not committed is removed.
    QSaveFile m_file;
    PdfStream m_stream;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    ShapedTexts m_texts;
    QString m_title;
    bool m_ok = true;
};

class PrinterSink : public PageSink
{
public:
    explicit PrinterSink(QPrinter *printer)
        : m_printer(printer)
        , m_from(std::max(printer->fromPage(), 1))
        , m_to(printer->toPage() > 0 ? printer->toPage() : std::numeric_limits<int>::max())
    {
        keepLargeBlocks();
    }

    void add(const Page &page) override
    {
        const int number = ++m_pages;
        if (!m_ok || number < m_from || number > m_to)
            return;
        if (!m_begun) {
            m_printer->setFullPage(true);
            m_printer->setPageLayout(layoutOf(page));
            m_ok = m_begun = m_painter.begin(m_printer);
            if (!m_ok)
                return;
        } else {
            m_printer->setPageLayout(layoutOf(page));
            m_printer->newPage();
        }
        const QRectF paper = m_printer->paperRect(QPrinter::DevicePixel);
        paintPage(m_painter, page, QRectF(0, 0, paper.width(), paper.height()), &m_texts);
    }

    bool finish() override
    {
        if (!m_begun)
            return false;
        return m_painter.end() && m_ok;
    }

private:
    QPrinter *m_printer;
    int m_from;
    int m_to;
    bool m_begun = false;
    bool m_ok = true;
    QPainter m_painter;
    ShapedTexts m_texts;
};

class PngSink : public PageSink
{
public:
    PngSink(const QString &pattern, int dpi)
        : m_pattern(pattern)
        , m_dpi(dpi)
    {
    }
    void add(const Page &page) override
    {
        ++m_pages;
        if (m_ok)
            m_ok = renderPage(page, m_dpi).save(m_pattern.arg(m_pages), "PNG");
    }
    bool finish() override { return m_ok && m_pages > 0; }

private:
    QString m_pattern;
    int m_dpi;
    bool m_ok = true;
};

bool writeAll(const QList<Page> &pages, PageSink &sink)
{
    for (const Page &page : pages)
        sink.add(page);
    return sink.finish();
}

} // namespace

std::unique_ptr<PageSink> pdfSink(const QString &path, const QString &title)
{
    return std::make_unique<PdfSink>(path, title);
}

std::unique_ptr<PageSink> printerSink(QPrinter *printer)
{
    return std::make_unique<PrinterSink>(printer);
}

std::unique_ptr<PageSink> pngSink(const QString &pattern, int dpi)
{
    return std::make_unique<PngSink>(pattern, dpi);
}

void releaseFreeMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

bool writePdf(const QList<Page> &pages, const QString &path, const QString &title)
{
    bool written = false;
    {
        PdfSink sink(path, title);
        written = writeAll(pages, sink);
    }
    releaseFreeMemory();
    return written;
}

QImage renderPage(const Page &page, int dpi)
{
    const qreal scale = dpi / 25.4;
    QImage image(qRound(page.size.width() * scale), qRound(page.size.height() * scale),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, QRectF(0, 0, image.width(), image.height()));
    return image;
}

bool writePng(const QList<Page> &pages, const QString &pattern, int dpi)
{
    PngSink sink(pattern, dpi);
    return writeAll(pages, sink);
}

void printPages(const QList<Page> &pages, QPrinter *printer)
{
    PrinterSink sink(printer);
    writeAll(pages, sink);
}

bool printWithDialog(int pages, const QSizeF &firstSize,
                     const std::function<void(QPrinter *)> &print, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    if (pages > 0) {
        Page first;
        first.size = firstSize;
        printer.setPageLayout(layoutOf(first));
    }
    printer.setFromTo(1, pages);
    if (!ui::interaction().print(&printer, parent))
        return false;
    print(&printer);
    return true;
}

bool printPagesWithDialog(const QList<Page> &pages, QWidget *parent)
{
    return printWithDialog(int(pages.size()), pages.isEmpty() ? QSizeF() : pages.first().size,
                           [&pages](QPrinter *printer) { printPages(pages, printer); }, parent);
}

namespace {

PreviewRecorder *recorder = nullptr;

} // namespace

PreviewRecorder::PreviewRecorder()
    : m_previous(recorder)
{
    recorder = this;
}

PreviewRecorder::~PreviewRecorder()
{
    recorder = m_previous;
}

void previewPages(const QList<Page> &pages, const QString &title)
{
    // A report that printed no page (an empty list) opens no window.
    if (pages.isEmpty())
        return;
    if (recorder) {
        recorder->m_previews << pages;
        recorder->m_titles << title;
    }
    ui::interaction().preview(title, textsOf(pages), [&pages, &title] {
        PreviewDialog dialog(pages, title);
        dialog.exec();
    });
}

QList<QStringList> textsOf(const QList<Page> &pages)
{
    QList<QStringList> out;
    for (const Page &page : pages)
        out << page.texts();
    return out;
}

} // namespace report
