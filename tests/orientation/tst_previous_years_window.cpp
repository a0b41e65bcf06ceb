// "نقاط السنوات السابقة" from the certificate-exam menu: the fourth-year pupils' lines, the
// fetch from last year's folder, and typing behind the grade code.
#include "data/Data1.h"
#include "data/schema/Schema.h"
#include "grades/passe1.h"
#include "orientation/PNotes21.h"
#include "orientation/PupilOrderSearch.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/ScriptedInteraction.h"
#include "pupils/Rech1.h"
#include "shell/Main1_commands.h"
#include "tests/orientation/OrientationTest.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

class PreviousYearsWindowTest : public OrientationTest
{
protected:
    void SetUp() override
    {
        OrientationTest::SetUp();
        setCode(u("PasseNote"), u("7519"));
        school->addLevel(3, 1);
        school->addLevel(4, 1);
        school->addClass(4, 1);
        mat = school->addPupil({{"Niv", 4}, {"Nom", u("بلقاسم")}});
        school->addResultsSheet(mat, {{"M3am", 9.0}});
        school->addGradeLine(mat, 10, {{"M3am", 9.0}});
        school->addGradeLine(mat, 80, {{"M3am", 9.0}}); // no orientation coefficients
        // Last year's folder, where he was at level 3.
        const QString folder = school->workDir().filePath(u("2023-2024"));
        schema::createEmptySchool(folder);
        db::Database year(u("year"), folder);
        year.open();
        year.execSql(u("INSERT INTO Notes (Mat, Niv, NumClass, MA) VALUES (:m, 3, 1, 13.25);"
                       "INSERT INTO Note_Lig (Mat, Niv, NumClass, \"Order\", Matiere, MA)"
                       " VALUES (:m, 3, 1, 1, 10, 14.5);"
                       "INSERT INTO Note_Lig (Mat, Niv, NumClass, \"Order\", Matiere, MA)"
                       " VALUES (:m, 3, 1, 2, 80, 16)"),
                     {{u("m"), mat}});
        year.close();
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    void withWindow(ui::ScriptedInteraction &script, const std::function<void(TPNotes21 &)> &what)
    {
        script.answerModal(ui::ModalResult::Ok, [what](QDialog &dialog) {
            what(dynamic_cast<TPNotes21 &>(dialog));
        });
        shell::mainCommands()->run(u("bem01Click"));
    }
    static void answerCode(ui::ScriptedInteraction &script, const QString &code)
    {
        script.answerModal(ui::ModalResult::Ok, [code](QDialog &dialog) {
            auto &prompt = dynamic_cast<Tpasse1 &>(dialog);
            prompt.Edit1->setText(code);
            prompt.BitBtn1->click();
        });
    }
    QVariant line(int subject)
    {
        return school->value(u("Note_Lig"), u("M3am"), {{"Mat", mat}, {"Matiere", subject}});
    }

    QString mat;
};

TEST_F(PreviousYearsWindowTest, FetchTakesLastYearAndTellsTheMissingYear)
{
    ui::ScriptedInteraction script;
    QStringList shown;
    const QString levels = Data1->Divs2.filter();
    const bool filtered = Data1->Divs2.isFiltered();
    withWindow(script, [&](TPNotes21 &w) {
        EXPECT_EQ(Data1->Divs2.filter(), u("Niv=4"));
        // Every subject shows, with or without orientation coefficients.
        EXPECT_EQ(w.DataCalc.Note_Lig.recordCount(), 2);
        script.answerMessage();
        w.ToolButton1->click();
        for (w.DataCalc.Note_Lig.first(); !w.DataCalc.Note_Lig.eof(); w.DataCalc.Note_Lig.next())
            shown << w.DataCalc.Note_Lig.field(u("M3am")).displayText();
        w.BitBtn1->click();
    });
    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_TRUE(script.requests()[1].text.contains(u("2022-2023"))) << script.requests()[1].text.toStdString();
    EXPECT_EQ(shown, (QStringList{u("14.50"), u("16.00")}));
    EXPECT_EQ(line(10).toDouble(), 14.5);
    EXPECT_EQ(line(80).toDouble(), 16.0);
    EXPECT_EQ(school->value(u("Notes"), u("M3am"), {{"Mat", mat}}).toDouble(), 13.25);
    EXPECT_EQ(school->value(u("Note_Lig"), u("Coof_L"), {{"Mat", mat}, {"Matiere", 80}}).toInt(),
              0);
    // The levels are as they were.
    EXPECT_EQ(Data1->Divs2.filter(), levels);
    EXPECT_EQ(Data1->Divs2.isFiltered(), filtered);
}

TEST_F(PreviousYearsWindowTest, TypingTheAverageNeedsTheGradeCode)
{
    ui::ScriptedInteraction script;
    withWindow(script, [&](TPNotes21 &w) {
        EXPECT_FALSE(w.averagesEditable());
        EXPECT_TRUE(w.DBEdit1->isReadOnly());
        EXPECT_TRUE(w.DBGrid3->isReadOnly());
        // A wrong code keeps them locked.
        answerCode(script, u("0000"));
        script.answerMessage();
        EXPECT_FALSE(w.askCode());
        EXPECT_TRUE(w.DBEdit1->isReadOnly());
        answerCode(script, u("7519"));
        EXPECT_TRUE(w.askCode());
        EXPECT_FALSE(w.DBEdit1->isReadOnly());
        EXPECT_FALSE(w.DBGrid3->isReadOnly());
        // Typed, then closing stores it after the question.
        Data1->Table1.edit();
        Data1->Table1.field(u("M3am")).setValue(11.75);
        script.answerMessage(ui::Button::Yes);
        w.BitBtn1->click();
    });
    EXPECT_EQ(school->value(u("Notes"), u("M3am"), {{"Mat", mat}}).toDouble(), 11.75);
    const QList<ui::Request> &asked = script.requests();
    ASSERT_EQ(asked.size(), 5);
    EXPECT_EQ(asked[2].text, u("كلمة المستعمل خاطئة"));
    EXPECT_EQ(asked[4].text, u("هل تريد حفظ التغييرات الأخيرة"));
}

TEST_F(PreviousYearsWindowTest, ClosingWithoutSavingDropsTheTypedAverage)
{
    ui::ScriptedInteraction script;
    withWindow(script, [&](TPNotes21 &w) {
        Data1->Table1.edit();
        Data1->Table1.field(u("M3am")).setValue(4.0);
        script.answerMessage(ui::Button::No);
        w.BitBtn1->click();
    });
    EXPECT_EQ(school->value(u("Notes"), u("M3am"), {{"Mat", mat}}).toDouble(), 9.0);
}

// Class 1 holds "24/0001" (بلقاسم, first by code), "24/0003" (سمير) and "24/0005" (أحمد, first by
// name); "24/0004" (عمر) is in class 2, "24/0009" in the third year.
class PreviousYearsOrderTest : public PreviousYearsWindowTest
{
protected:
    void SetUp() override
    {
        PreviousYearsWindowTest::SetUp();
        ASSERT_EQ(mat, u("24/0001"));
        school->addLevel(4, 2);
        school->addClass(4, 2);
        add(u("24/0003"), 4, 1, u("سمير"));
        add(u("24/0005"), 4, 1, u("أحمد"));
        add(u("24/0004"), 4, 2, u("عمر"));
        add(u("24/0009"), 3, 1, u("نبيل"));
    }
    void add(const QString &code, int level, int classNumber, const QString &name)
    {
        school->addPupil({{"Mat", code}, {"Niv", level}, {"NumClass", classNumber}, {"Nom", name}});
        school->addResultsSheet(code);
    }
    static QString current() { return Data1->Table1.field(u("Mat")).asString(); }
    static qint64 currentClass() { return Data1->Classes2.field(u("NumClass")).asInteger(); }
    // The quick search answered with the pupil of that code.
    static void answerSearch(ui::ScriptedInteraction &script, const QString &code)
    {
        script.answerModal(ui::ModalResult::Ok, [code](QDialog &dialog) {
            auto &search = dynamic_cast<TRech1 &>(dialog);
            enter(search.Index4);
            type(search.Index4, code);
            search.SCButton1->click();
        });
    }
};

// By name at first; each order starts from its first pupil, the grid in that order.
TEST_F(PreviousYearsOrderTest, TheOrderBoxSwitchesBetweenCodeAndName)
{
    ui::ScriptedInteraction script;
    QStringList firsts;
    QStringList gridByCode;
    withWindow(script, [&](TPNotes21 &w) {
        EXPECT_TRUE(w.Finder->RadioAlpha->isChecked());
        EXPECT_EQ(w.Finder->orderBox->title(), u(" ترتيب "));
        firsts << current();
        w.Finder->RadioCode->click();
        firsts << current();
        for (int row = 0; row < 3; ++row)
            gridByCode << w.DBGrid2->cellText(row, 0);
        Data1->Table1.last();
        w.Finder->RadioAlpha->click();
        firsts << current();
        EXPECT_EQ(w.DBGrid2->cellText(1, 0), u("24/0001"));
        w.BitBtn1->click();
    });
    EXPECT_EQ(firsts, (QStringList{u("24/0005"), u("24/0001"), u("24/0005")}));
    EXPECT_EQ(gridByCode, (QStringList{u("24/0001"), u("24/0003"), u("24/0005")}));
}

// The code and name boxes find the first pupil of the class starting with what is typed and
// select their order; Up and Down move the pupil; leaving a box empties it.
TEST_F(PreviousYearsOrderTest, TheSearchBoxesFindByTheStartOfCodeOrName)
{
    ui::ScriptedInteraction script;
    withWindow(script, [&](TPNotes21 &w) {
        QLineEdit *code = w.Finder->Index4;
        QLineEdit *name = w.Finder->Index5;
        enter(code);
        EXPECT_TRUE(w.Finder->RadioCode->isChecked());
        type(code, u("24/000"));
        EXPECT_EQ(current(), u("24/0001"));
        type(code, u("3"));
        EXPECT_EQ(current(), u("24/0003"));
        // A code of another class: the pupil stays.
        code->setText(u("24/000"));
        type(code, u("4"));
        EXPECT_EQ(current(), u("24/0003"));
        press(code, Qt::Key_Down);
        EXPECT_EQ(current(), u("24/0005"));
        leave(code);
        EXPECT_TRUE(code->text().isEmpty());

        enter(name);
        EXPECT_TRUE(w.Finder->RadioAlpha->isChecked());
        EXPECT_EQ(current(), u("24/0005"));
        type(name, u("س"));
        EXPECT_EQ(current(), u("24/0003"));
        press(name, Qt::Key_Up);
        EXPECT_EQ(current(), u("24/0001"));
        // Nobody's name starts so: the pupil stays.
        name->setText(QString());
        type(name, u("ي"));
        EXPECT_EQ(current(), u("24/0001"));
        w.BitBtn1->click();
    });
}

// "بحث" and F2 find any pupil of the school, then his class and row; a third-year pupil has
// no class here and the pupil stays.
TEST_F(PreviousYearsOrderTest, QuickSearchByButtonAndF2)
{
    ui::ScriptedInteraction script;
    withWindow(script, [&](TPNotes21 &w) {
        answerSearch(script, u("24/0004"));
        w.Finder->SpeedButton1->click();
        EXPECT_EQ(currentClass(), 2);
        EXPECT_EQ(current(), u("24/0004"));

        ASSERT_TRUE(Data1->Classes2.locate(u("NumClass"), 1));
        w.show();
        QApplication::setActiveWindow(&w);
        w.DBGrid2->setFocus();
        ASSERT_TRUE(w.DBGrid2->hasFocus());
        answerSearch(script, u("24/0003"));
        press(w.DBGrid2, Qt::Key_F2);
        EXPECT_EQ(currentClass(), 1);
        EXPECT_EQ(current(), u("24/0003"));

        answerSearch(script, u("24/0009"));
        press(w.DBGrid2, Qt::Key_F2);
        EXPECT_EQ(currentClass(), 1);
        EXPECT_EQ(current(), u("24/0003"));
        EXPECT_EQ(script.remaining(), 0);
        w.BitBtn1->click();
    });
}

// "ترتيب أبجدي" rebuilds the name key from the pupils' names and goes back to the name order.
TEST_F(PreviousYearsOrderTest, TheAlphabeticalKeyFollowsARenamedPupil)
{
    ui::ScriptedInteraction script;
    withWindow(script, [&](TPNotes21 &w) {
        w.Finder->RadioCode->click();
        school->database().execSql(u("update Eleves set Nom=:n where Mat='24/0003'"),
                                   {{"n", u("أبو بكر")}});
        w.Finder->SpeedButton2->click();
        EXPECT_TRUE(w.Finder->RadioAlpha->isChecked());
        EXPECT_EQ(current(), u("24/0003"));
        w.BitBtn1->click();
    });
}

} // namespace
