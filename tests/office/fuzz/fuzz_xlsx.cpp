// libFuzzer target: .xlsx reading from memory.
#include "platform/office/Error.h"
#include "platform/office/Workbook.h"

#include <cstddef>
#include <cstdint>

// An office::Error ends the input quietly, while any other exception stops the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const office::Workbook workbook = office::Workbook::fromXlsxData(
            QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        // Reading rows from A1 exercises each sheet's cell access after loading.
        for (int i = 0; i < workbook.sheetCount(); ++i)
            workbook.sheet(i).rows(QStringLiteral("A1"));
    } catch (const office::Error &) {
    }
    return 0;
}
