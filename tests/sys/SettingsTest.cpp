/*
 * Checks the settings read from veskan.ini in the working folder: server, share, drive folders and
 * table password. Each test changes the ini through QSettings and then reads it through
 * sys::Settings, either for a given folder or for the current one.
 */
#include "platform/sys/Settings.h"

#include "tests/support/WorkDir.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// The QSettings object writes the file when it goes out of scope, so the new value is on disk once
// this returns.
void setValue(const testsupport::WorkDir &work, const QString &key, const QString &value)
{
    QSettings ini(work.filePath("veskan.ini"), QSettings::IniFormat);
    ini.setValue(key, value);
}

TEST(Settings, ReadsTheWorkingFoldersIni)
{
    testsupport::WorkDir work;
    const sys::Settings settings = sys::Settings::current();
    // The canonical path is expected because the temporary folder may itself be reached through a
    // link.
    EXPECT_EQ(settings.workingFolder(), QDir(work.path()).canonicalPath());
    EXPECT_EQ(settings.serverHost(), "SERVEUR");
    EXPECT_EQ(settings.shareFolder(), work.filePath("share"));
    EXPECT_EQ(settings.driveFolder('C'), work.filePath("drives/C"));
    EXPECT_EQ(settings.driveFolder('d'), work.filePath("drives/D"));
    EXPECT_TRUE(settings.tablePassword().isEmpty());
}

TEST(Settings, DefaultsAndRelativeFolders)
{
    testsupport::WorkDir work;
    setValue(work, "Drives/E", "elsewhere/E");
    // A share set to nothing must give an empty folder, not the working folder that joining an
    // empty relative path would yield.
    setValue(work, "Server/Share", "");
    const sys::Settings settings(work.path());
    EXPECT_EQ(settings.driveFolder('E'), work.filePath("elsewhere/E"));
    // F has no entry in the ini and falls back to a default folder; '1' is no drive letter and
    // gets none.
    EXPECT_TRUE(settings.driveFolder('F').endsWith("/veskan/drives/F"));
    EXPECT_TRUE(settings.driveFolder('1').isEmpty());
    EXPECT_TRUE(settings.shareFolder().isEmpty());
}

TEST(Settings, CurrentFollowsTheFolderAndItsIni)
{
    testsupport::WorkDir first;
    setValue(first, "Security/TablePassword", "first");
    EXPECT_EQ(sys::Settings::current().tablePassword(), "first");
    setValue(first, "Security/TablePassword", "changed later");
    // The password is changed after a first read, so a value kept from that read would fail here.
    EXPECT_EQ(sys::Settings::current().tablePassword(), "changed later");
    {
        // While it lives, the second working folder is the current one; when the block ends the
        // first takes over again, with its own ini.
        testsupport::WorkDir second;
        EXPECT_EQ(sys::Settings::current().workingFolder(), QDir(second.path()).canonicalPath());
        EXPECT_TRUE(sys::Settings::current().tablePassword().isEmpty());
    }
    EXPECT_EQ(sys::Settings::current().tablePassword(), "changed later");
}

TEST(Settings, DriveOfAPath)
{
    testsupport::WorkDir work;
    // The folder of E lies inside that of D, so drives/D/inner/x matches both and the deeper one
    // must win.
    setValue(work, "Drives/E", work.filePath("drives/D/inner"));
    const sys::Settings settings(work.path());
    EXPECT_EQ(settings.driveOf(work.filePath("drives/D/VESKAN")), QChar('D'));
    EXPECT_EQ(settings.driveOf(work.filePath("drives/D")), QChar('D'));
    EXPECT_EQ(settings.driveOf(work.filePath("drives/D/inner/x")), QChar('E'));
    // Dx only shares its first letters with the folder of D. A path in no drive folder counts as
    // C.
    EXPECT_EQ(settings.driveOf(work.filePath("drives/Dx")), QChar('C'));
    EXPECT_EQ(settings.driveOf(work.path()), QChar('C'));
}

} // namespace
