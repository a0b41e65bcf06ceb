// The first "قائمة التلاميذ حسب مجموعات التوجيه": the fourth-year pupils stream by stream, in
// code order, numbered on from one stream to the next.
#include "OrientationTest.h"

namespace {

// Level 4: two letters pupils, one science pupil, a repeater (2: in no group), a pupil whose
// final choice is 10 (a code the streams table holds, still no stream) and a pupil without a
// final orientation; a third-year pupil with a stream.
class StreamGroupsTest : public OrientationTest
{
protected:
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(3, 1);
        school->addLevel(4, 2);
        school->addClass(4, 1);
        school->addClass(4, 2);
        // Terms 1 and 2 from the stored sums: 12.50 and 13.00, the year 12.75.
        pupil("24/0004", 4, 2, 11,
              {{"SCoof1", 10}, {"Smcf1", 125}, {"SCoof2", 10}, {"Smcf2", 130}});
        pupil("24/0001", 4, 1, 12, {{"M1", 15}});
        pupil("24/0002", 4, 1, 11, {});
        pupil("24/0003", 4, 2, 2, {});
        pupil("24/0005", 4, 1, 0, {});
        school->insert(u("Oriont"), {{"Num", 10}, {"Label", u("قرار آخر")}});
        pupil("24/0006", 4, 2, 10, {});
        pupil("24/0009", 3, 1, 12, {});
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    void pupil(const char *mat, int level, int classNumber, int final,
               testsupport::Row fields)
    {
        school->addPupil({{"Mat", u(mat)}, {"Niv", level}, {"NumClass", classNumber},
                          {"Nom", u("بلقاسم")}, {"Prenom", u("علي")}});
        if (final)
            fields.insert("N_ChoixFinal", final);
        school->addResultsSheet(u(mat), fields);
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
};

TEST_F(StreamGroupsTest, EachStreamItsPupilsInCodeOrder)
{
    ASSERT_TRUE(shell::isWired(u("ListeparOrioClick")));
    ui::ScriptedInteraction script;
    script.answerPreview();
    shell::mainCommands()->run(u("ListeparOrioClick"));
    ASSERT_EQ(script.requests().size(), 1);
    ASSERT_EQ(script.requests()[0].pages.size(), 1);
    const QStringList page = script.requests()[0].pages[0];
    for (const char *text :
         {"الجمهورية الجزائرية الديمقراطية الشعبية", "وزارة التربية الوطنية",
          "قائمة التلاميذ حسب التوجيه", "السنة الدراسية : ", "الرقم", "م الفصل الأول", "الثالث",
          "المعدل العام", "التوجيه", "المــــــديــــر"})
        EXPECT_TRUE(page.contains(u(text))) << text;
    // The narrow headings on two lines.
    for (const char *word : {"رمز", "التلميذ", "القسم", "المعاد", "تاريخ", "الإزدياد"})
        EXPECT_TRUE(page.contains(u(word))) << word;
    // Letters first (11), then science (12); the repeater, the final choice 10, the undecided
    // and the third year nowhere.
    EXPECT_EQ(codes(page), (QStringList{u("24/0002"), u("24/0004"), u("24/0001")}));
    const qsizetype letters = page.indexOf(u("جذع مشترك آداب"));
    const qsizetype science = page.indexOf(u("جذع مشترك علوم و تكنولوجيا"));
    ASSERT_GE(letters, 0);
    ASSERT_GE(science, 0);
    EXPECT_LT(letters, page.indexOf(u("24/0002")));
    EXPECT_LT(page.indexOf(u("24/0004")), science);
    EXPECT_FALSE(page.contains(u("قرار آخر")));
    // The numbers go on: 3 for the science pupil.
    EXPECT_EQ(page.at(page.indexOf(u("24/0001")) - 1), u("3"));
    // Class, terms and year of 24/0004.
    const qsizetype at = page.indexOf(u("24/0004"));
    EXPECT_EQ(page.mid(at + 3, 1), QStringList{u("4.م.2")});
    EXPECT_EQ(page.mid(at + 5, 3), (QStringList{u("12.50"), u("13.00"), u("12.75")}));
    // The signature once, at the end.
    EXPECT_EQ(page.count(u("المــــــديــــر")), 1);
    EXPECT_GT(page.indexOf(u("المــــــديــــر")), page.indexOf(u("24/0001")));
    TData1 &d = *Data1;
    EXPECT_EQ(d.NootesOr.filter(), u("Niv=4"));
    EXPECT_EQ(d.NootesOr.masterSource(), nullptr);
    EXPECT_EQ(d.NootesOr.indexFieldNames(), u("N_ChoixFinal;Mat"));
    EXPECT_TRUE(d.Oriont.filter().isEmpty());
}

} // namespace
