// The primary schools (list from the menu, previous-school picker of the pupil file) and the
// needy categories.
#include "PupilsTest.h"

#include "data/Data1.h"
#include "platform/ui/DbGrid.h"
#include "pupils/Etablis1.h"
#include "pupils/Pauvre1.h"
#include "pupils/eleve1.h"
#include "shell/Main1_commands.h"
#include "tests/support/UserInput.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class SchoolListsTest : public PupilsTest
{
protected:
    void addSchool(int num, const char *label)
    {
        school->insert(u("ecoles"), {{"Num", num}, {"Label", u(label)}});
    }

    // The primary-schools window from the menu, driven by body.
    void runList(const std::function<void(TEtablis1 &)> &body)
    {
        ASSERT_TRUE(shell::isWired(u("Fichier1215Click")));
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            auto &w = dynamic_cast<TEtablis1 &>(d);
            EXPECT_EQ(w.windowTitle(), u("قائمة المدارس الإبتدائية"));
            EXPECT_TRUE(w.BtnClose->isVisibleTo(&w));
            EXPECT_FALSE(w.BtnConf->isVisibleTo(&w));
            EXPECT_FALSE(w.Edit1->isVisibleTo(&w));
            body(w);
        });
        shell::mainCommands()->run(u("Fichier1215Click"));
    }

    QString schoolName(int num)
    {
        return school->value(u("ecoles"), u("Label"), {{"Num", num}}).toString();
    }
};

// A list ending with 17: the new school is 18; once 18 is deleted, the next is 18 again.
TEST_F(SchoolListsTest, NewSchoolFollowsTheLastAndDeletedNumbersComeBack)
{
    addSchool(4, "مدرسة الشهداء");
    addSchool(17, "مدرسة النور");
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    runList([&](TEtablis1 &w) {
        TData1 &d = *Data1;
        w.BtnNew->click();
        EXPECT_TRUE(w.PanelEdit->isVisibleTo(&w));
        EXPECT_FALSE(w.DBGrid1->isEnabled());
        EXPECT_EQ(d.Ecoles.field(u("Num")).asInteger(), 18);
        d.Ecoles.field(u("Label")).setValue(u("مدرسة الأمل"));
        w.BtnOk->click();
        EXPECT_FALSE(w.PanelEdit->isVisibleTo(&w));
        EXPECT_EQ(schoolName(18), u("مدرسة الأمل"));

        ASSERT_TRUE(d.Ecoles.locate(u("Num"), 18));
        ui::ScriptedInteraction confirm;
        confirm.answerMessage(ui::Button::Ok);
        w.BtnDel->click();
        EXPECT_EQ(confirm.requests().at(0).text, u("هل تريد فعلا حذفمدرسة الأمل"));
        EXPECT_EQ(school->count(u("ecoles"), {{"Num", 18}}), 0);
        w.BtnNew->click();
        EXPECT_EQ(d.Ecoles.field(u("Num")).asInteger(), 18);
        w.BtnCancel->click();
        EXPECT_EQ(school->count(u("ecoles"), {{"Num", 18}}), 0);
    });
}

// Closing the window while a school is being changed stores the change.
TEST_F(SchoolListsTest, ClosingStoresAPendingEdit)
{
    addSchool(3, "مدرسة قديمة");
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    runList([&](TEtablis1 &w) {
        ASSERT_TRUE(Data1->Ecoles.locate(u("Num"), 3));
        w.BtnEdit->click();
        Data1->Ecoles.field(u("Label")).setValue(u("مدرسة جديدة"));
        w.close();
    });
    EXPECT_EQ(schoolName(3), u("مدرسة جديدة"));
}

// F4 of the pupil file: the picker starts on the pupil's school (the first one when his code
// is unknown); OK stores the chosen school, Cancel leaves his own.
TEST_F(SchoolListsTest, PupilFilePicksThePreviousSchool)
{
    addSchool(1, "مدرسة أ");
    addSchool(2, "مدرسة ب");
    addSchool(3, "مدرسة ج");
    school->addLevel(1, 1);
    school->addClass(1, 1);
    school->addPupil({{"Mat", u("24/0001")}, {"DernierEts", 2}});
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    shell::mainCommands()->run(u("Fichier06Click"));
    ASSERT_NE(eleve1, nullptr);
    TData1 &d = *Data1;
    ASSERT_TRUE(d.Divs.locate(u("Niv"), 1));
    ASSERT_TRUE(d.classes.locate(u("Niv;NumClass"), QVariantList{1, 1}));
    ASSERT_TRUE(d.eleves.locate(u("Mat"), u("24/0001")));
    ASSERT_TRUE(eleve1->SpeedButton3->isEnabled());

    struct Case
    {
        int result;
        int move; // the school chosen in the list
        QVariant startsOn;
        QVariant stored;
    };
    const Case cases[] = {{ui::ModalResult::Cancel, 3, 2, 2},
                          {ui::ModalResult::Ok, 3, 2, 3},
                          {ui::ModalResult::Ok, 1, 3, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.move);
        QVariant startedOn;
        ui::ScriptedInteraction script;
        script.answerModal(c.result, [&](QDialog &dialog) {
            auto &w = dynamic_cast<TEtablis1 &>(dialog);
            EXPECT_TRUE(w.BtnConf->isVisibleTo(&w));
            EXPECT_FALSE(w.BtnClose->isVisibleTo(&w));
            startedOn = d.Ecoles.field(u("Num")).value();
            ASSERT_TRUE(d.Ecoles.locate(u("Num"), c.move));
        });
        eleve1->SpeedButton3->click();
        EXPECT_EQ(startedOn.toInt(), c.startsOn.toInt());
        EXPECT_EQ(d.eleves.field(u("DernierEts")).asInteger(), c.stored.toInt());
        if (d.eleves.state() != db::State::Browse)
            d.eleves.post();
    }
    EXPECT_EQ(school->value(u("Eleves"), u("DernierEts"), {{"Mat", u("24/0001")}}).toInt(), 1);

    // An unknown school: the picker starts on the first one.
    school->database().execSql(u("update Eleves set DernierEts = 9"));
    d.eleves.refresh();
    ASSERT_TRUE(d.eleves.locate(u("Mat"), u("24/0001")));
    QVariant first;
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel,
                       [&](QDialog &) { first = d.Ecoles.field(u("Num")).value(); });
    eleve1->SpeedButton3->click();
    d.Ecoles.first();
    EXPECT_EQ(first, d.Ecoles.field(u("Num")).value());
}

// The needy categories from the menu: a new window, edited in its grid, the pending edit
// stored on closing.
TEST_F(SchoolListsTest, NeedyCategoriesEditedAndStoredOnClosing)
{
    school->insert(u("Pauvre"), {{"Num", 1}, {"Label", u("أيتام")}});
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ASSERT_TRUE(shell::isWired(u("Fichier1207Click")));
    TPauvre1 *started = Pauvre1;
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
        auto &w = dynamic_cast<TPauvre1 &>(d);
        EXPECT_NE(&w, started);
        EXPECT_EQ(w.windowTitle(), u("قائمة فئات المعوزيين"));
        EXPECT_FALSE(w.DBGrid1->isReadOnly());
        ASSERT_TRUE(Data1->Pauvre.locate(u("Num"), 1));
        Data1->Pauvre.edit();
        Data1->Pauvre.field(u("Doc")).setValue(u("شهادة وفاة"));
        w.SCButton1->click();
    });
    shell::mainCommands()->run(u("Fichier1207Click"));
    EXPECT_EQ(school->value(u("Pauvre"), u("Doc"), {{"Num", 1}}).toString(), u("شهادة وفاة"));
    EXPECT_EQ(Data1->Pauvre.state(), db::State::Browse);
}

// A new category of the grid, closed by the window's button or its frame: stored when the user
// typed in it, dropped without a word when it holds nothing of his.
TEST_F(SchoolListsTest, NeedyCategoriesClosedStoreANewRowTypedInAndDropAnEmptyOne)
{
    school->insert(u("Pauvre"), {{"Num", 1}, {"Label", u("أيتام")}});
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    for (const bool byFrame : {false, true}) {
        for (const bool typing : {false, true}) {
            SCOPED_TRACE(std::string(byFrame ? "frame" : "button") + (typing ? " typed" : ""));
            school->database().execSql(u("delete from Pauvre where Num <> 1"));
            ui::ScriptedInteraction script;
            script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
                auto &w = dynamic_cast<TPauvre1 &>(d);
                testsupport::showActive(&w);
                testsupport::clickCell(w.DBGrid1, 0, 0);
                // (the click opened the cell's editor: Esc closes it, the grid keeps the keys)
                if (testsupport::focused() != w.DBGrid1)
                    testsupport::key(Qt::Key_Escape);
                ASSERT_EQ(testsupport::focused(), w.DBGrid1);
                testsupport::key(Qt::Key_Insert);
                ASSERT_EQ(Data1->Pauvre.state(), db::State::Insert);
                if (typing)
                    testsupport::type(u("2"));
                if (byFrame)
                    w.close();
                else
                    // (no settling after: the window, freed by its close, is still
                    // the script's until it has the result)
                    QTest::mouseClick(w.SCButton1, Qt::LeftButton);
                EXPECT_FALSE(w.isVisible());
            });
            shell::mainCommands()->run(u("Fichier1207Click"));
            EXPECT_EQ(script.requests().size(), 1) << "something was said";
            EXPECT_EQ(school->count(u("Pauvre")), typing ? 2 : 1);
            EXPECT_EQ(school->count(u("Pauvre"), {{"Num", 2}}), typing ? 1 : 0);
            EXPECT_EQ(Data1->Pauvre.state(), db::State::Browse);
        }
    }
}

} // namespace
