/*
 * Checks that extracting an archive either replaces a folder completely or leaves everything as it
 * was. The tests build zip files with libarchive directly, some of them malformed on purpose, hand
 * them to sys::extractArchive, and compare snapshots of the folders taken before and after.
 * Refusals are judged by the Arabic text of the sys::Error thrown. The full-disk cases run in a
 * helper program, whose printed lines are parsed back into a result.
 */
#include "platform/sys/Archive.h"
#include "platform/sys/Error.h"

#include "tests/support/WorkDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

namespace {

// What the extraction must leave alone on failure: every entry of the working folder, links
// as links, files with their contents.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // The map is sorted by relative path, so two snapshots compare equal whatever order the file
    // system lists its entries in.
    QMap<QString, QByteArray> entries;
    // Links to folders are listed but not entered, because FollowSymlinks is not given. Hidden and
    // System bring in dot files and broken links, so that a leftover of that kind shows up too.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString name = QDir(folder).relativeFilePath(info.filePath());
        QFile file(info.filePath());
        // The link test has to come first: isDir() and open() look through a link, and a link to a
        // folder would otherwise be recorded as a real folder.
        if (info.isSymLink())
            entries.insert(name, "link to " + info.symLinkTarget().toUtf8());
        else if (info.isDir())
            entries.insert(name, "<folder>");
        else if (file.open(QIODevice::ReadOnly))
            entries.insert(name, file.readAll());
    }
    return entries;
}

// One entry of a test archive. The name is written unchecked, so a test can store duplicates,
// clashes or "..".
struct ZipEntry
{
    QByteArray name;
    QByteArray data = {};
    bool folder = false;
};

// Writes the entries in the given order, which matters to the tests that put a good file before a
// bad one. It returns void because the ASSERT macros need that; a failed one ends this helper, not
// the test that called it.
void writeZip(const QString &path, const QList<ZipEntry> &entries)
{
    archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    // Names are given as UTF-8, and this has them stored as UTF-8 whatever the locale of the test
    // run.
    archive_write_set_options(a, "hdrcharset=UTF-8");
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const ZipEntry &z : entries) {
        archive_entry *e = archive_entry_new();
        archive_entry_set_pathname_utf8(e, z.name.constData());
        archive_entry_set_filetype(e, z.folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(e, z.folder ? 0755 : 0644);
        // A fixed time, so that the entries do not depend on when the test runs.
        archive_entry_set_mtime(e, 1700000000, 0);
        // libarchive needs the size before the header is written, and the data that follows must
        // have that length. A folder has none.
        archive_entry_set_size(e, z.folder ? 0 : z.data.size());
        ASSERT_EQ(archive_write_header(a, e), ARCHIVE_OK);
        if (!z.data.isEmpty()) {
            ASSERT_EQ(archive_write_data(a, z.data.constData(), z.data.size()), z.data.size());
        }
        archive_entry_free(e);
    }
    // Closing writes the central directory, so its result is checked like that of any other write.
    ASSERT_EQ(archive_write_close(a), ARCHIVE_OK);
    archive_write_free(a);
}

// Makes the archive declare 4 bytes for the named entry, in its local header and in the
// central directory, whatever its data holds: only the writing can then see the real size.
void lieAboutSize(const QString &path, const QByteArray &name)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray zip = file.readAll();
    // Sets the size field in each header that has this signature and this name, and returns how
    // many it changed. The three numbers are offsets from the start of the signature, which differ
    // between the two kinds of header.
    auto patch = [&zip, &name](const QByteArray &signature, int nameLength, int nameAt,
                               int sizeAt) {
        int patched = 0;
        for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 4)) {
            // The name length is two bytes, low byte first: for "huge.bin" they are 8 and 0,
            // giving 8 | 0 << 8 = 8. The casts to quint8 keep a byte above 127 from turning
            // negative.
            const auto length = quint8(zip[at + nameLength]) | quint8(zip[at + nameLength + 1]) << 8;
            if (zip.mid(at + nameAt, length) == name) {
                // The number 4 in four bytes, low byte first. The length is passed explicitly
                // because the zeros would otherwise end the string after one byte.
                zip.replace(at + sizeAt, 4, QByteArray("\x04\0\0\0", 4));
                ++patched;
            }
        }
        return patched;
    };
    // Exactly one header of each kind must match; a count of 0 or 2 would mean the archive is not
    // the one the test believes it has.
    ASSERT_EQ(patch("PK\x03\x04", 26, 30, 22), 1);
    ASSERT_EQ(patch("PK\x01\x02", 28, 46, 24), 1);
    // Reading left the position at the end of the file. The patched bytes have the same length as
    // the old ones, so writing from the start covers them exactly.
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(zip), zip.size());
}

// The fixed seed gives the same bytes on each run. Whole 32-bit words are filled, so the size
// should be a multiple of 4: 200000 bytes take 50000 words, while with 10 bytes the last 2 would
// stay zero.
QByteArray noise(int size)
{
    QRandomGenerator random(7);
    QByteArray bytes(size, '\0');
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

// Runs an extraction that must fail and returns its message.
QString failure(const QString &archive, const QString &folder, qint64 limit = sys::defaultExtractLimit)
{
    try {
        sys::extractArchive(archive, folder, limit);
    } catch (const sys::Error &e) {
        return e.message();
    }
    // ADD_FAILURE may be used in a function that returns a value, unlike ASSERT. The empty message
    // returned next also fails the callers' checks on its text.
    ADD_FAILURE() << "extraction of " << archive.toStdString() << " did not fail";
    return {};
}

// The words "nothing has changed in", which a refusal must contain to tell the user that the
// folder is intact.
const QString untouched = QStringLiteral("لم يتغير شيء في");

// Each test gets a fresh working folder with a small DATA in it. Relative names such as "DATA"
// given to the sys functions are looked up in that folder.
class Extraction : public ::testing::Test
{
protected:
    void SetUp() override
    {
        work.writeFile("DATA/school.db", "current school");
        work.writeFile("DATA/photos/1.jpg", "photo one");
        // Only the path is set here; each test makes the archive itself.
        zip = work.filePath("backup.zip");
    }

    testsupport::WorkDir work;
    QString zip;
};

TEST_F(Extraction, ReplacesTheFolderWithTheArchiveAndLeavesNothingBeside)
{
    work.writeFile("SAVED/school.db", "saved school");
    work.writeFile("SAVED/photos/2.jpg", "photo two");
    // An empty folder appears in the snapshot only as its own entry, so the comparison below fails
    // unless the archive carries folders as well as files.
    QDir(work.path()).mkpath("SAVED/empty");
    // The name is given without an extension; the listing further down expects the file
    // "backup.zip".
    sys::updateArchive("backup", "SAVED");
    ASSERT_TRUE(QFile::setPermissions(work.filePath("DATA"), QFile::ReadOwner | QFile::WriteOwner
                                                                 | QFile::ExeOwner));
    // This file and photos/1.jpg are not in the archive. Were the extraction to merge into DATA
    // instead of replacing it, they would survive and the snapshots would differ.
    work.writeFile("DATA/school.db-journal", "a journal of the current school");

    sys::extractArchive("backup", "DATA");

    QMap<QString, QByteArray> saved = snapshot(work.filePath("SAVED"));
    EXPECT_EQ(snapshot(work.filePath("DATA")), saved);
    // The folder keeps its own permissions, the files get their stored times.
    EXPECT_EQ(QFileInfo(work.filePath("DATA")).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                  | QFile::WriteUser | QFile::ExeUser);
    // Whole seconds are compared, so a fraction of a second lost in the archive does not matter.
    EXPECT_EQ(QFileInfo(work.filePath("DATA/school.db")).lastModified().toSecsSinceEpoch(),
              QFileInfo(work.filePath("SAVED/school.db")).lastModified().toSecsSinceEpoch());
    // Nothing but what was there before is left beside the folder.
    QStringList beside =
        QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // QDir sorts without regard to case by default; this sort puts capitals first, the order of
    // the expected list.
    beside.sort();
    EXPECT_EQ(beside, (QStringList{"DATA", "SAVED", "backup.zip", "drives", "share", "veskan.ini"}));

    // A target that is not there yet is made.
    sys::extractArchive("backup", "Cloture\\2024-2025");
    // Neither Cloture nor the folder below it existed, so both levels must have been made from the
    // Windows-style path.
    EXPECT_EQ(snapshot(work.filePath("Cloture/2024-2025")), saved);
}

// The data is 32 MB of zeros against a limit of 4 MB. In the first round the declared sizes
// already exceed it; in the second they add up to 4 + 4 = 8 bytes, so only counting the bytes as
// they are written can stop it.
TEST_F(Extraction, ZipBombStopsAtTheLimitWithTheFolderUntouched)
{
    const QByteArray zeros(32 << 20, '\0');
    for (const bool lying : {false, true}) {
        SCOPED_TRACE(lying ? "a size declared smaller than the data" : "the size declared");
        QFile::remove(zip);
        writeZip(zip, {{"school.db", "bomb"}, {"huge.bin", zeros}});
        if (lying)
            lieAboutSize(zip, "huge.bin");
        // Confirms the premise: the archive itself is under 1 MB, so its size on disk gives no
        // warning.
        ASSERT_LT(QFileInfo(zip).size(), 1 << 20);
        const auto entries = sys::listArchive(zip);
        ASSERT_EQ(entries.size(), 2);
        // The listing repeats what the headers declare, which shows that the false size is in
        // place before the extraction is tried.
        EXPECT_EQ(entries[1].size, lying ? 4 : zeros.size());

        // The whole working folder is recorded, not just DATA, so a temporary folder left beside
        // it would be noticed. It must be taken after the archive is written.
        const QMap<QString, QByteArray> before = snapshot(work.path());
        const QString message = failure(zip, "DATA", 4 << 20);
        EXPECT_TRUE(message.contains(QStringLiteral("يتجاوز الحد المسموح به (4 ميغابايت)")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(untouched)) << message.toStdString();
        EXPECT_EQ(snapshot(work.path()), before);
    }
    // Under the limit an honest archive goes through.
    writeZip(zip, {{"school.db", "bomb"}, {"huge.bin", zeros}});
    // 40 MB leaves room for the 32 MB and the 4 bytes of the first file.
    sys::extractArchive(zip, "DATA", 40 << 20);
    EXPECT_EQ(QFileInfo(work.filePath("DATA/huge.bin")).size(), zeros.size());
}

TEST_F(Extraction, RefusedArchivesLeaveTheFolderAsItWas)
{
    QByteArray corrupted;
    {
        // Noise is stored as it is: a byte changed in the middle is a byte of the file's data,
        // and its name and sizes stay readable.
        writeZip(zip, {{"photos/2.jpg", "a good file first"}, {"school.db", noise(200000)}});
        QFile f(zip);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        corrupted = f.readAll();
        // XOR with a non-zero value is sure to change the byte. The first file is tiny, so
        // position 100000 falls inside the 200000 bytes of the second, after a good file has been
        // read.
        corrupted[100000] = char(corrupted[100000] ^ 0x55);
    }
    // A case gives either entries for writeZip or raw bytes to be used as the archive, and a part
    // of the message expected. The name "photos/../../outside.txt" goes down one level and up two,
    // so it would land beside DATA, where the snapshot of the working folder would show it.
    const struct
    {
        const char *what;
        QList<ZipEntry> entries;
        QByteArray raw;
        QString reason;
    } cases[] = {
        {"a file, then a folder of the same name",
         {{"school.db", "restored"}, {"school.db/inner.txt", "x"}},
         {},
         QStringLiteral("الاسم \"school.db\" فيه ملف ومجلد معا")},
        {"a folder, then a file of the same name",
         {{"photos/", {}, true}, {"photos", "x"}},
         {},
         QStringLiteral("الاسم \"photos\" فيه ملف ومجلد معا")},
        {"a file below a file",
         {{"a/b", "x"}, {"a/b/c", "y"}},
         {},
         QStringLiteral("الاسم \"a/b\" فيه ملف ومجلد معا")},
        {"a name leaving the folder",
         {{"school.db", "restored"}, {"photos/../../outside.txt", "x"}},
         {},
         QStringLiteral("يخرج من المجلد")},
        {"damaged data after a good header", {}, corrupted,
         QStringLiteral("الأرشيف تالف أو لا يمكن قراءته")},
        {"not an archive", {}, "PK\x03\x04 garbage", QStringLiteral("الأرشيف تالف")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(zip);
        if (c.raw.isEmpty())
            writeZip(zip, c.entries);
        else
            work.writeFile("backup.zip", c.raw);
        // Taken once the archive of this case is in place, since the archive is part of the
        // snapshot.
        const QMap<QString, QByteArray> before = snapshot(work.path());
        const QString message = failure(zip, "DATA");
        EXPECT_TRUE(message.contains(c.reason)) << message.toStdString();
        EXPECT_TRUE(message.contains(untouched)) << message.toStdString();
        EXPECT_EQ(snapshot(work.path()), before);
    }
    EXPECT_TRUE(failure(work.filePath("missing.zip"), "DATA")
                    .contains(QStringLiteral("الأرشيف غير موجود")));
    // A target that is a file stays one.
    writeZip(zip, {{"school.db", "restored"}});
    // Here the target resolves to the existing file DATA/school.db; it must be refused, not
    // replaced by a folder.
    EXPECT_TRUE(failure(zip, "DATA\\school.db").contains(QStringLiteral("الهدف ليس مجلدا")));
    EXPECT_EQ(snapshot(work.filePath("DATA"))["school.db"], "current school");
}

// DATA holds a link to a folder and a link to a file, and the archive has entries under both
// names. Writing through either would change files outside DATA.
TEST_F(Extraction, ALinkInTheFolderIsNeverFollowed)
{
    work.writeFile("outside/keep.txt", "keep me");
    ASSERT_TRUE(QFile::link(work.filePath("outside"), work.filePath("DATA/scans")));
    ASSERT_TRUE(QFile::link(work.filePath("outside/keep.txt"), work.filePath("DATA/notes.txt")));
    writeZip(zip, {{"school.db", "restored"},
                   {"scans/keep.txt", "overwritten through the link"},
                   {"scans/new.txt", "new"},
                   {"notes.txt", "written through a file link"}});

    sys::extractArchive(zip, "DATA");

    // The old text is still there and no new.txt has appeared, so nothing went through the folder
    // link.
    EXPECT_EQ(snapshot(work.filePath("outside")),
              (QMap<QString, QByteArray>{{"keep.txt", "keep me"}}));
    // Both links have given way to a real folder and a real file; a surviving link would read
    // "link to ..." in the snapshot.
    EXPECT_EQ(snapshot(work.filePath("DATA")),
              (QMap<QString, QByteArray>{{"notes.txt", "written through a file link"},
                                         {"school.db", "restored"},
                                         {"scans", "<folder>"},
                                         {"scans/keep.txt", "overwritten through the link"},
                                         {"scans/new.txt", "new"}}));
}

// The opposite of a link inside the folder: when the target itself is a link, the folder it points
// to receives the contents.
TEST_F(Extraction, ATargetThatIsALinkIsReplacedWhereItPointsAndStaysALink)
{
    work.writeFile("real/school.db", "current school");
    ASSERT_TRUE(QFile::link(work.filePath("real"), work.filePath("linked")));
    writeZip(zip, {{"school.db", "restored"}});
    sys::extractArchive(zip, "linked");
    EXPECT_TRUE(QFileInfo(work.filePath("linked")).isSymLink());
    EXPECT_EQ(snapshot(work.filePath("real")),
              (QMap<QString, QByteArray>{{"school.db", "restored"}}));
}

// The full disk is made in a second process, whose mounts and limits go with it.
struct SmallDisk
{
    // Stays at -1 when the helper does not finish normally, which fails the comparison with 0.
    int exitCode = -1;
    // The message of the failed extraction, or a line of output that bears no known prefix.
    QString error;
    // What the helper found in the folder afterwards, one "name = contents" per item.
    QStringList left;
};

// Runs the helper with a limit of 262144 bytes, that is 256 KB. The mode chooses how the limit is
// imposed: "fsize" or "tmpfs".
SmallDisk extractOnSmallDisk(const char *mode, const QString &folder, const QString &archive)
{
    QDir().mkpath(folder);
    QProcess helper;
    helper.start(QStringLiteral(VK_SMALL_DISK), {mode, "262144", folder, archive});
    if (!helper.waitForFinished(60000) || helper.exitStatus() != QProcess::NormalExit)
        return {};
    SmallDisk result{helper.exitCode(), {}, {}};
    // The prefixes are cut off by their length: "left: DATA = <folder>" loses 6 characters and
    // becomes "DATA = <folder>". The empty piece after the last newline is skipped.
    for (const QString &line : QString::fromUtf8(helper.readAllStandardOutput()).split('\n')) {
        if (line.startsWith("error: "))
            result.error = line.mid(7);
        else if (line.startsWith("left: "))
            result.left.append(line.mid(6));
        else if (!line.isEmpty())
            result.error = line;
    }
    return result;
}

TEST_F(Extraction, AFullDiskLeavesTheFolderAsItWas)
{
    // 1 MB to write where 256 KB fit; the first file fits, the second does not.
    writeZip(zip, {{"photos/small.jpg", QByteArray(100000, 'p')},
                   {"school.db", QByteArray(1 << 20, 's')}});
    // "old school" is not the text SetUp writes: the helper fills a DATA of its own in the folder
    // it is given.
    const QStringList asBefore{"DATA = <folder>", "DATA/school.db = old school"};

    // The file-size limit of the process stands for a disk that fills up: a write fails
    // part way through a file.
    const SmallDisk limited = extractOnSmallDisk("fsize", work.filePath("limited"), zip);
    EXPECT_EQ(limited.exitCode, 0) << limited.error.toStdString();
    EXPECT_TRUE(limited.error.contains(QStringLiteral("حجم الملف أكبر مما يسمح به النظام")))
        << limited.error.toStdString();
    EXPECT_TRUE(limited.error.contains(untouched)) << limited.error.toStdString();
    EXPECT_EQ(limited.left, asBefore);

    // A real full disk: a 256 KB file system of its own, where the system allows one.
    const SmallDisk full = extractOnSmallDisk("tmpfs", work.filePath("full"), zip);
    // The helper exits with 77 when it cannot mount the small file system. The checks of the first
    // mode have run by then and still count.
    if (full.exitCode == 77)
        GTEST_SKIP() << "no small file system can be mounted here: " << full.error.toStdString();
    EXPECT_EQ(full.exitCode, 0) << full.error.toStdString();
    EXPECT_TRUE(full.error.contains(QStringLiteral("لا يوجد مكان كاف على القرص")))
        << full.error.toStdString();
    EXPECT_TRUE(full.error.contains(untouched)) << full.error.toStdString();
    EXPECT_EQ(full.left, asBefore);
}

} // namespace
