#include "platform/office/Workbook.h"

#include "platform/office/Error.h"
#include "platform/office/FileData.h"

namespace office {

Workbook Workbook::read(const QString &fileName)
{
    const QByteArray head = readFileHead(fileName, 8);
    if (head.startsWith("PK"))
        return readXlsx(fileName);
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return readXls(fileName);
    throw Error(QStringLiteral("\"%1\" is not a spreadsheet (.xls or .xlsx)").arg(fileName),
                Error::Kind::NotSpreadsheet);
}

Workbook Workbook::readXlsx(const QString &fileName)
{
    const QByteArray data = readWholeFile(fileName, maxFileSize);
    try {
        return fromXlsxData(data);
    } catch (const Error &error) {
        throw Error(fileName, error);
    }
}

QStringList Workbook::sheetNames() const
{
    QStringList names;
    for (const Sheet &s : m_sheets)
        names.append(s.name());
    return names;
}

const Sheet &Workbook::sheet(int index) const
{
    if (index < 0 || index >= m_sheets.size())
        throw Error(QStringLiteral("The workbook has no sheet %1").arg(index + 1));
    return m_sheets.at(index);
}

const Sheet &Workbook::sheet(const QString &name) const
{
    for (const Sheet &s : m_sheets) {
        if (s.name().compare(name, Qt::CaseInsensitive) == 0)
            return s;
    }
    throw Error(QStringLiteral("The workbook has no sheet \"%1\"").arg(name));
}

} // namespace office
