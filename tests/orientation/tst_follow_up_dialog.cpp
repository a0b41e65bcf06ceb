// "بطاقة المتابعة و التوجيه" from the certificate-exam prints menu: the list of the fourth
// level and the preparation.
#include "data/Data1.h"
#include "orientation/SC_Diag3001.h"
#include "platform/db/Field.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "tests/orientation/OrientationTest.h"

#include <QPushButton>

namespace {

class FollowUpDialogTest : public OrientationTest
{
protected:
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(4, 2);
        second = pupil(2, 9.5, 10.25);
        first = pupil(1, 12.0, 24.0);
        third = pupil(1, 8.0, 9.99);
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    QString pupil(int numClass, double exam, double key)
    {
        const QString mat = school->addPupil({{"Niv", 4}, {"NumClass", numClass}});
        school->addResultsSheet(mat, {{"M_BEF", exam}, {"M_Pass", key}});
        school->addGradeLine(mat, 40, {{"M3am", 11.0}});
        return mat;
    }

    QString first, second, third;
};

TEST_F(FollowUpDialogTest, ListsTheLevelBestKeyFirstAndPrepares)
{
    shell::setToday(QDate(2025, 4, 10));
    ui::ScriptedInteraction script;
    QStringList order, classes, numbers;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &w = dynamic_cast<TSC_Diag3001 &>(dialog);
        EXPECT_TRUE(w.BitBtn2->isEnabled());
        for (w.Query1.first(); !w.Query1.eof(); w.Query1.next()) {
            order << w.Query1.field(u("mat")).asString();
            classes << w.Query1.field(u("class")).asString();
            numbers << w.Query1.field(u("N")).asString();
        }
        script.answerMessage();
        w.BitBtn1->click();
    });
    shell::mainCommands()->run(u("FicheSuivieClick"));
    EXPECT_EQ(order, (QStringList{first, second, third}));
    EXPECT_EQ(classes, (QStringList{u("4.م.1"), u("4.م.2"), u("4.م.1")}));
    EXPECT_EQ(numbers, (QStringList{u("1"), u("2"), u("3")}));
    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_EQ(script.requests()[1].text, u("تمت عملية التحظير بنجاح"));
    EXPECT_EQ(school->count(u("Cycles")), 3 * 6);
    EXPECT_EQ(school->count(u("Cycles3")), 3 * 4);
    EXPECT_EQ(school->value(u("Cycles"), u("M40"), {{"Mat", third}, {"Trim", 6}}).toDouble(),
              11.0);
}

TEST(FollowUpDialogRows, BoldWhenAdmittedDespiteTheExamRedBelowTen)
{
    struct Case
    {
        QVariant exam, key;
        bool bold, red;
    };
    const Case cases[] = {{9.5, 10.25, true, false}, {12.0, 24.0, false, false},
                          {8.0, 9.99, false, true},  {10.0, 20.0, false, false},
                          {QVariant(), QVariant(), false, true}};
    for (const Case &c : cases) {
        bool bold = true, red = true;
        TSC_Diag3001::rowStyle(c.exam, c.key, bold, red);
        EXPECT_EQ(bold, c.bold) << c.exam.toString().toStdString();
        EXPECT_EQ(red, c.red) << c.key.toString().toStdString();
    }
}

} // namespace
