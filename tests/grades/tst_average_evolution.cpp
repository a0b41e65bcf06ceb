// The averages of a class or level across the terms, and the yearly against the certificate
// averages, with figures worked out by hand for a small fourth level.
#include "data/Data1.h"
#include "grades/SC_Diag391.h"
#include "grades/SC_Etat841.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "tests/grades/GradesTest.h"

#include <QPushButton>

namespace {

using Row = testsupport::Row;

// Level 4: class 1 with pupils A and B, class 2 with C and D; level 1 with one class.
//   mathematics (10)  A: 10 12 14, year 12;  B: 14 16 -, year 15;  C: 6 7 8, year 7
//   Arabic (40)       A: 8 9 10, year 9
//   certificate marks mathematics A 11, B 15, C 9, D 17 (D has no grade line); Arabic A 12;
//   history-geography D 14.
class AverageEvolutionTest : public GradesTest
{
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        school->addLevel(1, 1, {{"Label", u("أولى")}});
        school->addLevel(4, 2, {{"Label", u("رابعة")}});
        school->addClass(1, 1);
        school->addClass(4, 1);
        school->addClass(4, 2);
        const QString a = school->addPupil({{"Niv", 4}, {"NumClass", 1}});
        const QString b = school->addPupil({{"Niv", 4}, {"NumClass", 1}});
        const QString c = school->addPupil({{"Niv", 4}, {"NumClass", 2}});
        const QString d = school->addPupil({{"Niv", 4}, {"NumClass", 2}});
        const QString first = school->addPupil({{"Niv", 1}, {"NumClass", 1}});
        line(a, 10, {10, 12, 14, 12});
        line(b, 10, {14, 16, QVariant(), 15});
        line(c, 10, {6, 7, 8, 7});
        line(a, 40, {8, 9, 10, 9});
        line(first, 10, {20, 20, 20, 20});
        const std::tuple<QString, int, int, int, double> marks[] = {
            {a, 4, 1, 10, 11}, {b, 4, 1, 10, 15}, {c, 4, 2, 10, 9},
            {d, 4, 2, 10, 17}, {a, 4, 1, 40, 12}, {d, 4, 2, 50, 14}};
        for (const auto &[mat, niv, cls, matiere, note] : marks) {
            school->insert(u("BEF"), {{"Mat", mat}, {"Niv", niv}, {"NumClass", cls},
                                      {"Matiere", matiere}, {"Order", 1}, {"Note", note}});
        }
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    void line(const QString &mat, int matiere, const QList<QVariant> &m)
    {
        school->addGradeLine(mat, matiere,
                             {{"M1", m[0]}, {"M2", m[1]}, {"M3", m[2]}, {"MA", m[3]}});
    }

    // Runs a command; in the dialog (when it shows), chooses the level and class and presses
    // OK. Returns the printed page's texts joined.
    QString print(const char *command, int niv, int cls, bool dialog = true)
    {
        ui::ScriptedInteraction script;
        if (dialog) {
            script.answerModal(ui::ModalResult::Cancel, [niv, cls](QDialog &shown) {
                auto &d = dynamic_cast<TSC_Diag391 &>(shown);
                ASSERT_TRUE(Data1->Divs.locate(QStringLiteral("Niv"), niv));
                if (cls > 0) {
                    ASSERT_TRUE(Data1->classes.locate(QStringLiteral("NumClass"), cls));
                }
                d.BitBtn1->click();
            });
        }
        script.answerPreview();
        shell::mainCommands()->run(u(command));
        for (const auto &request : script.requests()) {
            if (!request.pages.isEmpty()) {
                EXPECT_EQ(request.pages.size(), 1);
                return request.pages.value(0).join(u("|"));
            }
        }
        return {};
    }
};

TEST_F(AverageEvolutionTest, ClassAcrossTheTerms)
{
    const QString page = print("N81Click", 4, 1);
    EXPECT_TRUE(page.contains(u("تطور معدلات التلاميذ"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("مديريـــة التربيـــة لولايـــــة")));
    EXPECT_TRUE(page.contains(u("القسم :|4.م.1"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("المواد|الفصل الأول|الفصل الثاني|الفصل الثالث")));
    EXPECT_TRUE(page.contains(u("رياضيات|12.00|14.00|14.00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("لغة عربية|8.00|9.00|10.00"))) << page.toStdString();
    // A subject without lines prints empty cells.
    EXPECT_TRUE(page.contains(u("علوم طبيعية|تربية تكنولوجية"))) << page.toStdString();
    // Every line of the class weighs the same: (10 + 14 + 8) / 3, (12 + 16 + 9) / 3, (14 + 10) / 2.
    EXPECT_TRUE(page.contains(u("معدل القسم|10.67|12.33|12.00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("المــــــديــــر")));
}

TEST_F(AverageEvolutionTest, LevelAcrossTheTerms)
{
    const QString page = print("N83Click", 4, 0);
    EXPECT_TRUE(page.contains(u("المستوى|رابعة"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("رياضيات|10.00|11.67|11.00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("لغة عربية|8.00|9.00|10.00")));
    EXPECT_TRUE(page.contains(u("معدل القسم|9.50|11.00|10.67"))) << page.toStdString();
    // The first level's line is not the fourth's.
    EXPECT_FALSE(page.contains(u("20.00")));
}

TEST_F(AverageEvolutionTest, ClassYearlyAgainstCertificate)
{
    const QString page = print("N84Click", 4, 1);
    EXPECT_TRUE(page.contains(u("مقارنة المعدل السنوي مع معدل ش.ت.م"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("القسم :|4.م.1")));
    EXPECT_TRUE(page.contains(u("المواد|المعدل السنوي|معدل ش.ت.م")));
    EXPECT_TRUE(page.contains(u("رياضيات|13.50|13.00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("لغة عربية|9.00|12.00"))) << page.toStdString();
    EXPECT_FALSE(page.contains(u("معدل القسم")));
    // The levels were shown restricted to the fourth, and are given back whole.
    EXPECT_TRUE(Data1->Divs.filter().isEmpty());
}

// The level's yearly means of its lines, the certificate means of every mark of the subject
// (D's mathematics mark without a grade line included); all nine rows print.
TEST_F(AverageEvolutionTest, LevelYearlyAgainstCertificate)
{
    const QString page = print("N88Click", 4, 0, false);
    EXPECT_TRUE(page.contains(u("المستوى|رابعة"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("رياضيات|11.33|13.00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("لغة عربية|9.00|12.00")));
    EXPECT_TRUE(page.contains(u("إجتماعيات|14.00"))) << page.toStdString();
    for (const auto &s : TSC_Etat841::subjects)
        EXPECT_TRUE(page.contains(u(s.row))) << s.row;
    EXPECT_TRUE(Data1->Divs.filter().isEmpty());
}

// The page's class table takes the comparison's field names, spaces and dots included.
TEST_F(AverageEvolutionTest, LookupFieldsNamedInArabic)
{
    TSC_Etat841 form;
    form.openClassComparison(4, 1);
    EXPECT_DOUBLE_EQ(form.Classes.field(u("لغة عربية")).asFloat(), 9.0);
    EXPECT_DOUBLE_EQ(form.Classes.field(u("لغة عربية1")).asFloat(), 12.0);
    EXPECT_TRUE(form.Classes.field(u("ت. إسلامية")).isNull());
    EXPECT_EQ(form.Classes.field(u("Class")).asString(), u("4.م.1"));
    form.closeAll();
    form.openLevelComparison(4);
    EXPECT_NEAR(form.Divs.field(u("رياضيات")).asFloat(), 34.0 / 3, 1e-9);
    EXPECT_DOUBLE_EQ(form.Divs.field(u("رياضيات1")).asFloat(), 13.0);
}

} // namespace
