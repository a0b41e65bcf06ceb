#pragma once

// Private to the archive functions: libarchive handles and their errors.

#include "platform/sys/Error.h"

#include <QString>

#include <archive.h>
#include <archive_entry.h>

#include <locale.h>
#include <memory>

namespace sys::detail {

struct ReadFree
{
    void operator()(archive *a) const { archive_read_free(a); }
};
struct WriteFree
{
    void operator()(archive *a) const { archive_write_free(a); }
};
struct EntryFree
{
    void operator()(archive_entry *e) const { archive_entry_free(e); }
};
using Reader = std::unique_ptr<archive, ReadFree>;
using Writer = std::unique_ptr<archive, WriteFree>;
using Entry = std::unique_ptr<archive_entry, EntryFree>;

// libarchive converts names through the C library's locale; under a plain "C" locale an
// Arabic name is lost on reading. For its life, this thread's character set is UTF-8.
class Utf8Names
{
public:
    Utf8Names();
    ~Utf8Names();
    Utf8Names(const Utf8Names &) = delete;
    Utf8Names &operator=(const Utf8Names &) = delete;

private:
    locale_t m_utf8 = nullptr;
    locale_t m_previous = nullptr;
};

[[noreturn]] void fail(archive *a, const QString &what);

// Opens a zip archive for reading; throws when it cannot.
Reader openZip(const QString &fileName);

// Moves to the next entry: false at the end; throws when the archive is damaged. A warning
// (a name the process locale cannot show) is no failure: the UTF-8 name is still there.
bool nextEntry(archive *in, archive_entry **entry, const QString &fileName);

// The entry's name as stored, in UTF-8 when the archive says so.
QString entryPath(archive_entry *entry);

} // namespace sys::detail
