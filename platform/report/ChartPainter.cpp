#include "platform/report/ChartPainter.h"

#include "platform/db/Field.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <algorithm>

namespace report {

namespace {

// The chart is laid out at screen-like resolution and scaled into the target. Its fonts are
// sized in pixels of that layout, so they scale with it on every device.
constexpr qreal kLayoutPixelsPerMm = 96 / 25.4;

QFont pixelFont(const QFont &font, qreal points)
{
    QFont f = font;
    f.setPixelSize(std::max(1, qRound(points * 96 / 72)));
    return f;
}

// Qt Charts sets its axis labels, legend and title as rich text: "18  =<" lost its "<" (taken
// for a tag) and a blank. Each goes as typed.
QString richText(const QString &text)
{
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1String("  "), QLatin1String(" &nbsp;"));
    return html;
}

QString number(double v, const QString &picture = {})
{
    if (!picture.isEmpty())
        return db::formatNumber(v, picture);
    return QString::number(v, 'f', v == std::floor(v) ? 0 : 2);
}

QStringList categories(const ChartData &data)
{
    QStringList labels;
    for (const ChartSeries &s : data.series) {
        for (const ChartPoint &p : s.points) {
            if (!labels.contains(p.label))
                labels << p.label;
        }
    }
    if (data.rightToLeft)
        std::reverse(labels.begin(), labels.end());
    return labels;
}

double valueAt(const ChartSeries &series, const QString &label)
{
    for (const ChartPoint &p : series.points) {
        if (p.label == label)
            return p.value;
    }
    return 0;
}

void addValueAxis(QChart *chart, const ChartData &data, const QFont &font)
{
    auto *axis = new QValueAxis;
    axis->setLabelsFont(font);
    if (data.axisRange) {
        axis->setRange(data.axisMin, data.axisMax);
        if (data.axisStep > 0)
            axis->setTickCount(int((data.axisMax - data.axisMin) / data.axisStep + 1.5));
    }
    axis->setLabelFormat(QStringLiteral("%g"));
    chart->addAxis(axis, data.rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    for (QAbstractSeries *s : chart->series())
        s->attachAxis(axis);
    if (!data.axisRange)
        axis->applyNiceNumbers();
}

void addCategoryAxis(QChart *chart, const QStringList &labels, const QFont &font)
{
    auto *axis = new QBarCategoryAxis;
    for (const QString &label : labels)
        axis->append(richText(label));
    axis->setLabelsFont(font);
    chart->addAxis(axis, Qt::AlignBottom);
    for (QAbstractSeries *s : chart->series())
        s->attachAxis(axis);
}

void fillPie(QChart *chart, const ChartData &data, const QFont &font)
{
    auto *series = new QPieSeries;
    if (data.series.isEmpty())
        return;
    const ChartSeries &source = data.series.first();
    double total = 0;
    for (const ChartPoint &p : source.points)
        total += p.value;
    for (const ChartPoint &p : source.points) {
        auto *slice = series->append(p.label, p.value);
        if (p.color.isValid())
            slice->setColor(p.color);
        slice->setLabelFont(font);
        slice->setLabelVisible(data.marks != ChartData::Marks::None && p.value > 0);
        if (data.marks == ChartData::Marks::Percent)
            slice->setLabel(QStringLiteral("%1 %").arg(total > 0 ? p.value * 100 / total : 0,
                                                     0, 'f', 1));
        else if (data.marks == ChartData::Marks::Values)
            slice->setLabel(number(p.value, data.markFormat));
    }
    // Marks stand outside the slices: a legend beside the pie narrows the plot, and Qt elides
    // a mark that runs past its edge, so the pie leaves them more room there.
    const bool besideLegend = data.legend && (data.legendAlignment == Qt::AlignLeft
                                              || data.legendAlignment == Qt::AlignRight);
    series->setPieSize(data.marks != ChartData::Marks::None && besideLegend ? 0.5 : 0.65);
    chart->addSeries(series);
    // The legend names the slices while the marks show their values.
    const auto markers = chart->legend()->markers(series);
    for (int i = 0; i < markers.size() && i < source.points.size(); ++i)
        markers[i]->setLabel(richText(source.points[i].label));
}

void fillBars(QChart *chart, const ChartData &data, const QFont &font)
{
    const QStringList labels = categories(data);
    auto *series = new QBarSeries;
    for (const ChartSeries &s : data.series) {
        auto *set = new QBarSet(richText(s.name));
        if (s.color.isValid())
            set->setColor(s.color);
        set->setLabelFont(font);
        set->setLabelColor(Qt::black);
        for (const QString &label : labels)
            set->append(valueAt(s, label));
        series->append(set);
    }
    series->setLabelsVisible(data.marks != ChartData::Marks::None);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    if (data.series.size() > 1)
        series->setLabelsAngle(-90);
    chart->addSeries(series);
    addCategoryAxis(chart, labels, font);
    addValueAxis(chart, data, font);
}

void fillLines(QChart *chart, const ChartData &data, const QFont &font)
{
    const QStringList labels = categories(data);
    for (const ChartSeries &s : data.series) {
        auto *series = new QLineSeries;
        series->setName(richText(s.name));
        for (int i = 0; i < labels.size(); ++i) {
            for (const ChartPoint &p : s.points) {
                if (p.label == labels[i])
                    series->append(i, p.value);
            }
        }
        series->setPointLabelsVisible(data.marks != ChartData::Marks::None);
        series->setPointLabelsFont(font);
        series->setPointLabelsFormat(QStringLiteral("@yPoint"));
        chart->addSeries(series);
        // The theme gives each series its colour when added; adjust its pen after that.
        QPen pen = series->pen();
        pen.setWidthF(s.width > 0 ? s.width * kLayoutPixelsPerMm : 2);
        if (s.color.isValid())
            pen.setColor(s.color);
        if (s.dashed)
            pen.setStyle(Qt::DashLine);
        series->setPen(pen);
    }
    addCategoryAxis(chart, labels, font);
    addValueAxis(chart, data, font);
}

// Qt marks a bar with its value in its own format (12.2); a chart with a picture marks it as the
// picture says (12.20). The marks are the text items beside the bars (rect items) of a series.
void formatBarMarks(QGraphicsScene &scene, const ChartData &data)
{
    for (QGraphicsItem *item : scene.items()) {
        const QList<QGraphicsItem *> children = item->childItems();
        const bool bars = std::any_of(children.begin(), children.end(), [](QGraphicsItem *c) {
            return qgraphicsitem_cast<QGraphicsRectItem *>(c) != nullptr;
        });
        if (!bars)
            continue;
        for (QGraphicsItem *child : children) {
            auto *mark = qgraphicsitem_cast<QGraphicsTextItem *>(child);
            bool ok = false;
            const double value = mark ? mark->toPlainText().toDouble(&ok) : 0;
            if (ok)
                mark->setPlainText(number(value, data.markFormat));
        }
    }
}

} // namespace

void paintChart(QPainter &painter, const ChartData &data, const QRectF &target)
{
    const qreal deviceToLayout = painter.device()->logicalDpiX() / 96.0;
    const QSizeF size(target.width() / deviceToLayout, target.height() / deviceToLayout);
    if (size.isEmpty())
        return;
    QGraphicsScene scene;
    layOutChart(scene, data, size);
    scene.render(&painter, target, scene.sceneRect(), Qt::IgnoreAspectRatio);
}

QChart *layOutChart(QGraphicsScene &scene, const ChartData &data, const QSizeF &size)
{
    const QFont font = pixelFont(data.font, data.font.pointSizeF() > 0 ? data.font.pointSizeF()
                                                                       : 8);
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundVisible(false);
    chart->setDropShadowEnabled(false);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setLocalizeNumbers(false);
    chart->setTitleFont(pixelFont(data.font, (data.font.pointSizeF() > 0
                                                  ? data.font.pointSizeF() : 8) + 1));
    chart->setTitle(richText(data.title));
    chart->legend()->setFont(font);
    chart->legend()->setVisible(data.legend);
    chart->legend()->setAlignment(data.legendAlignment);
    chart->legend()->setLayoutDirection(data.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    scene.addItem(chart);

    switch (data.kind) {
    case ChartData::Kind::Pie:
        fillPie(chart, data, font);
        break;
    case ChartData::Kind::Bar:
        fillBars(chart, data, font);
        break;
    case ChartData::Kind::Line:
        fillLines(chart, data, font);
        break;
    }
    if (data.kind == ChartData::Kind::Pie && data.legend
        && data.legendAlignment == Qt::AlignBottom && !data.series.isEmpty()) {
        // Slice names too long to share the row under the pie, which Qt would elide: one per
        // line instead, in a strip the plot leaves free at the bottom.
        const QFontMetricsF metrics(font);
        qreal row = 0;
        qreal widest = 0;
        for (const ChartPoint &p : data.series.first().points) {
            const qreal entry = metrics.horizontalAdvance(p.label) + 3 * metrics.height();
            row += entry;
            widest = std::max(widest, entry);
        }
        if (row > size.width()) {
            QLegend *legend = chart->legend();
            legend->detachFromChart();
            legend->setAlignment(Qt::AlignLeft);
            legend->setBackgroundVisible(false);
            // A marker row stands taller than the text it holds.
            const qreal line = 2 * metrics.height() + 4;
            const qreal strip = std::min(size.height() / 2,
                                         data.series.first().points.size() * line + 10);
            chart->setMargins(QMargins(2, 2, 2, int(strip) + 2));
            // The column at the start side: the right in an Arabic report.
            const qreal width = std::min(size.width(), widest + 2 * metrics.height());
            const qreal x = data.rightToLeft ? size.width() - width : 0;
            legend->setGeometry(QRectF(x, size.height() - strip, width, strip));
        }
    }
    // Nothing is shown, so no event loop lays the chart out: size and lay it out now.
    chart->resize(size);
    chart->layout()->activate();
    chart->legend()->layout()->activate();
    if (data.kind == ChartData::Kind::Bar && data.marks == ChartData::Marks::Values &&
        !data.markFormat.isEmpty())
        formatBarMarks(scene, data);
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    return chart;
}

} // namespace report
