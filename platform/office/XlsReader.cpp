// Legacy .xls reading through FreeXL, which parses the whole BIFF file on open.
#include "platform/office/Error.h"
#include "platform/office/FileData.h"
#include "platform/office/Workbook.h"

#include <QFile>
#include <QFileInfo>

#include <freexl.h>

namespace office {

namespace {

QString freexlError(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("file not found");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("not enough memory");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
        return QStringLiteral("not an .xls file");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("no workbook in the file");
    case FREEXL_CRAFTED_FILE:
        return QStringLiteral("severely damaged file");
    default:
        return QStringLiteral("damaged file (FreeXL error %1)").arg(code);
    }
}

class Handle
{
public:
    ~Handle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    const void **address() { return &m_handle; }
    const void *get() const { return m_handle; }

private:
    const void *m_handle = nullptr;
};

Cell makeCell(const FreeXL_CellValue &value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return Cell::fromNumber(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return Cell::fromNumber(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: {
        const QString text = QString::fromUtf8(value.value.text_value);
        return text.isEmpty() ? Cell() : Cell::fromText(text);
    }
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: {
        const QDate date = QDate::fromString(QString::fromLatin1(value.value.text_value).left(10),
                                             Qt::ISODate);
        return date.isValid() ? Cell::fromDate(date)
                              : Cell::fromText(QString::fromUtf8(value.value.text_value));
    }
    case FREEXL_CELL_TIME:
        return Cell::fromText(QString::fromUtf8(value.value.text_value));
    default:
        return {};
    }
}

} // namespace

Workbook Workbook::readXls(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile())
        throw Error(QStringLiteral("Cannot open \"%1\": no such file").arg(fileName));
    if (info.size() > maxFileSize)
        throw Error(QStringLiteral("\"%1\" is too large (%2 bytes, at most %3)")
                        .arg(fileName).arg(info.size()).arg(maxFileSize));

    const auto fail = [&](const QString &why) {
        return Error(QStringLiteral("%1: %2").arg(fileName, why));
    };
    Handle handle;
    const QByteArray path = QFile::encodeName(fileName);
    int status = freexl_open(path.constData(), handle.address());
    if (status != FREEXL_OK)
        throw fail(freexlError(status));

    unsigned int password = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK
        && password == FREEXL_BIFF_OBFUSCATED)
        throw fail(QStringLiteral("the workbook is protected by a password"));

    unsigned int sheetCount = 0;
    status = freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount);
    if (status != FREEXL_OK)
        throw fail(freexlError(status));
    if (sheetCount == 0)
        throw fail(QStringLiteral("the workbook has no sheet"));

    Workbook workbook;
    qint64 cellCount = 0;
    for (unsigned short index = 0; index < sheetCount; ++index) {
        const char *name = nullptr;
        status = freexl_get_worksheet_name(handle.get(), index, &name);
        if (status != FREEXL_OK)
            throw fail(freexlError(status));
        status = freexl_select_active_worksheet(handle.get(), index);
        if (status != FREEXL_OK)
            throw fail(freexlError(status));
        unsigned int rows = 0;
        unsigned short columns = 0;
        status = freexl_worksheet_dimensions(handle.get(), &rows, &columns);
        if (status != FREEXL_OK)
            throw fail(freexlError(status));
        if (rows > unsigned(Sheet::maxRows) || columns > Sheet::maxColumns)
            throw fail(QStringLiteral("sheet larger than a spreadsheet can be"));
        Sheet sheet(QString::fromUtf8(name ? name : ""));
        for (unsigned int row = 0; row < rows; ++row) {
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue value;
                status = freexl_get_cell_value(handle.get(), row, column, &value);
                if (status != FREEXL_OK)
                    throw fail(QStringLiteral("unreadable cell %1 (%2)")
                                   .arg(Sheet::reference(int(row), column), freexlError(status)));
                const Cell cell = makeCell(value);
                if (cell.isEmpty())
                    continue;
                if (++cellCount > maxCells)
                    throw fail(QStringLiteral("too many cells"));
                sheet.setCell(int(row), column, cell);
            }
        }
        workbook.addSheet(sheet);
    }
    return workbook;
}

} // namespace office
