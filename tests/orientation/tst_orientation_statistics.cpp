// The orientation statistics of the fourth level: the counts of each class, their sums, the
// repeaters table and the charts, from the statistics menu.
#include "data/Data1.h"
#include "orientation/SC_Etat521.h"
#include "platform/db/Database.h"
#include "platform/report/Element.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "tests/orientation/OrientationTest.h"

namespace {

using Row = testsupport::Row;

// Wish, teachers' proposal and final stream of a results record (0: none).
struct Streams
{
    int wish;
    int proposal;
    int final;
};

class OrientationStatisticsTest : public OrientationTest
{
protected:
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(3, 1);
        school->addLevel(4, 3);
        school->addClass(3, 1, {{"NgE", 1}});
        school->addClass(4, 1, {{"NgE", 4}, {"NfE", 3}});
        school->addClass(4, 2, {{"NgE", 3}, {"NfI", 2}});
        school->addClass(4, 3);
        // 4.م.1: five admitted, one repeating the year, one without a decision.
        pupil(4, 1, 1, {11, 11, 11}, true);
        pupil(4, 1, 1, {11, 11, 12});
        pupil(4, 1, 1, {11, 12, 12}, true);
        pupil(4, 1, 1, {12, 12, 12});
        pupil(4, 1, 1, {12, 12, 12});
        pupil(4, 1, 2, {11, 11, 11}, true);
        pupil(4, 1, 0, {12, 12, 12});
        // 4.م.2: four admitted, one to vocational education.
        pupil(4, 2, 1, {11, 11, 11});
        pupil(4, 2, 1, {11, 11, 12}, true);
        pupil(4, 2, 1, {11, 12, 12});
        pupil(4, 2, 1, {12, 12, 12});
        pupil(4, 2, 4, {12, 12, 12});
        // The third level's class of the same number, and a repeater of the old numbering.
        pupil(3, 1, 1, {11, 11, 11}, true);
        pupil(9, 1, 1, {}, true);
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    void pupil(int niv, int numClass, int decision, Streams streams, bool repeater = false)
    {
        const QString mat = school->addPupil(
            {{"Niv", niv}, {"NumClass", numClass},
             {"Redoublant", repeater ? u("نعم") : u("لا")}});
        const auto code = [](int c) { return c ? QVariant(c) : QVariant(); };
        school->addResultsSheet(mat, {{"N_DesConsProf", code(decision)},
                                      {"N_ChoixEleve1", code(streams.wish)},
                                      {"N_ChoixCons1", code(streams.proposal)},
                                      {"N_ChoixFinal", code(streams.final)}});
    }

    // The page of the menu command; the levels unfiltered after it.
    QString printed()
    {
        ui::ScriptedInteraction script;
        script.answerPreview();
        shell::mainCommands()->run(u("Statis10Click"));
        EXPECT_TRUE(Data1->Divs.filter().isEmpty());
        EXPECT_FALSE(Data1->Divs.isFiltered());
        if (script.requests().size() != 1 || script.requests()[0].pages.size() != 1)
            return {};
        return script.requests()[0].pages[0].join(u("|"));
    }

    // The points of a chart of the form as it printed.
    static QList<std::pair<QString, double>> points(TSC_Etat521 &form, const char *chart)
    {
        QList<std::pair<QString, double>> out;
        const auto *c = form.QuickRep3.element<report::Chart>(u(chart));
        if (!c || c->data().series.isEmpty())
            return out;
        for (const report::ChartPoint &p : c->data().series[0].points)
            out.append({p.label, p.value});
        return out;
    }
};

TEST_F(OrientationStatisticsTest, Wired)
{
    EXPECT_TRUE(shell::isWired(u("Statis10Click")));
}

// Each column of a class line: the admitted pupils of the class with the column's condition,
// the third level's class and those not admitted left out; the sums line adds the classes.
TEST_F(OrientationStatisticsTest, CountsByClass)
{
    struct Column
    {
        const char *what;
        int first;  // 4.م.1
        int second; // 4.م.2
        int sum;
    };
    // Right to left, as printed.
    const Column columns[] = {{"admitted", 5, 4, 9},
                              {"wish letters", 3, 3, 6},
                              {"wish science", 2, 1, 3},
                              {"proposal letters", 2, 2, 4},
                              {"proposal science", 3, 2, 5},
                              {"final letters", 1, 1, 2},
                              {"final science", 4, 3, 7}};
    QStringList first{u("4.م.1")};
    QStringList second{u("4.م.2")};
    QStringList sums{u("المجموع")};
    for (const Column &c : columns) {
        first << QString::number(c.first);
        second << QString::number(c.second);
        sums << QString::number(c.sum);
    }
    const QString page = printed();
    EXPECT_TRUE(page.contains(first.join(u("|")))) << page.toStdString();
    EXPECT_TRUE(page.contains(second.join(u("|")))) << page.toStdString();
    // The class without pupils: nothing in its cells, nothing added.
    EXPECT_TRUE(page.contains(u("4.م.3|") + sums.join(u("|")))) << page.toStdString();
    EXPECT_FALSE(page.contains(u("3.م.1")));
    for (const char *text : {"الجمهورية الجزائرية الديمقراطية الشعبية", "وزارة التربية الوطنية",
                             "متوسطة الشهيد أحمد زبانة", "السنة الدراسية :", "رغبة التلميذ",
                             "توجيه مجلس الأساتذة", "التوجيه النهائي", "ملاحظات",
                             "المـــــــديــــــــــــــــر"})
        EXPECT_TRUE(page.contains(u(text))) << text;
}

// Registered: the fourth level's repeaters (the old level 9 too, never the third level's)
// against the classes' head counts; moved on: those admitted against the final streams.
TEST_F(OrientationStatisticsTest, RepeatersTable)
{
    const QString page = printed();
    EXPECT_TRUE(page.contains(u("معيدون|غ. معيدون|المجموع"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("المسجلون|5|7|12"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("المنتقلون|4|5|9"))) << page.toStdString();
    // 4 × 100 / 5, 5 × 100 / 7, 9 × 100 / 12.
    EXPECT_TRUE(page.contains(u("النسبة|80.00|71.43|75.00"))) << page.toStdString();
}

// Without a repeater the repeaters' rate keeps "00" and its slice is 0.
TEST_F(OrientationStatisticsTest, NoRepeater)
{
    school->database().execSql(u("update Eleves set Redoublant='لا'"));
    const QString page = printed();
    EXPECT_TRUE(page.contains(u("المسجلون|0|12|12"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("المنتقلون|0|9|9"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("النسبة|00|75.00|75.00"))) << page.toStdString();

    TSC_Etat521 form;
    Data1->Divs.setFilter(u("Niv=4"));
    Data1->Divs.setFiltered(true);
    form.openQueries();
    form.QuickRep3.prepare();
    using P = QList<std::pair<QString, double>>;
    EXPECT_EQ(points(form, "DBChart6"), (P{{u("المعيدون"), 0}, {u("غير المعيدون"), 75}}));
}

// The charts: the sums of the classes by stream, in the order given.
TEST_F(OrientationStatisticsTest, Charts)
{
    TSC_Etat521 form;
    Data1->Divs.setFilter(u("Niv=4"));
    Data1->Divs.setFiltered(true);
    form.openQueries();
    form.QuickRep3.prepare();
    using P = QList<std::pair<QString, double>>;
    const QString science = u("ج م ع تك");
    const QString letters = u("ج م أ");
    EXPECT_EQ(points(form, "DBChart1"), (P{{science, 3}, {letters, 6}}));
    EXPECT_EQ(points(form, "DBChart2"), (P{{science, 5}, {letters, 4}}));
    EXPECT_EQ(points(form, "DBChart3"), (P{{science, 7}, {letters, 2}}));
    const QString wish = u("رغبة التلميذ");
    const QString proposal = u("توجيه م. الأساتذة");
    const QString final = u("التوجيه النهائي");
    EXPECT_EQ(points(form, "DBChart4"), (P{{wish, 6}, {proposal, 4}, {final, 2}}));
    EXPECT_EQ(points(form, "DBChart5"), (P{{wish, 3}, {proposal, 5}, {final, 7}}));
    EXPECT_EQ(points(form, "DBChart6"), (P{{u("المعيدون"), 80}, {u("غير المعيدون"), 71.43}}));
}

class OrientationStatisticsEmptyTest : public OrientationTest
{
protected:
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(4, 0);
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }
};

// Without a fourth-level class there is no page, and the levels are unfiltered all the same.
TEST_F(OrientationStatisticsEmptyTest, NoPage)
{
    ui::ScriptedInteraction script;
    shell::mainCommands()->run(u("Statis10Click"));
    EXPECT_TRUE(script.requests().isEmpty());
    EXPECT_TRUE(Data1->Divs.filter().isEmpty());
    EXPECT_FALSE(Data1->Divs.isFiltered());
}

} // namespace
