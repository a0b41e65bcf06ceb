#pragma once

#include "platform/office/ExportTable.h"

namespace office {

struct DocxOptions
{
    bool landscape = true;
    bool rightToLeft = true;
};

// Writes the table into a word-processor .docx file (A4, one bordered table whose header
// row repeats on every page), replacing the file. Throws Error when it cannot be written.
void writeDocx(const QString &fileName, const ExportTable &table, const DocxOptions &options = {});

} // namespace office
