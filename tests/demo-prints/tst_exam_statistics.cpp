// The five exam statistics and the comparison with the exam printed from the demo school: the
// first figures of each against the school's own records.
#include "tests/demo-prints/DemoPrintsTest.h"

#include "orientation/SC_Diag3001.h"
#include "platform/db/Field.h"
#include "shell/Main1_commands.h"

#include <QPushButton>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The count printed after a line's caption on the first page: the records of levels 4 and 9
// meeting condition (a zero prints blank, so the next text is no number).
void countAfter(const Previews &p, const char *caption, const char *condition)
{
    const int expected = DemoPrints::count(
        (std::string("select count(*) from Notes where (Niv = 4 or Niv = 9) and ") + condition)
            .c_str());
    ASSERT_GT(expected, 0) << condition;
    const QStringList next = DemoPrints::after(p[0][0], u(caption), 1);
    ASSERT_EQ(next.size(), 1) << caption;
    EXPECT_EQ(next[0], QString::number(expected)) << caption;
}

// The follow-up card of the best admitted pupil, final: page 1 then page 2.
void followUpCard(ui::ScriptedInteraction &script)
{
    script.answerModal(ui::ModalResult::Cancel, [&script](QDialog &dialog) {
        auto &w = dynamic_cast<TSC_Diag3001 &>(dialog);
        w.Query1.first();
        script.answerMessage(ui::Button::Yes);
        script.answerPreview().answerPreview();
        w.BitBtn2->click();
    });
    shell::mainCommands()->run(QStringLiteral("FicheSuivieClick"));
}

const Document documents[] = {
    {"AdmissionCouncilsOutcome", DemoPrints::command("N93Click"),
     {u("حصيلة مجالس القبول و التوجيه في السنة الأولى ثانوي"), u("جدول رقم 1")},
     [](const Previews &p) {
         countAfter(p, "المسجلون في السنة الرابعة متوسط", "1");
         countAfter(p, "التلاميذ المقبولون في السنة أولى ثانوي", "N_DesConsProf = 1");
     }},
    {"ExamResults", DemoPrints::command("N94Click"),
     {u("نتائج التلاميذ في امتحان ش.ت.م"), u("جدول رقم 2")},
     [](const Previews &p) {
         countAfter(p, "الحاضرون في امتحان ش.ت.م", "1");
         countAfter(p, "الناجحون في امتحان ش.ت.م", "M_BEF >= 10");
     }},
    {"FailedCandidates", DemoPrints::command("N90Click"),
     {u("نتائج التلاميذ الراسبين في امتحان ش.ت.م"), u("جدول رقم 3")},
     [](const Previews &p) {
         countAfter(p, "التلاميذ الراسبون في امتحان ش.ت.م", "M_BEF < 10");
     }},
    {"AdmittedByExamAndAnnualAverages", DemoPrints::command("N96Click"),
     {u("جدول رقم 4"), u("توزيع التلاميذ المقبولين حسب معدلات التقويم المستمر")},
     [](const Previews &p) {
         countAfter(p, "13 و أكبر", "N_DesConsProf = 1 and MA >= 13");
     }},
    {"ExamAgainstAnnualAverages", DemoPrints::command("N113Click"),
     {u("جدول رقم 5"), u("نتائج التقويم المستمر"), u("نتائج ش.ت.م")}},
    // The fourth year's results beside the exam's: the head count and the rows present.
    {"FourthYearAgainstExam", DemoPrints::command("tab2Click"),
     {u("تقييم نتائج تلاميذ السنة الرابعة متوسط"), u("نتائج شهادة التعليم المتوسط")},
     [](const Previews &p) {
         const QStringList total = DemoPrints::after(p[0][0], u("عدد تلاميذ السنة الرابعة متوسط"), 1);
         EXPECT_EQ(total, QStringList{QString::number(
                              DemoPrints::count("select count(*) from Notes where Niv = 4"))});
         const QStringList maths = DemoPrints::after(p[0][0], u("رياضيــــــــــــــــــــــــــــات"), 6);
         ASSERT_EQ(maths.size(), 6);
         const int reached = DemoPrints::count(
             "select count(*) from Note_Lig where Niv = 4 and Matiere = 10 and MA >= 10");
         EXPECT_EQ(maths[1].toInt(), reached);
     }},
    {"FollowUpCard", followUpCard,
     {u("بطاقة المتابعة والتوجيه إلى السنة الأولى ثانوي"), u("رغبــات التلميـــــــــذ (ة)")},
     [](const Previews &p) {
         ASSERT_EQ(p[1].size(), 1);
         const QString two = DemoPrints::joined(p[1][0]);
         EXPECT_TRUE(two.contains(u("نتائج التلميذ (ة) حسب مجموعات التوجيه")));
         EXPECT_TRUE(two.contains(u("القرار النهائي لمجلس القبول والتوجيه")));
         // The pupil printed is the one of the highest admission key.
         const QString best = DemoPrints::text(
             "select e.Mat from Eleves e, Notes n where e.Mat = n.Mat and e.Niv = 4"
             " order by n.M_Pass desc, e.Mat limit 1");
         EXPECT_TRUE(DemoPrints::joined(p[0][0]).contains(best));
     },
     2},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(ExamStatistics, DemoPrints, testing::ValuesIn(documents),
                         [](const testing::TestParamInfo<Document> &info) {
                             return std::string(info.param.name);
                         });
