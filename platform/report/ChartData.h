#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

namespace report {

// What a chart shows, as filled from code while the report prints. A page keeps a copy, so
// every output draws the chart as it was when its band printed.
struct ChartPoint
{
    QString label;
    double value = 0;
    QColor color; // invalid: the series' or the palette's colour
};

struct ChartSeries
{
    QString name;
    QColor color;
    qreal width = 0; // line width in mm; 0: the default
    bool dashed = false;
    QList<ChartPoint> points;
};

struct ChartData
{
    enum class Kind { Pie, Bar, Line };
    enum class Marks { None, Values, Percent };

    Kind kind = Kind::Bar;
    Marks marks = Marks::Values;
    // Number picture of the value marks ("0.00", "#.##"); empty: whole numbers bare, others
    // with two decimals on pies, Qt's own on bars.
    QString markFormat;
    QString title;
    QList<ChartSeries> series;
    bool legend = true;
    Qt::Alignment legendAlignment = Qt::AlignBottom;
    bool axisRange = false;
    double axisMin = 0;
    double axisMax = 0;
    double axisStep = 0;
    QFont font;
    bool rightToLeft = true; // categories run from the right
};

} // namespace report
