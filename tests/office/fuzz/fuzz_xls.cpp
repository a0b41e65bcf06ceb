// libFuzzer target: .xls reading, in memory and in-process.
#include "platform/office/Error.h"
#include "platform/office/Workbook.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        // fromRawData makes no copy: the workbook reads libFuzzer's own buffer, which outlives it
        // because the workbook is local to this call.
        const office::Workbook workbook = office::Workbook::fromXlsData(
            QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
        for (int i = 0; i < workbook.sheetCount(); ++i) {
            // Turning every cell into text also exercises the number and date conversions.
            for (const QList<office::Cell> &row : workbook.sheet(i).rows(QStringLiteral("A1")))
                for (const office::Cell &cell : row)
                    cell.toString();
        }
    } catch (const office::Error &) {
    }
    return 0;
}
