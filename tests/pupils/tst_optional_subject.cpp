// The optional subject of the pupils: chosen in the grid, set for a whole level, the search
// boxes and the quick search over levels 3 and 4.
#include "PupilsTest.h"

#include "data/Data1.h"
#include "platform/ui/DbGrid.h"
#include "pupils/ElevOrio31.h"
#include "pupils/Rech1.h"
#include "platform/ui/Refusals.h"
#include "shell/Main1_commands.h"
#include "tests/support/UserInput.h"

#include <QComboBox>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

class OptionalSubjectTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        for (int niv : {1, 3, 4}) {
            school->addLevel(niv, 2);
            school->addClass(niv, 1);
            school->addClass(niv, 2);
        }
        pupil("21/0002", 4, 1, "بلقاسم", 90);
        pupil("21/0001", 4, 1, "زروقي", 80);
        pupil("21/0013", 4, 1, "عمراني", QVariant());
        pupil("21/0020", 4, 2, "سعدي", 80);
        pupil("22/0005", 3, 1, "حداد", 90);
        pupil("24/0001", 1, 1, "بوعلام", 80);
    }

    void pupil(const char *mat, int niv, int numClass, const char *nom, const QVariant &note)
    {
        school->addPupil({{"Mat", u(mat)}, {"Niv", niv}, {"NumClass", numClass},
                          {"Nom", u(nom)}, {"Note1", note}});
    }

    // The window from the menu, driven by body.
    void run(const std::function<void(TElevOrio31 &)> &body)
    {
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        ASSERT_TRUE(shell::isWired(u("N41Click")));
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            auto &w = dynamic_cast<TElevOrio31 &>(d);
            EXPECT_EQ(w.windowTitle(), u("توجيهات التلاميذ"));
            body(w);
        });
        shell::mainCommands()->run(u("N41Click"));
        EXPECT_FALSE(Data1->Matieres2.isFiltered());
    }

    void atClass(int niv, int numClass)
    {
        ASSERT_TRUE(Data1->Divs.locate(u("Niv"), niv));
        ASSERT_TRUE(Data1->classes.locate(u("Niv;NumClass"), QVariantList{niv, numClass}));
    }

    QVariant choice(const char *mat)
    {
        return school->value(u("Eleves"), u("Note1"), {{"Mat", u(mat)}});
    }

    QString current() { return Data1->eleves.field(u("Mat")).asString(); }

    ui::ScriptedInteraction script;
};

// A choice for the whole level reaches every pupil of every class of that level only.
TEST_F(OptionalSubjectTest, ChoiceForAWholeLevel)
{
    run([&](TElevOrio31 &w) {
        atClass(4, 2);
        EXPECT_FALSE(w.Panel1->isVisibleTo(&w));
        w.BtnDefault->click();
        EXPECT_TRUE(w.Panel1->isVisibleTo(&w));
        EXPECT_TRUE(w.R1->isChecked());
        w.R3->click();
        w.BtnApply->click();
        EXPECT_FALSE(w.Panel1->isVisibleTo(&w));
        EXPECT_EQ(Data1->classes.field(u("NumClass")).asInteger(), 1);

        w.BtnDefault->click();
        w.BtnHide->click();
        EXPECT_FALSE(w.Panel1->isVisibleTo(&w));
    });
    for (const char *mat : {"21/0001", "21/0002", "21/0013", "21/0020"})
        EXPECT_TRUE(choice(mat).isNull()) << mat;
    EXPECT_EQ(choice("22/0005").toInt(), 90);
    EXPECT_EQ(choice("24/0001").toInt(), 80);
}

// The panel's «إلغاء» only hides the panel: a subject chosen with F2 in a pupil's cell is no
// typing it cancels. The choice is written as the focus leaves the cell for that button, and
// stored as the window is closed and the program quits; the window's own Esc button closes it.
TEST_F(OptionalSubjectTest, ThePanelsCancelKeepsTheSubjectChosenInTheGrid)
{
    run([&](TElevOrio31 &w) {
        testsupport::showActive(&w);
        atClass(4, 1);
        testsupport::click(w.BtnDefault);
        ASSERT_TRUE(w.Panel1->isVisibleTo(&w));
        int row = -1;
        for (int r = 0; r < w.DBGrid1->model()->rowCount(); ++r) {
            if (w.DBGrid1->cellText(r, 0) == u("21/0013"))
                row = r;
        }
        ASSERT_GE(row, 0);
        testsupport::clickCell(w.DBGrid1, row, 3);
        ASSERT_EQ(current(), u("21/0013"));
        testsupport::key(Qt::Key_F2);
        auto *editor = qobject_cast<QComboBox *>(testsupport::focused());
        ASSERT_NE(editor, nullptr) << "F2 opened no list in the cell";
        const int music = editor->findText(u("التربية الموسيقية"));
        ASSERT_GE(music, 0);
        while (editor->currentIndex() < music)
            testsupport::key(Qt::Key_Down);
        while (editor->currentIndex() > music)
            testsupport::key(Qt::Key_Up);
        ASSERT_EQ(editor->currentIndex(), music);
        testsupport::click(w.BtnHide);
        EXPECT_FALSE(w.Panel1->isVisibleTo(&w));
        EXPECT_EQ(current(), u("21/0013"));
        EXPECT_EQ(Data1->eleves.field(u("Note1")).asInteger(), 90);
        EXPECT_EQ(w.DBGrid1->cellText(row, 3), u("التربية الموسيقية"));
        testsupport::click(w.BtnClose);
        EXPECT_FALSE(w.isVisible());
    });
    // what quitting does before the school closes
    ASSERT_TRUE(ui::leaveRefusalsEverywhere());
    ASSERT_TRUE(ui::Form::storeTypingInFront());
    EXPECT_TRUE(ui::Form::postLeftTyping().isEmpty());
    EXPECT_EQ(choice("21/0013").toInt(), 90);
    for (const ui::Request &r : script.requests())
        EXPECT_NE(r.kind, ui::Request::Kind::Error) << r.text.toStdString();
}

TEST_F(OptionalSubjectTest, MusicOrPlasticArtsForALevel)
{
    const struct {
        int radio;
        int stored;
    } cases[] = {{2, 90}, {1, 80}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        run([&](TElevOrio31 &w) {
            atClass(3, 1);
            w.BtnDefault->click();
            (c.radio == 1 ? w.R1 : w.R2)->click();
            w.BtnApply->click();
        });
        EXPECT_EQ(choice("22/0005").toInt(), c.stored);
        EXPECT_EQ(choice("21/0001").toInt(), 80);
        EXPECT_EQ(choice("21/0002").toInt(), 90);
    }
}

// The grid's choice column offers the optional subjects and writes the code chosen.
TEST_F(OptionalSubjectTest, ChoiceInTheGrid)
{
    run([&](TElevOrio31 &w) {
        atClass(4, 1);
        ASSERT_TRUE(Data1->eleves.locate(u("Mat"), u("21/0013")));
        QList<int> offered;
        for (const auto &[text, key] : w.DBGrid1->lookupItems(3))
            offered << key.toInt();
        EXPECT_TRUE(offered.contains(80));
        EXPECT_TRUE(offered.contains(90));
        for (int code : offered)
            EXPECT_TRUE(code == 0 || code == 80 || code == 90 || code == 110) << code;
        w.DBGrid1->writeLookup(3, 90);
        Data1->eleves.post();
        EXPECT_FALSE(Data1->eleves.field(u("MatChoix")).asString().isEmpty());
    });
    EXPECT_EQ(choice("21/0013").toInt(), 90);
}

// Typing in the code box moves to the first code beginning with the text; nothing matching
// leaves the pupil; the name box orders alphabetically; leaving a box empties it.
TEST_F(OptionalSubjectTest, SearchBoxes)
{
    run([&](TElevOrio31 &w) {
        atClass(4, 1);
        enter(w.Edit1);
        EXPECT_TRUE(w.Key1->isChecked());
        EXPECT_EQ(Data1->eleves.indexFieldNames(), u("Niv;NumClass;Mat"));
        w.Edit1->setText(u("21/001"));
        emit w.Edit1->textEdited(w.Edit1->text());
        EXPECT_EQ(current(), u("21/0013"));
        w.Edit1->setText(u("21/9"));
        emit w.Edit1->textEdited(w.Edit1->text());
        EXPECT_EQ(current(), u("21/0013"));
        press(w.Edit1, Qt::Key_Up);
        EXPECT_EQ(current(), u("21/0002"));
        leave(w.Edit1);
        EXPECT_TRUE(w.Edit1->text().isEmpty());

        enter(w.Edit2);
        EXPECT_TRUE(w.Key2->isChecked());
        w.Edit2->setText(u("ز"));
        emit w.Edit2->textEdited(w.Edit2->text());
        EXPECT_EQ(current(), u("21/0001"));
        Data1->eleves.first();
        EXPECT_EQ(current(), u("21/0002"));
        leave(w.Edit2);
        EXPECT_TRUE(w.Edit2->text().isEmpty());

        w.Key1->click();
        Data1->eleves.first();
        EXPECT_EQ(current(), u("21/0001"));
    });
}

// The quick search lists only pupils of levels 3 and 4 and brings the window to the one
// chosen.
TEST_F(OptionalSubjectTest, QuickSearchOverTheUpperLevels)
{
    run([&](TElevOrio31 &w) {
        atClass(4, 1);
        QStringList listed;
        script.answerModal(ui::ModalResult::Ok, [&](QDialog &) {
            db::Table &all = Data1->ElevesTous;
            for (all.first(); !all.eof(); all.next())
                listed << all.field(u("Mat")).asString();
            ASSERT_TRUE(all.locate(u("Mat"), u("22/0005")));
        });
        w.SpeedButton1->click();
        listed.sort();
        EXPECT_EQ(listed, (QStringList{u("21/0001"), u("21/0002"), u("21/0013"), u("21/0020"),
                                       u("22/0005")}));
        EXPECT_EQ(Data1->classes.field(u("Niv")).asInteger(), 3);
        EXPECT_EQ(current(), u("22/0005"));
        EXPECT_FALSE(Data1->ElevesTous.isFiltered());
    });
}

} // namespace

// While the window is shown, the second levels list holds the levels that take an optional
// subject and the grade lines follow the class results; both are put back afterwards.
TEST_F(OptionalSubjectTest, UpperLevelsAndGradeLinesOfTheClassResultsWhileShown)
{
    QList<int> levels;
    db::DataSource *gradeMaster = nullptr;
    run([&](TElevOrio31 &) {
        TData1 &d = *Data1;
        if (!d.Divs2.isActive())
            d.Divs2.open();
        for (d.Divs2.first(); !d.Divs2.eof(); d.Divs2.next())
            levels << int(d.Divs2.field(u("Niv")).asInteger());
        gradeMaster = d.Note_Lig.masterSource();
    });
    // Whatever order the list keeps: only which levels it holds matters here.
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(levels, (QList<int>{3, 4}));
    EXPECT_EQ(gradeMaster, &Data1->S_Table1);
    EXPECT_TRUE(Data1->Divs2.filter().isEmpty());
    EXPECT_EQ(Data1->Note_Lig.masterSource(), &Data1->S_Notes);
}
