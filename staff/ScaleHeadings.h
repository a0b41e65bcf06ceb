#pragma once

#include <QList>
#include <QString>

class QBoxLayout;
class QWidget;

namespace ui {
class DbGrid;
}

namespace staff {

// A heading over a run of grid columns.
struct ColumnHeading
{
    QString text;
    int firstColumn = 0;
    int columnCount = 1;
};

// A row of headings above the grid's column titles, kept over their columns as they move.
QWidget *columnHeadings(ui::DbGrid *grid, const QList<ColumnHeading> &headings,
                        QWidget *parent);

} // namespace staff
