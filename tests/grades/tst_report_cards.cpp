#include "ReportCardTest.h"

#include "grades/ReportCardPrint.h"
#include "grades/SC_Diag11.h"
#include "platform/db/Db.h"
#include "platform/ui/DateEdit.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QRadioButton>

namespace {

// The texts of want appear in page in this order (others may stand between them).
::testing::AssertionResult inOrder(const QStringList &page, const QStringList &want)
{
    qsizetype at = 0;
    for (const QString &text : want) {
        const qsizetype found = page.indexOf(text, at);
        if (found < 0) {
            return ::testing::AssertionFailure()
                   << "\"" << text.toStdString() << "\" missing after position " << at
                   << " in: " << page.join(QStringLiteral(" | ")).toStdString();
        }
        at = found + 1;
    }
    return ::testing::AssertionSuccess();
}

// The cells of a subject line: the texts that follow its subject name on the page.
QStringList lineOf(const QStringList &page, const QString &subject, int cells)
{
    const qsizetype at = page.indexOf(subject);
    return at < 0 ? QStringList() : page.mid(at + 1, cells);
}

// What the user does in the print dialog: the scope and the two options, then OK.
ui::ScriptedInteraction::Action choose(bool wholeClass, bool byHand = false,
                                       bool signatures = false, QDate *preset = nullptr)
{
    return [=](QDialog &dialog) {
        auto &d = dynamic_cast<TSC_Diag11 &>(dialog);
        if (preset)
            *preset = d.DateTimePicker1->date();
        (wholeClass ? d.Classe : d.Eleve)->setChecked(true);
        d.Prof1->setChecked(byHand);
        d.Prof2->setChecked(signatures);
        d.BitBtn1->click();
    };
}

class ReportCards : public ReportCardTest
{
protected:
    // F12 in the grade sheets with the dialog answered; the pages of the preview.
    QList<QStringList> printF12(TNotes1 &w, const ui::ScriptedInteraction::Action &answer)
    {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Ok, answer).answerPreview();
        w.SCButton12->click();
        EXPECT_EQ(script.remaining(), 0);
        for (const ui::Request &r : script.requests()) {
            if (r.kind == ui::Request::Kind::Preview)
                return r.pages;
        }
        return {};
    }

    QDate printDate()
    {
        return Data1->IMP.field(u("DateImp")).asDate();
    }

    // The subject averages storing copied into the pupil's lines, and two classmates' lines;
    // P holds the ranks of the third term, the last prepared (mathematics 2nd, Arabic 1st,
    // the sciences 3rd), which the first two terms' averages do not give.
    void rankedClass()
    {
        const auto averages = [&](const QString &mat, int subject, const QVariantList &m) {
            school->database().execSql(u("update Note_Lig set M1 = :m1, M2 = :m2, M3 = :m3 "
                                         "where Mat = :mat and Matiere = :subject"),
                                       {{"m1", m[0]}, {"m2", m[1]}, {"m3", m[2]},
                                        {"mat", mat}, {"subject", subject}});
        };
        averages(pupil, 10, {11.67, 8.50, 10.17});
        averages(pupil, 40, {14.50, 12.17, 14.50});
        averages(pupil, 20, {9.33, 0, 10.17});
        school->addGradeLine(second, 10, {{"M1", 11.67}, {"M2", 9}, {"M3", 19}, {"P", 1}});
        school->addGradeLine(second, 40, {{"M1", 15}, {"M2", 12.17}, {"M3", 10}, {"P", 2}});
        school->addGradeLine(second, 20, {{"M1", 19}, {"M2", 19}, {"M3", 19}, {"P", 1}});
        school->addGradeLine(third, 20, {{"M1", 9.33}, {"M2", 5}, {"M3", 18}, {"P", 2}});
    }
};

// Each card ranks the subjects on its own term's stored averages, equal ones sharing a rank.
TEST_F(ReportCards, EachTermsCardOfThePupil)
{
    rankedClass();
    TNotes1 &w = open();
    ASSERT_TRUE(w.SCButton12->isEnabled());
    const QString math = u("الرياضيات");
    const QString arabic = u("اللغة العربية");
    const QString sciences = u("علوم الطبيعة و الحياة");

    // Term 1: the sciences' first test is a justified absence and their 9.33 cost the
    // award "لوحة شرف" (12.53 is its range; 3 is stored).
    checkTerm(w, 1);
    QDate preset;
    QList<QStringList> pages = printF12(w, choose(false, false, false, &preset));
    EXPECT_EQ(preset, QDate(2025, 1, 4));
    ASSERT_EQ(pages.size(), 1);
    QStringList page = pages[0];
    EXPECT_TRUE(inOrder(page, {u("الجمهورية الجزائرية الديمقراطية الشعبية"),
                               u("كشف نتائج التقويم للفصل الأول"), u("اللقب و الإسم :"),
                               u("بن يوسف  كريم"), u("2.م.1.أ"), u("رقم التسجيل :"), u("007"),
                               u("2012/03/15")}));
    // Mathematics 11.67 shares the first place, the sciences 9.33 the second; Arabic 14.50
    // is second to 15.
    QStringList line = lineOf(page, math, 10);
    EXPECT_EQ(line.mid(0, 8),
              (QStringList{u("12.00"), u("14.00"), u("13.00"), u("22.00"), u("11.67"), u("4"),
                           u("46.68"), u("1")}));
    EXPECT_TRUE(line.value(8).contains(u("قاسمي")) && line.value(8).contains(u("نادية")));
    EXPECT_EQ(line.value(9), u("نتائج حسنة"));
    EXPECT_EQ(lineOf(page, sciences, 8),
              (QStringList{u("08.00"), u("غ.م"), u("08.00"), u("20.00"), u("09.33"), u("2"),
                           u("18.66"), u("2")}));
    EXPECT_EQ(lineOf(page, arabic, 8),
              (QStringList{u("15.00"), u("16.00"), u("15.50"), u("28.00"), u("14.50"), u("5"),
                           u("72.50"), u("2")}));
    EXPECT_TRUE(inOrder(page, {u("المجموع العام"), u("11"), u("137.84")}));
    EXPECT_TRUE(inOrder(page, {u("المعدل الفصلى :"), u("12.53")}));
    EXPECT_TRUE(inOrder(page, {u("الرتبة في القسم :"), u("2"), u("/"), u("3")}));
    EXPECT_TRUE(inOrder(page, {u("الرتبة في المستوى :"), u("5"), u("/"), u("8")}));
    EXPECT_TRUE(inOrder(page, {u("الغيابات"), u("06")}));
    EXPECT_TRUE(inOrder(page, {u("الإجازات و العقوبات : "), u("لا شيء")}));
    EXPECT_TRUE(inOrder(page, {u("حرمته(ها) العلامة الإقصائية   (أقل من 10)"), u("من :"),
                               u("لوحة شرف")}));
    EXPECT_TRUE(inOrder(page, {u("ملاحظة مجلس الأساتذة :"), u("نتائج مقبولة")}));
    EXPECT_TRUE(inOrder(page, {u("بـــــ :"), u("العلمة"), u("في :"), u("04/01/2025")}));
    EXPECT_TRUE(inOrder(page, {u("المديـر"), u("مرابط عمر")}));
    for (const char *absent : {"قرار مجلس الأساتذة:", "المعدل السنوي :", "م.الفصل الأول",
                               "معدل ش.ت.أ :", "الجذع المشترك :"})
        EXPECT_FALSE(page.contains(u(absent))) << absent;
    EXPECT_EQ(printDate(), shell::today());

    // Term 2: the sciences are exempt (no marks, no rank); mathematics at 8.50 is below the
    // eliminatory mark but the award 3 is the average's own: no line. Mathematics is second
    // to 9, Arabic shares the first place at 12.17.
    checkTerm(w, 2);
    pages = printF12(w, choose(false));
    ASSERT_EQ(pages.size(), 1);
    page = pages[0];
    EXPECT_TRUE(page.contains(u("كشف نتائج التقويم للفصل الثاني")));
    EXPECT_EQ(lineOf(page, math, 8),
              (QStringList{u("09.00"), u("10.00"), u("09.50"), u("16.00"), u("08.50"), u("4"),
                           u("34.00"), u("2")}));
    EXPECT_EQ(lineOf(page, sciences, 1), QStringList{u("معفي(ة)")});
    EXPECT_EQ(lineOf(page, arabic, 8),
              (QStringList{u("13.00"), u("12.00"), u("12.50"), u("24.00"), u("12.17"), u("5"),
                           u("60.85"), u("1")}));
    EXPECT_TRUE(inOrder(page, {u("المجموع العام"), u("9"), u("94.85")}));
    EXPECT_TRUE(inOrder(page, {u("المعدل الفصلى :"), u("10.54")}));
    EXPECT_TRUE(inOrder(page, {u("الرتبة في القسم :"), u("3"), u("/"), u("3")}));
    EXPECT_TRUE(inOrder(page, {u("الرتبة في المستوى :"), u("7"), u("/"), u("8")}));
    EXPECT_TRUE(inOrder(page, {u("الغيابات"), u("05")}));
    EXPECT_TRUE(inOrder(page, {u("الإجازات و العقوبات : "), u("لا شيء")}));
    EXPECT_FALSE(page.contains(u("من :")));
    EXPECT_TRUE(inOrder(page, {u("في :"), u("22/03/2025")}));

    // Term 3: the annual card; the Arabic exam is a justified absence, so its average is the
    // continuous mark; the sciences' yearly average leaves out the exempt term.
    checkTerm(w, 3);
    pages = printF12(w, choose(false));
    ASSERT_EQ(pages.size(), 1);
    page = pages[0];
    EXPECT_TRUE(page.contains(u("كشف نتائج التقويم للفصل الثالث")));
    EXPECT_TRUE(page.contains(u("إستد")) && page.contains(u("راك")));
    EXPECT_EQ(lineOf(page, math, 9),
              (QStringList{u("10.00"), u("11.00"), u("10.50"), u("20.00"), u("10.17"), u("4"),
                           u("40.68"), u("2"), u("10.11")}));
    EXPECT_EQ(lineOf(page, arabic, 9),
              (QStringList{u("14.00"), u("15.00"), u("14.50"), u("غ.م"), u("14.50"), u("5"),
                           u("72.50"), u("1"), u("13.72")}));
    EXPECT_EQ(lineOf(page, sciences, 9),
              (QStringList{u("11.00"), u("10.00"), u("10.50"), u("20.00"), u("10.17"), u("2"),
                           u("20.34"), u("3"), u("09.75")}));
    EXPECT_TRUE(inOrder(page, {u("المجموع العام"), u("11"), u("133.52")}));
    EXPECT_TRUE(inOrder(page, {u("م.الفصل الأول"), u("م.الفصل الثاني"), u("م.الفصل الثالث"),
                               u("12.53"), u("10.54"), u("12.14")}));
    EXPECT_TRUE(inOrder(page, {u("المعدل السنوي :"), u("11.74")}));
    EXPECT_FALSE(page.contains(u("المعدل الفصلى :")));
    EXPECT_FALSE(page.join(u("|")).contains(u("بالإستدراك")));
    EXPECT_TRUE(inOrder(page, {u("الرتبة في القسم :"), u("1"), u("/"), u("3")}));
    EXPECT_TRUE(inOrder(page, {u("الرتبة في المستوى :"), u("2"), u("/"), u("8")}));
    EXPECT_TRUE(inOrder(page, {u("الغيابات"), u("16")}));
    EXPECT_TRUE(inOrder(page, {u("الإجازات و العقوبات : "), u("لوحة شرف")}));
    EXPECT_TRUE(inOrder(page, {u("ملاحظة مجلس الأساتذة :"), u("عمل حسن")}));
    EXPECT_TRUE(inOrder(page, {u("قرار مجلس الأساتذة:"), u("ينتقل إلى المستوى الأعلى")}));
    for (const char *absent : {"الجذع المشترك :", "المؤسسة المستقبلة :", "معدل ش.ت.أ :",
                               "معدل القبول :", "من :"})
        EXPECT_FALSE(page.contains(u(absent))) << absent;
    EXPECT_TRUE(inOrder(page, {u("في :"), u("01/06/2025")}));
}

} // namespace

namespace {

TEST_F(ReportCards, TheOptionsChooseTheCard)
{
    struct Case
    {
        int term;
        bool byHand;
        bool signatures;
        bool makeUpColumn;   // the annual card
        bool signatureColumn;
        bool remarks;        // the teachers' remarks printed
    };
    const Case cases[] = {
        {1, false, false, false, false, true},
        {2, true, false, false, false, false}, // the remarks card, not the term card
        {3, false, false, true, false, true},
        {3, false, true, false, true, true},
        {1, true, true, false, true, false},
    };
    TNotes1 &w = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("term %1 by hand %2 signatures %3")
                         .arg(c.term).arg(c.byHand).arg(c.signatures).toStdString());
        checkTerm(w, c.term);
        const QList<QStringList> pages = printF12(w, choose(false, c.byHand, c.signatures));
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0].contains(u("إستد")), c.makeUpColumn);
        EXPECT_EQ(pages[0].contains(u("الإمضاء")), c.signatureColumn);
        if (c.term == 1) {
            EXPECT_EQ(pages[0].contains(u("نتائج حسنة")), c.remarks);
        }
        if (c.term == 2) {
            EXPECT_EQ(pages[0].contains(u("معفي(ة)")), c.remarks);
        }
        // The annual-average column is on the annual and remarks cards, filled in term 3.
        EXPECT_EQ(pages[0].contains(u("العام")), c.makeUpColumn || c.byHand || c.signatures);
        EXPECT_EQ(pages[0].contains(u("10.11")), c.term == 3);
    }
}

TEST_F(ReportCards, RanksHiddenOnEveryCard)
{
    TNotes1 &w = open();
    w.F11Execute();
    ASSERT_EQ(w.SansRangs, 1);
    for (const int term : {1, 2, 3}) {
        for (const bool signatures : {false, true}) {
            SCOPED_TRACE(term * 10 + signatures);
            checkTerm(w, term);
            const QList<QStringList> pages = printF12(w, choose(false, false, signatures));
            ASSERT_EQ(pages.size(), 1);
            const QStringList &page = pages[0];
            for (const char *rank : {"الرتبة في القسم :", "الرتبة في المستوى :", "/"})
                EXPECT_FALSE(page.contains(u(rank))) << rank;
            // No subject rank: the line's weighted average is followed by the teacher.
            const QStringList line = lineOf(page, u("الرياضيات"), 9);
            ASSERT_EQ(line.size(), 9);
            EXPECT_NE(line[7], u("2"));
        }
    }
    w.F11Execute();
    checkTerm(w, 1);
    EXPECT_TRUE(inOrder(printF12(w, choose(false)).value(0),
                        {u("الرتبة في القسم :"), u("2"), u("/"), u("3")}));
}

TEST_F(ReportCards, CancellingPrintsNothingAndTheDateIsTodayAgain)
{
    TNotes1 &w = open();
    checkTerm(w, 1);
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel);
    w.SCButton12->click();
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(script.requests().size(), 1);
    EXPECT_EQ(printDate(), shell::today());
}

TEST_F(ReportCards, WithoutACouncilDateThePickerShowsToday)
{
    school->database().execSql(u("update Prefers set Consclass2emeT2=NULL"));
    TNotes1 &w = open();
    checkTerm(w, 2);
    QDate preset;
    const QList<QStringList> pages = printF12(w, choose(false, false, false, &preset));
    EXPECT_EQ(preset, shell::today());
    EXPECT_TRUE(inOrder(pages.value(0), {u("في :"), u("10/02/2025")}));
}

TEST_F(ReportCards, OnePupilOfGroupAKeepsTheGroupFilter)
{
    TNotes1 &w = open();
    w.G1->click();
    ASSERT_EQ(Data1->eleves.filter(), u("GROUPE=1"));
    ASSERT_TRUE(Data1->eleves.locate(u("Mat"), pupil));
    checkTerm(w, 1);
    const QList<QStringList> pages = printF12(w, choose(false));
    ASSERT_EQ(pages.size(), 1);
    // The count is the one the council ranked him among, whatever group the sheets show.
    EXPECT_TRUE(inOrder(pages[0], {u("الرتبة في القسم :"), u("2"), u("/"), u("3")}));
    EXPECT_EQ(Data1->eleves.filter(), u("GROUPE=1"));
    EXPECT_EQ(Data1->eleves.recordCount(), 2);
    EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), pupil);
}

TEST_F(ReportCards, AClassGivesOnePagePerPupilInItsOrder)
{
    TNotes1 &w = open();
    checkTerm(w, 1);
    ASSERT_TRUE(Data1->eleves.locate(u("Mat"), second));
    QList<std::pair<int, int>> steps;
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok, choose(true)).answerPreview();
    grades::printReportCards(1, 0, &w, [&](int done, int total) { steps.append({done, total}); });
    ASSERT_EQ(script.requests().size(), 2);
    const QList<QStringList> pages = script.requests()[1].pages;
    ASSERT_EQ(pages.size(), 3);
    const char *names[] = {"بن يوسف", "سعدي", "عيسى"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pages[i].join(u("|")).contains(u(names[i])));
        // A pupil without grade lines still has his headings and summary block.
        EXPECT_TRUE(inOrder(pages[i], {u("المـــواد"), u("الملاحظات التربوية"),
                                       u("المجموع العام"), u("المعدل الفصلى :"),
                                       u("الغيابات"), u("المديـر")}));
        // His classmates hold no rank of the term: no count either.
        const qsizetype rank = pages[i].indexOf(u("الرتبة في القسم :"));
        ASSERT_GE(rank, 0);
        const QStringList ranked = {u("2"), u("/"), u("3")};
        const QStringList unranked = {u("/"), u("المستشار(ة) في التربية :"), u("بوزيد سعاد")};
        EXPECT_EQ(pages[i].mid(rank + 1, 3), i == 0 ? ranked : unranked);
    }
    EXPECT_FALSE(pages[1].contains(u("الرياضيات")));
    EXPECT_EQ(steps, (QList<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}, {0, 0}}));
    // The class and the pupils are as they were.
    EXPECT_EQ(Data1->classes.field(u("Numclass")).asInteger(), 1);
    EXPECT_EQ(Data1->eleves.recordCount(), 3);
}

} // namespace

namespace {

// The daily report shares the print date of the working folder and stamps it when it starts.
// Started while the grade sheets are open, the next card still prints the dialog's date, and
// so does the one after it.
TEST_F(ReportCards, TheDialogsDateIsPrintedAfterTheDailyReportStampedItsOwn)
{
    TNotes1 &w = open();
    checkTerm(w, 1);
    {
        db::Database &work = db::Database::work();
        db::Database daily(u("daily"), work.folder(), work.fileName());
        daily.open();
        daily.execSql(u("update IMP set DateImp=:d"),
                      {{"d", QDateTime(QDate(2025, 1, 9), QTime(8, 30))}});
    }
    for (int print = 0; print < 2; ++print) {
        SCOPED_TRACE(print);
        const QList<QStringList> pages = printF12(w, choose(false));
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(inOrder(pages[0], {u("بـــــ :"), u("العلمة"), u("في :"), u("04/01/2025")}));
        EXPECT_FALSE(pages[0].contains(u("09/01/2025")));
    }
}

TEST_F(ReportCards, ThePrintDialogOnItsOwnStoresItsDate)
{
    open();
    TSC_Diag11 dialog(Notes1);
    EXPECT_EQ(dialog.windowTitle(), u("طباعة"));
    EXPECT_TRUE(dialog.Eleve->isChecked());
    QDate shown;
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok, [&](QDialog &) {
        // Not preset: activation showed today and stored it.
        shown = dialog.DateTimePicker1->date();
        EXPECT_EQ(Data1->IMP.field(u("DateImp")).asDate(), shell::today());
        dialog.DateTimePicker1->setDate(QDate(2025, 3, 2));
        dialog.BitBtn1->click();
    });
    EXPECT_EQ(dialog.showModal(), ui::ModalResult::Ok);
    EXPECT_EQ(shown, shell::today());
    EXPECT_EQ(Data1->IMP.field(u("DateImp")).asDate(), QDate(2025, 3, 2));
}

} // namespace
