// The age census: ages on today's date, the bands, the counts stored per class, and the
// whole-school and per-class tables worked out by hand.
#include "data/Data1.h"
#include "platform/report/ChartPainter.h"
#include "platform/report/Page.h"
#include "platform/ui/ScriptedInteraction.h"
#include "pupils/AgeCensus.h"
#include "pupils/AgeTables.h"
#include "pupils/SC_Etat3361.h"
#include "shell/Main1_commands.h"
#include "tests/pupils/PupilsTest.h"

#include <QGraphicsScene>
#include <QGraphicsTextItem>

namespace {

using pupils::census::age;
using pupils::census::band;

TEST(AgeCensusRules, AgeOnToday)
{
    const QDate today(2025, 3, 15);
    struct Case
    {
        int year, month, day, age;
    } cases[] = {
        {2014, 3, 15, 11}, // birthday today
        {2014, 3, 16, 10}, // tomorrow
        {2014, 4, 1, 10},  // next month
        {2014, 3, 14, 11}, // yesterday
        {2014, 1, 1, 11},
        {2025, 3, 15, 0},
        {2026, 1, 1, -1}, // not born yet
    };
    for (const Case &c : cases)
        EXPECT_EQ(age(c.year, c.month, c.day, today), c.age) << c.year << "-" << c.month << "-"
                                                             << c.day;
}

TEST(AgeCensusRules, Bands)
{
    const int bands[][2] = {{-1, -1}, {0, 0},  {9, 0},  {10, 0}, {11, 1}, {12, 2},
                            {17, 7},  {18, 8}, {30, 8}, {31, -1}, {2025, -1}};
    for (const auto &b : bands)
        EXPECT_EQ(band(b[0]), b[1]) << b[0];
    EXPECT_EQ(pupils::census::column(0, true), QStringLiteral("Ming"));
    EXPECT_EQ(pupils::census::column(3, false), QStringLiteral("A13f"));
    EXPECT_EQ(pupils::census::column(8, false), QStringLiteral("Maxf"));
}

class AgeCensusTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        shell::setToday(QDate(2025, 3, 15));
        school->addLevel(1, 2);
        school->addLevel(2, 1);
        school->addClass(1, 1);
        school->addClass(1, 2);
        // Left over from an older census: the recount puts it back to 0.
        school->addClass(2, 1, {{"A15g", 5}, {"Minf", 2}});
        const auto born = [](int y, int m, int d) { return QDate(y, m, d); };
        school->addPupil({{"Dtness", born(2014, 3, 15)}});                       // boy 11
        school->addPupil({{"Sex", u("أنثى")}, {"Dtness", born(2014, 3, 16)}}); // girl 10
        school->addPupil({{"Sex", u("أنثى")}, {"Ness", u("A")}, {"Dtness", QVariant()},
                          {"AnnNess", 2012}});                                  // girl 13
        school->addPupil({{"Dtness", born(2006, 6, 1)}});                       // boy 18
        school->addPupil({{"Dtness", born(1993, 1, 1)}});                       // boy 32
        school->addPupil({{"Ness", u("A")}, {"AnnNess", QVariant()}});          // no year
        // No sex: counted with the girls.
        school->addPupil({{"NumClass", 2}, {"Sex", QVariant()}, {"Dtness", born(2013, 1, 1)}});
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }
    void TearDown() override
    {
        shell::setToday(QDate());
        PupilsTest::TearDown();
    }

    int column(int niv, int numClass, const char *name)
    {
        return school->value(u("Classes"), u(name), {{"Niv", niv}, {"Numclass", numClass}})
            .toInt();
    }

    // Every age column of a class that is not 0.
    QMap<QString, int> counted(int niv, int numClass)
    {
        QMap<QString, int> found;
        for (bool boys : {false, true}) {
            for (int b = 0; b < 9; ++b) {
                const QString name = pupils::census::column(b, boys);
                const int n = column(niv, numClass, name.toUtf8().constData());
                if (n)
                    found.insert(name, n);
            }
        }
        return found;
    }

    static QString text(const QList<QStringList> &pages)
    {
        QStringList all;
        for (const QStringList &page : pages)
            all << page.join(u("|"));
        return all.join(u("||"));
    }
};

// Each pupil in the band of his age and sex; outside every band, nowhere; an empty class all
// zero; and a second run changes nothing.
TEST_F(AgeCensusTest, CountsPerClass)
{
    const QMap<QString, int> first = {{u("A11g"), 1}, {u("Minf"), 1}, {u("A13f"), 1},
                                      {u("Maxg"), 1}};
    for (int run = 0; run < 2; ++run) {
        pupils::census::run(shell::today());
        EXPECT_EQ(counted(1, 1), first) << run;
        EXPECT_EQ(counted(1, 2), (QMap<QString, int>{{u("A12f"), 1}})) << run;
        EXPECT_TRUE(counted(2, 1).isEmpty()) << run;
    }
    EXPECT_FALSE(Main1->eleves.isActive());
    EXPECT_EQ(Main1->eleves.masterSource(), nullptr);
}

// The whole-school table: one row per level from the highest, each band's girls, boys and
// both, the totals, the share of each of the level's total, and the school's sums.
TEST_F(AgeCensusTest, WholeSchoolTable)
{
    ui::ScriptedInteraction script;
    script.answerPreview();
    shell::mainCommands()->run(u("N28Click"));
    ASSERT_EQ(script.requests().size(), 1);
    const QList<QStringList> pages = script.requests()[0].pages;
    ASSERT_EQ(pages.size(), 1);
    const QString all = text(pages);
    EXPECT_TRUE(all.contains(u("جدول الأعمار حسب الجنس ( إجمالي )")));
    const QStringList &page = pages[0];
    // Level 2 first, all zero, its shares blank.
    const qsizetype two = page.indexOf(u("2 متوسط"));
    const qsizetype one = page.indexOf(u("1 متوسط"));
    ASSERT_GE(two, 0);
    ASSERT_GT(one, two);
    EXPECT_EQ(page.mid(two + 1, 30), QStringList(30, u("0")));
    // Level 1: under 11 1 girl; 11: 1 boy; 12: 1 girl; 13: 1 girl; over 17: 1 boy.
    const QStringList level1 = {u("1"), u("0"), u("1"), u("0"), u("1"), u("1"), u("1"), u("0"),
                                u("1"), u("1"), u("0"), u("1"), u("0"), u("0"), u("0"), u("0"),
                                u("0"), u("0"), u("0"), u("0"), u("0"), u("0"), u("0"), u("0"),
                                u("0"), u("1"), u("1"), u("3"), u("2"), u("5")};
    EXPECT_EQ(page.mid(one + 1, 30), level1);
    const QStringList share1 = page.mid(one + 32, 30);
    EXPECT_EQ(page.at(one + 31), u("% النسبة"));
    EXPECT_EQ(share1.value(0), u("20.00"));
    EXPECT_EQ(share1.value(27), u("60.00"));
    EXPECT_EQ(share1.value(28), u("40.00"));
    EXPECT_EQ(share1.value(29), u("100.00"));
    // The school's sums are level 1's, the only level with pupils.
    const qsizetype sums = page.lastIndexOf(u("المجموع"));
    ASSERT_GT(sums, one + 61);
    EXPECT_EQ(page.mid(sums + 1, 30), level1);
}

// The chart of the whole-school table shows the school's figures by band.
TEST_F(AgeCensusTest, WholeSchoolChart)
{
    pupils::census::run(shell::today());
    TSC_Etat3361 form;
    const QList<report::Page> &pages = form.QuickRep3.pages();
    const report::ChartData *chart = nullptr;
    for (const report::Page &page : pages) {
        for (const report::PageItem &item : page.items) {
            if (item.kind == report::PageItem::Kind::Chart)
                chart = item.chart.get();
        }
    }
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->series.size(), 3);
    EXPECT_EQ(chart->series[0].name, u("ذكور"));
    EXPECT_EQ(chart->series[1].name, u("إناث"));
    EXPECT_EQ(chart->series[2].name, u("المجموع"));
    QList<double> boys;
    QList<double> girls;
    QList<double> both;
    for (int b = 0; b < 9; ++b) {
        boys << chart->series[0].points.value(b).value;
        girls << chart->series[1].points.value(b).value;
        both << chart->series[2].points.value(b).value;
    }
    EXPECT_EQ(boys, (QList<double>{0, 1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(girls, (QList<double>{1, 0, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(both, (QList<double>{1, 1, 1, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(chart->series[0].points.value(0).label, u("10  =>"));
    EXPECT_EQ(chart->series[0].points.value(8).label, u("18  =<"));
    // The band labels print whole under their bars, "<" and both blanks included.
    QGraphicsScene scene;
    report::layOutChart(scene, *chart, QSizeF(1000, 300));
    QStringList shown;
    for (QGraphicsItem *item : scene.items()) {
        if (auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item))
            shown << text->toPlainText().replace(QChar(0x00A0), u' ');
    }
    for (const QString &label : pupils::ages::chartLabels())
        EXPECT_TRUE(shown.contains(label)) << qPrintable(label) << " not in "
                                           << qPrintable(shown.join(u'|'));
}

// The per-class table: each class's row ends with its head count, and the level's shares
// divide by the head counts, so the pupils outside every band lower them.
TEST_F(AgeCensusTest, PerClassTable)
{
    Main1->CalculeNormale();
    ui::ScriptedInteraction script;
    script.answerPreview();
    shell::mainCommands()->run(u("N35Click"));
    ASSERT_EQ(script.requests().size(), 1);
    QStringList page;
    for (const QStringList &p : script.requests()[0].pages)
        page << p;
    EXPECT_TRUE(page.contains(u("إحصائيات التلاميذ حسب الجنس و السن")));
    const qsizetype class11 = page.indexOf(u("1.م.1"));
    ASSERT_GE(class11, 0);
    // Girls 2, boys 2 in the bands, 6 pupils in the class.
    EXPECT_EQ(page.mid(class11 + 28, 3), (QStringList{u("2"), u("2"), u("6")}));
    const qsizetype class12 = page.indexOf(u("1.م.2"));
    ASSERT_GT(class12, class11);
    // The pupil without a sex is in no head-count column.
    EXPECT_EQ(page.mid(class12 + 28, 3), (QStringList{u("1"), u("0"), u("0")}));
    // Level 1: 1 girl under 11 out of 6 pupils.
    const qsizetype share = page.indexOf(u("%  النسبة"), class12);
    ASSERT_GT(share, class12);
    EXPECT_EQ(page.value(share + 1), u("16.67"));
    EXPECT_EQ(page.value(share + 30), u("100.00"));
    EXPECT_EQ(page.value(share - 1), u("6"));
    // classes3 left without master.
    EXPECT_EQ(Data1->classes3.masterSource(), nullptr);
}

} // namespace
