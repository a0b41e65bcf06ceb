/*
 * Drives the dialogs that save a school year to a folder and open a past one, on a small school
 * under school->workDir(). Before a dialog is shown, a test queues its turn in a
 * ui::ScriptedInteraction; the queued action types the years and presses the button while
 * showModal() runs, and the messages are read back with texts(). What happened is then checked on
 * disk and in Data1 and main, where the open data folder and ModeArchive have to agree. The script
 * must be filled first, in the order in which the dialog and its message appear.
 */
#include "ShellTest.h"

#include "platform/db/DataFolder.h"
#include "shell/Archives1.h"
#include "tests/support/UserInput.h"
#include "shell/Commands.h"
#include "shell/Home1.h"
#include "shell/Main1_commands.h"
#include "shell/save1.h"

#include "platform/ui/Menus.h"

#include <QAction>
#include <QLabel>
#include <QDir>

namespace {

const QString done = QStringLiteral("العملية تمت بنجاح");
const QString failed = QStringLiteral("لا يمكن إتمام العملية");
const QString unreachable = QStringLiteral("تعذر الوصول إلى هذا الأرشيف");

// Logs in to a school with one pupil. Pupils added later tell one copy of the data from another,
// by names or by count.
class YearFolderTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        school->addLevel(1, 1);
        school->addClass(1, 1);
        pupil = school->addPupil({{"Nom", QStringLiteral("سعيد")}});
        // A fatal failure here keeps the test body from running, so no test works without a login.
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    QString base() const { return school->workDir().path(); }
    QString folder(const QString &name) const { return QDir(base()).filePath(name); }
    // Folders only and sorted by name, so that a list taken before an action can be compared as a
    // whole with one taken after it.
    QStringList baseEntries() const
    {
        return QDir(base()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The dialog's turn in the script: action types into it and presses OK.
    template<typename Dialog>
    static void expectDialog(ui::ScriptedInteraction &script,
                             std::function<void(Dialog &)> action)
    {
        // Cancel is the result when the action leaves the dialog open; a button that accepts the
        // dialog gives Ok instead. A refused entry therefore ends as Cancel.
        script.answerModal(ui::ModalResult::Cancel, [action](QDialog &dialog) {
            // The cast to a reference throws when another dialog has opened, where a pointer would
            // be null.
            action(dynamic_cast<Dialog &>(dialog));
        });
    }
    // Shows the dialog as the program does.
    template<typename Dialog>
    int show()
    {
        Dialog dialog(main.get());
        return dialog.showModal();
    }

    // Serves the save and the archive dialogs alike through their common YearDialog. The years are
    // captured by value because the action runs later, when the caller's temporaries are gone.
    static std::function<void(YearDialog &)> typeYears(const QString &a, const QString &b)
    {
        return [a, b](YearDialog &dialog) {
            dialog.Edit1->setText(a);
            dialog.Edit2->setText(b);
            dialog.BitBtn1->click();
        };
    }

    QString pupilsIn(const QString &dataFolder)
    {
        // A separate Database reads the folder itself, so the answer does not depend on what Data1
        // has open. The names come back joined by commas: two pupils give one text with one comma.
        db::Database copy(QStringLiteral("copy"), dataFolder);
        return copy.scalar(QStringLiteral("select group_concat(Nom) from Eleves")).toString();
    }

    QString pupil;
};

TEST_F(YearFolderTest, SaveProposesTheSchoolYearAndCopiesTheData)
{
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &save = dynamic_cast<Tsave1 &>(dialog);
        EXPECT_EQ(save.windowTitle(), QStringLiteral("Sauvegarde Des Données"));
        // Nothing is typed in this first round: OK works on the years the dialog proposes.
        EXPECT_EQ(save.Edit1->text(), QStringLiteral("2024"));
        EXPECT_EQ(save.Edit2->text(), QStringLiteral("2025"));
        save.BitBtn1->click();
    });
    // The message that follows the click needs an answer of its own, queued after the dialog's.
    script.answerMessage();
    Tsave1 save(main.get());
    EXPECT_EQ(save.showModal(), ui::ModalResult::Ok);
    EXPECT_EQ(script.texts(), QStringList{done});
    const QString year = folder(QStringLiteral("2024-2025"));
    EXPECT_EQ(db::integrityCheck(year + "/school.db"), QStringLiteral("ok"));
    EXPECT_EQ(pupilsIn(year), QStringLiteral("سعيد"));

    // Again, later: the copies are replaced.
    school->addPupil({{"Nom", QStringLiteral("كريم")}});
    // The folder of the year exists by now. Finding both pupils in it shows that the old copy was
    // overwritten, not kept.
    ui::ScriptedInteraction again;
    expectDialog<YearDialog>(again, typeYears("2024", "2025"));
    again.answerMessage();
    EXPECT_EQ(show<Tsave1>(), ui::ModalResult::Ok);
    EXPECT_EQ(pupilsIn(year), QStringLiteral("سعيد,كريم"));
}

TEST_F(YearFolderTest, TypedYearsAreCheckedBeforeAnyPath)
{
    const QStringList before = baseEntries();
    // Two years apart, backwards, two digits, a path step, nothing, and a letter among the digits.
    // 0999-1000 has four digits and consecutive years and is still refused, so the form alone is
    // not enough.
    const QList<std::pair<QString, QString>> wrong = {
        {"2024", "2026"}, {"2025", "2024"}, {"24", "25"}, {"..", "2025"},
        {"", ""},         {"20a4", "2025"}, {"0999", "1000"}};
    for (const auto &[a, b] : wrong) {
        SCOPED_TRACE((a + "-" + b).toStdString());
        // Saving and opening an archive must refuse the same years with the same message.
        for (bool archive : {false, true}) {
            ui::ScriptedInteraction script;
            expectDialog<YearDialog>(script, typeYears(a, b));
            script.answerMessage();
            const int result = archive ? show<TArchives1>() : show<Tsave1>();
            EXPECT_EQ(result, ui::ModalResult::Cancel);
            // Fatal, because the next check indexes the list.
            ASSERT_EQ(script.texts().size(), 1);
            EXPECT_TRUE(script.texts()[0].startsWith(
                QStringLiteral("السنة الدراسية غير صحيحة")));
        }
    }
    // Seven pairs in two dialogs, fourteen refusals, and no folder was made.
    EXPECT_EQ(baseEntries(), before);
    EXPECT_EQ(Data1->Data.folder(), main->dataFolder());
}

TEST_F(YearFolderTest, AFileThatCannotBeCopiedIsAFailure)
{
    // Where the database copy should go stands a folder.
    ASSERT_TRUE(QDir().mkpath(folder(QStringLiteral("2024-2025/school.db"))));
    ui::ScriptedInteraction script;
    expectDialog<YearDialog>(script, typeYears("2024", "2025"));
    script.answerMessage();
    EXPECT_EQ(show<Tsave1>(), ui::ModalResult::Cancel);
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts()[0].startsWith(failed));
}

TEST_F(YearFolderTest, TypingTheFirstYearMovesToTheSecond)
{
    ui::ScriptedInteraction script;
    expectDialog<TArchives1>(script, [](TArchives1 &dialog) {
        // A widget has the focus only in the active window, so the dialog is made active before
        // the checks.
        QApplication::setActiveWindow(&dialog);
        dialog.Edit1->setFocus();
        // Three digits must not move the focus; the fourth does.
        dialog.Edit1->setText(QStringLiteral("201"));
        EXPECT_FALSE(dialog.Edit2->hasFocus());
        dialog.Edit1->setText(QStringLiteral("2018"));
        EXPECT_TRUE(dialog.Edit2->hasFocus());
    });
    show<TArchives1>();
}

// Typed as a user types them, with or without a Tab between: the jump after four digits does
// not swallow the Tab, nor the Tab the second year.
TEST_F(YearFolderTest, TheTwoYearsAreTypedWithOrWithoutATabBetween)
{
    for (bool tab : {true, false}) {
        SCOPED_TRACE(tab);
        ui::ScriptedInteraction script;
        // The checks sit in the callback. Without this flag the test would pass if the dialog
        // never came up.
        bool driven = false;
        expectDialog<TArchives1>(script, [&](TArchives1 &dialog) {
            testsupport::showActive(&dialog);
            testsupport::click(dialog.Edit1);
            testsupport::type(QStringLiteral("2019"));
            if (tab)
                testsupport::key(Qt::Key_Tab);
            // The jump has already happened after 2019. With the Tab pressed as well, the focus
            // must still be here and not one field further.
            EXPECT_EQ(testsupport::focused(), dialog.Edit2);
            testsupport::type(QStringLiteral("2020"));
            EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("2019"));
            EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("2020"));
            // A Tab later moves on as everywhere.
            testsupport::key(Qt::Key_Tab);
            EXPECT_NE(testsupport::focused(), dialog.Edit2);
            driven = true;
        });
        show<TArchives1>();
        EXPECT_TRUE(driven);
    }
}

TEST_F(YearFolderTest, AFolderWithoutASchoolIsNoArchive)
{
    ASSERT_TRUE(QDir().mkpath(folder(QStringLiteral("2018-2019"))));
    school->workDir().writeFile(QStringLiteral("2017-2018/school.db"), "not a database");
    // An empty folder, a file that is no database, and a folder that does not exist all get the
    // same answer.
    for (const char *years : {"2018-2019", "2017-2018", "2010-2011"}) {
        const QStringList y = QString::fromLatin1(years).split('-');
        ui::ScriptedInteraction script;
        expectDialog<YearDialog>(script, typeYears(y[0], y[1]));
        script.answerMessage();
        EXPECT_EQ(show<TArchives1>(), ui::ModalResult::Cancel);
        EXPECT_EQ(script.texts(), QStringList{unreachable});
    }
    // Opening a missing SQLite file normally creates it; a refused year must not leave one behind.
    EXPECT_FALSE(QFile::exists(folder(QStringLiteral("2018-2019/school.db"))));
    EXPECT_EQ(Data1->Data.folder(), main->dataFolder());
    EXPECT_EQ(main->ModeArchive, 0);
}

TEST_F(YearFolderTest, APastYearShowsItsDataAndTheExitButtonComesBack)
{
    // Copied before the second pupil is added: the archive holds one pupil and the current year
    // two, and the counts below tell which is open.
    db::copyDataFolder(school->dataFolder(), folder(QStringLiteral("2023-2024")));
    school->addPupil({{"Nom", QStringLiteral("كريم")}});
    shell::registerCommands();
    ASSERT_TRUE(shell::isWired(QStringLiteral("Outils02Click")));
    main->show();

    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        typeYears("2023", "2024")(dynamic_cast<YearDialog &>(dialog));
    });
    script.answerMessage();
    shell::mainCommands()->run(QStringLiteral("Outils02Click"));
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("تم تحضير الأرشيف")});
    EXPECT_EQ(main->ModeArchive, 1);
    // Canonical paths are compared, so a different spelling of the same folder does not matter.
    EXPECT_EQ(QFileInfo(db::Database::resolvePath(Data1->Data.folder())).canonicalFilePath(),
              QFileInfo(folder(QStringLiteral("2023-2024"))).canonicalFilePath());
    EXPECT_EQ(Data1->ElevesTous.recordCount(), 1);
    EXPECT_EQ(Home1->Titre1->text(), QStringLiteral("أرشيف"));
    // The action's text changes with the mode; triggered in the archive, it returns to the current
    // year.
    QAction *exit = shell::mainCommands()->commands()->action(QStringLiteral("SB02"));
    EXPECT_EQ(exit->text(), QStringLiteral("       خروج من الأرشيف     "));

    ui::ScriptedInteraction back;
    back.answerMessage();
    exit->trigger();
    EXPECT_EQ(back.texts(), QStringList{QStringLiteral("تم العودة إلى السنة الدراسية الحالية")});
    EXPECT_EQ(main->ModeArchive, 0);
    EXPECT_EQ(Data1->Data.folder(), main->dataFolder());
    EXPECT_EQ(Data1->ElevesTous.recordCount(), 2);
    // Leaving the archive must not close the main window.
    EXPECT_TRUE(main->isVisible());
}

TEST_F(YearFolderTest, AnArchiveThatCannotOpenIsToldAndTheCurrentYearStays)
{
    // A school record and nothing else: the tables of the year cannot be opened.
    ASSERT_TRUE(QDir().mkpath(folder(QStringLiteral("2022-2023"))));
    {
        // The block ends this connection before the dialog opens the same folder.
        db::Database broken(QStringLiteral("broken"), folder(QStringLiteral("2022-2023")));
        broken.open();
        broken.execSql(QStringLiteral("create table Societe (Nom text)"));
    }
    ui::ScriptedInteraction script;
    expectDialog<YearDialog>(script, typeYears("2022", "2023"));
    script.answerMessage();
    EXPECT_EQ(show<TArchives1>(), ui::ModalResult::Cancel);
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts()[0].startsWith(unreachable));
    EXPECT_EQ(main->ModeArchive, 0);
    EXPECT_EQ(Data1->Data.folder(), main->dataFolder());
    // The failed opening must leave the current year's tables open, not just its folder name in
    // place.
    EXPECT_TRUE(Data1->eleves.isActive());
}

} // namespace
