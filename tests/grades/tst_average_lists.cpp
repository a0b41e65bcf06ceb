// The pupils by average (term, general, first two terms), the annual averages statement and
// the results register, printed from their dialog on a small school.
#include "data/Data1.h"
#include "grades/SC_Diag51.h"
#include "platform/db/Database.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "tests/grades/GradesTest.h"
#include "tests/grades/PrintedRanks.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

class AverageListsTest : public GradesTest
{
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        school->addLevel(1, 2, {{"Label", u("أولى")}});
        school->addLevel(3, 1, {{"Label", u("ثالثة")}});
        school->addLevel(4, 1, {{"Label", u("رابعة")}});
        school->addClass(1, 1);
        school->addClass(1, 2);
        school->addClass(3, 1);
        school->addClass(4, 1);
    }

    QString pupil(int niv, int cls, const QString &nom, const testsupport::Row &sheet,
                  const testsupport::Row &fields = {})
    {
        testsupport::Row row = fields;
        row.insert(u("Niv"), niv);
        row.insert(u("NumClass"), cls);
        row.insert(u("Nom"), nom);
        row.insert(u("Prenom"), u("علي"));
        const QString mat = school->addPupil(row);
        school->addResultsSheet(mat, sheet);
        return mat;
    }

    // Class 1.1: three pupils, two of them equal in the first term; class 1.2: one.
    void smallSchool()
    {
        a = pupil(1, 1, u("بلقاسم"), {{"M1", 12.5}, {"M2", 14}, {"SMT12", 26.5}, {"MA", 13}});
        b = pupil(1, 1, u("جمال"), {{"M1", 15}, {"M2", 10}, {"SMT12", 25}, {"MA", 11}});
        c = pupil(1, 1, u("أمين"), {{"M1", 12.5}, {"M2", 9}, {"SMT12", 21.5}, {"MA", 16}},
                  {{"ReClass", u("1.م.2")}});
        e = pupil(1, 2, u("دحمان"), {{"M1", 18}, {"M2", 16}, {"SMT12", 34}, {"MA", 17}});
    }

    // Logged in; the level and class are chosen in the dialog's lists.
    void startOn(int niv, int cls)
    {
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        level = niv;
        classNumber = cls;
    }
    int level = 1;
    int classNumber = 1;

    struct Choice
    {
        bool level = false;
        int term = 1;
        bool ordered = false;
    };

    // Runs the command, chooses in the dialog and presses OK `prints` times; returns the
    // pages of each preview.
    QList<QList<QStringList>> print(const char *handler, Choice choice, int prints = 1)
    {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
            auto &d = dynamic_cast<TSC_Diag51 &>(dialog);
            ASSERT_TRUE(Data1->Divs2.locate(u("Niv"), level));
            ASSERT_TRUE(Data1->Classes2.locate(u("Niv;NumClass"), QVariantList{level, classNumber}));
            (choice.level ? d.Nivs : d.Classes)->click();
            (choice.term == 1 ? d.Trim1 : choice.term == 2 ? d.Trim2 : d.Trim3)->setChecked(true);
            d.MINdex->setChecked(choice.ordered);
            for (int i = 0; i < prints; ++i)
                d.BitBtn1->click();
        });
        for (int i = 0; i < prints; ++i)
            script.answerPreview();
        shell::mainCommands()->run(u(handler));
        QList<QList<QStringList>> previews;
        for (const ui::Request &r : script.requests()) {
            if (r.kind == ui::Request::Kind::Preview)
                previews.append(r.pages);
        }
        return previews;
    }

    static QString text(const QList<QStringList> &pages)
    {
        QStringList all;
        for (const QStringList &page : pages)
            all << page.join(u("|"));
        return all.join(u("||"));
    }

    // The codes of the pupils in the order printed.
    static QStringList order(const QList<QStringList> &pages, const QStringList &codes)
    {
        QStringList found;
        for (const QStringList &page : pages) {
            for (const QString &t : page) {
                if (codes.contains(t))
                    found << t;
            }
        }
        return found;
    }

    QString a, b, c, e;
};

TEST_F(AverageListsTest, EveryListIsWired)
{
    for (const char *handler : {"parmtrimClick", "parMAnneeClick", "moyeneElevesClick",
                                "registreResultasClick", "N1221Click"})
        EXPECT_TRUE(shell::isWired(u(handler))) << handler;
}

// A class ordered by the term average: descending, equal averages sharing their rank; the
// class column is the class repeated.
TEST_F(AverageListsTest, TermListOfAClassByAverage)
{
    smallSchool();
    startOn(1, 1);
    const auto previews = print("parmtrimClick", {false, 1, true});
    ASSERT_EQ(previews.size(), 1);
    const QList<QStringList> &pages = previews.first();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(order(pages, {a, b, c, e}), (QStringList{b, a, c}));
    const QStringList &page = pages.first();
    const QString all = page.join(u("|"));
    EXPECT_TRUE(all.contains(u("قائمة التلاميذ حسب المعدل الفصلي")));
    EXPECT_TRUE(all.contains(u("الفصلي")));
    EXPECT_TRUE(all.contains(u("المعاد")));
    EXPECT_TRUE(page.contains(u("1.م.2"))) << "the repeated class of أمين";
    EXPECT_TRUE(page.contains(u("الفصل :")));
    // Ranks 1, 2, 2 before the codes of B, A, C: A and C both have 12.50.
    const std::pair<QString, int> ranks[] = {{b, 1}, {a, 2}, {c, 2}};
    for (const auto &[code, rank] : ranks) {
        const int at = page.indexOf(code);
        ASSERT_GT(at, 0);
        EXPECT_EQ(page.at(at - 1), QString::number(rank)) << code.toStdString();
    }
    EXPECT_TRUE(page.contains(u("15.00")));
    EXPECT_EQ(page.count(u("12.50")), 2);
    EXPECT_TRUE(page.contains(u("المــــــديــــر")));
}

// Under "الرتبة": ordered by average, the competition rank of the average printed (equal to
// two decimals, averages share it; a pupil without an average has none, after the others);
// ordered by name, the line number.
TEST_F(AverageListsTest, RankColumnRanksTheAveragePrintedOrNumbersTheLines)
{
    smallSchool();
    const QString f = pupil(1, 1, u("فريد"), {{"M1", 12.501}, {"MA", 13}});
    const QString g = pupil(1, 1, u("هشام"), {});
    startOn(1, 1);
    using Rows = QList<std::pair<QString, QString>>;
    const struct
    {
        const char *handler;
        Choice choice;
        Rows rows;
    } cases[] = {
        {"parmtrimClick", {false, 1, true}, {{b, "1"}, {a, "2"}, {c, "2"}, {f, "2"}, {g, ""}}},
        {"parmtrimClick", {false, 1, false}, {{c, "1"}, {a, "2"}, {b, "3"}, {f, "4"}, {g, "5"}}},
        {"parmtrimClick",
         {true, 1, true},
         {{e, "1"}, {b, "2"}, {a, "3"}, {c, "3"}, {f, "3"}, {g, ""}}},
        {"parMAnneeClick",
         {true, 1, true},
         {{e, "1"}, {c, "2"}, {a, "3"}, {f, "3"}, {b, "5"}, {g, ""}}},
        {"parMAnneeClick",
         {true, 1, false},
         {{c, "1"}, {a, "2"}, {b, "3"}, {f, "4"}, {g, "5"}, {e, "6"}}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 level %2 ordered %3")
                         .arg(u(k.handler))
                         .arg(k.choice.level)
                         .arg(k.choice.ordered)
                         .toStdString());
        const auto previews = print(k.handler, k.choice);
        ASSERT_EQ(previews.size(), 1);
        const Rows rows = printed::listRanks(previews.first());
        // Each pupil's rank; pupils of one rank may come in any order, and where a pupil
        // without an average comes is not said.
        const auto sorted = [](Rows r) {
            std::sort(r.begin(), r.end());
            return r;
        };
        const auto ranks = [](const Rows &r) {
            QStringList shown;
            for (const auto &[code, rank] : r) {
                if (!rank.isEmpty())
                    shown << rank;
            }
            return shown;
        };
        EXPECT_EQ(sorted(rows), sorted(k.rows));
        EXPECT_EQ(ranks(rows), ranks(k.rows));
    }
}

// The daily report stamps the shared print date when it starts. Started while the dialog is
// open, the list printed next still carries the dialog's date, and so does the one after it.
TEST_F(AverageListsTest, TheDialogsDateIsPrintedAfterTheDailyReportStampedItsOwn)
{
    smallSchool();
    startOn(1, 1);
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &d = dynamic_cast<TSC_Diag51 &>(dialog);
        ASSERT_TRUE(Data1->Divs2.locate(u("Niv"), 1));
        ASSERT_TRUE(Data1->Classes2.locate(u("Niv;NumClass"), QVariantList{1, 1}));
        d.Classes->click();
        d.DateTimePicker1->setDate(QDate(2026, 6, 21));
        {
            db::Database &work = db::Database::work();
            db::Database daily(u("daily"), work.folder(), work.fileName());
            daily.open();
            daily.execSql(u("update IMP set DateImp=:d"),
                          {{"d", QDateTime(QDate(2026, 12, 17), QTime(8, 30))}});
        }
        d.BitBtn1->click();
        d.BitBtn1->click();
    });
    script.answerPreview().answerPreview();
    shell::mainCommands()->run(u("parmtrimClick"));
    QList<QString> printed;
    for (const ui::Request &r : script.requests()) {
        if (r.kind == ui::Request::Kind::Preview)
            printed.append(text(r.pages));
    }
    ASSERT_EQ(printed.size(), 2);
    for (const QString &page : printed) {
        EXPECT_TRUE(page.contains(u("21/06/2026")));
        EXPECT_FALSE(page.contains(u("17/12/2026")));
    }
    // Nothing was told: the date is stored.
    EXPECT_TRUE(script.texts(ui::Request::Kind::Message).isEmpty());
}

// The second term's list takes M2; the whole level without the order is by class, then name.
TEST_F(AverageListsTest, GeneralListOfALevelByClassAndName)
{
    smallSchool();
    startOn(1, 1);
    const auto previews = print("parMAnneeClick", {true, 1, false});
    ASSERT_EQ(previews.size(), 1);
    const QList<QStringList> &pages = previews.first();
    EXPECT_EQ(order(pages, {a, b, c, e}), (QStringList{c, a, b, e}));
    const QString all = text(pages);
    EXPECT_TRUE(all.contains(u("قائمة التلاميذ حسب المعدل العام")));
    EXPECT_TRUE(all.contains(u("العام")));
    EXPECT_TRUE(all.contains(u("أولى")));
    EXPECT_FALSE(all.contains(u("الفصل :")));
    EXPECT_FALSE(all.contains(u("المعاد")));
    // The class column shows each pupil's class; the averages are MA.
    for (const char *value : {"1.م.1", "1.م.2", "16.00", "13.00", "11.00", "17.00"})
        EXPECT_TRUE(pages.first().contains(u(value))) << value;
}

TEST_F(AverageListsTest, SecondTermOrderedForTheLevel)
{
    smallSchool();
    startOn(1, 1);
    const auto previews = print("parmtrimClick", {true, 2, true});
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(order(previews.first(), {a, b, c, e}), (QStringList{e, a, b, c}));
    EXPECT_TRUE(previews.first().first().contains(u("14.00")));
}

// The dialog stays open: two prints in a row, and the cursors are given back after each.
TEST_F(AverageListsTest, PrintsInARowAndGivesTheCursorsBack)
{
    smallSchool();
    startOn(1, 1);
    const auto previews = print("parmtrimClick", {true, 1, true}, 2);
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews.at(0), previews.at(1));
    TData1 &d = *Data1;
    EXPECT_TRUE(d.Table1.filter().isEmpty());
    EXPECT_TRUE(d.Classes2.filter().isEmpty());
    EXPECT_EQ(d.Table1.indexFieldNames(), u("Niv;NumClass;Mat"));
    EXPECT_EQ(d.Table1.masterSource(), &d.S_Classes2);
}

// First use of the ordered (T1+T2)/2 list of a class makes its missing order, descending;
// later uses find it.
TEST_F(AverageListsTest, FirstTermsOrderMadeOnFirstUse)
{
    smallSchool();
    school->database().execSql(u("DROP INDEX \"Notes:DXT123\""));
    startOn(1, 1);
    const auto previews = print("N1221Click", {false, 1, true}, 2);
    ASSERT_EQ(previews.size(), 2);
    for (const auto &pages : previews) {
        EXPECT_EQ(order(pages, {a, b, c, e}), (QStringList{a, b, c}));
        const QStringList &page = pages.first();
        // (12.5 + 14) / 2, (15 + 10) / 2, (12.5 + 9) / 2
        for (const char *value : {"13.25", "12.50", "10.75"})
            EXPECT_TRUE(page.contains(u(value))) << value;
        // The footer's running average: (13.25 + 12.5 + 10.75) / 3
        EXPECT_TRUE(page.contains(u("12.17")));
    }
    EXPECT_EQ(school->database()
                  .scalar(u("select count(*) from sqlite_master where name = 'Notes:DXT123'"))
                  .toInt(),
              1);
}

// Three pages: the term list signs once below its last line; the (T1+T2)/2 list signs every
// page with the running average of the pupils printed so far.
TEST_F(AverageListsTest, SignatureOnceOrOnEveryPage)
{
    for (int i = 1; i <= 80; ++i) {
        const double v = i <= 40 ? 10 : 16;
        pupil(1, 1, u("تلميذ %1").arg(i, 2, 10, QLatin1Char('0')),
              {{"M1", v}, {"M2", v}, {"SMT12", 2 * v}});
    }
    startOn(1, 1);
    const auto term = print("parmtrimClick", {false, 1, false});
    ASSERT_EQ(term.size(), 1);
    const QList<QStringList> &termPages = term.first();
    ASSERT_GE(termPages.size(), 3);
    for (int p = 0; p < termPages.size(); ++p) {
        EXPECT_EQ(termPages.at(p).count(u("المــــــديــــر")), p + 1 == termPages.size() ? 1 : 0)
            << "page " << p + 1;
    }

    const auto both = print("N1221Click", {false, 1, false});
    ASSERT_EQ(both.size(), 1);
    const QList<QStringList> &pages = both.first();
    ASSERT_GE(pages.size(), 3);
    for (const QStringList &page : pages)
        EXPECT_EQ(page.count(u("المــــــديــــر")), 1);
    // The first page holds pupils 1 to 40 only (fewer than 40 lines fit): 10; all: 13.
    EXPECT_TRUE(pages.first().contains(u("10.00")));
    EXPECT_TRUE(pages.last().contains(u("13.00")));
}

// The annual statement shows the three terms, the general average and the one before make-up.
TEST_F(AverageListsTest, AnnualStatementShowsBothYearlyAverages)
{
    pupil(1, 1, u("بلقاسم"),
          {{"M1", 12}, {"M2", 14}, {"M3", 16}, {"Smcf1", 24}, {"SCoof1", 2}, {"Smcf2", 28},
           {"SCoof2", 2}, {"Smcf3", 32}, {"SCoof3", 2}, {"MA", 14}});
    startOn(1, 1);
    const auto previews = print("moyeneElevesClick", {false, 1, false});
    ASSERT_EQ(previews.size(), 1);
    const QStringList &page = previews.first().first();
    for (const char *value : {"كشف معدلات التلاميذ السنوية", "م الفصل", "الأول", "الثالث",
                              "م.ع قبل", "إستدراك", "12.00", "14.00", "16.00"})
        EXPECT_TRUE(page.contains(u(value))) << value;
    // The term average, the general average and the one before make-up: 14.00 three times.
    EXPECT_EQ(page.count(u("14.00")), 3);
}

// The register: a level-4 class shows the certificate and admission averages, level 3 not.
TEST_F(AverageListsTest, RegisterCertificateColumnsOnlyForTheFourthYear)
{
    const QString fourth = pupil(4, 1, u("كريم"), {{"M1", 11}, {"M_BEF", 13.5}});
    const QString third = pupil(3, 1, u("سليم"), {{"M1", 9.5}, {"M_BEF", 12.25}});
    startOn(4, 1);
    auto previews = print("registreResultasClick", {false, 1, false});
    ASSERT_EQ(previews.size(), 1);
    QString all = text(previews.first());
    EXPECT_TRUE(all.contains(u("سجل النتائج المدرسية")));
    EXPECT_TRUE(all.contains(fourth));
    EXPECT_TRUE(all.contains(u("ش.ت.م")));
    EXPECT_TRUE(all.contains(u("القبول")));
    EXPECT_TRUE(all.contains(u("13.50")));
    EXPECT_TRUE(all.contains(u("ملاحظات")));
    EXPECT_TRUE(all.contains(u("المــــــديــــر")));

    level = 3;
    previews = print("registreResultasClick", {false, 1, false});
    ASSERT_EQ(previews.size(), 1);
    all = text(previews.first());
    EXPECT_TRUE(all.contains(third));
    EXPECT_FALSE(all.contains(fourth));
    EXPECT_TRUE(all.contains(u("9.50")));
    EXPECT_FALSE(all.contains(u("ش.ت.م")));
    EXPECT_FALSE(all.contains(u("12.25")));
    EXPECT_TRUE(all.contains(u("ملاحظات")));
    EXPECT_EQ(Data1->eleves.masterSource(), &Data1->S_classes);
}

// A class without pupils prints its headings and the signature.
TEST_F(AverageListsTest, EmptyClassPrintsHeadingsAndSignature)
{
    startOn(1, 2);
    const auto previews = print("moyeneElevesClick", {false, 1, false});
    ASSERT_EQ(previews.size(), 1);
    ASSERT_EQ(previews.first().size(), 1);
    const QStringList &page = previews.first().first();
    EXPECT_TRUE(page.contains(u("رمز")));
    EXPECT_TRUE(page.contains(u("المــــــديــــر")));
}

} // namespace
