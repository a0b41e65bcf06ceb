// The honours prints: distinction and sanction lists, certificates, photograph sheets, the
// best pupils and the results statistics, which keep their counts out of the levels' rows.
#include "data/Data1.h"
#include "grades/Distinctions.h"
#include "grades/HonoursPrints.h"
#include "grades/SC_Diag71.h"
#include "grades/SC_Diag771.h"
#include "grades/SC_Etat191.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "tests/grades/GradesTest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

namespace distinctions = grades::distinctions;

// Fixture shared by the honours tests: one school with two levels and three classes, to which each
// test adds its own pupils. The tests that print call startOn after adding pupils, then queue
// answers in a ScriptedInteraction before triggering a print, and read the printed pages back from
// its requests.
class HonoursTest : public GradesTest
{
protected:
    // The base SetUp comes first because the calls below already use the school object. The second
    // argument of addLevel matches the number of classes then added to that level.
    void SetUp() override
    {
        GradesTest::SetUp();
        school->addLevel(1, 2, {{"Label", u("أولى")}});
        school->addLevel(2, 1, {{"Label", u("ثانية")}});
        school->addClass(1, 1);
        school->addClass(1, 2);
        school->addClass(2, 1);
    }

    // A pupil with his results sheet: the first term's average and distinction.
    QString pupil(int niv, int cls, const char *nom, double average, int code)
    {
        const QString mat = school->addPupil({{"Niv", niv}, {"NumClass", cls}, {"Nom", u(nom)},
                                              {"Prenom", u("علي")}});
        // With SCoof1 at 1, M1 and Smcf1 hold the same figure, so the average is the same read
        // directly or as Smcf1 divided by SCoof1. Only first-term columns are filled; a test on
        // another term has to fill its own.
        school->addResultsSheet(mat, {{"M1", average}, {"Smcf1", average}, {"SCoof1", 1},
                                      {"N_Ijaza1", code}});
        return mat;
    }

    // Logged in, the levels' cursor on level niv.
    void startOn(int niv)
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        ASSERT_TRUE(Data1->Divs2.locate(u("Niv"), niv));
    }

    // The lines of a page that hold text.
    static QString joined(const QStringList &page) { return page.join(u("|")); }
};

TEST_F(HonoursTest, TermsFollowTheMonthSeptemberTakingTheThird)
{
    // Index 0 is padding so that the month itself is the index: January to March give 2, April to
    // September 3, October to December 1.
    const int expected[13] = {0, 2, 2, 2, 3, 3, 3, 3, 3, 3, 1, 1, 1};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(distinctions::termOfMonth(month), expected[month]) << month;
}

TEST_F(HonoursTest, TitlesOfTheCodes)
{
    EXPECT_EQ(distinctions::listTitle(7), u("قائمة التلاميذ المهنئين بامتياز"));
    EXPECT_EQ(distinctions::listTitle(4), u("قائمة التلاميذ المشرفين"));
    EXPECT_EQ(distinctions::listTitle(1), u("الموبخين"));
    EXPECT_EQ(distinctions::certificateTitle(6), u("شهادة تهنئة"));
    // Code 3 has no certificate, so its title is empty; the statistics likewise count it as
    // neither award nor sanction.
    EXPECT_TRUE(distinctions::certificateTitle(3).isEmpty());
    EXPECT_EQ(distinctions::name(2), u("إنذار"));
}

// Rows of five, numbered across the rows; a limit rounds up to a multiple of five.
TEST_F(HonoursTest, PhotographSheetRows)
{
    struct Case
    {
        int pupils;
        int limit;
        int rows;
        int lastFilled;
    };
    // A limit of -1 means no limit. With 25 pupils and limit 22, the limit rounds up to 25, giving
    // 5 full rows; 12 pupils under limit 20 give 3 rows, the last holding 2. No pupils give no
    // rows.
    const Case cases[] = {{7, -1, 2, 2},  {20, 20, 4, 5}, {25, 22, 5, 5},
                          {12, 20, 3, 2}, {0, -1, 0, 0},  {5, 5, 1, 5}};
    // All cases fill the same PH table in turn, so each fill has to replace the rows of the one
    // before for the record count to match.
    db::Database &work = db::Database::work();
    for (const Case &c : cases) {
        QList<distinctions::SheetPupil> pupils;
        // Averages fall from 20.0 in list order, so P0 must land in the first place of the first
        // row.
        for (int i = 0; i < c.pupils; ++i)
            pupils.append({QStringLiteral("P%1").arg(i), u("1.م.1"),
                           QStringLiteral("24/%1").arg(i + 1, 4, 10, QLatin1Char('0')),
                           20.0 - i});
        EXPECT_EQ(distinctions::fillPhotoSheet(work, pupils, c.limit), c.rows) << c.pupils;
        db::Query rows(&work, u("select * from PH order by N"));
        rows.open();
        ASSERT_EQ(rows.recordCount(), c.rows);
        // An empty sheet has no first or last row to read.
        if (c.rows == 0)
            continue;
        rows.last();
        // Places beyond the last pupil stay null, so counting the non-null Mat1 to Mat5 gives the
        // pupils in the last row.
        int filled = 0;
        for (int k = 1; k <= 5; ++k)
            filled += rows.field(QStringLiteral("Mat%1").arg(k)).isNull() ? 0 : 1;
        EXPECT_EQ(filled, c.lastFilled) << c.pupils;
        // N1 is the running number of the row's first place: with 5 rows, (5 - 1) * 5 + 1 = 21.
        EXPECT_EQ(rows.field(u("N1")).asInteger(), (c.rows - 1) * 5 + 1);
        rows.first();
        EXPECT_EQ(rows.field(u("Nom1")).asString(), u("P0"));
        EXPECT_EQ(rows.field(u("Note1")).asFloat(), 20.0);
    }
    distinctions::dropPhotoSheet(work);
    EXPECT_FALSE(work.tableExists(u("PH")));
}

// The statistics count each level's codes into their own table; the levels' head counts and
// their other figures stay as they were.
TEST_F(HonoursTest, StatisticsLeaveTheLevelHeadCountsAlone)
{
    // Each column gets a different value, so an overwritten or swapped one shows up by its number.
    // Level 2 is left null to check that nothing is written there either.
    school->database().execSql(u("update Divs set RF=11, RG=12, TF=13, TG=14, Redoub=15, "
                                 "PF=16, PG=17 where Niv=1"));
    pupil(1, 1, "أ", 18, 7);
    pupil(1, 1, "ب", 16, 6);
    pupil(1, 2, "ج", 15, 6);
    pupil(1, 2, "د", 10, 3);
    pupil(1, 2, "ه", 8, 2);
    pupil(2, 1, "و", 7, 1);
    pupil(2, 1, "ز", 14, 5);
    startOn(1);

    ui::ScriptedInteraction script;
    script.answerPreview();
    shell::mainCommands()->run(u("N8Click"));
    ASSERT_EQ(script.requests().size(), 1);

    const struct
    {
        const char *field;
        int value;
    } kept[] = {{"RF", 11}, {"RG", 12}, {"TF", 13}, {"TG", 14},
                {"Redoub", 15}, {"PF", 16}, {"PG", 17}};
    for (const auto &k : kept)
        EXPECT_EQ(school->value(u("Divs"), u(k.field), {{"Niv", 1}}).toInt(), k.value) << k.field;
    EXPECT_TRUE(school->value(u("Divs"), u("RF"), {{"Niv", 2}}).isNull());

    db::Query stats(&db::Database::work(), u("select * from StatIjaza order by N"));
    stats.open();
    ASSERT_EQ(stats.recordCount(), 4);
    // The table holds more rows than the two levels set up here, so rows are found by Niv and not
    // by position.
    stats.locate(u("Niv"), 1);
    // Indexed by code, with index 0 unused: one pupil each for codes 2, 3 and 7, two for code 6,
    // which accounts for the five pupils of level 1.
    const int level1[8] = {0, 0, 1, 1, 0, 0, 2, 1};
    for (int code = 1; code <= 7; ++code)
        EXPECT_EQ(stats.field(QStringLiteral("Ijaza%1").arg(code)).asInteger(), level1[code]);
    stats.locate(u("Niv"), 2);
    EXPECT_EQ(stats.field(u("Ijaza1")).asInteger(), 1);
    EXPECT_EQ(stats.field(u("Ijaza5")).asInteger(), 1);

    // Level 1: 1 + 2 + 0 + 0 awards (3), code 3 under "لا شيئ" only, sanctions 1 + 0.
    const QString page = joined(script.requests()[0].pages.value(0));
    EXPECT_TRUE(page.contains(u("جدول إحصاء النتائج المدرسية"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("الفصل الأول")));
    // After the label the columns run: codes 7, 6, 5, 4, their sum, code 3, codes 2 and 1, and
    // their sum.
    EXPECT_TRUE(page.contains(u("أولى|1|2|0|0|3|1|1|0|1"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("ثانية|0|0|1|0|1|0|0|1|1"))) << page.toStdString();
    // The total row adds the levels column by column, for example awards 3 + 1 = 4 and sanctions 1
    // + 1 = 2.
    EXPECT_TRUE(page.contains(u("المجموع|1|2|1|0|4|1|1|1|2"))) << page.toStdString();
}

// The list of one distinction of a level: its pupils only, best term average first.
TEST_F(HonoursTest, DistinctionListOfALevel)
{
    // The lower average is added first, so the expected order cannot come from insertion. The
    // other two pupils each miss one condition: one has another code, one another level.
    pupil(1, 1, "قاسم", 14.5, 4);
    pupil(1, 2, "بوزيد", 15.75, 4);
    pupil(1, 1, "سعدي", 17, 6);
    pupil(2, 1, "مراد", 16, 4);
    startOn(1);

    ui::ScriptedInteraction script;
    // The callback acts while the dialog is open, so the preview opens from inside it; Cancel then
    // closes the dialog. That makes the dialog request 0 and the preview request 1.
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &d = dynamic_cast<TSC_Diag71 &>(dialog);
        // Code 4 is the dialog's preset choice, so the test selects no distinction itself.
        EXPECT_TRUE(d.Radio4->isChecked());
        // The level chosen in the dialog's list.
        ASSERT_TRUE(Data1->Divs2.locate(u("Niv"), 1));
        // The term is set explicitly because the pupils only have first-term results.
        d.Trim1->setChecked(true);
        d.SCButton1->click();
    });
    script.answerPreview();
    shell::mainCommands()->run(u("elevesfelicitesClick"));
    ASSERT_EQ(script.requests().size(), 2);
    const QStringList page = script.requests()[1].pages.value(0);
    const QString text = joined(page);
    EXPECT_TRUE(text.contains(u("قائمة التلاميذ المشرفين")));
    EXPECT_TRUE(text.contains(u("أولى")));
    const qsizetype first = text.indexOf(u("بوزيد"));
    const qsizetype second = text.indexOf(u("قاسم"));
    // indexOf gives -1 for a missing name, so this check and the next prove both that the two
    // names are present and that they are in order.
    EXPECT_GE(first, 0);
    EXPECT_GT(second, first);
    EXPECT_FALSE(text.contains(u("سعدي")));
    EXPECT_FALSE(text.contains(u("مراد")));
    EXPECT_TRUE(text.contains(u("15.75")));
    EXPECT_TRUE(text.contains(u("المــــــديــــر")));

    // The cursors are given back: no filter, Table1 on the classes again, the level kept.
    TData1 &d = *Data1;
    EXPECT_TRUE(d.Divs2.filter().isEmpty());
    EXPECT_TRUE(d.Table1.filter().isEmpty());
    EXPECT_EQ(d.Table1.masterSource(), &d.S_Classes2);
    EXPECT_EQ(d.Table1.indexFieldNames(), u("Niv;NumClass;Mat"));
    EXPECT_EQ(d.Divs2.field(u("Niv")).asInteger(), 1);
}

// A certificate per pupil with the council date of the level's term; a photograph sheet of
// the same pupils.
TEST_F(HonoursTest, CertificatesAndPhotographs)
{
    pupil(1, 1, "قاسم", 18.5, 7);
    pupil(1, 2, "بوزيد", 19, 7);
    // The date is stored with dashes and expected on the certificate with slashes.
    school->database().execSql(u("update Prefers set Consclass1emeT2='2025-03-12'"));
    // The second term is printed below, so the first term's results are copied into its columns.
    school->database().execSql(u("update Notes set N_Ijaza2=N_Ijaza1, M2=M1, Smcf2=Smcf1, "
                                 "SCoof2=1"));
    startOn(1);

    TSC_Etat191 form;
    ui::ScriptedInteraction script;
    // Both previews are queued at once; the requests accumulate, so the photograph sheet is found
    // at index 1.
    script.answerPreview().answerPreview();
    grades::honours::printLevel(form, 7, 2, grades::honours::Output::Certificates);
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].pages.size(), 2);
    // The first page belongs to the pupil with 19, although he was added second and sits in
    // another class.
    const QString first = joined(script.requests()[0].pages.value(0));
    EXPECT_TRUE(first.contains(u("شهادة إمتياز")));
    EXPECT_TRUE(first.contains(u("2025/03/12")));
    EXPECT_TRUE(first.contains(u("الفصل الثاني")));
    EXPECT_TRUE(first.contains(u("بوزيد")));
    EXPECT_TRUE(first.contains(u("19.00")));

    grades::honours::printLevel(form, 7, 2, grades::honours::Output::Photographs);
    ASSERT_EQ(script.requests().size(), 2);
    const QString sheet = joined(script.requests()[1].pages.value(0));
    EXPECT_TRUE(sheet.contains(u("قائمة التلاميذ المهنئين بامتياز")));
    EXPECT_TRUE(sheet.indexOf(u("بوزيد علي")) < sheet.indexOf(u("قاسم علي")));
    EXPECT_EQ(sheet.count(u("المعدل :")), 2);
}

// The best pupils of a level without regard to distinctions; a count that is not a number
// prints nothing.
TEST_F(HonoursTest, BestPupils)
{
    // Averages run from 10 to 16 while classes alternate and codes cycle through 3, 4 and 5, so
    // the best five (16 down to 12) cut across both classes and all three codes.
    for (int i = 0; i < 7; ++i)
        pupil(1, 1 + i % 2, "تلميذ", 10 + i, i % 3 + 3);
    startOn(1);

    TSC_Etat191 form;
    // The dialog is never shown; its handler is called directly, so the preview is the only
    // request.
    TSC_Diag71 dialog(&form);
    dialog.Edit1->setText(u("5"));
    ui::ScriptedInteraction script;
    script.answerPreview();
    dialog.SpeedButton1Click();
    ASSERT_EQ(script.requests().size(), 1);
    const QString sheet = joined(script.requests()[0].pages.value(0));
    EXPECT_TRUE(sheet.contains(u("قائمة التلاميذالـ :  5  الأوائل")));
    EXPECT_TRUE(sheet.contains(u("16.00")));
    EXPECT_FALSE(sheet.contains(u("11.00")));
    EXPECT_EQ(sheet.count(u("المعدل :")), 5);

    // A word in place of digits: the single request is the message, with no preview after it.
    dialog.Edit1->setText(u("عشرون"));
    ui::ScriptedInteraction refused;
    refused.answerMessage();
    dialog.SpeedButton1Click();
    EXPECT_EQ(refused.requests().size(), 1);
}

TEST_F(HonoursTest, SanctionListOfALevel)
{
    // Two pupils share code 2, the lower average added first, and one has code 1 and must stay off
    // the list.
    pupil(1, 1, "قاسم", 8, 2);
    pupil(1, 1, "بوزيد", 9, 2);
    pupil(1, 1, "سعدي", 5, 1);
    startOn(1);

    TSC_Etat191 form;
    TSC_Diag771 dialog(&form);
    EXPECT_TRUE(dialog.Radio1->isChecked());
    // Radio1 is preset, so code 2 has to be chosen by hand.
    dialog.Radio2->setChecked(true);
    dialog.Trim1->setChecked(true);
    ui::ScriptedInteraction script;
    script.answerPreview();
    dialog.SCButton1->click();
    ASSERT_EQ(script.requests().size(), 1);
    const QString text = joined(script.requests()[0].pages.value(0));
    EXPECT_TRUE(text.contains(u("المنذرين")));
    // Sanction lists also put the better average first: 9 before 8.
    EXPECT_LT(text.indexOf(u("بوزيد")), text.indexOf(u("قاسم")));
    EXPECT_FALSE(text.contains(u("سعدي")));
}

TEST_F(HonoursTest, CommandsAreWired)
{
    // This checks only that the handlers are registered, without running them.
    for (const char *handler :
         {"elevesfelicitesClick", "uhrfdk1Click", "N8Click", "N18Click", "N20Click"})
        EXPECT_TRUE(shell::isWired(u(handler))) << handler;
}

} // namespace
