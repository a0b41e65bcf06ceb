// The pages the pupil prints borrow: the age table by level, the orphans by level and the
// needy pupils with their charts.
#include "data/Data1.h"
#include "platform/report/Output.h"
#include "platform/report/Page.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "tests/orientation/OrientationTest.h"

namespace {

class WelfareTest : public OrientationTest
{
protected:
    void SetUp() override
    {
        OrientationTest::SetUp();
        shell::setToday(QDate(2025, 3, 15));
        school->addLevel(1, 1);
        school->addLevel(2, 1);
        school->addClass(1, 1);
        school->addClass(2, 1);
        // Level 1: a boy of 11, a girl of 12, a girl of 18. Level 2: a boy of 13.
        school->addPupil({{"Nom", u("أمين")}, {"Dtness", QDate(2013, 9, 1)},
                          {"VieParents", u("الأب")}, {"pvr1", 1}, {"pvr2", 1},
                          {"Pauvre", u("نعم")}, {"Pauv_cat", 1}});
        school->addPupil({{"Nom", u("بسمة")}, {"Sex", u("أنثى")}, {"Dtness", QDate(2012, 9, 1)},
                          {"VieParents", u("الأم")}, {"pvr1", 3}, {"pvr2", 2},
                          {"Pauvre", u("نعم")}, {"Pauv_cat", 4}, {"Groupe", 100}});
        school->addPupil({{"Nom", u("ثريا")}, {"Sex", u("أنثى")}, {"Dtness", QDate(2006, 9, 1)},
                          {"VieParents", u("لا")}});
        school->addPupil({{"Nom", u("جلال")}, {"Niv", 2}, {"Dtness", QDate(2011, 9, 1)},
                          {"VieParents", u("لا")}, {"Pauvre", u("نعم")}, {"Pauv_cat", 4}});
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }
    void TearDown() override
    {
        shell::setToday(QDate());
        OrientationTest::TearDown();
    }

    // The count printed after each level of the orphans list.
    static QStringList levelCounts(const QStringList &texts)
    {
        QStringList counts;
        for (qsizetype at = texts.indexOf(u("المجموع :")); at >= 0;
             at = texts.indexOf(u("المجموع :"), at + 1))
            counts << texts.value(at + 1);
        return counts;
    }

    QList<QStringList> print(const QString &handler)
    {
        ui::ScriptedInteraction script;
        script.answerPreview();
        shell::mainCommands()->run(handler);
        EXPECT_EQ(script.requests().size(), 1) << handler.toStdString();
        return script.requests().isEmpty() ? QList<QStringList>{} : script.requests()[0].pages;
    }
};

// One page per level with classes, from the highest: the level's figures after the census,
// the shares of its total; the item "… المستوى و القسم" prints the headings alone.
TEST_F(WelfareTest, AgeTableByLevel)
{
    for (const char *handler : {"N23Click", "N36Click", "N28Click", "N35Click"})
        EXPECT_TRUE(shell::isWired(u(handler))) << handler;
    const QList<QStringList> pages = print(u("N23Click"));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(u("جدول الأعمار حسب الجنس ( المستوى )")));
    EXPECT_TRUE(pages[0].contains(u("2 متوسط")));
    EXPECT_TRUE(pages[1].contains(u("1 متوسط")));
    qsizetype row = -1;
    for (qsizetype i = 0; i + 31 < pages[1].size(); ++i) {
        if (pages[1][i] == u("المجموع") && pages[1][i + 31] == u("% النسبة"))
            row = i;
    }
    ASSERT_GT(row, 0);
    // 11: 1 boy; 12: 1 girl; over 17: 1 girl; totals 2 girls, 1 boy, 3.
    const QStringList figures = pages[1].mid(row + 1, 30);
    EXPECT_EQ(figures.mid(3, 6), (QStringList{u("0"), u("1"), u("1"), u("1"), u("0"), u("1")}));
    EXPECT_EQ(figures.mid(24, 6), (QStringList{u("1"), u("0"), u("1"), u("2"), u("1"), u("3")}));
    EXPECT_EQ(pages[1].value(row + 31), u("% النسبة"));
    EXPECT_EQ(pages[1].value(row + 32 + 29), u("100.00"));
    EXPECT_EQ(pages[1].value(row + 32 + 27), u("66.67"));
    EXPECT_EQ(Data1->classes3.masterSource(), nullptr);

    const QList<QStringList> bare = print(u("N36Click"));
    ASSERT_EQ(bare.size(), 1);
    EXPECT_TRUE(bare[0].contains(u("جدول الأعمار حسب الجنس ( المستوى )")));
    EXPECT_FALSE(bare[0].contains(u("1 متوسط")));
    // The census ran all the same.
    EXPECT_EQ(school->value(u("Classes"), u("Maxf"), {{"Niv", 1}, {"Numclass", 1}}).toInt(), 1);
}

// The orphans of each level by decreasing pvr1 + pvr2, the level counts, none in a level
// without orphans, the total and the school's number of pupils.
TEST_F(WelfareTest, Orphans)
{
    ASSERT_TRUE(shell::isWired(u("N21Click")));
    QStringList texts;
    for (const QStringList &page : print(u("N21Click")))
        texts << page;
    EXPECT_TRUE(texts.contains(u("قائمة التلاميذ  اليتامى")));
    const qsizetype pupils = texts.indexOf(u("عدد التلاميذ المسجلين بالمؤسسة :"));
    ASSERT_GE(pupils, 0);
    EXPECT_EQ(texts.value(pupils + 1), u("4"));
    const qsizetype basma = texts.indexOf(u("بسمة"));
    const qsizetype amine = texts.indexOf(u("أمين"));
    ASSERT_GE(basma, 0);
    EXPECT_GT(amine, basma);
    EXPECT_FALSE(texts.contains(u("ثريا")));
    EXPECT_FALSE(texts.contains(u("جلال")));
    EXPECT_EQ(texts.value(basma + 2), u("2012/09/01"));
    EXPECT_EQ(texts.value(basma + 3), u("1.م.1"));
    EXPECT_EQ(texts.value(basma + 4), u("الأم"));
    // Levels from the highest: none in levels 4 to 2, two in level 1.
    const QStringList counts = levelCounts(texts);
    EXPECT_EQ(counts, (QStringList{u("0"), u("0"), u("0"), u("2")}));
    EXPECT_EQ(texts.value(texts.indexOf(u("المجموع الكلي :")) + 1), u("2"));
}

// The needy pupils by category, then level, class and name, the count of each category beside its
// legend, and the charts page after the list.
TEST_F(WelfareTest, NeedyPupils)
{
    ASSERT_TRUE(shell::isWired(u("pauvresClick")));
    const QList<QStringList> pages = print(u("pauvresClick"));
    ASSERT_EQ(pages.size(), 2);
    const QStringList &list = pages[0];
    EXPECT_TRUE(list.contains(u("قائمة التلاميذ المعوزيين")));
    const auto row = [&list](const QString &name) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i].startsWith(name + u("  ")))
                return i;
        }
        return qsizetype(-1);
    };
    // The list's filter takes the place of the saved pupils filter: every group is listed.
    const qsizetype amine = row(u("أمين"));
    const qsizetype basma = row(u("بسمة"));
    const qsizetype djalal = row(u("جلال"));
    ASSERT_GE(amine, 0);
    EXPECT_GT(basma, amine);
    EXPECT_GT(djalal, basma);
    EXPECT_LT(row(u("ثريا")), 0);
    const qsizetype rows = list.indexOf(u("تعداد التلاميذ العام :"));
    EXPECT_EQ(list.value(rows + 1), u("3"));
    const qsizetype legend = list.indexOf(u("1 - الأطفال اليتامى"));
    ASSERT_GE(legend, 0);
    EXPECT_EQ(list.value(legend + 1), u("1"));
    EXPECT_EQ(list.value(list.indexOf(u("4 - أطفال العائلات المعوزة")) + 1), u("2"));
    TData1 &d = *Data1;
    EXPECT_EQ(d.eleves.filter(), d.FiltreEleves);
    EXPECT_EQ(d.eleves.masterSource(), &d.S_classes);
}

// Orphans in two levels: numbered on through the list, each level by decreasing pvr1 + pvr2
// (an empty part counts as no total, after every total); a pupil without a recorded status is
// no orphan. The pupils are registered after the program read its pupils: the school's number
// counts them.
TEST_F(WelfareTest, OrphansNumberedThroughTheLevels)
{
    const struct
    {
        const char *nom;
        const char *status; // empty: none recorded
        QVariant pvr1;
        QVariant pvr2;
    } orphans[] = {{"حكيم", "الأم", 2, 5},
                   {"خالد", "الأب", 0, 0},
                   {"دليلة", "الأم", 9, {}},
                   {"رشيد", "", 9, 9}};
    for (const auto &o : orphans) {
        testsupport::Row row{{"Nom", u(o.nom)}, {"Prenom", u("علي")}, {"Niv", 2},
                             {"pvr1", o.pvr1}, {"pvr2", o.pvr2}};
        if (*o.status)
            row.insert("VieParents", u(o.status));
        school->addPupil(row);
    }
    QStringList texts;
    for (const QStringList &page : print(u("N21Click")))
        texts << page;
    // Level 2 prints before level 1.
    const struct
    {
        const char *nom;
        const char *number;
    } rows[] = {{"حكيم", "1"}, {"خالد", "2"}, {"دليلة", "3"}, {"بسمة", "4"}, {"أمين", "5"}};
    qsizetype previous = -1;
    for (const auto &row : rows) {
        const qsizetype at = texts.indexOf(u(row.nom));
        ASSERT_GT(at, previous) << row.nom;
        EXPECT_EQ(texts.value(at - 1), u(row.number)) << row.nom;
        previous = at;
    }
    EXPECT_FALSE(texts.contains(u("رشيد")));
    const QStringList counts = levelCounts(texts);
    EXPECT_EQ(counts, (QStringList{u("0"), u("0"), u("3"), u("2")}));
    EXPECT_EQ(texts.value(texts.indexOf(u("المجموع الكلي :")) + 1), u("5"));
    EXPECT_EQ(texts.value(texts.indexOf(u("عدد التلاميذ المسجلين بالمؤسسة :")) + 1), u("8"));
}

// The legend counts and the slices of the two pies are the counts the entry makes, not the
// list's rows: a needy pupil without a category is listed and counted among the needy but in
// no category; a category with nobody shows 0.
TEST_F(WelfareTest, NeedyChartsAndLegendCounts)
{
    school->addPupil({{"Nom", u("حميد")}, {"Prenom", u("علي")}, {"Niv", 2}, {"Pauvre", u("نعم")}});
    report::PreviewRecorder recorder;
    const QList<QStringList> pages = print(u("pauvresClick"));
    ASSERT_EQ(pages.size(), 2);
    const QStringList &list = pages[0];
    EXPECT_EQ(list.value(list.indexOf(u("تعداد التلاميذ العام :")) + 1), u("4"));
    EXPECT_EQ(list.value(list.indexOf(u("أوقفت هذه القائمة عند العدد :")) + 1), u("4"));
    const char *const legend[6] = {
        "1 - الأطفال اليتامى",
        "2 - أبناء ضحايا الإرهاب",
        "3 - الأطفال المعوقين",
        "4 - أطفال العائلات المعوزة",
        "5 - الأطفال الذين لا يمارس أولياؤهم أي نشاط أو هم في الحد الأدنى في نظام التأمين "
        "على البطالة",
        "6 - التلاميذ الضين لا يتجاوز الدخل الشهري لأوليائهم 8000 د.ج",
    };
    const QList<double> perCategory = {1, 0, 0, 2, 0, 0};
    for (int k = 0; k < 6; ++k) {
        const qsizetype at = list.indexOf(u(legend[k]));
        ASSERT_GE(at, 0) << legend[k];
        EXPECT_EQ(list.value(at + 1), QString::number(perCategory[k])) << legend[k];
    }

    ASSERT_EQ(recorder.previews().size(), 1);
    ASSERT_EQ(recorder.previews()[0].size(), 2);
    QList<const report::ChartData *> charts;
    for (const report::PageItem &item : recorder.previews()[0][1].items) {
        if (item.kind == report::PageItem::Kind::Chart)
            charts << item.chart.get();
    }
    ASSERT_EQ(charts.size(), 2);
    const auto slices = [](const report::ChartData &chart) {
        QList<std::pair<QString, double>> out;
        for (const report::ChartPoint &p : chart.series.value(0).points)
            out << std::pair{p.label, p.value};
        return out;
    };
    for (const report::ChartData *chart : charts) {
        EXPECT_EQ(chart->kind, report::ChartData::Kind::Pie);
        EXPECT_EQ(chart->marks, report::ChartData::Marks::Percent);
        EXPECT_TRUE(chart->legend);
        EXPECT_EQ(chart->legendAlignment, Qt::AlignBottom);
    }
    const QList<std::pair<QString, double>> needy = {{u("التلاميذ المعوزين"), 4},
                                                     {u("الأطفال غير المعوزين"), 1}};
    EXPECT_EQ(slices(*charts[0]), needy);
    const QList<std::pair<QString, double>> categories = slices(*charts[1]);
    ASSERT_EQ(categories.size(), 6);
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(categories[k].first.startsWith(u("(%1) ").arg(k + 1))) << k;
        EXPECT_EQ(categories[k].second, perCategory[k]) << k;
    }
}

} // namespace
