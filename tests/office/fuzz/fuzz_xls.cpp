// libFuzzer target: .xls reading (FreeXL reads from a file, so each input is written to one).
#include "platform/office/Error.h"
#include "platform/office/Workbook.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QStringLiteral("/tmp/vk-fuzz-xls-%1.xls").arg(getpid());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    try {
        const office::Workbook workbook = office::Workbook::readXls(path);
        for (int i = 0; i < workbook.sheetCount(); ++i)
            workbook.sheet(i).rows(QStringLiteral("A1"));
    } catch (const office::Error &) {
    }
    return 0;
}
