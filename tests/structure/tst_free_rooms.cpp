// The free rooms table at its edges: a school without rooms, and an hour at which no room is
// free on any day.
#include "tests/shell/ShellTest.h"

#include "shell/Main1_commands.h"
#include "structure/Commands.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Two labelled hours; rooms as each case adds them.
class FreeRoomsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        school->addLevel(1, 1);
        school->addClass(1, 1);
        school->database().execSql(u("update Prefers set H1='08:00-09:00', H2='09:00-10:00', "
                                     "H3=null, H4=null, H5=null, H6=null, H7=null, H8=null"));
        structure::registerCommands();
    }

    // The page the command previews.
    QStringList freeRooms()
    {
        ui::ScriptedInteraction script;
        script.answerPreview();
        shell::mainCommands()->run(u("IMPPers04Click"));
        EXPECT_EQ(script.requests().size(), 1);
        return script.requests().value(0).pages.value(0);
    }
};

TEST_F(FreeRoomsTest, NoRoomsPrintsTheHeadingsOnly)
{
    ASSERT_EQ(login(1, u("2222")), ui::ModalResult::Ok);
    const QStringList page = freeRooms();
    EXPECT_TRUE(page.contains(u("جدول الحجرات الشاغرة")));
    EXPECT_TRUE(page.contains(u("الأحد")));
    EXPECT_FALSE(page.contains(u("08:00-09:00")));
    EXPECT_EQ(school->count(u("XTmp2")), 0);
}

TEST_F(FreeRoomsTest, AnHourWithEveryRoomBusyHasNoLine)
{
    // Room 5 busy at hour 1 of every day, room 12 too; both free at hour 2.
    for (const char *room : {"5", "12"}) {
        school->insert(u("Salles"), {{"Numsall", u(room)}});
        for (int day = 1; day <= 6; ++day) {
            school->insert(u("XTmp"), {{"Niv", 1}, {"Numclass", 1}, {"GROUPE", 0},
                                       {"Num", day * 10 + 1}, {"J", day}, {"H", 1},
                                       {"NumSall", u(room)}, {"Tp", 0}, {"G", 0}});
        }
    }
    ASSERT_EQ(login(1, u("2222")), ui::ModalResult::Ok);
    const QStringList page = freeRooms();
    EXPECT_EQ(school->count(u("XTmp2"), {{"h", 1}}), 0);
    EXPECT_FALSE(page.contains(u("08:00-09:00")));
    EXPECT_TRUE(page.contains(u("09:00-10:00")));
    for (int day = 1; day <= 6; ++day) {
        // The rooms' text order: 12 before 5.
        EXPECT_EQ(school->value(u("XTmp2"), u("S%1").arg(day), {{"h", 2}}).toString(),
                  u(" , 12 , 5"))
            << day;
    }
}

} // namespace
