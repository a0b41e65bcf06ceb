#pragma once

#include <QList>
#include <QString>

namespace db {
class Dataset;
} // namespace db

namespace report {
class Band;
class Report;
} // namespace report

// The ruled columns of the pupil lists: a framed heading over a framed cell per column, laid
// from the start side.
namespace pupils::lists {

struct Column
{
    QString caption;
    qreal width;
    // A field of the row's dataset, an expression ("Nom + ' ' + Prenom"), "#" for the running
    // number of the row, or empty for a blank cell.
    QString value;
    // Names a caller fills, in place of "QRLabelC<n>" and "QRDBTextC<n>".
    QString headName = {};
    QString cellName = {};
    // A number's picture ("0.00"), and a field read from another dataset than the row's.
    QString mask = {};
    db::Dataset *source = nullptr;
    // A name: too wide for one line, it takes a second one rather than run over the next cell.
    bool wrap = false;
};

// A4 portrait with the list font.
void setUpPortrait(report::Report &page, const QString &title);
constexpr qreal portraitWidth = 190;

// Headings on head at y, cells on row at 0; names "QRLabelC<n>" and "QRDBTextC<n>" from 1.
void columns(report::Band *head, qreal y, report::Band *row, db::Dataset *data,
             const QList<Column> &columns, qreal headHeight = 8, qreal rowHeight = 7);

} // namespace pupils::lists
