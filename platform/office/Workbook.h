#pragma once

#include "platform/office/Sheet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace office {

// A spreadsheet read from a file, every sheet at once. The file is untrusted: a truncated,
// oversized or hostile file throws Error and yields nothing.
class Workbook
{
public:
    // Chooses the format by the file's content (an OLE2 .xls or a zipped .xlsx), whatever
    // its extension says.
    static Workbook read(const QString &fileName);
    static Workbook readXls(const QString &fileName);
    static Workbook readXlsx(const QString &fileName);
    static Workbook fromXlsData(const QByteArray &data);
    static Workbook fromXlsxData(const QByteArray &data);

    int sheetCount() const { return int(m_sheets.size()); }
    QStringList sheetNames() const;
    // Sheets count from 0; a missing sheet throws Error.
    const Sheet &sheet(int index) const;
    const Sheet &sheet(const QString &name) const;
    const Sheet &firstSheet() const { return sheet(0); }

    void addSheet(const Sheet &sheet) { m_sheets.append(sheet); }

    // Largest file a reader accepts.
    static constexpr qint64 maxFileSize = 64 * 1024 * 1024;
    // Most filled cells over all sheets.
    static constexpr qint64 maxCells = 4 * 1000 * 1000;

private:
    QList<Sheet> m_sheets;
};

} // namespace office
