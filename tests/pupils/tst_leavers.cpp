// The leavers register of first-year pupils: exit numbers, the final deletion by the whole
// code, the reintegration under the old code or a new one.
#include "data/Data1.h"
#include "platform/ui/ScriptedInteraction.h"
#include "pupils/Leavers.h"
#include "tests/pupils/PupilsTest.h"

namespace {

namespace leavers = pupils::leavers;

class LeaversTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        school->addLevel(1, 1);
        school->addClass(1, 1);
    }

    // A leaver of class 1.م.1 copied from his pupil record into the register.
    void registerLeaver(const QString &mat, const testsupport::Row &fields = {})
    {
        testsupport::Row row{{"Mat", mat}, {"Niv", 1}, {"NumClass", 1}, {"Nom", u("بوزيد")},
                             {"Prenom", u("كريم")}, {"Num", 12}, {"NumSortie", 1},
                             {"Valid", false}, {"Langue1", u("إنجليزية")}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        school->insert(u("Sortie7"), row);
    }

    // Logged in, the data module's class cursors on 1.م.1 and the register on its record.
    void start()
    {
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        TData1 &d = *Data1;
        ASSERT_TRUE(d.Divs.locate(u("Niv"), 1));
        ASSERT_TRUE(d.classes.locate(u("NumClass"), 1));
        d.Sortie7.open();
        d.ElevesTous.open();
        d.Sortie7.first();
    }

    int pupils(const QString &mat) { return school->count(u("Eleves"), {{"Mat", mat}}); }
};

TEST_F(LeaversTest, ExitNumbersFollowTheLastRecord)
{
    start();
    EXPECT_EQ(leavers::nextExitNumber(Data1->Sortie7), 1);
    registerLeaver(u("24/0001"), {{"NumSortie", 4}});
    Data1->Sortie7.refresh();
    EXPECT_EQ(leavers::nextExitNumber(Data1->Sortie7), 5);
}

TEST_F(LeaversTest, CodesOfAReintegrationByLevel)
{
    EXPECT_EQ(leavers::reintegrationCode(1, 231, 2024), u("24/0231"));
    EXPECT_EQ(leavers::reintegrationCode(2, 7, 2024), u("23/0007"));
    EXPECT_EQ(leavers::reintegrationCode(9, 7, 2024), u("22/0007"));
    EXPECT_EQ(leavers::reintegrationCode(4, 1200, 2024), u("21/1200"));
    EXPECT_TRUE(leavers::reintegrationCode(5, 7, 2024).isEmpty());
}

// Struck off by his whole code: the pupil record goes, his other rows stay, the register
// record is marked; a second time is refused.
TEST_F(LeaversTest, StruckOffThenReintegrated)
{
    const QString mat = school->addPupil({{"Niv", 1}, {"NumClass", 1}, {"Nom", u("بوزيد")},
                                          {"Prenom", u("كريم")}, {"Num", 12}});
    school->addResultsSheet(mat);
    registerLeaver(mat, {{"DateSortie", QVariant()}});
    start();

    ui::ScriptedInteraction script;
    script.answerMessage();
    EXPECT_TRUE(leavers::strikeOff());
    EXPECT_EQ(script.texts(), QStringList{u("تم حذف التلميذ بنجاح")});
    EXPECT_EQ(pupils(mat), 0);
    EXPECT_EQ(school->count(u("Notes"), {{"Mat", mat}}), 1);
    EXPECT_TRUE(school->value(u("Sortie7"), u("Valid"), {{"Mat", mat}}).toBool());
    EXPECT_EQ(school->value(u("Sortie7"), u("DateSortie"), {{"Mat", mat}}).toDate(),
              QDate::currentDate());

    ui::ScriptedInteraction again;
    again.answerMessage();
    EXPECT_FALSE(leavers::strikeOff());
    EXPECT_EQ(again.texts(), QStringList{u("هذا التلميذ قد تم حذفه نهائيا")});

    // His code is free: he comes back under it, and the register record goes.
    ui::ScriptedInteraction back;
    back.answerMessage();
    EXPECT_TRUE(leavers::reintegrate());
    EXPECT_EQ(back.texts(), QStringList{u("لقد تم إعادة إدماج التلميذ بنجاح")});
    EXPECT_EQ(pupils(mat), 1);
    EXPECT_EQ(school->value(u("Eleves"), u("Num"), {{"Mat", mat}}).toInt(), 12);
    EXPECT_EQ(school->value(u("Eleves"), u("Langue1"), {{"Mat", mat}}).toString(),
              u("إنجليزية"));
    EXPECT_EQ(school->count(u("Sortie7")), 0);
}

// A shortened or empty code finds nobody: the pupils stay, the user is told, and the record is
// as it was, nothing of the deletion left in it.
TEST_F(LeaversTest, StrikeOffMatchesTheWholeCode)
{
    const QString mat = school->addPupil({{"Niv", 1}, {"NumClass", 1}});
    registerLeaver(u("24/000"), {{"NumSortie", 1}});
    registerLeaver(u(""), {{"NumSortie", 2}});
    start();
    const struct
    {
        int number;
        const char *told;
    } cases[] = {{1, "لم يحذف التلميذ: لا يوجد تلميذ رمزه «24/000» في قسمه"},
                 {2, "لم يحذف التلميذ: لا رمز له في سجل المغادرين"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        ASSERT_TRUE(Data1->Sortie7.locate(u("NumSortie"), c.number));
        ui::ScriptedInteraction script;
        script.answerMessage();
        EXPECT_FALSE(leavers::strikeOff());
        EXPECT_EQ(script.texts(), QStringList{u(c.told)});
        EXPECT_EQ(pupils(mat), 1);
        EXPECT_EQ(Data1->Sortie7.state(), db::State::Browse);
        EXPECT_TRUE(Data1->Sortie7.field(u("DateSortie")).isNull());
        EXPECT_FALSE(Data1->Sortie7.field(u("Valid")).asBoolean());
    }
}

// The register record refused as it is marked: the pupil stays on the roll, the user is told
// why, and the record is as it was, in browse, or in edit with what the user had typed but
// neither the date nor the mark, so that no later post stores "struck off" for him.
TEST_F(LeaversTest, AStrikeOffRefusedLeavesTheRecordAsItWas)
{
    for (bool typedFirst : {false, true}) {
        SCOPED_TRACE(typedFirst ? "typed first" : "in browse");
        school->database().execSql(u("delete from Sortie7"));
        school->database().execSql(u("drop trigger if exists refuse"));
        const QString mat = school->addPupil({{"Niv", 1}, {"NumClass", 1}});
        registerLeaver(mat, {{"DateSortie", QVariant()}});
        school->database().execSql(u("create trigger refuse before update on Sortie7 begin "
                                     "select raise(abort, 'disk full'); end"));
        if (!Data1 || !Data1->Sortie7.isActive())
            start();
        TData1 &d = *Data1;
        d.Sortie7.refresh();
        d.eleves.refresh();
        d.Sortie7.first();
        if (typedFirst)
            d.Sortie7.field(u("ObsSortie")).setValue(u("نقل"));
        ui::ScriptedInteraction script;
        script.answerMessage();
        EXPECT_FALSE(leavers::strikeOff());
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts().first().startsWith(u("لم يحذف التلميذ: ")))
            << script.texts().first().toStdString();
        EXPECT_EQ(pupils(mat), 1);
        EXPECT_EQ(d.Sortie7.state(), typedFirst ? db::State::Edit : db::State::Browse);
        EXPECT_FALSE(d.Sortie7.field(u("Valid")).asBoolean());
        EXPECT_TRUE(d.Sortie7.field(u("DateSortie")).isNull());
        if (typedFirst)
            EXPECT_EQ(d.Sortie7.field(u("ObsSortie")).asString(), u("نقل"));
        // stored once the register takes the record: the user's typing, no mark
        school->database().execSql(u("drop trigger refuse"));
        if (d.Sortie7.isEditing())
            d.Sortie7.post();
        EXPECT_FALSE(school->value(u("Sortie7"), u("Valid"), {{"Mat", mat}}).toBool());
        EXPECT_TRUE(school->value(u("Sortie7"), u("DateSortie"), {{"Mat", mat}}).isNull());
        EXPECT_EQ(school->value(u("Sortie7"), u("ObsSortie"), {{"Mat", mat}}).toString(),
                  typedFirst ? u("نقل") : QString());
    }
}

// A code given meanwhile to another pupil: after the message with the new running number he
// comes back as the next code of his entry year.
TEST_F(LeaversTest, ReintegrationUnderANewCode)
{
    school->addPupil({{"Mat", u("24/0012")}, {"Num", 12}, {"Nom", u("آخر")}});
    school->addPupil({{"Mat", u("24/0230")}, {"Num", 230}});
    registerLeaver(u("24/0012"), {{"Valid", true}});
    start();

    ui::ScriptedInteraction cancelled;
    cancelled.answerMessage(ui::Button::Cancel);
    EXPECT_FALSE(leavers::reintegrate());
    EXPECT_EQ(school->count(u("Sortie7")), 1);

    ui::ScriptedInteraction script;
    script.answerMessage().answerMessage();
    EXPECT_TRUE(leavers::reintegrate());
    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_EQ(script.requests()[0].text,
              u("رمز التلميذ أستعمل لتلميذ آخر سوف يتم إعادة إدماجه تحت رمز آخر\n  -  231  -  "));
    EXPECT_EQ(school->value(u("Eleves"), u("Nom"), {{"Mat", u("24/0231")}}).toString(),
              u("بوزيد"));
    EXPECT_EQ(school->value(u("Eleves"), u("Num"), {{"Mat", u("24/0231")}}).toInt(), 231);
    EXPECT_EQ(school->value(u("Eleves"), u("Nom"), {{"Mat", u("24/0012")}}).toString(), u("آخر"));
    EXPECT_EQ(school->count(u("Sortie7")), 0);
}

// A record not taken off the roll is not reintegrated.
TEST_F(LeaversTest, OnlyAStruckOffLeaverComesBack)
{
    registerLeaver(u("24/0040"));
    start();
    ui::ScriptedInteraction script;
    EXPECT_FALSE(leavers::reintegrate());
    EXPECT_EQ(pupils(u("24/0040")), 0);
    EXPECT_EQ(school->count(u("Sortie7")), 1);
}

} // namespace
