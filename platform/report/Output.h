#pragma once

#include "platform/report/Page.h"

#include <QImage>
#include <QList>
#include <QString>

class QPrinter;
class QWidget;

namespace report {

// Every output paints the same laid-out pages.
bool writePdf(const QList<Page> &pages, const QString &path, const QString &title = {});
QImage renderPage(const Page &page, int dpi);
// One PNG per page; pattern holds "%1" for the page number (1-based).
bool writePng(const QList<Page> &pages, const QString &pattern, int dpi = 150);
void printPages(const QList<Page> &pages, QPrinter *printer);
// Print dialog through the interaction service, then print.
bool printPagesWithDialog(const QList<Page> &pages, QWidget *parent = nullptr);
// The preview window through the interaction service (modal; a test records the texts).
// Nothing when there is no page.
void previewPages(const QList<Page> &pages, const QString &title);

QList<QStringList> textsOf(const QList<Page> &pages);

// While one lives, the pages of every preview opened are kept too, so that a test can measure
// them (misfits in Fit.h). The last one constructed records.
class PreviewRecorder
{
public:
    PreviewRecorder();
    ~PreviewRecorder();
    PreviewRecorder(const PreviewRecorder &) = delete;
    PreviewRecorder &operator=(const PreviewRecorder &) = delete;

    // Each preview's pages and title, in the order they opened.
    const QList<QList<Page>> &previews() const { return m_previews; }
    const QStringList &titles() const { return m_titles; }

private:
    friend void previewPages(const QList<Page> &, const QString &);
    PreviewRecorder *m_previous;
    QList<QList<Page>> m_previews;
    QStringList m_titles;
};

} // namespace report
