#pragma once

#include "platform/office/Cell.h"

#include <QList>
#include <QMap>
#include <QString>

namespace office {

// One sheet of a workbook: its cells by row and column (both from 0), kept sparse so a
// sheet with one cell far away costs nothing.
class Sheet
{
public:
    explicit Sheet(const QString &name = {});

    QString name() const { return m_name; }
    // One past the last row and column that hold a cell (0 for an empty sheet).
    int rowCount() const;
    int columnCount() const { return m_columnCount; }

    // An empty cell outside the filled area.
    Cell cell(int row, int column) const;
    // By reference, "A1", "D7", "AB12". Throws Error on a malformed reference.
    Cell cell(const QString &reference) const;

    // The rows from the start cell down to the last filled row of the sheet, each holding
    // the cells from the start column to its last filled cell; rows without any filled
    // cell from the start column on are left out when skipEmptyRows is true.
    // A cell holding an error value counts as filled.
    QList<QList<Cell>> rows(const QString &startCell, bool skipEmptyRows = true) const;
    // The rows from the start cell down, like rows(), keeping only those in which at least
    // one of the columns the caller reads (offsets from the start column, 0 = the start
    // column) is filled: a row filled only in other columns is not an empty record.
    QList<QList<Cell>> rowsFilledIn(const QString &startCell, const QList<int> &readColumns) const;
    // One column from its first cell down to the last filled cell of that column, empty
    // cells in between kept (so that parallel columns stay aligned).
    QList<Cell> column(const QString &firstCell) const;

    // An empty cell without an error clears the place.
    void setCell(int row, int column, const Cell &cell);

    // "D7" -> row 6, column 3. False on anything else.
    static bool parseReference(const QString &reference, int *row, int *column);
    static QString reference(int row, int column);

    static constexpr int maxRows = 1048576;
    static constexpr int maxColumns = 16384;

private:
    QString m_name;
    QMap<int, QMap<int, Cell>> m_rows;
    int m_columnCount = 0;
};

// A cell of a row as rows() gives it, empty beyond the row's last filled cell.
Cell cellAt(const QList<Cell> &row, int index);

} // namespace office
