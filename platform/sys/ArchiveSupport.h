#pragma once

// Private to the archive functions: libarchive handles and their errors.

#include "platform/sys/Error.h"

#include <QString>

#include <archive.h>
#include <archive_entry.h>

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

[[noreturn]] void fail(archive *a, const QString &what);

// Opens a zip archive for reading; throws when it cannot.
Reader openZip(const QString &fileName);

// The entry's name as stored, in UTF-8 when the archive says so.
QString entryPath(archive_entry *entry);

} // namespace sys::detail
