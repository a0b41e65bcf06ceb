// The grade-entry sheets of the grade-entry window (term and year, empty and filled, one class
// or all the teacher's classes) and the class lists by admission and transfer average.
#include "GradesTest.h"

#include "grades/Note_Lig1.h"
#include "grades/SC_Diag61.h"
#include "platform/db/Database.h"
#include "shell/Main1_commands.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A mathematics teacher with three first-year classes: two pupils in 1.1, one in 1.2 and one
// in 1.3.
class EntrySheetsTest : public GradesTest
{
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        school->addLevel(1, 3);
        for (int c = 1; c <= 3; ++c)
            school->addClass(1, c);
        teacher = school->addStaff({{"Nom", u("فرحات")}, {"Prenom", u("سعاد")}, {"NumMat", 10}});
        for (int c = 1; c <= 3; ++c) {
            school->insert(u("Affect"), {{"NumProf", teacher}, {"Niv", 1}, {"NumClass", c},
                                         {"NumMat", 10}, {"Order", 1}, {"Groupe", 0}});
        }
        const struct
        {
            const char *nom;
            int cls;
            testsupport::Row marks;
        } rows[] = {
            {"بلقاسم", 1, {{"A1", 12}, {"B1", 14}, {"D1", 10}, {"C1", 16}, {"M1", 14},
                          {"A2", 11}, {"B2", 0}, {"Abs2B", u("غ.م")}, {"C2", 13}}},
            {"يحيى", 1, {{"A1", 8}, {"B1", 10}, {"D1", 12}, {"C1", 9}, {"M1", 9.5}}},
            {"عمار", 2, {{"A1", 15}, {"C1", 15}, {"M1", 15}}},
            {"سعيد", 3, {{"A1", 7}, {"C1", 7}, {"M1", 7}}},
        };
        for (const auto &r : rows) {
            const QString mat = school->addPupil({{"Nom", u(r.nom)}, {"NumClass", r.cls}});
            pupils << mat;
            school->addResultsSheet(mat);
            school->addGradeLine(mat, 10, r.marks);
        }
    }

    // Logs in, opens the grade-entry window on the teacher, selects the term and presses the
    // sheets button, answering the dialog with `kind` (nullptr: cancel). Returns the pages
    // of the preview (none when nothing printed).
    QList<QList<QStringList>> sheets(int term, const char *kind, bool all = false)
    {
        shell::setToday(QDate(2024, 11, 10));
        [&] { ASSERT_EQ(login(), ui::ModalResult::Ok); }();
        ui::ScriptedInteraction script;
        QList<QList<QStringList>> previews;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
            auto &w = dynamic_cast<TNote_Lig1 &>(dialog);
            ASSERT_TRUE(Data1->Matieres00.locate(u("NumMat"), 10));
            w.Liste1Click();
            ASSERT_TRUE(Data1->Personns00.locate(u("Mat"), teacher));
            w.Liste2Click();
            (term == 1 ? w.TRIM1 : term == 2 ? w.TRIM2 : w.TRIM3)->click();
            filterBefore = Data1->Affects00.filter();
            const int before = script.requests().size();
            if (kind) {
                script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
                    auto &choice = dynamic_cast<TSC_Diag61 &>(d);
                    choice.findChild<QRadioButton *>(u(kind))->setChecked(true);
                    choice.Tous->setChecked(all);
                    choice.SCButton1->click();
                });
                script.answerPreview();
            } else {
                script.answerModal(ui::ModalResult::Cancel);
            }
            ASSERT_TRUE(w.SCButton1->isEnabled());
            w.SCButton1->click();
            for (int i = before; i < script.requests().size(); ++i) {
                if (script.requests().at(i).kind == ui::Request::Kind::Preview)
                    previews << script.requests().at(i).pages;
            }
            filterAfter = Data1->Affects00.filter();
            classAfter = int(Data1->Affects00.field(u("NumClass")).asInteger());
            lineAfter = Data1->Note_Lig.recNo();
        });
        shell::mainCommands()->run(u("Scol09Click"));
        return previews;
    }

    static int count(const QStringList &page, const char *text)
    {
        return page.count(QString::fromUtf8(text));
    }

    int teacher = 0;
    QStringList pupils;
    QString filterBefore;
    QString filterAfter;
    int classAfter = 0;
    int lineAfter = 0;
};

// The first term's filled sheet of the selected class: its pupils' marks, the class averages
// (every line counted), no yearly column; the assignments given back.
TEST_F(EntrySheetsTest, FilledTermSheetOfTheClass)
{
    const auto previews = sheets(1, "TP");
    ASSERT_EQ(previews.size(), 1);
    ASSERT_EQ(previews.first().size(), 1);
    const QStringList &page = previews.first().first();
    for (const char *text : {"بطاقة صب النقاط للفصل الأول", "القسم :", "1.م.1", "أستاذ(ة) مادة :",
                             "أستاذ(ة) :", "الإختبار", "م.م.م", "معدل القسم", "توقيع الأستاذ"})
        EXPECT_TRUE(page.contains(u(text))) << text;
    EXPECT_TRUE(page.contains(pupils.at(0)));
    EXPECT_TRUE(page.contains(pupils.at(1)));
    EXPECT_FALSE(page.contains(pupils.at(2)));
    EXPECT_FALSE(page.contains(u("م.سنوي")));
    // Pupils' marks, then the class: A (12+8)/2, B (14+10)/2, D (10+12)/2, C (16+9)/2,
    // M (14+9.5)/2.
    EXPECT_GE(count(page, "16.00"), 1);
    EXPECT_GE(count(page, "10.00"), 2); // D of the first pupil, A of the class
    EXPECT_GE(count(page, "11.00"), 1);
    EXPECT_EQ(count(page, "12.50"), 1);
    EXPECT_EQ(count(page, "11.75"), 1);
    EXPECT_EQ(filterAfter, filterBefore);
    EXPECT_EQ(classAfter, 1);
    EXPECT_EQ(lineAfter, 1);
}

TEST_F(EntrySheetsTest, ThirdTermShowsTheYearlyColumn)
{
    const auto previews = sheets(3, "TP");
    ASSERT_EQ(previews.size(), 1);
    const QStringList &page = previews.first().first();
    EXPECT_TRUE(page.contains(u("بطاقة صب النقاط للفصل الثالث")));
    EXPECT_TRUE(page.contains(u("م.سنوي")));
}

// The empty sheet lists the pupils with no mark and no class average.
TEST_F(EntrySheetsTest, EmptyTermSheetListsThePupilsOnly)
{
    const auto previews = sheets(1, "TV");
    ASSERT_EQ(previews.size(), 1);
    const QStringList &page = previews.first().first();
    EXPECT_TRUE(page.contains(pupils.at(0)));
    EXPECT_TRUE(page.contains(pupils.at(1)));
    for (const QString &text : page)
        EXPECT_FALSE(text.contains(QLatin1Char('.')) && text.at(0).isDigit()
                     && !text.contains(u("م")))
            << text.toStdString();
}

// All the teacher's classes: a page each, numbering from 1 on each.
TEST_F(EntrySheetsTest, AllClassesTermSheetPagePerClass)
{
    const auto previews = sheets(1, "TP", true);
    ASSERT_EQ(previews.size(), 1);
    const QList<QStringList> &pages = previews.first();
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(pages.at(p).contains(u("1.م.%1").arg(p + 1)));
        EXPECT_EQ(count(pages.at(p), "معدل القسم"), 1);
        EXPECT_TRUE(pages.at(p).contains(u("1")));
        EXPECT_FALSE(pages.at(p).contains(u("3")));
    }
    EXPECT_TRUE(pages.at(0).contains(u("2")));
    EXPECT_EQ(filterAfter, filterBefore);
}

// The filled year sheet with the second term selected: terms 1 and 2, the second term's
// justified absence in its first-test cell only; no yearly average of the pupils.
TEST_F(EntrySheetsTest, FilledYearSheetUpToTheSecondTerm)
{
    const auto previews = sheets(2, "AP");
    ASSERT_EQ(previews.size(), 1);
    const QStringList &page = previews.first().first();
    for (const char *text : {"بطاقة صب النقاط السنوية", "رقم", "التلميذ", "الفصل الأول",
                             "الفصل الثاني", "الفصل الثالث", "فرض1", "إختبار", "م.س"})
        EXPECT_TRUE(page.contains(u(text))) << text;
    EXPECT_EQ(count(page, "غ.م"), 1);
    EXPECT_TRUE(page.contains(u("11.00")));
    EXPECT_TRUE(page.contains(u("12.00")));
    EXPECT_EQ(count(page, "معدل القسم"), 1);
}

// All classes on the year sheet: three pages, the class averages once at the end.
TEST_F(EntrySheetsTest, AllClassesYearSheetAveragesOnceAtTheEnd)
{
    const auto previews = sheets(3, "AV", true);
    ASSERT_EQ(previews.size(), 1);
    const QList<QStringList> &pages = previews.first();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(count(pages.at(0), "معدل القسم"), 0);
    EXPECT_EQ(count(pages.at(1), "معدل القسم"), 0);
    EXPECT_EQ(count(pages.at(2), "معدل القسم"), 1);
    // Empty: not a mark printed.
    EXPECT_FALSE(pages.at(0).contains(u("12.00")));
    EXPECT_EQ(count(pages.at(0), "غ.م"), 0);
}

TEST_F(EntrySheetsTest, CancelPrintsNothing)
{
    EXPECT_TRUE(sheets(1, nullptr).isEmpty());
    EXPECT_EQ(lineAfter, 1);
}

// The class lists by admission average (first year) and by last year's annual average.
class ClassListsTest : public GradesTest
{
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        school->addLevel(1, 1);
        school->addLevel(2, 1);
        school->addLevel(3, 1);
        school->addClass(1, 1);
        school->addClass(2, 1);
        school->addClass(3, 1);
        first1 = school->addPupil({{"Nom", u("أمين")}, {"Madm7", 14.5}});
        first2 = school->addPupil({{"Nom", u("بشير")}, {"Madm7", 11}});
        second = school->addPupil({{"Nom", u("جمال")}, {"Niv", 2}, {"ReClass", u("2.م.1")}});
        third = school->addPupil({{"Nom", u("دحمان")}, {"Niv", 3}});
    }

    // A year folder beside DATA holding a results table with these annual averages.
    void yearFolder(const QString &name, const QList<std::pair<QString, double>> &averages)
    {
        const QString folder = school->workDir().filePath(name);
        QDir().mkpath(folder);
        db::Database year(u("Year") + name, folder);
        year.execSql(u("CREATE TABLE Notes (Mat ALPHA CHAR(7), MA NUMBER)"));
        for (const auto &[mat, ma] : averages)
            year.execSql(u("INSERT INTO Notes VALUES (:m, :a)"), {{"m", mat}, {"a", ma}});
        year.close();
    }

    QList<QStringList> print(const char *handler)
    {
        ui::ScriptedInteraction script;
        script.answerPreview();
        shell::mainCommands()->run(u(handler));
        EXPECT_TRUE(Data1->classes3.filter().isEmpty());
        return script.requests().isEmpty() ? QList<QStringList>() : script.requests().first().pages;
    }

    QString first1, first2, second, third;
};

TEST_F(ClassListsTest, AdmissionAverageOfTheFirstYear)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ASSERT_TRUE(shell::isWired(u("N115Click")));
    yearFolder(u("2023-2024"), {});
    const QList<QStringList> pages = print("N115Click");
    ASSERT_EQ(pages.size(), 1);
    const QStringList &page = pages.first();
    EXPECT_TRUE(page.join(u("|")).contains(u("رمز")));
    // The admission average's heading, on one line in a smaller type or broken in two.
    EXPECT_TRUE(page.contains(u("معدل القبول")) || page.contains(u("القبول")))
        << page.join(u("|")).toStdString();
    for (const char *text : {"قائمة التلاميذ", "القسم :", "1.م.1",
                             "معيد", "14.50", "11.00", "معدل القسم :", "المـــــــديــــــــــــــــر"})
        EXPECT_TRUE(page.contains(u(text))) << text;
    // (14.5 + 11) / 2
    EXPECT_TRUE(page.contains(u("12.75")));
    EXPECT_TRUE(page.contains(u("01")));
    EXPECT_TRUE(page.contains(u("02")));
    EXPECT_TRUE(page.contains(u("أمين   علي")) || page.join(u("|")).contains(u("أمين")));
    EXPECT_FALSE(page.contains(second));
}

// Levels 2 and up, a page per class, last year's averages; last year's folder first.
TEST_F(ClassListsTest, TransferAverageFromLastYearsFolder)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    yearFolder(u("2023-2024"), {{second, 13.25}, {third, 9.5}});
    yearFolder(u("2024-2025"), {{second, 1}, {third, 2}});
    const QList<QStringList> pages = print("N116Click");
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages.at(0).contains(second));
    // The heading whole on one line, its column wide enough.
    EXPECT_TRUE(pages.at(0).contains(u("معدل الإنتقال")));
    EXPECT_TRUE(pages.at(0).contains(u("2.م.1")));
    EXPECT_EQ(pages.at(0).count(u("13.25")), 2); // the pupil and his class
    EXPECT_TRUE(pages.at(1).contains(third));
    EXPECT_EQ(pages.at(1).count(u("9.50")), 2);
    EXPECT_FALSE(pages.at(0).contains(first1));
}

TEST_F(ClassListsTest, WithoutLastYearsFolderTheCurrentPair)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    yearFolder(u("2024-2025"), {{second, 12}});
    const QList<QStringList> pages = print("N116Click");
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages.at(0).count(u("12.00")), 2);
}

TEST_F(ClassListsTest, NeitherFolderIsToldAndNothingPrints)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::ScriptedInteraction script;
    script.answerError();
    shell::mainCommands()->run(u("N116Click"));
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_TRUE(script.requests().first().text.contains(u("2023-2024")));
    EXPECT_TRUE(Data1->classes3.filter().isEmpty());
}

} // namespace
