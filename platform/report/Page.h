#pragma once

#include "platform/report/ChartData.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QStringList>

#include <memory>

class QPainter;

namespace report {

class ShapedTexts;

// One positioned thing on a laid-out page. Geometry is in millimetres from the page's top-left
// corner, whatever the report's direction; alignment is absolute.
struct PageItem
{
    enum class Kind { Text, RichText, Line, Rectangle, Ellipse, Image, Chart };

    Kind kind = Kind::Text;
    QRectF rect;    // Line: from topLeft() to bottomRight()
    QString text;   // Text: one line, logical order; RichText: HTML
    QFont font;     // the designed point size
    QColor color = Qt::black;
    QColor fill;    // invalid: none
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::LayoutDirection direction = Qt::RightToLeft;
    // Text turned a quarter to the left: it reads upward, along the rect's height, its top
    // toward the rect's left side.
    bool upward = false;
    qreal penWidth = 0.2; // mm
    Qt::PenStyle penStyle = Qt::SolidLine;
    QImage image;
    std::shared_ptr<const ChartData> chart;
};

// A laid-out page: what the preview, the printer and every file format paint.
struct Page
{
    QSizeF size; // mm
    Qt::LayoutDirection direction = Qt::RightToLeft;
    QList<PageItem> items;

    // The texts of the page in reading order: rows from the top, and within a row from the
    // right in a right-to-left report, from the left otherwise.
    QStringList texts() const;
};

// Paints `page` into `target` (device coordinates of the painter) scaled to fit its width.
// `texts`, kept for the pages of one document, paints texts met before from their shapes.
void paintPage(QPainter &painter, const Page &page, const QRectF &target,
               ShapedTexts *texts = nullptr);

} // namespace report
