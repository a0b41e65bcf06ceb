#pragma once

#include "platform/report/Page.h"

#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace report {

// Where the pages of one document go one by one, as the layout finishes them: a long document
// (every report card of the school) is written while it is laid out, never held whole.
class PageSink
{
public:
    virtual ~PageSink() = default;
    virtual void add(const Page &page) = 0;
    // Ends the document; false when it failed or holds no page (no file is left then).
    virtual bool finish() = 0;
    int pages() const { return m_pages; }

protected:
    int m_pages = 0;
};

// The PDF file at path, written whole or not at all.
std::unique_ptr<PageSink> pdfSink(const QString &path, const QString &title);
// The printer, within its page range (from/to pages, 1-based; 0 for all).
std::unique_ptr<PageSink> printerSink(QPrinter *printer);
// One PNG per page; pattern holds "%1" for the page number (1-based).
std::unique_ptr<PageSink> pngSink(const QString &pattern, int dpi);
// Pages only counted, and the first one's size kept.
class PageCounter : public PageSink
{
public:
    void add(const Page &page) override
    {
        if (m_pages++ == 0)
            m_firstSize = page.size;
    }
    bool finish() override { return m_pages > 0; }
    QSizeF firstSize() const { return m_firstSize; }

private:
    QSizeF m_firstSize;
};

// The print dialog (through the interaction service) over a document of `pages` pages whose
// first is firstSize (mm), then print(printer) unless cancelled.
bool printWithDialog(int pages, const QSizeF &firstSize,
                     const std::function<void(QPrinter *)> &print, QWidget *parent);

// Gives the heap's free memory back to the system once a long document is done with.
void releaseFreeMemory();

} // namespace report
