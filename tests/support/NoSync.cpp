#include "tests/support/NoSync.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <iterator>

namespace testsupport {

namespace {

sqlite3_vfs *real = nullptr;
sqlite3_vfs quick;

int noSync(sqlite3_file *, int)
{
    return SQLITE_OK;
}

// The file methods of the real file system with a sync that does nothing, one table per table
// of the real one (it has one per locking style). The tables live in static storage: open files
// may use them up to the process's last moment. Beyond the few slots a file keeps its syncs.
const sqlite3_io_methods *withoutSync(const sqlite3_io_methods *methods)
{
    static std::mutex lock;
    static const sqlite3_io_methods *from[8] = {};
    static sqlite3_io_methods to[8];
    const std::lock_guard<std::mutex> hold(lock);
    for (size_t i = 0; i < std::size(from); ++i) {
        if (from[i] == methods)
            return &to[i];
        if (!from[i]) {
            from[i] = methods;
            to[i] = *methods;
            to[i].xSync = noSync;
            return &to[i];
        }
    }
    return methods;
}

// The real file opens the file with its own methods; only their table is replaced.
int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    const int rc = real->xOpen(real, name, file, flags, outFlags);
    if (rc == SQLITE_OK && file->pMethods)
        file->pMethods = withoutSync(file->pMethods);
    return rc;
}

} // namespace

void skipDiskSyncs()
{
    const char *keep = std::getenv("VK_TEST_SYNC");
    if (real || (keep && std::strcmp(keep, "1") == 0))
        return;
    sqlite3_initialize();
    real = sqlite3_vfs_find(nullptr);
    if (!real)
        return;
    // Everything but the opening goes to the real file system, with itself as the system.
    quick = *real;
    quick.zName = "vk-test-nosync";
    quick.pNext = nullptr;
    quick.xOpen = open;
    quick.xDelete = [](sqlite3_vfs *, const char *name, int syncDir) {
        return real->xDelete(real, name, syncDir);
    };
    quick.xAccess = [](sqlite3_vfs *, const char *name, int flags, int *out) {
        return real->xAccess(real, name, flags, out);
    };
    quick.xFullPathname = [](sqlite3_vfs *, const char *name, int n, char *out) {
        return real->xFullPathname(real, name, n, out);
    };
    quick.xDlOpen = [](sqlite3_vfs *, const char *name) { return real->xDlOpen(real, name); };
    quick.xDlError = [](sqlite3_vfs *, int n, char *out) { real->xDlError(real, n, out); };
    quick.xDlSym = [](sqlite3_vfs *, void *handle, const char *symbol) {
        return real->xDlSym(real, handle, symbol);
    };
    quick.xDlClose = [](sqlite3_vfs *, void *handle) { real->xDlClose(real, handle); };
    quick.xRandomness = [](sqlite3_vfs *, int n, char *out) {
        return real->xRandomness(real, n, out);
    };
    quick.xSleep = [](sqlite3_vfs *, int micros) { return real->xSleep(real, micros); };
    quick.xCurrentTime = [](sqlite3_vfs *, double *now) { return real->xCurrentTime(real, now); };
    quick.xGetLastError = [](sqlite3_vfs *, int n, char *out) {
        return real->xGetLastError(real, n, out);
    };
    if (real->iVersion >= 2 && real->xCurrentTimeInt64) {
        quick.xCurrentTimeInt64 = [](sqlite3_vfs *, sqlite3_int64 *now) {
            return real->xCurrentTimeInt64(real, now);
        };
    }
    // The system-call overrides (version 3) are the real system's own business.
    if (quick.iVersion > 2)
        quick.iVersion = 2;
    sqlite3_vfs_register(&quick, 1);
}

} // namespace testsupport
