// Legacy .xls reading: the compound file is opened in memory, its Workbook stream walked as
// BIFF8 (Excel 97 and later) or BIFF5 (Excel 5/95) records. Only what the imports need is
// read: sheet names and order, the number formats that make a number a date, and the cells'
// values, formulas by their cached result. Every offset and length comes from an untrusted
// file and is checked before it is used.
#include "platform/office/Error.h"
#include "platform/office/FileData.h"
#include "platform/office/Workbook.h"

#include <QHash>
#include <QList>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <iconv.h>
#include <vector>

namespace office {

namespace {

[[noreturn]] void damaged(const QString &why)
{
    throw Error(QStringLiteral("damaged file (%1)").arg(why));
}

quint16 u16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 u32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

double f64(const char *p)
{
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// --- the compound file ------------------------------------------------------------------

constexpr quint32 endOfChain = 0xFFFFFFFE;

class CompoundFile
{
public:
    explicit CompoundFile(const QByteArray &data)
        : m_data(data)
    {
        if (data.size() < 512 || !data.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
            damaged(QStringLiteral("no compound file header"));
        const int shift = u16(data.constData() + 0x1E);
        if ((shift != 9 && shift != 12) || u16(data.constData() + 0x20) != 6)
            damaged(QStringLiteral("bad sector size"));
        m_sectorSize = qint64(1) << shift;
        // Some writers leave the last sector short.
        if (m_data.size() % m_sectorSize != 0)
            m_data.append(QByteArray(m_sectorSize - m_data.size() % m_sectorSize, '\0'));
        m_sectorCount = qint64(m_data.size()) / m_sectorSize - 1;
        const char *h = m_data.constData();
        m_miniCutoff = u32(h + 0x38);

        // The sectors of the allocation table: 109 listed in the header, more in a chain.
        QList<quint32> fatSectors;
        const quint32 fatCount = u32(h + 0x2C);
        if (fatCount > m_sectorCount)
            damaged(QStringLiteral("allocation table larger than the file"));
        for (int i = 0; i < 109 && quint32(fatSectors.size()) < fatCount; ++i)
            fatSectors.append(u32(h + 0x4C + 4 * i));
        quint32 difat = u32(h + 0x44);
        const qint64 perDifat = m_sectorSize / 4 - 1;
        for (qint64 steps = 0; quint32(fatSectors.size()) < fatCount; ++steps) {
            if (steps > m_sectorCount)
                damaged(QStringLiteral("looping allocation table"));
            const char *s = sector(difat);
            for (qint64 i = 0; i < perDifat && quint32(fatSectors.size()) < fatCount; ++i)
                fatSectors.append(u32(s + 4 * i));
            difat = u32(s + 4 * perDifat);
        }
        m_fat.reserve(qsizetype(fatCount * (m_sectorSize / 4)));
        for (const quint32 id : fatSectors) {
            const char *s = sector(id);
            for (qint64 i = 0; i < m_sectorSize / 4; ++i)
                m_fat.append(u32(s + 4 * i));
        }

        m_directory = chain(u32(h + 0x30), -1, m_fat, false);
        const qint64 entries = m_directory.size() / 128;
        if (entries == 0)
            damaged(QStringLiteral("no directory"));
        const char *root = m_directory.constData();
        if (quint8(root[0x42]) == 5) {
            // The root entry holds the small streams, cut in 64-byte pieces.
            m_miniStream = chain(u32(root + 0x74), entrySize(root), m_fat, false);
            const QByteArray miniFat = chain(u32(h + 0x3C), -1, m_fat, false);
            for (qsizetype i = 0; i + 4 <= miniFat.size(); i += 4)
                m_miniFat.append(u32(miniFat.constData() + i));
        }
    }

    // The stream of that name (any of names, in that order of preference); empty when none.
    QByteArray stream(const QStringList &names) const
    {
        for (const QString &wanted : names) {
            if (const char *entry = streamEntry(wanted)) {
                const qint64 size = entrySize(entry);
                if (size < m_miniCutoff)
                    return chain(u32(entry + 0x74), size, m_miniFat, true);
                return chain(u32(entry + 0x74), size, m_fat, false);
            }
        }
        return {};
    }

    bool hasStream(const QString &name) const { return streamEntry(name) != nullptr; }

private:
    const char *streamEntry(const QString &wanted) const
    {
        for (qsizetype offset = 0; offset + 128 <= m_directory.size(); offset += 128) {
            const char *entry = m_directory.constData() + offset;
            if (quint8(entry[0x42]) != 2)
                continue;
            const int nameBytes = u16(entry + 0x40);
            if (nameBytes < 2 || nameBytes > 64)
                continue;
            QString name;
            for (int i = 0; i < nameBytes / 2 - 1; ++i)
                name.append(QChar(u16(entry + 2 * i)));
            if (name.compare(wanted, Qt::CaseInsensitive) == 0)
                return entry;
        }
        return nullptr;
    }

    qint64 entrySize(const char *entry) const
    {
        // Version 3 files may leave garbage in the high half.
        const qint64 size = u32(entry + 0x78);
        if (size > m_data.size())
            damaged(QStringLiteral("stream larger than the file"));
        return size;
    }

    const char *sector(quint32 id) const
    {
        if (qint64(id) >= m_sectorCount)
            damaged(QStringLiteral("sector beyond the end of the file"));
        const qint64 offset = (qint64(id) + 1) * m_sectorSize;
        if (offset + m_sectorSize > m_data.size())
            damaged(QStringLiteral("the file is cut short"));
        return m_data.constData() + offset;
    }

    // The bytes of a chain of sectors (or of 64-byte pieces of the small-stream container),
    // size bytes of it or, with size -1, all of it.
    QByteArray chain(quint32 start, qint64 size, const QList<quint32> &table, bool mini) const
    {
        QByteArray result;
        const qint64 pieceSize = mini ? 64 : m_sectorSize;
        std::vector<bool> visited(size_t(table.size()), false);
        quint32 id = start;
        while (size < 0 ? id != endOfChain : result.size() < size) {
            if (id >= quint32(table.size()) || visited[id])
                damaged(QStringLiteral("broken sector chain"));
            visited[id] = true;
            if (mini) {
                if ((qint64(id) + 1) * 64 > m_miniStream.size())
                    damaged(QStringLiteral("small stream beyond its container"));
                result.append(m_miniStream.constData() + qint64(id) * 64, 64);
            } else {
                result.append(sector(id), pieceSize);
            }
            id = table.at(id);
        }
        if (size >= 0)
            result.truncate(size);
        return result;
    }

    QByteArray m_data;
    qint64 m_sectorSize = 512;
    qint64 m_sectorCount = 0;
    qint64 m_miniCutoff = 4096;
    QList<quint32> m_fat;
    QList<quint32> m_miniFat;
    QByteArray m_directory;
    QByteArray m_miniStream;
};

// --- records --------------------------------------------------------------------------------

enum RecordType : quint16 {
    Formula = 0x0006,
    EndOfFile = 0x000A,
    DateMode = 0x0022,
    FilePass = 0x002F,
    Continue = 0x003C,
    CodePage = 0x0042,
    BoundSheet = 0x0085,
    MulRk = 0x00BD,
    RichString = 0x00D6,
    ExtendedFormat = 0x00E0,
    SharedStrings = 0x00FC,
    LabelSst = 0x00FD,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    StringResult = 0x0207,
    Rk = 0x027E,
    Format = 0x041E,
    BeginOfFile = 0x0809,
};

struct Record
{
    quint16 type = 0;
    const char *body = nullptr;
    int size = 0;
};

class Records
{
public:
    Records(const QByteArray &stream, qint64 offset)
        : m_stream(stream)
        , m_pos(offset)
    {
    }

    bool next(Record *record)
    {
        if (m_pos + 4 > m_stream.size())
            return false;
        const char *p = m_stream.constData() + m_pos;
        record->type = u16(p);
        record->size = u16(p + 2);
        if (m_pos + 4 + record->size > m_stream.size())
            damaged(QStringLiteral("record cut short"));
        record->body = p + 4;
        m_pos += 4 + record->size;
        return true;
    }

    // The CONTINUE records that follow, consumed.
    QList<QByteArrayView> continues()
    {
        QList<QByteArrayView> parts;
        while (m_pos + 4 <= m_stream.size()
               && u16(m_stream.constData() + m_pos) == Continue) {
            Record record;
            next(&record);
            parts.append(QByteArrayView(record.body, record.size));
        }
        return parts;
    }

    qint64 position() const { return m_pos; }

private:
    const QByteArray &m_stream;
    qint64 m_pos;
};

// Text in the workbook's code page (BIFF5, whose strings are 8-bit).
class Encoding
{
public:
    void set(int codePage) { m_codePage = codePage; }

    QString decode(const char *bytes, qsizetype size) const
    {
        if (m_codePage == 1200 || m_codePage == 28591 || m_codePage == 0)
            return QString::fromLatin1(bytes, size);
        if (m_codePage == 65001)
            return QString::fromUtf8(bytes, size);
        const QByteArray name = QByteArrayLiteral("CP") + QByteArray::number(m_codePage);
        iconv_t cd = iconv_open("UTF-8", name.constData());
        if (cd == iconv_t(-1))
            return QString::fromLatin1(bytes, size);
        QByteArray out(size * 4 + 4, '\0');
        char *in = const_cast<char *>(bytes);
        size_t inLeft = size_t(size);
        char *outPtr = out.data();
        size_t outLeft = size_t(out.size());
        while (inLeft > 0) {
            if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == size_t(-1)) {
                if (outLeft < 3)
                    break;
                *outPtr++ = '?'; // a byte the code page does not define
                --outLeft;
                ++in;
                --inLeft;
            }
        }
        iconv_close(cd);
        return QString::fromUtf8(out.constData(), out.size() - qsizetype(outLeft));
    }

private:
    int m_codePage = 1252;
};

// Reads across a record and its CONTINUE records. A string whose characters go on in the
// next record starts that record with a new option byte (8- or 16-bit characters).
class Pieces
{
public:
    explicit Pieces(QList<QByteArrayView> parts)
        : m_parts(std::move(parts))
    {
    }

    bool atEnd()
    {
        skipFinishedParts();
        return m_part >= m_parts.size();
    }

    quint8 byte()
    {
        skipFinishedParts();
        if (m_part >= m_parts.size())
            damaged(QStringLiteral("string cut short"));
        return quint8(m_parts.at(m_part).at(m_pos++));
    }

    quint16 word()
    {
        const quint16 low = byte();
        return quint16(low | (byte() << 8));
    }

    quint32 dword()
    {
        const quint32 low = word();
        return low | (quint32(word()) << 16);
    }

    void skip(qint64 count)
    {
        while (count > 0) {
            skipFinishedParts();
            if (m_part >= m_parts.size())
                damaged(QStringLiteral("string cut short"));
            const qint64 step = qMin(count, qint64(m_parts.at(m_part).size() - m_pos));
            m_pos += step;
            count -= step;
        }
    }

    // A BIFF8 string: character count (8 or 16 bits), options, then the characters; rich
    // text runs and phonetic data after them are skipped.
    QString unicodeString(bool wideCount)
    {
        const quint32 count = wideCount ? word() : byte();
        const quint8 options = byte();
        bool wide = options & 0x01;
        const quint32 runs = (options & 0x08) ? word() : 0;
        const quint32 extra = (options & 0x04) ? dword() : 0;
        QString text;
        text.reserve(qMin<quint32>(count, 65535));
        for (quint32 i = 0; i < count; ++i) {
            if (m_part < m_parts.size() && m_pos >= m_parts.at(m_part).size()) {
                ++m_part;
                m_pos = 0;
                wide = byte() & 0x01;
            }
            text.append(QChar(wide ? word() : byte()));
        }
        skip(qint64(runs) * 4 + extra);
        return text;
    }

private:
    void skipFinishedParts()
    {
        while (m_part < m_parts.size() && m_pos >= m_parts.at(m_part).size()) {
            ++m_part;
            m_pos = 0;
        }
    }

    QList<QByteArrayView> m_parts;
    qsizetype m_part = 0;
    qsizetype m_pos = 0;
};

QString errorText(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return QStringLiteral("#VALUE!");
    }
}

double rkValue(quint32 rk)
{
    double value;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

struct SheetEntry
{
    QString name;
    quint32 offset = 0;
    bool worksheet = true;
};

class BookReader
{
public:
    explicit BookReader(const QByteArray &stream)
        : m_stream(stream)
    {
    }

    Workbook read()
    {
        readGlobals();
        Workbook workbook;
        qint64 budget = m_stream.size();
        for (const SheetEntry &entry : std::as_const(m_sheets)) {
            Sheet sheet(entry.name);
            if (entry.worksheet)
                readSheet(entry.offset, sheet, &budget);
            workbook.addSheet(sheet);
        }
        return workbook;
    }

private:
    QString string8(const char *p, qsizetype size) const { return m_codePage.decode(p, size); }

    // A label's text: BIFF8 with a 16-bit count, BIFF5 as 8-bit text in the code page.
    QString labelText(const Record &record, int offset, const QList<QByteArrayView> &more)
    {
        if (record.size < offset + 2)
            damaged(QStringLiteral("short label"));
        if (m_biff8) {
            QList<QByteArrayView> parts{QByteArrayView(record.body + offset, record.size - offset)};
            parts.append(more);
            return Pieces(parts).unicodeString(true);
        }
        const int length = u16(record.body + offset);
        if (offset + 2 + length > record.size)
            damaged(QStringLiteral("short label"));
        return string8(record.body + offset + 2, length);
    }

    void readGlobals()
    {
        Records records(m_stream, 0);
        Record record;
        if (!records.next(&record) || record.type != BeginOfFile || record.size < 4)
            damaged(QStringLiteral("no workbook start"));
        const int version = u16(record.body);
        if (version == 0x0600)
            m_biff8 = true;
        else if (version != 0x0500)
            throw Error(QStringLiteral("unsupported .xls version (only Excel 5 and later)"),
                        Error::Kind::Unsupported);
        QHash<int, bool> customDate;
        QList<int> xfFormats;
        while (records.next(&record)) {
            const char *b = record.body;
            switch (record.type) {
            case EndOfFile:
                m_dateXf.resize(xfFormats.size());
                for (qsizetype i = 0; i < xfFormats.size(); ++i) {
                    const int id = xfFormats.at(i);
                    m_dateXf[i] = customDate.contains(id) ? customDate.value(id)
                                                          : isBuiltInDateFormat(id);
                }
                if (m_sheets.isEmpty())
                    throw Error(QStringLiteral("the workbook has no sheet"));
                return;
            case FilePass:
                throw Error(QStringLiteral("the workbook is protected by a password"),
                            Error::Kind::Protected);
            case CodePage:
                if (record.size >= 2)
                    m_codePage.set(u16(b));
                break;
            case DateMode:
                if (record.size >= 2)
                    m_serialOffset = u16(b) == 1 ? 1462 : 0;
                break;
            case Format: {
                if (record.size < 3)
                    damaged(QStringLiteral("short number format"));
                const int id = u16(b);
                QString code;
                if (m_biff8) {
                    code = Pieces({QByteArrayView(b + 2, record.size - 2)}).unicodeString(true);
                } else {
                    const int length = quint8(b[2]);
                    if (3 + length > record.size)
                        damaged(QStringLiteral("short number format"));
                    code = string8(b + 3, length);
                }
                customDate.insert(id, isDateFormat(code));
                break;
            }
            case ExtendedFormat:
                if (record.size < 4)
                    damaged(QStringLiteral("short cell style"));
                if (xfFormats.size() >= 65536)
                    damaged(QStringLiteral("too many cell styles"));
                xfFormats.append(u16(b + 2));
                break;
            case BoundSheet: {
                if (record.size < 8)
                    damaged(QStringLiteral("short sheet entry"));
                if (m_sheets.size() >= 10000)
                    damaged(QStringLiteral("too many sheets"));
                SheetEntry entry;
                entry.offset = u32(b);
                entry.worksheet = quint8(b[5]) == 0;
                if (m_biff8) {
                    entry.name = Pieces({QByteArrayView(b + 6, record.size - 6)})
                                     .unicodeString(false);
                } else {
                    const int length = quint8(b[6]);
                    if (7 + length > record.size)
                        damaged(QStringLiteral("short sheet entry"));
                    entry.name = string8(b + 7, length);
                }
                m_sheets.append(entry);
                break;
            }
            case SharedStrings: {
                if (record.size < 8)
                    damaged(QStringLiteral("short string table"));
                QList<QByteArrayView> parts{QByteArrayView(b + 8, record.size - 8)};
                parts.append(records.continues());
                const quint32 unique = u32(b + 4);
                Pieces pieces(parts);
                for (quint32 i = 0; i < unique && !pieces.atEnd(); ++i) {
                    if (m_strings.size() >= 2000000)
                        damaged(QStringLiteral("too many strings"));
                    m_strings.append(pieces.unicodeString(true));
                }
                break;
            }
            default:
                break;
            }
        }
        damaged(QStringLiteral("workbook cut short"));
    }

    void put(Sheet &sheet, int row, int column, const Cell &cell)
    {
        if (column >= Sheet::maxColumns)
            damaged(QStringLiteral("cell beyond the last column"));
        if (cell.isEmpty() && !cell.hasError())
            return;
        if (++m_cellCount > Workbook::maxCells)
            throw Error(QStringLiteral("too many cells"));
        sheet.setCell(row, column, cell);
    }

    Cell numberCell(int xf, double number) const
    {
        // A NaN or infinite value: no value a spreadsheet can hold.
        if (!std::isfinite(number))
            return Cell::fromError(QStringLiteral("#NUM!"));
        if (xf >= 0 && xf < m_dateXf.size() && m_dateXf.at(xf)) {
            const QDate date = dateFromSerial(number + m_serialOffset);
            if (date.isValid())
                return Cell::fromDate(date);
        }
        return Cell::fromNumber(number);
    }

    static Cell textCell(const QString &text)
    {
        return text.isEmpty() ? Cell() : Cell::fromText(text);
    }

    void readSheet(quint32 offset, Sheet &sheet, qint64 *budget)
    {
        if (qint64(offset) >= m_stream.size())
            damaged(QStringLiteral("sheet beyond the end of the workbook"));
        Records records(m_stream, offset);
        Record record;
        if (!records.next(&record) || record.type != BeginOfFile)
            damaged(QStringLiteral("no sheet start"));
        int depth = 1;
        // A formula whose text result follows in the next STRING record.
        int pendingRow = -1;
        int pendingColumn = -1;
        const auto cellAddress = [&](int minimum, int *row, int *column, int *xf) {
            if (record.size < minimum)
                damaged(QStringLiteral("short cell record"));
            *row = u16(record.body);
            *column = u16(record.body + 2);
            *xf = u16(record.body + 4);
        };
        while (depth > 0) {
            const qint64 start = records.position();
            if (!records.next(&record))
                damaged(QStringLiteral("sheet \"%1\" cut short").arg(sheet.name()));
            *budget -= records.position() - start;
            if (*budget < 0)
                damaged(QStringLiteral("sheets overlap"));
            if (record.type == BeginOfFile) {
                ++depth; // a chart inside the sheet
                continue;
            }
            if (record.type == EndOfFile) {
                --depth;
                continue;
            }
            if (depth > 1)
                continue;
            if (pendingRow >= 0 && record.type != StringResult && record.type != 0x04BC
                && record.type != 0x0221 && record.type != 0x0236) {
                damaged(QStringLiteral("formula text missing at %1")
                            .arg(Sheet::reference(pendingRow, pendingColumn)));
            }
            int row = 0;
            int column = 0;
            int xf = 0;
            switch (record.type) {
            case Number:
                cellAddress(14, &row, &column, &xf);
                put(sheet, row, column, numberCell(xf, f64(record.body + 6)));
                break;
            case Rk:
                cellAddress(10, &row, &column, &xf);
                put(sheet, row, column, numberCell(xf, rkValue(u32(record.body + 6))));
                break;
            case MulRk: {
                cellAddress(6, &row, &column, &xf);
                const int count = (record.size - 6) / 6;
                for (int i = 0; i < count; ++i) {
                    const char *p = record.body + 4 + 6 * i;
                    put(sheet, row, column + i, numberCell(u16(p), rkValue(u32(p + 2))));
                }
                break;
            }
            case LabelSst: {
                cellAddress(10, &row, &column, &xf);
                const quint32 index = u32(record.body + 6);
                if (index >= quint32(m_strings.size()))
                    damaged(QStringLiteral("unreadable cell %1").arg(Sheet::reference(row, column)));
                put(sheet, row, column, textCell(m_strings.at(qsizetype(index))));
                break;
            }
            case Label:
            case RichString:
                cellAddress(8, &row, &column, &xf);
                put(sheet, row, column,
                    textCell(labelText(record, 6, m_biff8 ? records.continues()
                                                          : QList<QByteArrayView>())));
                break;
            case BoolErr:
                cellAddress(8, &row, &column, &xf);
                if (record.body[7])
                    put(sheet, row, column, Cell::fromError(errorText(quint8(record.body[6]))));
                else
                    put(sheet, row, column,
                        Cell::fromText(record.body[6] ? QStringLiteral("True")
                                                      : QStringLiteral("False")));
                break;
            case Formula: {
                cellAddress(20, &row, &column, &xf);
                const char *value = record.body + 6;
                if (u16(value + 6) != 0xFFFF) {
                    put(sheet, row, column, numberCell(xf, f64(value)));
                    break;
                }
                switch (quint8(value[0])) {
                case 0: // text, in the STRING record that follows
                    pendingRow = row;
                    pendingColumn = column;
                    break;
                case 1:
                    put(sheet, row, column,
                        Cell::fromText(value[2] ? QStringLiteral("True") : QStringLiteral("False")));
                    break;
                case 2:
                    put(sheet, row, column, Cell::fromError(errorText(quint8(value[2]))));
                    break;
                default: // an empty text
                    put(sheet, row, column, Cell());
                    break;
                }
                break;
            }
            case StringResult:
                if (pendingRow >= 0) {
                    put(sheet, pendingRow, pendingColumn,
                        textCell(labelText(record, 0, m_biff8 ? records.continues()
                                                              : QList<QByteArrayView>())));
                    pendingRow = -1;
                }
                break;
            default:
                break;
            }
        }
        if (pendingRow >= 0)
            damaged(QStringLiteral("formula text missing at %1")
                        .arg(Sheet::reference(pendingRow, pendingColumn)));
    }

    const QByteArray &m_stream;
    bool m_biff8 = false;
    Encoding m_codePage;
    double m_serialOffset = 0;
    QList<bool> m_dateXf;
    QStringList m_strings;
    QList<SheetEntry> m_sheets;
    qint64 m_cellCount = 0;
};

} // namespace

Workbook Workbook::fromXlsData(const QByteArray &data)
{
    if (data.size() > maxFileSize)
        throw Error(QStringLiteral("too large (%1 bytes, at most %2)").arg(data.size()).arg(maxFileSize),
                    Error::Kind::TooLarge);
    const CompoundFile file(data);
    // An .xlsx saved with a password is a compound file holding the encrypted package.
    if (file.hasStream(QStringLiteral("EncryptedPackage")))
        throw Error(QStringLiteral("the workbook is encrypted with a password"),
                    Error::Kind::Protected);
    const QByteArray stream = file.stream({QStringLiteral("Workbook"), QStringLiteral("Book")});
    if (stream.isEmpty())
        throw Error(QStringLiteral("not an .xls workbook (no workbook stream)"),
                    Error::Kind::NotSpreadsheet);
    return BookReader(stream).read();
}

Workbook Workbook::readXls(const QString &fileName)
{
    const QByteArray data = readWholeFile(fileName, maxFileSize);
    try {
        return fromXlsData(data);
    } catch (const Error &error) {
        throw Error(fileName, error);
    }
}

} // namespace office
