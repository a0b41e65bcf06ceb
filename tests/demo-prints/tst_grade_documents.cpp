// The results statistics and the lists by average printed from the demo school.
#include "tests/demo-prints/DemoPrintsTest.h"

#include "data/Data1.h"
#include "grades/Notes1.h"
#include "grades/SC_Diag101.h"
#include "grades/SC_Diag11.h"
#include "grades/SC_Diag211.h"
#include "grades/SC_Diag361.h"
#include "grades/SC_Diag51.h"
#include "grades/SC_Diag391.h"
#include "grades/SC_Diag71.h"
#include "grades/SC_Diag771.h"
#include "grades/SC_Diag91.h"
#include "grades/Stat71.h"
#include "shell/Main1_commands.h"
#include "shell/Main1.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

using Script = ui::ScriptedInteraction;

// Literals are read as UTF-8 bytes, so the Arabic captions compare equal to the text taken from
// the printed pages.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The progress statistics of a class (cls > 0) or of a level.
std::function<void(Script &)> evolution(const char *handler, int niv, int cls)
{
    // The returned function runs later, once the dialog is open, so niv and cls are captured by
    // value. A cls of 0 leaves the class alone: (2, 3) expects the caption 2.م.3, while (2, 0)
    // expects the one for level 2.
    return DemoPrints::command(handler, [niv, cls](QDialog &dialog) {
        // Casting to a reference throws std::bad_cast when another kind of dialog opens, so a
        // wrong command ends the test here instead of working on the wrong widgets.
        auto &d = dynamic_cast<TSC_Diag391 &>(dialog);
        // A failed ASSERT returns from this lambda only, before the print button is clicked. The
        // level comes first because the class below is sought by NumClass alone, a number that
        // several levels share.
        ASSERT_TRUE(Data1->Divs.locate(QStringLiteral("Niv"), niv));
        if (cls > 0) {
            ASSERT_TRUE(Data1->classes.locate(QStringLiteral("NumClass"), cls));
        }
        d.BitBtn1->click();
    });
}

std::function<void(Script &)> firstYears(const char *handler, int term)
{
    return DemoPrints::command(handler, [term](QDialog &dialog) {
        auto &w = dynamic_cast<TStat71 &>(dialog);
        // Terms are numbered from 1 and the buttons from 0: term 2 checks Trim[1]. A term outside
        // 1 to 3 has no button here.
        w.Trim[term - 1]->setChecked(true);
        w.BitBtn1->click();
    });
}

// The report cards of a whole class from the grade sheets (F12), for the term checked there.
std::function<void(Script &)> reportCards(int niv, int cls, int term)
{
    // Captured by copy, since the function runs long after reportCards has returned.
    return [=](Script &script) {
        shell::mainCommands()->run(QStringLiteral("Scol08Click"));
        // The grade sheets are a window that stays open, not a modal dialog, so they are reached
        // through the global Notes1 once the command has run. The check stops the case before the
        // pointer is used.
        ASSERT_NE(Notes1, nullptr);
        Notes1->activate();
        ASSERT_TRUE(Data1->Divs.locate(QStringLiteral("Niv"), niv));
        ASSERT_TRUE(Data1->classes.locate(QStringLiteral("Niv;Numclass"), {niv, cls}));
        // The three buttons are separate members, so this array turns a term into one of them:
        // term 3 takes terms[2], which is TRIM3.
        QRadioButton *terms[] = {Notes1->TRIM1, Notes1->TRIM2, Notes1->TRIM3};
        terms[term - 1]->click();
        // Both answers are queued before SCButton12 is clicked, because that click opens the
        // dialog and then the preview, and would find no answer if they were queued after it. They
        // are queued in the order in which the windows appear.
        script.answerModal(ui::ModalResult::Ok, [](QDialog &dialog) {
            auto &d = dynamic_cast<TSC_Diag11 &>(dialog);
            d.Classe->setChecked(true);
            // Both boxes are cleared explicitly, so the cards do not depend on how the dialog
            // happens to open.
            d.Prof1->setChecked(false);
            d.Prof2->setChecked(false);
            d.BitBtn1->click();
        });
        script.answerPreview();
        Notes1->SCButton12->click();
    };
}

// A card per pupil of the class, each with his rank in the class out of its head count, his
// council's remark and, in the third term, its decision.
std::function<void(const Previews &)> cardsOf(int niv, int cls, int term)
{
    return [=](const Previews &p) {
        // The expected head count comes from the pupils' table and serves twice: as the number of
        // pages, one card each, and as the figure after the slash on each card.
        const int pupils = DemoPrints::count(
            "select count(*) from Eleves where Niv = :n and NumClass = :c", {{"n", niv}, {"c", cls}});
        ASSERT_EQ(p[0].size(), pupils);
        for (const QStringList &page : p[0]) {
            // The three texts after the caption are the rank, the slash and the head count, for
            // instance 7, / and 30. The size is asserted before they are indexed, as a missing
            // caption gives a shorter list.
            const QStringList rank = DemoPrints::after(page, u("الرتبة في القسم :"), 3);
            ASSERT_EQ(rank.size(), 3) << DemoPrints::joined(page).toStdString();
            EXPECT_GE(rank[0].toInt(), 1) << DemoPrints::joined(rank).toStdString();
            EXPECT_EQ(rank[1], u("/"));
            EXPECT_EQ(rank[2].toInt(), pupils);
            // value(0) gives an empty string when nothing follows the caption, so a missing remark
            // and a blank one both fail here without reading past the list.
            EXPECT_FALSE(DemoPrints::after(page, u("ملاحظة مجلس الأساتذة :"), 1)
                             .value(0)
                             .isEmpty());
        }
        // Only the fourth level's third term is checked for the receiving school, and on the first
        // card alone. The first level's year cards, cardsOf(1, 1, 3), skip this step.
        if (term == 3 && niv == 4) {
            const QStringList &first = p[0].first();
            EXPECT_TRUE(first.contains(u("المؤسسة المستقبلة :")));
        }
    };
}

// The honours dialog on a level and a term: the kind of document checked (lists, certificates,
// photographs), then its print button, or the best pupils' list.
std::function<void(Script &)> honours(int niv, int term, QRadioButton *TSC_Diag71::*kind,
                                      bool best = false)
{
    // The kind is a pointer to member because no dialog exists when the table of documents is
    // built; it is applied to the real dialog below. With best set, the kind is still checked, but
    // the other button is clicked.
    return DemoPrints::command("elevesfelicitesClick", [=](QDialog &dialog) {
        auto &d = dynamic_cast<TSC_Diag71 &>(dialog);
        // The level is set on Divs2 here, where the progress and averages helpers use Divs. A new
        // case must move the dataset that its own dialog is driven by.
        ASSERT_TRUE(Data1->Divs2.locate(QStringLiteral("Niv"), niv));
        (d.*kind)->setChecked(true);
        QRadioButton *terms[] = {d.Trim1, d.Trim2, d.Trim3};
        terms[term - 1]->setChecked(true);
        (best ? d.SpeedButton1 : d.SCButton1)->click();
    });
}

// The averages-by-subject statement of a class for a period (0 to 3), on A4 (TSC_Diag211) or
// A3; or, in the certificate menu's form, the comparison with the certificate marks.
template<typename Dialog>
std::function<void(Script &)> averages(const char *handler, int niv, int cls, int period,
                                       bool comparison = false)
{
    return DemoPrints::command(handler, [=](QDialog &dialog) {
        auto &d = dynamic_cast<Dialog &>(dialog);
        ASSERT_TRUE(Data1->Divs.locate(QStringLiteral("Niv"), niv));
        ASSERT_TRUE(Data1->classes.locate(QStringLiteral("Niv;NumClass"), {niv, cls}));
        // The comparison has its own button and leaves before a period is chosen, so the period
        // passed with it has no effect.
        if (comparison) {
            d.BitBtn2->click();
            return;
        }
        // Unlike the terms elsewhere, the period is used as the index directly: 0 is the first
        // term and 3 the whole year, so nothing is subtracted.
        d.Periode[period]->setChecked(true);
        d.BitBtn1->click();
    });
}

// A list of the lists-by-average dialog for a class, a term and the order by average.
std::function<void(Script &)> averageList(const char *handler, int niv, int cls, int term,
                                          bool wholeLevel = false)
{
    return DemoPrints::command(handler, [=](QDialog &dialog) {
        auto &d = dynamic_cast<TSC_Diag51 &>(dialog);
        ASSERT_TRUE(Data1->Divs2.locate(QStringLiteral("Niv"), niv));
        // The class is located even for a whole level, so cls must name an existing class of niv
        // in both uses: the fourth level's list passes class 1.
        ASSERT_TRUE(Data1->Classes2.locate(QStringLiteral("Niv;NumClass"), {niv, cls}));
        (wholeLevel ? d.Nivs : d.Classes)->click();
        QRadioButton *terms[] = {d.Trim1, d.Trim2, d.Trim3};
        terms[term - 1]->setChecked(true);
        d.MINdex->setChecked(true);
        d.BitBtn1->click();
    });
}

// Every line of the year's statement by subject prints its pupil's decision whole.
std::function<void(const Previews &)> decisionsOf(int niv, int cls)
{
    return [=](const Previews &p) {
        // The reference figure is the number of pupils of the class with N_DesConsProf = 1. It
        // must be above zero, or a statement printing no decision at all would satisfy the two
        // comparisons at the end.
        const int promoted = DemoPrints::count(
            "select count(*) from Notes where Niv = :n and NumClass = :c and N_DesConsProf = 1",
            {{"n", niv}, {"c", cls}});
        ASSERT_GT(promoted, 0);
        // On two lines of its cell.
        int first = 0;
        int second = 0;
        // Each line of the cell is a text of its own and count() matches whole texts, so the
        // halves are counted apart. With 25 promoted, 25 of each are expected; a cell that lost
        // its second line would leave the second total short.
        for (const QStringList &page : p[0]) {
            first += page.count(u("ينتقل إلى"));
            second += page.count(u("المستوى الأعلى"));
        }
        EXPECT_EQ(first, promoted);
        EXPECT_EQ(second, promoted);
    };
}

int pupilsOf(const char *condition)
{
    // The temporary byte array lives until the end of this full expression, so the pointer stays
    // valid throughout the call. The condition is pasted into the SQL as it stands and must be a
    // complete where clause.
    return DemoPrints::count(
        (QStringLiteral("select count(*) from Eleves where ") + u(condition)).toUtf8().constData());
}

// Every class of the school, and a level row per level.
void levelRows(const Previews &p)
{
    // The texts of all pages are pooled first, because the rows may be spread over several pages
    // and the totals concern the whole document.
    QStringList all;
    for (const QStringList &page : p[0])
        all << page;
    EXPECT_EQ(all.count(u("م.المستوى")),
              DemoPrints::count("select count(distinct Niv) from Classes"));
    // A class name such as 2.م.3 holds the letter between two dots. The level row's caption starts
    // with that letter, with no dot before it, so it is not counted as a class.
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const QString &t) { return t.contains(u(".م.")); }),
              DemoPrints::count("select count(*) from Classes"));
}

// The table is built during static initialisation, before the application's data and windows
// exist. The helpers therefore capture plain values only, and leave access to Data1, Main1 and the
// dialogs to the functions they return.
const Document documents[] = {
    {"ReportCardsTerm1", reportCards(2, 3, 1), {u("كشف نتائج التقويم للفصل الأول")},
     cardsOf(2, 3, 1)},
    {"ReportCardsYear", reportCards(4, 1, 3), {u("كشف نتائج التقويم للفصل الثالث")},
     cardsOf(4, 1, 3)},
    {"ReportCardsYearFirstLevel", reportCards(1, 1, 3), {u("كشف نتائج التقويم للفصل الثالث")},
     cardsOf(1, 1, 3)},
    {"EvaluationBySubject", DemoPrints::command("Statis02Click", [](QDialog &dialog) {
         auto &d = dynamic_cast<TSC_Diag91 &>(dialog);
         d.Periode[0]->setChecked(true);
         d.BitBtn1->click();
     }),
     {u("جدول تقييم النتائج"), u("للفصل الأول")}},
    {"EvaluationOfAClass", DemoPrints::command("Statis03Click", [](QDialog &dialog) {
         auto &d = dynamic_cast<TSC_Diag101 &>(dialog);
         // This dialog is driven by Main1's own datasets, not Data1's. The level is located before
         // the class number, so that 3 means the class printed as 2.م.3.
         ASSERT_TRUE(Main1->Divs.locate(QStringLiteral("Niv"), 2));
         ASSERT_TRUE(Main1->Classes.locate(QStringLiteral("NumClass"), 3));
         d.Periode[3]->setChecked(true);
         d.BitBtn1->click();
     }),
     {u("جدول تقييم النتائج"), u("السنوية"), u("2.م.3")}},
    {"LevelAveragesTerm1", DemoPrints::command("N37Click"),
     {u("معدلات الأقسام حسب المواد"), u("الفصل الأول")}, levelRows},
    {"LevelAveragesTerm2", DemoPrints::command("N38Click"), {u("الفصل الثاني")}, levelRows},
    {"LevelAveragesTerm3", DemoPrints::command("N39Click"), {u("الفصل الثالث")}, levelRows},
    {"LevelAveragesYear", DemoPrints::command("N40Click"), {u("المعدل العام")}, levelRows},
    {"ResultsTerm1", DemoPrints::command("N8Click"),
     {u("جدول إحصاء النتائج المدرسية"), u("الفصل الأول")}},
    {"ResultsTerm2", DemoPrints::command("N18Click"), {u("الفصل الثاني")}},
    {"ResultsTerm3", DemoPrints::command("N20Click"), {u("الفصل الثالث")}},
    {"ProgressOfAClass", evolution("N81Click", 2, 3), {u("تطور معدلات التلاميذ"), u("2.م.3")}},
    {"ProgressOfALevel", evolution("N83Click", 2, 0), {u("تطور معدلات التلاميذ"), u("2 متوسط")}},
    {"CertificateOfAClass", evolution("N84Click", 4, 2),
     {u("مقارنة المعدل السنوي مع معدل ش.ت.م"), u("4.م.2")}},
    {"CertificateOfTheLevel", DemoPrints::command("N88Click"),
     {u("مقارنة المعدل السنوي مع معدل ش.ت.م"), u("4 متوسط")}},
    // Level 1's ten classes, their totals, the pie and the signature on one page.
    {"FirstYears", firstYears("Statis11Click", 2),
     {u("تطور نتائج السنة 1 متوسط"), u("الفصل الثاني")},
     [](const Previews &p) {
         ASSERT_EQ(p[0].size(), 1);
         // A missing or non-numeric total becomes 0 through value(0) and toInt(), which then
         // differs from the number of first-level pupils.
         EXPECT_EQ(DemoPrints::after(p[0][0], u("المجموع"), 1).value(0).toInt(),
                   pupilsOf("Niv = 1"));
     }},
    // A page per level, the signature on the last.
    {"Repeaters", firstYears("Statis12Click", 2), {u("تطور نتائج التلاميذ المعيدين")},
     [](const Previews &p) { EXPECT_EQ(p[0].size(), 4); }},
    {"ClassIntake", DemoPrints::command("Statis13Click"), {u("معدلات الأقسام")}},
    {"ByAdmissionAverage", DemoPrints::command("N115Click"), {u("قائمة التلاميذ"), u("1.م.1")},
     [](const Previews &p) { EXPECT_EQ(DemoPrints::codes(p[0]), pupilsOf("Niv = 1")); }},
    {"ByTransferAverage", DemoPrints::command("N116Click"), {u("قائمة التلاميذ")},
     [](const Previews &p) { EXPECT_EQ(DemoPrints::codes(p[0]), pupilsOf("Niv > 1")); }},
    {"FirstYearsBySchool", DemoPrints::command("N117Click", [](QDialog &dialog) {
         // The school chosen here and the DernierEts = 1 in the count below must stay the same
         // number, or the codes printed would be compared with another school's pupils.
         ASSERT_TRUE(Data1->Ecoles.locate(QStringLiteral("Num"), 1));
         dynamic_cast<TSC_Diag361 &>(dialog).BitBtn1->click();
     }),
     {u("مقارنة نتائج السنة 1م مع معدل القبول")},
     [](const Previews &p) {
         EXPECT_EQ(DemoPrints::codes(p[0]), pupilsOf("Niv = 1 and DernierEts = 1"));
     }},
    // The whole first level against the admission average.
    {"FirstYearsByClass", DemoPrints::command("N16Click", [](QDialog &dialog) {
         auto &d = dynamic_cast<TSC_Diag51 &>(dialog);
         // click() emits the clicked signal, as a user's press does, whereas setChecked() would
         // emit only toggled; a handler tied to the click would not run.
         d.Nivs->click();
         d.BitBtn1->click();
     }),
     {u("مقارنة نتائج السنة 1م مع معدل القبول")},
     [](const Previews &p) { EXPECT_EQ(DemoPrints::codes(p[0]), pupilsOf("Niv = 1")); }},
    // A line per class of the fourth level, and their sum; with ten classes the charts go on
    // to a second page, which repeats the headings.
    {"Orientation", DemoPrints::command("Statis10Click"), {u("المجموع"), u("رغبة التلميذ")},
     [](const Previews &p) {
         // Only the first page is read: the headings repeated on the second would otherwise be met
         // twice.
         const QStringList &page = p[0].first();
         const int classes = DemoPrints::count("select count(*) from Classes where Niv = 4");
         ASSERT_GT(classes, 0);
         EXPECT_EQ(std::count_if(page.begin(), page.end(),
                                 [](const QString &t) { return t.startsWith(u("4.م.")); }),
                   classes);
         // The repeaters' table: every pupil of the level is enrolled, repeater or not.
         const QStringList enrolled = DemoPrints::after(page, u("المسجلون"), 3);
         // The three figures are two groups and their total, for instance 30, 270 and 300. The
         // total is compared with the database and the groups with the total, so a wrong split
         // shows even when the total is right.
         ASSERT_EQ(enrolled.size(), 3);
         EXPECT_EQ(enrolled[2].toInt(), pupilsOf("Niv = 4"));
         EXPECT_EQ(enrolled[0].toInt() + enrolled[1].toInt(), enrolled[2].toInt());
     },
     1, false},
    {"HonoursList", honours(2, 3, &TSC_Diag71::Liste1), {}},
    {"HonoursCertificates", honours(2, 3, &TSC_Diag71::Liste2), {}},
    {"HonoursPhotographs", honours(2, 3, &TSC_Diag71::Liste3), {}},
    {"BestPupils", honours(3, 2, &TSC_Diag71::Liste1, true), {}},
    {"NoDistinction", DemoPrints::command("uhrfdk1Click", [](QDialog &dialog) {
         auto &d = dynamic_cast<TSC_Diag771 &>(dialog);
         ASSERT_TRUE(Data1->Divs2.locate(QStringLiteral("Niv"), 1));
         d.Radio1->setChecked(true);
         d.Trim1->setChecked(true);
         d.SCButton1->click();
     }),
     {}},
    {"AveragesBySubjectA4", averages<TSC_Diag211>("A41Click", 2, 1, 0), {}},
    {"AveragesBySubjectA4Year", averages<TSC_Diag211>("A41Click", 1, 1, 3),
     {u("القرار النهائي"), u("1.م.1")}, decisionsOf(1, 1)},
    {"AveragesBySubjectA4YearFourth", averages<TSC_Diag211>("A41Click", 4, 5, 3),
     {u("القرار النهائي"), u("4.م.5")}},
    {"AveragesBySubjectA3", averages<TSC_Diag201>("MoyeneMatiererClick", 3, 2, 3), {}},
    {"AveragesBySubjectA3Year", averages<TSC_Diag201>("MoyeneMatiererClick", 1, 1, 3),
     {u("القرار النهائي"), u("1.م.1")}},
    {"ListByTermAverage", averageList("parmtrimClick", 1, 1, 3), {}},
    {"ListByGeneralAverage", averageList("parMAnneeClick", 1, 1, 3), {}},
    {"ListByGeneralAverageOfALevel", averageList("parMAnneeClick", 4, 1, 3, true), {}},
    {"AnnualAveragesStatement", averageList("moyeneElevesClick", 1, 1, 3), {}},
    {"ResultsRegister", averageList("registreResultasClick", 4, 5, 3),
     {u("سجل النتائج المدرسية")}},
    {"ResultsRegisterFirstYear", averageList("registreResultasClick", 1, 1, 3),
     {u("سجل النتائج المدرسية")}},
    {"ListByFirstTerms", averageList("N1221Click", 1, 1, 2), {}},
    {"CertificateComparison", averages<TSC_Diag201>("tab1Click", 4, 1, 3, true), {}},
};

} // namespace

// Each row of the table becomes a test of its own, so a new document needs only a new row.
INSTANTIATE_TEST_SUITE_P(Grades, DemoPrints, testing::ValuesIn(documents),
                         [](const testing::TestParamInfo<Document> &info) {
                             // The row's name becomes part of the test's name, so it must be
                             // unique in the table and made of plain letters and digits, as
                             // GoogleTest rejects duplicates and characters such as spaces.
                             return std::string(info.param.name);
                         });
