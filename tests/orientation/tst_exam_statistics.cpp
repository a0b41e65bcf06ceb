// The five statistics of the certificate exam for a fixture fourth level, against figures
// worked out by hand, and their pages from the exam statistics menu.
#include "data/Data1.h"
#include "orientation/ExamStatistics.h"
#include "orientation/SC_Etat821.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/report/Element.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "tests/orientation/OrientationTest.h"

namespace {

namespace stats = orientation::examstats;

// A results record of the fixture: level, sex ("" none), decision, admission key, exam and
// annual averages (a negative value: empty).
struct Record
{
    int niv;
    const char *sex;
    int decision;
    double pass;
    double exam;
    double annual;
};

// Worked out by hand in the comments of each expectation below.
const Record records[] = {
    {4, "ذكر", 1, 12.00, 13.00, 12.50},  // a
    {4, "أنثى", 1, 16.00, 16.50, 14.20}, // b
    {4, "أنثى", 2, 9.00, 13.00, 9.00},   // c: a girl of 13 who repeats
    {4, "ذكر", 1, 10.50, 9.50, 11.00},   // d
    {4, "أنثى", 1, 11.99, 8.00, 10.00},  // e
    {9, "ذكر", 1, 9.80, 9.49, 13.00},    // f: the old number of the fourth year
    {4, "ذكر", 3, 8.00, 7.00, 8.00},     // g
    {4, "أنثى", 1, 14.00, 10.00, 12.00}, // h
    {3, "أنثى", 1, 15.00, 15.00, 15.00}, // i: third year, never counted
    {4, "", 0, -1, -1, -1},              // j: no sex, no decision, no averages
};

QVariant orEmpty(double v)
{
    return v < 0 ? QVariant() : QVariant(v);
}

void addRecords(testsupport::School &school, const QList<Record> &rows)
{
    for (const Record &r : rows) {
        const QString sex = QString::fromUtf8(r.sex);
        const QString mat = school.addPupil(
            {{"Niv", r.niv}, {"Sex", sex.isEmpty() ? QVariant() : QVariant(sex)}});
        school.addResultsSheet(mat, {{"N_DesConsProf", r.decision ? QVariant(r.decision)
                                                                   : QVariant()},
                                     {"PASS", orEmpty(r.pass)},
                                     {"M_BEF", orEmpty(r.exam)},
                                     {"MA", orEmpty(r.annual)}});
    }
}

// One line of a statistic as expected: its counts and shares, column by column.
struct Expected
{
    int statistic;
    int section;
    int line;
    const char *caption;
    QList<int> counts;
    QStringList shares;
};

class ExamStatisticsTest : public OrientationTest
{
protected:
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(3, 1);
        school->addLevel(4, 1);
        school->addClass(3, 1);
        school->addClass(4, 1);
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    // The page of a menu command, as previewed.
    QStringList printed(const char *command)
    {
        ui::ScriptedInteraction script;
        script.answerPreview();
        shell::mainCommands()->run(u(command));
        if (script.requests().size() != 1 || script.requests()[0].pages.size() != 1) {
            ADD_FAILURE() << command << ": " << script.requests().size() << " requests";
            return {};
        }
        return script.requests()[0].pages[0];
    }
};

TEST_F(ExamStatisticsTest, CommandsWired)
{
    for (const char *command : {"N93Click", "N94Click", "N90Click", "N96Click", "N113Click"})
        EXPECT_TRUE(shell::isWired(u(command))) << command;
}

// Every line of the five tables for the fixture level. Nine records count (levels 4 and 9,
// not the third year's); four are girls (j has no sex: counted with all, never with girls).
TEST_F(ExamStatisticsTest, FiveStatisticsOfAFixtureLevel)
{
    addRecords(*school, {std::begin(records), std::end(records)});
    const QList<Expected> expected{
        // 1: registered 9/4; admitted a b d e f h, girls b e h: 6/9, 3/4.
        {1, 0, 0, "المسجلون في السنة الرابعة متوسط", {9, 4}, {"", ""}},
        {1, 0, 1, "التلاميذ المقبولون في السنة أولى ثانوي", {6, 3}, {"66.67", "75.00"}},
        // By admission key over the admitted (6, girls 3): f 9.80; d 10.50, e 11.99; a exactly
        // 12; h 14; b exactly 16.
        {1, 1, 0, "أقل من 10", {1, 0}, {"16.67", ""}},
        {1, 1, 1, "من 10 إلى 11.99", {2, 1}, {"33.33", "33.33"}},
        {1, 1, 2, "من 12 إلى 13.99", {1, 0}, {"16.67", ""}},
        {1, 1, 3, "من 14 إلى 15.99", {1, 1}, {"16.67", "33.33"}},
        {1, 1, 4, "16 و أكبر", {1, 1}, {"16.67", "33.33"}},
        // 2: present 9/4; passed a b c h (h exactly 10), girls b c h: 4/9, 3/4.
        {2, 0, 0, "الحاضرون في امتحان ش.ت.م", {9, 4}, {"", ""}},
        {2, 0, 1, "الناجحون في امتحان ش.ت.م", {4, 3}, {"44.44", "75.00"}},
        // The passed pupils by exam band, whatever the decision: h exactly 10; a 13 and c 13
        // (a girl who repeats); b 16.50. Over the passed (4, girls 3).
        {2, 1, 0, "من 10 إلى 11.99", {1, 1}, {"25.00", "33.33"}},
        {2, 1, 1, "من 12 إلى 13.99", {2, 1}, {"50.00", "33.33"}},
        {2, 1, 2, "من 14 إلى 15.99", {0, 0}, {"", ""}},
        {2, 1, 3, "16 و أكبر", {1, 1}, {"25.00", "33.33"}},
        // 3: failed d e f g (j has no exam average), girl e; admitted among them d e f.
        {3, 0, 0, "التلاميذ الراسبون في امتحان ش.ت.م", {4, 1}, {"", ""}},
        {3, 0, 1, "التلاميذ المقبولون في السنة أولى ثانوي", {3, 1}, {"75.00", "100.00"}},
        // Their admission keys: d 10.50, e 11.99; f 9.80 in no band.
        {3, 1, 0, "من 10 إلى 10.99", {1, 0}, {"25.00", ""}},
        {3, 1, 1, "من 11 إلى 11.99", {1, 1}, {"25.00", "100.00"}},
        {3, 1, 2, "12 و أكبر", {0, 0}, {"", ""}},
        // 4: the admitted, every share over the nine records, girls' too.
        // Exam: e exactly 8; f 9.49; d exactly 9.50.
        {4, 0, 0, "أقل من 9", {1, 1}, {"11.11", "11.11"}},
        {4, 0, 1, "من 9 إلى 9.49", {1, 0}, {"11.11", ""}},
        {4, 0, 2, "من 9.50 إلى 9.99", {1, 0}, {"11.11", ""}},
        // Annual: e 10; d 11; a 12.50, h 12; b 14.20, f exactly 13.
        {4, 1, 0, "من 10 إلى 10.99", {1, 1}, {"11.11", "11.11"}},
        {4, 1, 1, "من 11 إلى 11.99", {1, 0}, {"11.11", ""}},
        {4, 1, 2, "من 12 إلى 12.99", {2, 1}, {"22.22", "11.11"}},
        {4, 1, 3, "13 و أكبر", {2, 1}, {"22.22", "11.11"}},
        // 5: the admitted below 10 at the exam, over all six admitted: e (8, 10), d (9.50, 11),
        // f (9.49, 13); a, b and h passed and count only in the base.
        {5, 0, 0, "من 10 إلى 10.99", {0, 1, 0, 0}, {"", "16.67", "", ""}},
        {5, 0, 1, "من 11 إلى 11.99", {0, 0, 0, 1}, {"", "", "", "16.67"}},
        {5, 0, 2, "من 12 إلى 13.99", {0, 0, 1, 0}, {"", "", "16.67", ""}},
        {5, 0, 3, "14 و أكبر", {0, 0, 0, 0}, {"", "", "", ""}},
    };
    QList<stats::Statistic> all;
    for (int n = 1; n <= stats::count; ++n)
        all << stats::compute(school->database(), n);
    for (const Expected &e : expected) {
        SCOPED_TRACE(QStringLiteral("statistic %1 section %2 line %3")
                         .arg(e.statistic).arg(e.section).arg(e.line).toStdString());
        const stats::Statistic &s = all[e.statistic - 1];
        ASSERT_LT(e.section, s.sections.size());
        ASSERT_LT(e.line, s.sections[e.section].lines.size());
        const stats::Line &line = s.sections[e.section].lines[e.line];
        EXPECT_EQ(line.caption, u(e.caption));
        EXPECT_EQ(line.counts, e.counts);
        EXPECT_EQ(line.shares, e.shares);
    }
    // The exam bands of statistic 2 share out its passed pupils, column by column.
    for (int column = 0; column < 2; ++column) {
        int bands = 0;
        for (const stats::Line &line : all[1].sections[1].lines)
            bands += line.counts[column];
        EXPECT_EQ(bands, all[1].sections[0].lines[1].counts[column]) << "column " << column;
    }
    // Nothing more than the lines above.
    const int lines[] = {7, 6, 5, 7, 4};
    for (int n = 0; n < stats::count; ++n) {
        qsizetype total = 0;
        for (const stats::Section &section : all[n].sections)
            total += section.lines.size();
        EXPECT_EQ(total, lines[n]) << "statistic " << n + 1;
    }
}

// The exam bands of statistic 2, one passed record at a time: the council's decision does not
// matter, a girl counts in both columns and a boy in the pupils' only, and a band's cells are
// shares of the passed pupils of their own column.
TEST_F(ExamStatisticsTest, ExamBandsCountThePassedWhateverTheDecision)
{
    struct Case
    {
        const char *what;
        Record record;
        int band; // -1: in no band
        QList<int> counts;
    };
    const Case cases[] = {
        {"girl, promoted, 13", {4, "أنثى", 1, 12.0, 13.0, 12.0}, 1, {1, 1}},
        {"girl, repeats, 13", {4, "أنثى", 2, 9.0, 13.0, 9.0}, 1, {1, 1}},
        {"boy, promoted, 13", {4, "ذكر", 1, 12.0, 13.0, 12.0}, 1, {1, 0}},
        {"boy, repeats, 13", {4, "ذكر", 2, 9.0, 13.0, 9.0}, 1, {1, 0}},
        {"girl, repeats, exactly 10", {4, "أنثى", 2, 9.0, 10.0, 9.0}, 0, {1, 1}},
        {"boy, repeats, 11.99", {4, "ذكر", 2, 9.0, 11.99, 9.0}, 0, {1, 0}},
        {"girl, promoted, exactly 14", {4, "أنثى", 1, 14.0, 14.0, 14.0}, 2, {1, 1}},
        {"boy, no decision, 17", {4, "ذكر", 0, 15.0, 17.0, 15.0}, 3, {1, 0}},
        {"girl, leaves, level 9, 16", {9, "أنثى", 3, 15.0, 16.0, 15.0}, 3, {1, 1}},
        {"girl, promoted, 9.99: not passed", {4, "أنثى", 1, 10.5, 9.99, 10.5}, -1, {0, 0}},
        {"boy, promoted, no exam average", {4, "ذكر", 1, 10.5, -1, 10.5}, -1, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        school->database().execSql(u("DELETE FROM Notes"));
        school->database().execSql(u("DELETE FROM Eleves"));
        addRecords(*school, {c.record});
        const stats::Statistic s = stats::compute(school->database(), 2);
        ASSERT_EQ(s.sections.size(), 2);
        ASSERT_EQ(s.sections[1].lines.size(), 4);
        const QList<int> passed = s.sections[0].lines[1].counts;
        EXPECT_EQ(passed, (c.band < 0 ? QList<int>{0, 0} : c.counts));
        for (int band = 0; band < 4; ++band) {
            const stats::Line &line = s.sections[1].lines[band];
            EXPECT_EQ(line.counts, band == c.band ? c.counts : (QList<int>{0, 0})) << band;
            // One record out of a base of one.
            for (int column = 0; column < 2; ++column) {
                EXPECT_EQ(line.shares[column],
                          band == c.band && c.counts[column] ? u("100.00") : QString())
                    << band << " " << column;
            }
        }
    }
}

// Whatever the data, a cell's girls are among its pupils.
TEST_F(ExamStatisticsTest, GirlsNeverExceedAllPupils)
{
    // Girls of every band and decision, and boys only where the girls are not.
    const double exams[] = {8.0, 9.2, 9.7, 10.5, 12.5, 14.5, 17.0};
    QList<Record> rows;
    for (double exam : exams) {
        for (int decision : {1, 2, 3}) {
            rows.append({4, "أنثى", decision, exam + 1, exam, exam + 2});
            if (decision == 1 && exam < 10)
                rows.append({4, "ذكر", decision, exam + 1, exam, exam + 2});
        }
    }
    addRecords(*school, rows);
    for (int n = 1; n < stats::count; ++n) {
        const stats::Statistic s = stats::compute(school->database(), n);
        for (const stats::Section &section : s.sections) {
            for (const stats::Line &line : section.lines) {
                EXPECT_LE(line.counts[1], line.counts[0])
                    << "statistic " << n << ": " << line.caption.toStdString();
            }
        }
    }
}

// No promoted pupil: the registered counts, every other cell of table 1 blank, empty pies.
TEST_F(ExamStatisticsTest, NobodyPromoted)
{
    addRecords(*school, {{4, "ذكر", 2, 9.0, 9.0, 9.0}, {4, "أنثى", 3, 8.0, 8.0, 8.0}});
    const stats::Statistic s = stats::compute(school->database(), 1);
    EXPECT_EQ(s.sections[0].lines[0].counts, (QList<int>{2, 1}));
    for (qsizetype i = 0; i < s.sections.size(); ++i) {
        for (qsizetype l = 0; l < s.sections[i].lines.size(); ++l) {
            if (i == 0 && l == 0)
                continue;
            EXPECT_EQ(s.sections[i].lines[l].counts, (QList<int>{0, 0}));
            EXPECT_EQ(s.sections[i].lines[l].shares, (QStringList{u(""), u("")}));
        }
    }

    const QStringList page = printed("N93Click");
    const QString text = page.join(u("|"));
    // Blank cells print nothing: the captions follow each other.
    EXPECT_TRUE(text.contains(u("المسجلون في السنة الرابعة متوسط|2|1|"
                                "التلاميذ المقبولون في السنة أولى ثانوي|"
                                "توزيع التلاميذ المقبولين حسب فئات المعدلات  (معدل القبول)|"
                                "أقل من 10|من 10 إلى 11.99|من 12 إلى 13.99|من 14 إلى 15.99|"
                                "16 و أكبر|")))
        << text.toStdString();
}

TEST_F(ExamStatisticsTest, Shares)
{
    EXPECT_EQ(stats::share(1, 3), u("33.33"));
    EXPECT_EQ(stats::share(2, 3), u("66.67"));
    EXPECT_EQ(stats::share(3, 3), u("100.00"));
    EXPECT_EQ(stats::share(0, 3), QString());
    EXPECT_EQ(stats::share(2, 0), QString());
}

// A count that fails raises the database error: no page.
TEST_F(ExamStatisticsTest, FailingCountShowsNoPage)
{
    addRecords(*school, {{4, "أنثى", 1, 12.0, 12.0, 12.0}});
    school->database().execSql(u("DROP TABLE Eleves"));
    EXPECT_THROW(stats::compute(school->database(), 1), db::Error);
    ui::ScriptedInteraction script;
    script.answerError();
    shell::mainCommands()->run(u("N93Click"));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_TRUE(script.texts(ui::Request::Kind::Preview).isEmpty());
    EXPECT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);
}

// Each command previews its own table: the title, the number, the lines as counted, the
// pies as the lines, and the closing block.
TEST_F(ExamStatisticsTest, PagesOfTheMenu)
{
    addRecords(*school, {std::begin(records), std::end(records)});
    struct Case
    {
        const char *command;
        int number;
        const char *title;
        QStringList lines; // runs of the page's texts
        int pies;
    };
    const Case cases[] = {
        {"N93Click", 1, "حصيلة مجالس القبول و التوجيه في السنة الأولى ثانوي",
         {u("المجموع العام|من بينهم إناث|المجموع|النسبة|المجموع|النسبة"),
          u("التلاميذ المقبولون في السنة أولى ثانوي|6|66.67|3|75.00"),
          u("من 12 إلى 13.99|1|16.67|من 14 إلى 15.99|1|16.67|1|33.33")},
         2},
        {"N94Click", 2, "نتائج التلاميذ في امتحان ش.ت.م",
         {u("الناجحون في امتحان ش.ت.م|4|44.44|3|75.00"), u("من 12 إلى 13.99|2|50.00|1|33.33|من 14 إلى 15.99|16 و أكبر|1|25.00|1|33.33")},
         2},
        {"N90Click", 3, "نتائج التلاميذ الراسبين في امتحان ش.ت.م",
         {u("التلاميذ المقبولون في السنة أولى ثانوي|3|75.00|1|100.00"),
          u("توزيع معدلات القبول|من 10 إلى 10.99|1|25.00|من 11 إلى 11.99|1|25.00|1|100.00|"
            "12 و أكبر|بـــــ :")},
         0},
        {"N96Click", 4,
         "نتائج التلاميذ المقبولين في السنة أولى ثانوي حسب معدلاتهم في امتحان ش.ت.أ و التقويم "
         "المستمر",
         {u("توزيع التلاميذ المقبولين حسب معدلات ش.ت.م|أقل من 9|1|11.11|1|11.11"),
          u("من 12 إلى 12.99|2|22.22|1|11.11")},
         4},
        {"N113Click", 5,
         "مقارنة معدلات التلاميذ المقبولين في السنة الأولى ثانوي في امتحان ش.ت.م بمعدلاتهم في "
         "التقويم المستمر",
         {u("نتائج التقويم المستمر|نتائج ش.ت.م|أقل من 8|من 8 إلى 8.99|من 9 إلى 9.49|"
            "من 9.50 إلى 9.99|العدد|%|العدد|%|العدد|%|العدد|%"),
          u("من 10 إلى 10.99|1|16.67|من 11 إلى 11.99|1|16.67|من 12 إلى 13.99|1|16.67|"
            "14 و أكبر|بـــــ :")},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        const QString text = printed(c.command).join(u("|"));
        // A long title wraps at a space.
        EXPECT_TRUE(QString(text).replace(QChar(u'|'), QChar(u' ')).contains(u(c.title)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(u("جدول رقم ") + QString::number(c.number)));
        for (const QString &run : c.lines)
            EXPECT_TRUE(text.contains(run)) << run.toStdString() << "\n" << text.toStdString();
        for (const char *closing : {"وزارة التربية الوطنية", "مديريـــة التربيـــة", "بـــــ :",
                                    "في :", "المــــــديــــر"})
            EXPECT_TRUE(text.contains(u(closing))) << closing;

        // The pies of the same form, as filled for the page: one slice per line of their
        // section, its count.
        TSC_Etat821 form;
        form.prepare(c.number);
        const stats::Statistic s = stats::compute(Data1->Data, c.number);
        ASSERT_EQ(s.pies.size(), c.pies);
        for (qsizetype p = 0; p < s.pies.size(); ++p) {
            const auto *chart = form.page(c.number).element<report::Chart>(
                QStringLiteral("DBChart%1").arg(p + 1));
            ASSERT_NE(chart, nullptr);
            ASSERT_EQ(chart->data().series.size(), 1);
            const auto &points = chart->data().series[0].points;
            const stats::Section &section = s.sections[s.pies[p].section];
            ASSERT_EQ(points.size(), section.lines.size());
            for (qsizetype i = 0; i < points.size(); ++i) {
                EXPECT_EQ(points[i].label, section.lines[i].caption);
                EXPECT_EQ(points[i].value, section.lines[i].counts[s.pies[p].column]);
            }
        }
    }
}

// Table 1's pies: the admitted by admission key, all pupils and girls.
TEST_F(ExamStatisticsTest, PiesOfTableOne)
{
    addRecords(*school, {std::begin(records), std::end(records)});
    TSC_Etat821 form;
    form.prepare(1);
    const auto values = [&form](const char *name) {
        QList<double> out;
        const auto *chart = form.QuickRep1.element<report::Chart>(u(name));
        for (const report::ChartPoint &p : chart->data().series.value(0).points)
            out << p.value;
        return out;
    };
    EXPECT_EQ(values("DBChart1"), (QList<double>{1, 2, 1, 1, 1}));
    EXPECT_EQ(values("DBChart2"), (QList<double>{0, 1, 0, 1, 1}));
}


// Table 5's cells stand in the column of their exam band: the page's cells as filled, row by
// row (annual bands), right to left (exam bands).
TEST_F(ExamStatisticsTest, CrossTableCells)
{
    addRecords(*school, {std::begin(records), std::end(records)});
    TSC_Etat821 form;
    form.prepare(5);
    const char *const expected[4][4] = {{"", "1", "", ""},
                                        {"", "", "", "1"},
                                        {"", "", "1", ""},
                                        {"", "", "", ""}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const auto *count = form.QuickRep5.element<report::Label>(
                QStringLiteral("C0_%1_%2").arg(row).arg(column));
            const auto *share = form.QuickRep5.element<report::Label>(
                QStringLiteral("P0_%1_%2").arg(row).arg(column));
            ASSERT_NE(count, nullptr);
            ASSERT_NE(share, nullptr);
            EXPECT_EQ(count->text(), u(expected[row][column])) << row << "," << column;
            EXPECT_EQ(share->text(), *expected[row][column] ? u("16.67") : QString())
                << row << "," << column;
        }
    }
}

} // namespace
