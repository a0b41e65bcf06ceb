/*
 * Keeps a sheet's cells in nested sorted maps, row then column, and reads them back as single
 * cells, rows or columns. Text references are turned into zero-based indexes first, and a
 * malformed one throws Error. Writing goes through setCell, which stores no empty cells and no
 * empty rows; the readers rely on this and put empty cells back where positions must line up.
 */
#include "platform/office/Sheet.h"

#include "platform/office/Error.h"

namespace office {

Sheet::Sheet(const QString &name)
    : m_name(name)
{
}

int Sheet::rowCount() const
{
    // The keys are sorted, so the last one is the lowest filled row.
    return m_rows.isEmpty() ? 0 : m_rows.lastKey() + 1;
}

Cell Sheet::cell(int row, int column) const
{
    const auto rowIt = m_rows.constFind(row);
    if (rowIt == m_rows.constEnd())
        return {};
    return rowIt->value(column);
}

Cell Sheet::cell(const QString &reference) const
{
    int row = 0;
    int column = 0;
    if (!parseReference(reference, &row, &column))
        throw Error(QStringLiteral("Invalid cell reference \"%1\"").arg(reference));
    return cell(row, column);
}

QList<QList<Cell>> Sheet::rows(const QString &startCell, bool skipEmptyRows) const
{
    int startRow = 0;
    int startColumn = 0;
    if (!parseReference(startCell, &startRow, &startColumn))
        throw Error(QStringLiteral("Invalid cell reference \"%1\"").arg(startCell));
    QList<QList<Cell>> result;
    int expectedRow = startRow;
    for (auto rowIt = m_rows.lowerBound(startRow); rowIt != m_rows.constEnd(); ++rowIt) {
        QList<Cell> cells;
        for (auto it = rowIt->lowerBound(startColumn); it != rowIt->constEnd(); ++it) {
            // Gaps are padded so that an index in the list is an offset from the start column:
            // starting at column 2, a cell in column 4 gets index 2 after two empty ones.
            const int index = it.key() - startColumn;
            while (cells.size() < index)
                cells.append(Cell());
            cells.append(*it);
        }
        if (cells.isEmpty() && skipEmptyRows)
            continue;
        // Rows missing from the map are added as empty lists: with a start at row 0 and cells in
        // rows 0 and 3, rows 1 and 2 are filled in before row 3.
        if (!skipEmptyRows) {
            for (; expectedRow < rowIt.key(); ++expectedRow)
                result.append(QList<Cell>());
            expectedRow = rowIt.key() + 1;
        }
        result.append(cells);
    }
    return result;
}

QList<QList<Cell>> Sheet::rowsFilledIn(const QString &startCell,
                                        const QList<int> &readColumns) const
{
    QList<QList<Cell>> result = rows(startCell);
    result.removeIf([&readColumns](const QList<Cell> &row) {
        for (const int column : readColumns) {
            // Rows end at their last filled cell, so an offset may lie beyond the list. With no
            // columns given, no row is kept.
            const Cell cell = cellAt(row, column);
            if (!cell.isEmpty() || cell.hasError())
                return false;
        }
        return true;
    });
    return result;
}

QList<Cell> Sheet::column(const QString &firstCell) const
{
    int startRow = 0;
    int column = 0;
    if (!parseReference(firstCell, &startRow, &column))
        throw Error(QStringLiteral("Invalid cell reference \"%1\"").arg(firstCell));
    QList<Cell> result;
    // Stays -1 when the column has no cell from the start row on, so the loop below adds nothing.
    int lastFilled = -1;
    for (auto rowIt = m_rows.lowerBound(startRow); rowIt != m_rows.constEnd(); ++rowIt) {
        if (rowIt->contains(column))
            lastFilled = rowIt.key();
    }
    for (int row = startRow; row <= lastFilled; ++row)
        result.append(cell(row, column));
    return result;
}

void Sheet::setCell(int row, int column, const Cell &value)
{
    if (row < 0 || row >= maxRows || column < 0 || column >= maxColumns)
        throw Error(QStringLiteral("Cell outside the sheet (row %1, column %2)")
                        .arg(row + 1).arg(column + 1));
    // Removing a row's last cell also removes the row, or rowCount() would still count it.
    if (value.isEmpty() && !value.hasError()) {
        auto rowIt = m_rows.find(row);
        if (rowIt != m_rows.end()) {
            rowIt->remove(column);
            if (rowIt->isEmpty())
                m_rows.erase(rowIt);
        }
        return;
    }
    m_rows[row].insert(column, value);
    m_columnCount = std::max(m_columnCount, column + 1);
}

bool Sheet::parseReference(const QString &reference, int *row, int *column)
{
    int i = 0;
    qint64 col = 0;
    const QString ref = reference.trimmed().toUpper();
    while (i < ref.size() && ref.at(i) >= QLatin1Char('A') && ref.at(i) <= QLatin1Char('Z')) {
        // Letters count from A = 1, so "AB" gives 1 * 26 + 2 = 28, column 27 from zero. Checking
        // the limit at each letter keeps a long text from overflowing.
        col = col * 26 + (ref.at(i).unicode() - 'A' + 1);
        if (col > maxColumns)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    qint64 r = 0;
    for (; i < ref.size(); ++i) {
        // isDigit() also accepts digits of other scripts, which lie above '9' and are refused
        // here.
        if (!ref.at(i).isDigit() || ref.at(i).unicode() > '9')
            return false;
        r = r * 10 + (ref.at(i).unicode() - '0');
        if (r > maxRows)
            return false;
    }
    if (r < 1)
        return false;
    *row = int(r - 1);
    *column = int(col - 1);
    return true;
}

QString Sheet::reference(int row, int column)
{
    QString letters;
    // Reverses parseReference: column 27 starts with c = 28, gives 'B', then c = 1 gives 'A',
    // making "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(char16_t('A' + (c - 1) % 26)));
    return letters + QString::number(row + 1);
}

Cell cellAt(const QList<Cell> &row, int index)
{
    return index >= 0 && index < row.size() ? row.at(index) : Cell();
}

} // namespace office
