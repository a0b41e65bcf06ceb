/*
 * Tests the start dialog and what a login sets in motion. The dialog checks the code against the
 * chosen module, then opens the data module, purges old absences, seeds missing rows and switches
 * the main window to the module's mode. Answers are queued in a script before the dialog is shown,
 * because showModal() returns only when it is over. A ModeMenu of 1 and, where nothing was opened,
 * a null Data1 are the marks of a login that did not go through.
 */
#include "ShellTest.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbEdit.h"
#include "shell/Administratuer1.h"
#include "shell/Home1.h"

#include <QDate>
#include <QDir>
#include <QToolBar>

namespace {

const QString wrongCode = QStringLiteral("رمز المستعمل خاطئ");

using StartTest = ShellTest;

// Refusals do not add up: after each one the field is emptied and the dialog stays open. Code 2222
// is right for the second module only, so with the first one chosen it counts as wrong.
TEST_F(StartTest, WrongCodeIsRefusedEveryTime)
{
    startProgram();
    ui::ScriptedInteraction script;
    // Three attempts in the same dialog: wrong code, the other module's code, nothing.
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &ab = dynamic_cast<TAB1 &>(dialog);
        ab.DBRadioGroup1->findChildren<QRadioButton *>().at(0)->click();
        for (const char *code : {"9999", "2222", ""}) {
            ab.edit1->setText(QString::fromUtf8(code));
            ab.BitBtn1->click();
            EXPECT_TRUE(ab.edit1->text().isEmpty());
            // None means that the click did not end the dialog, so the next code can be typed into
            // the same one.
            EXPECT_EQ(ab.modalResult(), ui::ModalResult::None);
        }
    });
    // One answer for each of the three refusals; they must be queued before the dialog runs.
    script.answerMessage().answerMessage().answerMessage();
    auto *start = new TAB1(Main1);
    EXPECT_EQ(start->showModal(), ui::ModalResult::Cancel);
    delete start;
    EXPECT_EQ(script.texts(), QStringList({wrongCode, wrongCode, wrongCode}));
    EXPECT_EQ(Data1, nullptr); // nothing opened
    EXPECT_EQ(main->ModeMenu, 1);
}

TEST_F(StartTest, NoModuleChosenAsksForOne)
{
    // A new workstation: the right code, but no module picked yet.
    startProgram();
    ui::ScriptedInteraction script;
    // The -1 leaves the module choice as the dialog shows it, and here nothing is chosen.
    EXPECT_EQ(runStart(script, -1, QStringLiteral("1111"), 1), ui::ModalResult::Cancel);
    ASSERT_EQ(script.texts().size(), 1);
    // The user must be told what is really lacking: the code was right, so the message may not
    // blame it.
    EXPECT_NE(script.texts()[0], wrongCode);
    EXPECT_TRUE(script.texts()[0].contains(QStringLiteral("اختر")));
    EXPECT_TRUE(script.texts()[0].contains(QStringLiteral("VESKAN التسيير المدرسي")));
    EXPECT_EQ(Data1, nullptr);
}

// For both modules, checks the state after a login and then that the next start remembers the
// choice. Module 0 leads to mode 2 with toolbar2, module 1 to mode 3 with toolbar3.
TEST_F(StartTest, EachModuleOpensInItsMode)
{
    struct Case
    {
        int module;
        const char *code;
        int modeMenu;
        const char *menu;
    };
    // The code of each module opens only that module; the mode is the module number plus 2.
    for (const Case &c : {Case{0, "1111", 2, "MainMenu2"}, Case{1, "2222", 3, "MainMenu3"}}) {
        SCOPED_TRACE(c.menu);
        ASSERT_EQ(login(c.module, QString::fromUtf8(c.code)), ui::ModalResult::Ok);
        // Asserted and not just expected, as the lines below follow this pointer.
        ASSERT_NE(Data1, nullptr);
        EXPECT_TRUE(Data1->Data.isOpen());
        // The casts give the list one common element type; without them the range cannot be
        // deduced from members of different types.
        for (db::Dataset *dataset : {static_cast<db::Dataset *>(&Data1->Societe),
                                     static_cast<db::Dataset *>(&Data1->eleves),
                                     static_cast<db::Dataset *>(&Data1->Prefers),
                                     static_cast<db::Dataset *>(&Data1->BEF),
                                     static_cast<db::Dataset *>(&Data1->Wilayas),
                                     static_cast<db::Dataset *>(&Data1->Absences),
                                     static_cast<db::Dataset *>(&Data1->Retards)}) {
            EXPECT_TRUE(dataset->isActive()) << dataset->name().toStdString();
        }
        EXPECT_EQ(main->ModeMenu, c.modeMenu);
        EXPECT_EQ(main->currentMenuBar(), QString::fromUtf8(c.menu));
        // isHidden() reports the toolbar's own setting, whereas isVisible() would also depend on
        // the main window being on screen.
        EXPECT_EQ(main->toolbar2->isHidden(), c.module != 0);
        EXPECT_EQ(main->toolbar3->isHidden(), c.module == 0);
        EXPECT_FALSE(main->Panel300->isHidden());
        EXPECT_EQ(main->TypeInstallation, 1);
        EXPECT_EQ(db::Database::resolvePath(Data1->Data.folder()), school->dataFolder());
        EXPECT_NE(Home1, nullptr);
        EXPECT_NE(Administratuer1, nullptr);
        EXPECT_EQ(Data1->Personnels.indexFieldNames(), QStringLiteral("NumMat;NCL"));

        // The next start preselects the module of this login.
        closeProgram();
        // The module is not chosen again here, so the login can succeed only if the earlier choice
        // was stored and restored. A preselection of the wrong module would have its code refused.
        startProgram();
        ui::ScriptedInteraction script;
        EXPECT_EQ(runStart(script, -1, QString::fromUtf8(c.code)), ui::ModalResult::Ok);
        EXPECT_EQ(main->ModeMenu, c.modeMenu);
        closeProgram();
    }
}

// The school year starts in 2024, so the limit is 1 September 2024. Of the four days seeded, 1
// September 2023 and 31 August 2024 go, while 1 and 2 September 2024 stay. Three tables are
// purged, each by a date field of its own name.
TEST_F(StartTest, OldAbsencesArePurgedAtStart)
{
    const QString mat = school->addPupil();
    const int teacher = school->addStaff();
    // 1 September is the school year's first day: the absence dialogs take it, it stays.
    const QDate first(2024, 9, 1);
    const QDate lastOfOldYear(2024, 8, 31);
    for (const QDate &day : {first.addYears(-1), lastOfOldYear, first, first.addDays(1)}) {
        school->addAbsence(mat, {{"DateAbs", day}});
        school->addStaffAbsence(teacher, {{"Debut", day}});
        school->addLateness(teacher, {{"DRetard", day}});
    }
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    for (const char *table : {"Abs", "Absences", "Retards"})
        EXPECT_EQ(school->count(QString::fromUtf8(table)), 2) << table;
    // The count of 2 does not tell which rows stayed; these checks show that they are the right
    // ones.
    for (const QDate &day : {first, first.addDays(1)}) {
        EXPECT_EQ(school->count(QStringLiteral("Abs"), {{"DateAbs", day}}), 1);
        EXPECT_EQ(school->count(QStringLiteral("Absences"), {{"Debut", day}}), 1);
        EXPECT_EQ(school->count(QStringLiteral("Retards"), {{"DRetard", day}}), 1);
    }
}

// An empty staff table gets two rows at login, numbers 1 and 101. The second login finds the table
// filled and must add nothing.
TEST_F(StartTest, DefaultStaffOnlyIntoAnEmptyTable)
{
    ASSERT_EQ(school->count(QStringLiteral("personns")), 0);
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    EXPECT_EQ(school->count(QStringLiteral("personns")), 2);
    EXPECT_EQ(school->value(QStringLiteral("personns"), QStringLiteral("Nom"), {{"Mat", 1}}),
              QStringLiteral("السيد المدير"));
    // All the conditions must hold for the same row, so this checks the seeded teacher as a whole.
    EXPECT_EQ(school->count(QStringLiteral("personns"), {{"Mat", 101},
                                                         {"Nature", 1},
                                                         {"Profess", 52},
                                                         {"Nummat", 10},
                                                         {"Nom", QStringLiteral("الأستاذ الأول")}}),
              1);
    closeProgram();
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    EXPECT_EQ(school->count(QStringLiteral("personns")), 2);
}

TEST_F(StartTest, PrintDateAndProvincesTable)
{
    // The login must create this table when it is missing; the dataset could not be active
    // otherwise.
    school->database().deleteTable(QStringLiteral("Wilayas"));
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    EXPECT_TRUE(Data1->Wilayas.isActive());
    EXPECT_TRUE(school->database().tableExists(QStringLiteral("Wilayas")));
    ASSERT_TRUE(Data1->IMP.isActive());
    // The print date lives in a single row, which the login sets to the current day.
    EXPECT_EQ(Data1->IMP.recordCount(), 1);
    EXPECT_EQ(Data1->IMP.field(QStringLiteral("DateImp")).asDate(), QDate::currentDate());
}

TEST_F(StartTest, FailedOpeningKeepsTheDialogOpen)
{
    // A school without a year cannot tell old absences: the error shows, the login stops.
    school->database().execSql(QStringLiteral("update Societe set Ann1=null"));
    startProgram();
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, typeCode(0, QStringLiteral("1111")));
    script.answerError();
    // The scripted Cancel is what ends the dialog: the failed opening shows its error and leaves
    // it open.
    auto *start = new TAB1(Main1);
    EXPECT_EQ(start->showModal(), ui::ModalResult::Cancel);
    delete start;
    EXPECT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);
    EXPECT_EQ(main->ModeMenu, 1);
}

// A null in the stored code counts as an empty one. Where a code is stored, an empty entry is
// refused, as WrongCodeIsRefusedEveryTime shows.
TEST_F(StartTest, EmptyStoredCodeOpensWithAnEmptyCode)
{
    school->database().execSql(QStringLiteral("update Societe set CemPasse=null"));
    EXPECT_EQ(login(0, QString()), ui::ModalResult::Ok);
    EXPECT_EQ(main->ModeMenu, 2);
}

TEST_F(StartTest, NetworkWorkstationOpensTheSharesData)
{
    // The data live on the file server's share only.
    school->database().close();
    const QString share = school->workDir().filePath(QStringLiteral("share"));
    // With the local folder gone, the login can find the data only through the share. A silent
    // failure of the move would leave the local data in place and make the test meaningless.
    ASSERT_TRUE(QDir().rename(school->dataFolder(), share + QStringLiteral("/DATA")));
    startProgram();
    EXPECT_EQ(main->Memo1, QStringLiteral("\\\\SERVEUR\\VESKAN"));
    ui::ScriptedInteraction script;
    ASSERT_EQ(runStart(script, 0, QStringLiteral("1111")), ui::ModalResult::Ok);
    // 3 marks the workstation that works on the share; a login on local data gives 1, as
    // EachModuleOpensInItsMode checks.
    EXPECT_EQ(main->TypeInstallation, 3);
    EXPECT_EQ(db::Database::resolvePath(Data1->Data.folder()),
              QDir(share).filePath(QStringLiteral("DATA")));
    EXPECT_TRUE(Data1->Societe.isActive());
}

// The script offers Ok, yet Cancel is expected: the button ends the dialog with its own result,
// and the caller must not take that for a login.
TEST_F(StartTest, DailyReportButtonEndsWithoutOpening)
{
    startProgram();
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok, [](QDialog &dialog) {
        dynamic_cast<TAB1 &>(dialog).BTN3->click();
    });
    auto *start = new TAB1(Main1);
    EXPECT_EQ(start->showModal(), ui::ModalResult::Cancel);
    delete start;
    EXPECT_EQ(Data1, nullptr);
}

TEST_F(StartTest, FilesOfTheBaseFolderAreKept)
{
    // Nothing of this program makes "_" files; the user's own stay, whatever their name.
    for (const char *name : {"_tmp.db", "_notes.txt", "keep.txt"})
        school->workDir().writeFile(QString::fromUtf8(name), "x");
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    for (const char *name : {"_tmp.db", "_notes.txt", "keep.txt"})
        EXPECT_TRUE(QFile::exists(school->workDir().filePath(QString::fromUtf8(name)))) << name;
}

} // namespace

namespace {

// Both attempts happen in one dialog. The first must not leave a half-opened data module behind
// that gets in the way of the second.
TEST_F(StartTest, SecondOkAfterAFailedOpeningStartsOver)
{
    // A table the opening needs is gone: the first OK stops on it, the second one, once the
    // table is back, opens everything with a new data module.
    db::Database &db = school->database();
    // The layout is read before the table is deleted, so that the handler can create the same
    // table again between the two clicks. The new table has no rows.
    const db::TableDef titles = db.tableDef(QStringLiteral("Titres"));
    db.deleteTable(QStringLiteral("Titres"));
    startProgram();
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &ab = dynamic_cast<TAB1 &>(dialog);
        ab.DBRadioGroup1->findChildren<QRadioButton *>().at(0)->click();
        ab.edit1->setText(QStringLiteral("1111"));
        ab.BitBtn1->click();
        // The failed opening must not close the dialog, or there would be no second attempt.
        EXPECT_EQ(ab.modalResult(), ui::ModalResult::None);
        db.createTable(titles);
        ab.edit1->setText(QStringLiteral("1111"));
        ab.BitBtn1->click();
        EXPECT_EQ(ab.modalResult(), ui::ModalResult::Ok);
    });
    // Only one error is queued and only one is expected below, so the second OK has to go through
    // without any.
    script.answerError();
    auto *start = new TAB1(Main1);
    EXPECT_EQ(start->showModal(), ui::ModalResult::Ok);
    delete start;
    EXPECT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);
    ASSERT_NE(Data1, nullptr);
    EXPECT_TRUE(Data1->Titres.isActive());
    EXPECT_EQ(main->ModeMenu, 2);
    ASSERT_NE(Home1, nullptr);
    // Filled from the reopened data: the home window belongs to the second, successful opening.
    EXPECT_EQ(Home1->schoolName->text(), QStringLiteral("متوسطة الشهيد أحمد زبانة"));
    // The staff rows were seeded once only.
    EXPECT_EQ(school->count(QStringLiteral("personns")), 2);
    // The window's own cursors work on the new data module.
    main->CalculeNormale();
    main->Desactive();
}

} // namespace
