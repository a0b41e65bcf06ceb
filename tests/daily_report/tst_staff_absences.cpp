#include "daily_report/PersAbs1.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbGrid.h"
#include "staff/AbsDiag1.h"
#include "tests/daily_report/QuenilTest.h"
#include "tests/support/UserInput.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

class StaffAbsencesTest : public QuenilTest
{
protected:
    void SetUp() override
    {
        QuenilTest::SetUp();
        teacher = school->addStaff({{"Nom", u("بن علي")}, {"Prenom", u("أحمد")}});
        other = school->addStaff({{"Nom", u("سعدي")}, {"Prenom", u("مراد")}});
        assistant = school->addStaff({{"Nature", 2}, {"Profess", 12}, {"Nom", u("قاسمي")}});
        clerk = school->addStaff({{"Nature", 2}, {"Profess", 1}});
        school->insert(QStringLiteral("Fonc"), {{"Num", 12}, {"Nom", u("مساعد تربوي")}});
        school->insert(QStringLiteral("XTmp"), {{"ProfMat", teacher}, {"NumMat", 10},
                                                {"J", monday}, {"H", 2}, {"Num", 32},
                                                {"Niv", 1}, {"Numclass", 3}});
        school->addLateness(teacher, {{"DRetard", reportDay}, {"H2", true}});
        ASSERT_EQ(startQuenil(), QString());
        window = daily_report::PersAbs1;
    }

    void select(int mat)
    {
        ASSERT_TRUE(data().Personnels.locate(QStringLiteral("Mat"), mat));
    }

    int teacher = 0;
    int other = 0;
    int assistant = 0;
    int clerk = 0;
    daily_report::TPersAbs1 *window = nullptr;
};

TEST_F(StaffAbsencesTest, ButtonsShowTheTeachersOrTheAssistants)
{
    ui::ScriptedInteraction script;
    int teachers = -1;
    QString fifth;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &) {
        teachers = data().Personnels.recordCount();
        fifth = window->DBGrid1->column(4).title;
    });
    daily_report::runCommand(QStringLiteral("SpeedButton5Click"));
    EXPECT_EQ(teachers, 2);
    EXPECT_EQ(fifth, u("المادة المدرسة"));
    EXPECT_EQ(window->DBGrid1->column(4).fieldName, u("Matiere"));
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].window, u("TPersAbs1"));

    window->prepare(daily_report::TPersAbs1::Assistants);
    EXPECT_EQ(data().Personnels.recordCount(), 1);
    EXPECT_EQ(data().Personnels.field(QStringLiteral("Mat")).asInteger(), assistant);
    EXPECT_EQ(window->DBGrid1->column(4).title, u("الوظيفة"));
    EXPECT_EQ(data().Personnels.field(QStringLiteral("Fonc")).asString(), u("مساعد تربوي"));

    // The teachers' button puts the subject column back.
    window->prepare(daily_report::TPersAbs1::Teachers);
    EXPECT_EQ(window->DBGrid1->column(4).fieldName, u("Matiere"));
    EXPECT_EQ(data().Personnels.recordCount(), 2);
}

TEST_F(StaffAbsencesTest, NewAbsenceIsEnteredInTheSharedDialogAndStored)
{
    window->prepare(daily_report::TPersAbs1::Teachers);
    select(other);
    ui::ScriptedInteraction script;
    bool decisionShown = true;
    script.answerModal(ui::ModalResult::Ok, [&](QDialog &dialog) {
        auto &absence = static_cast<TAbsDiag1 &>(dialog);
        decisionShown = absence.Dicision && absence.Dicision->isVisible();
        absence.OK->click();
    });
    window->absenceNew();
    EXPECT_FALSE(decisionShown);
    EXPECT_EQ(school->count(QStringLiteral("Absences"), {{"Mat", other}}), 1);
    EXPECT_EQ(school->value(QStringLiteral("Absences"), QStringLiteral("Debut"), {{"Mat", other}})
                  .toString(),
              QStringLiteral("2024-10-14"));
}

// A teacher's one-day absence stored by the main program (his lesson at hour 2, a full day)
// opened and confirmed here: the same hours are offered, and it keeps the hours it holds.
TEST_F(StaffAbsencesTest, AStoredAbsenceConfirmedAsItIsKeepsItsHours)
{
    testsupport::Row fields{{"Debut", reportDay}, {"Fin", reportDay}, {"TP", 0}, {"H2", true}};
    for (int k : {1, 3, 4, 5, 6, 7, 8})
        fields.insert(QStringLiteral("H%1").arg(k), false);
    school->addStaffAbsence(teacher, fields);
    window->prepare(daily_report::TPersAbs1::Teachers);
    select(teacher);
    data().Absences.refresh();
    ASSERT_EQ(data().Absences.recordCount(), 1);
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        ui::ScriptedInteraction script;
        std::array<bool, 8> selectable = {};
        script.answerModal(ui::ModalResult::Ok, [&](QDialog &dialog) {
            auto &absence = static_cast<TAbsDiag1 &>(dialog);
            testsupport::showActive(&absence);
            for (size_t i = 0; i < 8; ++i)
                selectable[i] = absence.h[i]->isEnabled();
            testsupport::click(absence.OK);
        });
        window->absenceChange();
        EXPECT_EQ(selectable,
                  (std::array<bool, 8>{false, true, false, false, false, false, false, false}));
        for (int k = 1; k <= 8; ++k) {
            EXPECT_EQ(school->value(QStringLiteral("Absences"), QStringLiteral("H%1").arg(k),
                                    {{"Mat", teacher}})
                          .toBool(),
                      k == 2)
                << k;
        }
    }
}

TEST_F(StaffAbsencesTest, ChangeAndDeleteOnAnEmptyListDoNothing)
{
    window->prepare(daily_report::TPersAbs1::Teachers);
    select(other);
    ui::ScriptedInteraction script;
    window->absenceChange();
    window->absenceDelete();
    window->latenessChange();
    window->latenessDelete();
    EXPECT_TRUE(script.requests().isEmpty());
    EXPECT_EQ(school->count(QStringLiteral("Absences")), 0);
    EXPECT_EQ(school->count(QStringLiteral("Retards"), {{"Mat", other}}), 0);
}

TEST_F(StaffAbsencesTest, DeleteAsksFirst)
{
    window->prepare(daily_report::TPersAbs1::Teachers);
    select(teacher);
    ui::ScriptedInteraction script;
    script.answerMessage(ui::Button::Cancel).answerMessage(ui::Button::Ok);
    window->latenessDelete();
    EXPECT_EQ(school->count(QStringLiteral("Retards"), {{"Mat", teacher}}), 1);
    window->latenessDelete();
    EXPECT_EQ(school->count(QStringLiteral("Retards"), {{"Mat", teacher}}), 0);
    EXPECT_EQ(script.texts().value(0), u("هل تريد فعلا حذف هذا التأخر ؟"));
}

TEST_F(StaffAbsencesTest, DoubleClickOnALatenessOpensItInTheLatenessDialog)
{
    window->prepare(daily_report::TPersAbs1::Teachers);
    select(teacher);
    ui::ScriptedInteraction script;
    QString hourClass;
    script.answerModal(ui::ModalResult::Cancel);
    emit window->DBGrid3->doubleClicked(window->DBGrid3->model()->index(0, 0));
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].window, u("RdtDiag1"));
    // Cancelled: the row is as it was.
    EXPECT_EQ(school->count(QStringLiteral("Retards"), {{"Mat", teacher}}), 1);
    EXPECT_FALSE(data().Retards.isEditing());
}

TEST_F(StaffAbsencesTest, ClassColumnsAreHeadedWithTheHourLabels)
{
    data().Prefers.edit();
    data().Prefers.field(QStringLiteral("H1")).setAsString(QStringLiteral("08:00"));
    data().Prefers.post();
    daily_report::TPersAbs1 fresh;
    EXPECT_EQ(fresh.DBGrid2->column(3).title, QStringLiteral("08:00"));
    EXPECT_EQ(fresh.DBGrid3->column(3).title, QStringLiteral("08:00"));
}

} // namespace
