// The value marks a chart draws beside its bars and on its slices.
#include "platform/report/ChartPainter.h"

#include <QChart>
#include <QLegend>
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

// A pie's legend under it: short names share a row; names too long for one row are stacked,
// each shown whole instead of elided.
TEST(ChartMarks, LongSliceNamesAreStackedWhole)
{
    const QStringList longNames = {
        QStringLiteral("(1) الأطفال اليتامى"),
        QStringLiteral("(2) أبناء ضحايا الإرهاب"),
        QStringLiteral("(5) الأطفال الذين لا يمارس أولياؤهم أي نشاط أو هم في الحد الأدنى في نظام"
                       " التأمين على البطالة"),
        QStringLiteral("(6) التلاميذ الضين لا يتجاوز الدخل الشهري لأوليائهم 8000 د.ج"),
    };
    const QStringList shortNames = {QStringLiteral("ذكور"), QStringLiteral("إناث")};
    for (const QStringList &names : {longNames, shortNames}) {
        ChartData data = chartOf(ChartData::Kind::Pie, {}, {3, 2, 1, 4});
        data.series[0].points.resize(names.size());
        for (int i = 0; i < names.size(); ++i)
            data.series[0].points[i].label = names[i];
        QGraphicsScene scene;
        QChart *chart = layOutChart(scene, data, QSizeF(720, 640));
        QStringList texts;
        for (QGraphicsItem *item : scene.items()) {
            if (auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item))
                texts << text->toPlainText();
        }
        for (const QString &name : names)
            EXPECT_TRUE(texts.contains(name)) << name.toStdString();
        EXPECT_EQ(chart->legend()->isAttachedToChart(), names == shortNames);
        // The stacked legend stays inside the chart, under the pie.
        const QRectF legend = chart->legend()->geometry();
        EXPECT_TRUE(QRectF(0, 0, 720, 640).contains(legend));
        EXPECT_GE(legend.top(), chart->plotArea().bottom() - 1);
    }
}

} // namespace

// Slice marks beside a legend at the side: the legend narrows the plot, and a mark that runs
// past its edge would be elided ("44...." for "44.4 %").
TEST(ChartMarks, MarksBesideASideLegendAreShownWhole)
{
    const QStringList names = {QStringLiteral("أقل من 10"), QStringLiteral("من 10 إلى 11.99"),
                               QStringLiteral("من 12 إلى 13.99"), QStringLiteral("من 14 إلى 15.99"),
                               QStringLiteral("16 و أكبر")};
    for (Qt::Alignment side : {Qt::AlignLeft, Qt::AlignRight}) {
        ChartData data = chartOf(ChartData::Kind::Pie, {}, {0, 96, 60, 48, 12});
        for (int i = 0; i < names.size(); ++i)
            data.series[0].points[i].label = names[i];
        data.marks = ChartData::Marks::Percent;
        data.legend = true;
        data.legendAlignment = side;
        data.rightToLeft = true;
        data.font.setPointSizeF(7);
        // Half the width of an A4 page and 68 mm high, as the statistics pages draw them.
        QGraphicsScene scene;
        layOutChart(scene, data, QSizeF(351, 257));
        QStringList texts;
        for (QGraphicsItem *item : scene.items()) {
            if (auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item))
                texts << text->toPlainText();
        }
        for (const char *mark : {"44.4 %", "27.8 %", "22.2 %", "5.6 %"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(mark)))
                << mark << " not in " << texts.join(QLatin1Char('|')).toStdString();
    }
}

// Qt Charts takes its axis labels, legend entries and title for rich text: each prints as
// typed, a "<" or "&" and a run of blanks included (the age chart's "18  =<" printed "18 =").
TEST(ChartMarks, LabelsLegendAndTitlePrintAsTyped)
{
    const QStringList bands = {QStringLiteral("10  =>"), QStringLiteral("11 س"),
                               QStringLiteral("18  =<")};
    const QString series = QStringLiteral("ذكور & إناث");
    const QString title = QStringLiteral("المعدل <10");
    for (ChartData::Kind kind :
         {ChartData::Kind::Bar, ChartData::Kind::Line, ChartData::Kind::Pie}) {
        ChartData data = chartOf(kind, {}, {3, 2, 1});
        for (int i = 0; i < bands.size(); ++i)
            data.series[0].points[i].label = bands[i];
        data.series[0].name = series;
        data.title = title;
        QGraphicsScene scene;
        layOutChart(scene, data, QSizeF(720, 480));
        QStringList texts;
        for (QGraphicsItem *item : scene.items()) {
            if (auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item))
                texts << text->toPlainText().replace(QChar(0x00A0), QLatin1Char(' '));
        }
        QStringList expected = bands; // axis labels, or a pie's legend
        expected << title;
        if (kind != ChartData::Kind::Pie)
            expected << series; // the legend
        for (const QString &text : expected)
            EXPECT_TRUE(texts.contains(text))
                << int(kind) << ": " << text.toStdString() << " not in "
                << texts.join(QLatin1Char('|')).toStdString();
    }
}
