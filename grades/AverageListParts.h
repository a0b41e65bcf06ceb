#pragma once

#include <QPageLayout>
#include <QString>

namespace db {
class Dataset;
} // namespace db

namespace report {
class Band;
class Label;
class Report;
enum class Paper;
} // namespace report

// Pieces the lists by average share: the page set-up, the school heading, two-line column
// headings and the signature that prints once, below the last line.
namespace grades::averagelists {

void setUpPage(report::Report &page, const QString &title, report::Paper paper,
               QPageLayout::Orientation orientation);

// School name and commune, "السنة الدراسية :" Ann1 "-" Ann2, from y; returns the height used.
qreal schoolHeading(report::Band *band, qreal y = 0);

// A framed heading of two lines, one cell.
void twoLineHeading(report::Band *band, const QString &name, qreal x, qreal width,
                    qreal height, const QString &first, const QString &second);

// The closing block (commune, print date, director) in a band designed as the summary: before
// each line of detail it is a page footer with its items hidden while the line is not the
// last one of data, the summary with its items shown at the last. So the signature prints
// once, below the last line; a list without lines prints it too.
report::Band *signatureAfterLastLine(report::Report &page, report::Band *detail,
                                     db::Dataset *data, qreal x);
// The same for a closing band the caller has filled (a summary band of the page).
report::Band *afterLastLine(report::Report &page, report::Band *closing, report::Band *detail,
                            db::Dataset *data);

} // namespace grades::averagelists
