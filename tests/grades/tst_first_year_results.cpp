// The first-years' averages beside their admission average: by primary school, and by class
// or level.
#include "data/Data1.h"
#include "grades/SC_Diag361.h"
#include "grades/SC_Diag51.h"
#include "grades/SC_Etat391.h"
#include "platform/db/Database.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "tests/grades/GradesTest.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

using Row = testsupport::Row;

// Builds a small school of two levels and four pupils, then reads the text of the printed pages
// that set first-year averages beside admission averages. Two tests go through the menu commands:
// answers are queued first, the command is run, and the recorded requests then hold the window
// followed by one preview per print. The third test drives the report form directly and has to
// place the shared Data1 cursors itself. The pupils differ in school, class, level and repeated
// class, so each page can be checked for who is missing as well as who is listed.
class FirstYearResultsTest : public GradesTest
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
        school->insert(u("ecoles"), {{"Num", 1}, {"Label", u("مدرسة الأمير")}});
        school->insert(u("ecoles"), {{"Num", 2}, {"Label", u("مدرسة ابن باديس")}});
        // Takes the defaults of level 1 and class 1. Being added first, he is number 24/0001 on
        // the pages, and the only pupil here with second-term and general averages.
        pupil({{"Nom", u("بلقاسم")}, {"DernierEts", 1}, {"Madm7", 14.5}, {"Ness", u("D")},
               {"Dtness", QDate(2013, 4, 5)}},
              {{"M1", 12.0}, {"M2", 13.25}, {"MA", 13.0}});
        // The birth date is null and only the year is given, so the page must fall back on 2012.
        // His own class is 1.م.2 but he repeated 1.م.3, which shows which of the two a report
        // prints in its class column.
        pupil({{"Nom", u("زروقي")}, {"DernierEts", 1}, {"Madm7", 16.0}, {"Ness", u("P")},
               {"Dtness", QVariant()}, {"AnnNess", 2012}, {"NumClass", 2},
               {"Redoublant", u("نعم")}, {"ReClass", u("1.م.3")}},
              {{"M1", 15.5}});
        // The only pupil from school 2: absent from the page of school 1, present on that of the
        // level.
        pupil({{"Nom", u("حمادي")}, {"DernierEts", 2}, {"Madm7", 11.0}}, {{"M1", 9.0}});
        // From school 1 with the highest admission average, 18.00, but in level 2: a report that
        // forgot the level would list him first.
        pupil({{"Nom", u("عياشي")}, {"DernierEts", 1}, {"Madm7", 18.0}, {"Niv", 2}},
              {{"M1", 10.0}});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without
        // a login.
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    // Level and class default to 1 unless the caller gave them; fields is taken by value because
    // the defaults are written into it. The number returned by addPupil ties the results sheet to
    // the pupil.
    void pupil(Row fields, const Row &averages)
    {
        if (!fields.contains(u("Niv")))
            fields.insert(u("Niv"), 1);
        if (!fields.contains(u("NumClass")))
            fields.insert(u("NumClass"), 1);
        school->addResultsSheet(school->addPupil(fields), averages);
    }
};

// The pupils of one school, best admission average first; the list of schools given back.
TEST_F(FirstYearResultsTest, BySchool)
{
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &shown) {
        auto &dialog = dynamic_cast<TSC_Diag361 &>(shown);
        // The school to print is the current record of Ecoles. Inside this lambda a failed ASSERT
        // leaves only the lambda, not the test.
        ASSERT_TRUE(Data1->Ecoles.locate(QStringLiteral("Num"), 1));
        dialog.BitBtn1->click();
        EXPECT_TRUE(Data1->Ecoles.filter().isEmpty());
        EXPECT_EQ(Data1->Ecoles.field(QStringLiteral("Num")).asInteger(), 1);
    });
    script.answerPreview();
    shell::mainCommands()->run(u("N117Click"));
    // The window and one preview; checked fatally because the next lines index into the list.
    ASSERT_EQ(script.requests().size(), 2);
    ASSERT_EQ(script.requests()[1].pages.size(), 1);
    const QString page = script.requests()[1].pages[0].join(u("|"));
    EXPECT_TRUE(page.contains(u("مقارنة نتائج السنة 1م مع معدل القبول"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("المدرسة : |مدرسة الأمير"))) << page.toStdString();
    // 16.00 before 14.50; a birth year alone prints the year.
    EXPECT_TRUE(page.contains(u("1|24/0002|زروقي|"))) << page.toStdString();
    // Printed by school, a repeater shows his own class, 1.م.2, not the repeated 1.م.3.
    EXPECT_TRUE(page.contains(u("1.م.2|2012|16.00|15.50"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("1.م.1|2013/04/05|14.50|12.00|13.25|13.00"))) << page.toStdString();
    EXPECT_LT(page.indexOf(u("زروقي")), page.indexOf(u("بلقاسم")));
    EXPECT_FALSE(page.contains(u("حمادي")));
    EXPECT_FALSE(page.contains(u("عياشي")));
    EXPECT_TRUE(page.contains(u("المــــــديــــر")));
}

// A class: the repeated class in the class column; the level: the current class.
TEST_F(FirstYearResultsTest, ByClassOrLevel)
{
    TData1 &d = *Data1;
    TSC_Etat391 form;
    // No window sets the cursors here: the level is located and the class list narrowed to class 2
    // before the form is switched to class mode.
    ASSERT_TRUE(d.Divs2.locate(u("Niv"), 1));
    d.Classes2.setFilter(u("NumClass='2'"));
    d.Classes2.setFiltered(true);
    form.setClassMode(u("1.م.2"));
    // value(0) gives an empty list when there is no page, so a missing page fails the expectations
    // below instead of stopping the program. The text is a copy, which lets the filter be removed
    // right after.
    QString page = form.QuickRep3.pageTexts().value(0).join(u("|"));
    d.Classes2.setFiltered(false);
    d.Classes2.setFilter({});
    EXPECT_TRUE(page.contains(u("القسم|1.م.2"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("المعاد")));
    EXPECT_TRUE(page.contains(u("زروقي|")) && page.contains(u("|1.م.3|2012|16.00|15.50")))
        << page.toStdString();
    EXPECT_FALSE(page.contains(u("بلقاسم")));

    // Table1 normally follows the class cursor through S_Classes2. Detached from it, the filter on
    // Niv alone can take in the pupils of both classes.
    d.Table1.setMasterSource(nullptr);
    d.Table1.setFilter(u("Niv=1"));
    d.Table1.setFiltered(true);
    form.setLevelMode(u("أولى"));
    form.QuickRep3.prepare();
    page = form.QuickRep3.pageTexts().value(0).join(u("|"));
    EXPECT_TRUE(page.contains(u("المستوى|أولى"))) << page.toStdString();
    // Exactly once: he must not come back for a second class of the level.
    EXPECT_EQ(page.count(u("زروقي")), 1);
    EXPECT_TRUE(page.contains(u("|1.م.2|2012|16.00|15.50"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("|1.م.1|2013/04/05|14.50|12.00|13.25|13.00")));
    EXPECT_FALSE(page.contains(u("عياشي")));
}

// The menu command: the first level only, no term and no order; a class of it, then the whole
// level, each with its print date; every cursor given back afterwards.
TEST_F(FirstYearResultsTest, ByClassCommand)
{
    TData1 &d = *Data1;
    // Counted before the command narrows the list. With more than one level, the single record
    // seen inside the window proves the restriction, and the same count is expected again at the
    // end.
    const int levels = d.Divs2.recordCount();
    ASSERT_GT(levels, 1);
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&d](QDialog &shown) {
        auto &dialog = dynamic_cast<TSC_Diag51 &>(shown);
        // isVisibleTo asks whether the control would show along with its window, so it detects a
        // control hidden on purpose.
        EXPECT_FALSE(dialog.Trims->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.MINdex->isVisibleTo(&dialog));
        EXPECT_EQ(d.Divs2.recordCount(), 1);
        EXPECT_EQ(d.Divs2.field(u("Niv")).asInteger(), 1);
        EXPECT_EQ(d.Classes2.recordCount(), 2);

        ASSERT_TRUE(d.Classes2.locate(u("NumClass"), 2));
        dialog.DateTimePicker1->setDate(QDate(2025, 6, 15));
        dialog.BitBtn1->click();
        // Printing one class must leave no filter behind and keep the cursor on the class chosen,
        // since the same window is used for a second print.
        EXPECT_TRUE(d.Classes2.filter().isEmpty());
        EXPECT_EQ(d.Classes2.recordCount(), 2);
        EXPECT_EQ(d.Classes2.field(u("NumClass")).asInteger(), 2);

        dialog.Nivs->click();
        // A different date from the first print, so that each page can be matched to its own
        // click.
        dialog.DateTimePicker1->setDate(QDate(2025, 6, 16));
        dialog.BitBtn1->click();
    });
    script.answerPreview();
    script.answerPreview();
    shell::mainCommands()->run(u("N16Click"));
    // One window and two previews: index 1 is the class, index 2 the level.
    ASSERT_EQ(script.requests().size(), 3);

    // The class: its one pupil, the class he repeated, the first print date.
    ASSERT_EQ(script.requests()[1].pages.size(), 1);
    const QString one = script.requests()[1].pages[0].join(u("|"));
    EXPECT_TRUE(one.contains(u("مقارنة نتائج السنة 1م مع معدل القبول"))) << one.toStdString();
    EXPECT_TRUE(one.contains(u("القسم|1.م.2"))) << one.toStdString();
    EXPECT_TRUE(one.contains(u("1|24/0002|زروقي|"))) << one.toStdString();
    EXPECT_TRUE(one.contains(u("|1.م.3|2012|16.00|15.50"))) << one.toStdString();
    EXPECT_FALSE(one.contains(u("بلقاسم")));
    EXPECT_FALSE(one.contains(u("حمادي")));
    EXPECT_TRUE(one.contains(u("في :|15/06/2025"))) << one.toStdString();

    // The level: its three pupils by class with their own class, numbered on.
    ASSERT_EQ(script.requests()[2].pages.size(), 1);
    const QString level = script.requests()[2].pages[0].join(u("|"));
    EXPECT_TRUE(level.contains(u("المستوى|أولى"))) << level.toStdString();
    EXPECT_TRUE(level.contains(u("1|24/0001|بلقاسم|"))) << level.toStdString();
    EXPECT_TRUE(level.contains(u("|1.م.1|2013/04/05|14.50|12.00|13.25|13.00")));
    // The numbering runs on across classes: 1 and 2 are the pupils of class 1, and 3 is the one of
    // class 2, although his admission average of 16.00 is the highest of the three.
    EXPECT_TRUE(level.contains(u("2|24/0003|حمادي|"))) << level.toStdString();
    EXPECT_TRUE(level.contains(u("|11.00|9.00"))) << level.toStdString();
    EXPECT_TRUE(level.contains(u("3|24/0002|زروقي|"))) << level.toStdString();
    EXPECT_TRUE(level.contains(u("|1.م.2|2012|16.00|15.50"))) << level.toStdString();
    EXPECT_FALSE(level.contains(u("عياشي")));
    EXPECT_TRUE(level.contains(u("في :|16/06/2025"))) << level.toStdString();

    EXPECT_TRUE(d.Divs2.filter().isEmpty());
    EXPECT_FALSE(d.Divs2.isFiltered());
    EXPECT_EQ(d.Divs2.recordCount(), levels);
    EXPECT_TRUE(d.Classes2.filter().isEmpty());
    EXPECT_TRUE(d.Table1.filter().isEmpty());
    // The link to the class cursor must be back, otherwise Table1 would no longer follow the class
    // selected.
    EXPECT_EQ(d.Table1.masterSource(), &d.S_Classes2);
}

} // namespace
