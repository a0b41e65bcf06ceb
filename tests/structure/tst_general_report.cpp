// The general report on the running of the school: its hub, the service sheets, the staff
// list on its two columns, the timetable cards and the pupils present.
#include "tests/shell/ShellTest.h"

#include "platform/report/Output.h"
#include "platform/report/Page.h"
#include "shell/Main1_commands.h"
#include "structure/BackPage.h"
#include "structure/Commands.h"
#include "structure/ElevPres1.h"
#include "structure/GeneralReport.h"
#include "structure/OBS1.h"
#include "structure/PR_Etat611.h"
#include "structure/RGFDiag1.h"
#include "structure/ServiceComputation.h"
#include "structure/Temps1.h"

#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

bool holds(const QStringList &page, const QString &part)
{
    return page.join(QLatin1Char('\n')).contains(part);
}

class GeneralReportTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        school->addLevel(1, 2);
        school->addLevel(2, 1);
        school->addClass(1, 1);
        school->addClass(1, 2);
        school->addClass(2, 1);
        school->addSubject(10, 4, {{"P6", 10}, {"Hdut", 18}, {"R_nombre", 1}, {"A1", 5},
                                   {"A2", 5}, {"Poste", 2}});
        maths = school->addStaff({{"Nom", u("بن علي")}, {"Prenom", u("أحمد")}, {"NumMat", 10},
                                  {"NCL", u("3")}});
        assign(maths, 1, 1, 5);
        assign(maths, 1, 2, 4.5);
        assign(maths, 2, 1, 5);
        assign(maths, 1000, 0, 2);
        // 1.م.1: 3 pupils, 2.م.1: none.
        school->addPupil({{"Niv", 1}, {"NumClass", 1}, {"Sys", 1}});
        school->addPupil({{"Niv", 1}, {"NumClass", 1}, {"Sys", 3}, {"Sex", u("أنثى")}});
        school->addPupil({{"Niv", 1}, {"NumClass", 1}, {"Sys", 2}});
        school->addPupil({{"Niv", 1}, {"NumClass", 2}, {"Sys", 1}, {"Sex", u("أنثى")}});
        structure::registerCommands();
        ASSERT_EQ(login(1, u("2222")), ui::ModalResult::Ok);
    }

    void assign(int teacher, int niv, int numClass, double hours)
    {
        school->insert(u("Affect"), {{"NumProf", teacher}, {"Niv", niv}, {"NumClass", numClass},
                                     {"NumMat", 10}, {"Order", 1}, {"Groupe", 0},
                                     {"Heures", hours}});
    }

    static void run(const char *handler)
    {
        shell::mainCommands()->run(QString::fromUtf8(handler));
    }

    // Opens the hub and runs what in it.
    static void inHub(ui::ScriptedInteraction &script,
                      const std::function<void(TRGFDiag1 &)> &what)
    {
        script.answerModal(ui::ModalResult::Cancel, [what](QDialog &dialog) {
            what(dynamic_cast<TRGFDiag1 &>(dialog));
        });
    }

    int maths = 0;
};

TEST_F(GeneralReportTest, ServiceSheetOfOneTeacherAfterTheReportsComputation)
{
    TData1 &d = *Data1;
    const QString sql = d.Query200.sql();
    ui::ScriptedInteraction script;
    inHub(script, [&](TRGFDiag1 &hub) {
        hub.BitBtn1->click();
        hub.BitBtn1->click();
        // Twice: one ordering line.
        EXPECT_EQ(d.Query200.sql().count(u(TRGFDiag1::orderLine)), 1);
        EXPECT_TRUE(d.Query200.isActive());
        EXPECT_EQ(hub.ProgressBar1->value(), 0);
        hub.setItem(0);
        hub.SCButton1->click();
        // The subject list is whole again.
        EXPECT_TRUE(d.matieres.filter().isEmpty());
    });
    script.answerModal(ui::ModalResult::Ok, [&](QDialog &) {
        ASSERT_TRUE(d.matieres.locate(u("NumMat"), 10));
    });
    script.answerPreview();
    run("RGF04Click");
    ASSERT_EQ(script.requests().size(), 3);
    // The report's own service text: classes padded, hours kept as typed, " -- " for the
    // hours of a class without pupils.
    const QString affect = school->value(u("personns"), u("Affect"), {{"Mat", maths}}).toString();
    EXPECT_TRUE(affect.startsWith(u(" 1.م.1   ") + u("   |    3    |     5\r")));
    EXPECT_TRUE(affect.contains(u(" 1.م.2   ") + u("   |    1    |     4.5\r")));
    EXPECT_TRUE(affect.contains(u(" 2.م.1   ") + u("   |     --     |      -- \r")));
    EXPECT_EQ(school->value(u("Affect"), u("Heures"), {{"Niv", 1}, {"NumClass", 2}}).toDouble(),
              4.5);
    // 5 + 4.5 + 5 + 2.
    EXPECT_EQ(school->value(u("personns"), u("Realise"), {{"Mat", maths}}).toDouble(), 16.5);

    const QList<QStringList> pages = script.requests()[2].pages;
    ASSERT_EQ(pages.size(), 1);
    const QStringList &page = pages[0];
    for (const char *text : {"خدمة الأساتذة", "الرياضيات", "المناصب", "بن علي  أحمد", "3",
                             "الخدمة المؤداة أسبوعيا", "17 سا", "18", "المجمـــــــــــــــــــوع",
                             "الفـــرق"}) {
        EXPECT_TRUE(page.contains(u(text))) << text << page.join(u("|")).toStdString();
    }
    EXPECT_TRUE(holds(page, u("1.م.2")));
    // The footer sums: delivered hours "16" with the mask, the service due 18, the hours not
    // used 1.5.
    EXPECT_TRUE(page.contains(u("17"))) << page.join(u("|")).toStdString();
    EXPECT_TRUE(page.contains(u("1.5")));
    // Closing the hub gives the teachers query its text back.
    EXPECT_EQ(d.Query200.sql(), sql);
}

TEST_F(GeneralReportTest, CancelledDialogsPrintNothing)
{
    EXPECT_TRUE(shell::isWired(u("RGF04Click")));
    TData1 &d = *Data1;
    ui::ScriptedInteraction script;
    inHub(script, [&](TRGFDiag1 &hub) {
        hub.setItem(0);
        hub.SCButton1->click();    // the chooser cancelled
        hub.SCButton3->click();    // chooser OK, comment cancelled
        hub.setItem(10);           // the separator
        hub.SCButton1->click();
        hub.SCButton3->click();
        hub.setItem(11);           // the rooms table has no back
        hub.SCButton3->click();
        EXPECT_TRUE(d.matieres.filter().isEmpty());
    });
    script.answerModal(ui::ModalResult::Cancel);
    script.answerModal(ui::ModalResult::Ok);
    script.answerModal(ui::ModalResult::Cancel);
    run("RGF04Click");
    EXPECT_EQ(script.remaining(), 0);
    for (const ui::Request &request : script.requests())
        EXPECT_NE(request.kind, ui::Request::Kind::Preview);
    // Closing the hub gives the subject list its order back.
    EXPECT_EQ(d.matieres.indexFieldNames(), u("NO;NumMat"));
}

TEST_F(GeneralReportTest, PaperRoutingAndBackPages)
{
    ui::ScriptedInteraction script;
    inHub(script, [&](TRGFDiag1 &hub) {
        hub.setItem(6);
        hub.SCButton3->click();    // A4: the cover, then the observations
        hub.setA3(true);
        hub.FormatGroupClick();
        hub.SCButton3->click();    // A3: one sheet, asked for the comment again
    });
    script.answerModal(ui::ModalResult::Ok, [](QDialog &dialog) {
        dynamic_cast<TOBS1 &>(dialog).Memo->setPlainText(u("سير حسن"));
    });
    script.answerPreview();
    script.answerModal(ui::ModalResult::Ok);
    script.answerPreview();
    run("RGF04Click");
    ASSERT_EQ(script.requests().size(), 5);
    const QList<QStringList> a4 = script.requests()[2].pages;
    ASSERT_EQ(a4.size(), 2);
    EXPECT_TRUE(a4[0].contains(u("7.9.1")));
    EXPECT_TRUE(a4[0].contains(u("مواقيت الأساتذة")));
    EXPECT_TRUE(a4[1].contains(u("سير حسن")));
    EXPECT_TRUE(a4[1].contains(u("ملاحظــات مــديـر المؤسســــة")));
    const QList<QStringList> a3 = script.requests()[4].pages;
    ASSERT_EQ(a3.size(), 1);
    EXPECT_TRUE(a3[0].contains(u("7.9.1")));
    // Nothing typed earlier is offered again.
    EXPECT_FALSE(a3[0].contains(u("سير حسن")));
}

TEST_F(GeneralReportTest, SectionNumbersAreEachDocumentsOwn)
{
    QSet<QString> numbers;
    for (int item = 0; item <= 9; ++item)
        numbers.insert(u(BackPage::section(item).number));
    EXPECT_EQ(numbers.size(), 10);
    EXPECT_EQ(u(BackPage::section(1).french), u("ETAT DETAILLE DU PERSONNEL ADMINISTRATIF"));
}

TEST_F(GeneralReportTest, GeneralBackPageCountsTheServiceSheets)
{
    const int listed = school->count(u("Matieres"), {{"Order", 1}});
    for (bool a3 : {false, true}) {
        ui::ScriptedInteraction script;
        inHub(script, [a3](TRGFDiag1 &hub) {
            hub.setA3(a3);
            hub.SCButton5->click();
        });
        script.answerPreview();
        run("RGF04Click");
        ASSERT_EQ(script.requests().size(), 2);
        const QStringList page = script.requests()[1].pages.at(0);
        EXPECT_TRUE(page.contains(u("تقرير عام عن سير المؤسسة")));
        EXPECT_TRUE(page.contains(u("في 15 نوفمبر")));
        EXPECT_TRUE(page.contains(QString::number(std::max(0, listed - 2))));
        EXPECT_EQ(page.count(u("1")), a3 ? 9 : 8);
    }
    // Fewer than two subjects: none, never a negative count.
    school->database().execSql(u("update Matieres set \"Order\" = 2 where NumMat <> 10"));
    ui::ScriptedInteraction script;
    inHub(script, [](TRGFDiag1 &hub) { hub.SCButton5->click(); });
    script.answerPreview();
    run("RGF04Click");
    const QStringList page = script.requests()[1].pages.at(0);
    EXPECT_EQ(page.count(u("0")), 2);
    EXPECT_FALSE(holds(page, u("-1")));
}

TEST(StaffListRows, LeftColumnFirst)
{
    struct Case
    {
        int staff;
        bool a3;
        QList<int> first;   // the first rows inserted
        int rows;
    };
    const Case cases[] = {
        // Ten on A4: a blank left column, then the ten and four blanks.
        {10, false, {-11, -12, -13}, 28},
        // Twenty on A3: 19 and 20 and sixteen blanks on the left, then 1 to 18.
        {20, true, {19, 20, -21, -22}, 36},
        // Thirty on A4: two pages.
        {30, false, {-43, -44}, 56},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.staff);
        const QList<int> rows = TPR_Etat611::rowOrder(c.staff, c.a3);
        EXPECT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows.mid(0, c.first.size()), c.first);
        QList<int> staff;
        for (int r : rows)
            if (r > 0)
                staff << r;
        EXPECT_EQ(staff.size(), c.staff);
        EXPECT_EQ(QSet<int>(staff.begin(), staff.end()).size(), c.staff);
    }
    EXPECT_EQ(TPR_Etat611::rowOrder(10, false).mid(14, 10),
              QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    const QList<int> thirty = TPR_Etat611::rowOrder(30, false);
    EXPECT_EQ(thirty.mid(14, 2), QList<int>({29, 30}));
    EXPECT_EQ(thirty.mid(28, 1), QList<int>({15}));
    EXPECT_EQ(thirty.mid(42, 1), QList<int>({1}));
    // Beyond the official grid nobody is lost.
    for (const auto &[n, a3] : {std::pair{50, false}, std::pair{40, true}}) {
        int count = 0;
        for (int r : TPR_Etat611::rowOrder(n, a3))
            count += r > 0 ? 1 : 0;
        EXPECT_EQ(count, n);
    }
}

TEST_F(GeneralReportTest, StaffListFillsTheLeftColumnAfterTheRight)
{
    for (int k = 1; k <= 16; ++k) {
        school->addStaff({{"Nature", 2}, {"Nom", u("موظف%1").arg(k, 2, 10, QChar('0'))},
                          {"Prenom", u("س")}, {"NCL", u("%1").arg(k, 2, 10, QChar('0'))},
                          {"Dpos", k == 2 ? QVariant(QDate(1899, 12, 30)) : QVariant()}});
    }
    TPR_Etat611 form(false);
    form.fill();
    EXPECT_EQ(school->count(u("Padmin")), 28);
    ASSERT_EQ(form.QuickRep1.pageCount(), 1);
    const report::Page &page = form.QuickRep1.pages().at(0);
    const auto xOf = [&](const QString &text) {
        for (const report::PageItem &item : page.items)
            if (item.text == text)
                return item.rect.center().x();
        return -1.0;
    };
    const qreal first = xOf(u("موظف01 س"));
    const qreal fifteenth = xOf(u("موظف15 س"));
    ASSERT_GT(first, 0);
    ASSERT_GT(fifteenth, 0);
    // Staff 1 to 14 on the right, 15 and 16 on the left.
    EXPECT_GT(first, fifteenth);
    EXPECT_NEAR(xOf(u("موظف14 س")), first, 0.1);
    EXPECT_NEAR(xOf(u("موظف16 س")), fifteenth, 0.1);
    const QStringList texts = form.QuickRep1.pageTexts().at(0);
    for (const char *text : {"الرقم", "الإسم و اللقب", "16"})
        EXPECT_TRUE(texts.contains(u(text))) << text << texts.join(u("|")).toStdString();
    EXPECT_FALSE(texts.contains(u("30/12/1899")));
    EXPECT_EQ(texts.count(u("الرقم")), 2);
}

TEST_F(GeneralReportTest, TeacherCardsFourAcross)
{
    for (const char *name : {"قاسمي", "زيدان", "بوعلام", "يحياوي"})
        school->addStaff({{"Nom", u(name)}, {"Prenom", u("م")}, {"NumMat", 10}});
    school->database().execSql(u("update Prefers set H1='08:00-09:00'"));
    for (const char *room : {"7"})
        school->insert(u("Salles"), {{"Numsall", u(room)}, {"Type", u("درس")},
                                     {"Service", u("48")}});
    // Sunday hour 1 of 1.م.1 in room 7; a Saturday slot prints on no card.
    for (int num : {21, 11}) {
        school->insert(u("XTmp"), {{"Niv", 1}, {"Numclass", 1}, {"GROUPE", 0}, {"Num", num},
                                   {"J", num / 10}, {"H", 1}, {"ProfMat", maths},
                                   {"NumMat", 10}, {"NumSall", u("7")}, {"Tp", 0}, {"G", 0}});
    }
    Data1->Prefers.refresh();
    TTemps1 form(TTemps1::Kind::Teachers);
    try {
        form.fill();
    } catch (const std::exception &e) {
        FAIL() << e.what();
    }
    // Five teachers: three blank cards first.
    EXPECT_EQ(school->count(u("servs1")), 8);
    EXPECT_EQ(school->count(u("XTmp3")), 40);
    ASSERT_EQ(form.page.pageCount(), 2);
    const QStringList first = form.page.pageTexts().at(0);
    EXPECT_EQ(first.count(u("السيد(ة) :")), 4);
    EXPECT_EQ(first.count(u("الأحد")), 4);
    EXPECT_EQ(first.count(u("08:00-09:00")), 20);
    // The three blank cards, then the last teacher of the list (the list runs backwards, by
    // post number): his subject, and his Sunday slot.
    EXPECT_TRUE(first.contains(u("بن علي أحمد")));
    EXPECT_EQ(first.count(u("الرياضيات")), 2);
    EXPECT_EQ(first.count(u("1.م.1")), 1);
    const QStringList second = form.page.pageTexts().at(1);
    EXPECT_EQ(second.count(u("السيد(ة) :")), 4);
    EXPECT_EQ(second.count(u("1.م.1")), 0);

    TTemps1 rooms(TTemps1::Kind::OrdinaryRooms);
    rooms.fill();
    const QStringList roomPage = rooms.page.pageTexts().at(0);
    // The room's number and area show on its card.
    EXPECT_TRUE(roomPage.contains(u("7")));
    EXPECT_TRUE(roomPage.contains(u("48")));
    EXPECT_TRUE(roomPage.contains(u("1.م.1")));
}

TEST(TimetableCards, BlankCardsToAMultipleOfFour)
{
    const int expected[] = {0, 3, 2, 1, 0, 3};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(TTemps1::blankCards(n), expected[n]) << n;
}

TEST_F(GeneralReportTest, PupilsPresentTotals)
{
    ui::ScriptedInteraction script;
    inHub(script, [](TRGFDiag1 &hub) {
        hub.setItem(2);
        hub.SCButton1->click();
    });
    script.answerPreview();
    run("RGF04Click");
    ASSERT_EQ(script.requests().size(), 2);
    const QStringList page = script.requests()[1].pages.at(0);
    EXPECT_TRUE(page.contains(u("ETAT DETAILLE DES ELEVES PRESENTS")));
    // The last row: the sums of the class rows (recounted first on A4).
    const int sum = int(page.lastIndexOf(u("المجموع")));
    ASSERT_GT(sum, 0);
    const QStringList totals = page.mid(sum + 1);
    // Boarders: one girl; half-boarders: one boy; day pupils: one boy, one girl; four in all.
    EXPECT_EQ(totals, QStringList({u("0"), u("1"), u("1"), u("0"), u("1"), u("1"), u("4")}));
}

TEST_F(GeneralReportTest, MovementOfEarlyNovember)
{
    const auto entry = [&](int day, int sys) {
        school->insert(u("Entrees"), {{"Mat", u("x")}, {"NumEntree", day * 10 + sys},
                                      {"DateEntree", QDate(2024, 11, day)}, {"Sys", sys}});
    };
    entry(15, 1);   // entered in the period
    entry(16, 1);   // after it: not present at the end of October either
    school->insert(u("Sorties"), {{"Mat", u("y")}, {"NumSortie", 1},
                                  {"DateSortie", QDate(2024, 11, 3)}, {"Sys", 2}});
    TData1 &d = *Data1;
    TElevPres1::prepare(QDate(2024, 11, 20));
    d.Eleve.open();
    // Day pupils: 2 now, 2 entered since 1 November, so none at the end of October.
    EXPECT_EQ(d.Eleve.field(u("EInit")).asInteger(), 0);
    EXPECT_EQ(d.Eleve.field(u("EEntrees")).asInteger(), 1);
    EXPECT_EQ(d.Eleve.field(u("DIInit")).asInteger(), 2);
    EXPECT_EQ(d.Eleve.field(u("DISorties")).asInteger(), 1);
    EXPECT_EQ(d.Eleve.field(u("IInit")).asInteger(), 1);
    EXPECT_EQ(d.Eleve.field(u("FINAL")).asInteger(), 4 - 1);
    d.Eleve.close();
    // Without a school year the dates cannot be made.
    school->database().execSql(u("update Societe set Ann1 = null"));
    d.Societe.refresh();
    EXPECT_THROW(TElevPres1::prepare(QDate(2024, 11, 20)), db::Error);
}

} // namespace

namespace {

TEST_F(GeneralReportTest, EveryDocumentOnBothPapers)
{
    school->database().execSql(u("update Prefers set H1='08:00-09:00'"));
    school->insert(u("Salles"), {{"Numsall", u("7")}, {"Type", u("مخبر")}});
    school->insert(u("Sub_Divs"), {{"Niv", 1}, {"Label", u("متوسط")}});
    school->insert(u("Langues"), {{"Niv", 1}, {"Label", u("1 م")}, {"NCL", 2}, {"C1", 60},
                                  {"C5", 37}, {"C4", 99}});
    for (bool a3 : {false, true}) {
        SCOPED_TRACE(a3);
        const QList<QStringList> pages = report::textsOf(genreport::wholeReport(a3));
        QStringList all;
        for (const QStringList &page : pages)
            all += page;
        for (const char *title : {"تقرير عام عن سير المؤسسة", "خدمة الأساتذة",
                                  "كشف مفصل للموظفين الإداريين", "ETAT DETAILLE DES ELEVES PRESENTS",
                                  "تعـليـــم اللغــات الحيــة", "تطبيـــــق المــواقيـــــت الرسميـــــة",
                                  "التوزيـــع التربــوي", "السيد(ة) :", "القسم :", "التعيين",
                                  "جــدول الحجــرات"}) {
            EXPECT_TRUE(all.contains(u(title))) << title;
        }
        // Languages: slot 5 prints, slot 4 does not.
        EXPECT_TRUE(all.contains(u("إيطالية")));
        EXPECT_TRUE(all.contains(u("37")));
        EXPECT_FALSE(all.contains(u("99")));
        // The data module's filters are all given back.
        EXPECT_TRUE(Data1->matieres.filter().isEmpty());
        EXPECT_TRUE(Data1->salles.filter().isEmpty());
        EXPECT_TRUE(Data1->Divs.filter().isEmpty());
    }
}

} // namespace

namespace {

TEST_F(GeneralReportTest, MovementPrintedWithTheCommentAndTypedFiguresKept)
{
    ui::ScriptedInteraction script;
    inHub(script, [](TRGFDiag1 &hub) {
        hub.setItem(2);
        hub.setA3(true);
        hub.FormatGroupClick();
        hub.SCButton3->click();
    });
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &window = dynamic_cast<TElevPres1 &>(dialog);
        EXPECT_EQ(window.ModeFormat, 3);
        // Typed over the count of day pupils present at the end of October.
        Data1->Eleve.field(u("EInit")).setValue(9);
        window.BitBtn1->click();    // comment cancelled: nothing printed
        window.BitBtn1->click();
    });
    script.answerModal(ui::ModalResult::Cancel);
    script.answerModal(ui::ModalResult::Ok, [](QDialog &dialog) {
        dynamic_cast<TOBS1 &>(dialog).Memo->setPlainText(u("لا شيء"));
    });
    script.answerPreview();
    run("RGF04Click");
    ASSERT_EQ(script.requests().size(), 5);
    const QList<QStringList> pages = script.requests()[4].pages;
    ASSERT_EQ(pages.size(), 1);
    for (const char *text : {"2.9.1", "عـدد التـلاميـذ الحاضريــن", "9", "لا شيء",
                             "أقسام التعليم المتوسط"})
        EXPECT_TRUE(pages[0].contains(u(text))) << text;
    EXPECT_EQ(school->value(u("eleve"), u("EInit")).toInt(), 9);
}

} // namespace
