/*
 * Runs the program's start and shutdown against a prepared school folder and checks what exists
 * after each. PATCH.TXT in the working folder names the data folder, and startQuenil() returns the
 * error text, empty on success. After a good start the main window and data module can be
 * inspected until closeDown(); after a refused start the checked global pointers must be null, so
 * the failure tests look only at the returned text and those pointers.
 */
#include "daily_report/PersAbs1.h"
#include "tests/daily_report/QuenilTest.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>

namespace {

using StartTest = QuenilTest;

TEST_F(StartTest, OpensTheSchoolOfTheWorkingFolderWithItsWindows)
{
    // A failed start ends the test here, because the checks below use the window and data module
    // that a start creates.
    ASSERT_EQ(startQuenil(), QString());
    EXPECT_TRUE(QFile::exists(school->workDir().filePath(QStringLiteral("PATCH.TXT"))));
    EXPECT_TRUE(report().SchoolData.isOpen());
    // Canonical paths are compared so that a link or a different spelling of the same folder
    // doesn't count as a difference.
    EXPECT_EQ(QDir(report().SchoolData.folder()).canonicalPath(),
              QDir(school->dataFolder()).canonicalPath());
    EXPECT_EQ(main().windowTitle(), u("التقرير اليومي للمستشارية"));
    EXPECT_EQ(main().PageControl1->currentIndex(), 4);
    EXPECT_EQ(main().reportDate(), QDate::currentDate());
    ASSERT_NE(daily_report::PersAbs1, nullptr);
    // The report table waits for the first view; nothing can be printed before it.
    EXPECT_FALSE(report().QUENIL.isActive());
    for (QPushButton *print : {main().SpeedButton3, main().SCButton3, main().SpeedButton4,
                               main().SCButton002}) {
        EXPECT_FALSE(print->isEnabled()) << print->objectName().toStdString();
    }
    EXPECT_TRUE(main().SpeedButton5->isEnabled());
    EXPECT_TRUE(main().SpeedButton7->isEnabled());
}

TEST_F(StartTest, WorkTablesBelongToOneRunAndGoWithIt)
{
    ASSERT_EQ(startQuenil(), QString());
    // Kept as a string because the data module can't be asked for its folder once closeDown() has
    // run.
    const QString folder = report().workFolder();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/work.db")));
    EXPECT_NE(QDir(folder).canonicalPath(), QDir(school->workDir().path()).canonicalPath());
    EXPECT_TRUE(report().Work.tableExists(QStringLiteral("Qnl_Ligne")));
    EXPECT_TRUE(report().Work.tableExists(QStringLiteral("Qnl_Pers")));

    // A second copy in the same working folder has its own, and removing it leaves ours.
    {
        // Destroyed at the end of this block, so the table check after it sees what that removal
        // left behind.
        daily_report::TDataModule1 other;
        EXPECT_NE(other.workFolder(), folder);
        // With a shared work table the count below would be 1 instead of 0.
        other.Work.execSql(QStringLiteral("INSERT INTO Qnl_Pers (MAT, Tp) VALUES (101, 'A')"));
        EXPECT_EQ(report().Work.scalar(QStringLiteral("SELECT count(*) FROM Qnl_Pers")).toInt(),
                  0);
    }
    EXPECT_TRUE(report().Work.tableExists(QStringLiteral("Qnl_Pers")));

    daily_report::closeDown();
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_EQ(daily_report::Main1, nullptr);
}

TEST_F(StartTest, ASchoolThatCannotBeOpenedIsSaidAndNothingStays)
{
    // Points to a subfolder that this test never creates, so the start has no data to open.
    school->workDir().writeFile(QStringLiteral("PATCH.TXT"),
                                (school->workDir().path() + QStringLiteral("/elsewhere"))
                                    .toUtf8());
    const QString error = startQuenil();
    EXPECT_TRUE(error.contains(u("لا توجد بيانات المؤسسة"))) << error.toStdString();
    EXPECT_EQ(daily_report::Main1, nullptr);
    EXPECT_EQ(daily_report::DataModule1, nullptr);
    EXPECT_EQ(daily_report::Data1, nullptr);
}

TEST_F(StartTest, ADamagedDatabaseIsRefusedWithTheRepairCommand)
{
    // The fixture gives up its connection before the file is changed underneath it.
    school->database().close();
    const QString file = school->dataFolder() + QStringLiteral("/school.db");
    {
        QFile db(file);
        ASSERT_TRUE(db.open(QIODevice::ReadWrite));
        // Keeps the seek offset positive: a file of 60000 bytes is overwritten from 10000 to its
        // end, so its start and its size stay as they were.
        ASSERT_GT(db.size(), 50000);
        ASSERT_TRUE(db.seek(db.size() - 50000));
        db.write(QByteArray(50000, '\xa5'));
    }
    const QString error = startQuenil();
    EXPECT_TRUE(error.contains(u("تالف"))) << error.toStdString();
    // the file by its name, not its machine's path
    EXPECT_TRUE(error.contains(QStringLiteral("school.db"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QDir::toNativeSeparators(school->dataFolder())))
        << error.toStdString();
    EXPECT_TRUE(error.contains(u("F12"))) << error.toStdString();
    EXPECT_TRUE(error.contains(u("إعادة تنظيم الملفات"))) << error.toStdString();
    EXPECT_EQ(daily_report::Main1, nullptr);
    EXPECT_EQ(daily_report::DataModule1, nullptr);
}

TEST_F(StartTest, ALineBreakAfterTheFolderStillOpensIt)
{
    school->workDir().writeFile(QStringLiteral("PATCH.TXT"),
                                school->workDir().path().toUtf8() + "\r\n");
    EXPECT_EQ(startQuenil(), QString());
    EXPECT_TRUE(report().SchoolData.isOpen());
}

TEST_F(StartTest, CommandsOfWindowsNotThereStayDisabled)
{
    ASSERT_EQ(startQuenil(), QString());
    // A window whose command is taken away: its button goes disabled.
    daily_report::unregisterCommand(QStringLiteral("SpeedButton8Click"));
    // Button states are recomputed here, after each change to the registered commands.
    main().enableCommands();
    EXPECT_FALSE(daily_report::isWired(QStringLiteral("SpeedButton8Click")));
    EXPECT_FALSE(main().SpeedButton8->isEnabled());
    EXPECT_FALSE(daily_report::runCommand(QStringLiteral("SpeedButton8Click")));

    bool ran = false;
    daily_report::registerCommand(QStringLiteral("SpeedButton8Click"), [&] { ran = true; });
    main().enableCommands();
    EXPECT_TRUE(main().SpeedButton8->isEnabled());
    main().SpeedButton8->click();
    EXPECT_TRUE(ran);
    // The handler holds a reference to the local ran, so it must not stay registered after the
    // test returns.
    daily_report::unregisterCommand(QStringLiteral("SpeedButton8Click"));
}

} // namespace
