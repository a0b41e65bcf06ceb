// F6 and F8 of the grade sheets: the subject preparation and the class-council preparation
// run from the window, on its class and its checked term.
#include "GradesTest.h"

#include "grades/Notes1.h"
#include "grades/SC_Diag991.h"
#include "grades/SC_diag210.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "shell/Main1_commands.h"
#include "tests/support/UserInput.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

class SheetsPreparationsTest : public GradesTest
{
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        school->addLevel(2, 1);
        school->addClass(2, 1);
        school->addSubject(10, 2);
        school->addSubject(40, 3);
        for (int i = 0; i < 2; ++i) {
            const QString mat = school->addPupil({{"Niv", 2}});
            school->addResultsSheet(mat);
            school->addGradeLine(mat, 10, {{"A2", 12.5}, {"B2", 12.5}, {"C2", 12.5}});
            mats << mat;
        }
    }

    // The grade sheets opened in February (the second term) on the class.
    TNotes1 &open()
    {
        shell::setToday(QDate(2025, 2, 10));
        EXPECT_EQ(login(), ui::ModalResult::Ok);
        shell::mainCommands()->run(u("Scol08Click"));
        EXPECT_NE(Notes1, nullptr);
        Notes1->activate();
        EXPECT_TRUE(Data1->Divs.locate(u("Niv"), 2));
        Data1->eleves.first();
        return *Notes1;
    }

    QVariant line(const QString &mat, int subject, const char *field)
    {
        return school->value(u("Note_Lig"), u(field), {{"Mat", mat}, {"Matiere", subject}});
    }

    QStringList mats;
};

} // namespace

TEST_F(SheetsPreparationsTest, SubjectPreparationOfTheClass)
{
    TNotes1 &w = open();
    ASSERT_TRUE(w.SCButton6->isEnabled());
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok, [](QDialog &d) {
        static_cast<TSC_diag210 &>(d).Classe->setChecked(true);
    });
    w.SCButton6->click();
    EXPECT_EQ(script.requests().at(0).window, u("SC_diag210"));
    const int subjects =
        school->database().scalar(u("select count(*) from Matieres where Coof2 > 0")).toInt();
    ASSERT_GE(subjects, 2);
    for (const QString &mat : mats) {
        EXPECT_EQ(school->count(u("Note_Lig"), {{"Mat", mat}}), subjects);
        EXPECT_EQ(line(mat, 40, "Coof2").toInt(), 3);
        EXPECT_EQ(line(mat, 10, "A2").toDouble(), 12.5);
    }
    // The window shows the new line of its pupil; the bar is back at rest.
    EXPECT_EQ(Data1->Note_Lig.recordCount(), subjects);
    EXPECT_EQ(w.ProgressBar1->value(), w.ProgressBar1->minimum() - 1);
}

TEST_F(SheetsPreparationsTest, CouncilPreparationOfTheCheckedTerm)
{
    TNotes1 &w = open();
    ASSERT_EQ(w.term(), 2);
    ASSERT_TRUE(w.SCButton8->isEnabled());
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok, [](QDialog &d) {
        auto &dialog = static_cast<TSC_Diag991 &>(d);
        dialog.Box1->setChecked(true);
        dialog.Box4->setChecked(true);
        dialog.BitBtn1->click();
    });
    w.SCButton8->click();
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests().at(0).window, u("SC_Diag991"));
    for (const QString &mat : mats) {
        // Term 2 stored and awarded: 12.50 is "لوحة شرف" with remark 3.
        EXPECT_EQ(line(mat, 10, "M2").toDouble(), 12.5);
        EXPECT_EQ(line(mat, 10, "N_Obs2").toInt(), 3);
        EXPECT_EQ(line(mat, 10, "P").toInt(), 1);
        EXPECT_EQ(school->value(u("Notes"), u("N_Ijaza2"), {{"Mat", mat}}).toInt(), 4);
        EXPECT_EQ(school->value(u("Notes"), u("PosT2"), {{"Mat", mat}}).toInt(), 1);
    }
    EXPECT_EQ(w.ProgressBar1->value(), w.ProgressBar1->minimum() - 1);
    EXPECT_EQ(Data1->Notes.field(u("N_Ijaza2")).asInteger(), 4);
}

// The keys the preparation buttons show open them from the keyboard, F8 included (the main
// window has an F8 of its own), also after another window had the front.
TEST_F(SheetsPreparationsTest, TheKeysTheButtonsShowOpenTheirPreparations)
{
    TNotes1 &w = open();
    struct Case
    {
        Qt::Key key;
        const char *window;
    };
    const Case cases[] = {{Qt::Key_F6, "SC_diag210"}, {Qt::Key_F8, "SC_Diag991"}};
    for (const bool afterAnother : {false, true}) {
        SCOPED_TRACE(afterAnother ? "after the pupil file" : "first");
        testsupport::showActive(main.get());
        if (afterAnother) {
            shell::mainCommands()->run(u("Fichier06Click"));
            testsupport::settle();
        }
        shell::mainCommands()->run(u("Scol08Click"));
        testsupport::settle();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.window);
            testsupport::showActive(main.get());
            testsupport::click(w.DBGrid2->viewport());
            ASSERT_TRUE(w.isAncestorOf(testsupport::focused()));
            ui::ScriptedInteraction script;
            script.answerModal(ui::ModalResult::Cancel);
            testsupport::key(c.key);
            EXPECT_EQ(script.remaining(), 0);
            ASSERT_EQ(script.requests().size(), 1);
            EXPECT_EQ(script.requests().at(0).window, u(c.window));
        }
    }
}
