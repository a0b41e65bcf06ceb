// The averages-by-subject statement of a class and the annual averages against the
// certificate marks, with figures worked out by hand for a small school.
#include "data/Data1.h"
#include "grades/SC_Diag201.h"
#include "grades/SC_Diag211.h"
#include "grades/SubjectAverages.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "platform/report/Fit.h"
#include "platform/report/Measure.h"
#include "platform/report/Output.h"
#include "tests/grades/GradesTest.h"
#include "tests/grades/PrintedRanks.h"

#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace {

class SubjectAveragesTest : public GradesTest
{
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        school->addLevel(2, 3, {{"Label", u("ثانية")}});
        for (int c = 1; c <= 3; ++c)
            school->addClass(2, c);
        school->addLevel(4, 1, {{"Label", u("رابعة")}});
        school->addClass(4, 1);
    }

    QString pupil(int niv, int cls, const char *nom, const char *prenom, bool exempt = false)
    {
        return school->addPupil({{"Niv", niv}, {"NumClass", cls}, {"Nom", u(nom)},
                                 {"Prenom", u(prenom)},
                                 {"Disponse", exempt ? u("نعم") : u("لا")}});
    }

    // Class 2.م.3: three pupils, the second exempt from physical education; one pupil of
    // 2.م.1 with high marks that the statement of 2.م.3 must not count.
    void secondLevelClass()
    {
        const QString a = pupil(2, 3, "بلقاسم", "أمين");
        const QString b = pupil(2, 3, "جابر", "سليم", true);
        const QString c = pupil(2, 3, "عمر", "ياسين");
        const QString d = pupil(2, 1, "داود", "كريم");
        school->addGradeLine(a, 10, {{"M1", 12.5}, {"MA", 13}, {"P", 2}});
        school->addGradeLine(a, 40, {{"M1", 10}, {"MA", 11}, {"P", 1}});
        school->addGradeLine(a, 100, {{"M1", 14}, {"MA", 15}, {"Coof1", 1}, {"Coof3", 1}});
        school->addGradeLine(b, 10, {{"M1", 9.75}, {"MA", 9}, {"P", 3}});
        school->addGradeLine(b, 40, {{"M1", 8}, {"MA", 9.5}, {"P", 2}});
        // Exempt all year, his line still holding its coefficient as older data may.
        school->addGradeLine(b, 100, {{"M1", 0}, {"MA", 0}, {"Coof1", 1}, {"Coof2", 1},
                                      {"Coof3", 1}, {"N_Obs1", 101}, {"N_Obs2", 101},
                                      {"N_Obs3", 101}});
        school->addGradeLine(c, 10, {{"M1", 16}, {"MA", 15.5}, {"P", 1}});
        school->addGradeLine(c, 100, {{"M1", 13}, {"MA", 12}, {"Coof1", 1}, {"Coof3", 1}});
        school->addGradeLine(d, 10, {{"M1", 18}, {"MA", 18}});
        school->addResultsSheet(a, {{"M1", 11.25}, {"PosT1", 1}, {"N_Ijaza1", 4}, {"MA", 12},
                                    {"PosT", 1}, {"N_DesConsProf", 1}});
        school->addResultsSheet(b, {{"M1", 10}, {"PosT1", 2}, {"N_Ijaza1", 3}, {"MA", 9.5},
                                    {"PosT", 3}, {"N_DesConsProf", 2}});
        school->addResultsSheet(c, {{"M1", 9.5}, {"PosT1", 3}, {"N_Ijaza1", 3}, {"MA", 11},
                                    {"PosT", 2}, {"N_DesConsProf", 1}});
        school->addResultsSheet(d, {{"M1", 17}, {"MA", 17}});
    }

    static void chooseClass(int niv, int cls)
    {
        ASSERT_TRUE(Data1->Divs.locate(u("Niv"), niv));
        ASSERT_TRUE(Data1->classes.locate(u("NumClass"), cls));
    }

    // The pages of the statement of a class printed through a menu command's dialog.
    QList<QStringList> statement(const char *handler, int niv, int cls, int period,
                                 bool byCode = false)
    {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [=](QDialog &dialog) {
            auto &d = dynamic_cast<TSC_Diag201 &>(dialog);
            chooseClass(niv, cls);
            d.Periode[period]->setChecked(true);
            (byCode ? d.ParCode : d.Alpha)->setChecked(true);
            d.BitBtn1->click();
        });
        script.answerPreview();
        shell::mainCommands()->run(u(handler));
        EXPECT_EQ(script.remaining(), 0);
        for (const ui::Request &r : script.requests()) {
            if (r.kind == ui::Request::Kind::Preview)
                return r.pages;
        }
        return {};
    }

    // The same statement as laid out, read by column.
    printed::Rows laidOut(const char *handler, int niv, int cls, int period,
                          const QStringList &headings)
    {
        report::PreviewRecorder recorder;
        statement(handler, niv, cls, period);
        if (recorder.previews().isEmpty())
            return {};
        return printed::statement(recorder.previews().first(), headings);
    }

    // The n texts that follow a text on a page.
    static QStringList after(const QStringList &page, const QString &text, int n)
    {
        const int at = page.indexOf(text);
        if (at < 0)
            return {u("<missing: ") + text + u(">")};
        return page.mid(at + 1, n);
    }

    static QStringList list(std::initializer_list<const char *> texts)
    {
        QStringList l;
        for (const char *t : texts)
            l.append(u(t));
        return l;
    }

    QString decision(int num)
    {
        return school->value(u("Decision"), u("Label"), {{"Num", num}}).toString();
    }
    QString distinction(int num)
    {
        return school->value(u("Titres"), u("Label"), {{"Num", num}}).toString();
    }
};

// The first term of 2.م.3 chosen out of three classes ("Niv=2and NumClass=3"): counts at 10
// and above (10.00 counts), percentages over the class's three sheets, class averages, the
// physical-education average weighted by the coefficients so that the exempt pupil is out.
TEST_F(SubjectAveragesTest, FirstTermStatementOfOneClass)
{
    secondLevelClass();
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    const QList<QStringList> pages = statement("MoyeneMatiererClick", 2, 3, 0);
    ASSERT_EQ(pages.size(), 1);
    const QStringList &page = pages[0];
    EXPECT_TRUE(page.contains(u("كشف المعدلات حسب المادة للفصل الأول")));
    EXPECT_TRUE(page.contains(u("الإجازة")));
    EXPECT_FALSE(page.contains(u("داود  كريم")));

    EXPECT_EQ(after(page, u("عـدد التلاميـذ الحاصلين فـوق 10 :"), 15),
              list({"2", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0", "2", "0", "0", "2"}));
    EXPECT_EQ(after(page, u("النسبـــــــــة :"), 15),
              list({"66.67%", "0.00%", "0.00%", "33.33%", "0.00%", "0.00%", "0.00%", "0.00%",
                    "0.00%", "0.00%", "0.00%", "66.67%", "0.00%", "0.00%", "66.67%"}));
    // Mathematics (12.50 + 9.75 + 16) / 3, Arabic without the pupil who has no line,
    // physical education (14 + 13) / (1 + 1), the general (11.25 + 10 + 9.5) / 3.
    EXPECT_EQ(after(page, u("معــدل القســم :"), 4), list({"12.75", "9.00", "13.50", "10.25"}));

    // Pupils by name; the exempt pupil's physical education reads "معفي(ة)". The ranks are
    // those of the first term's averages (physical education ranked too).
    EXPECT_EQ(after(page, u("بلقاسم  أمين"), 9),
              QStringList({u("12.50"), u("2"), u("10.00"), u("1"), u("14.00"), u("1"),
                           u("11.25"), u("1"), distinction(4)}));
    EXPECT_EQ(after(page, u("جابر  سليم"), 8),
              QStringList({u("09.75"), u("3"), u("08.00"), u("2"), u("معفي(ة)"), u("10.00"),
                           u("2"), distinction(3)}));
    EXPECT_EQ(page.count(u("معفي(ة)")), 1);
    EXPECT_EQ(page.indexOf(u("01")) < page.indexOf(u("بلقاسم  أمين")), true);
}

// The year: yearly averages, the physical-education yearly average over the third term's
// coefficients, "القرار النهائي" with the decisions.
TEST_F(SubjectAveragesTest, YearlyStatementPrintsTheDecisions)
{
    secondLevelClass();
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    const QList<QStringList> pages = statement("MoyeneMatiererClick", 2, 3, 3);
    ASSERT_EQ(pages.size(), 1);
    const QStringList &page = pages[0];
    EXPECT_TRUE(page.contains(u("كشف المعدلات حسب المادة المعدل السنوي")));
    EXPECT_TRUE(page.contains(u("القرار النهائي")));
    EXPECT_FALSE(page.contains(u("الإجازة")));
    EXPECT_EQ(after(page, u("عـدد التلاميـذ الحاصلين فـوق 10 :"), 15),
              list({"2", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0", "2", "0", "0", "2"}));
    // (13 + 9 + 15.5) / 3, (11 + 9.5) / 2, (15 + 12) / 2, (12 + 9.5 + 11) / 3.
    EXPECT_EQ(after(page, u("معــدل القســم :"), 4), list({"12.50", "10.25", "13.50", "10.83"}));
    // The year's ranks: physical education 15, 0 (exempt), 12.
    EXPECT_EQ(after(page, u("عمر  ياسين"), 7),
              QStringList({u("15.50"), u("1"), u("12.00"), u("2"), u("11.00"), u("2"),
                           decision(1)}));
    EXPECT_EQ(after(page, u("جابر  سليم"), 8).last(), decision(2));
}

// The A4 statement: shorter headings, no rank for physical education nor class rank.
TEST_F(SubjectAveragesTest, FourSizeStatementHasNoPhysicalEducationRank)
{
    secondLevelClass();
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    const QList<QStringList> pages = statement("A41Click", 2, 3, 0);
    ASSERT_EQ(pages.size(), 1);
    const QStringList &page = pages[0];
    EXPECT_TRUE(page.contains(u("ت. إسلامية")));
    EXPECT_FALSE(page.contains(u("تربية إسلامية")));
    EXPECT_EQ(after(page, u("بلقاسم  أمين"), 7),
              QStringList({u("12.50"), u("2"), u("10.00"), u("1"), u("14.00"), u("11.25"),
                           distinction(4)}));
    EXPECT_EQ(after(page, u("معــدل القســم :"), 4), list({"12.75", "9.00", "13.50", "10.25"}));
}

// Each period prints the ranks of its own averages, whatever the stored P holds (here the
// second term's): equal to two decimals they share a rank, an empty average has none, nor
// has any line of a term the class never had (the third); Amazigh is never ranked.
TEST_F(SubjectAveragesTest, EachPeriodPrintsItsOwnSubjectRanks)
{
    const QString p1 = pupil(2, 2, "حمزة", "علي");
    const QString p2 = pupil(2, 2, "خالد", "عمر");
    const QString p3 = pupil(2, 2, "رشيد", "نور");
    const QString other = pupil(2, 1, "داود", "كريم");
    school->addGradeLine(p1, 10, {{"M1", 14}, {"M2", 9}, {"MA", 11.5}, {"P", 2}});
    school->addGradeLine(p2, 10, {{"M1", 12.004}, {"M2", 16}, {"MA", 11.5}, {"P", 1}});
    school->addGradeLine(p3, 10, {{"M1", 12}, {"MA", 10}, {"P", 3}});
    school->addGradeLine(other, 10, {{"M1", 19}, {"M2", 19}, {"MA", 19}, {"P", 1}});
    school->addGradeLine(p1, 120, {{"M1", 15}, {"P", 5}});
    school->addGradeLine(p2, 120, {{"M1", 11}, {"P", 6}});
    for (const QString &mat : {p1, p2, p3, other})
        school->addResultsSheet(mat);
    ASSERT_EQ(login(), ui::ModalResult::Ok);

    using Cells = std::array<printed::Cell, 3>; // mathematics of p1, p2, p3
    const struct
    {
        int period;
        Cells mathematics;
        printed::Cell amazigh; // of p1
    } cases[] = {
        {0, {{{u("14.00"), u("1")}, {u("12.00"), u("2")}, {u("12.00"), u("2")}}}, {u("15.00"), {}}},
        {1, {{{u("09.00"), u("2")}, {u("16.00"), u("1")}, {}}}, {}},
        {2, {{{}, {}, {}}}, {}},
        {3, {{{u("11.50"), u("1")}, {u("11.50"), u("1")}, {u("10.00"), u("3")}}}, {}},
    };
    const QStringList names = {u("حمزة  علي"), u("خالد  عمر"), u("رشيد  نور")};
    for (const char *handler : {"MoyeneMatiererClick", "A41Click"}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(u(handler)).arg(c.period).toStdString());
            const printed::Rows rows =
                laidOut(handler, 2, 2, c.period, {u("ريضيات"), u("ل.أمازيغية")});
            ASSERT_EQ(rows.size(), 3);
            for (int i = 0; i < 3; ++i) {
                ASSERT_TRUE(rows.contains(names[i])) << names[i].toStdString();
                const printed::Cell cell = rows[names[i]].value(u("ريضيات"));
                EXPECT_EQ(cell.average, c.mathematics[i].average) << i;
                EXPECT_EQ(cell.rank, c.mathematics[i].rank) << i;
            }
            const printed::Cell amazigh = rows[names[0]].value(u("ل.أمازيغية"));
            EXPECT_EQ(amazigh.average, c.amazigh.average);
            EXPECT_EQ(amazigh.rank, c.amazigh.rank);
        }
    }
}

// The last column prints each decision of the year and each distinction of a term whole, on
// A4 as on A3: the letters of its lines, where the painter draws them, stay inside the cell
// (its width less the padding the painter clips at, the height of the pupil's line), and the
// lines read the label back. Nothing else of the page is cut either: all seven pass, and the
// general column prints "100.00%".
TEST_F(SubjectAveragesTest, LastColumnPrintsEveryDecisionAndDistinctionWithinItsCell)
{
    // One pupil per decision (1 to 5) and per distinction (1 to 7), by code in that order.
    QStringList decisions;
    QStringList distinctions;
    for (int i = 1; i <= 7; ++i) {
        const QString mat = school->addPupil({{"Niv", 2}, {"NumClass", 2}, {"Nom", u("تلميذ")},
                                              {"Prenom", u("رقم ") + QString::number(i)}});
        school->addGradeLine(mat, 10, {{"M1", 10 + i}, {"MA", 10 + i}});
        school->addResultsSheet(mat, {{"M1", 10 + i}, {"MA", 10 + i}, {"N_Ijaza1", i},
                                      {"N_DesConsProf", i <= 5 ? i : 0}});
        decisions << (i <= 5 ? decision(i) : QString());
        distinctions << distinction(i);
    }
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ASSERT_EQ(decisions[0], u("ينتقل إلى المستوى الأعلى"));
    for (const char *handler : {"A41Click", "MoyeneMatiererClick"}) {
        for (const int period : {3, 0}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(u(handler)).arg(period).toStdString());
            report::PreviewRecorder recorder;
            ui::ScriptedInteraction script;
            script.answerModal(ui::ModalResult::Cancel, [=](QDialog &dialog) {
                auto &d = dynamic_cast<TSC_Diag201 &>(dialog);
                chooseClass(2, 2);
                d.Periode[period]->setChecked(true);
                d.ParCode->setChecked(true);
                d.BitBtn1->click();
            });
            script.answerPreview();
            shell::mainCommands()->run(u(handler));
            ASSERT_EQ(recorder.previews().size(), 1);
            ASSERT_EQ(recorder.previews()[0].size(), 1);
            const report::Page &page = recorder.previews()[0][0];
            const QString heading = period == 3 ? u("القرار النهائي") : u("الإجازة");
            const report::PageItem *head = nullptr;
            for (const report::PageItem &item : page.items) {
                if (item.kind == report::PageItem::Kind::Text && item.text == heading)
                    head = &item;
            }
            ASSERT_NE(head, nullptr);
            const qreal padding = report::textPaddingMm(head->rect.width());
            const qreal left = head->rect.left() + padding - 0.1;
            const qreal right = head->rect.right() - padding + 0.1;
            const QStringList &labels = period == 3 ? decisions : distinctions;
            for (int row = 1; row <= 7; ++row) {
                SCOPED_TRACE(row);
                // The pupil's line: the cell of its running number.
                const report::PageItem *number = nullptr;
                for (const report::PageItem &item : page.items) {
                    if (item.kind == report::PageItem::Kind::Text
                        && item.text == QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'))
                        && item.rect.top() > head->rect.bottom() - 0.01)
                        number = &item;
                }
                ASSERT_NE(number, nullptr);
                QStringList lines;
                for (const report::PageItem &item : page.items) {
                    const QPointF centre = item.rect.center();
                    if (item.kind != report::PageItem::Kind::Text || centre.x() < head->rect.left()
                        || centre.x() > head->rect.right() || centre.y() < number->rect.top()
                        || centre.y() > number->rect.bottom())
                        continue;
                    lines << item.text;
                    const QRectF ink = report::inkRect(item);
                    EXPECT_GE(ink.left(), left) << item.text.toStdString();
                    EXPECT_LE(ink.right(), right) << item.text.toStdString();
                    EXPECT_GE(ink.top(), number->rect.top() - 0.1) << item.text.toStdString();
                    EXPECT_LE(ink.bottom(), number->rect.bottom() + 0.1)
                        << item.text.toStdString();
                }
                EXPECT_EQ(lines.join(QLatin1Char(' ')), labels[row - 1]);
            }
            QStringList misfits;
            for (const report::Misfit &m : report::misfits(page))
                misfits << m.describe(page);
            EXPECT_TRUE(misfits.isEmpty()) << misfits.join(u("\n")).toStdString();
        }
    }
}

// A second statement from the same dialog gives what a fresh dialog gives, and the class
// list comes back unfiltered on the class the user chose.
TEST_F(SubjectAveragesTest, SecondStatementFromTheSameDialogMatchesAFreshOne)
{
    secondLevelClass();
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    const QList<QStringList> fresh = statement("MoyeneMatiererClick", 2, 3, 0);

    QList<QList<QStringList>> runs;
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &d = dynamic_cast<TSC_Diag201 &>(dialog);
        chooseClass(2, 1);
        d.Periode[3]->setChecked(true);
        d.BitBtn1->click();
        EXPECT_EQ(Data1->classes.recordCount(), 3);
        EXPECT_EQ(Data1->classes.field(u("NumClass")).asInteger(), 1);
        EXPECT_TRUE(Data1->classes.filter().isEmpty());
        chooseClass(2, 3);
        d.Periode[0]->setChecked(true);
        d.BitBtn1->click();
    });
    script.answerPreview();
    script.answerPreview();
    shell::mainCommands()->run(u("MoyeneMatiererClick"));
    ASSERT_EQ(script.requests().size(), 3);
    EXPECT_EQ(script.requests()[2].pages, fresh);
    EXPECT_TRUE(Data1->eleves.filter() == Data1->FiltreEleves);
}

// Every menu entry of these prints opens its dialog.
TEST_F(SubjectAveragesTest, MenuEntriesAreWired)
{
    for (const char *handler :
         {"A41Click", "MoyeneMatiererClick", "tab1Click", "Statis02Click", "Statis03Click"})
        EXPECT_TRUE(shell::isWired(u(handler))) << handler;
}

// The period follows the month: September the third term, 1 October the first.
TEST_F(SubjectAveragesTest, PeriodFollowsTheMonth)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    const struct
    {
        QDate day;
        int period;
    } cases[] = {{QDate(2024, 9, 30), 2}, {QDate(2024, 10, 1), 0}, {QDate(2025, 1, 5), 1},
                 {QDate(2025, 3, 31), 1}, {QDate(2025, 4, 1), 2}, {QDate(2024, 12, 31), 0}};
    for (const auto &c : cases) {
        shell::setToday(c.day);
        TSC_Diag201 dialog;
        EXPECT_EQ(dialog.period(), c.period) << c.day.toString().toStdString();
    }
    shell::setToday(QDate());
}

// A class without results sheets prints zero counts and no percentages.
TEST_F(SubjectAveragesTest, ClassWithoutSheetsPrintsZeroCounts)
{
    pupil(2, 2, "حسان", "نبيل");
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    const QList<QStringList> pages = statement("MoyeneMatiererClick", 2, 2, 1);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(after(pages[0], u("عـدد التلاميـذ الحاصلين فـوق 10 :"), 15),
              QStringList(15, u("0")));
    EXPECT_FALSE(pages[0].join(u("|")).contains(u("%")));
}

} // namespace
