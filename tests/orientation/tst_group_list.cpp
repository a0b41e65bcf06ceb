// "قائمة التلاميذ حسب مجموعات التوجيه": the dialog ranks the whole fourth year and previews the
// orientation-group list sorted by the chosen group and orientation.
#include "OrientationTest.h"

#include "orientation/SC_Diag41.h"
#include "platform/ui/DateEdit.h"

#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Two fourth-year classes (stored scores, no grade lines, so nothing is recomputed) and a
// third-year pupil:
//
//          class  ML2   MS2   ML    MS
// 24/0001    1    12    -     14    10
// 24/0002    2    15    11    14    -
// 24/0003    1    12    11     9    10
class GroupListTest : public OrientationTest
{
protected:
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(3, 1);
        school->addClass(3, 1);
        school->addLevel(4, 2);
        school->addClass(4, 1);
        school->addClass(4, 2);
        sheet("24/0001", 4, 1, u("بلقاسم"), {{"ML2", 12}, {"ML", 14}, {"MS", 10}});
        sheet("24/0002", 4, 2, u("أمين"), {{"ML2", 15}, {"MS2", 11}, {"ML", 14}});
        sheet("24/0003", 4, 1, u("جمال"), {{"ML2", 12}, {"MS2", 11}, {"ML", 9}, {"MS", 10}});
        sheet("24/0009", 3, 1, u("سليم"), {{"ML", 20}});
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    void sheet(const char *mat, int level, int classNumber, const QString &nom,
               const testsupport::Row &fields)
    {
        school->addPupil({{"Mat", u(mat)}, {"Niv", level}, {"NumClass", classNumber},
                          {"Nom", nom}, {"Prenom", u("علي")}});
        school->addResultsSheet(u(mat), fields);
    }

    // The command with choose() setting the dialog before OK; the pages of each preview.
    QList<QList<QStringList>> print(const std::function<void(TSC_Diag41 &)> &choose,
                                    int lists = 1)
    {
        EXPECT_TRUE(shell::isWired(u("GroupeOrioClick")));
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            auto &dialog = dynamic_cast<TSC_Diag41 &>(d);
            EXPECT_EQ(dialog.windowTitle(), u("قائمة مجموعات التوجيه"));
            EXPECT_TRUE(dialog.RadioLettres->isChecked());
            EXPECT_TRUE(dialog.RadioFinal->isChecked());
            // The whole level, every class.
            EXPECT_EQ(Data1->Table1.recordCount(), 3);
            dialog.DateTimePicker1->setDate(QDate(2025, 6, 12));
            for (int i = 0; i < lists; ++i) {
                choose(dialog);
                dialog.BitBtn1->click();
                EXPECT_EQ(dialog.ProgressBar1->value(), 0);
            }
        });
        for (int i = 0; i < lists; ++i)
            script.answerPreview();
        shell::mainCommands()->run(u("GroupeOrioClick"));
        QList<QList<QStringList>> previews;
        for (const ui::Request &r : script.requests()) {
            EXPECT_NE(r.kind, ui::Request::Kind::Error) << r.text.toStdString();
            if (r.kind == ui::Request::Kind::Preview)
                previews << r.pages;
        }
        TData1 &d = *Data1;
        EXPECT_EQ(d.Table1.masterSource(), &d.S_Classes2);
        EXPECT_TRUE(d.Table1.filter().isEmpty());
        EXPECT_EQ(d.Table1.indexFieldNames(), u("Niv;NumClass;Mat"));
        return previews;
    }

    static QStringList codes(const QStringList &page)
    {
        QStringList found;
        for (const QString &text : page) {
            if (text.startsWith(u("24/")))
                found << text;
        }
        return found;
    }
    // The five cells after a pupil's code: surname, first name, class, the two scores and
    // positions.
    static QStringList row(const QStringList &page, const char *mat)
    {
        const qsizetype at = page.indexOf(u(mat));
        return at < 0 ? QStringList{} : page.mid(at + 1, 7);
    }
};

TEST_F(GroupListTest, TheFinalLettersGroupByDefault)
{
    const auto previews = print([](TSC_Diag41 &) {});
    ASSERT_EQ(previews.size(), 1);
    ASSERT_EQ(previews[0].size(), 1);
    const QStringList &page = previews[0][0];
    for (const char *text :
         {"وزارة التربية الوطنية", "مديريــة التربيــة", "قائمة التلاميذ حسب مجموعات التوجيه",
          "التوجيه النهائي", "السنة الدراسية :", "الرقم", "اللقب", "الإسم", "القسم",
          "ج.م آداب", "الرتبة", "المــــــديــــر", "12/06/2025"})
        EXPECT_TRUE(page.contains(u(text))) << text;
    // The long headings on two lines.
    const QString joined = page.join(QLatin1Char(' '));
    EXPECT_TRUE(joined.contains(u("رمز"))) << "code";
    EXPECT_TRUE(joined.contains(u("ج.م علوم و")) && joined.contains(u("تكنولوجيا")));
    // One arrow, over the letters pair.
    EXPECT_EQ(page.count(u("▼")), 1);
    // 14 and 14: the lower code first; the third-year pupil is not listed.
    EXPECT_EQ(codes(page), (QStringList{u("24/0001"), u("24/0002"), u("24/0003")}));
    EXPECT_EQ(row(page, "24/0001"),
              (QStringList{u("بلقاسم"), u("علي"), u("4.م.1"), u("14.00"), u("1"), u("10.00"),
                           u("1")}));
    // A blank score prints nothing; its position still does.
    EXPECT_EQ(row(page, "24/0002").mid(3, 3), (QStringList{u("14.00"), u("2"), u("3")}));
    EXPECT_EQ(page.at(page.indexOf(u("24/0003")) - 1), u("3"));
    EXPECT_EQ(school->value(u("Notes"), u("NumL"), {{"Mat", u("24/0002")}}).toInt(), 2);
    EXPECT_EQ(Data1->IMP.field(u("DateImp")).asDate(), QDate(2025, 6, 12));
}

// The preliminary science group: MS2 printed and ordered, a blank score last.
TEST_F(GroupListTest, ThePreliminaryScienceGroup)
{
    const auto previews = print([](TSC_Diag41 &d) {
        d.RadioPre->click();
        d.RadioSciences->click();
    });
    ASSERT_EQ(previews.size(), 1);
    const QStringList &page = previews[0][0];
    EXPECT_TRUE(page.contains(u("التوجيه الأولي")));
    EXPECT_EQ(page.count(u("▼")), 1);
    EXPECT_EQ(codes(page), (QStringList{u("24/0002"), u("24/0003"), u("24/0001")}));
    // Letters 15 first of the level, science 11 first (tie with 24/0003, lower code).
    EXPECT_EQ(row(page, "24/0002").mid(3),
              (QStringList{u("15.00"), u("1"), u("11.00"), u("1")}));
    EXPECT_EQ(row(page, "24/0001").mid(3, 2), (QStringList{u("12.00"), u("2")}));
}

// The dialog stays open: a second list from the same dialog.
TEST_F(GroupListTest, SeveralListsFromOneDialog)
{
    bool science = false;
    const auto previews = print(
        [&](TSC_Diag41 &d) {
            (science ? d.RadioSciences : d.RadioLettres)->click();
            science = !science;
        },
        2);
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(codes(previews[0][0]), (QStringList{u("24/0001"), u("24/0002"), u("24/0003")}));
    EXPECT_EQ(codes(previews[1][0]), (QStringList{u("24/0001"), u("24/0003"), u("24/0002")}));
}

// Closed without a list: nothing ranked, Table1 given back its class link and order.
TEST_F(GroupListTest, ClosingWithoutAListRanksNothing)
{
    EXPECT_TRUE(print([](TSC_Diag41 &) {}, 0).isEmpty());
    EXPECT_TRUE(school->value(u("Notes"), u("NumL"), {{"Mat", u("24/0001")}}).isNull());
}

} // namespace
