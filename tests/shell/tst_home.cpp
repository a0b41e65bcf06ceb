/*
 * Checks what the home screen shows after login: the school's name and year, the calendar, the
 * picture, the archive title and the way back, and three buttons. Each test logs in first, since
 * Home1 is read only after that, and closeProgram() ends one session before the next login.
 */
#include "ShellTest.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbEdit.h"
#include "shell/Home1.h"
#include "shell/HomePicture.h"

#include <QLabel>
#include <QMdiSubWindow>

namespace {

using HomeTest = ShellTest;

TEST_F(HomeTest, ShowsTheSchoolAndItsYear)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ASSERT_NE(Home1, nullptr);
    EXPECT_EQ(Home1->schoolName->text(), QStringLiteral("متوسطة الشهيد أحمد زبانة"));
    EXPECT_EQ(Home1->Titre1->text(), QStringLiteral("الموسم الدراسي"));
    EXPECT_TRUE(Home1->Titre2->text().contains(QStringLiteral("2025-2024")));
    EXPECT_EQ(Home1->MonthCalendar1->selectedDate(), QDate::currentDate());
    ASSERT_NE(Home1->subWindow(), nullptr);
    EXPECT_TRUE(Home1->subWindow()->isMaximized());
}

// The picture drawn ahead for the start is the one the home screen draws itself; a second home
// screen draws its own.
TEST_F(HomeTest, ThePictureDrawnAheadIsTheSame)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    // Held by value, so it can still be compared after closeProgram() has ended the session it
    // came from.
    const QImage own = Home1->Image1->image();
    ASSERT_FALSE(own.isNull());
    closeProgram();
    // Runs between two sessions, ahead of the login that is to show this picture. The third login
    // has no preload before it.
    shell::preloadHomePicture();
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    EXPECT_EQ(Home1->Image1->image(), own);
    closeProgram();
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    EXPECT_EQ(Home1->Image1->image(), own);
}

TEST_F(HomeTest, ArchiveTitleAndBack)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    Home1->showArchive();
    EXPECT_EQ(Home1->Titre1->text(), QStringLiteral("أرشيف"));
    EXPECT_EQ(Home1->Titre1->palette().color(QPalette::WindowText), QColor(Qt::red));
    // The mode is set by hand so that retour() has an archive to leave.
    main->ModeArchive = 1;
    ui::ScriptedInteraction script;
    // Queued before retour(), which shows its message during the call.
    script.answerMessage();
    main->retour();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("تم العودة إلى السنة الدراسية الحالية")});
    EXPECT_EQ(main->ModeArchive, 0);
    EXPECT_EQ(Home1->Titre1->text(), QStringLiteral("الموسم الدراسي"));
    EXPECT_EQ(Home1->Titre1->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_TRUE(Data1->eleves.isActive());
}

TEST_F(HomeTest, MissingSiblingProgramsDoNothing)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::ScriptedInteraction script; // nothing may be asked
    Home1->B1->click();
    Home1->B2->click();
    Home1->B3->click();
    EXPECT_TRUE(script.requests().isEmpty());
}

} // namespace
