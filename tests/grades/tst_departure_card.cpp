#include "GradesTest.h"

#include "grades/SC_Etat231.h"
#include "platform/report/Element.h"
#include "platform/report/Output.h"
#include "tests/grades/PrintedRanks.h"
#include "pupils/SortiesCareer.h"
#include "tests/support/UserInput.h"

#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace {

class DepartureCardTest : public GradesTest
{
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        school->addLevel(2, 1);
        school->addClass(2, 1);
        school->addLevel(4, 1);
        school->addClass(4, 1);
        school->addSubject(10, 4, {{"NomAr", u("الرياضيات")}});
        school->database().execSql(
            u("update Prefers set NoteMin=10, Consclass2emeT1=:a, Consclass4emeT3=:b"),
            {{"a", QDate(2024, 12, 18)}, {"b", QDate(2025, 6, 20)}});
        departure(u("23/0001"), 2);
        departure(u("21/0001"), 4);
        school->insert(u("ANotes"), {{"Mat", u("23/0001")}, {"Niv", 2}, {"NumClass", 1},
                                     {"Smcf1", 48}, {"SCoof1", 4}, {"PosT1", 3}, {"PosA1", 7},
                                     {"N_Ijaza1", 5}, {"MA", 12}});
        school->insert(u("ANote_Lig"), {{"Mat", u("23/0001")}, {"Niv", 2}, {"NumClass", 1},
                                        {"Order", 1}, {"Matiere", 10}, {"Coof1", 4},
                                        {"A1", 12}, {"B1", 8}, {"D1", 0}, {"Abs1D", u("غ.م")},
                                        {"C1", 13}, {"Coof3", 4}, {"A3", 14}, {"C3", 12},
                                        {"P", 2}, {"MA", 11}});
        school->insert(u("ANotes"), {{"Mat", u("21/0001")}, {"Niv", 4}, {"NumClass", 1},
                                     {"Smcf3", 60}, {"SCoof3", 4}, {"MA", 14.5},
                                     {"M_BEF", 15}, {"N_DesConsProf", 1}, {"N_Ijaza3", 5}});
        // Absences over the whole year: 3 days in October, 2 in January.
        // (the pupil is no longer on the roll: his rows are written as they stand)
        school->insert(u("Abs"), {{"Mat", u("23/0001")}, {"Niv", 2},
                                  {"Annee", school->yearLabel()},
                                  {"DateAbs", QDate(2024, 10, 1)}, {"DateFin", QDate(2024, 10, 3)},
                                  {"Cose", u("مرض")}});
        school->insert(u("Abs"), {{"Mat", u("23/0001")}, {"Niv", 2},
                                  {"Annee", school->yearLabel()},
                                  {"DateAbs", QDate(2025, 1, 12)}, {"DateFin", QDate(2025, 1, 13)}});
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        Data1->Sorties.close();
        Data1->Sorties.open();
        career = std::make_unique<pupils::SortiesCareer>();
        grades::giveDepartureCard();
    }

    void TearDown() override
    {
        career.reset();
        pupils::giveDepartureCard({}, {});
        GradesTest::TearDown();
    }

    void departure(const QString &mat, int niv)
    {
        school->insert(u("Sorties"), {{"Mat", mat}, {"Niv", niv}, {"NumClass", 1},
                                      {"Nom", u("راحل")}, {"Prenom", u("سليم")},
                                      {"Redoublant", u("لا")}, {"NumSortie", niv}});
    }

    // The card of a departure for a term, as the departures window previews it.
    QString card(const QString &mat, int term)
    {
        EXPECT_TRUE(Data1->Sorties.locate(u("Mat"), mat));
        ui::ScriptedInteraction script;
        script.answerPreview();
        pupils::printDepartureCard(*career, term);
        EXPECT_EQ(script.requests().size(), 1);
        if (script.requests().isEmpty())
            return {};
        QStringList pages;
        for (const QStringList &p : script.requests()[0].pages)
            pages << p.join(u("|"));
        return pages.join(u("||"));
    }

    // The pages of a departure's card for a term, as previewed; none when it did not preview.
    QList<report::Page> cardPages(const QString &mat, int term)
    {
        EXPECT_TRUE(Data1->Sorties.locate(u("Mat"), mat));
        report::PreviewRecorder recorder;
        ui::ScriptedInteraction script;
        script.answerPreview();
        pupils::printDepartureCard(*career, term);
        EXPECT_EQ(recorder.previews().size(), 1);
        return recorder.previews().value(0);
    }

    std::unique_ptr<pupils::SortiesCareer> career;
};

TEST_F(DepartureCardTest, TermOneOfALevelTwoPupil)
{
    const QString text = card(u("23/0001"), 1);
    EXPECT_TRUE(text.contains(u("كشف نقاط الفصل الأول")));
    EXPECT_TRUE(text.contains(u("الرياضيات")));
    EXPECT_TRUE(text.contains(u("راحل  سليم")));
    // The date of the level-2 council of the first term, not the print date.
    EXPECT_TRUE(text.contains(u("18/12/2024")));
    EXPECT_TRUE(text.contains(u("12.00"))); // the term average 48 / 4
    // No decision, no annual average, no yearly-product values in term 1.
    EXPECT_FALSE(text.contains(u("قرار مجلس الأساتذة:")));
    EXPECT_FALSE(text.contains(u("المعدل السنوي :")));
    EXPECT_FALSE(text.contains(u("44"))); // MAA = 4 x 11
    // The absences of the whole year, on two digits.
    EXPECT_TRUE(text.contains(u("الغيابات|05"))) << text.toStdString();
    // The ranks with the counts of the class and the level.
    EXPECT_TRUE(text.contains(u("الرتبة في القسم :|3|/")));
    // Back on the register as it was, the archived datasets closed again.
    EXPECT_EQ(Data1->Sorties.field(u("Mat")).asString(), u("23/0001"));
    EXPECT_TRUE(Data1->Sorties.filter().isEmpty());
    EXPECT_FALSE(career->isOpen());
}

TEST_F(DepartureCardTest, ASecondTestExcusedHasNoCircleAndLowMarksHaveOne)
{
    ASSERT_TRUE(Data1->Sorties.locate(u("Mat"), u("23/0001")));
    career->open();
    TSC_Etat231 form({&Data1->Sorties, &career->ANotes, &career->ANote_Lig, &Data1->AbsEleves});
    form.Trimestre = 1;
    Data1->Sorties.setFilter(u("Mat='23/0001'"));
    form.QuickRep1.prepare();
    // The first test, 8, is below the pass mark; the second is 0 with its excuse.
    EXPECT_TRUE(form.QuickRep1.element(u("QRDBText22C"))->isVisible());
    EXPECT_FALSE(form.QuickRep1.element(u("QRDBText23C"))->isVisible());
    EXPECT_FALSE(form.QuickRep1.element(u("QRDBText21C"))->isVisible());
    Data1->Sorties.setFilter(QString());
}

TEST_F(DepartureCardTest, TermThreeOfALevelFourPupilPromoted)
{
    const QString text = card(u("21/0001"), 3);
    EXPECT_TRUE(text.contains(u("كشف نقاط الفصل الثالث")));
    for (const char *item : {"قرار مجلس الأساتذة:", "ينتقل إلى السنة أولى ثانوي",
                             "الجذع المشترك :", "المؤسسة المستقبلة :", "معدل ش.ت.أ :",
                             "معدل القبول :", "المعدل السنوي :", "14.50", "15.00", "20/06/2025"})
        EXPECT_TRUE(text.contains(u(item))) << item;
    // No absence: nothing beside the caption.
    EXPECT_FALSE(text.contains(u("الغيابات|0")));
}

TEST_F(DepartureCardTest, TermThreeWithoutCoefficientsHasNoAwardRemarkOrDecision)
{
    // The level-2 pupil has no third-term coefficients.
    const QString text = card(u("23/0001"), 3);
    EXPECT_FALSE(text.contains(u("الإجازات و العقوبات :")));
    EXPECT_FALSE(text.contains(u("ملاحظة مجلس الأساتذة :")));
    EXPECT_FALSE(text.contains(u("قرار مجلس الأساتذة:")));
    EXPECT_TRUE(text.contains(u("المعدل السنوي :")));
    // The yearly product shows in term 3: 4 x 11.
    EXPECT_TRUE(text.contains(u("44")));
    // The same absence count whatever the term.
    EXPECT_TRUE(text.contains(u("الغيابات|05")));
}

// "م.العام" of the third term, his yearly average by the last coefficient, with two decimals
// as the averages beside it.
TEST_F(DepartureCardTest, TheYearlyProductPrintsWithTwoDecimals)
{
    const struct
    {
        double yearly;
        const char *printed;
    } cases[] = {{11, "44.00"}, {7.65, "30.60"}, {4.3, "17.20"}, {12.125, "48.50"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.printed);
        school->database().execSql(u("update ANote_Lig set MA=:m where Mat='23/0001'"),
                                   {{"m", c.yearly}});
        const QList<report::Page> pages = cardPages(u("23/0001"), 3);
        ASSERT_FALSE(pages.isEmpty());
        EXPECT_EQ(printed::under(pages.first(), u("م.العام"), 7), QStringList{u(c.printed)});
    }
}

// "الرتبة" on the card: his archived average of the term printed ranked among the lines his
// class holds of his school year (the archived P holds whatever term was last prepared before
// he left); no rank when the term has no average of his, when the archive is of another year
// or when the class holds no line of the subject.
TEST_F(DepartureCardTest, SubjectRankOfTheTermPrintedAmongHisClass)
{
    for (const double mark : {15.0, 12.5, 9.0}) {
        const QString mat = school->addPupil({{"Niv", 2}, {"NumClass", 1}});
        school->addGradeLine(mat, 10, {{"M1", mark}, {"M2", mark}});
    }
    // A pupil of another class outranks nobody in his.
    school->addGradeLine(school->addPupil({{"Niv", 2}, {"NumClass", 2}}), 10, {{"M1", 20.0}});
    const struct
    {
        const char *name;
        int term;
        QVariant average; // his archived average of the term
        QVariant year;    // his archive's school year; invalid: this year
        int subject;      // of his archived line
        const char *rank;
    } cases[] = {
        {"ties at two decimals", 1, 12.504, {}, 10, "2"},
        {"first", 1, 16.0, {}, 10, "1"},
        {"last", 1, 3.0, {}, 10, "4"},
        {"second term", 2, 15.0, {}, 10, "1"},
        {"no average of the term", 2, QVariant(), {}, 10, ""},
        {"another year", 1, 12.504, u("2024-2023"), 10, ""},
        {"subject the class has no line of", 1, 14.0, {}, 20, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant year = c.year.isValid() ? c.year : QVariant(school->yearLabel());
        school->database().execSql(
            u("update ANote_Lig set M%1=:m, Annee=:y, Matiere=:s, P=7 where Mat='23/0001'")
                .arg(c.term),
            {{"m", c.average}, {"y", year}, {"s", c.subject}});
        const QList<report::Page> pages = cardPages(u("23/0001"), c.term);
        ASSERT_FALSE(pages.isEmpty());
        const QStringList column = printed::under(pages.first(), u("الرتبة"), 7);
        EXPECT_EQ(column, c.rank[0] ? QStringList{u(c.rank)} : QStringList());
    }
}

// A departure not yet struck off has nothing archived: his card previews for every term, with
// its headings and empty values, and no message. The user picks the term on the school-career
// page and presses "كشف النقاط".
TEST_F(DepartureCardTest, NothingArchivedYetPrintsTheHeadingsForEveryTerm)
{
    departure(u("24/0009"), 2);
    Data1->Sorties.close();
    Data1->Sorties.open();
    ASSERT_TRUE(Data1->Sorties.locate(u("Mat"), u("24/0009")));
    // The page as the departures window holds it, the card given before it is built.
    pupils::SortiesCareer page;
    page.resize(900, 500);
    testsupport::showActive(&page);
    ASSERT_TRUE(page.SCButton1->isEnabled());
    const char *titles[] = {"كشف نقاط الفصل الأول", "كشف نقاط الفصل الثاني",
                            "كشف نقاط الفصل الثالث"};
    QRadioButton *terms[] = {page.T1, page.T2, page.T3};
    for (int t = 1; t <= 3; ++t) {
        SCOPED_TRACE(t);
        report::PreviewRecorder recorder;
        ui::ScriptedInteraction script;
        script.answerPreview();
        testsupport::click(terms[t - 1]);
        ASSERT_TRUE(terms[t - 1]->isChecked());
        testsupport::click(page.SCButton1);
        // The preview alone: no message, no error box.
        ASSERT_EQ(script.requests().size(), 1) << script.requests().first().text.toStdString();
        ASSERT_EQ(script.requests()[0].kind, ui::Request::Kind::Preview);
        const QList<QStringList> &pages = script.requests()[0].pages;
        ASSERT_EQ(pages.size(), 1);
        const QStringList &text = pages[0];
        for (const char *heading : {titles[t - 1], "المـــواد", "الرتبة", "الملاحـــظة",
                                    "رمز التلميذ :", "24/0009", "راحل  سليم", "المجموع الفصلي:",
                                    "المعدل الفصلى :", "الرتبة في القسم :", "في :", "المديـر"})
            EXPECT_TRUE(text.contains(u(heading))) << heading << ": " << text.join(u("|")).toStdString();
        // Empty values: no grade line, total, average, rank or council date of his.
        const auto next = [&](const char *caption) {
            const qsizetype at = text.indexOf(u(caption));
            return at < 0 ? QString() : text.value(at + 1);
        };
        EXPECT_FALSE(text.contains(u("الرياضيات")));
        EXPECT_EQ(next("المجموع الفصلي:"), u("المعدل الفصلى :"));
        EXPECT_EQ(next("الرتبة في القسم :"), u("/"));
        EXPECT_EQ(next("في :"), u("المديـر"));
        ASSERT_EQ(recorder.previews().size(), 1);
        EXPECT_TRUE(printed::under(recorder.previews()[0][0], u("الرتبة"), 7).isEmpty());
        // Back on the departure printed, the register unfiltered.
        EXPECT_EQ(Data1->Sorties.field(u("Mat")).asString(), u("24/0009"));
        EXPECT_TRUE(Data1->Sorties.filter().isEmpty());
    }
}

// The fourteen subjects of a school, each with its remark, fit the card's Letter page; the
// lines of a pupil who changed class during the year (both classes' lines archived) run onto a
// second page, which says again whose card it is and for which term, with his summary.
TEST_F(DepartureCardTest, EveryPageNamesThePupilAndTheTerm)
{
    const int subjects[] = {40, 60, 70, 120, 10, 20, 30, 110, 41, 51, 50, 80, 90, 100};
    const struct
    {
        const char *name;
        int classes; // whose lines he has
        int pages;
    } cases[] = {{"fourteen subjects", 1, 1}, {"two classes' lines", 2, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        school->database().execSql(u("delete from ANote_Lig where Mat='23/0001'"));
        for (int numClass = 1; numClass <= c.classes; ++numClass) {
            int order = 0;
            for (const int subject : subjects) {
                school->insert(u("ANote_Lig"),
                               {{"Mat", u("23/0001")}, {"Niv", 2}, {"NumClass", numClass},
                                {"Order", ++order}, {"Matiere", subject}, {"Coof1", 2},
                                {"A1", 11}, {"B1", 12}, {"C1", 13}, {"M1", 12.5},
                                {"Obs1", u("عمل حسن")}});
            }
        }
        const QList<report::Page> pages = cardPages(u("23/0001"), 1);
        // VK_CARD_PDF=<folder> keeps the pages, for looking at.
        if (const QString keep = qEnvironmentVariable("VK_CARD_PDF"); !keep.isEmpty())
            report::writePdf(pages, keep + u("/") + QString::number(c.classes) + u(".pdf"));
        ASSERT_EQ(pages.size(), c.pages);
        QStringList all;
        for (int p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE(p + 1);
            const QStringList text = pages[p].texts();
            for (const char *who : {"راحل  سليم", "23/0001", "2.م.1", "كشف نقاط الفصل الأول"})
                EXPECT_TRUE(text.contains(u(who))) << who << ": " << text.join(u("|")).toStdString();
            all << text;
        }
        EXPECT_EQ(all.count(u("عمل حسن")), 14 * c.classes);
        for (const char *once : {"المديـر", "الرتبة في القسم :", "تنبيه :     حافظوا على هذه "
                                                               "النسخة الرسمية، لا يسلم نظيرها."})
            EXPECT_EQ(all.count(u(once)), 1) << once;
        // The summary stands with the last line, under the page's heading.
        const QStringList last = pages.last().texts();
        EXPECT_LT(last.indexOf(u("المـــواد")), last.indexOf(u("عمل حسن")));
        EXPECT_LT(last.lastIndexOf(u("عمل حسن")), last.indexOf(u("المجموع الفصلي:")));
    }
}

TEST_F(DepartureCardTest, AbsenceStatementWithAndWithoutAbsences)
{
    const auto statement = [&](const QString &mat) {
        EXPECT_TRUE(Data1->Sorties.locate(u("Mat"), mat));
        ui::ScriptedInteraction script;
        script.answerPreview();
        pupils::printDepartureAbsences();
        EXPECT_EQ(script.requests().size(), 1);
        QStringList pages;
        if (!script.requests().isEmpty()) {
            for (const QStringList &p : script.requests()[0].pages)
                pages << p.join(u("|"));
        }
        return pages.join(u("||"));
    };
    const QString with = statement(u("23/0001"));
    EXPECT_TRUE(with.contains(u("كشف الغياب")));
    EXPECT_TRUE(with.contains(u("مدة الغياب")));
    EXPECT_TRUE(with.contains(u("01/10/2024")));
    EXPECT_TRUE(with.contains(u("13/01/2025")));
    const QString without = statement(u("21/0001"));
    EXPECT_TRUE(without.contains(u("كشف الغياب")));
    EXPECT_TRUE(without.contains(u("21/0001")));
    EXPECT_TRUE(without.contains(u("المــــــديــــر")));
    EXPECT_FALSE(without.contains(u("مدة الغياب")));
}

} // namespace
