/*
 * Drives the TCems1 school editor and picker through its buttons, its grid and scripted dialogs,
 * then checks the Cem table and the record current in Data1->Cems. The table starts with one row,
 * the empty record 0, so row counts are one higher than the schools added. Schools a test needs
 * are inserted before login(), and the form works on the data module's cursor, which the tests
 * read through current() or the Num field.
 */
#include "PupilsTest.h"

#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "pupils/Cems1.h"
#include "shell/Main1_commands.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class CemsTest : public PupilsTest
{
protected:
    void addCem(int num, const char *label)
    {
        school->insert(u("Cem"), {{"Num", num}, {"Label", u(label)}});
    }

    QString current() { return Data1->Cems.field(u("Label")).asString(); }
};

TEST_F(CemsTest, MenuOpensTheEditorAndANewSchoolTakesTheNextNumber)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    EXPECT_TRUE(shell::isWired(u("Fichier1216Click")));
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
        auto &w = dynamic_cast<TCems1 &>(d);
        EXPECT_TRUE(w.BtnClose->isVisibleTo(&w));
        EXPECT_FALSE(w.BtnConf->isVisibleTo(&w));
        // Only the empty record 0: the first school is number 1.
        w.BtnNew->click();
        EXPECT_TRUE(w.PanelEdit->isVisibleTo(&w));
        EXPECT_FALSE(w.DBGrid1->isEnabled());
        EXPECT_EQ(Data1->Cems.field(u("Num")).asInteger(), 1);
        auto *label = w.findChild<ui::DbEdit *>(u("Label"));
        enter(label);
        type(label, u("متوسطة الأمير"));
        w.BtnOk->click();
        EXPECT_FALSE(w.PanelEdit->isVisibleTo(&w));
        w.BtnNew->click();
        EXPECT_EQ(Data1->Cems.field(u("Num")).asInteger(), 2);
        w.BtnCancel->click();
    });
    shell::mainCommands()->run(u("Fichier1216Click"));
    // Record 0 and the school stored as number 1: the second new record, number 2, was dropped by
    // Cancel.
    EXPECT_EQ(school->count(u("Cem")), 2);
    EXPECT_EQ(school->value(u("Cem"), u("Label"), {{"Num", 1}}).toString(),
              u("متوسطة الأمير"));
}

TEST_F(CemsTest, TypingSearchesByTheNameAndArrowsStartAnew)
{
    addCem(1, "متوسطة بن باديس");
    addCem(2, "ثانوية");
    addCem(3, "متوسطة الأمير");
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    TCems1 w(main.get());
    w.showPicker(QVariant());
    type(w.DBGrid1, u("مت"));
    EXPECT_EQ(w.Edit1->text(), u("مت"));
    EXPECT_EQ(current(), u("متوسطة بن باديس"));
    // The letters add up to "متوسطة ا", which school 1 no longer matches because its name goes on
    // with "بن", so the search moves to school 3.
    type(w.DBGrid1, u("وسطة ا"));
    EXPECT_EQ(current(), u("متوسطة الأمير"));
    press(w.DBGrid1, Qt::Key_Up);
    EXPECT_TRUE(w.Edit1->text().isEmpty());
    // Added to the earlier letters this one would match no school; on its own it finds school 2.
    type(w.DBGrid1, u("ث"));
    EXPECT_EQ(current(), u("ثانوية"));
}

TEST_F(CemsTest, PickerStartsOnTheSchoolGivenAndAnswersTheChosenNumber)
{
    addCem(1, "أ");
    addCem(2, "ب");
    addCem(3, "ج");
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    struct Case
    {
        QVariant given;
        int startsOn;
        int result;
        QVariant answer; // invalid: cancelled
    };
    // A missing number and the unknown number 9 both start on record 0, and Ok there answers 0, a
    // value rather than no answer. Cancel answers nothing, even with the cursor on school 3.
    const Case cases[] = {{2, 2, ui::ModalResult::Ok, 2},
                          {QVariant(), 0, ui::ModalResult::Ok, 0},
                          {9, 0, ui::ModalResult::Ok, 0},
                          {3, 3, ui::ModalResult::Cancel, QVariant()}};
    for (const Case &c : cases) {
        // No school has number -1, so a dialog that never opened fails the check below.
        int startedOn = -1;
        ui::ScriptedInteraction script;
        script.answerModal(c.result, [&](QDialog &d) {
            auto &w = dynamic_cast<TCems1 &>(d);
            EXPECT_TRUE(w.BtnConf->isVisibleTo(&w));
            EXPECT_FALSE(w.BtnClose->isVisibleTo(&w));
            startedOn = int(Data1->Cems.field(u("Num")).asInteger());
        });
        const auto chosen = pupils::pickMiddleSchool(c.given, main.get());
        EXPECT_EQ(startedOn, c.startsOn);
        ASSERT_EQ(chosen.has_value(), c.answer.isValid());
        if (chosen) {
            EXPECT_EQ(chosen->toInt(), c.answer.toInt());
        }
    }
}

TEST_F(CemsTest, DeleteAsksWithTheSchoolsName)
{
    addCem(1, "متوسطة النور");
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    TCems1 w(main.get());
    // The delete button works on the current record, so the cursor has to stand on the school
    // first.
    ASSERT_TRUE(Data1->Cems.locate(u("Num"), 1));
    ui::ScriptedInteraction script;
    // The first click is refused and must leave both rows; the second is confirmed and leaves
    // record 0.
    script.answerMessage(ui::Button::Cancel).answerMessage(ui::Button::Ok);
    w.BtnDel->click();
    EXPECT_EQ(school->count(u("Cem")), 2);
    w.BtnDel->click();
    EXPECT_EQ(script.requests()[0].text, u("هل تريد فعلا حذفمتوسطة النور"));
    EXPECT_EQ(school->count(u("Cem")), 1);
}

} // namespace
