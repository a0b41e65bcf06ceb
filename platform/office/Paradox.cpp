// Paradox tables through pxlib. Text is converted by ourselves (iconv) and cut to the field
// size, because pxlib stores an empty field, silently, for a text it cannot convert or that
// is too long. Files read are checked before pxlib sees them.
#include "platform/office/Paradox.h"

#include "platform/office/Cell.h"
#include "platform/office/Error.h"
#include "platform/office/FileData.h"
#include "platform/office/Isolated.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>

extern "C" {
#include <paradox.h>
}

namespace office {

namespace {

// Difference between a Julian day number and the day count stored in a date field, subtracted on
// writing and added on reading. 1 January 2000 is Julian day 2451545 and is stored as 730120.
constexpr long julianOffset = 1721425;
// Bounds the file read, the table built in memory and, doubled, what the reading child may send
// back.
constexpr qint64 maxTableFileSize = 256 * 1024 * 1024;
// pxlib reads a sound table of this size in well under a second; a damaged encrypted one
// can keep it looping.
constexpr int readTimeoutMs = 10 * 1000;

char typeCode(ParadoxType type)
{
    switch (type) {
    case ParadoxType::Alpha:
        return pxfAlpha;
    case ParadoxType::Short:
        return pxfShort;
    case ParadoxType::Long:
        return pxfLong;
    case ParadoxType::Number:
        return pxfNumber;
    case ParadoxType::Date:
        return pxfDate;
    }
    return pxfAlpha;
}

// The offsets, the record size and the lengths given to pxlib all come from here, so they agree. A
// field's own size is used for Alpha and ignored for the other types.
int storageSize(const ParadoxField &field)
{
    switch (field.type) {
    case ParadoxType::Alpha:
        return field.size;
    case ParadoxType::Short:
        return 2;
    case ParadoxType::Long:
    case ParadoxType::Date:
        return 4;
    case ParadoxType::Number:
        return 8;
    }
    return 0;
}

// 1252 gives "CP1252", a name in the form iconv takes.
QByteArray codePageName(int codePage)
{
    return "CP" + QByteArray::number(codePage);
}

// iconv over a whole text; characters the target lacks are transliterated or become '?'.
QByteArray convert(const QByteArray &input, const QByteArray &from, const QByteArray &to)
{
    iconv_t cd = iconv_open((to + "//TRANSLIT").constData(), from.constData());
    if (cd == iconv_t(-1))
        throw Error(QStringLiteral("Code page conversion %1 to %2 is not available")
                        .arg(QString::fromLatin1(from), QString::fromLatin1(to)));
    QByteArray output;
    // iconv wants a pointer to writable input, so it works on a copy of its own.
    QByteArray in = input;
    char *inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char buffer[1024];
    // Each round starts with an empty buffer. E2BIG means that it filled up, and the next round
    // goes on where iconv stopped; other failures consume one byte, so the loop ends. Empty input
    // runs no round and just tests that the conversion exists.
    while (inLeft > 0) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        output.append(buffer, qsizetype(sizeof buffer - outLeft));
        if (result == size_t(-1) && errno != E2BIG) {
            // An unconvertible or broken sequence: skip one byte and mark it.
            output.append('?');
            ++inPtr;
            --inLeft;
        }
    }
    iconv_close(cd);
    return output;
}

// Receives pxlib's last error text, which ParadoxWriter::Private::failure adds in brackets to its
// own message.
struct Handler
{
    QString lastError;
};

void onPxError(pxdoc_t *, int type, const char *message, void *data)
{
    // Warnings are left out, so they cannot replace the text of a real error.
    if (type != PX_Warning && data)
        static_cast<Handler *>(data)->lastError = QString::fromUtf8(message);
}

// pxlib reads back the chain of data blocks for every record it appends: on a file that is a
// seek and a read in the kernel each time, seconds for a few hundred rows. The table is built
// in memory behind a stdio stream and written to its file once complete.
struct MemoryFile
{
    QByteArray data;
    // One position shared by reads, writes and seeks, as in a real file.
    qint64 pos = 0;
    // Set by memoryClose, so that releaseStream does not close the stream a second time.
    bool closed = false;
};

ssize_t memoryRead(void *cookie, char *buffer, size_t size)
{
    auto *m = static_cast<MemoryFile *>(cookie);
    // After a seek past the end the difference is negative; that returns 0, which stdio takes as
    // the end of the file.
    const qint64 n = std::min<qint64>(qint64(size), m->data.size() - m->pos);
    if (n <= 0)
        return 0;
    memcpy(buffer, m->data.constData() + m->pos, size_t(n));
    m->pos += n;
    return ssize_t(n);
}

ssize_t memoryWrite(void *cookie, const char *buffer, size_t size)
{
    auto *m = static_cast<MemoryFile *>(cookie);
    const qint64 end = m->pos + qint64(size);
    if (end > maxTableFileSize)
        return -1;
    // A seek may have gone past the end. With 40 bytes held and pos at 100, writing 10 bytes first
    // grows data to 110 with zeros, so bytes 40 to 99 read as zero, as they would in a file.
    if (end > m->data.size())
        m->data.append(QByteArray(end - m->data.size(), '\0'));
    memcpy(m->data.data() + m->pos, buffer, size);
    m->pos = end;
    return ssize_t(size);
}

int memorySeek(void *cookie, off64_t *offset, int whence)
{
    auto *m = static_cast<MemoryFile *>(cookie);
    // The offset counts from the start, the current position or the end of the data. Going past
    // the end is allowed up to the size limit and does not grow the data; the next write does.
    const qint64 base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : m->data.size();
    const qint64 to = base + qint64(*offset);
    if (to < 0 || to > maxTableFileSize)
        return -1;
    // The new position is also put back into offset, where fopencookie expects to find it.
    m->pos = to;
    *offset = off64_t(to);
    return 0;
}

int memoryClose(void *cookie)
{
    // The bytes stay in memory after the stream is gone, because ParadoxWriter::close still has to
    // write them to the file.
    static_cast<MemoryFile *>(cookie)->closed = true;
    return 0;
}

// The order matters: PX_close still works on the document that PX_delete frees.
struct DocDeleter
{
    void operator()(pxdoc_t *px) const
    {
        PX_close(px);
        PX_delete(px);
    }
};

} // namespace

// ---------------------------------------------------------------------------------------

struct ParadoxWriter::Private
{
    QString fileName;
    QList<ParadoxField> fields;
    // The byte where each field starts in the record, under the same index as in fields.
    QList<int> offsets;
    int recordSize = 0;
    // The iconv name of the table's code page, used to convert Alpha values.
    QByteArray encoding;
    // pxlib keeps the address of handler and stdio that of memory, so both must stay in place
    // while px and stream live.
    Handler handler;
    MemoryFile memory;
    FILE *stream = nullptr;
    // Null once the table is closed or could not be created; appendRow and close test it.
    std::unique_ptr<pxdoc_t, DocDeleter> px;
    int rows = 0;

    ~Private()
    {
        // The document goes first because closing it may still use the stream, the memory behind
        // it and the handler.
        px.reset();
        releaseStream();
    }
    // pxlib may close the stream itself; the close function tells.
    void releaseStream()
    {
        // fclose hands what stdio still buffers to memoryWrite, so memory.data is complete only
        // after this. A stream that pxlib has closed is already freed and must not be touched.
        if (stream && !memory.closed)
            fclose(stream);
        stream = nullptr;
    }

    // Returns the error instead of throwing it, so that the throw stays visible at the place of
    // the failure.
    Error failure(const QString &what) const
    {
        QString message = QStringLiteral("%1: %2").arg(fileName, what);
        if (!handler.lastError.isEmpty())
            message += QStringLiteral(" (%1)").arg(handler.lastError);
        return Error(message);
    }

    // Stores one value at its field's offset. The record must come in zero-filled, because empty
    // values write nothing.
    void put(char *record, int index, const QVariant &value);
};

// The fields and the code page are checked before the file is opened, so a refused layout leaves
// an existing file untouched.
ParadoxWriter::ParadoxWriter(const QString &fileName, const QList<ParadoxField> &fields,
                             const ParadoxOptions &options)
    : d(new Private)
{
    d->fileName = fileName;
    d->fields = fields;
    d->encoding = codePageName(options.codePage);
    if (fields.isEmpty() || fields.size() > 255)
        throw d->failure(QStringLiteral("a table needs 1 to 255 fields"));
    for (const ParadoxField &field : fields) {
        const QByteArray name = field.name.toLatin1();
        // toLatin1 replaces characters it cannot hold, so a name that does not survive the way
        // there and back is refused. The length limit counts Latin-1 bytes, one per character.
        if (name.isEmpty() || name.size() > 25 || field.name != QString::fromLatin1(name))
            throw d->failure(QStringLiteral("invalid field name \"%1\"").arg(field.name));
        if (field.type == ParadoxType::Alpha && (field.size < 1 || field.size > 255))
            throw d->failure(QStringLiteral("invalid size of field \"%1\"").arg(field.name));
        // Fields follow each other without gaps: Alpha 12, Alpha 6 and a Date start at 0, 12 and
        // 18 and make a record of 22 bytes.
        d->offsets.append(d->recordSize);
        d->recordSize += storageSize(field);
    }
    if (d->recordSize > 4000)
        throw d->failure(QStringLiteral("record too large"));
    convert(QByteArray(), "UTF-8", d->encoding); // an unknown code page fails here

    // A static local is initialised once per process, even with several threads, so PX_boot does
    // not run again for later writers.
    static const bool booted = [] {
        PX_boot();
        return true;
    }();
    Q_UNUSED(booted);
    // The handler's address comes back to onPxError as its data argument.
    d->px.reset(PX_new3(onPxError, nullptr, nullptr, nullptr, &d->handler));
    if (!d->px)
        throw d->failure(QStringLiteral("cannot start pxlib"));
    pxdoc_t *px = d->px.get();
    // pxlib frees the field array and names with the document it created.
    auto *pxFields = static_cast<pxfield_t *>(
        px->malloc(px, sizeof(pxfield_t) * size_t(fields.size()), "fields"));
    // PX_strdup copies each name into memory of the document, since the temporary Latin-1 bytes
    // vanish at the end of the statement.
    for (int i = 0; i < fields.size(); ++i) {
        pxFields[i].px_fname = PX_strdup(px, fields.at(i).name.toLatin1().constData());
        pxFields[i].px_ftype = typeCode(fields.at(i).type);
        pxFields[i].px_flen = storageSize(fields.at(i));
        pxFields[i].px_fdc = 0;
    }
    // The file is made (and an old one emptied) now, so that a folder that cannot take it
    // fails here; its content is written by close().
    QFile file(fileName);
    // The file is closed again below without content: pxlib gets the memory stream, opened for
    // reading too because it reads back what it wrote.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        d->stream = nullptr;
    else
        d->stream = fopencookie(&d->memory, "w+",
                                {memoryRead, memoryWrite, memorySeek, memoryClose});
    file.close();
    // A file that did not open leaves stream null, which ends here before PX_create_fp is called.
    if (!d->stream
        || PX_create_fp(px, pxFields, int(fields.size()), d->stream, pxfFileTypNonIndexDB)
               < 0) {
        // pxlib takes the fields over only with a created file.
        for (int i = 0; i < fields.size(); ++i)
            px->free(px, pxFields[i].px_fname);
        px->free(px, pxFields);
        d->px.reset();
        throw d->failure(QStringLiteral("cannot create the table"));
    }
    PX_set_parameter(px, "tablename", QFileInfo(fileName).fileName().toLatin1().constData());
    // A float holds whole numbers up to 16777216 exactly, so a code page number such as 1252 is
    // not changed by the cast.
    if (PX_set_value(px, "codepage", float(options.codePage)) < 0)
        throw d->failure(QStringLiteral("cannot set the code page"));
    if (!options.password.isEmpty()
        && PX_set_parameter(px, "password", options.password.toLatin1().constData()) < 0)
        throw d->failure(QStringLiteral("cannot set the table password"));
}

ParadoxWriter::~ParadoxWriter()
{
    // An exception leaving a destructor would end the program. A caller that must know whether the
    // file was written calls close() itself; px is null after that, so this call returns at once,
    // even if the first one failed.
    try {
        close();
    } catch (const Error &) {
        // A destructor reports nothing; close() says why.
    }
}

void ParadoxWriter::Private::put(char *record, int index, const QVariant &value)
{
    // The zero bytes already in the record mean an empty field, as decodeInteger and decodeNumber
    // read them.
    if (value.isNull())
        return;
    const ParadoxField &field = fields.at(index);
    char *data = record + offsets.at(index);
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = isText ? value.toString().trimmed() : QString();
    // Blank text counts as empty for every type, so "  " in a number or date field is not refused.
    if (isText && text.isEmpty())
        return;
    const auto bad = [&] {
        return failure(QStringLiteral("value \"%1\" does not fit field %2")
                           .arg(value.toString(), field.name));
    };
    switch (field.type) {
    case ParadoxType::Alpha: {
        // Cut after the conversion, because the field size counts bytes of the code page. Twelve
        // "é" take 24 bytes in UTF-8 but 12 in CP1252, so they fit a field of size 12.
        const QByteArray bytes
            = convert(value.toString().toUtf8(), "UTF-8", encoding).left(field.size);
        memcpy(data, bytes.constData(), size_t(bytes.size()));
        return;
    }
    case ParadoxType::Short:
    case ParadoxType::Long: {
        bool ok = true;
        qlonglong number = 0;
        if (isText) {
            const auto parsed = parseNumber(text);
            // Text must hold a whole number: 12.5 becomes 12 in the cast, is no longer equal and
            // is refused.
            ok = parsed && *parsed == qlonglong(*parsed);
            number = ok ? qlonglong(*parsed) : 0;
        } else {
            number = value.toLongLong(&ok);
        }
        // The range is symmetric on purpose of the format: -32768 with its sign bit flipped would
        // be two zero bytes, which read back as empty. The same holds for the lowest Long value.
        const qlonglong limit = field.type == ParadoxType::Short ? 32767 : 2147483647;
        if (!ok || number > limit || number < -limit)
            throw bad();
        if (field.type == ParadoxType::Short)
            PX_put_data_short(px.get(), data, 2, short(number));
        else
            PX_put_data_long(px.get(), data, 4, int(number));
        return;
    }
    case ParadoxType::Number: {
        bool ok = true;
        double number = 0;
        if (isText) {
            const auto parsed = parseNumber(text);
            // Text that is no number is refused here; unlike for Short and Long, fractions pass
            // and no range is tested.
            ok = parsed.has_value();
            number = parsed.value_or(0);
        } else {
            number = value.toDouble(&ok);
        }
        if (!ok)
            throw bad();
        PX_put_data_double(px.get(), data, 8, number);
        return;
    }
    case ParadoxType::Date: {
        const QDate date = isText ? parseDate(text) : value.toDate();
        // QDate also knows years before 1. Refusing them keeps the stored count at 1 or more,
        // since 1 January of year 1 gives 1 and 0 would mean an empty field.
        if (!date.isValid() || date.year() < 1)
            throw bad();
        const long days = PX_GregorianToSdn(date.year(), date.month(), date.day()) - julianOffset;
        PX_put_data_long(px.get(), data, 4, int(days));
        return;
    }
    }
}

void ParadoxWriter::appendRow(const QVariantList &values)
{
    if (!d->px)
        throw d->failure(QStringLiteral("the table is closed"));
    if (values.size() > d->fields.size())
        throw d->failure(QStringLiteral("more values than fields"));
    // Values may be fewer than the fields; the fields left over keep their zero bytes and are
    // stored empty.
    QByteArray record(d->recordSize, '\0');
    for (int i = 0; i < values.size(); ++i)
        d->put(record.data(), i, values.at(i));
    // The record is complete before pxlib sees it, so a value that does not fit throws from put
    // without adding a row.
    if (PX_put_record(d->px.get(), record.data()) < 0)
        throw d->failure(QStringLiteral("cannot append a row"));
    ++d->rows;
}

// Puts named values in field order and leaves the rest to appendRow. Names match regardless of
// case, fields that are not named stay empty, and an unknown name is refused before anything is
// written.
void ParadoxWriter::append(const QHash<QString, QVariant> &values)
{
    // Starts as one null value per field.
    QVariantList row(d->fields.size());
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        int index = -1;
        for (int i = 0; i < d->fields.size() && index < 0; ++i) {
            if (d->fields.at(i).name.compare(it.key(), Qt::CaseInsensitive) == 0)
                index = i;
        }
        if (index < 0)
            throw d->failure(QStringLiteral("no field \"%1\"").arg(it.key()));
        row[index] = it.value();
    }
    appendRow(row);
}

int ParadoxWriter::rowCount() const
{
    return d->rows;
}

// Completes the table and writes it out; calling it again does nothing. The steps depend on each
// other: ending the document lets pxlib finish the table, closing the stream flushes it into
// memory.data, and only then can those bytes go to the file.
void ParadoxWriter::close()
{
    if (!d->px)
        return;
    d->px.reset();
    d->releaseStream();
    QFile file(d->fileName);
    // QFile buffers writes, so an error such as a full disk may show up only at flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(d->memory.data) != d->memory.data.size() || !file.flush())
        throw Error(QStringLiteral("%1: cannot write the table (%2)")
                        .arg(d->fileName, file.errorString()),
                    Error::Kind::Unwritable);
}

// ---------------------------------------------------------------------------------------

namespace {

quint16 le16(const QByteArray &data, int offset)
{
    // The casts to quint8 keep bytes from 0x80 up from turning negative: 0x34 0x12 gives 0x1234.
    // The caller must have checked that both bytes lie within the data.
    return quint16(quint8(data.at(offset)) | (quint8(data.at(offset + 1)) << 8));
}

quint32 le32(const QByteArray &data, int offset)
{
    return quint32(le16(data, offset)) | (quint32(le16(data, offset + 2)) << 16);
}

// Paradox 4 and later .DB layout of the header, enough to refuse what pxlib would trust.
void checkHeader(const QByteArray &data)
{
    const auto bad = [](const QString &why) {
        return Error(QStringLiteral("not a valid Paradox table: %1").arg(why));
    };
    // The fixed header fields read below end before 0x78, where the list of field types and sizes
    // starts, so these reads stay within the data.
    if (data.size() < 0x78)
        throw bad(QStringLiteral("file too short"));
    const int recordSize = le16(data, 0x00);
    const int headerSize = le16(data, 0x02);
    const int fileType = quint8(data.at(0x04));
    const int maxTableSize = quint8(data.at(0x05));
    const quint32 records = le32(data, 0x06);
    const int fileBlocks = le16(data, 0x0C);
    const int numFields = le16(data, 0x21);
    const int version = quint8(data.at(0x39));
    if (fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB)
        throw bad(QStringLiteral("not a data table"));
    if (version < 5 || version > 12)
        throw bad(QStringLiteral("unsupported version"));
    if (maxTableSize < 1 || maxTableSize > 32)
        throw bad(QStringLiteral("invalid block size"));
    // The header gives the block size in units of 1024 bytes: 2 means 2048.
    const int blockSize = maxTableSize * 0x400;
    if (numFields < 1 || numFields > 255)
        throw bad(QStringLiteral("invalid field count"));
    // Two bytes per field follow at 0x78. Testing this before the loop keeps its reads inside the
    // header, and the header inside the data.
    if (headerSize < 0x78 + 2 * numFields || headerSize > data.size() || headerSize % 0x800)
        throw bad(QStringLiteral("invalid header size"));
    // A block starts with 6 bytes of its own, and at least one record must fit behind them.
    if (recordSize < 1 || recordSize > blockSize - 6)
        throw bad(QStringLiteral("invalid record size"));
    int sum = 0;
    for (int i = 0; i < numFields; ++i) {
        const int type = quint8(data.at(0x78 + 2 * i));
        const int length = quint8(data.at(0x78 + 2 * i + 1));
        // The types other than Alpha have a fixed width, which the decoding relies on: it reads 2,
        // 4 or 8 bytes whatever the length says.
        if (length < 1)
            throw bad(QStringLiteral("field %1 has no size").arg(i + 1));
        switch (type) {
        case pxfAlpha:
            break;
        case pxfShort:
            if (length != 2)
                throw bad(QStringLiteral("field %1 has a wrong size").arg(i + 1));
            break;
        case pxfDate:
        case pxfLong:
        case pxfAutoInc:
            if (length != 4)
                throw bad(QStringLiteral("field %1 has a wrong size").arg(i + 1));
            break;
        case pxfNumber:
        case pxfCurrency:
            if (length != 8)
                throw bad(QStringLiteral("field %1 has a wrong size").arg(i + 1));
            break;
        default:
            throw bad(QStringLiteral("field %1 has an unsupported type").arg(i + 1));
        }
        sum += length;
    }
    // Field offsets are sums of these lengths, so an equal total keeps each field inside its
    // record.
    if (sum != recordSize)
        throw bad(QStringLiteral("field sizes do not add up to the record size"));
    // Once this holds, a block numbered 1 to fileBlocks lies wholly inside the data, and the walk
    // below can read its head.
    if (qint64(headerSize) + qint64(fileBlocks) * blockSize > data.size())
        throw bad(QStringLiteral("file shorter than its blocks"));
    // With blocks of 2048 bytes and records of 22, (2048 - 6) / 22 gives 92 rows per block, so 3
    // blocks hold at most 276.
    const qint64 perBlock = (blockSize - 6) / recordSize;
    if (records > quint64(fileBlocks) * perBlock)
        throw bad(QStringLiteral("more rows than its blocks hold"));

    // The chain of data blocks, which pxlib follows without looking for loops. Encrypted
    // blocks cannot be checked here; pxlib reads them in a child process under a timeout.
    const bool encrypted = le32(data, 0x5C) != 0;
    if (encrypted)
        return;
    // Blocks are numbered from 1, so the list has one entry more than there are blocks and entry 0
    // stays unused.
    QList<bool> visited(fileBlocks + 1, false);
    quint64 counted = 0;
    // Starts at the first block named in the header and follows each block's link until 0. A block
    // met twice is refused, so the walk takes at most fileBlocks steps.
    for (int block = le16(data, 0x0E); block != 0;) {
        if (block > fileBlocks || visited.at(block))
            throw bad(QStringLiteral("broken chain of blocks"));
        visited[block] = true;
        // Block 1 follows the header directly.
        const qint64 offset = headerSize + qint64(block - 1) * blockSize;
        const int next = le16(data, int(offset));
        // The offset of the block's last record, counted from behind the 6 bytes. With records of
        // 22 bytes, 44 means 3 rows, and -22 means an empty block.
        const int lastOffset = qint16(le16(data, int(offset) + 4));
        // The first test keeps the sum from going negative, the second asks for a whole number of
        // records, and the third keeps the last one inside the block.
        if (lastOffset < -recordSize || (lastOffset + recordSize) % recordSize != 0
            || lastOffset + recordSize > blockSize - 6)
            throw bad(QStringLiteral("damaged block %1").arg(block));
        counted += quint64((lastOffset + recordSize) / recordSize);
        block = next;
    }
    if (counted != records)
        throw bad(QStringLiteral("row count does not match the blocks"));
}

} // namespace

// Returns the first field with that name, regardless of case, or -1 when there is none.
int ParadoxTable::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

namespace {

// --- child side: pxlib and plain C only -----------------------------------------------------

struct Stream
{
    int fd;
    // Turns false at the first failed write and stays so; later calls then send nothing, and the
    // row loop in streamTable stops.
    bool ok = true;

    void bytes(const void *data, size_t size) { ok = ok && writeAll(fd, data, size); }
    template<typename T>
    void value(T v) { bytes(&v, sizeof v); }
    void text(const char *s, size_t limit)
    {
        // strnlen stops at the limit even without a terminator, and a null pointer becomes an
        // empty text. The length goes first, as Reader::text expects it.
        const quint32 length = s ? quint32(strnlen(s, limit)) : 0;
        value(length);
        bytes(s ? s : "", length);
    }
};

void onChildError(pxdoc_t *, int type, const char *message, void *data)
{
    // Cuts the message to the 256 bytes of lastError in streamTable, terminator included.
    if (type != PX_Warning && data && message)
        snprintf(static_cast<char *>(data), 256, "%s", message);
}

// Sends the table as tagged messages: 'H' with code page, encryption flag, record size, field
// count and each field's type, size and name; then 'R' with the raw record for each row. 'E' with
// a text reports a failure and ends the stream. readParadoxData takes the values in the same order
// and widths, so the two must change together.
void streamTable(char *data, size_t size, int fd)
{
    Stream out{fd};
    char lastError[256] = "";
    const auto fail = [&](const char *what) {
        out.value('E');
        // pxlib's own message is preferred when there is one. Rows may already have been sent; the
        // parent drops them when it meets the 'E'.
        out.text(lastError[0] ? lastError : what, sizeof lastError);
    };
    // Opens the bytes in memory as a stream, so the child reads exactly what checkHeader has seen.
    FILE *stream = fmemopen(data, size, "rb");
    pxdoc_t *px = PX_new3(onChildError, nullptr, nullptr, nullptr, lastError);
    if (!stream || !px) {
        fail("cannot start pxlib");
        return;
    }
    // The child ends right after: nothing is freed, so a failed open cannot free twice.
    if (PX_open_fp(px, stream) < 0) {
        fail("unreadable header");
        return;
    }
    const int numFields = PX_get_num_fields(px);
    const pxfield_t *fields = PX_get_fields(px);
    const int recordSize = px->px_head->px_recordsize;
    out.value('H');
    out.value(qint32(px->px_head->px_doscodepage));
    out.value(quint8(px->px_head->px_encryption != 0));
    out.value(qint32(recordSize));
    out.value(qint32(numFields));
    for (int i = 0; i < numFields; ++i) {
        out.value(qint8(fields[i].px_ftype));
        out.value(qint32(fields[i].px_flen));
        out.text(fields[i].px_fname, 256);
    }
    const int records = PX_get_num_records(px);
    char *record = static_cast<char *>(calloc(size_t(recordSize), 1));
    // A parent that no longer reads ends the loop through out.ok.
    for (int r = 0; r < records && out.ok; ++r) {
        if (!PX_get_record(px, r, record)) {
            fail("unreadable row");
            return;
        }
        out.value('R');
        out.bytes(record, size_t(recordSize));
    }
}

// --- parent side ------------------------------------------------------------------------------

class Reader
{
public:
    explicit Reader(const QByteArray &data)
        : m_data(data)
    {
    }

    bool atEnd() const { return m_pos >= m_data.size(); }

    template<typename T>
    T value()
    {
        // Values lie unaligned in the stream, so they are copied rather than read through a cast
        // pointer. Both processes run the same program, so widths and byte order agree.
        T v;
        memcpy(&v, take(sizeof v), sizeof v);
        return v;
    }

    const char *take(size_t size)
    {
        // Tested before moving, so the position never passes the end and a cut message throws. The
        // pointer returned leads into the stream and has no terminator behind it.
        if (m_pos + qint64(size) > m_data.size())
            throw Error(QStringLiteral("damaged Paradox table (incomplete read)"));
        const char *p = m_data.constData() + m_pos;
        m_pos += qsizetype(size);
        return p;
    }

    QByteArray text()
    {
        const quint32 length = value<quint32>();
        return QByteArray(take(length), qsizetype(length));
    }

private:
    // A reference, not a copy: the bytes must outlive the reader and the pointers that take
    // returns.
    const QByteArray &m_data;
    qsizetype m_pos = 0;
};

// Paradox stores numbers big-endian with the sign bit flipped (negative numbers of type N
// have all bits inverted), so that byte order sorts; all zero bytes mean an empty field.
QVariant decodeInteger(const char *field, int length)
{
    quint64 raw = 0;
    bool empty = true;
    for (int i = 0; i < length; ++i) {
        // Collects the bytes from the highest down. For a Short, 80 05 gives 0x8005; flipping the
        // sign bit leaves 5. 7F FB becomes 0xFFFB, whose sign bit is set, so 65536 is subtracted
        // and -5 remains.
        raw = (raw << 8) | quint8(field[i]);
        empty = empty && field[i] == 0;
    }
    // A stored zero has its sign bit flipped, as in 80 00, and so differs from an empty field.
    if (empty)
        return {};
    const quint64 sign = quint64(1) << (8 * length - 1);
    const quint64 flipped = raw ^ sign;
    const qint64 value = (flipped & sign) ? qint64(flipped) - qint64(sign << 1) : qint64(flipped);
    return int(value);
}

QVariant decodeNumber(const char *field)
{
    quint8 bytes[8];
    bool empty = true;
    for (int i = 0; i < 8; ++i) {
        bytes[i] = quint8(field[i]);
        empty = empty && bytes[i] == 0;
    }
    if (empty)
        return {};
    // 1.5 is 3F F8 followed by zeros and is stored as BF F8, so clearing the top bit restores it.
    // -1.5 is stored as 40 07 followed by FF bytes; with the top bit clear, inverting all bytes
    // gives back BF F8 and zeros.
    if (bytes[0] & 0x80) {
        bytes[0] &= 0x7F;
    } else {
        for (quint8 &b : bytes)
            b = quint8(~b);
    }
    // Shifting builds the number the same way on any byte order; memcpy then takes these bits as a
    // double.
    quint64 bits = 0;
    for (quint8 b : bytes)
        bits = (bits << 8) | b;
    double value = 0;
    memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

// Checks the header, lets a child read the table, then decodes the messages it sent. A failure on
// the way throws, so a caller never gets part of the rows.
ParadoxTable readParadoxData(const QByteArray &data)
{
    checkHeader(data);
    // pxlib frees twice when a damaged header fails to open (found by fuzzing): it reads in a
    // child process, which sends back the layout and the decrypted rows.
    QByteArray copy = data;
    const QByteArray stream = runIsolated(
        [&copy](int fd) { streamTable(copy.data(), size_t(copy.size()), fd); },
        QStringLiteral("Paradox table"), readTimeoutMs, maxTableFileSize * 2);

    Reader in(stream);
    ParadoxTable table;
    QList<int> offsets;
    QList<char> types;
    int recordSize = 0;
    bool haveHeader = false;
    QByteArray encoding;
    while (!in.atEnd()) {
        const char record = in.value<char>();
        if (record == 'E')
            throw Error(QStringLiteral("damaged Paradox table (%1)")
                            .arg(QString::fromUtf8(in.text())));
        // The layout must come once and before the rows: a second 'H', or an 'R' ahead of it,
        // falls through to the last branch and is refused.
        if (record == 'H' && !haveHeader) {
            haveHeader = true;
            table.codePage = in.value<qint32>();
            table.encrypted = in.value<quint8>() != 0;
            recordSize = in.value<qint32>();
            const int numFields = in.value<qint32>();
            // These numbers come from the child, so they are bounded again before they serve as
            // loop counts and lengths.
            if (numFields < 1 || numFields > 255 || recordSize < 1 || recordSize > 65536)
                throw Error(QStringLiteral("not a valid Paradox table: inconsistent layout"));
            int offset = 0;
            for (int i = 0; i < numFields; ++i) {
                const char type = in.value<qint8>();
                const int length = in.value<qint32>();
                ParadoxField field;
                field.name = QString::fromLatin1(in.text());
                const auto expect = [&](int size) {
                    if (length != size)
                        throw Error(QStringLiteral("not a valid Paradox table: field %1 has a "
                                                   "wrong size").arg(field.name));
                };
                switch (type) {
                case pxfAlpha:
                    field.type = ParadoxType::Alpha;
                    field.size = length;
                    // The length is outside 1 to 255 here and so cannot be 1, which makes expect
                    // throw its message.
                    if (length < 1 || length > 255)
                        expect(1);
                    break;
                case pxfShort:
                    field.type = ParadoxType::Short;
                    expect(2);
                    break;
                case pxfLong:
                case pxfAutoInc:
                    field.type = ParadoxType::Long;
                    expect(4);
                    break;
                case pxfNumber:
                case pxfCurrency:
                    field.type = ParadoxType::Number;
                    expect(8);
                    break;
                case pxfDate:
                    field.type = ParadoxType::Date;
                    expect(4);
                    break;
                default:
                    throw Error(QStringLiteral("unsupported field type in the table"));
                }
                table.fields.append(field);
                offsets.append(offset);
                types.append(type);
                offset += length;
            }
            // Rows are taken in pieces of recordSize, so the fields must fill the record exactly
            // for the offsets to hold.
            if (offset != recordSize)
                throw Error(QStringLiteral("not a valid Paradox table: inconsistent fields"));
            // A code page that iconv does not know is read as CP1252, while table.codePage keeps
            // the number from the file.
            encoding = codePageName(table.codePage);
            if (iconv_t cd = iconv_open("UTF-8", encoding.constData()); cd == iconv_t(-1))
                encoding = "CP1252";
            else
                iconv_close(cd);
        } else if (record == 'R' && haveHeader) {
            const char *raw = in.take(size_t(recordSize));
            QVariantList row;
            for (int i = 0; i < table.fields.size(); ++i) {
                const char *field = raw + offsets.at(i);
                QVariant value;
                switch (types.at(i)) {
                case pxfAlpha: {
                    const int size = table.fields.at(i).size;
                    // Text that fills its field has no terminator, so strnlen stops at the field's
                    // size; shorter text ends at its first zero byte.
                    const QByteArray text(field, qsizetype(strnlen(field, size_t(size))));
                    // Empty text leaves the value null, the same as an empty number or date.
                    if (!text.isEmpty())
                        value = QString::fromUtf8(convert(text, encoding, "UTF-8"));
                    break;
                }
                case pxfShort:
                    value = decodeInteger(field, 2);
                    break;
                case pxfLong:
                case pxfAutoInc:
                    value = decodeInteger(field, 4);
                    break;
                case pxfNumber:
                case pxfCurrency:
                    value = decodeNumber(field);
                    break;
                case pxfDate: {
                    const QVariant days = decodeInteger(field, 4);
                    // Day counts outside the range give a null value instead of an error, so one
                    // odd date does not cost the whole table. 730120 plus the offset is 2451545, 1
                    // January 2000.
                    if (!days.isNull() && days.toInt() > 0 && days.toInt() < 4000000) {
                        const QDate date = QDate::fromJulianDay(days.toInt() + julianOffset);
                        if (date.isValid())
                            value = date;
                    }
                    break;
                }
                }
                // Null values are appended too, so a row's values keep the indexes of fields.
                row.append(value);
            }
            table.rows.append(row);
        } else {
            throw Error(QStringLiteral("damaged Paradox table (unexpected record)"));
        }
    }
    // An empty stream runs no round of the loop and ends here.
    if (!haveHeader)
        throw Error(QStringLiteral("damaged Paradox table (no layout)"));
    return table;
}

ParadoxTable readParadoxTable(const QString &fileName)
{
    // Outside the try block, because the errors of readWholeFile already name the file and carry
    // their own kind.
    const QByteArray data = readWholeFile(fileName, maxTableFileSize);
    try {
        return readParadoxData(data);
    } catch (const Error &error) {
        throw Error(QStringLiteral("%1: %2").arg(fileName, error.message()));
    }
}

void emptyParadoxTable(const QString &fileName, const QString &password)
{
    // The layout is read first, so a table that cannot be read throws before the writer empties
    // the file.
    const ParadoxTable table = readParadoxTable(fileName);
    ParadoxOptions options;
    // The writer refuses a code page that iconv does not know, and does so before it opens the
    // file, which then keeps its rows.
    options.codePage = table.codePage;
    options.password = password;
    // close() is called outright because the destructor would swallow a failed write. The fields
    // go back without rows.
    ParadoxWriter(fileName, table.fields, options).close();
}

} // namespace office
