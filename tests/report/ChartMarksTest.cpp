// The value marks a chart draws beside its bars and on its slices.
#include "platform/report/ChartPainter.h"

#include <QChart>
#include <QGraphicsItem>
#include <QGraphicsScene>

#include <gtest/gtest.h>

#include <algorithm>

using namespace report;

namespace {

ChartData chartOf(ChartData::Kind kind, const QString &picture, const QList<double> &values)
{
    ChartData data;
    data.kind = kind;
    data.markFormat = picture;
    data.series.append(ChartSeries{QStringLiteral("المعدل"), {}, 0, false, {}});
    int n = 0;
    for (double v : values)
        data.series[0].points.append({QString::number(++n), v, {}});
    return data;
}

// The texts of the scene that are numbers: the marks (and the axis labels).
QStringList marks(const ChartData &data)
{
    QGraphicsScene scene;
    layOutChart(scene, data, QSizeF(600, 400));
    QStringList texts;
    for (QGraphicsItem *item : scene.items()) {
        if (auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item))
            texts << text->toPlainText();
    }
    return texts;
}

TEST(ChartMarks, BarsAndSlicesFollowTheirPicture)
{
    struct Case
    {
        ChartData::Kind kind;
        const char *picture;
        QList<double> values;
        QStringList shown;
        QStringList notShown;
    };
    const Case cases[] = {
        {ChartData::Kind::Bar, "0.00", {12.2, 9, 14.125}, {"12.20", "9.00", "14.13"}, {"12.2"}},
        {ChartData::Kind::Bar, "#.##", {12.2, 9, 14.125}, {"12.2", "9", "14.13"}, {"14.125"}},
        // Without a picture a bar keeps Qt's own format.
        {ChartData::Kind::Bar, "", {12.2, 14.125}, {"12.2", "14.125"}, {"12.20"}},
        {ChartData::Kind::Pie, "0.00", {3, 1.5}, {"3.00", "1.50"}, {}},
        {ChartData::Kind::Pie, "", {3, 1.5}, {"3", "1.50"}, {}},
    };
    for (const Case &c : cases) {
        ChartData data = chartOf(c.kind, QString::fromUtf8(c.picture), c.values);
        if (c.kind == ChartData::Kind::Pie)
            data.marks = ChartData::Marks::Values;
        const QStringList texts = marks(data);
        for (const QString &s : c.shown)
            EXPECT_TRUE(texts.contains(s)) << c.picture << ": " << s.toStdString() << " not in "
                                           << texts.join(QLatin1Char('|')).toStdString();
        for (const QString &s : c.notShown)
            EXPECT_FALSE(texts.contains(s)) << c.picture << ": " << s.toStdString();
    }
}

} // namespace
