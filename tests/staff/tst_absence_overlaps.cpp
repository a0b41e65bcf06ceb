// A staff member's absences never share a day, whoever stored the other one.
#include "staff/AbsDiag1.h"
#include "staff/StaffEntry.h"
#include "tests/staff/StaffTest.h"

namespace {

// Drives the absence dialog through staff::enterAbsence and checks that two absences of one member
// cannot share a day. The fixture logs in and selects the teacher; enter() scripts one pass
// through the dialog and hands back what was said, while absences() counts what the database
// holds. Rows planted through school do not pass through Data1->Absences, so reread() reopens that
// dataset before a test relies on them. The script has to be queued before enterAbsence is called,
// because the dialog is answered while that call is still running.
class AbsenceOverlapTest : public StaffTest
{
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        loginAsOffice();
        select(teacher);
    }

    // Types the dates into the dialog and presses OK. A refusal is said once, the dialog stays
    // open and is cancelled; what was said is returned.
    QStringList enter(bool newRow, const QDate &start, const QDate &end, bool refusal)
    {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            auto &dialog = dynamic_cast<TAbsDiag1 &>(d);
            // The end goes in before the start, and an invalid end is written as null, which
            // stands for an absence still running.
            Data1->Absences.field("Fin").setValue(end.isValid() ? QVariant(end) : QVariant());
            Data1->Absences.field("Debut").setAsDate(start);
            // The dates were set on the dataset's fields and not typed in the boxes, so the
            // dialog's rule is called by hand before OK.
            dialog.dateRule();
            dialog.OK->click();
            EXPECT_EQ(dialog.isVisible(), refusal);
        });
        if (refusal)
            script.answerMessage();
        // The return value must agree with the dialog: false after a refusal, true once the row is
        // stored.
        EXPECT_EQ(staff::enterAbsence(newRow, nullptr, aMonday), !refusal);
        return script.texts(ui::Request::Kind::Message);
    }

    // Counts in the database for one member, so neither the open dataset nor another member's rows
    // affect the result.
    int absences(int mat) { return school->count(QStringLiteral("Absences"), {{"Mat", mat}}); }

    void reread()
    {
        Data1->Absences.close();
        Data1->Absences.open();
    }
};

const QDate march2{2025, 3, 2};
const QDate march5{2025, 3, 5};

TEST_F(AbsenceOverlapTest, DaysAlreadyCoveredAreRefusedAndNothingStored)
{
    const QString twice = u("لا يمكنك تسجيل الغياب مرتين: هذه الأيام تدخل في ");
    const QString stored = twice + u("غياب مسجل من 02/03/2025 إلى 05/03/2025");
    const QString running = twice + u("غياب مسجل منذ 10/03/2025 لم ينته بعد");
    const struct
    {
        const char *name;
        QDate start;
        QDate end;
        QString message; // empty: stored
    } cases[] = {
        {"the same days twice", march2, march5, stored},
        {"over its end", {2025, 3, 4}, {2025, 3, 6}, stored},
        {"over its start", {2025, 2, 27}, march2, stored},
        {"one day inside it", {2025, 3, 3}, {2025, 3, 3}, stored},
        {"running from before it", {2025, 3, 1}, {}, stored},
        {"around it", {2025, 3, 1}, {2025, 3, 6}, stored},
        {"a day inside the running one", {2025, 3, 15}, {2025, 3, 15}, running},
        {"the days before, up to its eve", {2025, 2, 25}, {2025, 3, 1}, {}},
        {"the days between both", {2025, 3, 6}, {2025, 3, 9}, {}},
    };
    // Both ends of an absence count as covered: 27/02 to 02/03 is refused for sharing 2 March
    // alone, while 25/02 to 01/03 passes. An absence without an end covers every day from its
    // start, so 15 March falls in the one running since the 10th.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows accepted by one case would overlap the next, so each starts again from the same
        // two.
        school->database().execSql(QStringLiteral("delete from Absences"));
        school->addStaffAbsence(teacher, {{"Debut", march2}, {"Fin", march5}});
        school->addStaffAbsence(teacher, {{"Debut", QDate(2025, 3, 10)}, {"Fin", QVariant()}});
        // Another member's absence on the very days is his own.
        school->addStaffAbsence(clerk, {{"Debut", c.start},
                                        {"Fin", c.end.isValid() ? QVariant(c.end) : QVariant()},
                                        {"Nature", 2}});
        reread();
        const QStringList said = enter(true, c.start, c.end, !c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(said.isEmpty()) << said.join(u("|")).toStdString();
            // The two planted rows and the new one; the clerk's row has another Mat.
            EXPECT_EQ(absences(teacher), 3);
        } else {
            EXPECT_EQ(said, QStringList{c.message});
            EXPECT_EQ(absences(teacher), 2);
        }
    }
}

TEST_F(AbsenceOverlapTest, AnAbsenceAnotherWorkstationStoredMeanwhileCounts)
{
    // The dataset is opened before the other row exists, so the refusal can only come from looking
    // at the database again when OK is pressed.
    reread(); // read while the member has no absence
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
        auto &dialog = dynamic_cast<TAbsDiag1 &>(d);
        // The other workstation stores the same absence while this dialog is open.
        school->addStaffAbsence(teacher, {{"Debut", march2}, {"Fin", march5}});
        Data1->Absences.field("Fin").setAsDate(march5);
        Data1->Absences.field("Debut").setAsDate(march2);
        dialog.OK->click();
        EXPECT_TRUE(dialog.isVisible());
    });
    script.answerMessage();
    EXPECT_FALSE(staff::enterAbsence(true, nullptr, aMonday));
    // The single row is the one the other workstation stored.
    EXPECT_EQ(absences(teacher), 1);
}

TEST_F(AbsenceOverlapTest, AChangeIsCheckedAgainstTheMembersOtherAbsences)
{
    school->addStaffAbsence(teacher, {{"Debut", march2}, {"Fin", march5}});
    school->addStaffAbsence(teacher, {{"Debut", QDate(2025, 3, 10)}, {"Fin", QDate(2025, 3, 12)}});
    reread();
    // enter(false, ...) changes the current row, so the dataset must stand on the right one first.
    ASSERT_TRUE(Data1->Absences.locate(QStringLiteral("Debut"), QDate(2025, 3, 10)));
    // Longer, over its own days only: stored.
    EXPECT_TRUE(enter(false, QDate(2025, 3, 9), QDate(2025, 3, 13), false).isEmpty());
    EXPECT_EQ(school->count(QStringLiteral("Absences"),
                            {{"Debut", QDate(2025, 3, 9)}, {"Fin", QDate(2025, 3, 13)}}),
              1);
    // Moved back over the first one: refused, the row kept as it was.
    ASSERT_TRUE(Data1->Absences.locate(QStringLiteral("Debut"), QDate(2025, 3, 9)));
    // The new range 05/03 to 13/03 meets the first absence, 02/03 to 05/03, on one day only, which
    // is enough.
    EXPECT_EQ(enter(false, QDate(2025, 3, 5), QDate(2025, 3, 13), true),
              QStringList{u("لا يمكنك تسجيل الغياب مرتين: هذه الأيام تدخل في غياب مسجل من "
                            "02/03/2025 إلى 05/03/2025")});
    EXPECT_EQ(school->count(QStringLiteral("Absences"),
                            {{"Debut", QDate(2025, 3, 9)}, {"Fin", QDate(2025, 3, 13)}}),
              1);
    EXPECT_EQ(absences(teacher), 2);
}

} // namespace
