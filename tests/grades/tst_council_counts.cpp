// The count printed beside a class or level rank is the number of pupils the council ranked
// among: two pupils of a class ranked at the first term's council leave and are struck off, a
// pupil comes after the council; the report cards of the class and the leavers' term cards
// print each rank over that count, never above it.
#include "GradesTest.h"

#include "grades/Notes1.h"
#include "grades/Preparations.h"
#include "grades/SC_Diag11.h"
#include "grades/SC_Diag991.h"
#include "platform/ui/DbGrid.h"
#include "pupils/Commands.h"
#include "pupils/Sorties1.h"
#include "pupils/SortiesCareer.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>
#include <map>

namespace {

class CouncilCountsTest : public GradesTest
{
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        pupils::registerCommands();
        school->addLevel(4, 2);
        school->addClass(4, 1);
        school->addClass(4, 2);
        school->addSubject(10, 2);
        school->database().execSql(u("update Prefers set Consclass4emeT1='2024-12-18'"));
        // Term-1 marks: class 4.1 ranks 1 to 5, the level 1 to 8.
        const std::pair<int, double> marks[] = {{1, 16}, {1, 14}, {1, 12}, {1, 10}, {1, 8},
                                                {2, 15}, {2, 11}, {2, 9}};
        int n = 0;
        for (const auto &[numClass, mark] : marks) {
            ++n;
            const QString name = u("تلميذ") + QString::number(n);
            const QString mat = school->addPupil({{"Niv", 4}, {"NumClass", numClass},
                                                  {"Nom", name}, {"Prenom", u("علي")},
                                                  {"Ordre", n}});
            school->addResultsSheet(mat);
            school->addGradeLine(mat, 10, {{"Coof1", 2}, {"A1", mark}, {"B1", mark},
                                           {"C1", mark}, {"Obs1", u("ملاحظة ") + name}});
            pupils[mark] = mat;
        }
        // The first and the last of 4.1 leave after the council.
        for (const double mark : {16.0, 8.0}) {
            const QString mat = pupils[mark];
            school->insert(u("Sorties"),
                           {{"Mat", mat}, {"Niv", 4}, {"NumClass", 1},
                            {"Num", school->value(u("Eleves"), u("Num"), {{"Mat", mat}})},
                            {"Nom", school->value(u("Eleves"), u("Nom"), {{"Mat", mat}})},
                            {"Prenom", u("علي")}, {"Sys0", 0}, {"Valid", false},
                            {"NumSortie", int(mark)}, {"DateSortie", QDate(2025, 1, 20)}});
        }
        shell::setToday(QDate(2025, 2, 10));
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    // The grade sheets on class 4.1.
    TNotes1 &sheets()
    {
        shell::mainCommands()->run(u("Scol08Click"));
        Notes1->activate();
        EXPECT_TRUE(Data1->Divs.locate(u("Niv"), 4));
        EXPECT_TRUE(Data1->classes.locate(u("Niv;Numclass"), {4, 1}));
        return *Notes1;
    }

    // "إعداد مجالس الأقسام" of term 1 for the level, as the options dialog comes.
    void council()
    {
        TNotes1 &w = sheets();
        w.TRIM1->click();
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Ok,
                           [](QDialog &d) { static_cast<TSC_Diag991 &>(d).BitBtn1->click(); });
        grades::runCouncilPreparation(1, &w);
        ASSERT_EQ(script.remaining(), 0);
    }

    TSorties1 &departures()
    {
        shell::mainCommands()->run(u("Scol6Click"));
        EXPECT_NE(Sorties1, nullptr);
        Sorties1->RadioAll->click();
        return *Sorties1;
    }

    // "الحـــذف النهائي" of a departure, confirmed.
    void strikeOff(const QString &mat)
    {
        TSorties1 &w = departures();
        ASSERT_TRUE(Data1->Sorties.locate(u("Mat"), mat));
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Ok).answerMessage();
        w.FinalBtn->click();
        ASSERT_EQ(script.texts(ui::Request::Kind::Message), QStringList{u("تم حذف التلميذ بنجاح")});
    }

    // The class's report cards of term 1, one page per pupil.
    QList<QStringList> classCards()
    {
        TNotes1 &w = sheets();
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Ok, [](QDialog &d) {
                  auto &dialog = dynamic_cast<TSC_Diag11 &>(d);
                  dialog.Classe->setChecked(true);
                  dialog.BitBtn1->click();
              })
            .answerPreview();
        w.TRIM1->click();
        w.SCButton12->click();
        for (const ui::Request &r : script.requests()) {
            if (r.kind == ui::Request::Kind::Preview)
                return r.pages;
        }
        return {};
    }

    // "معاينة" of a departure: his term card of term 1.
    QStringList departureCard(const QString &mat)
    {
        TSorties1 &w = departures();
        EXPECT_TRUE(Data1->Sorties.locate(u("Mat"), mat));
        ui::ScriptedInteraction script;
        script.answerPreview();
        w.PreviewBtn->click();
        EXPECT_EQ(script.requests().size(), 1);
        return script.requests().isEmpty() || script.requests()[0].pages.isEmpty()
                   ? QStringList()
                   : script.requests()[0].pages[0];
    }

    // "rank / count" after a caption, "/" alone when neither prints.
    static QString rankOver(const QStringList &page, const char *caption)
    {
        const qsizetype at = page.indexOf(u(caption));
        if (at < 0)
            return u("missing");
        const QStringList after = page.mid(at + 1, 3);
        if (after.value(0) == u("/"))
            return u("/");
        return after.join(u(" "));
    }

    void sql(const char *statement, const QString &mat = {})
    {
        school->database().execSql(u(statement), mat.isEmpty() ? QVariantMap()
                                                               : QVariantMap{{"m", mat}});
    }

    // Marks to codes.
    std::map<double, QString> pupils;
};

TEST_F(CouncilCountsTest, RanksPrintOverTheCountsTheCouncilRankedAmong)
{
    council();
    EXPECT_EQ(school->value(u("Notes"), u("NbT1"), {{"Mat", pupils[16]}}).toInt(), 5);
    EXPECT_EQ(school->value(u("Notes"), u("NbA1"), {{"Mat", pupils[9]}}).toInt(), 8);
    strikeOff(pupils[16]);
    strikeOff(pupils[8]);
    // A pupil admitted after the council has no rank of the term.
    const QString newcomer = school->addPupil({{"Niv", 4}, {"NumClass", 1},
                                               {"Nom", u("وافد")}, {"Ordre", 9}});
    school->addResultsSheet(newcomer);

    // What each card prints after "الرتبة في القسم :" and "الرتبة في المستوى :": the three
    // who stayed (14, 12, 10: class ranks 2, 3, 4, level ranks 3, 4, 6), the newcomer, and the
    // two leavers' term cards (16: 1 and 1, 8: 5 and 8).
    using Ranks = std::pair<QString, QString>;
    const struct
    {
        const char *name;
        std::function<void()> before;
        Ranks stayed[3];
        Ranks newcomer;
        Ranks first;
        Ranks last;
    } cases[] = {
        {"counts kept by the council",
         [] {},
         {{u("2 / 5"), u("3 / 8")}, {u("3 / 5"), u("4 / 8")}, {u("4 / 5"), u("6 / 8")}},
         {u("/"), u("/")},
         {u("1 / 5"), u("1 / 8")},
         {u("5 / 5"), u("8 / 8")}},
        // A council held before the counts were kept: the sheets holding a rank of the term,
        // the archived leavers' included.
        {"counted from the ranks",
         [&] { sql("update Notes set NbT1 = null, NbA1 = null"); },
         {{u("2 / 5"), u("3 / 8")}, {u("3 / 5"), u("4 / 8")}, {u("4 / 5"), u("6 / 8")}},
         {u("/"), u("/")},
         {u("1 / 5"), u("1 / 8")},
         {u("5 / 5"), u("8 / 8")}},
        {"the leavers' too",
         [&] { sql("update ANotes set NbT1 = null, NbA1 = null"); },
         {{u("2 / 5"), u("3 / 8")}, {u("3 / 5"), u("4 / 8")}, {u("4 / 5"), u("6 / 8")}},
         {u("/"), u("/")},
         {u("1 / 5"), u("1 / 8")},
         {u("5 / 5"), u("8 / 8")}},
        // The first leaver's ranks lost as well: four and seven ranked are left, and no count
        // is fewer than its rank.
        {"never below the rank",
         [&] { sql("update ANotes set PosT1 = null, PosA1 = null where Mat = :m", pupils[16]); },
         {{u("2 / 4"), u("3 / 7")}, {u("3 / 4"), u("4 / 7")}, {u("4 / 4"), u("6 / 7")}},
         {u("/"), u("/")},
         {u("/"), u("/")},
         {u("5 / 5"), u("8 / 8")}},
        // A second council ranks the roll of its day, the newcomer last with no marks; the
        // leaver keeps the rank he was given among the class of his day.
        {"a second council",
         [&] { council(); },
         {{u("1 / 4"), u("2 / 7")}, {u("2 / 4"), u("3 / 7")}, {u("3 / 4"), u("5 / 7")}},
         {u("4 / 4"), u("7 / 7")},
         {u("/"), u("/")},
         {u("5 / 5"), u("8 / 8")}},
    };
    const auto ranks = [](const QStringList &page) {
        return Ranks{rankOver(page, "الرتبة في القسم :"), rankOver(page, "الرتبة في المستوى :")};
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        const QList<QStringList> cards = classCards();
        // The three who stayed and the newcomer.
        ASSERT_EQ(cards.size(), 4);
        std::map<QString, Ranks> printed;
        for (const QStringList &page : cards) {
            for (const char *name : {"تلميذ2  علي", "تلميذ3  علي", "تلميذ4  علي", "وافد"}) {
                if (page.join(u("|")).contains(u(name)))
                    printed[u(name)] = ranks(page);
            }
        }
        EXPECT_EQ(printed[u("تلميذ2  علي")], c.stayed[0]);
        EXPECT_EQ(printed[u("تلميذ3  علي")], c.stayed[1]);
        EXPECT_EQ(printed[u("تلميذ4  علي")], c.stayed[2]);
        EXPECT_EQ(printed[u("وافد")], c.newcomer);
        EXPECT_EQ(ranks(departureCard(pupils[16])), c.first);
        EXPECT_EQ(ranks(departureCard(pupils[8])), c.last);
    }
}

// The teachers' remarks go to the archive with the leaver's lines: his term card prints his,
// and so does the career page of the departures window.
TEST_F(CouncilCountsTest, TheLeaversRemarksAreArchivedAndPrinted)
{
    council();
    const QString remark =
        school->value(u("Note_Lig"), u("Obs1"), {{"Mat", pupils[16]}}).toString();
    ASSERT_EQ(remark, u("ملاحظة تلميذ1"));
    strikeOff(pupils[16]);
    EXPECT_EQ(school->value(u("ANote_Lig"), u("Obs1"), {{"Mat", pupils[16]}}).toString(),
              remark);
    const QStringList card = departureCard(pupils[16]);
    const qsizetype subject = card.indexOf(u("الرياضيات"));
    ASSERT_GE(subject, 0) << card.join(u("|")).toStdString();
    EXPECT_TRUE(card.mid(subject).contains(remark)) << card.join(u("|")).toStdString();

    TSorties1 &w = departures();
    ASSERT_TRUE(Data1->Sorties.locate(u("Mat"), pupils[16]));
    w.PageControl1->setCurrentWidget(w.careerWidget());
    auto *career = qobject_cast<pupils::SortiesCareer *>(w.careerWidget());
    ASSERT_NE(career, nullptr);
    ASSERT_TRUE(career->isOpen());
    int remarks = -1;
    for (int c = 0; c < career->DBGrid1->columnCount(); ++c) {
        if (career->DBGrid1->column(c).title == u("ملاحظة الأستاذ"))
            remarks = c;
    }
    ASSERT_GE(remarks, 0);
    EXPECT_EQ(career->DBGrid1->cellText(0, remarks), remark);
}

} // namespace
