/*
 * Puts a row of raised labels above a grid, each spanning a run of its columns. The positions are
 * worked out afresh from the grid's header when a section is resized, the header's geometry
 * changes, or the row itself is resized or shown. The row keeps a plain pointer to the grid, which
 * must live as long as the row is in use.
 */
#include "staff/ScaleHeadings.h"

#include "platform/ui/DbGrid.h"

#include <QHeaderView>
#include <QLabel>

namespace staff {

namespace {

// Lays its labels over the grid's sections whenever they move or resize.
class HeadingRow : public QWidget
{
public:
    HeadingRow(ui::DbGrid *grid, const QList<ColumnHeading> &headings, QWidget *parent)
        : QWidget(parent)
        , m_grid(grid)
        , m_headings(headings)
    {
        for (const ColumnHeading &h : headings) {
            auto *label = new QLabel(h.text, this);
            label->setAlignment(Qt::AlignCenter);
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Raised);
            m_labels << label;
        }
        setFixedHeight(fontMetrics().height() + 8);
        QHeaderView *header = grid->horizontalHeader();
        connect(header, &QHeaderView::sectionResized, this, [this] { place(); });
        connect(header, &QHeaderView::geometriesChanged, this, [this] { place(); });
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place();
    }
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        place();
    }

private:
    void place()
    {
        QHeaderView *header = m_grid->horizontalHeader();
        // Both corners are taken in window coordinates, so header and row must share a window: a
        // header at 40 and a row at 10 give an offset of 30.
        const QPoint origin = header->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
        for (int i = 0; i < m_labels.size(); ++i) {
            const ColumnHeading &h = m_headings[i];
            // The lowest and highest edges are searched because a later column lies further left
            // in a right-to-left grid: columns at 200 and 120, each 80 wide, give 120 to 280. A
            // heading needs at least one column, or these starting values would be used as edges.
            int left = INT_MAX;
            int right = INT_MIN;
            for (int c = h.firstColumn; c < h.firstColumn + h.columnCount; ++c) {
                const int x = header->sectionViewportPosition(c);
                left = std::min(left, x);
                right = std::max(right, x + header->sectionSize(c));
            }
            m_labels[i]->setGeometry(origin.x() + left, 0, right - left, height());
        }
    }

    ui::DbGrid *m_grid;
    QList<ColumnHeading> m_headings;
    QList<QLabel *> m_labels;
};

} // namespace

QWidget *columnHeadings(ui::DbGrid *grid, const QList<ColumnHeading> &headings, QWidget *parent)
{
    return new HeadingRow(grid, headings, parent);
}

} // namespace staff
