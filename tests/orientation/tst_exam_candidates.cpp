// The certificate-exam candidates: the overall figures, the certified list on A4 and A3 and
// the list by languages, as their menu commands print them.
#include "data/Data1.h"
#include "orientation/ExamCandidates.h"
#include "orientation/SC_Etat111.h"
#include "orientation/SC_Etat99111.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/report/Page.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "tests/orientation/OrientationTest.h"

#include <QDate>

namespace {

using Name = QPair<QString, QString>; // first name, family name

class ExamCandidatesTest : public OrientationTest
{
protected:
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(3, 1);
        school->addLevel(4, 2);
        school->addClass(3, 1);
        school->addClass(4, 1);
        school->addClass(4, 2);
        school->database().execSql(
            u("update Societe set Nom=:n, Wilaya=:w, Commune=:c, Direct=:d"),
            {{"n", u("متوسطة الأمير")}, {"w", u("قسنطينة")}, {"c", u("الخروب")},
             {"d", u("بن صالح")}});
        // Worked out by hand: boys أمين سعدي and أمين بوزيد; girls ليلى and نادية; رضا with
        // no sex and ياسين with an empty one. Optional subjects 80: سعدي and ياسين, 90: ليلى,
        // 110: رضا. Blind: بوزيد; motor: رضا; deaf (neither): نادية. Exempt: بوزيد, ليلى,
        // رضا.
        saadi = candidate(u("سعدي"), u("أمين"), 1, 80,
                          {{"Dtness", QDate(2010, 3, 7)}, {"Lieuness", u("وهران")},
                           {"Note5", 31}, {"NumDosBEF", u("B0117")}});
        candidate(u("بوزيد"), u("أمين"), 2, QVariant(),
                  {{"Disponse", u("نعم")}, {"TypeAndicap", u("مكفوف")}});
        leila = candidate(u("زروقي"), u("ليلى"), 1, 90,
                          {{"Sex", u("أنثى")}, {"Disponse", u("نعم")}, {"Ness", u("A")},
                           {"Dtness", QVariant()}, {"AnnNess", 2009}, {"Lieuness", u("باتنة")},
                           {"Langue1", u("فرنسية")}});
        candidate(u("عيسى"), u("رضا"), 2, 110,
                  {{"Sex", QVariant()}, {"Disponse", u("نعم")}, {"TypeAndicap", u("م حركيا")}});
        candidate(u("حمدي"), u("نادية"), 1, QVariant(),
                  {{"Sex", u("أنثى")}, {"TypeAndicap", u("أصم")}});
        candidate(u("حمدي"), u("ياسين"), 2, 80, {{"Sex", QString()}});
        // A third-year pupil with an optional subject: never a candidate.
        const QString third = school->addPupil({{"Niv", 3}, {"Nom", u("مالك")},
                                                {"Prenom", u("آدم")}, {"Disponse", u("نعم")}});
        school->addResultsSheet(third, {{"N_DesisFinal", 80}});
        school->addGradeLine(saadi, 100, {{"MA", 14.5}});
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    QString candidate(const QString &nom, const QString &prenom, int numClass,
                      const QVariant &option, const testsupport::Row &more)
    {
        testsupport::Row row{{"Niv", 4}, {"NumClass", numClass}, {"Nom", nom},
                             {"Prenom", prenom}, {"Sex", u("ذكر")}};
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        const QString mat = school->addPupil(row);
        school->addResultsSheet(mat, {{"N_DesisFinal", option}});
        return mat;
    }

    // Runs a menu command and answers its previews; their pages.
    QList<QList<QStringList>> run(const char *handler, int previews)
    {
        ui::ScriptedInteraction script;
        for (int i = 0; i < previews; ++i)
            script.answerPreview();
        shell::mainCommands()->run(u(handler));
        QList<QList<QStringList>> pages;
        for (const ui::Request &r : script.requests()) {
            EXPECT_NE(r.kind, ui::Request::Kind::Error) << r.text.toStdString();
            if (r.kind == ui::Request::Kind::Preview)
                pages << r.pages;
        }
        return pages;
    }

    // The (first name, family name) pairs of a list, in the order printed; the family name
    // after the first name, or before it (familyFirst).
    static QList<Name> names(const QList<QStringList> &pages, bool familyFirst = false)
    {
        static const QStringList first = {u("أمين"), u("ليلى"), u("رضا"), u("نادية"),
                                          u("ياسين"), u("آدم")};
        QList<Name> out;
        for (const QStringList &page : pages) {
            for (qsizetype i = 1; i + 1 < page.size(); ++i) {
                if (first.contains(page[i]))
                    out << Name{page[i], page[familyFirst ? i - 1 : i + 1]};
            }
        }
        return out;
    }

    // The texts of the rows of a certified list: between the last column heading and the
    // head's certification, page after page.
    static QStringList rows(const QList<QStringList> &pages)
    {
        QStringList out;
        for (const QStringList &page : pages) {
            const qsizetype from = page.indexOf(u("العنوان الشخصي"));
            const qsizetype to = page.indexOf(u("أنا الممضي أسفله السيد :"));
            EXPECT_GE(from, 0);
            EXPECT_GT(to, from);
            out << page.mid(from + 1, to - from - 1);
        }
        return out;
    }

    // The value under each sub-heading of the figures page, in order.
    static QList<int> figures(const QStringList &page)
    {
        QList<int> out;
        const qsizetype table = page.indexOf(u("الإحصائيات الإجمالية للمؤسسة"));
        for (qsizetype i = table + 1; i < page.size(); ++i) {
            bool ok = false;
            const int n = page[i].toInt(&ok);
            if (ok)
                out << n;
        }
        return out;
    }

    const QList<Name> expectedOrder = {
        {u("أمين"), u("بوزيد")}, {u("أمين"), u("سعدي")},  {u("رضا"), u("عيسى")},
        {u("ليلى"), u("زروقي")}, {u("نادية"), u("حمدي")}, {u("ياسين"), u("حمدي")}};
    QString saadi;
    QString leila;
};

TEST_F(ExamCandidatesTest, TheThreeEntriesAreWired)
{
    for (const char *handler : {"A33Click", "A43Click", "ListeBEFparLangueClick"})
        EXPECT_TRUE(shell::isWired(u(handler))) << handler;
}

// Each figure against the fixture worked out by hand: a candidate without a sex is neither a
// boy nor a girl, and counts in the totals only; another handicap is in neither kind.
TEST_F(ExamCandidatesTest, FiguresOfTheFourthYear)
{
    TSC_Etat111 form;
    const orientation::candidates::Figures f = form.countFigures();
    const struct
    {
        const char *figure;
        int value;
        int expected;
    } cases[] = {
        {"Q1 boys", f.boys, 2},           {"Q2 girls", f.girls, 2},
        {"Q3 candidates", f.total, 6},    {"Q4 plastic arts", f.plasticArts, 2},
        {"Q5 music", f.music, 1},         {"Q6 options", f.options, 3},
        {"Q7 blind", f.blind, 1},         {"Q8 motor", f.motor, 1},
        {"Q9 handicaps", f.handicaps, 2}, {"Q10 exempt boys", f.exemptBoys, 1},
        {"Q11 exempt girls", f.exemptGirls, 1}, {"Q12 exempt", f.exempt, 3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.value, c.expected) << c.figure;
    // The counts leave the candidates whole.
    EXPECT_TRUE(form.Juin.filter().isEmpty());
    EXPECT_EQ(form.Juin.recordCount(), 6);
}

// A4: the figures page with the counts in their cells, then the certified list by first name,
// then family name; the data module's results sheets given back to their class.
TEST_F(ExamCandidatesTest, FiguresAndCertifiedListOnA4)
{
    const auto previews = run("A43Click", 2);
    ASSERT_EQ(previews.size(), 2);
    ASSERT_EQ(previews[0].size(), 1);
    const QStringList &page = previews[0][0];
    for (const char *expected :
         {"الديوان الوطني للإمتحانات و المسابقات",
          "قائمة التلاميذ المترشحين لشهادة التعليم المتوسط لدورة جوان 2025", "متوسطة الأمير",
          "الخروب", "بن صالح", "التشكيلية أو الموسيقية", "حالات الإعاقة",
          "من التربية البدنية والرياضية", "المــــــديــــر"})
        EXPECT_TRUE(page.contains(u(expected))) << expected;
    EXPECT_EQ(figures(page), (QList<int>{2, 2, 6, 2, 1, 3, 1, 1, 2, 1, 1, 3}));

    const QList<QStringList> &list = previews[1];
    EXPECT_EQ(names(list), expectedOrder);
    const QStringList lines = rows(list);
    // The running number, the file number, the birth date (the year alone when only the year
    // is known) with the place, and the wilaya of Note5.
    const qsizetype saadiAt = lines.indexOf(u("B0117"));
    ASSERT_GE(saadiAt, 1);
    EXPECT_EQ(lines[saadiAt - 1], u("2"));
    EXPECT_TRUE(lines.contains(u("2010/03/07   وهران")));
    EXPECT_TRUE(lines.contains(u("2009   باتنة")));
    EXPECT_EQ(lines.count(u("وهران")), 1);
    EXPECT_TRUE(list[0].contains(
        u("قائمة المترشحين المسجلين في امتحان شهادة التعليم المتوسط دورة : 2025")));
    EXPECT_TRUE(list[0].contains(u("الرقم")));

    TData1 &d = *Data1;
    EXPECT_TRUE(d.Table1.filter().isEmpty());
    EXPECT_EQ(d.Table1.masterSource(), &d.S_Classes2);
}

// A3 carries the rows of A4, under its own wording, on A3 landscape.
TEST_F(ExamCandidatesTest, TheA3ListCarriesTheRowsOfTheA4List)
{
    const auto a3 = run("A33Click", 2);
    const auto a4 = run("A43Click", 2);
    ASSERT_EQ(a3.size(), 2);
    ASSERT_EQ(a4.size(), 2);
    EXPECT_EQ(rows(a3[1]), rows(a4[1]));
    EXPECT_EQ(names(a3[1]), expectedOrder);
    EXPECT_EQ(figures(a3[0][0]), figures(a4[0][0]));
    EXPECT_TRUE(a3[0][0].contains(u("الفنية والتشكيلية أو الموسيقية")));
    EXPECT_TRUE(a3[1][0].contains(u("رقم الترتيب")));

    TSC_Etat99111 big;
    TSC_Etat111 small;
    for (auto *form : {static_cast<orientation::candidates::Form *>(&big),
                       static_cast<orientation::candidates::Form *>(&small)}) {
        form->Juin.open();
        form->countFigures();
    }
    EXPECT_EQ(big.QuickRep6.pages().at(0).size, QSizeF(420, 297));
    EXPECT_EQ(small.QuickRep6.pages().at(0).size, QSizeF(297, 210));
    EXPECT_EQ(big.QuickRep4.pages().at(0).size, QSizeF(420, 297));
    EXPECT_EQ(big.QuickRep4.pageCount(), 1);
}

// The list by languages: first-name order, the physical-education average (empty without a
// line), the first foreign language, the signature once after the last line.
TEST_F(ExamCandidatesTest, ListByLanguages)
{
    const auto previews = run("ListeBEFparLangueClick", 1);
    ASSERT_EQ(previews.size(), 1);
    const QList<QStringList> &pages = previews[0];
    EXPECT_EQ(names(pages, true), expectedOrder);
    const QStringList all = [&] {
        QStringList texts;
        for (const QStringList &page : pages)
            texts << page;
        return texts;
    }();
    const qsizetype saadiAt = all.indexOf(saadi);
    ASSERT_GE(saadiAt, 0);
    EXPECT_EQ(all.mid(saadiAt + 1, 5),
              (QStringList{u("سعدي"), u("أمين"), u("2010/03/07"), u("وهران"), u("14.50")}));
    const qsizetype leilaAt = all.indexOf(leila);
    ASSERT_GE(leilaAt, 0);
    // No physical-education line: the mark is empty, the language follows the place.
    EXPECT_EQ(all.mid(leilaAt + 1, 5),
              (QStringList{u("زروقي"), u("ليلى"), u("2009"), u("باتنة"), u("فرنسية")}));
    EXPECT_EQ(all.count(u("المــــــديــــر")), 1);
    EXPECT_GT(pages.last().indexOf(u("المــــــديــــر")), pages.last().lastIndexOf(u("حمدي")));
}

// A print date that cannot be stored is said in Arabic; the print comes out with the date
// stored before, and the print-date table is left as it was.
TEST_F(ExamCandidatesTest, AFailedPrintDateStillPrints)
{
    db::Table &imp = Data1->IMP;
    imp.edit();
    imp.field(u("DateImp")).setValue(QDate(2025, 5, 20));
    imp.post();
    imp.beforePost = [](db::Dataset &) { throw db::Error(u("disk I/O error")); };

    ui::ScriptedInteraction script;
    script.answerMessage();
    script.answerPreview().answerPreview();
    shell::mainCommands()->run(u("A43Click"));
    imp.beforePost = nullptr;

    const QList<ui::Request> &asked = script.requests();
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].kind, ui::Request::Kind::Message);
    EXPECT_TRUE(asked[0].text.startsWith(
        u("تعذر حفظ تاريخ الطباعة، تبقى الطباعة بالتاريخ المحفوظ سابقا.")));
    EXPECT_EQ(asked[1].kind, ui::Request::Kind::Preview);
    EXPECT_EQ(asked[2].kind, ui::Request::Kind::Preview);
    EXPECT_TRUE(asked[1].pages.at(0).contains(u("20/05/2025")));
    EXPECT_FALSE(imp.isEditing());
    EXPECT_EQ(db::Database::work().scalar(u("select DateImp from IMP")).toDate(),
              QDate(2025, 5, 20));
}

} // namespace
