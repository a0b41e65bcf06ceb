// The fourth-year lists by admission average and by preliminary orientation: the order of the
// value printed (the stored keys are out of date here), the figures, the closing block, the
// data module left as found; and the age table of a level without pupils.
#include "OrientationTest.h"

#include "orientation/SC_Etat161.h"
#include "platform/report/Fit.h"
#include "platform/report/Output.h"

namespace {

// Level 4, classes 1 and 2, and a third-year pupil. Each fourth-year pupil has two terms of
// marks (coefficient sums 10), an exam average, stored first-two-term averages M1, M2 and
// stored keys PASS and SMT12 that the marks have since left behind.
class OrientationListsTest : public OrientationTest
{
protected:
    struct Pupil
    {
        const char *mat;
        int numClass;
        const char *nom;
        double term1;
        double term2;
        QVariant exam;
        QVariant m1;
        QVariant m2;
        double storedPass;
        double storedTerms;
    };

    void SetUp() override
    {
        OrientationTest::SetUp();
        shell::setToday(QDate(2025, 6, 1));
        school->addLevel(1, 1);
        school->addClass(1, 1);
        school->addLevel(3, 1);
        school->addClass(3, 1);
        school->addLevel(4, 2);
        school->addClass(4, 1);
        school->addClass(4, 2);
        // Admission: year (t1 + t2)/2 with the exam below 10, the exam alone from 10, half the
        // year without one.
        const QList<Pupil> pupils = {
            {"24/0001", 1, "بلقاسم", 12, 10, 8.0, 12.0, 10.0, 15, 30},  // 9.50; mean 11
            {"24/0002", 1, "أمين", 14, 14, 12.0, 14.0, 14.0, 9, 10},    // 12.00; mean 14
            {"24/0003", 2, "جمال", 9, 9, 9.0, 9.0, 9.0, 12, 40},        // 9.00; mean 9
            {"24/0004", 2, "داود", 10, 10, 0.0, 10.0, 10.0, 5, 20},     // 5.00; mean 10
            {"24/0005", 1, "هشام", 12, 10, 8.0, 16.0, QVariant(), 4, 0}, // 9.50; mean 8
        };
        for (const Pupil &p : pupils) {
            school->addPupil({{"Mat", u(p.mat)}, {"Niv", 4}, {"NumClass", p.numClass},
                              {"Nom", QString(p.mat) == u("24/0001") && !longSurname.isEmpty()
                                          ? longSurname
                                          : u(p.nom)},
                              {"Prenom", u("علي")},
                              {"Dtness", QDate(2010, 3, 7)}});
            school->addResultsSheet(u(p.mat),
                                    {{"SCoof1", 10}, {"Smcf1", p.term1 * 10}, {"SCoof2", 10},
                                     {"Smcf2", p.term2 * 10}, {"MA", (p.term1 + p.term2) / 2},
                                     {"M_BEF", p.exam}, {"M1", p.m1}, {"M2", p.m2},
                                     {"PASS", p.storedPass}, {"SMT12", p.storedTerms},
                                     {"N_ChoixEleve1", 12}, {"N_PreOrio", 11}});
        }
        school->addPupil({{"Mat", u("24/0009")}, {"Niv", 3}, {"Nom", u("سليم")}});
        school->addResultsSheet(u("24/0009"), {{"PASS", 19}, {"SMT12", 39}, {"M1", 19.0}});
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }
    void TearDown() override
    {
        shell::setToday(QDate());
        OrientationTest::TearDown();
    }

    QList<QStringList> print(const char *handler)
    {
        EXPECT_TRUE(shell::isWired(u(handler))) << handler;
        ui::ScriptedInteraction script;
        script.answerPreview();
        shell::mainCommands()->run(u(handler));
        EXPECT_EQ(script.requests().size(), 1);
        return script.requests().isEmpty() ? QList<QStringList>{} : script.requests()[0].pages;
    }

    // The pupils' codes in the order printed.
    static QStringList codes(const QStringList &page)
    {
        QStringList found;
        for (const QString &text : page) {
            if (text.startsWith(u("24/")))
                found << text;
        }
        return found;
    }

    // A pupil's cells after his code.
    static QStringList row(const QStringList &page, const char *mat, int cells)
    {
        const qsizetype at = page.indexOf(u(mat));
        return at < 0 ? QStringList{} : page.mid(at + 1, cells);
    }

    // The first pupil's surname, when a test sets one before SetUp.
    QString longSurname;

    static void expectNeutral()
    {
        TData1 &d = *Data1;
        EXPECT_EQ(d.Table1.masterSource(), &d.S_Classes2);
        EXPECT_TRUE(d.Table1.filter().isEmpty());
        EXPECT_TRUE(d.Table1.indexName().isEmpty());
    }
};

TEST_F(OrientationListsTest, ByAdmissionAverageInTheOrderPrinted)
{
    const QList<QStringList> pages = print("ParMAdmisClick");
    ASSERT_EQ(pages.size(), 1);
    const QStringList &page = pages[0];
    for (const char *text :
         {"وزارة التربية الوطنية", "مديريــة التربيــة", "متوسطة الشهيد أحمد زبانة",
          "قائمة تلاميذ السنة الرابعة حسب معدل القبول", "الرقم", "رمز التلميذ", "اللقب",
          "الإسم", "القسم", "تاريخ الإزدياد", "معدل القبول", "ش.ت.م", "السنوي", "بـــــ :",
          "في :", "المــــــديــــر"})
        EXPECT_TRUE(page.contains(u(text))) << text;
    // By the admission average printed; the tie in the order of the stored key.
    EXPECT_EQ(codes(page), (QStringList{u("24/0002"), u("24/0001"), u("24/0005"), u("24/0003"),
                                        u("24/0004")}));
    struct Case
    {
        const char *mat;
        QStringList cells; // class, annual, exam, admission
    };
    const QList<Case> cases = {
        {"24/0002", {u("4.م.1"), u("14.00"), u("12.00"), u("12.00")}},
        {"24/0001", {u("4.م.1"), u("11.00"), u("8.00"), u("9.50")}},
        {"24/0003", {u("4.م.2"), u("9.00"), u("9.00"), u("9.00")}},
        {"24/0004", {u("4.م.2"), u("10.00"), u("0.00"), u("5.00")}},
    };
    for (const Case &c : cases) {
        const QStringList cells = row(page, c.mat, 7);
        ASSERT_EQ(cells.size(), 7) << c.mat;
        EXPECT_EQ(cells.mid(2, 1) + cells.mid(4, 3), c.cells) << c.mat;
    }
    // Running numbers.
    EXPECT_EQ(page.at(page.indexOf(u("24/0002")) - 1), u("1"));
    EXPECT_EQ(page.at(page.indexOf(u("24/0004")) - 1), u("5"));
    // The closing block once, after the last line, with the print date.
    EXPECT_EQ(page.count(u("المــــــديــــر")), 1);
    EXPECT_TRUE(page.contains(Data1->IMP.field(u("DateImp")).asDate().toString(u("dd/MM/yyyy"))));
    EXPECT_GT(page.indexOf(u("المــــــديــــر")), page.indexOf(u("24/0004")));
    expectNeutral();
}

class LongSurnameListTest : public OrientationListsTest
{
protected:
    void SetUp() override
    {
        longSurname = u("بن دحمانك1ك2ك3ك4ك5");
        OrientationListsTest::SetUp();
    }
};

// A long surname takes a second line in its cell rather than run over the first name's.
TEST_F(LongSurnameListTest, ALongSurnameFitsItsCell)
{
    report::PreviewRecorder recorder;
    const QList<QStringList> pages = print("ParMAdmisClick");
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(u("بن")));
    EXPECT_TRUE(pages[0].contains(u("دحمانك1ك2ك3ك4ك5")));
    ASSERT_EQ(recorder.previews().size(), 1);
    for (const report::Page &page : recorder.previews().first())
        for (const report::Misfit &m : report::misfits(page))
            ADD_FAILURE() << m.describe(page).toStdString();
}

TEST_F(OrientationListsTest, PreliminaryOrientationByTheMeanOfTwoTerms)
{
    const QList<QStringList> pages = print("PreOrioClick");
    ASSERT_EQ(pages.size(), 1);
    const QStringList &page = pages[0];
    for (const char *text :
         {"التوجيه الأولي حسب معدل الفصلين الأول و الثاني", "السنة الدراسية :", "2025-2024",
          "اللقب و الإسم", "م الفصل", "الأول", "الثاني", "المعدل", "رغبة التلميذ",
          "التوجيه الأولى", "المــــــديــــر"})
        EXPECT_TRUE(page.contains(u(text))) << text;
    // The mean printed decides, not the stored first-two-terms key; a missing term counts 0.
    EXPECT_EQ(codes(page), (QStringList{u("24/0002"), u("24/0001"), u("24/0004"), u("24/0003"),
                                        u("24/0005")}));
    struct Case
    {
        const char *mat;
        QStringList cells; // name, birth date, M1, M2, mean, wish, preliminary
    };
    const QList<Case> cases = {
        {"24/0001",
         {u("بلقاسم علي"), u("2010/03/07"), u("12.00"), u("10.00"), u("11.00"),
          u("جذع مشترك علوم و تكنولوجيا"), u("جذع مشترك آداب")}},
        {"24/0005",
         {u("هشام علي"), u("2010/03/07"), u("16.00"), u("8.00"), u("جذع مشترك علوم و تكنولوجيا"),
          u("جذع مشترك آداب")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(row(page, c.mat, int(c.cells.size())), c.cells) << c.mat;
    expectNeutral();
}

// A data module left on another order, class and filter gets them back.
TEST_F(OrientationListsTest, TheClassCursorComesBackAsItWas)
{
    TData1 &d = *Data1;
    d.Table1.setIndexFieldNames(u("Niv;Numclass;nom"));
    print("ParMAdmisClick");
    EXPECT_EQ(d.Table1.indexFieldNames(), u("Niv;Numclass;nom"));
    EXPECT_EQ(d.Table1.masterSource(), &d.S_Classes2);
    EXPECT_TRUE(d.Table1.filter().isEmpty());
}

// No fourth-year pupil: no page, no preview.
TEST_F(OrientationListsTest, NoFourthYearPupilNoPage)
{
    school->database().execSql(u("delete from Notes where Niv = 4"));
    Data1->Table1.refresh();
    for (const char *handler : {"ParMAdmisClick", "PreOrioClick"}) {
        ui::ScriptedInteraction script;
        shell::mainCommands()->run(u(handler));
        EXPECT_TRUE(script.requests().isEmpty()) << handler;
    }
    expectNeutral();
}

// The age table of a level whose classes have no pupils: its counts 0, its shares empty
// rather than divided by zero; a level with pupils keeps its shares.
TEST_F(OrientationListsTest, AgeTableOfALevelWithoutPupils)
{
    const QList<QStringList> pages = print("N23Click");
    ASSERT_EQ(pages.size(), 3);
    const QStringList &empty = pages[2];
    ASSERT_TRUE(empty.contains(u("1 متوسط")));
    const qsizetype shares = empty.indexOf(u("% النسبة"));
    ASSERT_GT(shares, 0);
    ASSERT_GT(shares, 31);
    EXPECT_EQ(empty.at(shares - 31), u("المجموع"));
    EXPECT_EQ(empty.mid(shares - 30, 30), QStringList(30, u("0")));
    for (const QString &text : empty) {
        EXPECT_FALSE(text == u("0.00") || text.contains(u("nan"), Qt::CaseInsensitive)
                     || text.contains(u("inf"), Qt::CaseInsensitive))
            << text.toStdString();
    }
    const QStringList &fourth = pages[0];
    ASSERT_TRUE(fourth.contains(u("4 متوسط")));
    EXPECT_TRUE(fourth.contains(u("100.00")));
}

} // namespace
