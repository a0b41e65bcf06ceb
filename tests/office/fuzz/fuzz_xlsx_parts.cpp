// libFuzzer target: the XML parts of an .xlsx. Mutating a whole zip rarely gets past the
// inflater, so the input is one part, placed by its first byte, beside fixed valid ones.
#include "platform/office/Error.h"
#include "platform/office/Workbook.h"
#include "platform/office/Zip.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    QList<QPair<QString, QByteArray>> parts{
        {"xl/workbook.xml", R"(<workbook xmlns:r="r"><sheets><sheet name="A" r:id="rId1"/>)"
                            R"(</sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/>)"
         R"(</Relationships>)"},
        {"xl/worksheets/sheet1.xml",
         R"(<worksheet><sheetData><row r="1"><c r="A1" t="s" s="1"><v>0</v></c>)"
         R"(<c><v>1</v></c></row></sheetData></worksheet>)"},
        {"xl/sharedStrings.xml", "<sst><si><t>a</t></si></sst>"},
        {"xl/styles.xml", R"(<styleSheet><cellXfs><xf numFmtId="0"/><xf numFmtId="14"/>)"
                          R"(</cellXfs></styleSheet>)"},
    };
    parts[data[0] % parts.size()].second
        = QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    try {
        const office::Workbook workbook = office::Workbook::fromXlsxData(office::writeZip(parts));
        for (int i = 0; i < workbook.sheetCount(); ++i) {
            workbook.sheet(i).rows(QStringLiteral("A1"));
            workbook.sheet(i).column(QStringLiteral("A1"));
        }
    } catch (const office::Error &) {
    }
    return 0;
}
