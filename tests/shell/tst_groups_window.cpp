#include "ShellTest.h"

#include "data/schema/Schema.h"
#include "shell/Commands.h"
#include "shell/Groupes1.h"
#include "shell/Main1_commands.h"
#include "platform/ui/DbGrid.h"
#include "tests/support/UserInput.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProgressBar>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

const QString boy = u("ذكر");
const QString girl = u("أنثى");

// Level 2 with one class of four pupils (two boys, two girls, one girl repeating) whose
// year folder 2023-2024 holds last year's science and physics lines; level 1 with one class.
class GroupsWindowTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        school->addLevel(1, 1);
        school->addLevel(2, 1);
        school->addClass(1, 1);
        school->addClass(2, 1);
        const QString previous = school->workDir().filePath(u("2023-2024"));
        schema::createEmptySchool(previous);
        db::Database lastYear(u("LastYear"), previous);
        const struct
        {
            const char *mat;
            const char *nom;
            QString sex;
            const char *redoublant;
            double science;
            double physics;
        } pupils[] = {
            {"24/0001", "بلقاسم", boy, "لا", 15, 13},
            {"24/0002", "زروقي", boy, "لا", 12, 11},
            {"24/0003", "حمادي", girl, "لا", 16, 14},
            {"24/0004", "عياشي", girl, "نعم", 9, 10},
        };
        for (const auto &p : pupils) {
            school->addPupil({{"Mat", u(p.mat)},
                              {"Niv", 2},
                              {"NumClass", 1},
                              {"Nom", u(p.nom)},
                              {"Prenom", u("محمد")},
                              {"Sex", p.sex},
                              {"Redoublant", u(p.redoublant)},
                              {"Groupe", 0}});
            for (const auto &[subject, ma] : {std::pair{20, p.science}, {30, p.physics}}) {
                lastYear.execSql(u("INSERT INTO Note_Lig (Mat, Matiere, MA) VALUES (:m, :s, :a)"),
                                 {{u("m"), u(p.mat)}, {u("s"), subject}, {u("a"), ma}});
            }
        }
        school->addPupil({{"Mat", u("24/0005")}, {"Niv", 1}, {"NumClass", 1},
                          {"Nom", u("سعيدي")}, {"Madm7", 13.5}, {"Groupe", 0}});
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        shell::registerCommands();
    }

    int groupOf(const char *mat)
    {
        return school->value(u("Eleves"), u("Groupe"), {{"Mat", u(mat)}}).toInt();
    }

    // Opens the window as its command does, runs what the test does inside, then closes it.
    void withWindow(const std::function<void(TGroupes1 &)> &inside)
    {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
            auto &window = dynamic_cast<TGroupes1 &>(dialog);
            inside(window);
            window.SCButton1->click();
        });
        shell::mainCommands()->run(u("Scol04Click"));
        ASSERT_FALSE(script.requests().isEmpty());
        EXPECT_EQ(script.requests().at(0).window, u("Groupes1"));
        requests = script.requests();
    }

    // Moves the data module's levels and classes to a class.
    void selectClass(int niv)
    {
        ASSERT_TRUE(Data1->Divs.locate(u("Niv"), niv));
        Data1->classes.first();
    }

    QList<ui::Request> requests;
};

TEST_F(GroupsWindowTest, TheCommandIsWired)
{
    EXPECT_TRUE(shell::isWired(u("Scol04Click")));
}

TEST_F(GroupsWindowTest, TheFormationFillsBothGridsAndTheCounts)
{
    withWindow([&](TGroupes1 &window) {
        selectClass(2);
        // Nobody placed yet: every pupil shows in group 1.
        EXPECT_EQ(window.ElevesG1.recordCount(), 4);
        EXPECT_EQ(window.TotalG1->text(), u("4"));
        EXPECT_EQ(window.TotalG2->text(), u("0"));
        // Last year's averages looked up for each pupil.
        ASSERT_TRUE(window.ElevesG1.locate(u("Mat"), u("24/0003")));
        EXPECT_EQ(window.ElevesG1.field(u("MSC")).displayText(), u("16.00"));
        EXPECT_EQ(window.ElevesG1.field(u("MPH")).displayText(), u("14.00"));

        window.SCButton3->click();
        EXPECT_EQ(window.ProgressBar1->value(), 0);
        EXPECT_EQ(window.ElevesG1.recordCount(), 1);
        EXPECT_EQ(window.ElevesG2.recordCount(), 3);
        EXPECT_EQ(window.TotalG1->text(), u("1"));
        EXPECT_EQ(window.TotalClass->text(), u("4"));
        EXPECT_EQ(window.G1Boys->text(), u("1"));
        EXPECT_EQ(window.G2Boys->text(), u("1"));
        EXPECT_EQ(window.G2Girls->text(), u("2"));
        EXPECT_EQ(window.G2Repeaters->text(), u("1"));
    });
    // Empty bands flip the alternation too: the girl repeating goes to group 2 first, the
    // boys (group 2 first again) 24/0001 to 2 and 24/0002 to 1, the girl 24/0003 to 2. Level
    // 1 comes after level 2 and its boy takes group 2.
    EXPECT_EQ(groupOf("24/0004"), 2);
    EXPECT_EQ(groupOf("24/0001"), 2);
    EXPECT_EQ(groupOf("24/0002"), 1);
    EXPECT_EQ(groupOf("24/0003"), 2);
    EXPECT_EQ(groupOf("24/0005"), 2);
}

TEST_F(GroupsWindowTest, APupilMovedInTheGridChangesGroupAndCounts)
{
    withWindow([&](TGroupes1 &window) {
        selectClass(2);
        ASSERT_TRUE(window.ElevesG1.locate(u("Mat"), u("24/0002")));
        window.ElevesG1.field(u("Groupe")).setAsString(u("2"));
        window.ElevesG1.post();
        EXPECT_EQ(window.ElevesG1.recordCount(), 3);
        EXPECT_EQ(window.ElevesG2.recordCount(), 1);
        // The counts follow when the class is selected again.
        selectClass(1);
        selectClass(2);
        EXPECT_EQ(window.G2Boys->text(), u("1"));
        EXPECT_EQ(window.TotalG2->text(), u("1"));
    });
    EXPECT_EQ(groupOf("24/0002"), 2);
}

TEST_F(GroupsWindowTest, ThePrintListsEachGroupWithItsCountsAndAverages)
{
    withWindow([&](TGroupes1 &window) {
        selectClass(2);
        window.SCButton3->click();
        ui::ScriptedInteraction preview;
        preview.answerPreview();
        window.SCButton2->click();
        ASSERT_EQ(preview.requests().size(), 1);
        const QList<QStringList> pages = preview.requests().at(0).pages;
        ASSERT_EQ(pages.size(), 1);
        const QString page = pages.at(0).join(QLatin1Char('|'));
        for (const char *text : {"قائمة الأفواج", "الفوج(1)", "الفوج(2)", "2.م.1", "المعدل",
                                 "معدل الفوج في المواد الأساسية :", "إتاث :", "معيدون :",
                                 "م. القسم :", "المــــــديــــر"})
            EXPECT_TRUE(page.contains(u(text))) << text;
        // Each pupil with (science + physics) / 2: 16 and 14 give 15.00.
        EXPECT_TRUE(page.contains(u("حمادي محمد"))) << page.toStdString();
        EXPECT_TRUE(page.contains(u("15.00")));
        // The class's science average: (15 + 12 + 16 + 9) / 4.
        EXPECT_TRUE(page.contains(u("13.00")));
    });
}

TEST_F(GroupsWindowTest, TheFirstYearsPrintTheirAdmissionAverage)
{
    withWindow([&](TGroupes1 &window) {
        selectClass(1);
        ui::ScriptedInteraction preview;
        preview.answerPreview();
        window.SCButton2->click();
        ASSERT_EQ(preview.requests().size(), 1);
        const QString page = preview.requests().at(0).pages.value(0).join(QLatin1Char('|'));
        for (const char *text : {"م.القبول", "معدل الفوج :", "معدل القسم :", "1.م.1", "13.50"})
            EXPECT_TRUE(page.contains(u(text))) << text;
    });
}

// A refused group, then a click on another level: the lists stay, the refusal is told again
// once and the cursor goes back to the text.
TEST_F(GroupsWindowTest, TheListsStayWhileAGroupIsRefused)
{
    withWindow([&](TGroupes1 &window) {
        testsupport::showActive(&window);
        selectClass(2);
        testsupport::settle();
        ui::ScriptedInteraction script;
        ASSERT_EQ(window.ElevesG1.field(u("Mat")).asString(), u("24/0001"));
        testsupport::clickCell(window.DBGrid3, 0, 3);
        script.answerError();
        testsupport::type(u("x"));
        testsupport::key(Qt::Key_Return);
        ASSERT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);
        // the group's cell editor is a drop-down with a text
        const auto editor = [&window]() -> QComboBox * {
            QWidget *focus = testsupport::focused();
            auto *box = qobject_cast<QComboBox *>(focus);
            if (!box && focus)
                box = qobject_cast<QComboBox *>(focus->parentWidget());
            return box && window.DBGrid3->isAncestorOf(box) ? box : nullptr;
        };
        ASSERT_NE(editor(), nullptr);
        const QString typed = editor()->currentText();
        ASSERT_TRUE(typed.endsWith(u("x")));

        struct Click
        {
            const char *what;
            std::function<void()> click;
        };
        const Click clicks[] = {
            {"the first level", [&] { testsupport::clickCell(window.DBGrid1, 0, 0); }},
        };
        int told = 1;
        for (const Click &c : clicks) {
            SCOPED_TRACE(c.what);
            script.answerError();
            c.click();
            testsupport::settle();
            EXPECT_EQ(script.texts(ui::Request::Kind::Error).size(), ++told);
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(Data1->Divs.field(u("Niv")).asInteger(), 2);
            EXPECT_EQ(window.DBGrid1->currentIndex().row() + 1, Data1->Divs.recNo());
            EXPECT_EQ(Data1->classes.field(u("Niv")).asInteger(), 2);
            // the pupils shown are those of the class shown
            for (db::Table *group : {&window.ElevesG1, &window.ElevesG2}) {
                for (int r = 0; r < group->recordCount(); ++r)
                    EXPECT_EQ(group->rowValue(r, group->fieldIndex(u("Niv"))).toInt(), 2);
            }
            EXPECT_EQ(window.ElevesG1.recordCount(), 4);
            ASSERT_NE(editor(), nullptr);
            EXPECT_EQ(editor()->currentText(), typed);
            EXPECT_EQ(groupOf("24/0001"), 0);
        }

        // Mended, the group is stored; then the level list moves with its grids.
        editor()->lineEdit()->clear();
        testsupport::type(u("2"));
        testsupport::key(Qt::Key_Return);
        EXPECT_EQ(groupOf("24/0001"), 2);
        testsupport::clickCell(window.DBGrid1, 0, 0);
        testsupport::settle();
        EXPECT_EQ(Data1->Divs.recNo(), 1); // the row clicked
    });
    EXPECT_EQ(groupOf("24/0001"), 2);
}

} // namespace
