/*
 * Constructs TMain1 in a working folder and checks what the constructor leaves behind: PATCH.TXT,
 * the picture folders, the base folder in Memo1 and the starting modes. Whatever files a case
 * needs must exist before the TMain1 is declared. PATCH.TXT steers where PHOTOS goes, while the
 * presence of DATA steers the base folder.
 */
#include "shell/Main1.h"

#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "platform/ui/ScriptedInteraction.h"
#include "tests/support/WorkDir.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QString readPatch()
{
    QFile f(QStringLiteral("PATCH.TXT"));
    // The "?" keeps a file that can't be opened apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("?");
}

class Main1Test : public testing::Test
{
protected:
    static void SetUpTestSuite() { ui::setUpApplication(*qApp); }
    testsupport::WorkDir work;
};

TEST_F(Main1Test, FirstStartInFreshFolder)
{
    TMain1 main;
    EXPECT_EQ(Main1, &main);
    // PATCH.TXT holds the working folder, one line without line break.
    EXPECT_EQ(readPatch(), QDir::currentPath());
    for (const char *sub : {"PHOTOS", "PHOTOS/ELEVES", "PHOTOS/PERSO"})
        EXPECT_TRUE(QDir(work.filePath(QString::fromUtf8(sub))).exists()) << sub;
    // No DATA here: the base folder is the file server's share.
    EXPECT_EQ(main.Memo1, QStringLiteral("\\\\SERVEUR\\VESKAN"));
    EXPECT_EQ(main.ModeMenu, 1);
    EXPECT_EQ(main.ModeArchive, 0);
    EXPECT_EQ(main.TypeInstallation, 0);
    EXPECT_EQ(main.PhotoAuto, 0);
    EXPECT_EQ(main.Memo3, QStringLiteral("$00E0EAEB"));
    EXPECT_EQ(ui::interfaceColorText(), main.Memo3);
    EXPECT_EQ(main.currentMenuBar(), QStringLiteral("MainMenu2"));
    EXPECT_EQ(main.Octobre2.last(), QStringLiteral("Order By  d1.Ordre"));
    // Only the difference is fixed: Octobre2 has one line more than Octobre1, whatever their
    // lengths.
    EXPECT_EQ(main.Octobre1.size() + 1, main.Octobre2.size());
}

TEST_F(Main1Test, PatchNamesThePictureFolderButDataDecidesTheBase)
{
    QDir().mkpath(work.filePath(QStringLiteral("DATA")));
    QDir().mkpath(work.filePath(QStringLiteral("elsewhere")));
    const QString other = work.filePath(QStringLiteral("elsewhere"));
    work.writeFile(QStringLiteral("PATCH.TXT"), other.toUtf8());
    TMain1 main;
    EXPECT_EQ(readPatch(), other); // an existing file is left as it is
    EXPECT_TRUE(QDir(other + QStringLiteral("/PHOTOS/ELEVES")).exists());
    EXPECT_TRUE(QDir(other + QStringLiteral("/PHOTOS/PERSO")).exists());
    EXPECT_FALSE(QDir(work.filePath(QStringLiteral("PHOTOS"))).exists());
    EXPECT_EQ(main.Memo1, QDir::currentPath());
    // The last separator is a backslash even where currentPath() uses slashes, so the text is
    // compared as it stands.
    EXPECT_EQ(main.dataFolder(), QDir::currentPath() + QStringLiteral("\\DATA"));
}

TEST_F(Main1Test, PictureFolderFailureKeepsPatchText)
{
    QDir().mkpath(work.filePath(QStringLiteral("DATA")));
    // A plain file stands where a parent folder would be needed, so "afile/sub" can't be created.
    work.writeFile(QStringLiteral("afile"));
    const QString impossible = work.filePath(QStringLiteral("afile/sub"));
    work.writeFile(QStringLiteral("PATCH.TXT"), impossible.toUtf8());
    ui::ScriptedInteraction script;
    // The answer must be queued before the constructor runs, because the error is shown from
    // inside it.
    script.answerError();
    TMain1 main;
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].kind, ui::Request::Kind::Error);
    // The base-folder decision did not run.
    EXPECT_EQ(main.Memo1, impossible);
}
} // namespace
