/*
 * Drives the program's start through the shared ShellTest fixture. Tests prepare the school's
 * database, veskan.ini or a start-up hook where they need to, log in, and check what main, Data1
 * and Home1 then hold. A test that needs a second start calls closeProgram() between the logins.
 * The hooks live outside the fixture and refer to local variables, so they are taken back right
 * after the login.
 */
#include "ShellTest.h"

#include "platform/sys/Machine.h"
#include "shell/Home1.h"
#include "shell/StartWindows.h"

#include <QDir>
#include <QLabel>
#include <QSettings>

namespace {

using StartMoreTest = ShellTest;

TEST_F(StartMoreTest, PhotoSwitchComesFromTheWorkstationRecord)
{
    // A new workstation record: IM empty becomes 0.
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    EXPECT_EQ(main->PhotoAuto, 0);
    ASSERT_TRUE(main->Protocol.isActive());
    EXPECT_EQ(main->Protocol.recordCount(), 1);
    EXPECT_EQ(main->Protocol.field(QStringLiteral("IM")).asInteger(), 0);
    EXPECT_EQ(main->Protocol.field(QStringLiteral("US")).asInteger(), 1);

    // Posted through the running program's own table, so the second login has to find the 1 in the
    // stored record.
    main->Protocol.edit();
    main->Protocol.field(QStringLiteral("IM")).setValue(1);
    main->Protocol.post();
    closeProgram();
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    EXPECT_EQ(main->PhotoAuto, 1);
}

TEST_F(StartMoreTest, FileServerItselfIsALocalInstallation)
{
    // The data on the share, and this computer is the file server.
    school->database().close();
    const QString share = school->workDir().filePath(QStringLiteral("share"));
    // The rename makes no parent folder, so share must exist already.
    ASSERT_TRUE(QDir().rename(school->dataFolder(), share + QStringLiteral("/DATA")));
    {
        // The inner scope ends the QSettings, which writes veskan.ini to disk before
        // startProgram() runs.
        QSettings ini(school->workDir().filePath(QStringLiteral("veskan.ini")),
                      QSettings::IniFormat);
        ini.setValue("Server/Host", sys::computerName());
    }
    startProgram();
    EXPECT_EQ(main->Memo1, QStringLiteral("\\\\") + sys::computerName()
                               + QStringLiteral("\\VESKAN"));
    ui::ScriptedInteraction script;
    ASSERT_EQ(runStart(script, 0, QStringLiteral("1111")), ui::ModalResult::Ok);
    EXPECT_EQ(main->TypeInstallation, 1);
    EXPECT_EQ(db::Database::resolvePath(Data1->Data.folder()),
              QDir(share).filePath(QStringLiteral("DATA")));
}

TEST_F(StartMoreTest, OldSubjectCodesAreMigratedBeforeTheMainWindow)
{
    school->addSubject(52);
    int runs = 0;
    bool subjectsClosed = false;
    shell::subjectCodeMigration = [&] {
        ++runs;
        subjectsClosed = !Data1->matieres.isActive() && !Data1->Matieres2.isActive();
    };
    const int result = login();
    // Cleared before the ASSERT, which returns on failure and would leave a hook that refers to
    // dead locals.
    shell::subjectCodeMigration = nullptr;
    ASSERT_EQ(result, ui::ModalResult::Ok);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(subjectsClosed);
    EXPECT_TRUE(Data1->matieres.isActive());
}

TEST_F(StartMoreTest, WindowsOfOtherSubsystemsAreMadeInOrder)
{
    QStringList made;
    // Registered in the reverse of the order expected below, so registration order alone cannot
    // pass. The callbacks run after the loop, hence name is copied.
    for (const char *name : {"TNotes1", "Tclasse1"}) {
        shell::registerStartWindow(QString::fromUtf8(name),
                                   [&made, name] { made << QString::fromUtf8(name); });
    }
    const int result = login();
    shell::unregisterStartWindow(QStringLiteral("TNotes1"));
    shell::unregisterStartWindow(QStringLiteral("Tclasse1"));
    ASSERT_EQ(result, ui::ModalResult::Ok);
    EXPECT_EQ(made, QStringList({QStringLiteral("Tclasse1"), QStringLiteral("TNotes1")}));
    EXPECT_EQ(shell::startWindowOrder().last(), QStringLiteral("THome1"));
}

TEST_F(StartMoreTest, ObservationsStoredFrom2018)
{
    struct Case
    {
        int year;
        db::FieldKind kind;
    };
    // One year on each side of 2018: Obs2 is stored for 2024 and calculated for 2016. The year is
    // set before the login so that the start meets it.
    for (const Case &c : {Case{2024, db::FieldKind::Data}, Case{2016, db::FieldKind::Calculated}}) {
        school->setYear(c.year);
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        main->Note_Lig.open();
        EXPECT_EQ(main->Note_Lig.field(QStringLiteral("Obs2")).kind(), c.kind) << c.year;
        main->Note_Lig.close();
        closeProgram();
    }
}

TEST_F(StartMoreTest, ReturnToAnUnreachableFolderStopsThere)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    main->ModeArchive = 1;
    Home1->showArchive();
    // Nothing makes this folder, so retour() must fail before it clears ModeArchive or the archive
    // title.
    main->Memo1 = school->workDir().filePath(QStringLiteral("gone"));
    EXPECT_ANY_THROW(main->retour());
    EXPECT_EQ(main->ModeArchive, 1);
    EXPECT_EQ(Home1->Titre1->text(), QStringLiteral("أرشيف"));
}

} // namespace
