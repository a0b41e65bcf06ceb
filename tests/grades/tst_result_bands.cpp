// The results evaluation tables: averages sorted into the four bands of the thresholds, the
// counts stored in the subjects' and classes' rows, printed with their shares of the head
// counts; figures worked out by hand for a small school.
#include "data/Data1.h"
#include "grades/ResultBands.h"
#include "grades/SC_Diag101.h"
#include "grades/SC_Diag91.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "tests/grades/GradesTest.h"
#include "tests/support/UserInput.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

namespace bands = grades::bands;

class ResultBandsTest : public GradesTest
{
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        school->database().execSql(u("update Prefers set Min=10, Medium=12, Max=14"));
        school->addLevel(1, 2, {{"Label", u("أولى")}});
        school->addLevel(2, 1, {{"Label", u("ثانية")}});
        // Head counts as the last recount left them: 4, 2 and 1 pupils.
        school->addClass(1, 1, {{"NgE", 2}, {"NfE", 2}});
        school->addClass(1, 2, {{"NgE", 1}, {"NfI", 1}});
        school->addClass(2, 1, {{"NgDI", 1}});

        // 1.م.1: on the lower bound of band 2, of band 3, just under band 2, and a pupil
        // without a results sheet.
        sheet(1, 1, "أ", 9.99, 15, {{10, 15}});
        sheet(1, 1, "ب", 10, 15, {{10, 11}});
        sheet(1, 1, "ج", 12, 15, {});
        school->addPupil({{"Niv", 1}, {"NumClass", 1}, {"Nom", u("د")}, {"Sex", u("أنثى")}});
        // 1.م.2: on the bound of band 4, and a pupil whose average is 0.
        sheet(1, 2, "ه", 14, 8, {{10, 9}});
        sheet(1, 2, "و", 0, 0, {}, true);
        sheet(2, 1, "ز", 13.5, 12, {});
    }

    void sheet(int niv, int cls, const char *nom, double term1, double year,
               QList<std::pair<int, double>> lines, bool girl = false)
    {
        const QString mat = school->addPupil({{"Niv", niv}, {"NumClass", cls}, {"Nom", u(nom)},
                                              {"Sex", girl ? u("أنثى") : u("ذكر")}});
        school->addResultsSheet(mat, {{"M1", term1}, {"MA", year}});
        for (const auto &[subject, average] : lines)
            school->addGradeLine(mat, subject, {{"M1", average}});
    }

    double counter(const char *table, const char *field, const testsupport::Row &where)
    {
        return school->value(u(table), u(field), where).toDouble();
    }

    // Every text of every page, and the n texts after the occurrence-th of a text.
    static QStringList texts(const QList<QStringList> &pages)
    {
        QStringList all;
        for (const QStringList &p : pages)
            all += p;
        return all;
    }
    static QStringList after(const QStringList &all, const QString &text, int n,
                             int occurrence = 0)
    {
        int at = -1;
        for (int i = 0; i <= occurrence; ++i) {
            at = all.indexOf(text, at + 1);
            if (at < 0)
                return {u("<missing: ") + text + u(">")};
        }
        return all.mid(at + 1, n);
    }
    static QStringList list(std::initializer_list<const char *> items)
    {
        QStringList l;
        for (const char *t : items)
            l.append(u(t));
        return l;
    }

};

// An average equal to a bound goes to the band above it.
TEST_F(ResultBandsTest, BandsOfTheBounds)
{
    const bands::Thresholds t{10, 12, 14};
    const std::pair<double, int> cases[] = {{0, 0},     {9.99, 0}, {10, 1},  {11.99, 1},
                                            {12, 2},    {13.99, 2}, {14, 3}, {20, 3}};
    for (const auto &[average, band] : cases)
        EXPECT_EQ(bands::band(average, t), band) << average;
}

// The school table on the general averages of the first term: every class's sheets counted
// and stored, the shares of the head count per class, level and school.
TEST_F(ResultBandsTest, SchoolTableOnTheGeneralAverages)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &d = dynamic_cast<TSC_Diag91 &>(dialog);
        d.Periode[0]->setChecked(true);
        EXPECT_FALSE(d.DBLookupComboBox1->isEnabled());
        d.BitBtn1->click();
    });
    script.answerPreview();
    shell::mainCommands()->run(u("Statis02Click"));
    ASSERT_EQ(script.requests().size(), 2);

    const struct
    {
        int niv, cls;
        double counts[4];
    } stored[] = {{1, 1, {1, 1, 1, 0}}, {1, 2, {1, 0, 0, 1}}, {2, 1, {0, 0, 1, 0}}};
    for (const auto &c : stored) {
        for (int b = 0; b < 4; ++b) {
            EXPECT_EQ(counter("Classes", bands::counterField(b),
                              {{"Niv", c.niv}, {"Numclass", c.cls}}),
                      c.counts[b])
                << c.niv << "." << c.cls << " band " << b;
        }
    }

    const QStringList all = texts(script.requests()[1].pages);
    EXPECT_TRUE(all.contains(u("جدول تقييم النتائج")));
    EXPECT_TRUE(all.contains(u("للفصل الأول")));
    EXPECT_FALSE(all.contains(u("مادة")));
    // 1.م.1: three sheets of four pupils.
    EXPECT_EQ(after(all, u("1.م.1"), 10),
              list({"1", "25.00 %", "1", "25.00 %", "1", "25.00 %", "0", "0.00 %", "4",
                    "75.00 %"}));
    EXPECT_EQ(after(all, u("1.م.2"), 10),
              list({"1", "50.00 %", "0", "0.00 %", "0", "0.00 %", "1", "50.00 %", "2",
                    "100.00 %"}));
    // The levels highest first: the second, then the first (5 sheets of 6 pupils), then the
    // school, 6 of 7.
    EXPECT_EQ(after(all, u("المجموع"), 10, 1),
              list({"0", "0.00 %", "0", "0.00 %", "1", "100.00 %", "0", "0.00 %", "1",
                    "100.00 %"}));
    EXPECT_EQ(after(all, u("المجموع"), 10, 2),
              list({"2", "33.33 %", "1", "16.67 %", "1", "16.67 %", "1", "16.67 %", "6",
                    "83.33 %"}));
    EXPECT_EQ(after(all, u("المجموع"), 10, 3),
              list({"2", "28.57 %", "1", "14.29 %", "2", "28.57 %", "1", "14.29 %", "7",
                    "85.71 %"}));
}

// By subject: ticking the box selects the first subject of the list; the grade lines of the
// chosen subject are counted instead of the sheets.
TEST_F(ResultBandsTest, SchoolTableOfOneSubject)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    QVariant first;
    QVariant expectedFirst;
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &d = dynamic_cast<TSC_Diag91 &>(dialog);
        db::Table &subjects = Data1->matieres;
        for (subjects.first(); !subjects.eof(); subjects.next()) {
            if (subjects.field(u("NumMat")).asInteger() != 0) {
                expectedFirst = subjects.field(u("NumMat")).value();
                break;
            }
        }
        d.CheckBox1->click();
        EXPECT_TRUE(d.DBLookupComboBox1->isEnabled());
        first = d.DBLookupComboBox1->keyValue();
        d.DBLookupComboBox1->setKeyValue(10);
        d.Periode[0]->setChecked(true);
        d.BitBtn1->click();
        d.CheckBox1->click();
        EXPECT_FALSE(d.DBLookupComboBox1->isEnabled());
        EXPECT_EQ(d.subject(), 0);
    });
    script.answerPreview();
    shell::mainCommands()->run(u("Statis02Click"));
    EXPECT_EQ(first.toInt(), expectedFirst.toInt());

    EXPECT_EQ(counter("Classes", "Max", {{"Niv", 1}, {"Numclass", 1}}), 1);
    EXPECT_EQ(counter("Classes", "Medium1", {{"Niv", 1}, {"Numclass", 1}}), 1);
    EXPECT_EQ(counter("Classes", "Min", {{"Niv", 1}, {"Numclass", 1}}), 0);
    EXPECT_EQ(counter("Classes", "Min", {{"Niv", 1}, {"Numclass", 2}}), 1);
    EXPECT_EQ(counter("Classes", "Medium2", {{"Niv", 2}, {"Numclass", 1}}), 0);
    const QStringList all = texts(script.requests()[1].pages);
    EXPECT_TRUE(all.contains(u("مادة")));
    EXPECT_TRUE(all.contains(school->value(u("Matieres"), u("NomAr"), {{"NumMat", 10}})
                                 .toString()));
}

// The class table: each subject's lines into its subject row, the sheets into the class's
// row; a second period from the same dialog prints the counts just made.
TEST_F(ResultBandsTest, ClassTableCountsSubjectsAndSheets)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &d = dynamic_cast<TSC_Diag101 &>(dialog);
        ASSERT_TRUE(Main1->Divs.locate(u("Niv"), 1));
        ASSERT_TRUE(Main1->Classes.locate(u("NumClass"), 1));
        d.Periode[0]->setChecked(true);
        d.BitBtn1->click();
        ASSERT_TRUE(Main1->Divs.locate(u("Niv"), 1));
        ASSERT_TRUE(Main1->Classes.locate(u("NumClass"), 1));
        d.Periode[3]->setChecked(true);
        d.BitBtn1->click();
    });
    script.answerPreview();
    script.answerPreview();
    shell::mainCommands()->run(u("Statis03Click"));
    ASSERT_EQ(script.requests().size(), 3);

    const QString mathematics =
        school->value(u("Matieres"), u("NomAr"), {{"NumMat", 10}}).toString();
    const QStringList term = texts(script.requests()[1].pages);
    EXPECT_TRUE(term.contains(u("للفصل الأول")));
    EXPECT_EQ(after(term, u("1.م.1"), 1), list({"4"}));
    EXPECT_EQ(after(term, mathematics, 8),
              list({"0", "0.00 %", "1", "25.00 %", "0", "0.00 %", "1", "25.00 %"}));
    EXPECT_EQ(after(term, u("المجموع"), 8),
              list({"1", "25.00 %", "1", "25.00 %", "1", "25.00 %", "0", "0.00 %"}));

    // The year: the three sheets at 15, counted afresh.
    const QStringList year = texts(script.requests()[2].pages);
    EXPECT_TRUE(year.contains(u("السنوية")));
    EXPECT_EQ(after(year, u("المجموع"), 8),
              list({"0", "0.00 %", "0", "0.00 %", "0", "0.00 %", "3", "75.00 %"}));
    EXPECT_EQ(counter("Matieres", "Max", {{"NumMat", 10}}), 0);
    EXPECT_EQ(counter("Classes", "Max", {{"Niv", 1}, {"Numclass", 1}}), 3);
    EXPECT_TRUE(Data1->Classes2.filter().isEmpty());
    EXPECT_TRUE(Data1->Divs2.filter().isEmpty());
}

// After a print the dialog's lists stay on the class the user clicked, and the next print is
// that class's again.
TEST_F(ResultBandsTest, ThePrintKeepsTheClassChosen)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::ScriptedInteraction script;
    QList<int> classesShown;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &d = dynamic_cast<TSC_Diag101 &>(dialog);
        testsupport::showActive(&d);
        testsupport::clickCell(d.DBGrid1, 0, 0);
        testsupport::clickCell(d.DBGrid2, 1, 0);
        testsupport::click(d.Periode[0]);
        testsupport::click(d.BitBtn1);
        classesShown.append(d.DBGrid2->currentIndex().row());
        testsupport::click(d.Periode[3]);
        testsupport::click(d.BitBtn1);
        classesShown.append(d.DBGrid2->currentIndex().row());
    });
    script.answerPreview();
    script.answerPreview();
    shell::mainCommands()->run(u("Statis03Click"));
    ASSERT_EQ(script.requests().size(), 3);
    EXPECT_EQ(classesShown, (QList<int>{1, 1}));
    for (int print = 1; print <= 2; ++print) {
        SCOPED_TRACE(print);
        const QStringList all = texts(script.requests()[print].pages);
        EXPECT_TRUE(all.contains(u("1.م.2")));
        EXPECT_FALSE(all.contains(u("1.م.1")));
    }
}

// Pupils exempt from physical education have no mark there: they are in no band of the
// subject, and its shares are of the pupils it grades; the class's own row counts everyone.
TEST_F(ResultBandsTest, ExemptPupilsAreInNoBandOfTheirSubject)
{
    const auto mat = [&](const char *nom) {
        return school->value(u("Eleves"), u("Mat"), {{"Nom", u(nom)}}).toString();
    };
    // 1.م.1 (head count 4): two exempt all year, one graded 12.50 in the first term.
    for (const char *nom : {"أ", "ب"}) {
        school->addGradeLine(mat(nom), 100, {{"N_Obs1", 101}, {"N_Obs2", 101},
                                             {"N_Obs3", 101}});
    }
    school->addGradeLine(mat("ج"), 100, {{"M1", 12.5}, {"MA", 12.5}});
    // 1.م.2: one exempt with an empty average, one graded 0 (counted below the first bound).
    school->addGradeLine(mat("ه"), 100, {{"N_Obs1", 101}, {"M1", 0}});
    school->addGradeLine(mat("و"), 100, {{"M1", 0}});
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    const QString sport = school->value(u("Matieres"), u("NomAr"), {{"NumMat", 100}}).toString();
    ASSERT_FALSE(sport.isEmpty());

    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &d = dynamic_cast<TSC_Diag101 &>(dialog);
        for (int period : {0, 3}) {
            ASSERT_TRUE(Main1->Divs.locate(u("Niv"), 1));
            ASSERT_TRUE(Main1->Classes.locate(u("NumClass"), 1));
            d.Periode[period]->setChecked(true);
            d.BitBtn1->click();
        }
    });
    script.answerPreview();
    script.answerPreview();
    shell::mainCommands()->run(u("Statis03Click"));
    ASSERT_EQ(script.requests().size(), 3);
    for (int print : {1, 2}) {
        SCOPED_TRACE(print);
        const QStringList page = texts(script.requests()[print].pages);
        // 12.50 of 2 graded pupils; nobody below 10.
        EXPECT_EQ(after(page, sport, 8),
                  list({"0", "0.00 %", "0", "0.00 %", "1", "50.00 %", "0", "0.00 %"}));
        // The class's own head count stays 4 (mathematics: 1 of 4 pupils from 10 to 12).
        EXPECT_EQ(after(page, u("1.م.1"), 1), list({"4"}));
    }
    EXPECT_EQ(counter("Matieres", "Min", {{"NumMat", 100}}), 0);

    // The school table of the subject: the exempt pupil of 1.م.2 in no band, the graded 0 in the
    // first.
    ui::ScriptedInteraction school2;
    school2.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &d = dynamic_cast<TSC_Diag91 &>(dialog);
        d.CheckBox1->click();
        d.DBLookupComboBox1->setKeyValue(100);
        d.Periode[0]->setChecked(true);
        d.BitBtn1->click();
    });
    school2.answerPreview();
    shell::mainCommands()->run(u("Statis02Click"));
    EXPECT_EQ(counter("Classes", "Min", {{"Niv", 1}, {"Numclass", 1}}), 0);
    EXPECT_EQ(counter("Classes", "Medium2", {{"Niv", 1}, {"Numclass", 1}}), 1);
    EXPECT_EQ(counter("Classes", "Min", {{"Niv", 1}, {"Numclass", 2}}), 1);
    // Its shares, as the class table's, are of the pupils graded: 4 less 2 exempt in 1.م.1,
    // 2 less 1 in 1.م.2; the level (3 graded) and the school (4) likewise.
    ASSERT_EQ(school2.requests().size(), 2);
    const QStringList table = texts(school2.requests()[1].pages);
    EXPECT_EQ(after(table, u("1.م.1"), 10),
              list({"0", "0.00 %", "0", "0.00 %", "1", "50.00 %", "0", "0.00 %", "2",
                    "50.00 %"}));
    EXPECT_EQ(after(table, u("1.م.2"), 10),
              list({"1", "100.00 %", "0", "0.00 %", "0", "0.00 %", "0", "0.00 %", "1",
                    "100.00 %"}));
    EXPECT_EQ(after(table, u("المجموع"), 10, 2),
              list({"1", "33.33 %", "0", "0.00 %", "1", "33.33 %", "0", "0.00 %", "3",
                    "66.67 %"}));
    EXPECT_EQ(after(table, u("المجموع"), 10, 3),
              list({"1", "25.00 %", "0", "0.00 %", "1", "25.00 %", "0", "0.00 %", "4",
                    "50.00 %"}));
}

// Cancel of the class table recounts the head counts of every class.
TEST_F(ResultBandsTest, CancelRecountsTheHeadCounts)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::None, [](QDialog &dialog) {
        dynamic_cast<TSC_Diag101 &>(dialog).BitBtn2->click();
    });
    shell::mainCommands()->run(u("Statis03Click"));
    // 1.م.1: three boys and a girl, day pupils.
    EXPECT_EQ(counter("Classes", "NgE", {{"Niv", 1}, {"Numclass", 1}}), 3);
    EXPECT_EQ(counter("Classes", "NfE", {{"Niv", 1}, {"Numclass", 1}}), 1);
    EXPECT_EQ(counter("Classes", "NfI", {{"Niv", 1}, {"Numclass", 2}}), 0);
}

} // namespace
