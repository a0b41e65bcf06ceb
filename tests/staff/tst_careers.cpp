// Careers: the promotion help and its dates, the promotions and career pages, the two scale
// windows, the administrative-mark help, the transfer page and its scale.
#include "data/Careers.h"
#include "platform/report/Fit.h"
#include "platform/report/Output.h"
#include "staff/BoujBar1.h"
#include "staff/CareerHelp.h"
#include "staff/PR_Dialog21.h"
#include "staff/PR_Dialog31.h"
#include "staff/PR_Pers_tab1.h"
#include "staff/PromotionsPage.h"
#include "staff/StaffDocuments.h"
#include "staff/TransferPage.h"
#include "staff/choix1.h"
#include "tests/staff/StaffTest.h"
#include "tests/support/UserInput.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Decodes a literal as UTF-8. The Arabic labels and messages compared below would come out garbled
// if they were read as Latin-1, so they go through this helper.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Adds a wait of years and months to a base date as calendar months, not as a number of days. When
// the month reached lacks the base's day, the result falls on that month's last day instead of
// spilling into the next month.
TEST(PromotionDates, MonthsCarryAndMissingDaysTakeTheMonthsEnd)
{
    struct Case
    {
        QDate base;
        staff::Wait wait;
        QDate expected;
    };
    // Months may exceed twelve. For 20/07/2015 plus 2 years and 30 months, the 30 months are 2
    // years and 6 months, so the sum is 4 years and 6 months and the result 20/01/2020. The leap
    // day is lost only where the target year has none: 29/02/2016 gives 28/02/2017 after one year
    // but 29/02/2020 after four.
    const Case cases[] = {
        // The scale's usual waits from a mid-month date.
        {{2012, 3, 15}, {2, 6}, {2014, 9, 15}},
        {{2012, 3, 15}, {3, 0}, {2015, 3, 15}},
        {{2012, 3, 15}, {3, 6}, {2015, 9, 15}},
        // Months past December carry into the next year.
        {{2020, 11, 10}, {1, 3}, {2022, 2, 10}},
        {{2010, 12, 15}, {0, 1}, {2011, 1, 15}},
        {{2000, 1, 1}, {0, 12}, {2001, 1, 1}},
        {{2015, 7, 20}, {2, 30}, {2020, 1, 20}},
        {{2019, 7, 1}, {2, 6}, {2022, 1, 1}},
        // A day the target month lacks: its last day.
        {{2019, 8, 31}, {0, 6}, {2020, 2, 29}},
        {{2020, 8, 31}, {0, 6}, {2021, 2, 28}},
        {{2016, 2, 29}, {1, 0}, {2017, 2, 28}},
        {{2016, 2, 29}, {4, 0}, {2020, 2, 29}},
        {{2018, 5, 31}, {2, 1}, {2020, 6, 30}},
        {{2018, 1, 30}, {0, 1}, {2018, 2, 28}},
        {{2018, 12, 31}, {2, 4}, {2021, 4, 30}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.base.toString(Qt::ISODate).toStdString() + " + "
                     + std::to_string(c.wait.years) + "y" + std::to_string(c.wait.months) + "m");
        EXPECT_EQ(staff::promotionDate(c.base, c.wait), c.expected);
    }
    // A missing base date must give an invalid date, so that callers can tell it from a real
    // result.
    EXPECT_FALSE(staff::promotionDate(QDate(), {2, 6}).isValid());

    // The three waits all count from the same base and are not chained. With 15/03/2012, the
    // middle date is three years after the base, 15/03/2015, and not three years after the
    // earliest one.
    const staff::PromotionDates three =
        staff::promotionDates({2012, 3, 15}, {2, 6}, {3, 0}, {3, 6});
    EXPECT_EQ(three.earliest, QDate(2014, 9, 15));
    EXPECT_EQ(three.middle, QDate(2015, 3, 15));
    EXPECT_EQ(three.latest, QDate(2015, 9, 15));
    // Labels are padded to two digits, so 1 becomes 01 while 10 stays as it is.
    EXPECT_EQ(staff::echelonLabel(1), QStringLiteral("01"));
    EXPECT_EQ(staff::echelonLabel(10), QStringLiteral("10"));
}

// The chooser keeps a single choice, which each entry replaces whole, mark and remark together.
// After 12.5 and 19 the choice is 19; entering 8 then replaces it although it is lower, so order
// decides and not the size of the mark. Before the first entry there is no choice at all, which
// callers have to check.
TEST(MarkChooser, TheLastBoxEnteredIsTheChoice)
{
    staff::MarkChooser chooser;
    EXPECT_FALSE(chooser.choice());
    chooser.enter(staff::Good, 12.5);
    chooser.enter(staff::Excellent, 19);
    ASSERT_TRUE(chooser.choice());
    EXPECT_EQ(chooser.choice()->mark, 19);
    EXPECT_EQ(chooser.choice()->remark, u("ممتاز"));
    chooser.enter(staff::BelowAverage, 8);
    EXPECT_EQ(chooser.choice()->remark, u("دون المتوسط"));
    // The band names double as column names of the marking scale: Trebien_De and Pass_A are among
    // the columns the fixture below fills in Bar_Note. Renaming either side alone breaks the
    // lookup.
    EXPECT_EQ(staff::markBandFrom(staff::VeryGood), QStringLiteral("Trebien_De"));
    EXPECT_EQ(staff::markBandTo(staff::Average), QStringLiteral("Pass_A"));
}

// Seeds both scales and one grade row for the teacher, logs in, and offers helpers that drive the
// staff file as a user would. The tests check results on two sides: the shared datasets of Data1,
// which the windows edit, and the school database, which shows what was really stored.
class CareersTest : public StaffTest
{
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        // Scale rows 1 and 2 only.
        school->insert(u("bar_ech"), {{"Num", 1}, {"Dis", u("الأولى")}, {"Min_Annee", 2},
                                      {"Min_Mois", 6}, {"Mid_Annee", 3}, {"Mid_Mois", 0},
                                      {"Max_Annee", 3}, {"Max_Mois", 6}, {"Mat", 379}});
        // These waits are meant for the second echelon, counted from E1 below. From 31/08/2014, 2
        // years 6 months gives 28/02/2017, 2 years 10 months gives 30/06/2017 and 3 years 9 months
        // gives 31/05/2018. Changing a wait here changes the dates expected by the promotion help
        // test.
        school->insert(u("bar_ech"), {{"Num", 2}, {"Dis", u("الثانية")}, {"Min_Annee", 2},
                                      {"Min_Mois", 6}, {"Mid_Annee", 2}, {"Mid_Mois", 10},
                                      {"Max_Annee", 3}, {"Max_Mois", 9}, {"Mat", 398}});
        // Marking scale rows 1 and 4.
        for (int echelon : {1, 4}) {
            // The three lower bands shift with the echelon, so reading the wrong row shows.
            // Echelon 4 gives 12 to 13, 14 to 15 and 16 to 17, where echelon 1 would give 9 to 10,
            // 11 to 12 and 13 to 14. The two upper bands are the same in both rows.
            school->insert(u("Bar_Note"),
                           {{"Num", echelon}, {"Dis", QString::number(echelon)},
                            {"Apass_De", 8 + echelon}, {"Apass_A", 9 + echelon},
                            {"Pass_De", 10 + echelon}, {"Pass_A", 11 + echelon},
                            {"Bien_De", 12 + echelon}, {"Bien_A", 13 + echelon},
                            {"Trebien_De", 14.5}, {"Trebien_A", 15.75},
                            {"Excelent_De", 16}, {"Excelent_A", 20}});
        }
        // EE1 and EE2 are set and EE3 is left out, which gives the promotions page ticked and
        // unticked boxes to show. E1 falls on a 31st on purpose of the month-end rule: the help
        // for echelon 2 counts from it.
        school->insert(u("Remuns"), {{"Mat", teacher}, {"Nature", 1}, {"Cadre", u("أستاذ")},
                                     {"Fix", QDate(2012, 3, 15)}, {"EE1", true},
                                     {"E1", QDate(2014, 8, 31)}, {"EE2", true},
                                     {"E2", QDate(2018, 1, 31)}});
        loginAsOffice();
        // The scale rows went straight into the database, so a scale dataset that is already open
        // has to read again before it shows them. A closed one is left closed.
        for (db::Dataset *scale : {&Data1->Bar_Ech, &Data1->Bar_Notes})
            if (scale->isActive())
                scale->refresh();
    }

    // Opens the staff file, moves the shared dataset to the member, and only then clicks the
    // page's button, so that the page opens on the right person. The page number indexes
    // PageButtons, and the tests use the same number with PageControl1 to reach the page's widget.
    TPR_Pers_tab1 &openFile(int mat, int page)
    {
        shell::mainCommands()->run(u("Fichier04Click"));
        EXPECT_TRUE(PR_Pers_tab1);
        EXPECT_TRUE(Data1->Personnels.locate(u("Mat"), mat));
        PR_Pers_tab1->PageButtons[size_t(page)]->click();
        return *PR_Pers_tab1;
    }

    // What a user does in a text box: replaces its text by typing.
    static void retype(QLineEdit *edit, const QString &text)
    {
        // Entering comes first and the whole text is then selected, so the first character typed
        // replaces the old value. Key events are sent rather than calling setText, because
        // QLineEdit emits textEdited only for changes made by the user.
        enter(edit);
        edit->selectAll();
        for (const QChar c : text) {
            // The key code is 0 because a line edit inserts the text the event carries; this lets
            // the helper type any character without mapping it to a key.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &press);
        }
    }

    // The user's entering a box, as the focus reports it.
    static void enter(QWidget *box)
    {
        // Only the event is delivered; the real keyboard focus does not move. This works without
        // an active window, but the box left behind gets no focus-out event either.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &in);
    }

    // The cast is unchecked, so index 2 must remain the promotions page. Reordering the tabs means
    // changing this index and the page numbers given to openFile.
    staff::PromotionsPage &promotions(TPR_Pers_tab1 &file)
    {
        return *static_cast<staff::PromotionsPage *>(file.PageControl1->widget(2));
    }

    // The echelon label and the three dates the help of an echelon shows.
    QStringList help(int echelon)
    {
        // The answer has to be queued before the help is asked for, because the dialog is read
        // from inside the callback while it is open. The list holds the label first and then the
        // dates in the order of the dialog's boxes.
        QStringList shown;
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Ok, [&](QDialog &dialog) {
            auto &help = static_cast<TPR_Dialog21 &>(dialog);
            shown << help.Echelon->text();
            for (QLineEdit *date : help.Dates)
                shown << date->text();
        });
        staff::promotionHelp(echelon);
        return shown;
    }

    // The message the help gives instead of the dates.
    QString helpRefusal(int echelon)
    {
        // Exactly one message is accepted. With none, or with more than one, the result is an
        // empty string, so the comparison with the expected text fails rather than passing on the
        // first of several.
        ui::ScriptedInteraction script;
        script.answerMessage();
        staff::promotionHelp(echelon);
        const QStringList texts = script.texts();
        return texts.size() == 1 ? texts.first() : QString();
    }
};

TEST_F(CareersTest, PromotionHelpCountsFromConfirmationThenFromThePreviousEchelon)
{
    // The page is opened for its effect on the data: it puts Remuns on the teacher's only grade
    // row, from which the help takes its base dates.
    TPR_Pers_tab1 &file = openFile(teacher, 2);
    ASSERT_TRUE(Data1->Remuns.isActive());
    ASSERT_EQ(Data1->Remuns.recordCount(), 1);
    // Echelon 1 has no earlier echelon, so the base is the confirmation date Fix. From 15/03/2012
    // the waits of 2 years 6 months, 3 years, and 3 years 6 months give the three dates listed.
    EXPECT_EQ(help(1), (QStringList{u("01"), u("15/09/2014"), u("15/03/2015"), u("15/09/2015")}));
    // From 31/08/2014 the months cross the year end; February and June lack the 31st.
    EXPECT_EQ(help(2), (QStringList{u("02"), u("28/02/2017"), u("30/06/2017"), u("31/05/2018")}));
    // No scale row for echelon 3: said, nothing shown.
    EXPECT_EQ(helpRefusal(3), u("لا يوجد في جدول الترقيات سطر للدرجة 3"));

    // Without the base date the help says so.
    Data1->Remuns.edit();
    // Clearing needs the row in edit state and a post afterwards. Only Fix is emptied here, so the
    // refusal for echelon 1 can come from that date alone.
    Data1->Remuns.field(u("Fix")).clear();
    Data1->Remuns.post();
    EXPECT_EQ(helpRefusal(1), u("يجب أولا إدخال تاريخ التثبيت"));
    Data1->Remuns.edit();
    // E1 is cleared, not E2: the help for echelon 2 depends on the date of the echelon before it.
    // The different message also shows that it does not fall back on Fix.
    Data1->Remuns.field(u("E1")).clear();
    Data1->Remuns.post();
    EXPECT_EQ(helpRefusal(2), u("يجب أولا إدخال تاريخ الدرجة السابقة"));
    (void)file;
}

TEST_F(CareersTest, EchelonDatesAndHelpFollowTheirBoxes)
{
    TPR_Pers_tab1 &file = openFile(teacher, 2);
    staff::PromotionsPage &page = promotions(file);
    // The arrays start at 0, so index 1 is echelon 2, whose EE2 the fixture sets, and index 2 is
    // echelon 3, which has no tick.
    EXPECT_TRUE(page.Ticks[1]->isChecked());
    EXPECT_TRUE(page.Dates[1]->isEnabled());
    EXPECT_TRUE(page.Helps[1]->isEnabled());
    EXPECT_FALSE(page.Ticks[2]->isChecked());
    EXPECT_FALSE(page.Dates[2]->isEnabled());
    EXPECT_FALSE(page.Helps[2]->isEnabled());
    // Ticking box 3 enables its date and help at once.
    page.Ticks[2]->click();
    // The tick is already in the row's field while the row is still being edited, so the date and
    // its help do not wait for a save.
    EXPECT_TRUE(Data1->Remuns.field(u("EE3")).asBoolean());
    EXPECT_TRUE(page.Dates[2]->isEnabled());
    EXPECT_TRUE(page.Helps[2]->isEnabled());
    // Echelons 11 and 12 keep their dates usable.
    EXPECT_FALSE(page.Ticks[10]->isChecked());
    // Index 10 is echelon 11. Its box is unticked and its date is enabled all the same, unlike
    // echelon 3 above.
    EXPECT_TRUE(page.Dates[10]->isEnabled());
    EXPECT_TRUE(page.Dates[11]->isEnabled());
    // Cancelling drops the unsaved tick. The page must follow the dataset back, and not only react
    // to clicks on the box.
    Data1->Remuns.cancel();
    EXPECT_FALSE(page.Dates[2]->isEnabled());
}

TEST_F(CareersTest, DeletingAGradeOrAPeriodAsksFirst)
{
    // The period is inserted before the file is opened, so the career page finds it when it is
    // shown later in the test.
    school->insert(u("carriere"), {{"Mat", teacher}, {"Nature", 1}, {"Etablis", u("متوسطة")},
                                   {"Ddebut", QDate(2010, 9, 1)}, {"Dfin", QDate(2012, 8, 31)}});
    TPR_Pers_tab1 &file = openFile(teacher, 2);
    staff::PromotionsPage &page = promotions(file);
    {
        ui::ScriptedInteraction script;
        script.answerMessage(ui::Button::Cancel);
        // The question has to come before the deletion, since a refusal must leave the row in
        // place. The count that follows is taken from the database, not from the grid.
        page.DeleteGrade->click();
        EXPECT_EQ(script.texts(), QStringList{u("هل تريد فعلا حذف هذا الإطار ؟")});
    }
    EXPECT_EQ(school->count(u("Remuns"), {{"Mat", teacher}}), 1);
    {
        ui::ScriptedInteraction script;
        script.answerMessage(ui::Button::Ok);
        // The same button with OK this time; only this answer removes the row.
        page.DeleteGrade->click();
    }
    EXPECT_EQ(school->count(u("Remuns"), {{"Mat", teacher}}), 0);

    // The file is still open on the same member, so clicking the page's button is enough to switch
    // to the career page.
    file.PageButtons[3]->click();
    auto &career = *static_cast<staff::CareerPage *>(file.PageControl1->widget(3));
    ASSERT_EQ(Data1->Carriere.recordCount(), 1);
    EXPECT_EQ(career.Grid->cellText(0, 0), u("متوسطة"));
    {
        ui::ScriptedInteraction script;
        script.answerMessage(ui::Button::Cancel);
        career.DeletePeriod->click();
        // The comparison is exact, including the double space before the question mark and the
        // space after it. Tidying the message in the program makes this test fail.
        EXPECT_EQ(script.texts(), QStringList{u("هل تريد فعلا حذف هذه الخدمة  ؟ ")});
    }
    EXPECT_EQ(school->count(u("carriere"), {{"Mat", teacher}}), 1);
    {
        ui::ScriptedInteraction script;
        script.answerMessage(ui::Button::Ok);
        career.DeletePeriod->click();
    }
    EXPECT_EQ(school->count(u("carriere"), {{"Mat", teacher}}), 0);
}

TEST_F(CareersTest, ScaleWindowsAreWiredAndShowTheScales)
{
    // Both windows are built alike, so one loop checks them through their menu commands. The two
    // rows in each come from the fixture, which fills two rows in each scale.
    struct Case
    {
        const char *command;
        const char *title;
        int rows;
        int columns;
    };
    const Case cases[] = {{"Fichier1209Click", "جــــدول الترقيـــــــات", 2, 8},
                          {"Fichier1210Click", "جــــدول التنقيـــــــــــط", 2, 11}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(shell::isWired(u(c.command)));
        QString title;
        // These start out empty because a failed ASSERT inside the callback leaves only the
        // callback. If the grid is missing, they keep these values and the comparisons after the
        // command fail as well.
        int rows = 0;
        int columns = 0;
        QString firstRow;
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Ok, [&](QDialog &dialog) {
            title = dialog.windowTitle();
            auto *grid = dialog.findChild<ui::DbGrid *>(u("DBGrid1"));
            ASSERT_TRUE(grid);
            EXPECT_TRUE(grid->isReadOnly());
            rows = grid->model()->rowCount();
            columns = grid->columnCount();
            firstRow = grid->cellText(0, 0) + u("|") + grid->cellText(0, 1);
        });
        shell::mainCommands()->run(u(c.command));
        EXPECT_EQ(title, u(c.title));
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(columns, c.columns);
        // The column count tells the two scales apart. The promotions row begins with its label
        // and a minimum of 2 years; the marking row begins with 1 and its first limit, 8 + 1,
        // shown with two decimals as 9.00.
        EXPECT_EQ(firstRow, c.columns == 8 ? u("الأولى|2") : u("1|9.00"));
    }
    // The scales stay open for the helps.
    EXPECT_TRUE(Data1->Bar_Ech.isActive());
    // Closing a window must not close its dataset, because the promotion and mark helps read the
    // same ones afterwards.
    EXPECT_TRUE(Data1->Bar_Notes.isActive());
}

TEST_F(CareersTest, MarkHelpWritesTheChosenMarkAndBand)
{
    // Echelon 4 is one of the two marking rows the fixture creates. It is set before the file is
    // opened, so the help starts from it.
    school->database().execSql(u("update personns set Echell=4 where Mat=:m"), {{"m", teacher}});
    TPR_Pers_tab1 &file = openFile(teacher, 5);
    auto *button = file.findChild<QPushButton *>(u("MarkHelp"));
    ASSERT_TRUE(button);
    db::Dataset &member = Data1->Personnels;

    // Cancelled: nothing written, the row not in edit state.
    {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
            auto &help = static_cast<TPR_Dialog31 &>(dialog);
            // A box is entered before cancelling, so the test shows that a choice already made is
            // dropped too, and not only that an untouched dialog writes nothing.
            enter(help.Limits[staff::Good][1]);
            help.BitBtn2->click();
        });
        button->click();
    }
    // Browse state matters here: had the help put the row in edit state before the answer, a
    // cancelled dialog would leave the member looking changed.
    EXPECT_EQ(member.state(), db::State::Browse);
    EXPECT_TRUE(member.field(u("Note_adm")).isNull());

    // OK without a choice is refused and the dialog stays; a box then chosen is taken.
    QStringList limits;
    QString echelon;
    {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Ok, [&](QDialog &dialog) {
            auto &help = static_cast<TPR_Dialog31 &>(dialog);
            echelon = help.Echelon->text();
            for (const auto &band : help.Limits)
                limits << band[0]->text() + u("-") + band[1]->text();
            // No box has been entered yet, so OK brings up a message, which the answer queued
            // after the dialog's takes care of. The modal result stays None, and that keeps the
            // dialog open for a second try.
            help.BitBtn1->click();
            EXPECT_EQ(help.modalResult(), ui::ModalResult::None);
            enter(help.Limits[staff::VeryGood][0]);
            // Entered after the box of the higher band, so this one counts: the upper limit of
            // Good for echelon 4, which is 13 + 4 = 17.
            enter(help.Limits[staff::Good][1]);
            help.BitBtn1->click();
        }).answerMessage();
        button->click();
    }
    EXPECT_EQ(echelon, u("4"));
    // The limits run from the lowest band to the highest, each as from and to with two decimals.
    // They are the figures of the echelon 4 row, which proves that the member's own echelon chose
    // the row.
    EXPECT_EQ(limits, (QStringList{u("12.00-13.00"), u("14.00-15.00"), u("16.00-17.00"),
                                   u("14.50-15.75"), u("16.00-20.00")}));
    // The help only fills the fields of the row. The row stays in edit state and nothing reaches
    // the database until the file's Save is clicked.
    EXPECT_EQ(member.state(), db::State::Edit);
    EXPECT_EQ(member.field(u("Note_adm")).asFloat(), 17);
    EXPECT_EQ(member.field(u("Obs_adm")).asString(), u("جيد"));
    EXPECT_TRUE(file.Save->isEnabled());
    file.Save->click();
    // Read from the database rather than from the dataset, to show that Save really posted the
    // remark.
    EXPECT_EQ(school->value(u("personns"), u("Obs_adm"), {{"Mat", teacher}}).toString(), u("جيد"));
}

TEST_F(CareersTest, MarkHelpSaysAMissingScaleRow)
{
    // The two causes have their own messages: an echelon without a row in the scale, as 7 is when
    // only 1 and 4 exist, and a member with no echelon at all, given here as a null value.
    struct Case
    {
        QVariant echelon;
        const char *error;
    };
    const Case cases[] = {{7, "لا يوجد في جدول التنقيط سطر للدرجة 7"},
                          {QVariant(), "يجب أولا إدخال الدرجة الحالية للموظف"}};
    for (const Case &c : cases) {
        school->database().execSql(u("update personns set Echell=:e where Mat=:m"),
                                   {{"e", c.echelon}, {"m", teacher}});
        TPR_Pers_tab1 &file = openFile(teacher, 5);
        ui::ScriptedInteraction script;
        script.answerMessage();
        file.findChild<QPushButton *>(u("MarkHelp"))->click();
        EXPECT_EQ(script.texts(), QStringList{u(c.error)});
        // A refused help must not leave the member's row in edit state.
        EXPECT_EQ(Data1->Personnels.state(), db::State::Browse);
    }
}

// Four members scored by hand against one scale.
TEST_F(CareersTest, TransferPageShowsTheScoreAndOpensWishesOnlyToTheEligible)
{
    // Every date is counted back from today, so the whole years of service stay the same whatever
    // day the test runs.
    const QDate today = QDate::currentDate();
    // The points mostly differ from one another, so that a rule reading the wrong column changes
    // the total.
    school->insert(u("BoujBar"), {{"Dip1", 10}, {"Dip4", 6}, {"Dip8", 2}, {"AnsPA", 1},
                                  {"AnsPP", 0.5}, {"PrimStab", 2}, {"MarSans", 3},
                                  {"MarAvec", 4}, {"DivAvec", 5}, {"Pdroit", 7}, {"Ptitre", 8},
                                  {"Pcadeau", 9}});
    struct Case
    {
        const char *name;
        testsupport::Row fields;
        double total;
        const char *eligibility;
    };
    // For the first member the sum is 8 for diplomas, 6 for office, 2 for earlier posts, 6 for
    // stability, 3 for family, 51 for merit and 7 for rights, less 4, which makes 79. The third
    // and fourth have the same points, 22, and differ in Tposentre only, so eligibility is shown
    // not to depend on the score.
    const Case cases[] = {
        // Diplomas 6 + 2, office 6 y x 1, previous posts 4 y x 0.5, post 5 y: 2 x (5 - 2),
        // married without children 3, merit (14 + 16) / 2 + 3 x 12 = 51, rights 7, less 4.
        {"A",
         {{"Position1", u("مرسم")}, {"Tposentre", 1}, {"Doff", today.addYears(-6)},
          {"Dpos", today.addYears(-10)}, {"Dposentr", today.addYears(-5)}, {"Dip4", true},
          {"Dip8", true}, {"SF", u("متزوج/ة")}, {"NF", 0}, {"Note_adm", 14}, {"EvalNote", 16},
          {"Note_ins", 12}, {"Droit", true}, {"Punis2", 4}},
         79, "يمكنه المشاركة"},
        // Contract staff: diploma 10, 2 y in office x 1, 8 y at the post 2 x (8 - 2), no marks
        // (merit empty), widowed without children 0.
        {"B",
         {{"Position1", u("متعاقد")}, {"Tposentre", 1}, {"Doff", today.addYears(-2)},
          {"Dposentr", today.addYears(-8)}, {"SF", u("أرمل/ة")}, {"NF", 0}, {"Dip1", true}},
         10 + 2 + 12, "لا يمكنه المشاركة لأنه غير مرسم"},
        // Installed for good 2 years ago: too early. Divorced with children 5, medal 8 and
        // prize 9, sanctions 1 + 1 + 1.
        {"C",
         {{"Position1", u("مرسم")}, {"Tposentre", 1}, {"Dposentr", today.addYears(-2)},
          {"Doff", today.addYears(-3)}, {"SF", u("مطلق/ة")}, {"NF", 2}, {"Titre", true},
          {"Cadeau", true}, {"Punis1", 1}, {"Punis2", 1}, {"Punis3", 1}},
         3 + 5 + 8 + 9 - 3, "لا يمكنه المشاركة لأن الأقدمية غير كافية"},
        // The same installed for a time only may take part.
        {"D",
         {{"Position1", u("مرسم")}, {"Tposentre", 2}, {"Dposentr", today.addYears(-2)},
          {"Doff", today.addYears(-3)}, {"SF", u("مطلق/ة")}, {"NF", 2}, {"Titre", true},
          {"Cadeau", true}, {"Punis1", 1}, {"Punis2", 1}, {"Punis3", 1}},
         3 + 5 + 8 + 9 - 3, "يمكنه المشاركة"},
    };
    QList<int> mats;
    for (const Case &c : cases)
        mats << school->addStaff(c.fields);
    // The scale row was added after the fixture had logged in, so an open scale has to read it
    // before a page computes a score.
    Data1->BoujBar.refresh();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        TPR_Pers_tab1 &file = openFile(mats[i], 0);
        auto &page = *static_cast<staff::TransferPage *>(file.PageControl1->widget(0));
        // The total is checked in the row's field and again on the label, since the two could
        // drift apart.
        EXPECT_DOUBLE_EQ(Data1->Personnels.field(u("Total")).asFloat(), c.total);
        EXPECT_EQ(page.Total->text().toDouble(), c.total);
        EXPECT_EQ(page.Eligibility->text(), u(c.eligibility));
        // Derived from the expected text: only the one exact wording means that the member may
        // take part, and each refusal has its own.
        const bool may = QString::fromUtf8(c.eligibility) == u("يمكنه المشاركة");
        EXPECT_EQ(page.Wishes->isEnabled(), may);
        EXPECT_EQ(page.WishCard->isEnabled(), may);
        EXPECT_EQ(page.Participation->isEnabled(), may);
        // isHidden is used instead of isVisible because it tells whether the widget itself was
        // hidden, even when the window around it is not on screen.
        EXPECT_EQ(page.Go->isHidden(), !may);
        EXPECT_EQ(page.Stop->isHidden(), may);
    }
    // A's merit point and stability, B's empty merit.
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), mats[0]));
    // Merit is the mean of 14 and 16, which is 15, plus three times the inspection mark of 12,
    // which is 36.
    EXPECT_EQ(Data1->Personnels.field(u("Note")).asFloat(), 51);
    // Five years at the post less two, times the 2 points of PrimStab.
    EXPECT_EQ(Data1->Personnels.field(u("PrimStab")).asFloat(), 6);
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), mats[1]));
    // Without any marks the merit must stay null; a stored 0 would read as a mark that was given.
    EXPECT_TRUE(Data1->Personnels.field(u("Note")).isNull());
}

// The total on screen follows a sanction as it is typed, as it follows a ticked diploma, and
// is the one stored.
TEST_F(CareersTest, TransferTotalFollowsTheSanctionsAsTyped)
{
    // Only two diplomas carry points, so each total can be followed by eye: 20 at the start, 21
    // with the second diploma, then less the sanction.
    school->insert(u("BoujBar"), {{"Dip4", 20}, {"Dip8", 1}});
    const int mat = school->addStaff({{"Position1", u("مرسم")}, {"Dip4", true}});
    Data1->BoujBar.refresh();
    // This test uses real clicks and keys, which need a shown and active window, unlike the events
    // sent straight to a widget by the helpers of the fixture.
    testsupport::showActive(main.get());
    TPR_Pers_tab1 &file = openFile(mat, 0);
    testsupport::settle();
    auto &page = *static_cast<staff::TransferPage *>(file.PageControl1->widget(0));
    auto *bac = page.findChild<QCheckBox *>(u("Dip8"));
    auto *first = page.findChild<QLineEdit *>(u("Punis1"));
    ASSERT_TRUE(bac && first);
    EXPECT_EQ(page.Total->text().toDouble(), 20);
    // On the box itself: the check box stretches past its caption.
    QStyleOptionButton option;
    option.initFrom(bac);
    testsupport::click(bac,
                       bac->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, bac)
                           .center());
    ASSERT_TRUE(bac->isChecked());
    EXPECT_EQ(page.Total->text().toDouble(), 21);

    testsupport::click(first);
    ASSERT_EQ(testsupport::focused(), first);
    // Each key, the total shown and the row's: a part typed that is no number yet keeps the
    // last one.
    const std::pair<Qt::Key, double> keys[] = {{Qt::Key_2, 19},         {Qt::Key_Period, 19},
                                               {Qt::Key_5, 18.5},        {Qt::Key_Backspace, 18.5},
                                               {Qt::Key_Backspace, 19},  {Qt::Key_Backspace, 21},
                                               {Qt::Key_2, 19}};
    for (const auto &[k, total] : keys) {
        testsupport::key(k);
        // Set after the key, so that a failure names the text the box then holds.
        SCOPED_TRACE(first->text().toStdString());
        EXPECT_EQ(page.Total->text().toDouble(), total);
        EXPECT_DOUBLE_EQ(Data1->Personnels.field(u("Total")).asFloat(), total);
    }
    EXPECT_EQ(first->text(), u("2"));
    // Computing the total again after each key must not take the focus away, or the user could not
    // go on typing.
    EXPECT_EQ(testsupport::focused(), first);

    // One save stores both the ticked diploma and the typed sanction.
    testsupport::click(file.Save);
    EXPECT_TRUE(school->value(u("personns"), u("Dip8"), {{"Mat", mat}}).toBool());
    EXPECT_EQ(school->value(u("personns"), u("Punis1"), {{"Mat", mat}}).toDouble(), 2);
    // Back on the member from another one, the same total.
    shell::mainCommands()->run(u("Fichier05Click"));
    openFile(mat, 0);
    // Read through the reference taken at the start, so the test also relies on the page being the
    // same widget after the file is opened again.
    EXPECT_EQ(page.Total->text().toDouble(), 19);
}

TEST_F(CareersTest, TransferScaleStoresOnOkOnlyAndStartsAnEmptyScale)
{
    EXPECT_TRUE(shell::isWired(u("Fichier1212Click")));
    // Runs the scale window once: types a value into one box and leaves by the button that matches
    // the wanted result, BitBtn1 for OK and BitBtn2 for Cancel.
    const auto setPoints = [](const char *field, const char *value, int result) {
        ui::ScriptedInteraction script;
        script.answerModal(result, [&](QDialog &dialog) {
            auto *edit = dialog.findChild<ui::DbEdit *>(QString::fromLatin1(field));
            ASSERT_TRUE(edit);
            retype(edit, QString::fromLatin1(value));
            // The typed characters were sent as events and the focus never leaves the box, so the
            // text is handed to the field explicitly before the button is clicked.
            edit->commit();
            dialog.findChild<QPushButton *>(result == ui::ModalResult::Ok ? u("BitBtn1")
                                                                          : u("BitBtn2"))
                ->click();
        });
        shell::mainCommands()->run(u("Fichier1212Click"));
    };
    // An empty scale gets its row on OK.
    setPoints("MarSans", "3.5", ui::ModalResult::Ok);
    // The window had no row to edit, so OK must create one, and exactly one.
    EXPECT_EQ(school->count(u("BoujBar")), 1);
    EXPECT_EQ(school->value(u("BoujBar"), u("MarSans")).toDouble(), 3.5);
    // Cancel drops a change.
    setPoints("MarSans", "9", ui::ModalResult::Cancel);
    EXPECT_EQ(school->value(u("BoujBar"), u("MarSans")).toDouble(), 3.5);
    // After a cancel the dataset must not stay in edit or insert state, or the next opening would
    // start from the dropped value.
    EXPECT_EQ(Data1->BoujBar.state(), db::State::Browse);
    setPoints("Dip4", "6", ui::ModalResult::Ok);
    // The second OK works on the existing row. The count stays at 1, and the points stored the
    // first time are still there next to the new ones.
    EXPECT_EQ(school->count(u("BoujBar")), 1);
    EXPECT_EQ(school->value(u("BoujBar"), u("Dip4")).toDouble(), 6);
    EXPECT_EQ(school->value(u("BoujBar"), u("MarSans")).toDouble(), 3.5);
    EXPECT_TRUE(Data1->BoujBar.isActive());
}

// The scale dialogs closed by their frame: what the user typed is stored as by OK; nothing
// typed, nothing is stored (an empty transfer scale gets no row); a store refused is told and
// the dialog stays open on what was typed, stored once it may be.
TEST_F(CareersTest, ScaleDialogsClosedByTheirFrameStoreWhatWasTyped)
{
    // where picks the row to read back. The transfer scale is read without a condition, while
    // AlocBar is read for Nature 1.
    struct Case
    {
        const char *handler;
        const char *box;
        const char *table;
        const char *field;
        testsupport::Row where;
    };
    const Case cases[] = {
        {"Fichier1212Click", "MarSans", "BoujBar", "MarSans", {}},
        {"Fichier1211Click", "abs1", "AlocBar", "Abs", {{"Nature", 1}}},
    };
    enum class Way { Nothing, Typed, Refused };
    for (const Case &c : cases) {
        for (const Way way : {Way::Nothing, Way::Typed, Way::Refused}) {
            SCOPED_TRACE(std::string(c.handler) + " " + std::to_string(int(way)));
            db::Database &db = school->database();
            // Each round starts from an empty table, so whatever is found at the end was stored by
            // that round. The deletion bypasses the datasets, which is why an open transfer scale
            // is read again next.
            db.execSql(u("delete from %1").arg(u(c.table)));
            if (Data1->BoujBar.isActive())
                Data1->BoujBar.refresh();
            if (way == Way::Refused) {
                // Storing may insert a new row or update an existing one, so both are blocked. The
                // trigger aborts the statement, which makes the database refuse the store as a
                // real failure would.
                for (const char *when : {"insert", "update"}) {
                    db.execSql(u("create trigger refuse_%1 before %1 on %2 begin "
                                 "select raise(abort, 'disk full'); end")
                                   .arg(QLatin1String(when), u(c.table)));
                }
            }
            ui::ScriptedInteraction script;
            // The callback does the closing itself, through the dialog's frame, and neither of its
            // buttons is clicked.
            script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
                testsupport::showActive(&dialog);
                if (way != Way::Nothing) {
                    auto *box = dialog.findChild<ui::DbEdit *>(u(c.box));
                    ASSERT_NE(box, nullptr);
                    testsupport::click(box);
                    ASSERT_EQ(testsupport::focused(), box);
                    testsupport::type(u("7"));
                }
                if (way == Way::Refused) {
                    // Queued only now, because the message appears during the close on the next
                    // line.
                    script.answerMessage();
                    dialog.close();
                    // The dialog counts as the first request and the message as the second.
                    ASSERT_EQ(script.requests().size(), 2) << "the refusal was not told";
                    EXPECT_TRUE(script.requests().last().text.contains(u("فبقيت النافذة مفتوحة")))
                        << script.requests().last().text.toStdString();
                    EXPECT_TRUE(dialog.isVisible());
                    // The refused store must leave nothing behind. The triggers are then dropped,
                    // so that the next close can succeed.
                    EXPECT_EQ(school->count(u(c.table)), 0);
                    for (const char *when : {"insert", "update"})
                        db.execSql(u("drop trigger refuse_%1").arg(QLatin1String(when)));
                }
                // For a refused store this is the second attempt, made without typing again: the
                // value has to have survived in the box. For the other two ways it is the first
                // and only close.
                dialog.close();
                EXPECT_FALSE(dialog.isVisible());
            });
            shell::mainCommands()->run(u(c.handler));
            // Closing with success says nothing, whether or not something was stored; only a
            // refusal adds a message to the dialog's own request.
            EXPECT_EQ(script.requests().size(), way == Way::Refused ? 2 : 1);
            if (way == Way::Nothing) {
                EXPECT_EQ(school->count(u(c.table)), 0);
            } else {
                // Also checked after a refusal, where the 7 typed before the failed close must be
                // the value stored by the second one.
                EXPECT_DOUBLE_EQ(
                    school->value(u(c.table), u(c.field), c.where).toDouble(), 7);
            }
        }
    }
}

// The wishes of a member who may take part, a new row of their grid, the window closed by its
// button or its frame: stored when the user typed in it, dropped without a word otherwise.
TEST_F(CareersTest, WishesClosedStoreANewRowTypedInAndDropAnEmptyOne)
{
    // Two years at the post are enough here because Tposentre is 2, the case of the fourth member
    // in the score test. The wishes button is enabled only for a member who may take part.
    const QDate today = QDate::currentDate();
    const int mat = school->addStaff({{"Position1", u("مرسم")}, {"Tposentre", 2},
                                      {"Dposentr", today.addYears(-2)},
                                      {"Doff", today.addYears(-3)}});
    // Four rounds cover both ways of closing, with and without typing. The table is emptied in
    // each, so a row left by one round cannot pass for the result of the next.
    for (const bool byFrame : {false, true}) {
        for (const bool typing : {false, true}) {
            SCOPED_TRACE(std::string(byFrame ? "frame" : "button") + (typing ? " typed" : ""));
            school->database().execSql(u("delete from Choix"));
            TPR_Pers_tab1 &file = openFile(mat, 0);
            auto &page = *static_cast<staff::TransferPage *>(file.PageControl1->widget(0));
            ASSERT_TRUE(page.Wishes->isEnabled());
            testsupport::showActive(file.window());
            testsupport::click(page.Wishes);
            // The wishes open in a window of their own, which is looked up among the top-level
            // widgets. Only a visible one counts, since a window from an earlier round may still
            // exist hidden.
            Tchoix1 *wishes = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *w = qobject_cast<Tchoix1 *>(top); w && w->isVisible())
                    wishes = w;
            }
            ASSERT_NE(wishes, nullptr);
            testsupport::showActive(wishes);
            // No answer is queued: the script is there to catch any message, and the test expects
            // none.
            ui::ScriptedInteraction script;
            testsupport::click(wishes->DBGrid1);
            testsupport::key(Qt::Key_Insert);
            // The Insert key has started a new row in the dataset; nothing is stored yet, and the
            // way of closing decides what becomes of it.
            ASSERT_EQ(Data1->Choix.state(), db::State::Insert);
            if (typing) {
                // Column 2 is the one that fills Nom1, as the value read back below shows.
                testsupport::clickCell(wishes->DBGrid1, 0, 2);
                testsupport::type(u("متوسطة النور"));
            }
            if (byFrame)
                wishes->close();
            else
                testsupport::click(wishes->closeButton);
            testsupport::settle();
            EXPECT_TRUE(script.requests().isEmpty()) << "something was said";
            EXPECT_EQ(school->count(u("Choix")), typing ? 1 : 0);
            if (typing) {
                EXPECT_EQ(school->value(u("Choix"), u("Nom1")).toString(), u("متوسطة النور"));
                // The user typed only a name. The link to the member has to be filled in by the
                // program, or the wish would belong to nobody.
                EXPECT_EQ(school->value(u("Choix"), u("Mat")).toInt(), mat);
            }
            // Whether stored or dropped, the new row must not linger in the shared dataset after
            // the window has closed.
            EXPECT_FALSE(Data1->Choix.isEditing());
        }
    }
}

// A member whose record is filled to the full, long names and places as schools have them:
// every text of both statements inside its box, the career lines included.
TEST_F(CareersTest, CareerStatementsOfAFullRecordKeepEveryTextInItsBox)
{
    // The school's own texts are lengthened too, because the statements print them beside the
    // member's.
    school->database().execSql(
        u("update Societe set Wilaya=:w, Nom=:n, Commune=:c, Direct=:d"),
        {{"w", u("برج بوعريريج")}, {"n", u("متوسطة الشهيد مصطفى بن بولعيد الجديدة")},
         {"c", u("عين ولمان")}, {"d", u("عبد الرحمان بن عبد الله")}});
    school->database().execSql(
        u("update personns set Nom=:nom, Prenom=:prenom, Ness='D', DtNet=:born, LieuNet=:place, "
          "Cadre=:cadre, Echell=7, Position1=:status where Mat=:m"),
        {{"nom", u("بن عبد الرحمان")}, {"prenom", u("عبد الرزاق محمد الأمين")},
         {"born", QDate(1978, 11, 23)}, {"place", u("عين ولمان ولاية سطيف")},
         {"cadre", u("أستاذ رئيسي للتعليم المتوسط")}, {"status", u("مرسم")}, {"m", teacher}});
    // Both periods below refer to this function by its number 34, so its long name has to fit in
    // the career lines.
    school->insert(u("Fonc"), {{"Num", 34}, {"Nom", u("أستاذ التعليم الأساسي مجاز")}});
    school->insert(u("carriere"), {{"Mat", teacher}, {"Nature", 1},
                                   {"Etablis", u("متوسطة الشهيد العربي بن مهيدي")},
                                   {"Comm", u("برج بوعريريج")}, {"NumFonc", 34},
                                   {"Position", u("متربص")}, {"Ddebut", QDate(2001, 9, 15)},
                                   {"Dfin", QDate(2009, 8, 31)}});
    // This period has no end date, so the statement holds an open line as well as a closed one.
    school->insert(u("carriere"), {{"Mat", teacher}, {"Nature", 1},
                                   {"Etablis", u("متوسطة الشهيد مصطفى بن بولعيد")},
                                   {"Comm", u("عين ولمان")}, {"NumFonc", 34},
                                   {"Position", u("مرسم")}, {"Ddebut", QDate(2009, 9, 1)}});
    if (Data1->Foncs.isActive())
        Data1->Foncs.refresh();
    TPR_Pers_tab1 &file = openFile(teacher, 3);
    auto &career = *static_cast<staff::CareerPage *>(file.PageControl1->widget(3));
    for (QPushButton *button : {career.Print, career.PrintExams}) {
        SCOPED_TRACE(button->text().toStdString());
        // Must exist before the button is clicked, so that it records the laid-out pages. The
        // tests need these as well as the plain texts, because fitting depends on boxes and fonts.
        report::PreviewRecorder recorder;
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Ok, [](QDialog &dialog) {
            dialog.findChild<QPushButton *>(u("BitBtn1"))->click();
        });
        // Queued after the dialog's answer, in the order in which the program asks: first the
        // print dialog, then the preview.
        script.answerPreview();
        button->click();
        ASSERT_EQ(recorder.previews().size(), 1);
        const QList<report::Page> &pages = recorder.previews()[0];
        ASSERT_EQ(pages.size(), 1);
        // Every misfit is reported with its own description, so one run lists all the texts that
        // have to be adjusted.
        for (const report::Misfit &m : report::misfits(pages[0]))
            ADD_FAILURE() << m.describe(pages[0]).toStdString();
        // VK_LOOK=<folder> keeps both statements as PDF, for looking at.
        if (!qEnvironmentVariableIsEmpty("VK_LOOK"))
            report::writePdf(pages, qEnvironmentVariable("VK_LOOK") + u("/career-")
                                        + QString::number(button == career.Print) + u(".pdf"));
    }
}

// However many periods a member has, the totals and the signature print under the last of
// them: where they do not fit under it on the page, that line goes with them to the next.
TEST_F(CareersTest, CareerStatementKeepsItsTotalsWithTheLastPeriods)
{
    TPR_Pers_tab1 &file = openFile(teacher, 3);
    auto &career = *static_cast<staff::CareerPage *>(file.PageControl1->widget(3));
    const auto period = [](int n) { return u("متوسطة رقم %1").arg(n); };
    // Kept across the cases: the periods of one case stay in the table, and the next case adds
    // only those it lacks. The cases must therefore be listed with growing numbers of periods.
    int added = 0;
    struct Case
    {
        int periods;
        int pages;
        int lastOnFirstPage; // the last period printed on the first page
    };
    // Two periods and the block fill the page; three to ten lines fit it without the block;
    // from eleven the lines run onto a second page themselves.
    const Case cases[] = {{2, 1, 2}, {3, 2, 2}, {6, 2, 5}, {10, 2, 9}, {12, 2, 9}};
    // With 2 periods everything fits on one page. With 3, the third goes to the second page
    // together with the totals; with 10, nine stay and the tenth moves. With 12, periods 10 to 12
    // are on the second page.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.periods);
        for (; added < c.periods; ++added)
            school->insert(u("carriere"),
                           {{"Mat", teacher}, {"Nature", 1}, {"Etablis", period(added + 1)},
                            {"Ddebut", QDate(2000 + added, 9, 1)},
                            {"Dfin", QDate(2001 + added, 6, 30)}});
        // The periods were inserted behind the dataset's back, so it has to read them before
        // printing.
        Data1->Carriere.refresh();
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Ok, [](QDialog &dialog) {
            dialog.findChild<QPushButton *>(u("BitBtn1"))->click();
        });
        script.answerPreview();
        report::PreviewRecorder recorder;
        career.Print->click();
        ASSERT_EQ(recorder.previews().size(), 1);
        const QList<report::Page> &pages = recorder.previews()[0];
        ASSERT_EQ(pages.size(), c.pages);
        const QStringList first = pages[0].texts();
        const QStringList last = pages.last().texts();
        // The lookup compares whole texts, so period 1 is not taken for period 10. Together with
        // the next check it fixes exactly where the page breaks.
        EXPECT_TRUE(first.contains(period(c.lastOnFirstPage)));
        EXPECT_FALSE(first.contains(period(c.lastOnFirstPage + 1)));
        // The last period, the totals and the signature on the last page, in that order.
        const qsizetype line = last.indexOf(period(c.periods));
        const qsizetype totals = last.indexOf(u("المجموع :"));
        const qsizetype director = last.indexOf(u("مدير المؤسسة"));
        // A text that is not found has index -1. Since the line must be at 0 or later and the
        // other two after it, these three checks also prove that the totals and the signature are
        // present.
        EXPECT_GE(line, 0) << last.join(u("|")).toStdString();
        EXPECT_GT(totals, line);
        EXPECT_GT(director, totals);
        for (const report::Page &page : pages)
            for (const report::Misfit &m : report::misfits(page))
                ADD_FAILURE() << m.describe(page).toStdString();
        // VK_LOOK=<folder> keeps each statement as PDF, for looking at.
        if (!qEnvironmentVariableIsEmpty("VK_LOOK"))
            report::writePdf(pages, qEnvironmentVariable("VK_LOOK")
                                        + u("/career-periods-%1.pdf").arg(c.periods));
    }
}

// The career page prints the member's record of services, normal or for exams, after storing
// the lengths of his periods again: an open period runs up to the day of printing.
TEST_F(CareersTest, CareerPagePrintsTheMembersRecordWithOpenPeriodsUpToToday)
{
    // The start is offset by years, months and days, so that none of the three can be forgotten
    // without showing in the printed length.
    const QDate since = QDate::currentDate().addYears(-3).addMonths(-2).addDays(-4);
    // Lengths as they were typed, long ago: stale for the open period.
    school->insert(u("carriere"), {{"Mat", teacher}, {"Nature", 1}, {"Etablis", u("متوسطة الفتح")},
                                   {"Ddebut", QDate(2005, 9, 1)}, {"Dfin", QDate(2010, 8, 31)},
                                   {"Annees", 4}, {"Mois", 11}, {"Jours", 30}});
    // There is no end date, and the lengths given are wrong on purpose: 0 years for a period of
    // more than three. Printing has to replace them.
    school->insert(u("carriere"), {{"Mat", teacher}, {"Nature", 1}, {"Etablis", u("متوسطة النور")},
                                   {"Ddebut", since}, {"Annees", 0}, {"Mois", 1}, {"Jours", 2}});
    school->insert(u("charges"), {{"Nom", u("سعيد بن سالم")}});
    school->database().execSql(u("update Societe set Num=12"));
    // The empty second date stands for an open period, which is then counted up to the third.
    // Expected values come from the same function the program offers, because the number of days
    // depends on the day the test runs.
    const data::Period open = data::careerPeriod(since, {}, QDate::currentDate());
    // Guards the test itself: with fewer than three years, the stored 0 could not be told clearly
    // from a fresh result.
    ASSERT_GE(open.years, 3);
    // Every period is stored again from its dates, the closed one too.
    const data::Period closed =
        data::careerPeriod(QDate(2005, 9, 1), QDate(2010, 8, 31), QDate::currentDate());

    TPR_Pers_tab1 &file = openFile(teacher, 3);
    // The clerks' list as it stands now, the clerk added above included.
    if (Data1->charges.isActive())
        Data1->charges.refresh();
    // Printing deals with one member out of the list. The filter and the count are kept here, to
    // check at the end that the clerk finds the same list again.
    const QString listFilter = Data1->Personnels.filter();
    const int listed = Data1->Personnels.recordCount();
    auto &career = *static_cast<staff::CareerPage *>(file.PageControl1->widget(3));
    ASSERT_TRUE(career.Print && career.PrintExams);
    EXPECT_EQ(career.Print->text(), u("  طباعــــــــــــــــة "));
    EXPECT_EQ(career.PrintExams->text(), u("طباعة - خاص بالإمتحانات"));

    // Cancelled: nothing printed, nothing stored.
    {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel);
        career.Print->click();
        // Only the dialog was asked; a second request would be the preview.
        EXPECT_EQ(script.requests().size(), 1u);
    }
    // Still the stale value, so the lengths are stored only after the dialog has been accepted.
    EXPECT_EQ(school->value(u("carriere"), u("Annees"), {{"Etablis", u("متوسطة النور")}}), 0);

    // Prints with the given button and returns the texts of each previewed page. If there was no
    // preview the list is empty, and the size checks of the callers fail.
    const auto print = [&](QPushButton *button) {
        ui::ScriptedInteraction script;
        bool numbered = false;
        script.answerModal(ui::ModalResult::Ok, [&](QDialog &dialog) {
            auto &d = static_cast<TPR_Dialog1 &>(dialog);
            numbered = d.Number->isEnabled();
            d.findChild<QPushButton *>(u("BitBtn1"))->click();
        });
        script.answerPreview();
        button->click();
        EXPECT_TRUE(numbered);
        for (const ui::Request &r : script.requests())
            if (r.kind == ui::Request::Kind::Preview)
                return r.pages;
        return QList<QStringList>();
    };

    const QList<QStringList> pages = print(career.Print);
    // The member alone, the number from the counter.
    ASSERT_EQ(pages.size(), 1);
    const QStringList &page = pages[0];
    // Takes the one text that follows the label, so the number is checked in its place and not
    // just somewhere on the page.
    EXPECT_EQ(page.mid(page.indexOf(u("رقم :")) + 1, 1), QStringList{u("12")});
    // The statement took 12, so the counter has moved on to 13 for the next document.
    EXPECT_EQ(school->value(u("Societe"), u("Num")).toLongLong(), 13);
    EXPECT_TRUE(page.contains(u("متوسطة الفتح")));
    EXPECT_TRUE(page.contains(u("سعيد بن سالم")));
    // The open period's line and the total count up to today.
    const int at = page.indexOf(u("متوسطة النور"));
    ASSERT_GE(at, 0);
    const QStringList expected{QString::number(open.years), QString::number(open.months),
                               QString::number(open.days)};
    // The three figures must stand next to each other within a short stretch after the school's
    // name. Searching the whole page could match another line or the total.
    EXPECT_TRUE(page.mid(at, 12).join(u("|")).contains(expected.join(u("|"))))
        << page.mid(at, 12).join(u("|")).toStdString();
    // Years, months and days are summed separately and handed over as they are; careerTotal turns
    // the sums into the printed total.
    const data::Period total = data::careerTotal(closed.years + open.years, closed.months + open.months,
                                                 closed.days + open.days);
    EXPECT_EQ(page.mid(page.indexOf(u("المجموع :")) + 1, 3),
              (QStringList{QString::number(total.years), QString::number(total.months),
                           QString::number(total.days)}));
    // Stored: the open period up to today, the closed one from its dates.
    EXPECT_EQ(school->value(u("carriere"), u("Annees"), {{"Etablis", u("متوسطة النور")}}),
              open.years);
    EXPECT_EQ(school->value(u("carriere"), u("Mois"), {{"Etablis", u("متوسطة النور")}}),
              open.months);
    // The closed period was given 4 years, 11 months and 30 days by hand. Its stored days and
    // years must now equal those computed from its dates.
    EXPECT_EQ(school->value(u("carriere"), u("Jours"), {{"Etablis", u("متوسطة الفتح")}}).toInt(),
              closed.days);
    EXPECT_EQ(school->value(u("carriere"), u("Annees"), {{"Etablis", u("متوسطة الفتح")}}).toInt(),
              closed.years);
    // The file's list and member again.
    EXPECT_EQ(Data1->Personnels.filter(), listFilter);
    EXPECT_EQ(Data1->Personnels.recordCount(), listed);
    // The list alone is not enough: the file must also stand on the same member, or the next edit
    // would go to someone else.
    EXPECT_EQ(Data1->Personnels.field(u("Mat")).asInteger(), teacher);

    // For exams: the member's page for exams, and no number taken.
    const QList<QStringList> exams = print(career.PrintExams);
    ASSERT_EQ(exams.size(), 1);
    EXPECT_TRUE(exams[0].contains(u("( خاص بالإمتحانات )")));
    EXPECT_TRUE(exams[0].contains(u("بن علي")));
    // Still 13 after the second print, so this form leaves the counter alone although the dialog's
    // number box was enabled for it too.
    EXPECT_EQ(school->value(u("Societe"), u("Num")).toLongLong(), 13);
    EXPECT_EQ(Data1->Personnels.filter(), listFilter);
}
