// The pedagogical staffing table: the twelve counts of each subject by grade, status and sex,
// a zero printed blank, the open posts and the totals.
#include "staff/PR_Etat381.h"
#include "tests/staff/StaffTest.h"

namespace {

// Subjects 10 (3 open posts), 40 (2) and 60 (1, nobody teaches it); every other subject has
// no open post. Teachers of subject 10 of each kind, one of 40 whose second subject is 10, and
// a clerk with subject 10 who is no teacher.
class StaffingTableTest : public StaffTest
{
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        school->database().execSql(u("update Matieres set Poste=0"));
        school->addSubject(10, 4, {{"Poste", 3}, {"NomAr", u("رياضيات")}});
        school->addSubject(40, 2, {{"Poste", 2}, {"NomAr", u("علوم")}});
        school->addSubject(60, 3, {{"Poste", 1}, {"NomAr", u("فرنسية")}});
        const struct
        {
            const char *status;
            int function;
            const char *sex;
            int subject;
            int second;
        } teachers[] = {
            {"مرسم", 33, "ذكر", 10, 0},    {"مرسم", 33, "أنثى", 10, 0},
            {"متربص", 35, "أنثى", 10, 0},  {"مرسم", 34, "ذكر", 10, 0},
            {"متربص", 34, "أنثى", 10, 0},  {"متعاقد", 33, "أنثى", 10, 0},
            {"مكلف", 33, "أنثى", 10, 0},   {"مستخلف", 34, "ذكر", 10, 0},
            {"متربص", 35, "أنثى", 40, 10},
        };
        for (const auto &t : teachers) {
            school->addStaff({{"Position1", u(t.status)}, {"Profess", t.function},
                              {"Sex", u(t.sex)}, {"Nummat", t.subject},
                              {"Nummat2", t.second ? QVariant(t.second) : QVariant()}});
        }
        school->database().execSql(
            u("update Personns set Nummat=40, Position1=:s, Profess=33, Sex=:m where Mat=:t"),
            {{"s", u("مرسم")}, {"m", u("ذكر")}, {"t", teacher}});
        school->database().execSql(
            u("update Personns set Nummat=10, Position1=:s, Profess=33, Sex=:f where Mat=:c"),
            {{"s", u("مرسم")}, {"f", u("أنثى")}, {"c", clerk}});
    }
};

TEST_F(StaffingTableTest, CountsByGradeStatusAndSex)
{
    const auto counts = staff::staffingCounts(school->database());
    // "مكلف" and "مستخلف" count only among all teachers of the subject; the second subject
    // and the clerk count nowhere.
    EXPECT_EQ(counts.value(10), (staff::StaffingCounts{2, 1, 1, 1, 1, 0, 1, 1, 1, 1, 8, 5}));
    EXPECT_EQ(counts.value(40), (staff::StaffingCounts{1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 2, 1}));
    EXPECT_FALSE(counts.contains(60));
}

TEST_F(StaffingTableTest, PrintedLinesAndTotals)
{
    loginAsOffice();
    ASSERT_TRUE(shell::isWired(u("IMPPers05Click")));
    ui::ScriptedInteraction script;
    script.answerPreview();
    shell::mainCommands()->run(u("IMPPers05Click"));
    ASSERT_EQ(script.requests().size(), 1);
    ASSERT_EQ(script.requests()[0].pages.size(), 1);
    const QStringList page = script.requests()[0].pages[0];
    for (const char *text : {"الجمهورية الجزائرية الديمقراطية الشعبية", "وزارة التربية الوطنية",
                             "وضعيـــــة التأطيـــر التربـــوي", "في التعليم الأساسي ط/3",
                             "رقم الخريطة :", "تاريخهــــــــا :", "المـــــــواد", "أ.ت.أ مجاز",
                             "متعاقد", "إناث", "2024-2025", "مدير المؤسسة"}) {
        EXPECT_TRUE(page.contains(u(text))) << text;
    }
    // A line: the subject, its posts, then the counts from the right, blanks left out.
    const auto line = [&](const char *start, int texts) {
        const qsizetype at = page.indexOf(u(start));
        return at < 0 ? QStringList() : page.mid(at, texts);
    };
    EXPECT_EQ(line("رياضيات", 13),
              (QStringList{u("رياضيات"), u("3"), u("2"), u("1"), u("1"), u("1"), u("1"), u("1"),
                           u("1"), u("1"), u("1"), u("8"), u("5")}));
    EXPECT_EQ(line("علوم", 7), (QStringList{u("علوم"), u("2"), u("1"), u("1"), u("1"), u("2"),
                                            u("1")}));
    // Nobody teaches it: its name and open posts, then the next subject's line.
    const QStringList french = line("فرنسية", 3);
    ASSERT_EQ(french.size(), 3);
    EXPECT_EQ(french[1], u("1"));
    EXPECT_FALSE(french[2].toInt() > 0);
    EXPECT_EQ(line("المجمـــــــــوع", 13),
              (QStringList{u("المجمـــــــــوع"), u("6"), u("3"), u("1"), u("2"), u("2"), u("1"),
                           u("1"), u("1"), u("1"), u("1"), u("10"), u("6")}));
    // Printed twice, the same page: the totals start again.
    TPR_Etat381 form(*Data1);
    EXPECT_EQ(form.QuickRep1.pageTexts().value(0), page);
}

} // namespace
