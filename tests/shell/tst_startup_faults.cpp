// Start-up and close-down when things are not as they should be: no data folder, a school
// record that cannot be read, a database another workstation holds while the program ends.
#include "ShellTest.h"

#include "data/Data1.h"
#include "platform/db/NoWait.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbEdit.h"
#include "shell/Home1.h"
#include "shell/Program.h"
#include "tests/support/WorkDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>

namespace {

// The data folder: none in the working folder, none on the share, or one in either.
TEST(MissingData, TheMessageNamesWhereItLookedAndTheProgramEnds)
{
    ui::setUpApplication(*qApp);
    struct Case
    {
        const char *name;
        bool localData;
        bool shareData;
        bool host;
        bool missing;
    };
    const Case cases[] = {
        {"nothing anywhere", false, false, true, true},
        {"no server set", false, false, false, true},
        {"the working folder's DATA", true, false, true, false},
        {"the share's DATA", false, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WorkDir work;
        if (!c.host) {
            QSettings ini(work.filePath(QStringLiteral("veskan.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Server/Host"), QString());
            ini.setValue(QStringLiteral("Server/Share"), QString());
        }
        if (c.localData)
            QDir().mkpath(work.filePath(QStringLiteral("DATA")));
        if (c.shareData)
            QDir().mkpath(work.filePath(QStringLiteral("share/DATA")));
        TMain1 main;
        const QString message = shell::missingDataMessage(main);
        EXPECT_EQ(message.isEmpty(), !c.missing) << message.toStdString();
        if (!c.missing)
            continue;
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(work.filePath(QStringLiteral("DATA")))));
        EXPECT_TRUE(message.contains(QStringLiteral("veskan.ini")));
        EXPECT_TRUE(message.contains(QStringLiteral("Host=")));
        EXPECT_TRUE(message.contains(QStringLiteral("Share=")));
        EXPECT_EQ(message.contains(QStringLiteral("\\\\SERVEUR\\VESKAN\\DATA")), c.host);
    }
}

TEST(MissingData, TheProgramShowsTheMessageAndEndsWithStatusZero)
{
    ui::setUpApplication(*qApp);
    testsupport::WorkDir work;
    ui::ScriptedInteraction script;
    script.answerMessage();
    EXPECT_EQ(shell::runVeskan(), 0);
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_TRUE(script.requests()[0].text.startsWith(
        QStringLiteral("لم يعثر البرنامج على مجلد البيانات DATA.")));
    EXPECT_EQ(Data1, nullptr);
    EXPECT_EQ(Main1, nullptr);
}

TEST(MissingData, AStartDialogOverAnUnreachableShareShowsTheErrorInsteadOfThrowing)
{
    ui::setUpApplication(*qApp);
    testsupport::WorkDir work;
    {
        QSettings ini(work.filePath(QStringLiteral("veskan.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Server/Share"), QString());
    }
    TMain1 main;
    ui::ScriptedInteraction script;
    script.answerError();
    std::unique_ptr<TAB1> start;
    EXPECT_NO_THROW(start = std::make_unique<TAB1>(&main));
    EXPECT_FALSE(main.Societe.isActive());
}

using StartFaultTest = ShellTest;

// The login fails closed: without a readable school record no code is accepted, not even the
// empty one, and nothing is written.
TEST_F(StartFaultTest, AnEmptySchoolRecordLetsNobodyIn)
{
    school->database().execSql(QStringLiteral("delete from Societe"));
    const int staff = school->count(QStringLiteral("personns"));
    startProgram();
    for (const char *code : {"", "1111"}) {
        ui::ScriptedInteraction script;
        EXPECT_EQ(runStart(script, 0, QString::fromUtf8(code), 1), ui::ModalResult::Cancel);
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts()[0].contains(QStringLiteral("سجل المؤسسة")));
        EXPECT_NE(script.texts()[0], QStringLiteral("رمز المستعمل خاطئ"));
    }
    EXPECT_EQ(Data1, nullptr);
    EXPECT_EQ(school->count(QStringLiteral("personns")), staff);
    EXPECT_FALSE(QFile::exists(school->workDir().filePath(QStringLiteral("work.db"))));
}

TEST_F(StartFaultTest, ALockedSchoolRecordLetsNobodyInAndWritesNothing)
{
    school->database().execSql(QStringLiteral("update Societe set CemPasse=''"));
    const int staff = school->count(QStringLiteral("personns"));
    school->database().close();
    startProgram();
    WriteLock lock(school->dataFolder());
    ASSERT_TRUE(lock.held());
    ui::ScriptedInteraction script;
    // The record cannot be read at OK.
    script.answerModal(ui::ModalResult::Cancel, typeCode(0, QString()));
    script.answerMessage();
    auto start = std::make_unique<TAB1>(Main1);
    EXPECT_EQ(start->showModal(), ui::ModalResult::Cancel);
    start.reset();
    ASSERT_EQ(script.texts(ui::Request::Kind::Message).size(), 1);
    EXPECT_TRUE(script.texts(ui::Request::Kind::Message)[0].contains(
        QStringLiteral("تعذرت قراءة سجل المؤسسة")));
    EXPECT_EQ(Data1, nullptr);
    lock.release();
    school->database().open();
    EXPECT_EQ(school->count(QStringLiteral("personns")), staff);
}

TEST_F(StartFaultTest, ARecordLockedOnlyWhileTheDialogWasMadeIsReadAgainAtOk)
{
    startProgram();
    auto lock = std::make_unique<WriteLock>(school->dataFolder());
    ASSERT_TRUE(lock->held());
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&lock](QDialog &dialog) {
        // shown: the record is read once it has been drawn, and cannot be yet
        QCoreApplication::processEvents();
        lock.reset(); // the other workstation is done
        typeCode(0, QStringLiteral("1111"))(dialog);
    });
    script.answerError();
    auto start = std::make_unique<TAB1>(Main1);
    EXPECT_EQ(start->showModal(), ui::ModalResult::Ok);
    start.reset();
    ASSERT_NE(Data1, nullptr);
    EXPECT_EQ(main->ModeMenu, 2);
}

// Another workstation holds the database: the start dialog shows at once, then says the
// database is busy; nothing is read before it shows.
TEST_F(StartFaultTest, TheStartDialogShowsFirstThenSaysTheDatabaseIsBusy)
{
    startProgram();
    WriteLock lock(school->dataFolder());
    ASSERT_TRUE(lock.held());
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        EXPECT_TRUE(dialog.isVisible());
        QCoreApplication::processEvents(); // drawn: the record is read now
        dynamic_cast<TAB1 &>(dialog).BTN5->click();
    });
    script.answerError();
    auto start = std::make_unique<TAB1>(Main1);
    EXPECT_EQ(start->showModal(), ui::ModalResult::Cancel);
    start.reset();
    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_EQ(script.requests().at(0).kind, ui::Request::Kind::Modal);
    EXPECT_EQ(script.requests().at(1).kind, ui::Request::Kind::Error);
    EXPECT_TRUE(script.requests().at(1).text.contains(
        QStringLiteral("جهاز آخر يكتب في قاعدة البيانات الآن")))
        << script.requests().at(1).text.toStdString();
    EXPECT_EQ(Data1, nullptr);
}

// An empty (0-byte) school.db: said in Arabic to be empty or damaged, nobody gets in, and the
// file is left as it is.
TEST_F(StartFaultTest, AnEmptyDatabaseFileIsSaidToBeEmptyOrDamaged)
{
    school->database().close();
    const QString file = school->dataFolder() + QStringLiteral("/school.db");
    ASSERT_TRUE(QFile::resize(file, 0));
    startProgram();
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        QCoreApplication::processEvents(); // the reading once shown
        typeCode(0, QStringLiteral("1111"))(dialog);
    });
    script.answerError();   // when shown
    script.answerMessage(); // at OK
    auto start = std::make_unique<TAB1>(Main1);
    EXPECT_EQ(start->showModal(), ui::ModalResult::Cancel);
    start.reset();
    const QStringList texts = script.texts(ui::Request::Kind::Error)
        + script.texts(ui::Request::Kind::Message);
    ASSERT_EQ(texts.size(), 2);
    for (const QString &text : texts) {
        EXPECT_TRUE(text.contains(QStringLiteral("قاعدة البيانات فارغة أو تالفة")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Table"))) << text.toStdString();
    }
    EXPECT_EQ(Data1, nullptr);
    EXPECT_EQ(QFileInfo(file).size(), 0);
}

// A school.db whose last 50,000 bytes were overwritten: nobody gets in, the message says the
// file is damaged and how to repair it, and nothing is written into it.
TEST_F(StartFaultTest, ADamagedDatabaseIsRefusedWithTheRepairCommand)
{
    school->database().close();
    const QString file = school->dataFolder() + QStringLiteral("/school.db");
    {
        QFile db(file);
        ASSERT_TRUE(db.open(QIODevice::ReadWrite));
        ASSERT_GT(db.size(), 50000);
        ASSERT_TRUE(db.seek(db.size() - 50000));
        db.write(QByteArray(50000, '\xa5'));
    }
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();

    startProgram();
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        QCoreApplication::processEvents(); // the reading once shown
        typeCode(0, QStringLiteral("1111"))(dialog);
    });
    script.answerError();   // when shown
    script.answerMessage(); // at OK
    auto start = std::make_unique<TAB1>(Main1);
    EXPECT_EQ(start->showModal(), ui::ModalResult::Cancel);
    start.reset();
    const QStringList texts = script.texts(ui::Request::Kind::Error)
        + script.texts(ui::Request::Kind::Message);
    ASSERT_EQ(texts.size(), 2);
    for (const QString &text : texts) {
        EXPECT_TRUE(text.contains(QStringLiteral("تالف"))) << text.toStdString();
        // the file by its name, not its machine's path
        EXPECT_TRUE(text.contains(QStringLiteral("school.db"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QDir::toNativeSeparators(QFileInfo(file).absolutePath())))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("F12"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("إعادة تنظيم الملفات"))) << text.toStdString();
    }
    EXPECT_EQ(Data1, nullptr);
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
}

// The home screen's labels are bound to the school record.
TEST_F(StartFaultTest, TheHomeScreenFollowsTheSchoolRecord)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ASSERT_NE(Home1, nullptr);
    EXPECT_EQ(Home1->Titre2->text(), QStringLiteral("2025-2024"));

    // The school card.
    db::Table &societe = Data1->Societe;
    societe.edit();
    societe.field(QStringLiteral("Nom")).setValue(QStringLiteral("متوسطة الأمير عبد القادر"));
    societe.post();
    EXPECT_EQ(Home1->schoolName->text(), QStringLiteral("متوسطة الأمير عبد القادر"));

    // The year end moves the school year on.
    societe.edit();
    societe.field(QStringLiteral("Ann1")).setValue(2025);
    societe.field(QStringLiteral("Ann2")).setValue(2026);
    societe.post();
    EXPECT_EQ(Home1->Titre2->text(), QStringLiteral("2026-2025"));

    // A past year's folder, then the return.
    const QString pastYear = school->workDir().filePath(QStringLiteral("2024"));
    school->database().copyTo(pastYear);
    Data1->Data.close();
    {
        db::Database past(QStringLiteral("past"), pastYear);
        past.open();
        past.execSql(QStringLiteral("update Societe set Nom=:n, Ann1=2023, Ann2=2024"),
                     {{"n", QStringLiteral("أرشيف المتوسطة")}});
    }
    Data1->Data.setFolder(pastYear);
    Data1->Data.open();
    main->Opendata();
    EXPECT_EQ(Home1->schoolName->text(), QStringLiteral("أرشيف المتوسطة"));
    EXPECT_EQ(Home1->Titre2->text(), QStringLiteral("2024-2023"));

    ui::ScriptedInteraction script;
    script.answerMessage();
    main->retour();
    EXPECT_EQ(Home1->schoolName->text(), QStringLiteral("متوسطة الأمير عبد القادر"));
    EXPECT_EQ(Home1->Titre2->text(), QStringLiteral("2026-2025"));
}

// Leaving while another workstation holds the database: the program ends cleanly and says
// what it could not save.
TEST_F(StartFaultTest, LeavingWhileTheDatabaseIsLockedEndsCleanly)
{
    const int teacher = school->addStaff();
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    TData1 &d = *Data1;
    // Details open on the main window's and the data module's cursors, one row being typed
    // into.
    for (db::Dataset *detail : {static_cast<db::Dataset *>(&d.Sante),
                                static_cast<db::Dataset *>(&d.Diciplin),
                                static_cast<db::Dataset *>(&d.AbsEleves)}) {
        detail->open();
    }
    main->Classes.open();
    ASSERT_TRUE(d.Personnels.locate(QStringLiteral("Mat"), teacher));
    d.Personnels.edit();
    d.Personnels.field(QStringLiteral("Nom")).setValue(QStringLiteral("بن يوسف"));

    WriteLock lock(school->dataFolder());
    ASSERT_TRUE(lock.held());
    ui::ScriptedInteraction script;
    script.answerMessage();
    main.reset();
    QStringList unsaved;
    EXPECT_NO_THROW(unsaved = shell::closeDown());
    EXPECT_EQ(Data1, nullptr);
    ASSERT_EQ(unsaved.size(), 1);
    EXPECT_TRUE(unsaved[0].startsWith(QStringLiteral("personns"), Qt::CaseInsensitive));
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts()[0].contains(unsaved[0]));
    lock.release();
    EXPECT_NE(school->value(QStringLiteral("personns"), QStringLiteral("Nom"), {{"Mat", teacher}}),
              QStringLiteral("بن يوسف"));
}

TEST_F(StartFaultTest, ARowBeingTypedIntoIsSavedOnLeaving)
{
    const int teacher = school->addStaff();
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ASSERT_TRUE(Data1->Personnels.locate(QStringLiteral("Mat"), teacher));
    Data1->Personnels.edit();
    Data1->Personnels.field(QStringLiteral("Nom")).setValue(QStringLiteral("بن يوسف"));
    main.reset();
    ui::ScriptedInteraction script;
    EXPECT_TRUE(shell::closeDown().isEmpty());
    EXPECT_TRUE(script.requests().isEmpty());
    EXPECT_EQ(school->value(QStringLiteral("personns"), QStringLiteral("Nom"), {{"Mat", teacher}}),
              QStringLiteral("بن يوسف"));
}

// Pictures: the toolbars' buttons and the windows.
TEST_F(StartFaultTest, EveryToolbarButtonHasAPictureAboveItsCaption)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    for (QToolBar *bar : {main->toolbar2, main->toolbar3}) {
        SCOPED_TRACE(bar->objectName().toStdString());
        EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        const QList<QAction *> actions = bar->actions();
        ASSERT_FALSE(actions.isEmpty());
        QStringList icons;
        for (QAction *action : actions) {
            EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
            EXPECT_FALSE(action->text().trimmed().isEmpty());
            icons << action->icon().name();
        }
        // The two "خروج" buttons of the school bar are told apart by their pictures.
        if (bar == main->toolbar2) {
            EXPECT_NE(icons[0], icons[1]);
        }
    }
}

TEST_F(StartFaultTest, TheWindowsShowTheProgramsIconAndTheHomeScreenItsPicture)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    EXPECT_FALSE(main->windowIcon().pixmap(32).isNull());
    ASSERT_NE(Home1, nullptr);
    ASSERT_NE(Home1->subWindow(), nullptr);
    EXPECT_EQ(Home1->subWindow()->windowIcon().pixmap(32).toImage(),
              main->windowIcon().pixmap(32).toImage());
    EXPECT_FALSE(Home1->Image1->image().isNull());
}

// Another workstation in the middle of a write while this one starts: the start neither waits
// nor fails; the old absences' purge is left for a start when the database is free.
TEST_F(StartFaultTest, AnotherWorkstationWritingNeitherHoldsUpNorRefusesTheStart)
{
    const QString mat = school->addPupil();
    const int teacher = school->addStaff();
    const QDate old(2023, 10, 1);
    school->addAbsence(mat, {{"DateAbs", old}});
    school->addStaffAbsence(teacher, {{"Debut", old}});
    school->addLateness(teacher, {{"DRetard", old}});
    startProgram();
    WriteLock lock(school->dataFolder(), WriteLock::Kind::Reserved);
    ASSERT_TRUE(lock.held());
    const int waits = db::busyWaits();
    ui::ScriptedInteraction script;
    EXPECT_EQ(runStart(script, 0, QStringLiteral("1111")), ui::ModalResult::Ok);
    EXPECT_EQ(db::busyWaits(), waits);
    ASSERT_NE(Data1, nullptr);
    EXPECT_TRUE(script.texts(ui::Request::Kind::Error).isEmpty());
    EXPECT_TRUE(script.texts(ui::Request::Kind::Message).isEmpty());
    ASSERT_TRUE(Data1->IMP.isActive());
    EXPECT_EQ(Data1->IMP.recordCount(), 1);
    EXPECT_EQ(Data1->IMP.field(QStringLiteral("DateImp")).asDate(), QDate::currentDate());
    lock.release();
    for (const char *table : {"Abs", "Absences", "Retards"})
        EXPECT_EQ(school->count(QString::fromUtf8(table)), 1) << table;
    closeProgram();
    // The next start, with the database free, purges them.
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    for (const char *table : {"Abs", "Absences", "Retards"})
        EXPECT_EQ(school->count(QString::fromUtf8(table)), 0) << table;
}

} // namespace
