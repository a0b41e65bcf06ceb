// Legacy .xls reading through FreeXL. FreeXL 1.0.6 overruns a stack buffer on some damaged
// files (found by fuzzing), so it runs in a child process that streams the cells back;
// the child's crash then is this file's error, not this program's end.
#include "platform/office/Error.h"
#include "platform/office/Isolated.h"
#include "platform/office/Workbook.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <freexl.h>

namespace office {

namespace {

constexpr int readTimeoutMs = 60 * 1000;
constexpr qint64 maxStreamSize = 512 * 1024 * 1024;

enum Stage : qint32 { Open, Protected, SheetCount, NoSheet, SheetName, SelectSheet, Dimensions,
                      CellValue };

// Records of the stream from the child.
constexpr char sheetRecord = 'S';
constexpr char cellRecord = 'C';
constexpr char errorRecord = 'E';
constexpr char numberCell = 'N';
constexpr char textCell = 'T';
constexpr char dateCell = 'D';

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

// --- child side: FreeXL and plain C only ---------------------------------------------------

struct Stream
{
    int fd;
    bool ok = true;

    void bytes(const void *data, size_t size) { ok = ok && writeAll(fd, data, size); }
    template<typename T>
    void value(T v) { bytes(&v, sizeof v); }
    void text(const char *s)
    {
        const quint32 length = s ? quint32(strlen(s)) : 0;
        value(length);
        bytes(s ? s : "", length);
    }
    void error(Stage stage, int code, quint32 row = 0, quint32 column = 0)
    {
        value(errorRecord);
        value(qint32(stage));
        value(qint32(code));
        value(row);
        value(column);
    }
};

void streamWorkbook(const char *path, int fd)
{
    Stream out{fd};
    const void *handle = nullptr;
    int status = freexl_open(path, &handle);
    if (status != FREEXL_OK) {
        out.error(Open, status);
        freexl_close(handle);
        return;
    }
    unsigned int password = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK
        && password == FREEXL_BIFF_OBFUSCATED) {
        out.error(Protected, 0);
        freexl_close(handle);
        return;
    }
    unsigned int sheets = 0;
    status = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    if (status != FREEXL_OK || sheets == 0) {
        out.error(status != FREEXL_OK ? SheetCount : NoSheet, status);
        freexl_close(handle);
        return;
    }
    for (unsigned int index = 0; index < sheets && index < 65536 && out.ok; ++index) {
        const char *name = nullptr;
        if ((status = freexl_get_worksheet_name(handle, (unsigned short)index, &name))
            != FREEXL_OK) {
            out.error(SheetName, status);
            break;
        }
        if ((status = freexl_select_active_worksheet(handle, (unsigned short)index))
            != FREEXL_OK) {
            out.error(SelectSheet, status);
            break;
        }
        unsigned int rows = 0;
        unsigned short columns = 0;
        if ((status = freexl_worksheet_dimensions(handle, &rows, &columns)) != FREEXL_OK) {
            out.error(Dimensions, status);
            break;
        }
        out.value(sheetRecord);
        out.text(name);
        for (unsigned int row = 0; row < rows && out.ok; ++row) {
            for (unsigned int column = 0; column < columns && out.ok; ++column) {
                FreeXL_CellValue cell;
                status = freexl_get_cell_value(handle, row, (unsigned short)column, &cell);
                if (status != FREEXL_OK) {
                    out.error(CellValue, status, row, column);
                    freexl_close(handle);
                    return;
                }
                char kind = 0;
                switch (cell.type) {
                case FREEXL_CELL_INT:
                case FREEXL_CELL_DOUBLE:
                    kind = numberCell;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_TIME:
                    kind = textCell;
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                    kind = dateCell;
                    break;
                default:
                    continue;
                }
                out.value(cellRecord);
                out.value(quint32(row));
                out.value(quint32(column));
                out.value(kind);
                if (kind == numberCell)
                    out.value(cell.type == FREEXL_CELL_INT ? double(cell.value.int_value)
                                                           : cell.value.double_value);
                else
                    out.text(cell.value.text_value);
            }
        }
    }
    freexl_close(handle);
}

// --- parent side ----------------------------------------------------------------------------

class Reader
{
public:
    Reader(const QByteArray &data, const QString &fileName)
        : m_data(data)
        , m_fileName(fileName)
    {
    }

    bool atEnd() const { return m_pos >= m_data.size(); }

    template<typename T>
    T value()
    {
        T v;
        need(sizeof v);
        memcpy(&v, m_data.constData() + m_pos, sizeof v);
        m_pos += qsizetype(sizeof v);
        return v;
    }

    QString text()
    {
        const quint32 length = value<quint32>();
        need(length);
        const QString result = QString::fromUtf8(m_data.constData() + m_pos, qsizetype(length));
        m_pos += qsizetype(length);
        return result;
    }

private:
    void need(size_t size) const
    {
        if (m_pos + qint64(size) > m_data.size())
            throw Error(QStringLiteral("%1: damaged file (incomplete read)").arg(m_fileName));
    }

    const QByteArray &m_data;
    QString m_fileName;
    qsizetype m_pos = 0;
};

QString stageError(qint32 stage, qint32 code, quint32 row, quint32 column)
{
    switch (stage) {
    case Protected:
        return QStringLiteral("the workbook is protected by a password");
    case NoSheet:
        return QStringLiteral("the workbook has no sheet");
    case CellValue:
        return QStringLiteral("unreadable cell %1 (%2)")
            .arg(Sheet::reference(int(qMin(row, quint32(Sheet::maxRows - 1))),
                                  int(qMin(column, quint32(Sheet::maxColumns - 1)))),
                 freexlError(code));
    default:
        return freexlError(code);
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

    const QByteArray path = QFile::encodeName(fileName);
    const QByteArray stream = runIsolated(
        [&path](int fd) { streamWorkbook(path.constData(), fd); }, fileName, readTimeoutMs,
        maxStreamSize);

    const auto fail = [&](const QString &why) {
        return Error(QStringLiteral("%1: %2").arg(fileName, why));
    };
    Reader in(stream, fileName);
    Workbook workbook;
    Sheet *sheet = nullptr;
    qint64 cellCount = 0;
    while (!in.atEnd()) {
        const char record = in.value<char>();
        if (record == errorRecord) {
            const qint32 stage = in.value<qint32>();
            const qint32 code = in.value<qint32>();
            const quint32 row = in.value<quint32>();
            const quint32 column = in.value<quint32>();
            throw fail(stageError(stage, code, row, column));
        } else if (record == sheetRecord) {
            workbook.m_sheets.append(Sheet(in.text()));
            sheet = &workbook.m_sheets.last();
        } else if (record == cellRecord && sheet) {
            const quint32 row = in.value<quint32>();
            const quint32 column = in.value<quint32>();
            const char kind = in.value<char>();
            if (row >= quint32(Sheet::maxRows) || column >= quint32(Sheet::maxColumns))
                throw fail(QStringLiteral("cell beyond the sheet's limits"));
            Cell cell;
            if (kind == numberCell) {
                cell = Cell::fromNumber(in.value<double>());
            } else if (kind == dateCell) {
                const QString text = in.text();
                const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
                cell = date.isValid() ? Cell::fromDate(date) : Cell::fromText(text);
            } else if (kind == textCell) {
                const QString text = in.text();
                if (!text.isEmpty())
                    cell = Cell::fromText(text);
            } else {
                throw fail(QStringLiteral("damaged file (unknown cell kind)"));
            }
            if (cell.isEmpty())
                continue;
            if (++cellCount > maxCells)
                throw fail(QStringLiteral("too many cells"));
            sheet->setCell(int(row), int(column), cell);
        } else {
            throw fail(QStringLiteral("damaged file (unknown record)"));
        }
    }
    if (workbook.sheetCount() == 0)
        throw fail(QStringLiteral("the workbook has no sheet"));
    return workbook;
}

} // namespace office
