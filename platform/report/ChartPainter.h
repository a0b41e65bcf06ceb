#pragma once

#include "platform/report/ChartData.h"

#include <QRectF>

class QPainter;

namespace report {

// Draws a chart with Qt Charts, offscreen, into `target` (device coordinates).
void paintChart(QPainter &painter, const ChartData &data, const QRectF &target);

} // namespace report
