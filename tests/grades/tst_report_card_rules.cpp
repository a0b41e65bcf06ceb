#include "ReportCardTest.h"

#include "grades/CardAbsences.h"
#include "grades/ReportCardPrint.h"
#include "platform/db/Db.h"
#include "platform/db/FilterLiteral.h"
#include "platform/report/Page.h"

namespace {

// The cards laid out straight from the data module, one pupil at a time.
class ReportCardRules : public ReportCardTest
{
protected:
    void SetUp() override
    {
        ReportCardTest::SetUp();
        school->addLevel(4, 1);
        school->addClass(4, 1);
        school->insert(u("Lycees"), {{"Num", 3}, {"Label", u("ثانوية مالك بن نبي")}});
    }

    // The card of one pupil (of the class the sheets are on) for term.
    std::unique_ptr<grades::ReportCard> card(const QString &mat, int term, bool annual = true)
    {
        Data1->eleves.setFilter(u("Mat=") + db::filterLiteral(mat));
        auto c = grades::makeReportCard(term, false, !annual && term == 3);
        c->Trimestre = term;
        c->prepare();
        Data1->eleves.setFilter(Data1->FiltreEleves);
        return c;
    }

    static int count(const report::Page &page, report::PageItem::Kind kind, QColor fill = {})
    {
        int n = 0;
        for (const report::PageItem &item : page.items) {
            if (item.kind == kind && (!fill.isValid() || item.fill == fill))
                ++n;
        }
        return n;
    }

    // A results sheet of a classmate without grade lines.
    void sheet(const QString &mat, const testsupport::Row &fields)
    {
        school->addResultsSheet(mat, fields);
    }

    void atLevel(int level)
    {
        ASSERT_TRUE(Data1->Divs.locate(u("Niv"), level));
        ASSERT_TRUE(Data1->classes.locate(u("Niv;Numclass"), {level, 1}));
    }
};

TEST_F(ReportCardRules, LowMarksAreRingedExceptAbsencesAndExemptions)
{
    open();
    // Term 1: sciences 08.00 (evaluation), 09.33 (average) and 08.00 (continuous mark); its
    // first test 0 is a justified absence and is not ringed.
    struct Case
    {
        int term;
        int circles;
    };
    // Term 2: mathematics 09.00, 08.00 (exam), 08.50 and 09.50; the exempt sciences none.
    // Term 3: nothing below 10.
    for (const Case c : {Case{1, 3}, Case{2, 4}, Case{3, 0}}) {
        SCOPED_TRACE(c.term);
        auto form = card(pupil, c.term);
        ASSERT_EQ(form->pageCount(), 1);
        EXPECT_EQ(count(form->pages()[0], report::PageItem::Kind::Ellipse), c.circles);
    }
    // No low mark below a threshold of 0.
    school->database().execSql(u("update Prefers set NoteMin=0"));
    Data1->Prefers.refresh();
    EXPECT_EQ(count(card(pupil, 2)->pages()[0], report::PageItem::Kind::Ellipse), 0);
}

TEST_F(ReportCardRules, SecondTestAndMakeUpColumnsBlackedOut)
{
    sheet(second, {{"SCoof1", 10}, {"Smcf1", 95}, {"SCoof2", 10}, {"Smcf2", 95},
                   {"SCoof3", 10}, {"Smcf3", 95}, {"SMCFR", 95}, {"SMCFA", 100}, {"SMR", 5},
                   {"N_DesConsProf", 1}});
    school->addGradeLine(second, 10, {{"A3", 9}, {"B3", 9}, {"C3", 9}, {"MR", 12}});
    open();
    const QColor black(Qt::black);
    // Term 1: the second test on each of the three lines.
    EXPECT_EQ(count(card(pupil, 1)->pages()[0], report::PageItem::Kind::Rectangle, black), 3);
    // Term 3, yearly 11.74: the make-up column too.
    EXPECT_EQ(count(card(pupil, 3)->pages()[0], report::PageItem::Kind::Rectangle, black), 6);

    // Yearly 9.50, 10.00 after the make-up exams: the make-up column open and the line
    // "بالإستدراك" with 10.00.
    auto form = card(second, 3);
    const report::Page &page = form->pages()[0];
    EXPECT_EQ(count(page, report::PageItem::Kind::Rectangle, black), 1);
    const QStringList texts = page.texts();
    EXPECT_TRUE(texts.contains(u("12.00")));
    const QString all = texts.join(u("|"));
    EXPECT_TRUE(all.contains(u("المعدل السنوي :|09.50")));
    EXPECT_TRUE(all.contains(u("بالإستدراك")));
    EXPECT_TRUE(all.contains(u("10.00")));
    // The decision wording follows the yearly average after make-up.
    EXPECT_TRUE(texts.contains(u("ينتقل إلى المستوى الأعلى")));
}

TEST_F(ReportCardRules, TheFourthYearDecisionTable)
{
    struct Case
    {
        int decision;
        bool streamAndSchool;
    };
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.decision);
        const QString mat = school->addPupil({{"Niv", 4}, {"NumClass", 1},
                                              {"Nom", u("حداد")}});
        sheet(mat, {{"SCoof3", 10}, {"Smcf3", 125}, {"SCoof1", 10}, {"Smcf1", 125},
                    {"M_BEF", 13.25}, {"N_DesConsProf", c.decision}, {"N_ChoixFinal", 12},
                    {"N_Lyce", 3}, {"N_Ijaza3", 4}});
        open();
        atLevel(4);
        for (const bool annual : {true, false}) {
            const QStringList texts = card(mat, 3, annual)->pageTexts()[0];
            EXPECT_TRUE(texts.contains(u("قرار مجلس الأساتذة:")));
            EXPECT_EQ(texts.contains(u("الجذع المشترك :")), c.streamAndSchool);
            EXPECT_EQ(texts.contains(u("ثانوية مالك بن نبي")), c.streamAndSchool);
            EXPECT_EQ(texts.contains(u("المؤسسة المستقبلة :")), c.streamAndSchool);
            EXPECT_TRUE(texts.contains(u("معدل ش.ت.أ :")));
            EXPECT_TRUE(texts.contains(u("13.25")));
            EXPECT_TRUE(texts.contains(u("معدل القبول :")));
            EXPECT_TRUE(texts.contains(u("المعدل السنوي :")));
            EXPECT_FALSE(texts.join(u("|")).contains(u("بالإستدراك")));
            EXPECT_EQ(texts.contains(u("ينتقل إلى السنة أولى ثانوي")), c.decision == 1);
            EXPECT_EQ(texts.contains(u("يعيد السنة")), c.decision == 2);
        }
        closeProgram();
    }
}

TEST_F(ReportCardRules, NoAwardOrRemarkWithoutMarksAndNoEliminationWhenOff)
{
    sheet(second, {{"SCoof1", 0}, {"N_Ijaza1", 3}, {"N_ObsConsProf1", 5}});
    open();
    QStringList texts = card(second, 1)->pageTexts()[0];
    EXPECT_FALSE(texts.contains(u("الإجازات و العقوبات : ")));
    EXPECT_FALSE(texts.contains(u("لا شيء")));
    EXPECT_FALSE(texts.contains(u("ملاحظة مجلس الأساتذة :")));
    EXPECT_FALSE(texts.contains(u("نتائج مقبولة")));

    texts = card(pupil, 1)->pageTexts()[0];
    EXPECT_TRUE(texts.contains(u("من :")));
    school->database().execSql(u("update Prefers set NoteElimMoyene=0"));
    Data1->Prefers.refresh();
    texts = card(pupil, 1)->pageTexts()[0];
    EXPECT_FALSE(texts.contains(u("من :")));
    EXPECT_FALSE(texts.join(u("|")).contains(u("الإقصائية")));
    // A scale of the pupil's own level is the one read: 12.53 is "none" there, so the stored
    // 3 was not lowered.
    school->database().execSql(u("update Prefers set NoteElimMoyene=1"));
    school->insert(u("Titres"), {{"Num", 3}, {"Du", 0.0}, {"Au", 12.99}, {"Label", u("لا شيء")},
                                 {"Niv", 2}});
    Data1->Prefers.refresh();
    Data1->Titres.refresh();
    EXPECT_FALSE(card(pupil, 1)->pageTexts()[0].contains(u("من :")));
}

TEST_F(ReportCardRules, TheEliminationLineNamesTheAwardAbove)
{
    EXPECT_EQ(grades::ReportCard::awardAbove(3), u("لوحة شرف"));
    EXPECT_EQ(grades::ReportCard::awardAbove(4), u("تشجيع"));
    EXPECT_EQ(grades::ReportCard::awardAbove(5), u("تهنئة"));
    EXPECT_EQ(grades::ReportCard::awardAbove(6), u("تهنئة بامتياز"));
    EXPECT_EQ(grades::ReportCard::awardAbove(2), QString());
}

// Each absence day counts once, in its own term; an open one up to the term's end or the
// print date, whichever comes first. Terms of the fixture: 8 September to 4 January,
// 5 January to 22 March, 23 March to 31 August.
TEST_F(ReportCardRules, AbsenceDaysOfEachTerm)
{
    struct Case
    {
        const char *what;
        QDate from;
        QDate to;       // invalid: still open
        QDate printed;  // invalid: no print date
        QVariant days[3];
    };
    const QVariant none;
    const Case cases[] = {
        {"inside a term", {2024, 11, 4}, {2024, 11, 7}, {}, {4, none, none}},
        {"across the first holiday", {2025, 1, 2}, {2025, 1, 6}, {}, {3, 2, none}},
        {"starting on Vac1", {2025, 1, 5}, {2025, 1, 5}, {}, {none, 1, none}},
        {"ending on the day before Vac2", {2025, 3, 22}, {2025, 3, 22}, {}, {none, 1, none}},
        {"before the first school day", {2024, 9, 1}, {2024, 9, 9}, {}, {2, none, none}},
        {"open, to the end of each term", {2025, 3, 1}, {}, {}, {none, 22, 162}},
        {"open, to the print date", {2025, 3, 1}, {}, {2025, 3, 10}, {none, 10, none}},
        {"end before start", {2024, 11, 7}, {2024, 11, 4}, {}, {0, none, none}},
    };
    open();
    grades::TermAbsences absences(&Data1->Data);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString mat = school->addPupil({{"Niv", 2}, {"NumClass", 2}});
        school->addAbsence(mat, {{"DateAbs", c.from},
                                 {"DateFin", c.to.isValid() ? QVariant(c.to) : QVariant()}});
        for (int term = 1; term <= 3; ++term) {
            absences.setTerm(grades::termDays(Data1->Prefers, 2025, term), c.printed);
            absences.open(mat);
            EXPECT_EQ(absences.days(), c.days[term - 1]) << "term " << term;
        }
    }
    // A term without its bounds counts nothing.
    school->database().execSql(u("update Prefers set Vac2=NULL"));
    Data1->Prefers.refresh();
    EXPECT_FALSE(grades::termDays(Data1->Prefers, 2025, 2).isValid());
    EXPECT_FALSE(grades::termDays(Data1->Prefers, 2025, 3).isValid());
    absences.setTerm(grades::termDays(Data1->Prefers, 2025, 2));
    absences.open(pupil);
    EXPECT_FALSE(absences.days().isValid());
}

} // namespace
