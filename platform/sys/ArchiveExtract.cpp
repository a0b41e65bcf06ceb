/*
 * Replaces a folder with the contents of a zip archive, writing everything to a hidden folder
 * beside the target before the target itself is touched. extractArchive() settles both paths and
 * hands them to one Extraction, whose run() reads the archive twice: check() judges the entries,
 * then writeEntries() unpacks them and moveIntoPlace() exchanges the folders. m_staging names
 * whatever the destructor has to delete, so cleanup is the same after success and after a throw.
 * Failures end in refuse(), which throws the text for the user, while the technical detail goes to
 * the log.
 */
#include "platform/sys/Archive.h"

#include "platform/sys/ArchiveSupport.h"
#include "platform/sys/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

using namespace detail;

namespace {

// System calls take the name as bytes in Qt's file name encoding. The result must be kept, or used
// within the same expression, for its constData() to stay valid.
QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

// What a failed system call means to the user.
QString reason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("لا يوجد مكان كاف على القرص");
    case EFBIG:
        return QStringLiteral("حجم الملف أكبر مما يسمح به النظام");
    case EACCES:
    case EPERM:
        return QStringLiteral("لا توجد صلاحية الكتابة في هذا المجلد");
    case EROFS:
        return QStringLiteral("القرص للقراءة فقط");
    // The remaining codes share one general text; systemFailure() has already logged the exact
    // one.
    default:
        return QStringLiteral("تعذرت الكتابة على القرص");
    }
}

// One extraction: the archive, the folder it goes to, and the new folder beside it where it
// is written first.
class Extraction
{
public:
    // Touches no file, so extractArchive() can also build an object just to call refuse() on it.
    Extraction(const QString &fileName, const QString &target, qint64 maxBytes)
        : m_fileName(fileName)
        , m_target(target)
        , m_maxBytes(maxBytes)
    {}
    ~Extraction()
    {
        // Only what this extraction made lives here: the unfinished copy, or after the
        // swap the folder's former contents. Links in it are removed, never followed.
        if (!m_staging.isEmpty() && QFileInfo::exists(m_staging)
            && !QDir(m_staging).removeRecursively())
            qWarning("extractArchive: could not remove %s", local(m_staging).constData());
    }
    // A copy would share m_staging, and the first destructor to run would delete the folder under
    // the other.
    Extraction(const Extraction &) = delete;
    Extraction &operator=(const Extraction &) = delete;

    [[noreturn]] void refuse(const QString &why) const
    {
        // The three texts go in through one arg() call, so a "%1" inside a path or reason is not
        // taken for a placeholder. The promise that nothing changed holds because work before
        // moveIntoPlace() stays in the staging folder.
        throw Error(QStringLiteral("تعذر استخراج الأرشيف %1 في %2: %3. لم يتغير شيء في %2.")
                        .arg(shownPath(m_fileName), shownPath(m_target), why));
    }
    // The error number is a parameter because logging and encoding the path could overwrite errno
    // before reason() sees it.
    [[noreturn]] void systemFailure(const char *call, const QString &path, int error) const
    {
        qWarning("extractArchive: %s %s: %s", call, local(path).constData(), strerror(error));
        refuse(reason(error));
    }
    [[noreturn]] void damaged(archive *in) const
    {
        const char *text = in ? archive_error_string(in) : nullptr;
        qWarning("extractArchive: %s: %s", local(m_fileName).constData(), text ? text : "");
        refuse(QStringLiteral("الأرشيف تالف أو لا يمكن قراءته"));
    }

    Reader open() const
    {
        // openZip() words its error without the target folder, so it is logged here and replaced
        // by a refusal that names both.
        try {
            return openZip(m_fileName);
        } catch (const Error &e) {
            qWarning("extractArchive: %s", e.what());
            refuse(QFileInfo::exists(m_fileName) ? QStringLiteral("الأرشيف تالف أو لا يمكن قراءته")
                                                 : QStringLiteral("الأرشيف غير موجود"));
        }
    }
    bool next(archive *in, archive_entry **entry) const
    {
        const int status = archive_read_next_header(in, entry);
        if (status == ARCHIVE_EOF)
            return false;
        // A warning still leaves a usable entry, so just the other statuses stop the extraction.
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            damaged(in);
        return true;
    }

    // The entry's path as its components, or a refusal.
    QStringList components(archive_entry *entry) const
    {
        QString name = entryPath(entry);
        const auto type = archive_entry_filetype(entry);
        // Links are refused along with devices and the like: a later entry written through a link
        // could land outside the staging folder.
        if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(entry)
            || archive_entry_symlink(entry))
            refuse(QStringLiteral("العنصر \"%1\" ليس ملفا ولا مجلدا عاديا").arg(name));
        // Backslashes count as separators from here on, so "a\..\b" meets the same checks as
        // "a/../b".
        name.replace('\\', '/');
        // A colon in second place covers "C:/x" and "C:x" alike; a plain name such as "a:b" is
        // refused too.
        if (name.isEmpty() || name.startsWith('/') || (name.size() >= 2 && name[1] == u':'))
            refuse(QStringLiteral("العنصر \"%1\" له مسار مطلق").arg(name));
        QStringList parts;
        // Empty and "." parts vanish, so "./a//b" gives "a", "b". Any ".." is refused, even in
        // "a/../b", which would stay inside.
        for (const QString &part : name.split('/', Qt::SkipEmptyParts)) {
            if (part == QLatin1String(".."))
                refuse(QStringLiteral("العنصر \"%1\" يخرج من المجلد").arg(name));
            if (part != QLatin1String("."))
                parts.append(part);
        }
        if (parts.isEmpty())
            refuse(QStringLiteral("العنصر \"%1\" بلا اسم").arg(name));
        return parts;
    }

    [[noreturn]] void tooBig() const
    {
        // Rounded up to whole mebibytes: a limit of 1048577 bytes gives (1048577 + 1048575) >> 20
        // = 2, and a small limit is not shown as 0.
        refuse(QStringLiteral("محتواه يتجاوز الحد المسموح به (%1 ميغابايت)")
                   .arg((m_maxBytes + (1 << 20) - 1) >> 20));
    }

    // Every entry is looked at before anything is written: names, kinds, a name that is a
    // file in one entry and a folder in another, and the sizes the archive declares.
    void check() const
    {
        Reader in = open();
        QSet<QString> files, folders;
        qint64 declared = 0;
        archive_entry *entry;
        while (next(in.get(), &entry)) {
            const QStringList parts = components(entry);
            const bool folder = archive_entry_filetype(entry) == AE_IFDIR;
            // Walks the prefixes of the path. A file "a/b.txt" records "a" as a folder and
            // "a/b.txt" as a file, so a later file entry "a" is refused. The same file twice
            // passes, as writeFile() lets the later one win.
            for (qsizetype i = 1; i <= parts.size(); ++i) {
                const QString path = parts.first(i).join('/');
                const bool asFolder = folder || i < parts.size();
                if ((asFolder ? files : folders).contains(path))
                    refuse(QStringLiteral("الاسم \"%1\" فيه ملف ومجلد معا").arg(path));
                (asFolder ? folders : files).insert(path);
            }
            // Declared sizes allow an early refusal but are not relied on: an entry may lack one,
            // and writeFile() counts the real bytes again. A negative size adds nothing.
            if (!folder && archive_entry_size_is_set(entry)) {
                declared += qMax<la_int64_t>(archive_entry_size(entry), 0);
                if (declared > m_maxBytes)
                    tooBig();
            }
        }
    }

    void makeStaging()
    {
        const QFileInfo target(m_target);
        // The staging folder shares the target's parent so that the final rename normally stays
        // within one file system.
        const QString parent = target.absolutePath();
        if (!QDir().mkpath(parent))
            systemFailure("mkpath", parent, errno);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString path = QStringLiteral("%1/.%2.extract-%3")
                                     .arg(parent, target.fileName())
                                     .arg(QRandomGenerator::global()->generate(), 8, 16,
                                          QLatin1Char('0'));
            // mkdir() fails on an existing name, so success means the folder is new and ours. A
            // name already taken leads to another random one, up to 100 times.
            if (::mkdir(local(path).constData(), 0777) == 0) {
                // Set only once the folder exists; from here the destructor removes it.
                m_staging = path;
                struct stat old;
                // The new folder will stand in for the target, so it takes over the target's mode.
                // This needs chmod(), as the umask trims the mode given to mkdir().
                if (::stat(local(m_target).constData(), &old) == 0)
                    ::chmod(local(path).constData(), old.st_mode & 07777);
                return;
            }
            if (errno != EEXIST)
                systemFailure("mkdir", path, errno);
        }
        systemFailure("mkdir", parent, EEXIST);
    }

    void writeAll(int fd, const char *data, size_t length, const QString &path) const
    {
        while (length > 0) {
            // write() may take less than asked: of 65536 bytes it might store 40000, and the next
            // round sends the other 25536. An interrupted call is simply repeated.
            const ssize_t done = ::write(fd, data, length);
            if (done < 0 && errno == EINTR)
                continue;
            // A result of 0 sets no errno, so it is reported as a full disk instead of looping
            // forever.
            if (done <= 0)
                systemFailure("write", path, done < 0 ? errno : ENOSPC);
            data += done;
            length -= size_t(done);
        }
    }

    void writeFile(archive *in, archive_entry *entry, const QString &path)
    {
        const QByteArray name = local(path);
        // A second entry of the same name replaces the first, as unzip does.
        ::unlink(name.constData());
        // O_EXCL insists on creating the file, so if the unlink above did not clear the name this
        // fails rather than writing into what is there. The mode stored in the archive is not
        // applied; the umask decides.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0666);
        if (fd < 0)
            systemFailure("open", path, errno);
        // Closes the descriptor when a refusal is thrown from the loop below.
        struct Closer
        {
            int fd;
            ~Closer()
            {
                if (fd >= 0)
                    ::close(fd);
            }
        } closer{fd};
        char buffer[64 * 1024];
        for (;;) {
            const la_ssize_t length = archive_read_data(in, buffer, sizeof buffer);
            if (length == 0)
                break;
            if (length < 0)
                damaged(in);
            // Counts unpacked bytes over the whole extraction, not per file, and before they are
            // written, so no more than m_maxBytes reach the disk. Bytes of an entry that is later
            // replaced count too.
            m_written += length;
            if (m_written > m_maxBytes)
                tooBig();
            writeAll(fd, buffer, size_t(length), path);
        }
        // Set after the last write, which would otherwise move the modification time to now.
        // UTIME_OMIT leaves the access time alone.
        const timespec times[2] = {{0, UTIME_OMIT}, {time_t(archive_entry_mtime(entry)), 0}};
        ::futimens(fd, times);
        // Some file systems report a full disk only here.
        if (::fsync(fd) != 0)
            systemFailure("fsync", path, errno);
        // Disarms Closer first: Linux releases the number even when close() fails, and a second
        // close could hit a descriptor opened elsewhere meanwhile.
        closer.fd = -1;
        if (::close(fd) != 0)
            systemFailure("close", path, errno);
    }

    void writeEntries()
    {
        // A libarchive reader only moves forward, so this pass needs a fresh one. The paths go
        // through components() again, as the archive could have changed since check().
        Reader in = open();
        const QDir root(m_staging);
        archive_entry *entry;
        while (next(in.get(), &entry)) {
            const QStringList parts = components(entry);
            const bool folder = archive_entry_filetype(entry) == AE_IFDIR;
            const QString relative = parts.join('/');
            // Parents are made as needed, since an archive need not list its folders: "a/b/c.txt"
            // first makes "a/b", while "c.txt" has an empty parent and makes nothing.
            const QString parent = folder ? relative : parts.first(parts.size() - 1).join('/');
            if (!parent.isEmpty() && !root.mkpath(parent))
                systemFailure("mkpath", root.filePath(parent), errno);
            if (!folder)
                writeFile(in.get(), entry, root.filePath(relative));
        }
    }

    // The new folder takes the target's place in one step where the file system can swap
    // two names, else in two renames with the old folder put back if the second fails.
    void moveIntoPlace()
    {
        const QByteArray staging = local(m_staging);
        const QByteArray target = local(m_target);
        if (!QFileInfo::exists(m_target)) {
            if (::rename(staging.constData(), target.constData()) != 0)
                systemFailure("rename", m_target, errno);
            // The staging folder has become the target, so the destructor must have nothing left
            // to delete.
            m_staging.clear();
            return;
        }
        // After the exchange the staging name holds the former contents; m_staging stays set so
        // that the destructor deletes them.
        if (::renameat2(AT_FDCWD, staging.constData(), AT_FDCWD, target.constData(),
                        RENAME_EXCHANGE)
            == 0)
            return;
        // These two codes mean that the file system or the kernel lacks the exchange; any other is
        // a real failure and must not reach the fallback.
        if (errno != EINVAL && errno != ENOSYS)
            systemFailure("renameat2", m_target, errno);
        const QString aside = m_staging + QStringLiteral(".old");
        if (::rename(target.constData(), local(aside).constData()) != 0)
            systemFailure("rename", m_target, errno);
        if (::rename(staging.constData(), target.constData()) != 0) {
            // Saved before the rename that puts the old folder back can overwrite errno.
            const int error = errno;
            ::rename(local(aside).constData(), target.constData());
            systemFailure("rename", m_target, error);
        }
        // The staging name is gone now, and the former contents under the ".old" name are what
        // remains to delete.
        m_staging = aside;
    }

    void run()
    {
        // This order keeps a refused archive from leaving any trace: nothing is created until the
        // entries and the kind of target have passed.
        check();
        const QFileInfo info(m_target);
        if (info.exists() && !info.isDir())
            refuse(QStringLiteral("الهدف ليس مجلدا"));
        makeStaging();
        writeEntries();
        moveIntoPlace();
    }

private:
    QString m_fileName;
    QString m_target;
    qint64 m_maxBytes;
    QString m_staging;
    qint64 m_written = 0;
};

} // namespace

// The folder is replaced, not merged: files in it that the archive lacks are gone afterwards.
void extractArchive(const QString &archive, const QString &folder, qint64 maxBytes)
{
    // Must outlive the reading below, because entry names are converted under this thread's
    // locale.
    const Utf8Names utf8;
    const QString fileName = archiveFileName(archive);
    QString target = QDir::cleanPath(resolvePath(folder));
    // A target that is itself a link (a data folder on a mounted share) is replaced where it
    // points, and the link stays.
    const QFileInfo info(target);
    if (info.isSymLink()) {
        // isSymLink() looks at the link and exists() at what it points to, so this catches a
        // dangling link.
        if (!info.exists())
            Extraction(fileName, target, maxBytes).refuse(QStringLiteral("الهدف رابط لا يشير إلى شيء"));
        target = info.canonicalFilePath();
    }
    // Only a path such as "/" has no last name, and there is nothing beside it to stage in or swap
    // with.
    if (QFileInfo(target).fileName().isEmpty())
        Extraction(fileName, target, maxBytes).refuse(QStringLiteral("الهدف ليس مجلدا"));
    Extraction(fileName, target, maxBytes).run();
}

} // namespace sys
