/*
 * Checks how Windows-style paths are turned into local ones and back. Drive letters, the server
 * share and relative names are mapped to folders set in veskan.ini, and names are matched without
 * regard to case. The fixture creates files with mixed-case names, and the tests compare the
 * resolved paths with the exact spelling on disk.
 */
#include "platform/sys/Error.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Settings.h"

#include "tests/support/WorkDir.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// Both and BOTH differ only in case, so the fixture needs a file system that tells them apart.
class Paths : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *file : {"DATA/Eleves.DB", "PHOTOS/ELEVES/250001.Jpg",
                                 "share/DATA/Societe.DB", "drives/D/VESKAN/Protocol.db",
                                 "drives/C/AutoSave/ManuelSave/2025-03-07.zip",
                                 "الصور/صورة.jpg", "Both/x", "BOTH/x"})
            work.writeFile(file);
    }

    // The expected side of the comparisons: it joins the name to the working folder and leaves its
    // spelling alone.
    QString local(const QString &relative) const { return work.filePath(relative); }

    testsupport::WorkDir work;
};

TEST_F(Paths, ResolvesWindowsPaths)
{
    // Existing parts take the spelling on disk and missing parts keep the caller's:
    // "Data\New\Deeper\file.txt" becomes DATA/New/Deeper/file.txt. An exact match comes before one
    // that ignores case, which is why Both\x and BOTH\x stay apart. Doubled and trailing
    // separators disappear.
    const struct
    {
        QString path;
        QString expected; // below the working folder
    } cases[] = {
        {"C:\\AutoSave", "drives/C/AutoSave"},
        {"c:\\autosave\\manuelsave\\2025-03-07.ZIP", "drives/C/AutoSave/ManuelSave/2025-03-07.zip"},
        {"C:\\AutoSave\\\\2025-03-08", "drives/C/AutoSave/2025-03-08"},
        {"C:\\AutoSave\\", "drives/C/AutoSave"},
        {"D:\\VESKAN\\protocol.DB", "drives/D/VESKAN/Protocol.db"},
        {"D:", "drives/D"},
        {"d:\\VESKAN\\..\\Other\\x", "drives/D/Other/x"},
        {"\\\\SERVEUR\\VESKAN", "share"},
        {"\\\\serveur\\veskan\\Data\\societe.db", "share/DATA/Societe.DB"},
        {"//SERVEUR/VESKAN/DATA/", "share/DATA"},
        {"Data", "DATA"},
        {"data\\ELEVES.db", "DATA/Eleves.DB"},
        {".\\Photos\\Eleves\\250001.JPG", "PHOTOS/ELEVES/250001.Jpg"},
        {"DATA\\..\\photos", "PHOTOS"},
        {"Data\\New\\Deeper\\file.txt", "DATA/New/Deeper/file.txt"},
        {"الصور\\صورة.JPG", "الصور/صورة.jpg"},
        {"Both\\x", "Both/x"},
        {"BOTH\\x", "BOTH/x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sys::resolvePath(c.path), local(c.expected)) << c.path.toStdString();
}

TEST_F(Paths, TheWorkingFolderFollowedByAWindowsTail)
{
    // The base folder is a local path; the callers append "\DATA" and the like to it.
    EXPECT_EQ(sys::resolvePath(work.path() + "\\Data"), local("DATA"));
    // The local beginning and the Windows tail are resolved together; case is corrected in the
    // tail and its last separator dropped.
    EXPECT_EQ(sys::resolvePath(work.path() + "\\Photos\\Eleves\\"), local("PHOTOS/ELEVES"));
    // Cloture does not exist, yet the path resolves: a missing target is no error.
    EXPECT_EQ(sys::resolvePath(work.path() + "/DATA/../Cloture"), local("Cloture"));
}

TEST_F(Paths, RefusesWhatCannotBeResolved)
{
    // Empty names, unknown servers or shares, and paths that climb above their root.
    // "D:\VESKAN\..\..\C\x" goes down one level and up two, so it must not reach the folder of
    // drive C that lies beside that of D.
    const QString refused[] = {
        "",
        "   ",
        "..\\outside",
        "DATA\\..\\..\\outside",
        "C:\\..\\x",
        "D:\\VESKAN\\..\\..\\C\\x",
        "\\\\SERVEUR\\VESKAN\\..\\DATA",
        "\\\\OTHER\\VESKAN\\DATA",
        "\\\\SERVEUR\\OTHER\\DATA",
        "\\\\SERVEUR",
        "/..",
    };
    for (const QString &path : refused) {
        EXPECT_THROW(sys::resolvePath(path), sys::Error) << path.toStdString();
        // The existence checks answer false for the same paths; an exception let through here
        // would fail the test.
        EXPECT_FALSE(sys::fileExists(path)) << path.toStdString();
        EXPECT_FALSE(sys::directoryExists(path)) << path.toStdString();
    }
}

TEST_F(Paths, ShareWithoutItsFolderIsRefused)
{
    // The temporary QSettings writes the file when it is destroyed at the end of the statement, so
    // the next call already finds the entry gone.
    QSettings(work.filePath("veskan.ini"), QSettings::IniFormat).remove("Server/Share");
    EXPECT_THROW(sys::resolvePath("\\\\SERVEUR\\VESKAN\\DATA"), sys::Error);
    QSettings(work.filePath("veskan.ini"), QSettings::IniFormat).remove("Server/Host");
    // The server name in this path is empty. With no host set, an empty name must not count as
    // equal to the empty setting.
    EXPECT_THROW(sys::resolvePath("\\\\\\VESKAN\\DATA"), sys::Error);
}

TEST_F(Paths, LocalPathsAsTheUserWritesThem)
{
    // E's folder lies inside D's: the deeper one names what is in it.
    QSettings(work.filePath("veskan.ini"), QSettings::IniFormat)
        .setValue("Drives/E", work.filePath("drives/D/inner"));
    // An empty second column means that the path has no Windows form and comes back unchanged.
    // "drives/Dx/y" is such a case: it begins with the same letters as the folder of D but is not
    // inside it.
    const struct
    {
        QString local; // below the working folder
        QString written;
    } cases[] = {
        {"drives/C/BD_COSP", "C:\\BD_COSP"},
        {"drives/C/AutoSave/ManuelSave/2025-03-07.zip",
         "C:\\AutoSave\\ManuelSave\\2025-03-07.zip"},
        {"drives/D/ELEVES.xlsx", "D:\\ELEVES.xlsx"},
        {"drives/D", "D:\\"},
        {"drives/D/", "D:\\"},
        {"drives/D/inner/x", "E:\\x"},
        {"drives/Dx/y", ""},
        {"share/DATA/Societe.DB", "\\\\SERVEUR\\VESKAN\\DATA\\Societe.DB"},
        {"DATA", ""},
    };
    for (const auto &c : cases) {
        const QString local = work.filePath(c.local);
        const QString expected = c.written.isEmpty() ? local : c.written;
        // The root of a drive is written "D:\", with its separator, whether or not the local path
        // ended in one.
        EXPECT_EQ(sys::windowsPath(local), expected) << c.local.toStdString();
        // Read left to right inside an Arabic sentence.
        EXPECT_EQ(sys::shownPath(local), QChar(0x2066) + expected + QChar(0x2069))
            << c.local.toStdString();
    }
    // What is written already the Windows way, or relative, stays as it is.
    for (const QString path : {"C:\\AutoSave", "\\\\SERVEUR\\VESKAN\\DATA", "sub/notes.txt"})
        EXPECT_EQ(sys::windowsPath(path), path) << path.toStdString();
}

TEST_F(Paths, ExistenceThroughTheResolver)
{
    EXPECT_TRUE(sys::fileExists("data\\eleves.db"));
    EXPECT_FALSE(sys::directoryExists("data\\eleves.db"));
    EXPECT_TRUE(sys::directoryExists("\\\\Serveur\\Veskan\\data"));
    // The share resolves to a folder that exists, but a folder does not count as a file, just as a
    // file is no directory above.
    EXPECT_FALSE(sys::fileExists("\\\\Serveur\\Veskan\\data"));
    EXPECT_TRUE(sys::fileExists("D:\\VESKAN\\PROTOCOL.DB"));
    EXPECT_FALSE(sys::fileExists("D:\\VESKAN\\ELV.DB"));
    EXPECT_FALSE(sys::directoryExists("C:\\AutoSave\\Missing"));
}

} // namespace
