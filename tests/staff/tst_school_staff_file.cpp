// The school side's staff file: the member's data, absences and lateness only.
#include "platform/ui/DbGrid.h"
#include "staff/PR_Diag751.h"
#include "staff/PR_Pers_tab1.h"
#include "tests/staff/StaffTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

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

// A new assistant is stored without a function, outside the list's filter: the list keeps him
// shown and current so that his function can be given, with the other assistants around him.
TEST_F(SchoolStaffFileTest, NewAssistantWithoutFunctionStaysShownAfterSaving)
{
    TPR_Pers_tab1 &file = open("Fichier05Click");
    TData1 &d = *Data1;
    school->addStaff({{"Nature", 2}, {"Profess", 3}, {"Nom", u("مقتصد")}});
    d.Personnels.refresh();
    ASSERT_EQ(d.Personnels.recordCount(), 1);
    file.New->click();
    d.Personnels.field("Nom").setAsString(u("جديد"));
    file.Save->click();
    ASSERT_FALSE(d.Personnels.isEditing());
    const int mat = int(d.Personnels.field("Mat").asInteger());
    EXPECT_EQ(school->value("personns", "Nom", {{"Mat", mat}, {"Nature", 2}}).toString(),
              u("جديد"));
    EXPECT_FALSE(d.Personnels.eof());
    EXPECT_EQ(d.Personnels.field("Nom").asString(), u("جديد"));
    EXPECT_TRUE(d.Personnels.field("Profess").isNull());
    // The assistants and him; not the other staff without the assistants' functions.
    EXPECT_EQ(d.Personnels.recordCount(), 2);
    ASSERT_TRUE(d.Personnels.locate("Mat", assistant));
    // Given a function of the list's, he stays in it.
    ASSERT_TRUE(d.Personnels.locate("Mat", mat));
    d.Personnels.edit();
    d.Personnels.field("Profess").setAsInteger(11);
    file.Save->click();
    EXPECT_EQ(d.Personnels.field("Mat").asInteger(), mat);
    EXPECT_EQ(d.Personnels.recordCount(), 2);
}

// The school side offers what its file keeps: the statement from its print button, proposing
// the school's start date; no letters, no change by double click, no administration data.
TEST_F(SchoolStaffFileTest, AbsencesPrintTheStatementFromTheStartDateAndNoLetters)
{
    school->database().execSql(u("update Prefers set DateEntree=:d"), {{"d", QDate(2024, 9, 8)}});
    if (Data1->Prefers.isActive())
        Data1->Prefers.refresh();
    school->addStaffAbsence(assistant, {{"Debut", QDate(2024, 11, 25)},
                                        {"Fin", QDate(2024, 11, 26)}});
    TPR_Pers_tab1 &file = open("Fichier05Click");
    file.PageButtons[4]->click();
    for (const char *name : {"AbsButton4", "RdtButton4"}) {
        auto *print = file.findChild<QPushButton *>(u(name));
        ASSERT_TRUE(print) << name;
        EXPECT_EQ(print->menu(), nullptr) << name;
        QDate proposed;
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            proposed = dynamic_cast<TPR_Diag751 &>(d).first();
        });
        print->click();
        EXPECT_EQ(proposed, QDate(2024, 9, 8)) << name;
        EXPECT_EQ(script.remaining(), 0) << name;
    }
    {
        ASSERT_EQ(Data1->Absences.recordCount(), 1);
        ui::ScriptedInteraction script;
        const QModelIndex cell = file.AbsencesGrid->model()->index(0, 0);
        emit file.AbsencesGrid->doubleClicked(cell);
        EXPECT_TRUE(script.requests().isEmpty());
    }
    file.PageButtons[5]->click();
    for (const char *field : {"Note_adm", "Note_ins", "N_ccp", "Bem", "Sn", "EvalNote"}) {
        auto *box = file.DataPages->findChild<QWidget *>(u(field));
        ASSERT_TRUE(box) << field;
        EXPECT_TRUE(box->isHidden()) << field;
    }
    for (const char *field : {"Nom", "Adresse", "Dposentr", "Echell", "Position1", "NCL"}) {
        auto *box = file.DataPages->findChild<QWidget *>(u(field));
        ASSERT_TRUE(box) << field;
        EXPECT_FALSE(box->isHidden()) << field;
    }
    // The administration's file keeps them all, with its letters.
    TPR_Pers_tab1 admin;
    auto *adminPrint = admin.findChild<QPushButton *>(u("AbsButton4"));
    ASSERT_TRUE(adminPrint);
    EXPECT_EQ(adminPrint->menu(), admin.AbsencesMenu);
    EXPECT_FALSE(admin.DataPages->findChild<QWidget *>(u("Note_adm"))->isHidden());
}
