// "قائمة التلاميذ حسب شعبة التوجيه": the pupils the final orientation sends to one stream, by
// the stream's group score or, for the other outcomes, by the stored admission key.
#include "OrientationTest.h"

#include "orientation/OrChoix1.h"

#include <QPushButton>

namespace {

// Level 4:
// code     surname  final  ML    MS    M_Pass  M_BEF
// 24/0001  بلقاسم    11     12    15    11      11
// 24/0002  زيتوني    11     14    -     13      13
// 24/0003  حمادي     12     18    9     12      12
// 24/0004  داود      12     9     16.5  10      10
// 24/0005  سعيد      13     -     -     8       7
// 24/0006  جمال      13     -     -     9.5     8
// 24/0007  كمال      11     (19 stale; lines all marked 10: 10)
class StreamPupilsTest : public OrientationTest
{
protected:
    // The scores are chosen so that a wrong sort shows: stream 11 holds 12, 14 and a stale 19 in
    // code order, the letters and science scores rank the two pupils of stream 12 in opposite
    // ways, and in stream 13 the later code has the higher key.
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(4, 1);
        school->addClass(4, 1);
        // Inserted only when no row has Num 13 yet, so the stream never ends up with a second
        // label.
        if (school->count(u("Oriont"), {{"Num", 13}}) == 0)
            school->insert(u("Oriont"), {{"Num", 13}, {"Label", u("تعليم مهني")}});
        school->insert(u("Lycees"), {{"Num", 1}, {"Label", u("ثانوية ابن باديس")}});
        pupil("24/0001", u("بلقاسم"), 11, {{"ML", 12}, {"MS", 15}, {"M_Pass", 11},
                                          {"M_BEF", 11}, {"N_Lyce", 1}});
        pupil("24/0002", u("زيتوني"), 11, {{"ML", 14}, {"M_Pass", 13}, {"M_BEF", 13}});
        pupil("24/0003", u("حمادي"), 12, {{"ML", 18}, {"MS", 9}, {"M_Pass", 12},
                                         {"M_BEF", 12}});
        pupil("24/0004", u("داود"), 12, {{"ML", 9}, {"MS", 16.5}, {"M_Pass", 10},
                                        {"M_BEF", 10}});
        pupil("24/0005", u("سعيد"), 13, {{"M_Pass", 8}, {"M_BEF", 7}});
        pupil("24/0006", u("جمال"), 13, {{"M_Pass", 9.5}, {"M_BEF", 8}});
        // Taken as stored, 19 would put him first in stream 11; the grade line below brings him to
        // 10, behind 14 and 12.
        pupil("24/0007", u("كمال"), 11, {{"ML", 19}});
        // With every mark at 10 a weighted mean is 10 whatever the weights, so the expected score
        // needs no further arithmetic.
        testsupport::Row marks{{"M3am", 10}, {"Coof_L", 2}, {"Coof_S", 1}};
        for (const char *family : {"A", "B", "D", "C"}) {
            for (int t = 1; t <= 3; ++t)
                marks.insert(QString::fromLatin1(family) + QString::number(t), 10);
        }
        school->addGradeLine(u("24/0007"), 10, marks);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no list is printed
        // without a login.
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    // The row is taken by value: the keys added below go into this call's own copy.
    void pupil(const char *mat, const QString &nom, int final, testsupport::Row fields)
    {
        school->addPupil({{"Mat", u(mat)}, {"Niv", 4}, {"NumClass", 1}, {"Nom", nom},
                          {"Prenom", u("علي")}, {"Dtness", QDate(2010, 3, 4)}, {"Ness", u("D")}});
        fields.insert("N_ChoixFinal", final);
        // The finals used here, 11 to 13, are all above 10 and store decision 1; a final of 10 or
        // less would be stored as the decision itself.
        fields.insert("N_DesConsProf", final > 10 ? 1 : final);
        // The first wish is 11 for everyone, even those sent to 12 or 13, so a pupil is listed by
        // the final orientation and not by the wish.
        fields.insert("N_ChoixEleve1", 11);
        school->addResultsSheet(u(mat), fields);
    }

    // The list of stream (0: the chooser cancelled); its page, or nothing.
    QStringList print(int stream)
    {
        // EXPECT and not ASSERT in this body, because ASSERT needs a function returning void; the
        // lambda below returns nothing and can use it.
        EXPECT_TRUE(shell::isWired(u("ParOrioClick")));
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [stream](QDialog &d) {
            auto &chooser = dynamic_cast<TOrChoix1 &>(d);
            chooser.activate();
            if (stream == 0)
                return;
            // A failed ASSERT leaves the lambda alone: the button is then not clicked, and print()
            // goes on to its own checks.
            ASSERT_TRUE(Data1->Oriont.locate(u("Num"), stream));
            chooser.BitBtn1->click();
        });
        // After a cancel no preview is due, so none is scripted.
        if (stream)
            script.answerPreview();
        shell::mainCommands()->run(u("ParOrioClick"));
        for (const ui::Request &r : script.requests())
            EXPECT_NE(r.kind, ui::Request::Kind::Error) << r.text.toStdString();
        TData1 &d = *Data1;
        // Checked before the early return, so a cancelled chooser too must leave the shared tables
        // with these filters, this index and no master.
        EXPECT_TRUE(d.Oriont.filter().isEmpty());
        EXPECT_TRUE(d.Table1.filter().isEmpty());
        EXPECT_EQ(d.NootesOr.filter(), u("Niv=4"));
        EXPECT_EQ(d.NootesOr.indexFieldNames(), u("N_ChoixFinal;Mat"));
        EXPECT_EQ(d.NootesOr.masterSource(), nullptr);
        const QList<ui::Request> &asked = script.requests();
        // The chooser is request 0 and the preview request 1; a cancelled run has the first alone.
        if (asked.size() < 2)
            return {};
        EXPECT_EQ(asked[1].pages.size(), 1);
        // value(0) gives an empty page when there is none, since the EXPECT above does not stop
        // the function.
        return asked[1].pages.value(0);
    }

    static QStringList codesByName(const QStringList &page)
    {
        // Whole cells are compared, and the result follows the page, so it shows both who is
        // listed and in which order.
        const QStringList all = {u("بلقاسم"), u("زيتوني"), u("حمادي"), u("داود"), u("سعيد"),
                                 u("جمال"), u("كمال")};
        QStringList found;
        for (const QString &text : page) {
            if (all.contains(text))
                found << text;
        }
        return found;
    }
    static QStringList after(const QStringList &page, const char *nom, int n)
    {
        // The list is empty when the surname is missing and shorter than n when the page ends
        // early, so callers check its size before indexing.
        const qsizetype at = page.indexOf(u(nom));
        return at < 0 ? QStringList() : page.mid(at + 1, n);
    }
};

TEST_F(StreamPupilsTest, LettersByTheLettersScore)
{
    const QStringList page = print(11);
    for (const char *text :
         {"وزارة التربية الوطنية", "مديريـــة التربيـــة", "قائمة التلاميذ الموجهين لشعبة",
          "جذع مشترك آداب", "السنة الدراسية :", "الترتيب", "اللقب", "تاريخ الإزدياد",
          "القسم", "ش.ت.أ", "القبول", "المعدل في مج.", "المجموعة", "المؤسسة الأصلية", "الرغبة",
          "الأولى", "مؤسسة الإستقبال", "المــــــديــــر"})
        EXPECT_TRUE(page.contains(u(text))) << text;
    // The stale 19 of كمال recomputed to 10.
    EXPECT_EQ(codesByName(page), (QStringList{u("زيتوني"), u("بلقاسم"), u("كمال")}));
    // First name, birth, exam, admission, score, the school itself, first wish, receiving.
    const QStringList cells = after(page, "بلقاسم", 8);
    ASSERT_EQ(cells.size(), 8);
    EXPECT_EQ(cells[2], u("11.00"));
    // 12.00 is his ML; his MS of 15 plays no part in this stream.
    EXPECT_EQ(cells[4], u("12.00"));
    EXPECT_EQ(cells[5], u("متوسطة الشهيد أحمد زبانة"));
    EXPECT_EQ(cells[6], u("جذع مشترك آداب"));
    EXPECT_EQ(cells[7], u("ثانوية ابن باديس"));
    // The cell before the surname holds the rank.
    EXPECT_EQ(page.at(page.indexOf(u("كمال")) - 1), u("3"));
}

// MS gives 16.5 before 9; sorting by ML (9 and 18) or by code would reverse the two.
TEST_F(StreamPupilsTest, ScienceByTheScienceScore)
{
    const QStringList page = print(12);
    EXPECT_EQ(codesByName(page), (QStringList{u("داود"), u("حمادي")}));
    EXPECT_TRUE(page.contains(u("16.50")));
    EXPECT_FALSE(page.contains(u("18.00"))) << "the letters score is not the group's";
}

// A vocational outcome: by the stored admission key, no score column.
TEST_F(StreamPupilsTest, OtherOutcomesByTheAdmissionKey)
{
    // Neither pupil has ML or MS, so the order can come only from the key: 9.5 before 8.
    const QStringList page = print(13);
    EXPECT_TRUE(page.contains(u("تعليم مهني")));
    EXPECT_EQ(codesByName(page), (QStringList{u("جمال"), u("سعيد")}));
    const QStringList cells = after(page, "جمال", 5);
    // In the letters list the school is at index 5, after the score; here it moves up to index 4.
    ASSERT_EQ(cells.size(), 5);
    EXPECT_EQ(cells[2], u("8.00"));
    EXPECT_EQ(cells[4], u("متوسطة الشهيد أحمد زبانة")) << "no score between";
}

TEST_F(StreamPupilsTest, CancellingTheChooserPrintsNothing)
{
    EXPECT_TRUE(print(0).isEmpty());
    // The stored 19 is still there: the recomputation waits until a stream is chosen.
    EXPECT_DOUBLE_EQ(school->value(u("Notes"), u("ML"), {{"Mat", u("24/0007")}}).toDouble(),
                     19);
}

} // namespace
