#include "platform/report/Output.h"

#include "platform/report/PdfText.h"
#include "platform/report/Preview.h"
#include "platform/report/ShapedText.h"
#include "platform/ui/Interaction.h"

#include <QBuffer>
#include <QSaveFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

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

// The document grows in memory page by page. Grown by reallocation past glibc's mapping
// threshold, its block is moved by remapping, and the first pass over a file of 50 MB (the text
// mapping) then took a quarter of a second instead of a hundredth. Once the first page is
// written, its size gives the whole document's room, within reason.
void reserveFor(QByteArray &document, qsizetype pages)
{
    constexpr qsizetype kMost = qsizetype(512) << 20;
    const qsizetype perPage = std::max<qsizetype>(document.size(), 1024);
    const qsizetype wanted = perPage > kMost / pages ? kMost : perPage * pages * 5 / 4;
    if (wanted > document.capacity())
        document.reserve(wanted);
}

} // namespace

bool writePdf(const QList<Page> &pages, const QString &path, const QString &title)
{
    if (pages.isEmpty())
        return false;
    keepLargeBlocks();
    // Written in memory, so that the file is written once, whole, with its text mapped.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("VESKAN"));
    writer.setResolution(600);
    writer.setPageLayout(layoutOf(pages.first()));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    ShapedTexts texts;
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(layoutOf(pages[i]));
            writer.newPage();
        }
        if (i == 1)
            reserveFor(buffer.buffer(), pages.size());
        const qreal scale = writer.resolution() / 25.4;
        paintPage(painter, pages[i],
                  QRectF(0, 0, pages[i].size.width() * scale, pages[i].size.height() * scale),
                  &texts);
    }
    if (!painter.end())
        return false;
    buffer.close();
    // Text copied or searched in the file gives the letters, not their shaped forms. A file laid
    // out otherwise is kept as Qt wrote it.
    QByteArray &pdf = buffer.buffer();
    mapGlyphsToLetters(pdf);
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit();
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
    for (int i = 0; i < pages.size(); ++i) {
        if (!renderPage(pages[i], dpi).save(pattern.arg(i + 1), "PNG"))
            return false;
    }
    return !pages.isEmpty();
}

void printPages(const QList<Page> &pages, QPrinter *printer)
{
    if (pages.isEmpty())
        return;
    keepLargeBlocks();
    printer->setFullPage(true);
    printer->setPageLayout(layoutOf(pages.first()));
    QPainter painter;
    if (!painter.begin(printer))
        return;
    ShapedTexts texts;
    int from = printer->fromPage() > 0 ? printer->fromPage() : 1;
    int to = printer->toPage() > 0 ? std::min<int>(printer->toPage(), pages.size())
                                   : int(pages.size());
    for (int i = from - 1; i < to; ++i) {
        if (i > from - 1) {
            printer->setPageLayout(layoutOf(pages[i]));
            printer->newPage();
        }
        const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
        paintPage(painter, pages[i], QRectF(0, 0, paper.width(), paper.height()), &texts);
    }
    painter.end();
}

bool printPagesWithDialog(const QList<Page> &pages, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!pages.isEmpty())
        printer.setPageLayout(layoutOf(pages.first()));
    printer.setFromTo(1, int(pages.size()));
    if (!ui::interaction().print(&printer, parent))
        return false;
    printPages(pages, &printer);
    return true;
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
