// "معدلات الأقسام": the new first-years' admission averages by class, and last year's subject
// averages of every class's pupils.
#include "data/Data1.h"
#include "data/schema/Schema.h"
#include "platform/db/Database.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "tests/grades/GradesTest.h"

namespace {

using Row = testsupport::Row;

// Level 1: class 1 with two new pupils (admission 12 and 15) and a repeater (admission 9, in
// the school last year); class 2 only repeaters. Level 2: class 1 with a pupil who was in the
// school last year and one new to it.
class ClassIntakeTest : public GradesTest
{
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        school->addLevel(1, 2, {{"Label", u("أولى")}});
        school->addLevel(2, 1, {{"Label", u("ثانية")}});
        school->addClass(1, 1);
        school->addClass(1, 2);
        school->addClass(2, 1);
        school->addPupil({{"Niv", 1}, {"NumClass", 1}, {"Madm7", 12.0}});
        school->addPupil({{"Niv", 1}, {"NumClass", 1}, {"Madm7", 15.0}});
        repeater = school->addPupil(
            {{"Niv", 1}, {"NumClass", 1}, {"Madm7", 9.0}, {"Redoublant", u("نعم")}});
        repeater2 = school->addPupil(
            {{"Niv", 1}, {"NumClass", 2}, {"Madm7", 10.0}, {"Redoublant", u("نعم")}});
        old = school->addPupil({{"Niv", 2}, {"NumClass", 1}});
        newcomer = school->addPupil({{"Niv", 2}, {"NumClass", 1}});
        // This year's lines (read when last year's folder is missing).
        school->addGradeLine(old, 60, {{"MA", 16.0}});
        school->addGradeLine(newcomer, 60, {{"MA", 10.0}});
        school->addGradeLine(old, 10, {{"MA", 12.0}});
        school->addGradeLine(newcomer, 10, {{"MA", 14.0}});
    }

    void lastYear()
    {
        const QString previous = school->workDir().filePath(u("2023-2024"));
        schema::createEmptySchool(previous);
        db::Database last(u("LastYear"), previous);
        const std::tuple<QString, int, double> lines[] = {
            {repeater, 10, 8.0},  {repeater, 60, 9.5},  {repeater2, 10, 7.0},
            {old, 10, 14.0},      {old, 60, 13.0},      {old, 50, 11.25}};
        for (const auto &[mat, matiere, ma] : lines) {
            last.execSql(u("insert into Note_Lig (Mat, Matiere, MA) values (:m, :s, :a)"),
                         {{u("m"), mat}, {u("s"), matiere}, {u("a"), ma}});
        }
    }

    QStringList print()
    {
        EXPECT_EQ(login(), ui::ModalResult::Ok);
        ui::ScriptedInteraction script;
        script.answerPreview();
        shell::mainCommands()->run(u("Statis13Click"));
        if (script.requests().size() != 1)
            return {};
        QStringList pages;
        for (const QStringList &page : script.requests()[0].pages)
            pages << page.join(u("|"));
        return pages;
    }

    QString repeater;
    QString repeater2;
    QString old;
    QString newcomer;
};

TEST_F(ClassIntakeTest, LastYearsSubjectAverages)
{
    lastYear();
    const QString text = print().join(u("\n"));
    EXPECT_TRUE(text.contains(u("معدلات الأقسام"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("المسجلون الجدد في مستوى السنة الأولى متوسط")));
    EXPECT_TRUE(text.contains(u("القسم|العدد|معدل القبول")));
    // New first-years: the repeaters are left out; a class of repeaters only shows nothing.
    EXPECT_TRUE(text.contains(u("1.م.1|2|13.50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("1.م.2|المعدل العام :|2|13.50"))) << text.toStdString();
    // Level 1: the repeaters were in the school last year.
    EXPECT_TRUE(text.contains(u("القسم|العدد|رياضيات|علوم|تكنولوجيا|ل.عربية|ل.فرنسية|"
                                "ل.إنجليزية|إجتماعيات")));
    EXPECT_TRUE(text.contains(u("1.م.1|1|8.00|9.50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("1.م.2|1|7.00"))) << text.toStdString();
    // Each class counts once in the level's means: (8 + 7) / 2.
    EXPECT_TRUE(text.contains(u("المعدل العام :|2|7.50|9.50"))) << text.toStdString();
    // Level 2: the pupil new to the school counts nowhere.
    EXPECT_TRUE(text.contains(u("ثانية")));
    EXPECT_TRUE(text.contains(u("2.م.1|1|14.00|13.00|11.25"))) << text.toStdString();
    EXPECT_FALSE(text.contains(u("16.00")));
    EXPECT_TRUE(text.contains(u("المــــــديــــر")));
}

// Without last year's folder the subject columns show this year's stored averages.
TEST_F(ClassIntakeTest, ThisYearWithoutLastYearsFolder)
{
    const QString text = print().join(u("\n"));
    EXPECT_TRUE(text.contains(u("2.م.1|2|13.00|13.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("1.م.1|2|13.50")));
}

} // namespace
