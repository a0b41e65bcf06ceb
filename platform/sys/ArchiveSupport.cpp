#include "platform/sys/ArchiveSupport.h"

#include <QFile>

namespace sys::detail {

void fail(archive *a, const QString &what)
{
    const char *text = a ? archive_error_string(a) : nullptr;
    throw Error(text ? QStringLiteral("%1: %2").arg(what, QString::fromUtf8(text)) : what);
}

Reader openZip(const QString &fileName)
{
    Reader reader(archive_read_new());
    archive_read_support_format_zip(reader.get());
    const QByteArray name = QFile::encodeName(fileName);
    if (archive_read_open_filename(reader.get(), name.constData(), 64 * 1024) != ARCHIVE_OK)
        fail(reader.get(), QStringLiteral("Cannot open archive %1").arg(fileName));
    return reader;
}

QString entryPath(archive_entry *entry)
{
    if (const char *utf8 = archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    return QString::fromLocal8Bit(archive_entry_pathname(entry));
}

} // namespace sys::detail
