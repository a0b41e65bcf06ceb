/*
 * Checks zip backups end to end on real files in a temporary working folder: creating and updating
 * an archive, listing it, unpacking it and deleting old ones by date. Windows-style names such as
 * C:\AutoSave are expected to land in drives/C/AutoSave below that folder. A fixture builds a
 * small DATA tree, the tests archive it, then compare entry names and unpacked bytes with the
 * source. The command-line programs unzip and bsdtar give a second opinion, and a helper process
 * is killed in mid-backup to see what the next backup cleans up.
 */
#include "platform/sys/Archive.h"
#include "platform/sys/Error.h"

#include "tests/support/WorkDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <clocale>
#include <string>

namespace {

const QString arabicName = QStringLiteral("التلاميذ.txt");

// A file that cannot be opened reads as "<missing>", so a comparison tells it from an empty file
// and the failure message shows why.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Call it after writing the file, since a write sets the time anew. ReadWrite keeps the contents,
// where WriteOnly alone would truncate them. A failed ASSERT leaves this helper only; the calling
// test goes on, marked as failed.
void setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Folder entries end in "/". A set hides order and duplicates, so a test that must notice an entry
// stored twice has to use listArchive itself.
QSet<QString> entryNames(const QString &archive)
{
    QSet<QString> names;
    for (const sys::ArchiveEntry &entry : sys::listArchive(archive))
        names.insert(entry.path);
    return names;
}

// Every file below folder with its contents, by relative path.
QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Hidden files are included, so a stray one in an unpacked folder makes the comparison fail.
    // Folders are not, so an empty one has to be checked separately.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return files;
}

struct ToolRun
{
    // Stays -1 when the program could not be started or did not end in time, which no check for 0
    // can mistake for success.
    int exitCode = -1;
    QString output;
};

ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tools print names in the character set of their locale; with a plain C locale the Arabic
    // names could come out escaped or as question marks and the searches in the output would fail.
    env.insert("LC_ALL", "C.UTF-8");
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

class Archives : public ::testing::Test
{
protected:
    void SetUp() override
    {
        work.writeFile("DATA/Eleves.DB", "pupils v1");
        work.writeFile("DATA/" + arabicName, "أسماء");
        work.writeFile("DATA/sub/notes.txt", "notes v1");
        // No file leads to this folder, so it survives a round trip only if the archive holds an
        // entry for the folder itself.
        QDir(work.path()).mkpath("DATA/empty");
        QDir(work.path()).mkpath("drives/C/AutoSave");
    }

    // The day's backup, named as the callers name it.
    const QString backup = QStringLiteral("C:\\AutoSave\\\\2025-03-07");
    // Where the name in backup must lead: the drive letter becomes drives/C, the doubled backslash
    // counts as one separator, and .zip is added.
    QString backupFile() const { return work.filePath("drives/C/AutoSave/2025-03-07.zip"); }

    testsupport::WorkDir work;
};

TEST_F(Archives, RoundTripWithArabicNamesAndSubFolders)
{
    // "Data" must find the folder DATA: names are matched without regard to case, as on Windows.
    // Entry names are relative to that folder, so none starts with "DATA/".
    EXPECT_EQ(sys::updateArchive(backup, "Data"), backupFile());
    const QSet<QString> expected{"Eleves.DB", arabicName, "sub/", "sub/notes.txt", "empty/"};
    EXPECT_EQ(entryNames(backup), expected);

    sys::extractArchive(backupFile(), "OUT");
    EXPECT_EQ(contents(work.filePath("OUT")), contents(work.filePath("DATA")));
    EXPECT_TRUE(QFileInfo(work.filePath("OUT/empty")).isDir());
}

TEST_F(Archives, ArabicNamesUnderAPlainCLocale)
{
    // A machine without a UTF-8 locale must not lose the Arabic names.
    struct PlainLocale
    {
        // Copied into a string because a later setlocale may overwrite the buffer it returns. As a
        // member initializer it runs before the constructor body, so it holds the locale from
        // before the switch to "C".
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        PlainLocale() { std::setlocale(LC_ALL, "C"); }
        ~PlainLocale() { std::setlocale(LC_ALL, previous.c_str()); }
    };
    // Declared outside the block so that the checks run after the locale is restored; the
    // destructor restores it even when an archive call throws.
    QSet<QString> names;
    {
        const PlainLocale plain;
        sys::updateArchive(backup, "DATA");
        names = entryNames(backup);
        sys::extractArchive(backup, "OUT");
    }
    EXPECT_TRUE(names.contains(arabicName));
    EXPECT_EQ(readFile(work.filePath("OUT/" + arabicName)), QStringLiteral("أسماء").toUtf8());
}

TEST_F(Archives, StandardToolsReadTheArchive)
{
    sys::updateArchive(backup, "DATA");
    const ToolRun unzip = runTool("unzip", {"-l", backupFile()});
    EXPECT_EQ(unzip.exitCode, 0);
    EXPECT_TRUE(unzip.output.contains("sub/notes.txt")) << unzip.output.toStdString();
    EXPECT_TRUE(unzip.output.contains(arabicName)) << unzip.output.toStdString();
    // -t unpacks every entry in memory and compares checksums, which the listing above does not
    // do.
    EXPECT_EQ(runTool("unzip", {"-tq", backupFile()}).exitCode, 0);

    const ToolRun bsdtar = runTool("bsdtar", {"-tf", backupFile()});
    EXPECT_EQ(bsdtar.exitCode, 0);
    EXPECT_TRUE(bsdtar.output.contains("Eleves.DB"));
    EXPECT_TRUE(bsdtar.output.contains(arabicName)) << bsdtar.output.toStdString();
}

TEST_F(Archives, UpdateAddsReplacesAndKeeps)
{
    sys::updateArchive(backup, "DATA");
    // A full minute ahead, so that the change shows even in zip's basic time field, which counts
    // in steps of two seconds.
    const QDateTime later = QDateTime::currentDateTime().addSecs(60);

    work.writeFile("DATA/Eleves.DB", "pupils v2, longer");
    setModified(work.filePath("DATA/Eleves.DB"), later);
    // Same size, only the time differs: replaced too.
    work.writeFile("DATA/" + arabicName, "أسماك");
    // Both words have five Arabic letters, ten bytes in UTF-8, so the size gives no hint of the
    // change.
    setModified(work.filePath("DATA/" + arabicName), later);
    work.writeFile("DATA/new.txt", "new");
    work.writeFile("DATA/sub/deeper/more.txt", "more");
    // Gone from the folder, yet its entry must stay in the archive: an update adds and replaces
    // but does not delete.
    QFile::remove(work.filePath("DATA/sub/notes.txt"));

    sys::updateArchive(backup, "DATA");
    // Kept as a list, not through entryNames: a replaced file whose old entry remained would show
    // up twice here.
    const QList<sys::ArchiveEntry> entries = sys::listArchive(backup);
    QStringList names;
    for (const sys::ArchiveEntry &entry : entries)
        names.append(entry.path);
    // Sorting goes by character code: capital E before the small letters, Arabic last.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Eleves.DB", "empty/", "new.txt", "sub/", "sub/deeper/",
                                  "sub/deeper/more.txt", "sub/notes.txt", arabicName}));

    sys::extractArchive(backup, "OUT");
    EXPECT_EQ(readFile(work.filePath("OUT/Eleves.DB")), "pupils v2, longer");
    EXPECT_EQ(readFile(work.filePath("OUT/" + arabicName)), QStringLiteral("أسماك").toUtf8());
    EXPECT_EQ(readFile(work.filePath("OUT/new.txt")), "new");
    EXPECT_EQ(readFile(work.filePath("OUT/sub/deeper/more.txt")), "more");
    EXPECT_EQ(readFile(work.filePath("OUT/sub/notes.txt")), "notes v1");
    // Compared in whole seconds, since the archive need not keep the milliseconds of the file's
    // time.
    EXPECT_EQ(QFileInfo(work.filePath("OUT/Eleves.DB")).lastModified().toSecsSinceEpoch(),
              later.toSecsSinceEpoch());
    EXPECT_EQ(runTool("unzip", {"-tq", backupFile()}).exitCode, 0);
}

TEST_F(Archives, NamesWithoutExtensionGetZip)
{
    EXPECT_EQ(sys::archiveFileName(backup), backupFile());
    EXPECT_EQ(sys::archiveFileName("C:\\AutoSave\\old.zip"),
              work.filePath("drives/C/AutoSave/old.zip"));
    // The year-end stamp: year-month-day-hour-seconds.
    EXPECT_EQ(sys::updateArchive("Cloture\\2020-07-02-14-09", "data"),
              work.filePath("Cloture/2020-07-02-14-09.zip"));
}

TEST_F(Archives, TheArchiveInsideItsOwnFolderIsLeftOut)
{
    EXPECT_EQ(sys::updateArchive("DATA\\self", "DATA"), work.filePath("DATA/self.zip"));
    // The second run is the one that matters: self.zip now lies in DATA and would be packed into
    // itself.
    sys::updateArchive("DATA\\self", "DATA");
    EXPECT_FALSE(entryNames("DATA\\self").contains("self.zip"));
    // Eleves.DB, the Arabic file and self.zip. Hidden files count, so a temporary file left behind
    // would make a fourth.
    EXPECT_EQ(QDir(work.filePath("DATA")).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(Archives, DamagedArchiveIsAnErrorAndStaysAsItWas)
{
    // Starts with the signature of a zip entry, so a look at the first four bytes is not enough to
    // reject it.
    const QByteArray garbage("PK\x03\x04 this is not really a zip archive");
    work.writeFile("drives/C/AutoSave/2025-03-07.zip", garbage);
    EXPECT_THROW(sys::listArchive(backup), sys::Error);
    EXPECT_THROW(sys::extractArchive(backup, "OUT"), sys::Error);
    EXPECT_THROW(sys::updateArchive(backup, "DATA"), sys::Error);
    EXPECT_EQ(readFile(backupFile()), garbage);
    // A failed update must leave no temporary file beside the archive either.
    EXPECT_EQ(QDir(work.filePath("drives/C/AutoSave")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"2025-03-07.zip"});
    EXPECT_FALSE(QFileInfo::exists(work.filePath("OUT")));
    // A missing archive is an error, not an empty list.
    EXPECT_THROW(sys::listArchive("C:\\AutoSave\\missing"), sys::Error);
    EXPECT_THROW(sys::updateArchive(backup, "NoSuchFolder"), sys::Error);
}

// A zip holding a harmless file and then one hostile entry.
void writeHostileZip(const QString &path, const QByteArray &name, int type,
                     const QByteArray &linkTarget = {})
{
    // Written with libarchive directly, so that the names go in as given, without passing through
    // the code under test.
    archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_set_options(a, "hdrcharset=UTF-8");
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
    // The harmless file comes first: an extraction that checked entries one by one while writing
    // would already have put it on disk when it met the bad one.
    const QList<std::pair<QByteArray, int>> entries{{"ok.txt", AE_IFREG}, {name, type}};
    for (const auto &[entryName, entryType] : entries) {
        archive_entry *e = archive_entry_new();
        archive_entry_set_pathname_utf8(e, entryName.constData());
        archive_entry_set_filetype(e, entryType);
        archive_entry_set_perm(e, 0644);
        if (entryType == AE_IFLNK) {
            archive_entry_set_symlink(e, linkTarget.constData());
            archive_entry_set_size(e, 0);
        } else {
            // The size has to be set before the header is written and must match the four bytes of
            // "evil"; a link has no data.
            archive_entry_set_size(e, 4);
        }
        ASSERT_EQ(archive_write_header(a, e), ARCHIVE_OK);
        if (entryType == AE_IFREG)
            archive_write_data(a, "evil", 4);
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

TEST_F(Archives, ExtractionRefusesHostileEntries)
{
    // Unpacking goes to OUT/inside, so "../escaped.txt" would land in OUT.
    // "inner/../../escaped.txt" goes one folder down and two up, and ends in the same place,
    // though it does not begin with "..".
    const struct
    {
        QByteArray name;
        int type;
        QByteArray linkTarget;
    } cases[] = {
        {"../escaped.txt", AE_IFREG, {}},
        {"inner/../../escaped.txt", AE_IFREG, {}},
        {"..\\escaped.txt", AE_IFREG, {}},
        {"/tmp/absolute.txt", AE_IFREG, {}},
        {"C:\\absolute.txt", AE_IFREG, {}},
        {"link", AE_IFLNK, "/etc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString zip = work.filePath("hostile.zip");
        QFile::remove(zip);
        writeHostileZip(zip, c.name, c.type, c.linkTarget);
        // The hostile name must have reached the archive (the reader turns '\\' to '/').
        ASSERT_TRUE(entryNames(zip).contains(QString::fromUtf8(c.name).replace('\\', '/')));
        EXPECT_THROW(sys::extractArchive(zip, "OUT\\inside"), sys::Error);
        // One bad entry refuses the whole archive, the good file before it included.
        EXPECT_FALSE(QFileInfo::exists(work.filePath("OUT/inside/ok.txt")));
        EXPECT_FALSE(QFileInfo::exists(work.filePath("OUT/escaped.txt")));
        EXPECT_FALSE(QFileInfo::exists(work.filePath("escaped.txt")));
    }
}

TEST(ArchivePruning, DeletesTheDatedArchivesOfTheRange)
{
    testsupport::WorkDir work;
    const QDate today(2025, 3, 5);
    // 26 archives, from 2025-03-05 back to 2025-02-08.
    for (int days = 0; days <= 25; ++days)
        work.writeFile("drives/C/AutoSave/" + sys::dateStamp(today.addDays(-days)) + ".zip");
    // This file and the next two carry a date 13 days back, inside the range; what spares them is
    // the subfolder, the longer stamp or the other extension.
    work.writeFile("drives/C/AutoSave/ManuelSave/2025-02-20.zip");
    work.writeFile("drives/C/AutoSave/2025-02-20-14-09.zip");
    work.writeFile("drives/C/AutoSave/2025-02-20.txt");

    EXPECT_EQ(sys::dateStamp(QDate(2025, 3, 7)), "2025-03-07");
    // Both ends of the range count: 10 to 20 days back is 2025-02-23 to 2025-02-13, eleven
    // archives. The folder is found in lower case too.
    EXPECT_EQ(sys::pruneArchives("c:\\autosave", today, 10, 20), 11);
    EXPECT_EQ(sys::pruneArchives("C:\\AutoSave", today, 10, 20), 0);

    QStringList left = QDir(work.filePath("drives/C/AutoSave")).entryList(QDir::Files);
    left.sort();
    QStringList expected{"2025-02-20-14-09.zip", "2025-02-20.txt"};
    for (int days : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 21, 22, 23, 24, 25})
        expected.append(sys::dateStamp(today.addDays(-days)) + ".zip");
    expected.sort();
    EXPECT_EQ(left, expected);
    // Day 10 back crosses into February: 2025-02-23 went, 2025-02-22 (day 11) too.
    EXPECT_FALSE(left.contains("2025-02-23.zip"));
    // Nine days back, one day too recent to be deleted.
    EXPECT_TRUE(left.contains("2025-02-24.zip"));
    EXPECT_TRUE(QFileInfo::exists(work.filePath("drives/C/AutoSave/ManuelSave/2025-02-20.zip")));
}

// A backup killed half-way leaves its copy of the folder (and maybe its temporary archive)
// beside the archive: the next backup removes them first, but never those of a backup still
// running into the same folder.
TEST_F(Archives, LeftoversOfAKilledBackupGoBeforeTheNextOne)
{
    const QString folder = work.filePath("drives/C/AutoSave");
    const QString archive = folder + "/2025-03-07.zip";
    // Copies only the files at the top of the folder, so archives made through it hold neither
    // "sub/" nor "empty/".
    const auto copyFiles = [](const QString &from, const QString &to) {
        for (const QFileInfo &file : QDir(from).entryInfoList(QDir::Files))
            QFile::copy(file.absoluteFilePath(), to + "/" + file.fileName());
    };
    // What lies in the backup folder besides the archive and the lock file. Names without a
    // leading dot are listed as well.
    const auto hidden = [&folder] {
        QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden
                                                   | QDir::NoDotAndDotDot);
        names.removeAll(".veskan-archive.lock");
        names.removeAll("2025-03-07.zip");
        return names;
    };
    // names that only look like leftovers stay
    QDir(folder).mkpath(".copy-ab12cd7");
    // Each lookalike misses the pattern by one detail: seven characters after the dash instead of
    // six, no leading dot here, and only two characters in the next one.
    QDir(folder).mkpath("copy-ab12cd");
    work.writeFile("drives/C/AutoSave/.archive-x1", "not ours");

    QProcess running;
    running.start(VK_BACKUP_RUNNER, {archive, work.filePath("DATA")});
    // The runner's "copied" is the signal that its copy of the folder exists; without this wait
    // the listing below could come too early.
    ASSERT_TRUE(running.waitForReadyRead(30000));
    ASSERT_EQ(running.readAllStandardOutput().trimmed(), "copied");
    const QStringList whileRunning = hidden();
    ASSERT_EQ(whileRunning.filter(QRegularExpression("^\\.copy-\\w{6}$")).size(), 1)
        << whileRunning.join(' ').toStdString();

    // a backup made meanwhile leaves the running one's copy alone
    sys::updateArchiveFromCopy(archive, work.filePath("DATA"), copyFiles);
    // Nothing removed and nothing added: the second backup has also cleared away its own copy.
    EXPECT_EQ(hidden(), whileRunning);

    // killed: its copy stays behind, and so does a temporary archive of an earlier kill
    running.kill();
    // Waits until the process has really ended, as a runner still alive would keep its copy
    // protected from the next backup.
    ASSERT_TRUE(running.waitForFinished(30000));
    work.writeFile("drives/C/AutoSave/.archive-Q7x9Za", "half a zip");
    // One more than before: the copy outlived its process, and the planted archive joins it.
    ASSERT_EQ(hidden().size(), whileRunning.size() + 1);

    sys::updateArchiveFromCopy(archive, work.filePath("DATA"), copyFiles);
    QStringList kept = hidden();
    kept.sort();
    EXPECT_EQ(kept, QStringList({".archive-x1", ".copy-ab12cd7", "copy-ab12cd"}));
    EXPECT_EQ(entryNames(archive), QSet<QString>({"Eleves.DB", arabicName}));

    // the same before an archive of the folder itself
    QDir(folder).mkpath(".copy-Zz9Yy8/sub");
    // A leftover with a subfolder and a file in it, so removing it takes a recursive delete.
    work.writeFile("drives/C/AutoSave/.copy-Zz9Yy8/sub/Eleves.DB", "old copy");
    sys::updateArchive(archive, work.filePath("DATA"));
    kept = hidden();
    kept.sort();
    EXPECT_EQ(kept, QStringList({".archive-x1", ".copy-ab12cd7", "copy-ab12cd"}));
}

} // namespace
