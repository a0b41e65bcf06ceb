/*
 * Reads and builds zip archives held wholly in memory, using libarchive. Reading walks the
 * headers, asks a callback which regular files to unpack, and counts the bytes that really come
 * out against the limits. Writing streams each entry through a callback that appends to a byte
 * array. Smart pointers with their own deleters free the archive handles when an Error is thrown
 * midway.
 */
#include "platform/office/Zip.h"

#include "platform/office/Error.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace office {

namespace {

struct ReadDeleter
{
    void operator()(archive *a) const { archive_read_free(a); }
};
struct WriteDeleter
{
    void operator()(archive *a) const { archive_write_free(a); }
};

QString archiveError(archive *a)
{
    // The library may have no message set, hence the fallback text.
    const char *text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : QStringLiteral("damaged archive");
}

} // namespace

QHash<QString, QByteArray> readZipEntries(const QByteArray &data,
                                          bool (*wanted)(const QString &, void *),
                                          void *context, const ZipLimits &limits)
{
    std::unique_ptr<archive, ReadDeleter> a(archive_read_new());
    archive_read_support_format_zip_seekable(a.get());
    if (archive_read_open_memory(a.get(), data.constData(), size_t(data.size())) != ARCHIVE_OK)
        throw Error(QStringLiteral("Not a zip archive: %1").arg(archiveError(a.get())));

    QHash<QString, QByteArray> entries;
    qint64 total = 0;
    int count = 0;
    archive_entry *entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(a.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            throw Error(QStringLiteral("Damaged zip archive: %1").arg(archiveError(a.get())));
        // Skipped entries and folders count too, so with the default limit the 10001st header
        // throws whatever the callback wants.
        if (++count > limits.maxEntries)
            throw Error(QStringLiteral("Too many entries in the zip archive"));
        const char *path = archive_entry_pathname_utf8(entry);
        if (!path)
            path = archive_entry_pathname(entry);
        const QString name = QString::fromUtf8(path ? path : "");
        // The type is tested first, so wanted is asked about regular files only. Data left unread
        // here is passed over by the next header call.
        if (archive_entry_filetype(entry) != AE_IFREG || !wanted(name, context))
            continue;
        // A quick refusal from the declared size, before unpacking. That size can be absent or
        // wrong, so the read loop checks again.
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > limits.maxEntrySize)
            throw Error(QStringLiteral("Zip entry \"%1\" is too large").arg(name));
        QByteArray contents;
        char buffer[65536];
        for (;;) {
            const la_ssize_t n = archive_read_data(a.get(), buffer, sizeof buffer);
            if (n == 0)
                break;
            if (n < 0)
                throw Error(QStringLiteral("Damaged zip entry \"%1\": %2")
                                .arg(name, archiveError(a.get())));
            // Tested before appending, so contents never grows past a limit. With the defaults,
            // four entries of exactly 64 MiB reach the 256 MiB total and pass; the first block of
            // a fifth throws.
            if (contents.size() + n > limits.maxEntrySize || total + n > limits.maxTotalSize)
                throw Error(QStringLiteral("Zip entry \"%1\" is too large").arg(name));
            contents.append(buffer, n);
            total += n;
        }
        // When a name occurs twice the later entry replaces the earlier one, though both have
        // counted towards total.
        entries.insert(name, contents);
    }
    return entries;
}

namespace {

la_ssize_t appendToBuffer(archive *, void *context, const void *buffer, size_t length)
{
    static_cast<QByteArray *>(context)->append(static_cast<const char *>(buffer),
                                               qsizetype(length));
    // Reporting the full length tells the library that the whole block was taken.
    return la_ssize_t(length);
}

} // namespace

QByteArray writeZip(const QList<QPair<QString, QByteArray>> &entries)
{
    // Declared before the archive so that it is destroyed after it: freeing an archive that was
    // not closed may still write through the callback into this buffer.
    QByteArray result;
    std::unique_ptr<archive, WriteDeleter> a(archive_write_new());
    archive_write_set_format_zip(a.get());
    // Has to follow the choice of format, which is what receives the option, and come before the
    // archive is opened.
    archive_write_set_options(a.get(), "hdrcharset=UTF-8");
    // Unpadded output: the archive is built in memory and written at once.
    archive_write_set_bytes_in_last_block(a.get(), 1);
    if (archive_write_open(a.get(), &result, nullptr, appendToBuffer, nullptr) != ARCHIVE_OK)
        throw Error(QStringLiteral("Cannot build the zip archive: %1").arg(archiveError(a.get())));
    const time_t now = time(nullptr);
    for (const auto &[name, contents] : entries) {
        std::unique_ptr<archive_entry, void (*)(archive_entry *)> entry(archive_entry_new(),
                                                                         archive_entry_free);
        archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        // The size must be known before the header is written, and the data call below has to
        // accept exactly that many bytes.
        archive_entry_set_size(entry.get(), contents.size());
        archive_entry_set_mtime(entry.get(), now, 0);
        if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK
            || archive_write_data(a.get(), contents.constData(), size_t(contents.size()))
                   != la_ssize_t(contents.size()))
            throw Error(QStringLiteral("Cannot build the zip archive: %1")
                            .arg(archiveError(a.get())));
    }
    // The zip directory is written on closing, so result is not a complete archive before this
    // succeeds.
    if (archive_write_close(a.get()) != ARCHIVE_OK)
        throw Error(QStringLiteral("Cannot build the zip archive: %1").arg(archiveError(a.get())));
    return result;
}

} // namespace office
