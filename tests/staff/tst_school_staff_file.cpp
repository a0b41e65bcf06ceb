// The school side's staff file: the member's data, absences and lateness only.
#include "staff/PR_Pers_tab1.h"
#include "tests/staff/StaffTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

class SchoolStaffFileTest : public StaffTest
{
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        assistant = school->addStaff({{"Nature", 2}, {"Profess", 12}, {"Nom", u("مراد")}});
        ASSERT_EQ(login(0, QStringLiteral("1111")), ui::ModalResult::Ok);
    }

    TPR_Pers_tab1 &open(const char *command)
    {
        shell::mainCommands()->run(u(command));
        EXPECT_TRUE(SC_Pers_tab1);
        return *SC_Pers_tab1;
    }

    int assistant = 0;
};

TEST_F(SchoolStaffFileTest, OnlyTheDataAndAbsencesPages)
{
    TPR_Pers_tab1 &file = open("Fichier04Click");
    EXPECT_EQ(file.side(), TPR_Pers_tab1::Side::School);
    EXPECT_EQ(file.objectName(), QStringLiteral("SC_Pers_tab1"));
    for (int page = 0; page <= 3; ++page)
        EXPECT_TRUE(file.PageButtons[size_t(page)]->isHidden()) << page;
    EXPECT_FALSE(file.PageButtons[4]->isHidden());
    EXPECT_FALSE(file.PageButtons[5]->isHidden());
    EXPECT_TRUE(file.Visas->isHidden());
    EXPECT_TRUE(file.Imprimer->isHidden());
    EXPECT_EQ(file.activePage(), 5);
    EXPECT_FALSE(file.CheckBox1->isHidden());
}

TEST_F(SchoolStaffFileTest, NewTeacherIsOfTheSchoolsGrade)
{
    TPR_Pers_tab1 &file = open("Fichier04Click");
    file.New->click();
    TData1 &d = *Data1;
    EXPECT_EQ(d.Personnels.field("Cadre").asString(), u("أ.ت.أ"));
    EXPECT_EQ(d.Personnels.field("Nature").asInteger(), 1);
    file.Cancel->click();
}

TEST_F(SchoolStaffFileTest, StaffListIsTheEducationalAssistantsWithoutSelection)
{
    TPR_Pers_tab1 &file = open("Fichier05Click");
    TData1 &d = *Data1;
    EXPECT_EQ(d.Personnels.filter(), QStringLiteral("Nature=2 and Profess>=11  and Profess<=13"));
    EXPECT_EQ(d.Personnels.recordCount(), 1);
    EXPECT_EQ(d.Personnels.field("Mat").asInteger(), assistant);
    EXPECT_TRUE(file.CheckBox1->isHidden());
    EXPECT_TRUE(file.DBLookupComboBox1->isHidden());
    // A new member gets no function: stored, he lies outside the list until he has one.
    file.New->click();
    EXPECT_TRUE(d.Personnels.field("Profess").isNull());
    file.Cancel->click();
}
