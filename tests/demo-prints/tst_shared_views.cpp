// Windows that stay open while other windows and commands work on the same shared datasets:
// back in front, each shows and stores its own records.
#include "tests/demo-prints/DemoPrintsTest.h"

#include "data/Data1.h"
#include "orientation/BEF1.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/MainWindow.h"
#include "pupils/Sorties1.h"
#include "pupils/eleve1.h"
#include "grades/Notes1.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "staff/Commands.h"
#include "staff/matHor1.h"
#include "structure/matieres1.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

using testsupport::click;
using testsupport::key;
using testsupport::settle;
using testsupport::type;

class SharedViews : public DemoPrints
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ui::mainWindow());
        ui::mainWindow()->showMaximized();
        testsupport::showActive(ui::mainWindow());
        mainWindowReady();
    }
    void TearDown() override
    {
        // Every window closed, the next test starting from the neutral state.
        for (QMdiSubWindow *frame : area()->subWindowList()) {
            if (frame->widget() && frame->widget()->objectName() != QLatin1String("Home1")
                && frame->isVisible())
                frame->widget()->close();
        }
        if (matHor1 && matHor1->isVisible())
            matHor1->close();
        DemoPrints::TearDown();
    }

    static QMdiArea *area() { return ui::mainWindow()->mdiArea(); }

    // A menu command, answered as a cautious user answers.
    static void run(const char *handler)
    {
        CautiousUser user;
        shell::mainCommands()->run(QString::fromLatin1(handler));
        settle();
    }

    // The user brings a frame to the front (offscreen has no title bar to click).
    static void bringBack(ui::Form &window)
    {
        ASSERT_NE(window.subWindow(), nullptr);
        area()->setActiveSubWindow(window.subWindow());
        settle();
        ASSERT_EQ(ui::Form::front(), &window);
    }

    // The windows a command left shown in the frame or beside it, but for `kept`.
    static void closeOthers(const QList<QWidget *> &kept)
    {
        for (QMdiSubWindow *frame : area()->subWindowList()) {
            QWidget *w = frame->widget();
            if (w && frame->isVisible() && !frame->isMinimized() && !kept.contains(w)
                && w->objectName() != QLatin1String("Home1"))
                w->close();
        }
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w != ui::mainWindow() && !kept.contains(w)
                && qobject_cast<ui::Form *>(w))
                w->close();
        }
        settle();
    }

    // The pupil file moved, through its own level and class lists, to the second pupil of the
    // first second-year class: his code, or nothing.
    static QString secondYearPupil(Televe1 &file)
    {
        if (!Data1->Divs.locate(u("Niv"), 2)
            || !Data1->classes.locate(u("Niv;NumClass"), QVariantList{2, 1}))
            return {};
        testsupport::clickCell(file.DBGrid1, 1, 1);
        if (Data1->eleves.field(u("Niv")).asInteger() != 2)
            return {};
        return Data1->eleves.field(u("Mat")).asString();
    }

    static void clickTab(QTabWidget *tabs, const QString &caption)
    {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i).trimmed() == caption) {
                click(tabs->tabBar(), tabs->tabBar()->tabRect(i).center());
                ASSERT_EQ(tabs->currentIndex(), i);
                return;
            }
        }
        FAIL() << "no tab " << caption.toStdString();
    }

    // The health remarks of the school by pupil, read with a connection of their own.
    static QMap<QString, QString> healthRemarks()
    {
        QMap<QString, QString> remarks;
        db::Query rows(database.get(), u("select Mat, Niv, Annee, Sante from Sante"));
        rows.open();
        for (rows.first(); !rows.eof(); rows.next()) {
            remarks.insert(rows.field(u("Mat")).asString() + u(" ")
                               + rows.field(u("Niv")).asString() + u(" ")
                               + rows.field(u("Annee")).asString(),
                           rows.field(u("Sante")).asString());
        }
        return remarks;
    }

    // The departures window on a departed pupil, its health page in front.
    TSorties1 &departuresOnAPupil(QString &mat)
    {
        run("Scol6Click");
        EXPECT_NE(Sorties1, nullptr);
        TSorties1 &w = *Sorties1;
        // the register's last departure, whose pupil has left the roll
        const int last = w.DBGrid1->model()->rowCount() - 1;
        EXPECT_GE(last, 0);
        testsupport::clickCell(w.DBGrid1, last, 1);
        mat = Data1->Sorties.field(u("Mat")).asString();
        EXPECT_FALSE(mat.isEmpty());
        return w;
    }

    // Types a health remark in the departures window, not stored yet.
    static void typeHealthRemarkOnly(TSorties1 &w, const QString &text)
    {
        clickTab(w.PageControl1, u("الصحــة"));
        click(w.Sante);
        ASSERT_EQ(testsupport::focused(), w.Sante);
        type(text);
        EXPECT_TRUE(w.HealthPost->isEnabled()) << "the save button does not follow the typing";
    }

    // Types a health remark in the departures window and stores it with its button.
    static void typeHealthRemark(TSorties1 &w, const QString &text)
    {
        typeHealthRemarkOnly(w, text);
        click(w.HealthPost);
    }

    // What the remark typed for `mat` left in the school: stored on his row, nowhere else.
    static void expectRemarkOn(const QString &mat, const QString &text,
                               const QMap<QString, QString> &before)
    {
        const QMap<QString, QString> after = healthRemarks();
        bool his = false;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (it.key().startsWith(mat + u(" "))) {
                his = his || it.value().contains(text);
                continue;
            }
            EXPECT_EQ(it.value(), before.value(it.key())) << "changed: " << it.key().toStdString();
        }
        EXPECT_TRUE(his) << "not stored on " << mat.toStdString();
    }
};

// The departures window, the pupil file brought over it and left: back in front, its absences
// are its pupil's and a health remark is stored on him, not on the pupil file's pupil.
TEST_F(SharedViews, DeparturesKeepTheirPupilsRecordsOverThePupilFile)
{
    QString departed;
    TSorties1 &departures = departuresOnAPupil(departed);
    run("Fichier06Click");
    ASSERT_NE(eleve1, nullptr);
    const QString filePupil = Data1->eleves.field(u("Mat")).asString();
    ASSERT_NE(filePupil, departed);
    const QMap<QString, QString> before = healthRemarks();

    bringBack(departures);
    EXPECT_EQ(Data1->Sorties.field(u("Mat")).asString(), departed);
    for (Data1->AbsEleves.first(); !Data1->AbsEleves.eof(); Data1->AbsEleves.next())
        EXPECT_EQ(Data1->AbsEleves.field(u("Mat")).asString(), departed);
    typeHealthRemark(departures, u("ملاحظة الخروج"));
    expectRemarkOn(departed, u("ملاحظة الخروج"), before);
}

// The same after other commands run while the departures window is behind.
TEST_F(SharedViews, DeparturesKeepTheirPupilsRecordsAfterOtherCommands)
{
    for (const char *command : {"Fichier02Click", "Scol08Click", "Scol05Click"}) {
        SCOPED_TRACE(command);
        QString departed;
        TSorties1 &departures = departuresOnAPupil(departed);
        run(command);
        closeOthers({&departures});
        const QMap<QString, QString> before = healthRemarks();
        bringBack(departures);
        EXPECT_EQ(Data1->Sorties.field(u("Mat")).asString(), departed);
        const QString text = u("ملاحظة بعد ") + QString::fromLatin1(command);
        typeHealthRemark(departures, text);
        expectRemarkOn(departed, text, before);
        departures.close();
    }
}

// A health remark typed and left unsaved when a command runs is stored on the departed pupil
// by the command's neutral state, not dropped with the closing health records.
TEST_F(SharedViews, AnUnsavedHealthRemarkIsStoredOnItsPupilByTheNextCommand)
{
    QString departed;
    TSorties1 &departures = departuresOnAPupil(departed);
    const QMap<QString, QString> before = healthRemarks();
    typeHealthRemarkOnly(departures, u("ملاحظة لم تسجل"));
    run("Fichier02Click");
    expectRemarkOn(departed, u("ملاحظة لم تسجل"), before);
    closeOthers({&departures});
    bringBack(departures);
    EXPECT_FALSE(Data1->Sante.isEditing());
    EXPECT_FALSE(departures.HealthPost->isEnabled());
    departures.close();
}

// The pupil file after the grade sheets follows its own pupil: his level's class in the class
// box; and the grade sheets, back in front, are on their own pupil again.
TEST_F(SharedViews, ThePupilFileAndTheGradeSheetsEachFollowTheirOwnPupil)
{
    run("Fichier06Click");
    ASSERT_NE(eleve1, nullptr);
    Televe1 &file = *eleve1;
    run("Scol08Click");
    ASSERT_NE(Notes1, nullptr);
    TNotes1 &sheets = *Notes1;
    const QString sheetsPupil = Data1->eleves.field(u("Mat")).asString();

    bringBack(file);
    // another level's pupil, chosen through the file's own level and class lists
    const QString pupil = secondYearPupil(file);
    ASSERT_FALSE(pupil.isEmpty());
    const QString expected =
        text("select Class from Classes where Niv=2 and NumClass=1 order by Groupe limit 1");
    EXPECT_EQ(file.NumClass->currentText(), expected);

    bringBack(sheets);
    EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), sheetsPupil);
    EXPECT_EQ(Data1->Notes.field(u("Mat")).asString(), sheetsPupil);
    bringBack(file);
    EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), pupil);
    EXPECT_EQ(file.NumClass->currentText(), expected);
}

// The exam averages window keeps to the fourth year whatever the pupil file or a command did.
TEST_F(SharedViews, TheExamAveragesStayOnTheFourthYear)
{
    run("bem02Click");
    ASSERT_NE(BEF1, nullptr);
    TBEF1 &exam = *BEF1;
    ASSERT_TRUE(exam.subWindow() || exam.isVisible());
    const QString candidate = Data1->Table1.field(u("Mat")).asString();
    ASSERT_EQ(Data1->Table1.field(u("Niv")).asInteger(), 4);
    for (const char *command : {"Fichier06Click", "Fichier02Click"}) {
        SCOPED_TRACE(command);
        run(command);
        if (exam.subWindow())
            bringBack(exam);
        else
            testsupport::showActive(&exam);
        EXPECT_EQ(Data1->Divs2.filter(), u("Niv=4"));
        EXPECT_EQ(Data1->Table1.field(u("Mat")).asString(), candidate);
        for (int row = 0; row < Data1->Table1.recordCount(); ++row)
            EXPECT_EQ(Data1->Table1.rowValue(row, Data1->Table1.fieldIndex(u("Niv"))).toInt(), 4);
    }
}

// A free window over the pupil file does not move the name being typed there: the
// surname and the first name typed on either side of it are both stored on the file's pupil.
TEST_F(SharedViews, AFreeWindowLeavesThePupilFilesTypingOnItsPupil)
{
    // The official hours already open beside the pupil file.
    run("Fichier06Click");
    ASSERT_NE(eleve1, nullptr);
    Televe1 &file = *eleve1;
    run("Fichier1208Click");
    ASSERT_TRUE(matHor1->isVisible());
    testsupport::showActive(ui::mainWindow());
    bringBack(file);
    // a second-year pupil, whom the official hours' move to the first level would leave
    const QString pupil = secondYearPupil(file);
    ASSERT_FALSE(pupil.isEmpty());
    const QString name = text("select Nom from Eleves where Mat=:m", {{"m", pupil}});
    const char *others = "select group_concat(Mat || Nom || Prenom) from "
                         "(select * from Eleves where Mat<>:m order by Mat)";
    const QString othersBefore = text(others, {{"m", pupil}});
    click(file.Nom);
    key(Qt::Key_End);
    type(u("ي"));

    // The user clicks the official hours' window, then the main window again.
    testsupport::showActive(matHor1);
    EXPECT_EQ(text("select Nom from Eleves where Mat=:m", {{"m", pupil}}), name + u("ي"))
        << "not stored on the file's pupil as it left the front";
    testsupport::showActive(ui::mainWindow());
    settle();
    EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), pupil);

    auto *first = file.findChild<ui::DbEdit *>(u("Prenom"));
    ASSERT_NE(first, nullptr);
    click(first);
    key(Qt::Key_End);
    type(u("ة"));
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(text("select Nom from Eleves where Mat=:m", {{"m", pupil}}), name + u("ي"));
    EXPECT_TRUE(
        text("select Prenom from Eleves where Mat=:m", {{"m", pupil}}).endsWith(u("ة")));
    EXPECT_EQ(text(others, {{"m", pupil}}), othersBefore);
    matHor1->close();
}

// What a window shows of the shared datasets and in its boxes.
struct Shown
{
    QStringList datasets;
    QStringList boxes;
};

using Stated = QList<std::pair<db::Dataset *, const char *>>;

Shown shownBy(QWidget &window, const Stated &datasets)
{
    const auto u = [](const char *text) { return QString::fromUtf8(text); };
    Shown shown;
    for (const auto &[d, key] : datasets) {
        // (the link fields of a dataset without a master link nothing)
        QString row = d->name() + u(": ") + d->filter() + u(" | ") + d->indexFieldNames()
                      + u(" | ") + (d->masterSource() ? d->masterFields() : QString());
        if (d->isActive() && !d->isEmpty())
            row += u(" | ") + d->field(u(key)).asString();
        shown.datasets << row;
    }
    for (QLineEdit *box : window.findChildren<QLineEdit *>()) {
        if (box->isVisibleTo(&window))
            shown.boxes << box->objectName() + u("=") + box->text();
    }
    return shown;
}

// A window on a record other than its first, every other command run while it is behind, then
// back in front (clicked, for a free window): the same datasets' state and the same boxes.
class EveryCommand : public SharedViews
{
protected:
    struct Case
    {
        const char *command;
        std::function<ui::Form *()> window; // a free window; none: the frame the command shows
        std::function<Stated()> datasets;
        std::function<void()> choose; // a record other than the first
        // the commands that show the same window for something else (another list)
        QStringList otherLists = {};
    };

    static void backInFront(ui::Form &window)
    {
        if (window.subWindow()) {
            bringBack(window);
            return;
        }
        // the user worked in the main window (closed its frames), then clicks the free window
        testsupport::showActive(ui::mainWindow());
        testsupport::showActive(&window);
        settle();
        ASSERT_EQ(ui::Form::front(), &window);
    }

    static bool isClosed(ui::Form &window)
    {
        return !window.isVisible() || (window.subWindow() && window.subWindow()->isMinimized());
    }

    void everyOtherCommand(const Case &c)
    {
        run(c.command);
        ui::Form *window = c.window ? c.window() : nullptr;
        if (!window) {
            QMdiSubWindow *frame = area()->activeSubWindow();
            ASSERT_NE(frame, nullptr);
            window = qobject_cast<ui::Form *>(frame->widget());
        }
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        c.choose();
        settle();
        const Shown before = shownBy(*window, c.datasets());
        QStringList changed;
        for (const shell::CommandInfo &row : shell::commandTable()) {
            if (!shell::isWired(row.handler) || row.handler == QLatin1String(c.command)
                || row.handler == QLatin1String("QuiterClick")
                || c.otherLists.contains(row.handler))
                continue;
            SCOPED_TRACE(row.handler.toStdString());
            run(row.handler.toLatin1().constData());
            closeOthers({window});
            if (isClosed(*window))
                run(c.command); // a command that closes every window: the user opens it again
            backInFront(*window);
            const Shown after = shownBy(*window, c.datasets());
            if (after.datasets != before.datasets || after.boxes != before.boxes) {
                QStringList boxes;
                for (int i = 0; i < after.boxes.size(); ++i) {
                    if (i >= before.boxes.size() || before.boxes[i] != after.boxes[i])
                        boxes << after.boxes[i];
                }
                for (const QString &box : before.boxes) {
                    if (!after.boxes.contains(box))
                        boxes << u("was ") + box;
                }
                changed << row.handler + u(": ") + after.datasets.join(u("; ")) + u(" | ")
                               + boxes.join(u(", "));
            }
        }
        EXPECT_TRUE(changed.isEmpty()) << "before: " << before.datasets.join(u("; ")).toStdString()
                                       << "\n" << changed.join(u("\n")).toStdString();
        window->close();
    }
};

TEST_F(EveryCommand, PupilFile)
{
    everyOtherCommand({"Fichier06Click", {},
                       [] {
                           return Stated{{&Data1->Divs, "Niv"}, {&Data1->classes, "NumClass"},
                                         {&Data1->eleves, "Mat"}};
                       },
                       [] {
                           Data1->Divs.locate(u("Niv"), 4);
                           Data1->classes.last();
                           Data1->eleves.last();
                       }});
}

TEST_F(EveryCommand, TeachersFile)
{
    everyOtherCommand({"Fichier04Click", {},
                       [] { return Stated{{&Data1->Personnels, "Mat"}}; },
                       [] { Data1->Personnels.moveBy(Data1->Personnels.recordCount() / 2); },
                       {u("Fichier05Click")}});
}

// The free windows over the subjects: each stays on the subject chosen.
TEST_F(EveryCommand, OfficialHours)
{
    everyOtherCommand({"Fichier1208Click", [] { return static_cast<ui::Form *>(matHor1); },
                       [] { return Stated{{&Data1->matieres, "NumMat"}}; },
                       [] { Data1->matieres.moveBy(Data1->matieres.recordCount() / 2); }});
}

TEST_F(EveryCommand, Coefficients)
{
    everyOtherCommand({"Fichier1201Click", [] { return static_cast<ui::Form *>(matieres1); },
                       [] { return Stated{{&Data1->matieres, "NumMat"}}; },
                       [] { Data1->matieres.moveBy(Data1->matieres.recordCount() / 2); }});
}

TEST_F(EveryCommand, Assignments)
{
    everyOtherCommand({"Fichier07Click", {},
                       [] {
                           return Stated{{&Data1->matieres, "NumMat"},
                                         {&Data1->Personnels, "Mat"}};
                       },
                       [] {
                           Data1->matieres.moveBy(Data1->matieres.recordCount() / 2);
                           Data1->Personnels.moveBy(Data1->Personnels.recordCount() / 2);
                       }});
}

// The assignments command, its window open, brings it back on its subject and recounts the
// classes' head counts once it is shown, as every time it runs.
TEST_F(SharedViews, TheAssignmentsCommandRecountsWithItsWindowOpen)
{
    run("Fichier07Click");
    QMdiSubWindow *frame = area()->activeSubWindow();
    ASSERT_NE(frame, nullptr);
    auto *window = qobject_cast<ui::Form *>(frame->widget());
    ASSERT_NE(window, nullptr);
    Data1->matieres.moveBy(Data1->matieres.recordCount() / 2);
    const QString subject = Data1->matieres.field(u("NumMat")).asString();
    const char *stored = "select NgE from Classes where Niv=1 and NumClass=1";
    const int boys = count("select count(*) from Eleves where Niv=1 and NumClass=1 and sys=1 "
                           "and sex=:sex",
                           {{"sex", u("ذكر")}});
    ASSERT_EQ(count(stored), boys);
    // the stored count out of step with the pupils, as another workstation may leave it
    database->execSql(u("update Classes set NgE=NgE+7 where Niv=1 and NumClass=1"));
    ASSERT_EQ(count(stored), boys + 7);

    run("Fichier07Click");
    EXPECT_EQ(count(stored), boys);
    EXPECT_EQ(ui::Form::front(), window);
    EXPECT_EQ(Data1->matieres.field(u("NumMat")).asString(), subject);
}

// The official hours and the coefficients (free windows) come back on the subject they were
// left on after the notices and a command that resets the data module; their own command, the
// window open, gives it back the teachers' filter and the subject-head handler that the reset
// took away.
TEST_F(SharedViews, TheSubjectWindowsComeBackOnTheirSubject)
{
    struct Case
    {
        const char *command;
        std::function<ui::Form *()> window;
        std::function<ui::DbGrid *()> grid;
    };
    const QList<Case> cases = {
        {"Fichier1208Click", [] { return static_cast<ui::Form *>(matHor1); },
         [] { return matHor1->DBGrid1; }},
        {"Fichier1201Click", [] { return static_cast<ui::Form *>(matieres1); },
         [] { return matieres1->DBGrid3; }},
    };
    // a notice due today: the notices window shows
    database->execSql(u("insert into Avis (Mat, Annee, Numabs, DateAvis, Avis, Num) "
                        "select Mat, Annee, NumAbs, '2026-05-20', :kind, 9999 from Abs "
                        "where ABS is null or ABS<>:justified limit 1"),
                      {{u("kind"), u("إشعار")}, {u("justified"), u("مبرر")}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        run(c.command);
        ui::Form *window = c.window();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        ui::DbGrid *grid = c.grid();
        testsupport::clickCell(grid, Data1->matieres.recordCount() / 2, 0);
        const QString subject = Data1->matieres.field(u("NumMat")).asString();
        const QString name = Data1->matieres.field(u("NomAr")).asString();
        ASSERT_NE(subject.toInt(), 0);
        // the notices seen and closed, or none due (nothing shown): the window shows its
        // subject at once, and clicked, it is in front on it
        for (bool seen : {true, false}) {
            SCOPED_TRACE(seen ? "the notices seen and closed" : "no notice due");
            if (seen) {
                ui::ScriptedInteraction script;
                script.answerModal(ui::ModalResult::Cancel);
                shell::mainCommands()->run(u("Scol12Click"));
                settle();
            } else {
                Data1->Data.execSql(u("update Avis set NumAvis='1' where Num=9999"));
                run("Scol12Click");
            }
            EXPECT_EQ(Data1->matieres.field(u("NumMat")).asString(), subject);
            EXPECT_EQ(grid->cellText(grid->currentIndex().row(), 0), name);
            testsupport::showActive(window);
            settle();
            ASSERT_EQ(ui::Form::front(), window);
            EXPECT_EQ(Data1->matieres.field(u("NumMat")).asString(), subject);
            EXPECT_EQ(grid->cellText(grid->currentIndex().row(), 0), name);
            Data1->Data.execSql(u("update Avis set NumAvis=null where Num=9999"));
        }
        for (const char *other : {"Scol12Click", "Fichier06Click"}) {
            SCOPED_TRACE(other);
            run(other);
            closeOthers({window});
            testsupport::showActive(ui::mainWindow());
            testsupport::showActive(window);
            settle();
            ASSERT_EQ(ui::Form::front(), window);
            EXPECT_EQ(Data1->matieres.field(u("NumMat")).asString(), subject);
            EXPECT_EQ(grid->cellText(grid->currentIndex().row(), 0), name);
            // clicked back, it names subject heads again
            EXPECT_TRUE(bool(Data1->matieres.field(u("resp")).onChange));
        }
        run("Fichier06Click");
        closeOthers({window});
        run(c.command);
        EXPECT_EQ(ui::Form::front(), window);
        EXPECT_EQ(Data1->matieres.field(u("NumMat")).asString(), subject);
        EXPECT_EQ(Data1->Pers.filter(), u("Nature=1"));
        EXPECT_TRUE(bool(Data1->matieres.field(u("resp")).onChange));
        window->close();
        settle();
    }
}

} // namespace
