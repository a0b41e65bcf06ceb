// The evolution of the first-years' averages against their admission average and of the
// repeaters' against last year's, class by class.
#include "data/Data1.h"
#include "data/schema/Schema.h"
#include "grades/EvolutionRules.h"
#include "grades/SC_Etat811.h"
#include "grades/Stat71.h"
#include "platform/db/Database.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "tests/grades/GradesTest.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

namespace evolution = grades::evolution;
using Row = testsupport::Row;

class EvolutionTest : public GradesTest
{
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        school->addLevel(1, 2, {{"Label", u("أولى")}});
        school->addLevel(2, 1, {{"Label", u("ثانية")}});
        school->addClass(1, 1, {{"NgE", 3}, {"NfE", 2}});
        school->addClass(1, 2, {{"NgE", 2}});
        school->addClass(2, 1, {{"NgE", 1}, {"NfE", 2}});
    }
    void TearDown() override
    {
        shell::setToday({});
        GradesTest::TearDown();
    }

    // A pupil with his results sheet (none when averages is empty).
    QString pupil(int niv, int cls, const Row &fields, const Row &averages)
    {
        Row row = fields;
        row.insert(u("Niv"), niv);
        row.insert(u("NumClass"), cls);
        const QString mat = school->addPupil(row);
        if (!averages.isEmpty())
            school->addResultsSheet(mat, averages);
        return mat;
    }

    // Runs the command; in the window, checks term (1 to 4) and prints.
    QString print(const char *command, int term)
    {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [term](QDialog &dialog) {
            auto &window = dynamic_cast<TStat71 &>(dialog);
            window.Trim[term - 1]->setChecked(true);
            window.BitBtn1->click();
        });
        script.answerPreview();
        shell::mainCommands()->run(u(command));
        if (script.requests().size() != 2)
            return {};
        QStringList pages;
        for (const QStringList &page : script.requests()[1].pages)
            pages << page.join(u("|"));
        return pages.join(u("\n#page#\n"));
    }
};

TEST_F(EvolutionTest, ClassLabelsOfTheFormerLevels)
{
    EXPECT_EQ(evolution::classLabel(1, 3), u("1.م.3"));
    EXPECT_EQ(evolution::classLabel(6, 2), u("6.م.2"));
    EXPECT_EQ(evolution::classLabel(7, 2), u("7.أ.2"));
    EXPECT_EQ(evolution::classLabel(9, 1), u("9.أ.1"));
}

TEST_F(EvolutionTest, PreviousYearFolder)
{
    EXPECT_EQ(evolution::previousYearFolder(u("D:\\VESKAN"), 2024, 2025),
              u("D:\\VESKAN\\2023-2024"));
}

// The window opens on the term of today's month; September belongs to the third.
TEST_F(EvolutionTest, TermPreselectedFromTheMonth)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    const std::pair<int, int> cases[] = {{9, 3}, {10, 1}, {12, 1}, {1, 2}, {3, 2}, {4, 3}, {5, 3}};
    for (const auto &[month, term] : cases) {
        shell::setToday(QDate(month >= 9 ? 2024 : 2025, month, 15));
        ui::ScriptedInteraction script;
        int shown = 0;
        script.answerModal(ui::ModalResult::Cancel, [&shown](QDialog &dialog) {
            shown = dynamic_cast<TStat71 &>(dialog).term();
        });
        shell::mainCommands()->run(u("Statis11Click"));
        EXPECT_EQ(shown, term) << month;
    }
}

// Admission average 11.00: kept from 10.50 to 11.50, improved at 11.51, worsened at 10.49;
// a pupil without results or without an admission average counts nowhere.
TEST_F(EvolutionTest, FirstYearsAgainstTheirAdmissionAverage)
{
    pupil(1, 1, {{"Madm7", 11.0}}, {{"M1", 11.5}, {"M2", 9.0}});
    pupil(1, 1, {{"Madm7", 11.0}}, {{"M1", 10.5}});
    pupil(1, 1, {{"Madm7", 11.0}}, {{"M1", 11.51}});
    pupil(1, 1, {{"Madm7", 11.0}}, {{"M1", 10.49}});
    pupil(1, 1, {{"Madm7", 11.0}}, {});
    pupil(1, 2, {{"Madm7", 12.0}}, {{"M1", 14.0}, {"MA", 12.4}});
    pupil(1, 2, {}, {{"M1", 10.0}});
    // A second-year pupil is not a first-year.
    pupil(2, 1, {{"Madm7", 8.0}}, {{"M1", 15.0}});
    ASSERT_EQ(login(), ui::ModalResult::Ok);

    const QString first = print("Statis11Click", 1);
    EXPECT_TRUE(first.contains(u("تطور نتائج السنة 1 متوسط"))) << first.toStdString();
    EXPECT_TRUE(first.contains(u("مقارنة بمعدل السنة السادسة ابتدائي")));
    EXPECT_TRUE(first.contains(u("الفصل الأول")));
    EXPECT_TRUE(first.contains(u("التلاميذ الذين حافظوا على")));
    // 1.م.1: 5 pupils, improved 1, kept 2, worsened 1 (the fifth has no results).
    EXPECT_TRUE(first.contains(u("1.م.1|5|1|20.00 %|2|40.00 %|1|20.00 %")))
        << first.toStdString();
    EXPECT_TRUE(first.contains(u("1.م.2|2|1|50.00 %|")));
    EXPECT_FALSE(first.contains(u("2.م.1")));
    // Totals over 7 pupils: 2, 2, 1.
    EXPECT_TRUE(first.contains(u("المجموع|7|2|28.57 %|2|28.57 %|1|14.29 %")))
        << first.toStdString();
    EXPECT_TRUE(first.contains(u("المــــــديــــر")));

    // The second term: only the first pupil has an average, and he worsened.
    const QString second = print("Statis11Click", 2);
    EXPECT_TRUE(second.contains(u("الفصل الثاني")));
    EXPECT_TRUE(second.contains(u("المجموع|7|0|00.00 %|0|00.00 %|1|14.29 %")))
        << second.toStdString();
    // The general average: 12.40 against 12.00 is kept.
    const QString year = print("Statis11Click", 4);
    EXPECT_TRUE(year.contains(u("المعدل العام")));
    EXPECT_TRUE(year.contains(u("المجموع|7|0|00.00 %|1|14.29 %|0|00.00 %")))
        << year.toStdString();
}

// Repeaters against last year's general average, taken from last year's folder when there is
// one; a page per level, each class's share of its repeaters.
TEST_F(EvolutionTest, RepeatersAgainstLastYear)
{
    const Row repeats{{"Redoublant", u("نعم")}};
    Row stored = repeats;
    stored.insert(u("AMA"), 12.0);
    const QString improved = pupil(2, 1, repeats, {{"M1", 12.0}, {"M2", 8.0}});
    const QString refreshed = pupil(2, 1, stored, {{"M1", 9.4}, {"M2", 9.4}});
    pupil(2, 1, {{"Redoublant", u("لا")}, {"AMA", 5.0}}, {{"M1", 15.0}});
    Row first = repeats;
    first.insert(u("AMA"), 14.0);
    const QString kept = pupil(1, 2, first, {{"M1", 13.0}});

    const QString previous = school->workDir().filePath(u("2023-2024"));
    schema::createEmptySchool(previous);
    {
        db::Database lastYear(u("LastYear"), previous);
        for (const auto &[mat, ma] : {std::pair{improved, 10.0}, {refreshed, 9.0}}) {
            lastYear.execSql(u("insert into Notes (Mat, MA) values (:m, :a)"),
                             {{u("m"), mat}, {u("a"), ma}});
        }
    }
    ASSERT_EQ(login(), ui::ModalResult::Ok);

    const QString pages = print("Statis12Click", 1);
    // Last year's averages replace the stored ones; a repeater not found keeps his.
    EXPECT_DOUBLE_EQ(school->value(u("Eleves"), u("AMA"), {{"Mat", refreshed}}).toDouble(), 9.0);
    EXPECT_DOUBLE_EQ(school->value(u("Eleves"), u("AMA"), {{"Mat", improved}}).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(school->value(u("Eleves"), u("AMA"), {{"Mat", kept}}).toDouble(), 14.0);

    const QStringList levels = pages.split(u("\n#page#\n"));
    // A page per level, the empty levels of the school included.
    ASSERT_GE(levels.size(), 2) << pages.toStdString();
    const QString one = levels.value(0);
    const QString two = levels.value(1);
    EXPECT_TRUE(one.contains(u("تطور نتائج التلاميذ المعيدين")));
    EXPECT_TRUE(one.contains(u("مقارنة بالمعدل العام للسنة السابقة")));
    EXPECT_TRUE(one.contains(u("أولى")));
    // 13.00 against 14.00: worsened.
    EXPECT_TRUE(one.contains(u("1.م.2|1|")) && one.contains(u("|1|100.00 %")))
        << one.toStdString();
    EXPECT_TRUE(two.contains(u("ثانية")));
    // 12.00 against 10.00 improved, 9.40 against 9.00 kept.
    EXPECT_TRUE(two.contains(u("2.م.1|2|1|50.00 %|1|50.00 %|")) ) << two.toStdString();
    EXPECT_TRUE(two.contains(u("المجموع|2|1|50.00 %|1|50.00 %|"))) << two.toStdString();
    EXPECT_TRUE(levels.last().contains(u("المــــــديــــر")));

    // Another term chosen in the window: 8.00 against 10.00 and 9.40 against 9.00.
    const QString second = print("Statis12Click", 2);
    EXPECT_TRUE(second.contains(u("2.م.1|2|")) && second.contains(u("|1|50.00 %|1|50.00 %")))
        << second.toStdString();
}

// Without last year's folder the stored averages are used.
TEST_F(EvolutionTest, RepeatersWithoutLastYearsFolder)
{
    Row stored{{"Redoublant", u("نعم")}, {"AMA", 12.0}};
    const QString mat = pupil(2, 1, stored, {{"M1", 9.4}});
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    const QString pages = print("Statis12Click", 1);
    EXPECT_DOUBLE_EQ(school->value(u("Eleves"), u("AMA"), {{"Mat", mat}}).toDouble(), 12.0);
    EXPECT_TRUE(pages.contains(u("2.م.1|1|"))) << pages.toStdString();
    EXPECT_TRUE(pages.contains(u("المجموع|1|0|00.00 %|0|00.00 %|1|100.00 %")))
        << pages.toStdString();
}

} // namespace
