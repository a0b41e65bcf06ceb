#pragma once

#include "platform/office/ExportTable.h"

namespace office {

struct XlsxOptions
{
    QString sheetName = QStringLiteral("Sheet 1");
    // Header/footer codes of the spreadsheet programs: &C centre, &P page, &N page count.
    QString footer = QStringLiteral("&CPage &P of &N");
    bool rightToLeft = true;
};

// Writes the table as the single sheet of an .xlsx file, replacing the file; the column
// widths fit their longest text. Throws Error when the file cannot be written.
void writeXlsx(const QString &fileName, const ExportTable &table, const XlsxOptions &options = {});

} // namespace office
