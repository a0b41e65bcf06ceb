#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Dataset;
} // namespace db

namespace report {
class Band;
class Chart;
class Report;
} // namespace report

// What the three age tables share: the nine bands, their columns, the grid of thirty figure
// columns on landscape A4, and the bar chart of one row.
namespace pupils::ages {

constexpr int bandCount = 9;

// "أقل من 11 سنة", "11 سنة" .. "17 سنة", "أكبر من 17 سنة".
QStringList bandCaptions();
// The chart's band labels: "10  =>", "11 س" .. "17 س", "18  =<".
QStringList chartLabels();
// The calculated name of a band's girls + boys: "MIN", "A11" .. "A17", "MAX".
QString bandTotal(int band);

// Landscape A4 with the list font.
void setUpPage(report::Report &page, const QString &title);
// Width of the body, of the first column and of a figure column. The thirty figure columns
// take 3 mm of each side margin.
constexpr qreal width = 283;
constexpr qreal firstWidth = 17.5;
constexpr qreal cellWidth = (width - firstWidth) / 30;

// Two heading rows from y: the first column's caption, each band over its three columns
// ("إناث", "ذكور", totalCaption), then "المجموع" over the girls', boys' and whole totals.
void headings(report::Band *band, qreal y, const QString &first, const QString &totalCaption);
// One row of thirty framed figures from y; figure(band, kind) gives each cell's expression
// (kind 0 girls, 1 boys, 2 both; band 9 is the totals). The first column is left to the caller.
void figures(report::Band *band, qreal y, qreal height, const QString &prefix,
             const std::function<QString(int band, int kind)> &figure, const QString &mask);
// The first column's framed caption.
void firstCell(report::Band *band, qreal y, qreal height, const QString &name,
               const QString &text);

// The calculated fields of a query adding up the age columns: MIN, A11 .. A17, MAX (girls +
// boys), TOTALG, TOTALF and TOTAL, and LABEL (level + " متوسط") when the query has Niv.
void addSumFields(db::Dataset &sums, bool label);

// The bar chart of the bands: series "ذكور", "إناث" and "المجموع".
report::Chart *addChart(report::Band *band, const QString &name, qreal y, qreal height);
// Refills it from the current row of a dataset holding the age columns.
void fillChart(report::Chart *chart, db::Dataset &row);

} // namespace pupils::ages
