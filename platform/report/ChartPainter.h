#pragma once

#include "platform/report/ChartData.h"

#include <QRectF>

class QChart;
class QGraphicsScene;
class QPainter;

namespace report {

// Draws a chart with Qt Charts, offscreen, into `target` (device coordinates).
void paintChart(QPainter &painter, const ChartData &data, const QRectF &target);

// The chart as paintChart draws it, laid out in scene at size (layout pixels).
QChart *layOutChart(QGraphicsScene &scene, const ChartData &data, const QSizeF &size);

} // namespace report
