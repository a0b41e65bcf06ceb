// The stream rankings of the minutes window: the fourth-year pupils who passed with letters or
// science and technology as first wish, best group score first, the score recomputed from the
// marks before it is read.
#include "data/Data1.h"
#include "orientation/PvOriont1.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "tests/orientation/OrientationTest.h"

#include <QPushButton>

#include <functional>

namespace {

// Level 4 (and a level-3 pupil with a letters wish who must not be listed):
//
// code     surname  wish  decision  ML    MS    final  school
// 24/0001  بلقاسم    11      1      12    15     11     1
// 24/0002  زيتوني    11      1      14    -      11     -
// 24/0003  حمادي     11      2      18    -      -      -     repeats: not listed
// 24/0004  داود      12      1      9     16.5   12     2
// 24/0005  سعيد      11      1      (19 stale; lines all marked 10: 10)
// 24/0006  جمال      11      1      12    -      -      -     tie with 24/0001
class StreamRankingsTest : public OrientationTest
{
protected:
    // Three pupils would come ahead of the right first place, 14, if a rule were dropped: 24/0003
    // with 18 (decision 2), 24/0005 with a stale 19, and 24/0009 with 20 (level 3).
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(3, 1);
        school->addLevel(4, 1);
        school->insert(u("Lycees"), {{"Num", 1}, {"Label", u("ثانوية الأمير عبد القادر")}});
        school->insert(u("Lycees"), {{"Num", 2}, {"Label", u("ثانوية ابن باديس")}});
        // His MS of 15 must not bring him into the science ranking, since his first wish is 11.
        pupil("24/0001", 4, u("بلقاسم"), 11, 1, {{"ML", 12}, {"MS", 15}, {"N_ChoixFinal", 11},
                                                 {"N_Lyce", 1}});
        pupil("24/0002", 4, u("زيتوني"), 11, 1, {{"ML", 14}, {"N_ChoixFinal", 11}});
        pupil("24/0003", 4, u("حمادي"), 11, 2, {{"ML", 18}});
        pupil("24/0004", 4, u("داود"), 12, 1, {{"ML", 9}, {"MS", 16.5}, {"N_ChoixFinal", 12},
                                               {"N_Lyce", 2}});
        // Both stored scores are stale, so reading either one before the recomputation would show
        // 19.
        pupil("24/0005", 4, u("سعيد"), 11, 1, {{"ML", 19}, {"MS", 19}});
        // Equal marks make a weighted mean of 10 whatever the weights.
        testsupport::Row marks{{"M3am", 10}, {"Coof_L", 2}, {"Coof_S", 1}};
        for (const char *family : {"A", "B", "D", "C"}) {
            for (int t = 1; t <= 3; ++t)
                marks.insert(QString::fromLatin1(family) + QString::number(t), 10);
        }
        school->addGradeLine(u("24/0005"), 10, marks);
        // Same score as 24/0001 and registered after it; the tie must fall in code order. Without
        // a final orientation or a school, his last two columns have nothing to show.
        pupil("24/0006", 4, u("جمال"), 11, 1, {{"ML", 12}});
        pupil("24/0009", 3, u("سليم"), 11, 1, {{"ML", 20}});
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    // The row is a copy, so the wish and the decision are added without touching the caller's
    // data.
    void pupil(const char *mat, int level, const QString &nom, int wish, int decision,
               testsupport::Row fields)
    {
        school->addPupil({{"Mat", u(mat)}, {"Niv", level}, {"Nom", nom},
                          {"Prenom", u("علي")}});
        fields.insert("N_ChoixEleve1", wish);
        fields.insert("N_DesConsProf", decision);
        school->addResultsSheet(u(mat), fields);
    }

    // The ranking printed by button (SCButton1 or SCButton2) on answer, or nothing.
    QStringList print(QPushButton *TPvOriont1::*button, ui::Button answer)
    {
        ui::ScriptedInteraction script;
        // The lambda runs while the window is open and queues the next answers just before the
        // click that uses them. It captures script by reference, which is valid because run()
        // below returns before script is destroyed.
        script.answerModal(ui::ModalResult::Ok, [&](QDialog &dialog) {
            auto &w = dynamic_cast<TPvOriont1 &>(dialog);
            // Clicking a disabled QPushButton does nothing, so this check tells a disabled button
            // from a handler that printed nothing.
            EXPECT_TRUE((w.*button)->isEnabled());
            script.answerMessage(answer);
            // Cancel at the question ends the run there, and no preview is scripted.
            if (answer != ui::Button::Cancel)
                script.answerPreview();
            (w.*button)->click();
        });
        shell::mainCommands()->run(u("bem5Click"));
        const QList<ui::Request> &asked = script.requests();
        for (const ui::Request &r : asked)
            EXPECT_NE(r.kind, ui::Request::Kind::Error) << r.text.toStdString();
        // value(1) yields a default request when the question never came, so the comparison fails
        // instead of reading past the end.
        EXPECT_EQ(asked.value(1).text, u("هل تريد طباعة التوجيه النهائي ؟"));
        // Two requests after a cancel, the window and the question; the preview is the third
        // otherwise.
        if (answer == ui::Button::Cancel) {
            EXPECT_EQ(asked.size(), 2);
            return {};
        }
        EXPECT_EQ(asked.size(), 3);
        EXPECT_EQ(asked.value(2).pages.size(), 1);
        return asked.value(2).pages.value(0);
    }

    // The names in the order printed.
    static QStringList names(const QStringList &page)
    {
        // Surname and first name share one cell here. Every pupil has the same first name, so the
        // ending picks out the name cells, and chopped(4) takes off the space and its three
        // letters.
        QStringList found;
        for (const QString &text : page) {
            if (text.endsWith(u(" علي")))
                found << text.chopped(4);
        }
        return found;
    }
    static QStringList after(const QStringList &page, const char *nom, int n)
    {
        // The whole cell must match, surname and first name; a missing name gives an empty list.
        const qsizetype at = page.indexOf(u(nom) + u(" علي"));
        return at < 0 ? QStringList() : page.mid(at + 1, n);
    }
};

TEST_F(StreamRankingsTest, LettersBestScoreFirstWithTheFinalOrientation)
{
    const QStringList page = print(&TPvOriont1::SCButton1, ui::Button::Yes);
    for (const char *text :
         {"وزارة التربية الوطنية", "مديريـــة التربيـــة لولايـــة", "السنة الدراسية :",
          "ترتيب التلاميذ الراغبين في الجذع المشترك آداب", "حسب معدل مجموعة التوجيه",
          "التوجيه المسبق", "الرقم", "اللقب و الإسم", "مؤسسة الإستقبال",
          "ملاحظة : ترسل هذه الوثيقة إلى مركز التوجيه المدرسي و المهني",
          "بعد انعقاد مجلس التوجيه المسبق", "حرر  بتاريخ :", "المـــــــديــــــــــــــــر"})
        EXPECT_TRUE(page.contains(u(text))) << text;
    // The stale 19 recomputed to 10; the repeater, the science wish and the third year out;
    // 12 and 12 in code order.
    EXPECT_EQ(names(page),
              (QStringList{u("زيتوني"), u("بلقاسم"), u("جمال"), u("سعيد")}));
    // The cells after the name are the score, the final orientation and the receiving school; Yes
    // to the question fills the last two.
    EXPECT_EQ(after(page, "بلقاسم", 3),
              (QStringList{u("12.00"), u("جذع مشترك آداب"), u("ثانوية الأمير عبد القادر")}));
    EXPECT_EQ(after(page, "سعيد", 1), QStringList{u("10.00")});
    // The rank stands just before the name: fourth with 10, after 14, 12 and 12.
    EXPECT_EQ(page.at(page.indexOf(u("سعيد علي")) - 1), u("4"));
    // Read from the database and not from the page: the recomputed score is stored back in Notes.
    EXPECT_DOUBLE_EQ(
        school->value(u("Notes"), u("ML"), {{"Mat", u("24/0005")}}).toDouble(), 10);
}

// No leaves the last two columns blank although 24/0004 has final 12 and school 2 stored, so their
// absence comes from the answer and not from missing data.
TEST_F(StreamRankingsTest, ScienceWithTheFinalColumnsBlank)
{
    const QStringList page = print(&TPvOriont1::SCButton2, ui::Button::No);
    EXPECT_TRUE(page.contains(u("ترتيب التلاميذ الراغبين في الجذع المشترك علوم وتكنولوجيا")));
    EXPECT_EQ(names(page), QStringList{u("داود")});
    EXPECT_EQ(after(page, "داود", 1), QStringList{u("16.50")});
    // contains() compares whole cells, so the page title, which names the same stream within a
    // longer text, does not count.
    EXPECT_FALSE(page.contains(u("جذع مشترك علوم و تكنولوجيا")));
    EXPECT_FALSE(page.contains(u("ثانوية ابن باديس")));
}

TEST_F(StreamRankingsTest, CancelPrintsNothing)
{
    // The 19 left in Notes shows that the scores are recomputed only once the question is answered
    // with something other than Cancel.
    EXPECT_TRUE(print(&TPvOriont1::SCButton1, ui::Button::Cancel).isEmpty());
    // Nothing recomputed either.
    EXPECT_DOUBLE_EQ(
        school->value(u("Notes"), u("ML"), {{"Mat", u("24/0005")}}).toDouble(), 19);
}

} // namespace
