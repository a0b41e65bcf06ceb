// A member's absences and lateness between two dates, printed from his file.
#include "staff/PR_Diag751.h"
#include "staff/StaffRecords.h"
#include "tests/staff/StaffTest.h"

#include "platform/report/Fit.h"
#include "platform/report/Output.h"
#include "platform/ui/DateEdit.h"

namespace {

// Checks the printed absence and lateness records of one staff member by scripting the period
// dialog and reading the texts of the preview that follows. The fixture places rows before, inside
// and after December 2024, logs in, selects the teacher and leaves a filter on Personnels that the
// print must restore. A test queues the dialog's answer first and the preview's second, then calls
// the print function, so the pages are found in the second recorded request. The scripted answer
// fills both date edits before it clicks BitBtn1, since the click acts on the dates then shown.
ui::ScriptedInteraction::Action period(const QDate &from, const QDate &to)
{
    // Captures the dates by copy: the action runs later, when the dialog opens, and the QDate
    // temporaries passed by the callers are gone by then.
    return [from, to](QDialog &d) {
        // A cast to a reference throws std::bad_cast if some other dialog opens, so the test fails
        // there instead of writing through a wrong type.
        auto &dialog = dynamic_cast<TPR_Diag751 &>(d);
        dialog.DateTimePicker1->setDateOrNull(from);
        dialog.DateTimePicker2->setDateOrNull(to);
        dialog.BitBtn1->click();
    };
}

} // namespace

class RecordsTest : public StaffTest
{
protected:
    void SetUp() override
    {
        // Has to come first, as the lines below already use school, teacher and clerk.
        StaffTest::SetUp();
        school->database().execSql(QStringLiteral("update Societe set Wilaya=:w, Direct=:d"),
                                   {{"w", u("وهران")}, {"d", u("بلقاسم محمد")}});
        school->database().execSql(
            QStringLiteral("update personns set N_ccp='7788', Position1=:p where Mat=:m"),
            {{"p", u("مرسم")}, {"m", teacher}});
        // Before the period and ending inside it; inside; after; still running; another member.
        school->addStaffAbsence(teacher, {{"Debut", QDate(2024, 11, 25)},
                                          {"Fin", QDate(2024, 12, 3)}, {"C1", u("1.م.2")}});
        school->addStaffAbsence(teacher, {{"Debut", QDate(2024, 12, 10)},
                                          {"Fin", QDate(2024, 12, 10)}, {"Type", u("مرضية")}});
        school->addStaffAbsence(teacher, {{"Debut", QDate(2025, 1, 20)},
                                          {"Fin", QDate(2025, 1, 21)}});
        // A null Fin is what marks an absence as still running; its days are then counted up to a
        // limit the print works out.
        school->addStaffAbsence(teacher, {{"Debut", QDate(2024, 12, 20)}, {"Fin", QVariant()}});
        // Lies inside December on purpose: only the restriction to the selected member can keep it
        // off the teacher's page.
        school->addStaffAbsence(clerk, {{"Debut", QDate(2024, 12, 11)},
                                        {"Fin", QDate(2024, 12, 11)}});
        school->addLateness(teacher, {{"DRetard", QDate(2024, 12, 2)}, {"Dure", u("15")},
                                      {"C3", u("1.م.3")}});
        // Falls after the period, so the lateness record has one row to show (2 December) and one
        // to leave out.
        school->addLateness(teacher, {{"DRetard", QDate(2025, 2, 2)}, {"Dure", u("20")}});
        loginAsOffice();
        select(teacher);
        // A filter of the caller's own, set so that the first test can see it come back unchanged
        // after the print.
        Data1->Personnels.setFilter(QStringLiteral("Nature=1"));
        // A fatal failure here makes the framework skip the test body, so no test prints from a
        // wrong current member.
        ASSERT_TRUE(Data1->Personnels.locate(QStringLiteral("Mat"), teacher));
    }
};

TEST_F(RecordsTest, AbsencesOverlappingThePeriodRunningOneIncluded)
{
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, period(QDate(2024, 12, 1), QDate(2024, 12, 31)));
    script.answerPreview();
    // The day passed, 5 January 2025, is later than the period's end. The running absence must
    // therefore stop at 31 December and not go on to that day.
    ASSERT_TRUE(staff::printAbsenceRecord(nullptr, QDate(2025, 1, 5)));
    // One request for the dialog and one for the preview. Fatal, because index 1 is read on the
    // next line.
    ASSERT_EQ(script.requests().size(), 2);
    const QList<QStringList> pages = script.requests()[1].pages;
    ASSERT_EQ(pages.size(), 1);
    const QStringList items = pages[0];
    const QString page = items.join(QLatin1Char('\n'));
    for (const char *text : {"الجمهورية الجزائرية الديمقراطية الشعبية", "جدول الغيابات", "وهران",
                             "2024/12/01", "2024/12/31", "7788", "بن علي", "أحمد", "مرسم",
                             "مدة الغياب", "عدد", "الأيام", "فترة الغياب", "نوع", "الغياب",
                             "المبــــرر", "القرار", "مدير المؤسسة", "بلقاسم محمد",
                             "مدير التربية"}) {
        EXPECT_TRUE(page.contains(u(text))) << text;
    }
    // Full dates and days of the one begun before; the one inside; the running one up to
    // the period's end (12 days); not the one after, nor another member's.
    EXPECT_TRUE(page.contains(QStringLiteral("2024/11/25")));
    EXPECT_TRUE(page.contains(QStringLiteral("2024/12/03")));
    EXPECT_TRUE(page.contains(QStringLiteral("2024/12/10")));
    EXPECT_TRUE(page.contains(QStringLiteral("2024/12/20")));
    EXPECT_TRUE(page.contains(u("مرضية")));
    EXPECT_FALSE(page.contains(QStringLiteral("2025/01/20")));
    EXPECT_FALSE(page.contains(QStringLiteral("2024/12/11")));
    // Days: 9 for the one begun before, 1, and 12 for the running one (to 31/12).
    EXPECT_TRUE(items.contains(QStringLiteral("9")));
    // Looks for a whole text in items, not for a part of the joined page, where "12" also occurs
    // inside the dates. 20 to 31 December with both ends counted makes 12.
    EXPECT_TRUE(items.contains(QStringLiteral("12")));

    // Everything put back.
    TData1 &d = *Data1;
    EXPECT_EQ(d.Personnels.filter(), QStringLiteral("Nature=1"));
    EXPECT_EQ(d.Personnels.field("Mat").asInteger(), teacher);
    EXPECT_TRUE(d.Absences.filter().isEmpty());
    // The print may narrow Absences by filter text or by a callback; neither may stay behind, or
    // later users of the table would miss rows.
    EXPECT_FALSE(d.Absences.onFilterRecord);
    d.Absences.open();
    // Five absences are stored, but the clerk's is not counted: the reopened table shows the four
    // of the current member, whatever their dates.
    EXPECT_EQ(d.Absences.recordCount(), 4);
}

TEST_F(RecordsTest, RunningAbsenceCountedUpToTheDayWithinThePeriod)
{
    // The period reaches past its start: counted through the period's end.
    ui::ScriptedInteraction script;
    // Starts after the first two absences have ended and stops at 25 December, while the one begun
    // on the 20th is still running.
    script.answerModal(ui::ModalResult::Cancel, period(QDate(2024, 12, 15), QDate(2024, 12, 25)));
    script.answerPreview();
    ASSERT_TRUE(staff::printAbsenceRecord(nullptr));
    // value(0) yields an empty list when the preview holds no page, so the checks below fail
    // cleanly instead of indexing past the end.
    const QStringList items = script.requests()[1].pages.value(0);
    EXPECT_TRUE(items.contains(QStringLiteral("2024/12/20")));
    // 20 to 25 December with both ends counted makes 6. The whole text is compared, as a 6 inside
    // another text would prove nothing.
    EXPECT_TRUE(items.contains(QStringLiteral("6"))) << qPrintable(items.join(u'|'));
}

TEST_F(RecordsTest, LatenessWithinThePeriod)
{
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, period(QDate(2024, 12, 1), QDate(2024, 12, 31)));
    script.answerPreview();
    ASSERT_TRUE(staff::printLatenessRecord(nullptr));
    const QString page = script.requests()[1].pages.value(0).join(QLatin1Char('\n'));
    EXPECT_TRUE(page.contains(u("جدول التأخرات")));
    EXPECT_TRUE(page.contains(QStringLiteral("2024/12/02")));
    EXPECT_TRUE(page.contains(u("1.م.3")));
    EXPECT_FALSE(page.contains(QStringLiteral("2025/02/02")));
    // Retards is narrowed for the print just as Absences is, and must be given back without a
    // filter too.
    EXPECT_TRUE(Data1->Retards.filter().isEmpty());
}

TEST_F(RecordsTest, EmptyPeriodStillPrintsHeadingAndClosing)
{
    ui::ScriptedInteraction script;
    // September ends well before the first absence begins on 25 November, so no row qualifies, yet
    // the print still succeeds and gives a page.
    script.answerModal(ui::ModalResult::Cancel, period(QDate(2024, 9, 2), QDate(2024, 9, 30)));
    script.answerPreview();
    ASSERT_TRUE(staff::printAbsenceRecord(nullptr));
    const QString page = script.requests()[1].pages.value(0).join(QLatin1Char('\n'));
    EXPECT_TRUE(page.contains(u("بن علي")));
    EXPECT_TRUE(page.contains(u("مدير المؤسسة")));
    EXPECT_FALSE(page.contains(QStringLiteral("2024/12/10")));
}

TEST_F(RecordsTest, DialogProposesTheYearAndRefusesAReversedPeriod)
{
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
        auto &dialog = dynamic_cast<TPR_Diag751 &>(d);
        // With 3 March 2025 given as the day, the dialog opens on 1 January 2024 as the start and
        // on that same day as the end.
        EXPECT_EQ(dialog.first(), QDate(2024, 1, 1));
        EXPECT_EQ(dialog.last(), QDate(2025, 3, 3));
        // Only the end is changed. 1 December 2023 lies before the proposed start of 1 January
        // 2024, which is enough to reverse the period.
        dialog.DateTimePicker2->setDateOrNull(QDate(2023, 12, 1));
        dialog.BitBtn1->click();
    });
    script.answerMessage();
    // The refusal shows its message, the dialog then ends on the queued Cancel, and the function
    // reports false without opening a preview.
    EXPECT_FALSE(staff::printAbsenceRecord(nullptr, QDate(2025, 3, 3)));
    EXPECT_EQ(script.texts(ui::Request::Kind::Message),
              QStringList{u("تاريخ نهاية الفترة يسبق تاريخ بدايتها")});
    EXPECT_EQ(script.texts(ui::Request::Kind::Preview).size(), 0);
}

// The school's hour labels head the hour columns whole, left to right, broken after the dash
// when the cell is too narrow; no text of either page passes its box or another or is set too
// small to read, dates and decisions included.
TEST_F(RecordsTest, HourLabelsAndLinesFitTheirCells)
{
    const QStringList labels = {u("08:00-09:00"), u("09:00-10:00"), u("10:00-11:00"),
                                u("11:00-12:00"), u("13:00-14:00"), u("14:00-15:00"),
                                u("15:00-16:00"), u("8-9")};
    QString set;
    QVariantMap values;
    for (int k = 0; k < 8; ++k) {
        // Builds "H1=:h0, H2=:h1" and so on to "H8=:h7": the columns count from 1, the
        // placeholders and the labels from 0.
        set += (k ? u(", H") : u("H")) + QString::number(k + 1) + u("=:h") + QString::number(k);
        values.insert(u("h") + QString::number(k), labels[k]);
    }
    school->database().execSql(u("update Prefers set ") + set, values);
    // Has no where clause, so each stored absence carries these texts and whichever rows get
    // printed put the narrow columns to the test.
    school->database().execSql(u("update Absences set Dicision=:d, Justif=:j, Type=:t"),
                               {{"d", u("بكامل الراتب")}, {"j", u("غير مبرر")}, {"t", u("إمتحان")}});
    // The rows were changed by SQL behind the tables' backs; one that is already open has to be
    // read again or the old labels would be printed.
    for (db::Table *table : {&Data1->Prefers, &Data1->Absences})
        table->isActive() ? table->refresh() : table->open();
    for (const bool absences : {true, false}) {
        SCOPED_TRACE(absences ? "absences" : "lateness");
        // Keeps the laid-out pages with their boxes, which the script's plain texts lack. It must
        // exist before the print starts.
        report::PreviewRecorder recorder;
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel,
                           period(QDate(2024, 11, 1), QDate(2024, 12, 31)));
        script.answerPreview();
        ASSERT_TRUE(absences ? staff::printAbsenceRecord(nullptr)
                             : staff::printLatenessRecord(nullptr));
        const QStringList items = script.requests()[1].pages.value(0);
        // Every label whole: on one line, or the long ones on two broken after the dash.
        for (const QString &label : labels) {
            // For "08:00-09:00" the dash is at 5, so the halves are "08:00-" and "09:00": the dash
            // stays at the end of the first line.
            const qsizetype dash = label.indexOf(u'-');
            const qsizetype head = items.indexOf(label.left(dash + 1));
            EXPECT_TRUE(items.contains(label)
                        || (head >= 0 && items.contains(label.mid(dash + 1))))
                << qPrintable(label) << ": " << qPrintable(items.join(u'|'));
        }
        if (absences)
            EXPECT_TRUE(items.contains(u("بكامل الراتب")));
        ASSERT_EQ(recorder.previews().size(), 1);
        const report::Page &page = recorder.previews()[0].value(0);
        QStringList found;
        // Gathers every misfit before the check, so that one failure lists all the texts to
        // correct on the page.
        for (const report::Misfit &m : report::misfits(page))
            found << m.describe(page);
        EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(u'\n'));
    }
}
