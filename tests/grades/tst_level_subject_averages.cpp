// The class averages by subject of every level: the class rows, the level row that weighs
// every class the same, physical education weighed by its coefficients, and the chart.
#include "data/Data1.h"
#include "grades/LevelSubjectAverages.h"
#include "platform/report/Page.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "tests/grades/GradesTest.h"

#include <algorithm>

namespace {

class LevelSubjectAveragesTest : public GradesTest
{
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        school->addLevel(1, 2, {{"Label", u("أولى")}});
        school->addLevel(2, 0, {{"Label", u("ثانية")}});
        school->addClass(1, 1);
        school->addClass(1, 2);
        // Class 1.1: three pupils; the third is exempt from physical education (his line
        // cleared, but still holding its coefficient, as older data may) and has 0 in
        // mathematics.
        const QString p1 = pupil(1, 1, 11, 12);
        const QString p2 = pupil(1, 1, 12, 13);
        const QString p3 = pupil(1, 1, 13, 14);
        line(p1, 10, 12, 1, 10);
        line(p2, 10, 14, 1, 11);
        line(p3, 10, 0, 1, 12);
        line(p1, 100, 15, 1, 16);
        line(p2, 100, 13, 1, 14);
        school->addGradeLine(p3, 100, {{"Coof1", 1}, {"Coof3", 1}, {"N_Obs1", 101},
                                       {"N_Obs2", 101}, {"N_Obs3", 101}});
        // Class 1.2: one pupil.
        const QString p4 = pupil(1, 2, 18, 15);
        line(p4, 10, 16, 1, 9);
        line(p4, 100, 17, 1, 18);
    }

    QString pupil(int niv, int cls, double m1, double ma)
    {
        const QString mat = school->addPupil({{"Niv", niv}, {"NumClass", cls}});
        school->addResultsSheet(mat, {{"M1", m1}, {"MA", ma}});
        return mat;
    }
    void line(const QString &mat, int subject, const QVariant &m1, int coefficient,
              const QVariant &ma)
    {
        school->addGradeLine(mat, subject, {{"M1", m1}, {"Coof1", coefficient},
                                            {"Coof3", coefficient}, {"MA", ma}});
    }

    // The texts of the row that holds `first`, from the right.
    static QStringList row(const report::Page &page, const QString &first)
    {
        qreal top = -1;
        for (const report::PageItem &item : page.items) {
            if (item.kind == report::PageItem::Kind::Text && item.text == first)
                top = item.rect.top();
        }
        QList<const report::PageItem *> items;
        for (const report::PageItem &item : page.items) {
            if (item.kind == report::PageItem::Kind::Text && qAbs(item.rect.top() - top) < 0.5
                && !item.text.isEmpty())
                items << &item;
        }
        std::sort(items.begin(), items.end(), [](auto *a, auto *b) {
            return a->rect.right() > b->rect.right();
        });
        QStringList texts;
        for (const report::PageItem *item : items)
            texts << item->text;
        return texts;
    }

    static const report::ChartData *chart(const report::Page &page)
    {
        for (const report::PageItem &item : page.items) {
            if (item.kind == report::PageItem::Kind::Chart)
                return item.chart.get();
        }
        return nullptr;
    }
};

TEST_F(LevelSubjectAveragesTest, EveryPeriodIsWired)
{
    for (const char *handler : {"N37Click", "N38Click", "N39Click", "N40Click"})
        EXPECT_TRUE(shell::isWired(u(handler))) << handler;
}

// First term: mathematics counts the 0 ((12 + 14 + 0) / 3), physical education leaves the
// exempt line out ((15 + 13) / 2, not 28 / 3); the level row is the mean of the two classes.
TEST_F(LevelSubjectAveragesTest, FirstTermRowsAndLevelRow)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::ScriptedInteraction script;
    script.answerPreview();
    shell::mainCommands()->run(u("N37Click"));
    ASSERT_EQ(script.requests().size(), 1);
    const QList<QStringList> &texts = script.requests().first().pages;
    // One page per level of the data folder, the level without classes included.
    ASSERT_GE(texts.size(), 2);

    TLevelSubjectAverages page;
    page.openQueries();
    page.setPeriod(1);
    const QList<report::Page> &pages = page.pages();
    ASSERT_EQ(pages.size(), texts.size());
    const report::Page *first = nullptr;
    for (const report::Page &p : pages) {
        if (p.texts().contains(u("أولى")))
            first = &p;
    }
    ASSERT_NE(first, nullptr);
    const QStringList all = first->texts();
    EXPECT_TRUE(all.contains(u("معدلات الأقسام حسب المواد")));
    EXPECT_TRUE(all.contains(u("الفصل الأول")));
    EXPECT_TRUE(all.contains(u("ريضيات")));
    EXPECT_TRUE(all.contains(u("ت.بدني")));
    // Class, mathematics, physical education, general average (M1 of Notes).
    EXPECT_EQ(row(*first, u("1.م.1")), (QStringList{u("1.م.1"), u("8.67"), u("14.00"), u("12.00")}));
    EXPECT_EQ(row(*first, u("1.م.2")), (QStringList{u("1.م.2"), u("16.00"), u("17.00"), u("18.00")}));
    // Each class weighs the same: (8.67 + 16) / 2, (14 + 17) / 2, (12 + 18) / 2.
    EXPECT_EQ(row(*first, u("م.المستوى")),
              (QStringList{u("م.المستوى"), u("12.33"), u("15.50"), u("15.00")}));

    // The chart: fourteen bars with the short labels, the sums over the classes divided by
    // their number; subjects without lines give 0.
    const report::ChartData *bars = chart(*first);
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->series.size(), 1);
    const QList<report::ChartPoint> &points = bars->series.first().points;
    ASSERT_EQ(points.size(), 14);
    EXPECT_EQ(points.at(0).label, u("رياضيات"));
    EXPECT_NEAR(points.at(0).value, 12.33, 0.005);
    EXPECT_EQ(points.at(1).label, u("علوم ط"));
    EXPECT_EQ(points.at(2).label, u("ت.نكنو"));
    EXPECT_EQ(points.at(1).value, 0);
    EXPECT_EQ(points.at(11).label, u("ت.بدنية"));
    EXPECT_NEAR(points.at(11).value, 15.5, 0.005);
    EXPECT_EQ(points.at(13).label, u("أمازيغية"));

    // The level without classes: its headings, no bars.
    for (const report::Page &p : pages) {
        if (!p.texts().contains(u("ثانية")))
            continue;
        const report::ChartData *none = chart(p);
        EXPECT_TRUE(!none || none->series.isEmpty() || none->series.first().points.isEmpty());
    }
}

// The year: MA, physical education's sum of MA over the third term's coefficients; the long
// chart labels.
TEST_F(LevelSubjectAveragesTest, YearUsesTheGeneralAverageAndLongLabels)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    TLevelSubjectAverages page;
    page.openQueries();
    page.setPeriod(0);
    const QList<report::Page> &pages = page.pages();
    const report::Page *first = nullptr;
    for (const report::Page &p : pages) {
        if (p.texts().contains(u("أولى")))
            first = &p;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->texts().contains(u("المعدل العام")));
    // Mathematics (10 + 11 + 12) / 3, physical education (16 + 14) / 2, Notes MA mean.
    EXPECT_EQ(row(*first, u("1.م.1")), (QStringList{u("1.م.1"), u("11.00"), u("15.00"), u("13.00")}));
    const report::ChartData *bars = chart(*first);
    ASSERT_NE(bars, nullptr);
    const QList<report::ChartPoint> &points = bars->series.first().points;
    ASSERT_EQ(points.size(), 14);
    EXPECT_EQ(points.at(1).label, u("علوم طبيعية"));
    EXPECT_EQ(points.at(11).label, u("تربية بدنية"));
    // (11 + 9) / 2 and (15 + 18) / 2
    EXPECT_NEAR(points.at(0).value, 10, 0.005);
    EXPECT_NEAR(points.at(11).value, 16.5, 0.005);
}

} // namespace
