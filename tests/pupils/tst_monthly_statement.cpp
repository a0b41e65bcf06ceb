// The monthly detailed statement of present pupils: the month's period, the movement grid
// worked out by hand, the three models and the blank information sheet.
#include "data/Data1.h"
#include "platform/ui/ScriptedInteraction.h"
#include "pupils/MonthlyStatement.h"
#include "pupils/SC_Diag161.h"
#include "shell/Main1_commands.h"
#include "tests/pupils/PupilsTest.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

namespace monthly = pupils::monthly;

TEST(MonthlyPeriod, MonthsOfTheSchoolYear)
{
    struct Case
    {
        int month;
        QDate from;
        QDate to;
        int year;
    };
    const Case cases[] = {
        {9, QDate(2024, 9, 1), QDate(2024, 10, 1), 2024},
        {11, QDate(2024, 11, 1), QDate(2024, 12, 1), 2024},
        {12, QDate(2024, 12, 1), QDate(2025, 1, 1), 2024},
        {1, QDate(2025, 1, 1), QDate(2025, 2, 1), 2025},
        {8, QDate(2025, 8, 1), QDate(2025, 9, 1), 2025},
    };
    for (const Case &c : cases) {
        const monthly::Period p = monthly::period(c.month, 2024, 2025);
        EXPECT_EQ(p.from, c.from) << c.month;
        EXPECT_EQ(p.to, c.to) << c.month;
        EXPECT_EQ(monthly::yearOf(c.month, 2024, 2025), c.year) << c.month;
    }
}

class MonthlyStatementTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        school->addLevel(1, 1, {{"Label", u("س1")}});
        school->addClass(1, 1);
        const QString girl = u("أنثى");
        const QString boy = u("ذكر");
        add(3, girl, u("نعم"));
        add(3, girl, u("لا"));
        add(3, boy, u("لا"));
        add(1, QVariant(), u("لا"));
        // November: a boarder girl admitted, one admitted on 1 December (next month), an
        // admission without a sex (in neither); a boarder boy gone.
        entry(u("e1"), 3, girl, QDate(2024, 11, 10));
        entry(u("e2"), 3, girl, QDate(2024, 12, 1));
        entry(u("e3"), 1, QVariant(), QDate(2024, 11, 3));
        school->insert(u("Sorties"), {{"Mat", u("s1")}, {"Sys", 3}, {"Sex", boy},
                                      {"DateSortie", QDate(2024, 11, 20)}});
    }
    void add(int sys, const QVariant &sex, const QString &redoublant)
    {
        school->addPupil({{"Sys", sys}, {"Sex", sex}, {"Redoublant", redoublant}});
    }
    void entry(const QString &mat, int sys, const QVariant &sex, const QDate &date)
    {
        school->insert(u("Entrees"),
                       {{"Mat", mat}, {"Sys", sys}, {"Sex", sex}, {"DateEntree", date}});
    }

    // The dialog with a month and a model, OK pressed, its previews answered.
    QList<QStringList> run(int month, int model)
    {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Ok, [month, model](QDialog &dialog) {
            auto &d = dynamic_cast<TSC_Diag161 &>(dialog);
            EXPECT_EQ(d.month(), shell::today().month());
            d.Mois1->setCurrentIndex(month - 1);
            QRadioButton *models[] = {d.RadioButton1, d.RadioButton2, d.RadioButton3};
            models[model - 1]->setChecked(true);
            d.SCButton1->click();
        });
        script.answerPreview();
        pupils::runMonthlyStatement();
        EXPECT_EQ(script.remaining(), 0);
        return script.requests().size() > 1 ? script.requests().at(1).pages
                                            : QList<QStringList>();
    }
    static QString joined(const QList<QStringList> &pages)
    {
        QStringList all;
        for (const QStringList &p : pages)
            all << p;
        return all.join(u("|"));
    }
};

// E present now, B admitted, D gone, A = E - B + D, C = A + B; column 10 the general total.
TEST_F(MonthlyStatementTest, MovementGridOfAMonth)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    const monthly::Grid g = monthly::movementGrid(Data1->Data, 11, 2024, 2025);
    const monthly::Grid expected = {{
        {0, 1, 1, 0, 0, 0, 1, 2, 3, 4},
        {0, 0, 0, 0, 0, 0, 1, 0, 1, 1},
        {0, 1, 1, 0, 0, 0, 2, 2, 4, 5},
        {0, 0, 0, 0, 0, 0, 0, 1, 1, 1},
        {0, 1, 1, 0, 0, 0, 2, 1, 3, 4},
    }};
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(g[r][c], expected[r][c]) << "row " << r << " column " << c + 1;
    }
}

// Model 3: the month and its year in the title, the grid, the levels, then the primary
// schools on their own page.
TEST_F(MonthlyStatementTest, ModelThreePrintsTheGridAndTheSchools)
{
    school->insert(u("Etablis"), {{"Nom", u("ابتدائية النور")}, {"Comm", u("وهران")},
                                  {"E1F", 10}, {"E1G", 12}, {"G1", 1}});
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    const QList<QStringList> pages = run(11, 3);
    ASSERT_EQ(pages.size(), 2);
    const QString first = pages.at(0).join(u("|"));
    EXPECT_TRUE(first.contains(u("كشف مفصل للتلاميذ الحاضرين")));
    EXPECT_TRUE(first.contains(u("في نهاية شهر :|نوفمبر|2024"))) << first.toStdString();
    EXPECT_TRUE(first.contains(u("التلاميذ الحاضرين في نهاية الشهر السابق|0|1|1|0|0|0|1|2|3|4")))
        << first.toStdString();
    EXPECT_TRUE(first.contains(u("المجموع|0|1|1|0|0|0|2|2|4|5")));
    // The level row from the class head counts recounted at OK (no sex: counted nowhere).
    EXPECT_TRUE(first.contains(u("س1|0|0|0|0|0|0|2|1|3|2|1|3"))) << first.toStdString();
    const QString second = pages.at(1).join(u("|"));
    EXPECT_TRUE(second.contains(u("ابتدائية النور  وهران"))) << second.toStdString();
    EXPECT_TRUE(second.contains(u("1 / 22")));
    EXPECT_TRUE(second.contains(u("المــــــديــــر")));
}

// Model 1: the classes with their repeaters; January's year is the second of the school year.
TEST_F(MonthlyStatementTest, ModelOneListsTheClassesWithRepeaters)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    const QString text = joined(run(1, 1));
    EXPECT_TRUE(text.contains(u("جانفي|2025"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("الجمهـوريــة الجزائـريــة الديمقـراطيــة الشعـبيــة")));
    EXPECT_TRUE(text.contains(u("1|1.م.1|0|0|0|0|0|0|2|1|3|2|1|3|1|0|1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("المــــــديــــر")));
}

// The information sheet prints the same blank form whatever pupil is current; both entries
// are wired.
TEST_F(MonthlyStatementTest, InformationSheetAndEntries)
{
    EXPECT_TRUE(shell::isWired(u("IMPELV05Click")));
    EXPECT_TRUE(shell::isWired(u("N46Click")));
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::ScriptedInteraction script;
    script.answerPreview();
    pupils::printInformationSheet();
    ASSERT_EQ(script.requests().size(), 1);
    const QString text = joined(script.requests().at(0).pages);
    for (const char *caption : {"التلميــــذ", "الأســــرة", "رقم التسجيل :", "معفي من التربية البدنية :",
                                "نظام التمدرس :", "PréNom :"})
        EXPECT_TRUE(text.contains(u(caption))) << caption;
    EXPECT_EQ(script.requests().at(0).pages.size(), 1);
}

} // namespace
