// The fourth-year lists and the wish cards printed from the demo school.
#include "tests/demo-prints/DemoPrintsTest.h"

#include "data/Data1.h"
#include "grades/SC_Diag11.h"
#include "orientation/ElevOrio1.h"
#include "platform/ui/DbGrid.h"
#include "pupils/SC_Diag301.h"
#include "shell/Main1_commands.h"

#include <QDir>

#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>

#include <algorithm>

namespace {

// Runs the fourth-year print commands and compares the captured previews with SQL counts, numbers
// of pages and the order of averages. Rows of the documents table use either DemoPrints::command,
// with a dialog step where one is needed, or wishCardsFromTheWindow, which queues its own answers.
// The dialog steps work on the shared Data1 tables: the class must be located before the print
// button is clicked, and it must be the class that the row's check counts.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

int fourthYears()
{
    return DemoPrints::count("select count(*) from Notes where Niv = 4");
}

// The last average of each line (the line: a code and what follows up to the next one), in the
// order printed: it never rises.
void decreasing(const Previews &p)
{
    static const QRegularExpression code(QStringLiteral("^\\d\\d/\\d{4}$"));
    QList<double> values;
    for (const QStringList &page : p[0]) {
        // Stands for a line without an average. It sorts below real averages, so such a line
        // passes at the end of the list but fails the order check if an average follows it.
        double last = -1;
        bool inLine = false;
        for (const QString &text : page) {
            // A code closes the line before it and opens a new one. From "12/0345", "14.50",
            // "13.20", "12/0346" the value kept for the first line is 13.20.
            if (code.match(text).hasMatch()) {
                if (inLine)
                    values << last;
                inLine = true;
                last = -1;
            } else if (inLine && text.contains(QLatin1Char('.'))) {
                // A class label such as "4.م.2" also has a point, but it does not convert and
                // leaves the last average as it was.
                bool ok = false;
                const double v = text.toDouble(&ok);
                if (ok)
                    last = v;
            }
        }
        // The last line of a page has no following code to close it, so it is stored here.
        if (inLine)
            values << last;
    }
    EXPECT_EQ(values.size(), fourthYears());
    // Equal averages are allowed. The index starts at 1 because each value is compared with the
    // one before it.
    for (qsizetype i = 1; i < values.size(); ++i)
        EXPECT_LE(values[i], values[i - 1]) << "line " << i + 1;
}

// The orientation window on a class of the fourth year (kept as a picture beside the PDFs when
// VK_DEMO_PRINTS names a folder), then the wish cards of that class printed from it.
void wishCardsFromTheWindow(ui::ScriptedInteraction &script)
{
    // The answers are queued in the order the dialogs open, before run starts the command. The
    // click on SpeedButton4 happens inside this first answer, so the next one is used while the
    // window is still being handled.
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &w = dynamic_cast<TElevOrio1 &>(dialog);
        // A failed ASSERT leaves only this lambda, so nothing is printed for a wrong class.
        ASSERT_TRUE(Data1->Classes2.locate(QStringLiteral("Niv;NumClass"), {4, 2}));
        EXPECT_FALSE(w.DBGrid3->cellText(0, TElevOrio1::FinalChoiceColumn).isEmpty());
        const QString keep = qEnvironmentVariable("VK_DEMO_PRINTS");
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            w.show();
            w.grab().save(QDir(keep).filePath(QStringLiteral("OrientationWindow.png")));
            w.hide();
        }
        w.SpeedButton4->click();
    });
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &d = dynamic_cast<TSC_Diag11 &>(dialog);
        d.Classe->setChecked(true);
        d.BitBtn1->click();
    });
    script.answerPreview();
    shell::mainCommands()->run(QStringLiteral("bem04Click"));
}

// Counts Eleves, where fourthYears counts Notes; the two differ if a pupil has no Notes row.
int candidates()
{
    return DemoPrints::count("select count(*) from Eleves where Niv = 4");
}

// The integers printed after the figures table's title: Q1..Q12 in order.
QList<int> figuresOf(const QStringList &page)
{
    QList<int> out;
    const qsizetype table = page.indexOf(u("الإحصائيات الإجمالية للمؤسسة"));
    // When the title is absent, indexOf gives -1 and the loop is skipped, so the caller sees an
    // empty list instead of numbers from elsewhere on the page.
    for (qsizetype i = table + 1; table >= 0 && i < page.size(); ++i) {
        bool ok = false;
        const int n = page[i].toInt(&ok);
        if (ok)
            out << n;
    }
    return out;
}

// The figures page counts every candidate; the certified list has a line (its birth date)
// for each.
void candidateList(const Previews &p)
{
    ASSERT_EQ(p[0].size(), 1);
    const QList<int> figures = figuresOf(p[0][0]);
    // Stops here if a figure is absent or extra, since the indexes below would then be out of
    // range or point at the wrong figure.
    ASSERT_EQ(figures.size(), 12);
    EXPECT_EQ(figures[2], candidates());
    EXPECT_LE(figures[0] + figures[1], figures[2]);
    // Accepts a full date or a year alone, followed by a space or the end: "2010/05/17" and "2010"
    // match, "2010/05" and "12/0345" do not.
    static const QRegularExpression birth(QStringLiteral("^\\d{4}(/\\d\\d/\\d\\d)?( |$)"));
    int lines = 0;
    for (const QStringList &page : p[1])
        lines += int(std::count_if(page.begin(), page.end(), [](const QString &text) {
            return birth.match(text).hasMatch();
        }));
    EXPECT_EQ(lines, candidates());
}

const Document documents[] = {
    {"ExamCandidatesA4", DemoPrints::command("A43Click", {}, 2),
     {u("الديوان الوطني للإمتحانات و المسابقات"), u("الإحصائيات الإجمالية للمؤسسة")},
     candidateList, 2},
    {"ExamCandidatesA3", DemoPrints::command("A33Click", {}, 2),
     {u("الفنية والتشكيلية أو الموسيقية"), u("الإحصائيات الإجمالية للمؤسسة")}, candidateList,
     2},
    {"ExamCandidatesByLanguage", DemoPrints::command("ListeBEFparLangueClick"),
     {u("وزارة التربية الوطنية"), u("رمز التلميذ"), u("العلامة")},
     [](const Previews &p) { EXPECT_EQ(DemoPrints::codes(p[0]), candidates()); }},
    {"FourthYearsByAdmissionAverage", DemoPrints::command("ParMAdmisClick"),
     {u("قائمة تلاميذ السنة الرابعة حسب معدل القبول"), u("معدل القبول")},
     [](const Previews &p) {
         EXPECT_EQ(DemoPrints::codes(p[0]), fourthYears());
         decreasing(p);
     }},
    {"PreliminaryOrientation", DemoPrints::command("PreOrioClick"),
     {u("التوجيه الأولي حسب معدل الفصلين الأول و الثاني"), u("رغبة التلميذ")},
     [](const Previews &p) {
         EXPECT_EQ(DemoPrints::codes(p[0]), fourthYears());
         decreasing(p);
     }},
    // A class of the fourth year: a card per pupil, two to a page.
    {"WishCards", DemoPrints::command("N42Click", [](QDialog &dialog) {
         auto &d = dynamic_cast<TSC_Diag301 &>(dialog);
         ASSERT_TRUE(Data1->classes.locate(QStringLiteral("Niv;NumClass"), {4, 1}));
         d.Classe->setChecked(true);
         d.BitBtn1->click();
     }),
     {u("الجمهورية الجزائرية الديمقراطية الشعبية"), u("تنبـــــــــــــه")},
     [](const Previews &p) {
         const int pupils =
             DemoPrints::count("select count(*) from Notes where Niv = 4 and NumClass = 1");
         // Rounds up for an odd class: 31 pupils give 16 pages, 30 give 15.
         EXPECT_EQ(p[0].size(), (pupils + 1) / 2);
     },
     1, false},
    {"WishCardsFromTheOrientationWindow", wishCardsFromTheWindow,
     {u("تنبـــــــــــــه"), u("4.م.2")},
     [](const Previews &p) {
         const int pupils =
             DemoPrints::count("select count(*) from Notes where Niv = 4 and NumClass = 2");
         EXPECT_EQ(p[0].size(), (pupils + 1) / 2);
     },
     1, false},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Orientation, DemoPrints, testing::ValuesIn(documents),
                         [](const testing::TestParamInfo<Document> &info) {
                             return std::string(info.param.name);
                         });
