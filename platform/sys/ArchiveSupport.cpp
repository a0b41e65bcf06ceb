/*
 * Shared base of the archive functions: a scoped UTF-8 locale, opening and stepping through a zip,
 * and one way to fail. Errors are logged with libarchive's text and thrown as Error with the
 * caller's.
 */
#include "platform/sys/ArchiveSupport.h"

#include "platform/sys/Paths.h"

#include <QFile>

namespace sys::detail {

Utf8Names::Utf8Names()
{
    const locale_t base = duplocale(LC_GLOBAL_LOCALE);
    if (!base)
        return;
    // On success newlocale() takes over base; on failure base is still ours to free.
    m_utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", base);
    if (!m_utf8) {
        freelocale(base);
        return;
    }
    m_previous = uselocale(m_utf8);
}

Utf8Names::~Utf8Names()
{
    // The thread must leave the locale before it is freed. Destroy the object on the thread that
    // made it.
    if (m_utf8) {
        uselocale(m_previous);
        freelocale(m_utf8);
    }
}

void fail(archive *a, const QString &what)
{
    // libarchive's own text is English: logged, not shown.
    const char *text = a ? archive_error_string(a) : nullptr;
    qWarning("archive: %s: %s", qUtf8Printable(what), text ? text : "");
    throw Error(what);
}

Reader openZip(const QString &fileName)
{
    Reader reader(archive_read_new());
    archive_read_support_format_zip(reader.get());
    const QByteArray name = QFile::encodeName(fileName);
    // When fail() throws, the Reader frees the handle.
    if (archive_read_open_filename(reader.get(), name.constData(), 64 * 1024) != ARCHIVE_OK)
        fail(reader.get(), QStringLiteral("تعذر فتح الأرشيف %1").arg(shownPath(fileName)));
    return reader;
}

bool nextEntry(archive *in, archive_entry **entry, const QString &fileName)
{
    const int status = archive_read_next_header(in, entry);
    if (status == ARCHIVE_EOF)
        return false;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
        fail(in, QStringLiteral("الأرشيف %1 تالف أو لا يمكن قراءته").arg(shownPath(fileName)));
    return true;
}

QString entryPath(archive_entry *entry)
{
    if (const char *utf8 = archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    // Reached when libarchive has no UTF-8 form of the name.
    return QString::fromLocal8Bit(archive_entry_pathname(entry));
}

} // namespace sys::detail
