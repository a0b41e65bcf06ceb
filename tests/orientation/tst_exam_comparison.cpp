// The fourth year's results beside the exam's, subject by subject, for a fixture level against
// figures worked out by hand.
#include "data/Data1.h"
#include "orientation/ExamComparison.h"
#include "platform/db/Database.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "tests/orientation/OrientationTest.h"

namespace {

namespace cmp = orientation::comparison;

class ExamComparisonTest : public OrientationTest
{
protected:
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(3, 1);
        school->addLevel(4, 1);
        school->addClass(3, 1);
        school->addClass(4, 1);
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    // The fixture level: three fourth-year pupils a, b, c and a third-year pupil whose lines,
    // marks and sums are never read.
    void fixture()
    {
        const QString a = school->addPupil({{"Niv", 4}});
        const QString b = school->addPupil({{"Niv", 4}});
        const QString c = school->addPupil({{"Niv", 4}});
        const QString third = school->addPupil({{"Niv", 3}});
        // Annual averages of the grade lines.
        line(a, 10, 12.0);
        line(b, 10, 10.0);
        line(c, 10, 7.0);
        line(a, 20, 15.5); // b has no line, c an empty one
        line(c, 20, {});
        line(a, 120, 9.0);  // Tamazight
        line(a, 110, 18.0); // computing, in no row
        line(b, 110, 18.0);
        line(third, 10, 20.0);
        // Exam marks.
        mark(a, 10, 14.0);
        mark(b, 10, 9.99);
        mark(c, 10, 10.0);
        mark(b, 120, 11.5);
        mark(a, 110, 20.0);
        mark(a, 20, 8.0);
        mark(c, 20, {});
        mark(third, 10, 20.0);
        // a: terms 12 and 14, year 13; b: terms 10.50, 10 and 11.43, year 10.64; c: no term.
        school->addResultsSheet(a, {{"Smcf1", 120.0}, {"SCoof1", 10}, {"Smcf2", 140.0},
                                    {"SCoof2", 10}, {"M_BEF", 13.5}});
        school->addResultsSheet(b, {{"Smcf1", 105.0}, {"SCoof1", 10}, {"Smcf2", 100.0},
                                    {"SCoof2", 10}, {"Smcf3", 114.3}, {"SCoof3", 10}});
        school->addResultsSheet(c, {{"M_BEF", 8.0}});
        school->addResultsSheet(third, {{"Smcf1", 200.0}, {"SCoof1", 10}, {"M_BEF", 20.0}});
    }

    void line(const QString &mat, int subject, const QVariant &annual)
    {
        school->addGradeLine(mat, subject, {{"MA", annual}});
    }

    void mark(const QString &mat, int subject, const QVariant &note)
    {
        const int niv = school->value(u("Eleves"), u("Niv"), {{"Mat", mat}}).toInt();
        school->insert(u("BEF"), {{"Mat", mat}, {"Niv", niv}, {"NumClass", 1},
                                  {"Matiere", subject}, {"Order", subject}, {"Note", note}});
    }

    QStringList printed()
    {
        ui::ScriptedInteraction script;
        script.answerPreview();
        shell::mainCommands()->run(u("tab2Click"));
        if (script.requests().size() != 1 || script.requests()[0].pages.size() != 1) {
            ADD_FAILURE() << script.requests().size() << " requests";
            return {};
        }
        return script.requests()[0].pages[0];
    }
};

TEST_F(ExamComparisonTest, Wired)
{
    EXPECT_TRUE(shell::isWired(u("tab2Click")));
}

// Each row's six figures: averages and rates over the values found (10 counts as reached).
TEST_F(ExamComparisonTest, RowsOfAFixtureLevel)
{
    fixture();
    const cmp::Evaluation e = cmp::compute(school->database());
    EXPECT_EQ(e.pupils, 3);
    struct Expected
    {
        int subject;
        QStringList figures; // columns 1 to 6
    };
    const Expected expected[] = {
        // 12 + 10 + 7 over 3, two at 10 or more; 14 + 9.99 + 10 over 3, two.
        {10, {"9.67", "02", "66.67", "11.33", "02", "66.67"}},
        // One line found (b has none, c's is empty); one mark found.
        {20, {"15.50", "01", "100.00", "8.00", "00", "0.00"}},
        // No line, no mark.
        {30, {"", "00", "", "", "00", ""}},
        {40, {"", "00", "", "", "00", ""}},
        // Tamazight, not computing.
        {120, {"9.00", "00", "0.00", "11.50", "01", "100.00"}},
    };
    ASSERT_EQ(e.rows.size(), 10);
    const int order[] = {10, 20, 30, 40, 60, 70, 50, 41, 51, 120};
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(e.rows[r].subject, order[r]) << r;
    for (const Expected &x : expected) {
        SCOPED_TRACE(x.subject);
        const auto row = std::find_if(e.rows.begin(), e.rows.end(),
                                      [&x](const cmp::SubjectRow &r) {
                                          return r.subject == x.subject;
                                      });
        ASSERT_NE(row, e.rows.end());
        const QStringList figures{cmp::average(row->school), cmp::atLeastTen(row->school),
                                  cmp::rate(row->school),    cmp::average(row->exam),
                                  cmp::atLeastTen(row->exam), cmp::rate(row->exam)};
        EXPECT_EQ(figures, x.figures);
    }
    // General averages over the pupils who have one: (13 + 10.64) / 2, (13.50 + 8) / 2.
    EXPECT_EQ(cmp::average(e.annual), u("11.82"));
    EXPECT_EQ(e.annual.found, 2);
    EXPECT_EQ(cmp::average(e.certificate), u("10.75"));
    EXPECT_EQ(e.certificate.found, 2);
}

// The page of the menu command, twice the same, nothing written.
TEST_F(ExamComparisonTest, Page)
{
    fixture();
    const QByteArray before = school->dump();
    const QStringList first = printed();
    const QString text = first.join(u("|"));
    for (const char *run :
         {"تقييم نتائج تلاميذ السنة الرابعة متوسط|بالمقارنة مع ش.ت.م",
          "عدد تلاميذ السنة الرابعة متوسط|3",
          "النتائج على مستوى المؤسسة|نتائج شهادة التعليم المتوسط|المــــــــــــــــواد",
          "رياضيــــــــــــــــــــــــــــات|9.67|02|66.67|11.33|02|66.67",
          "علـــــــــــوم طبيعيــــــــــة|15.50|01|100.00|8.00|00|0.00",
          "تربيــــــة تكنولوجيــــــة|00|00|",
          "للغة أمازيغية|9.00|00|0.00|11.50|01|100.00",
          "المعدل السنوي العام للمؤسسة|تجمع المعدلات السنوية للتلاميذ وتقسم على عددهم|11.82|/ 20",
          "المعدل العام لشهادة التعليم المتوسط|تجمع معدلات ش.ت.أ و تقسم على عدد التلاميذ|10.75|/ 20",
          "إمضاء و ختم رئيس المؤسسة"})
        EXPECT_TRUE(text.contains(u(run))) << run << "\n" << text.toStdString();
    EXPECT_EQ(printed(), first);
    EXPECT_TRUE(school->dump() == before);
}

// No fourth-year pupil: a head count of 0 and nothing divided.
TEST_F(ExamComparisonTest, NoFourthYear)
{
    const cmp::Evaluation e = cmp::compute(school->database());
    EXPECT_EQ(e.pupils, 0);
    EXPECT_EQ(cmp::average(e.annual), QString());
    EXPECT_EQ(cmp::average(e.certificate), QString());
    const QString text = printed().join(u("|"));
    EXPECT_TRUE(text.contains(u("عدد تلاميذ السنة الرابعة متوسط|0|"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("رياضيــــــــــــــــــــــــــــات|00|00|"))) << text.toStdString();
    EXPECT_FALSE(text.contains(u("nan"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("المعدل السنوي العام للمؤسسة|تجمع المعدلات السنوية للتلاميذ "
                                "وتقسم على عددهم|/ 20")))
        << text.toStdString();
}

} // namespace
