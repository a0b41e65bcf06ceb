/*
 * Runs the backup and the table repair through the real main window and judges them by what is
 * left on disk and in the tables. A fixed date is set before the login; a backup then writes its
 * archive under the school's drive C folder, where the names are listed and the archived database
 * is extracted and read. Answers to messages are queued before the action that asks. The repair
 * tests reuse the same login.
 */
#include "ShellTest.h"

#include "platform/db/DataFolder.h"
#include "platform/sys/Archive.h"
#include "shell/Commands.h"
#include "shell/Main1_commands.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

// Archive names and the pruning limit are counted from this day instead of the clock: stamp(9) is
// 11 March 2025 and stamp(10) is 10 March.
const QDate day(2025, 3, 20);

QString stamp(int daysBefore)
{
    return sys::dateStamp(day.addDays(-daysBefore)) + QStringLiteral(".zip");
}

class BackupTest : public ShellTest
{
protected:
    // The date is set before the login so that whatever the login runs already sees it. A failed
    // ASSERT here makes Google Test skip the test body, while TearDown still runs.
    void SetUp() override
    {
        ShellTest::SetUp();
        shell::setToday(day);
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }
    // The fixed date is taken back because, left set, it would reach the tests that follow in the
    // same process.
    void TearDown() override
    {
        shell::setToday({});
        ShellTest::TearDown();
    }

    QString autoSave(const QString &name = {}) const
    {
        return school->workDir().filePath(QStringLiteral("drives/C/AutoSave/") + name);
    }
    // Lists bare names in name order, without looking into subfolders. A folder that does not
    // exist gives an empty list.
    QStringList archives(const QString &folder) const
    {
        return QDir(folder).entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name);
    }
    // The archive's school.db, extracted: sound, with the school name it holds.
    QString schoolNameIn(const QString &archive)
    {
        // Declared before the database opened on it: locals are destroyed in reverse order, so the
        // copy is closed before its folder is deleted.
        QTemporaryDir out;
        sys::extractArchive(archive, out.path());
        const QString file = out.filePath(QStringLiteral("school.db"));
        EXPECT_EQ(db::integrityCheck(file), QStringLiteral("ok"));
        db::Database copy(QStringLiteral("copy"), out.path());
        return copy.scalar(QStringLiteral("select Nom from Societe")).toString();
    }
};

TEST_F(BackupTest, ExitBackupArchivesACommittedCopyOfTheData)
{
    // Another workstation in the middle of a change it has not committed.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open((school->dataFolder() + "/school.db").toUtf8(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so the backup below has to read beside an
    // open writer. Were the uncommitted change copied, the archive would hold the name 'half'.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE Societe SET Nom='half'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    main->exitBackup();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    ASSERT_EQ(archives(autoSave()), QStringList{stamp(0)});
    QStringList names;
    for (const sys::ArchiveEntry &entry : sys::listArchive(autoSave(stamp(0))))
        names << entry.path;
    EXPECT_EQ(names, QStringList{QStringLiteral("school.db")});
    EXPECT_EQ(schoolNameIn(autoSave(stamp(0))), QStringLiteral("متوسطة الشهيد أحمد زبانة"));
}

TEST_F(BackupTest, SecondExitOfTheDayUpdatesItsArchive)
{
    main->exitBackup();
    setSchool(QStringLiteral("متوسطة جديدة"));
    main->exitBackup();
    EXPECT_EQ(archives(autoSave()), QStringList{stamp(0)});
    EXPECT_EQ(schoolNameIn(autoSave(stamp(0))), QStringLiteral("متوسطة جديدة"));
}

TEST_F(BackupTest, OnlyTheLastTenDaysAreKept)
{
    // A program left unused for months: every archive of ten days ago or more goes, however
    // old; the year end's archives and other files stay.
    for (int days : {1, 9, 10, 15, 20, 21, 45, 400})
        school->workDir().writeFile(QStringLiteral("drives/C/AutoSave/") + stamp(days), "x");
    // Three names the pruning must pass over: a date followed by a time, no date at all, and an
    // old date in a subfolder.
    for (const char *other : {"2020-07-02-14-09.zip", "notes.zip", "ManuelSave/2024-01-01.zip"})
        school->workDir().writeFile(QStringLiteral("drives/C/AutoSave/") + other, "x");
    // Today counts as the first of the ten days, so the archive of 9 days ago is the tenth and
    // stays, while that of 10 days ago is already out.
    main->exitBackup();
    QStringList expected = {stamp(9), stamp(1), stamp(0), QStringLiteral("2020-07-02-14-09.zip"),
                            QStringLiteral("notes.zip")};
    expected.sort();
    EXPECT_EQ(archives(autoSave()), expected);
    EXPECT_TRUE(QFile::exists(autoSave(QStringLiteral("ManuelSave/2024-01-01.zip"))));
}

TEST_F(BackupTest, ManualBackupGoesIntoManuelSaveWithoutPruning)
{
    school->workDir().writeFile(QStringLiteral("drives/C/AutoSave/ManuelSave/") + stamp(15), "x");
    // The archive of 15 days ago lies in both folders, past the limit, so pruning in either one
    // would show.
    school->workDir().writeFile(QStringLiteral("drives/C/AutoSave/") + stamp(15), "x");
    shell::registerCommands();
    ASSERT_TRUE(shell::isWired(QStringLiteral("Outils01Click")));
    ui::ScriptedInteraction script;
    script.answerMessage();
    shell::mainCommands()->run(QStringLiteral("Outils01Click"));
    // The user is told the file as he writes it, its drive letter first, read left to right.
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].icon, ui::Icon::Information);
    EXPECT_TRUE(QFileInfo::exists(autoSave(QStringLiteral("ManuelSave/") + stamp(0))));
    // U+2066 opens a left-to-right isolate and U+2069 closes it. Without them the right-to-left
    // text around the path could put its parts out of order.
    EXPECT_EQ(script.texts().value(0),
              QStringLiteral("تم حفظ نسخة من البيانات في الملف :\n") + QChar(0x2066)
                  + QStringLiteral("C:\\AutoSave\\ManuelSave\\") + stamp(0) + QChar(0x2069));
    EXPECT_EQ(archives(autoSave(QStringLiteral("ManuelSave"))),
              QStringList({stamp(15), stamp(0)}));
    EXPECT_EQ(archives(autoSave()), QStringList{stamp(15)});
    EXPECT_EQ(schoolNameIn(autoSave(QStringLiteral("ManuelSave/") + stamp(0))),
              QStringLiteral("متوسطة الشهيد أحمد زبانة"));
}

TEST_F(BackupTest, FailedBackupIsTold)
{
    // A file where the backup folder should be: nothing can be archived there.
    school->workDir().writeFile(QStringLiteral("drives/C/AutoSave"), "in the way");
    ui::ScriptedInteraction script;
    script.answerMessage().answerMessage();
    main->exitBackup();
    main->Outils01Click();
    ASSERT_EQ(script.texts().size(), 2);
    for (const QString &text : script.texts())
        EXPECT_TRUE(text.startsWith(QStringLiteral("تعذر حفظ النسخة الاحتياطية للبيانات")));
}

// A disk that fills up while the data are copied for the archive: the message names no file of
// this machine's drive folders and never the temporary copy.
TEST_F(BackupTest, AFullDiskIsToldWithoutTheTemporaryCopy)
{
    // The file-size limit of the process stands for the full disk: a write past it fails.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // A write past the file-size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored the write fails with an error that the backup can report.
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered, to 16384 bytes. The hard limit stays as it was, so the
    // process may raise the soft one again.
    small.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ui::ScriptedInteraction script;
    script.answerMessage();
    main->exitBackup();
    // Put back before the checks, because a failing ASSERT leaves the test at once and the limit
    // would then hold for the rest of the process.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signal);
    ASSERT_EQ(script.texts().size(), 1);
    const QString text = script.texts()[0];
    EXPECT_TRUE(text.startsWith(QStringLiteral("تعذر حفظ النسخة الاحتياطية للبيانات")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(".copy-"))) << text.toStdString();
    EXPECT_FALSE(text.contains(school->workDir().filePath(QStringLiteral("drives"))))
        << text.toStdString();
    EXPECT_TRUE(archives(autoSave()).isEmpty());
}

class RepairTest : public BackupTest
{
protected:
    // Returns the rows left in four tables together, so that a caller can see whether the repair
    // deleted anything. The message comes back through the pointer and is empty if none was shown.
    int pressF7(QString *message)
    {
        ui::ScriptedInteraction script;
        script.answerMessage();
        main->findChild<QAction *>(QStringLiteral("Action3"))->trigger();
        *message = script.texts().value(0);
        return school->count(QStringLiteral("Classes")) + school->count(QStringLiteral("Notes"))
               + school->count(QStringLiteral("Note_Lig")) + school->count(QStringLiteral("Divs"));
    }
};

TEST_F(RepairTest, F7OnCleanTablesFindsNothing)
{
    school->addLevel(1, 1);
    school->addClass(1, 1);
    const QString mat = school->addPupil();
    school->addResultsSheet(mat);
    school->addGradeLine(mat, 10);
    QString message;
    // The row total is checked beside the message, since a report of 0 problems would not show by
    // itself that no row had gone.
    const int before = school->count("Classes") + school->count("Notes")
                       + school->count("Note_Lig") + school->count("Divs");
    EXPECT_EQ(pressF7(&message), before);
    EXPECT_EQ(message, QStringLiteral("0  Problèmes trouvés"));
}

TEST_F(RepairTest, F7RemovesBrokenAndOrphanRowsAndCountsThemAll)
{
    school->addLevel(1, 1);
    school->addClass(1, 1);
    const QString kept = school->addPupil();
    school->addResultsSheet(kept);
    school->addGradeLine(kept, 10);
    // A grade line and a results sheet of a pupil who is gone, a class without its number.
    const QString gone = school->addPupil();
    school->addResultsSheet(gone);
    school->addGradeLine(gone, 10);
    school->database().execSql(QStringLiteral("delete from Eleves where Mat=:m"), {{"m", gone}});
    school->insert(QStringLiteral("Classes"), {{"Niv", 1}, {"Numclass", QVariant()}});
    QString message;
    pressF7(&message);
    // One results sheet, one grade line and one class without a number: 1 + 1 + 1 = 3.
    EXPECT_EQ(message, QStringLiteral("3  Problèmes trouvés"));
    EXPECT_EQ(school->count("Classes"), 1);
    EXPECT_EQ(school->count("Notes"), 1);
    EXPECT_EQ(school->count("Note_Lig"), 1);
    EXPECT_EQ(school->value("Note_Lig", "Mat").toString(), kept);
}

TEST_F(RepairTest, F8CutsPicturePathsToTheirFileName)
{
    const QString longPath = school->addPupil({{"Photo", "C:\\VESKAN\\PHOTOS\\ELEVES\\240001.Jpg"}});
    const QString shortName = school->addPupil({{"Photo", "240002.Jpg"}});
    const QString none = school->addPupil();
    ui::ScriptedInteraction script;
    script.answerMessage();
    main->findChild<QAction *>(QStringLiteral("Action1"))->trigger();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("OK")});
    EXPECT_EQ(school->value("Eleves", "Photo", {{"Mat", longPath}}).toString(), "240001.Jpg");
    EXPECT_EQ(school->value("Eleves", "Photo", {{"Mat", shortName}}).toString(), "240002.Jpg");
    EXPECT_TRUE(school->value("Eleves", "Photo", {{"Mat", none}}).isNull());
}

} // namespace
