/*
 * Shows a finished document page by page in a dialog, with navigation, zoom, printing and saving
 * as PDF. Page changes go through showPage, which settles the current index and calls applyZoom;
 * zoom changes and resizes of the visible area reach applyZoom too. It works out the pixels per
 * millimetre and hands the page to the view widget, which sizes itself and paints. Pages are not
 * copied on the way: the dialog refers to the caller's list and the view points into it.
 */
#include "platform/report/Preview.h"

#include "platform/report/Bidi.h"
#include "platform/report/Output.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ScreenRoom.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

class PageView : public QWidget
{
public:
    explicit PageView(QWidget *parent)
        : QWidget(parent)
    {
    }

    // Keeps only the pointer, so the page must live as long as it is shown. The widget takes the
    // scaled paper size plus a margin on each side: a page 210 mm wide at 4 pixels per mm gives
    // 840 + 24 = 864 pixels.
    void setPage(const Page *page, qreal pixelsPerMm)
    {
        m_page = page;
        m_scale = pixelsPerMm;
        if (m_page)
            setFixedSize(qRound(page->size.width() * m_scale) + 2 * kMargin,
                         qRound(page->size.height() * m_scale) + 2 * kMargin);
        // Two pages of equal size leave the fixed size unchanged, so the repaint has to be asked
        // for.
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().dark());
        if (!m_page)
            return;
        const QRectF paper(kMargin, kMargin, m_page->size.width() * m_scale,
                           m_page->size.height() * m_scale);
        // The shadow goes first; the paper then covers all of it but a strip of 3 pixels at the
        // right and bottom, inside the margin.
        painter.fillRect(paper.translated(3, 3), Qt::darkGray);
        painter.fillRect(paper, Qt::white);
        paintPage(painter, *m_page, paper);
    }

private:
    static constexpr int kMargin = 12;
    const Page *m_page = nullptr;
    qreal m_scale = 1;
};

// The list is held by reference and must stay alive and unchanged until the dialog is gone.
PreviewDialog::PreviewDialog(const QList<Page> &pages, const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_pages(pages)
    , m_title(title)
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("ReportPreview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QToolBar(this);
    layout->addWidget(bar);
    bar->addAction(QStringLiteral("الأولى"), this, [this] { showPage(0); });
    bar->addAction(QStringLiteral("السابقة"), this, [this] { showPage(m_current - 1); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setMinimumWidth(80);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    bar->addAction(QStringLiteral("التالية"), this, [this] { showPage(m_current + 1); });
    bar->addAction(QStringLiteral("الأخيرة"), this,
                   [this] { showPage(int(m_pages.size()) - 1); });
    bar->addSeparator();
    m_zoom = new QComboBox(this);
    // The item data is the zoom mode read by applyZoom: 0 fits the width, a negative value the
    // whole page, a positive one is a percentage.
    m_zoom->addItem(QStringLiteral("عرض الصفحة"), 0);
    m_zoom->addItem(QStringLiteral("الصفحة كاملة"), -1);
    for (int percent : {50, 75, 100, 150, 200})
        m_zoom->addItem(QStringLiteral("%1 %").arg(percent), percent);
    // Connected only after the items are in: adding the first one changes the current index, and
    // applyZoom would then run before the scroll area and the view exist.
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { applyZoom(); });
    bar->addWidget(m_zoom);
    bar->addSeparator();
    bar->addAction(QStringLiteral("طباعة"), this,
                   [this] { printPagesWithDialog(m_pages, this); });
    bar->addAction(QStringLiteral("حفظ PDF"), this, [this] { savePdf(); });
    bar->addAction(QStringLiteral("إغلاق"), this, &QDialog::accept);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(m_scroll);
    m_scroll->setWidget(m_view);
    layout->addWidget(m_scroll);
    // The page-width and whole-page zooms follow the visible area, which gets its size only
    // once the layout has placed the scroll area (after the dialog's own resize).
    m_scroll->viewport()->installEventFilter(this);

    // Maximised where the window manager does it; restored, or where nothing maximises it, no
    // larger than the screen leaves free.
    resize(QSize(900, 700).boundedTo(ui::screenRoom(*this)));
    // Restored, it comes back whole on the screen, its title bar in sight.
    if (const QScreen *screen = this->screen())
        ui::centreInRoom(*this, screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    showPage(0);
}

int PreviewDialog::currentPage() const
{
    return m_current;
}

void PreviewDialog::showPage(int index)
{
    if (m_pages.isEmpty())
        return;
    // Clamping lets the toolbar pass the current index plus or minus one without checks: going
    // back from page 0 stays at 0.
    m_current = std::clamp(index, 0, int(m_pages.size()) - 1);
    m_pageLabel->setText(
        isolateNumbers(QStringLiteral("%1 / %2").arg(m_current + 1).arg(m_pages.size())));
    applyZoom();
}

// Only the fitted modes (0 and below) depend on the visible area; a percentage is left as it is.
// The event is passed on in either case.
bool PreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize
        && m_zoom->currentData().toInt() <= 0)
        applyZoom();
    return QDialog::eventFilter(watched, event);
}

// Turns the zoom mode into pixels per millimetre. At 100 % and 96 dpi that is 96 / 25.4, about
// 3.78, so a 210 mm page is about 794 pixels wide.
void PreviewDialog::applyZoom()
{
    if (m_pages.isEmpty())
        return;
    const Page &page = m_pages[m_current];
    const int mode = m_zoom->currentData().toInt();
    // The scroll bars come and go with the zoom; leaving their room keeps the width steady.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The maximum viewport size is the one without scroll bars, so it does not change when they
    // appear. The 30 pixels cover the view's two margins of 12 and leave 6 spare.
    const QSize area = m_scroll->maximumViewportSize() - QSize(bar + 30, 30);
    qreal scale;
    if (mode == 0)
        scale = area.width() / page.size.width();
    else if (mode < 0)
        scale = std::min(area.width() / page.size.width(), area.height() / page.size.height());
    else
        scale = logicalDpiX() / 25.4 * mode / 100.0;
    // The lower bound keeps the page size positive when the area is smaller than the room taken
    // off it.
    m_view->setPage(&page, std::max(scale, 0.5));
}

void PreviewDialog::savePdf()
{
    const QString path = ui::interaction().saveFileName(QStringLiteral("حفظ PDF"), QString(),
                                                        QStringLiteral("PDF (*.pdf)"),
                                                        m_title + QStringLiteral(".pdf"), this);
    if (!path.isEmpty())
        writePdf(m_pages, path, m_title);
}

} // namespace report
