// The assignments window on a small school: the pool, assigning and taking back, duties from
// the timetable and by hand, deletions, the teachers grid and its colours.
#include "tests/structure/AffectTest.h"

#include "staff/Commands.h"
#include "staff/PR_Pers_tab1.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MainWindow.h"
#include "tests/support/UserInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

QString u(const char *text)
{
    // The literals hold Arabic text, so they are decoded as UTF-8 explicitly.
    return QString::fromUtf8(text);
}

using testsupport::Row;

// An empty `where` counts every row of Affect, which is how the tests check that nothing else was
// stored or removed.
int assignmentCount(testsupport::School &school, const Row &where)
{
    return school.count(u("Affect"), where);
}

// SetUp has already opened the window through Fichier07Click and moved to subject 10, so the
// filter, index and scroll hook are checked here without any further step.
TEST_F(AffectTest, CommandIsWired)
{
    EXPECT_TRUE(shell::isWired(u("Fichier07Click")));
    EXPECT_EQ(shell::commandInfo(u("Fichier07Click")).window, u("Taffect1"));
    EXPECT_EQ(affect1->windowTitle(), u("خدمة الأساتذة"));
    // The window's hooks hold while it is the active one.
    EXPECT_EQ(Data1->affects.filter(), u("NumMat=10"));
    EXPECT_TRUE(Data1->matieres.afterScroll != nullptr);
    EXPECT_EQ(Data1->matieres.indexFieldNames(), u("NumMat"));
}

// Back in front, the window starts on its first subject: the empty reference row 0 is no
// subject to assign.
TEST_F(AffectTest, SubjectsWithoutTheEmptyReferenceRow)
{
    // Showing a second MDI child takes the front from the assignments window; showing affect1
    // again then runs its activation a second time, which is what puts it back on the first
    // subject.
    ui::Form other(main.get());
    other.setMdiChild(true);
    other.showForm();
    affect1->showForm();
    db::Table &subjects = Data1->matieres;
    EXPECT_EQ(subjects.field(u("NumMat")).asInteger(), 10);
    // One row fewer than the table holds: only the reference row 0 is left out, and no real
    // subject with it.
    EXPECT_EQ(subjects.recordCount(), school->count(u("Matieres")) - 1);
    ui::DbGrid *grid = affect1->DBGrid5;
    ASSERT_EQ(grid->model()->rowCount(), subjects.recordCount());
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        EXPECT_FALSE(grid->cellText(r, 0).trimmed().isEmpty()) << r;
    EXPECT_EQ(Data1->affects.filter(), u("NumMat=10"));
    // Another window in front: every subject row again, as the others expect.
    other.showForm();
    EXPECT_TRUE(subjects.filter().isEmpty());
}

// A class assigned, a group assigned, one taken back.
TEST_F(AffectTest, PoolAssignAndTakeBack)
{
    // Fills the pool for the current subject: one row per class of level 1, each with the 5 hours
    // that subject 10 has in A1.
    affect1->SCButton110->click();
    EXPECT_EQ(pool(), (QStringList{u("1.م.1 5"), u("1.م.2 5"), u("1.م.3 5")}));
    EXPECT_EQ(school->count(u("Affect2"), {{"NumMat", 10}, {"Order", 1}, {"Heures", 5.0}}), 3);

    // An assignment takes its teacher from the current row of Query200 and its class from the
    // current row of affects2, so both cursors must be placed before the click.
    teacher(first);
    poolRow(2);
    affect1->SCButton5->click();
    EXPECT_EQ(assignmentCount(*school, {{"NumProf", first}, {"Niv", 1}, {"NumClass", 2},
                                        {"NumMat", 10}, {"Order", 1}, {"Heures", 5.0}}),
              1);
    // Assigning moves the class: the row stored in Affect is gone from Affect2, so the same class
    // cannot be given twice from the pool.
    EXPECT_EQ(pool(), (QStringList{u("1.م.1 5"), u("1.م.3 5")}));
    EXPECT_EQ(assignments(), QStringList{u("1.م.2 5")});

    // Half of class 3 in the pool: assigning it gives the subject's hours, not the pool's.
    school->insert(u("Affect2"), {{"NumMat", 10}, {"Order", 1}, {"Niv", 1}, {"NumClass", 3},
                                  {"Groupe", 1}, {"Heures", 2}});
    // The row was inserted behind the dataset's back; without a refresh poolRow would not find it.
    Data1->affects2.refresh();
    poolRow(3, 1);
    // The double click does the same as SCButton5. The pool row says 2 hours, yet the assignment
    // gets 5, the subject's figure.
    affect1->AFFGrid2DblClick();
    EXPECT_EQ(assignmentCount(*school, {{"NumProf", first}, {"NumClass", 3}, {"Groupe", 1},
                                        {"Heures", 5.0}}),
              1);
    EXPECT_EQ(assignments(), (QStringList{u("1.م.2 5"), u("1.م.3.أ 5")}));
    // Only the row of group 1 left the pool. The row of the whole class 3 is a separate one and
    // stays.
    EXPECT_EQ(pool(), (QStringList{u("1.م.1 5"), u("1.م.3 5")}));

    ui::ScriptedInteraction script;
    // Answers are queued before the click that asks, because the question is answered while the
    // click is still running.
    script.answerMessage(ui::Button::Ok);
    assignmentRow(1, 2);
    affect1->SCButton6->click();
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].text, u("هل تريد فعلا حذف :  1.م.2"));
    EXPECT_EQ(script.requests()[0].buttons, (QList<ui::Button>{ui::Button::Ok, ui::Button::Cancel}));
    // Class 2 comes back in its place by class number, not at the end of the list.
    EXPECT_EQ(pool(), (QStringList{u("1.م.1 5"), u("1.م.2 5"), u("1.م.3 5")}));
    EXPECT_EQ(assignments(), QStringList{u("1.م.3.أ 5")});
    // What remains is the half class, group 1 of class 3; the pool again has its three whole
    // classes.
    EXPECT_EQ(assignmentCount(*school, {}), 1);
    EXPECT_EQ(school->count(u("Affect2"), {}), 3);
}

// Hours follow the direction of the move: taking back carries the assignment's own figure into the
// pool, while assigning reads the subject's figure again.
TEST_F(AffectTest, TakingBackReturnsTheRowsHoursAndCancelChangesNothing)
{
    affect1->SCButton110->click();
    teacher(first);
    poolRow(2);
    affect1->AFFGrid2DblClick();
    // Makes the stored hours differ from the subject's 5, so that the two possible sources can be
    // told apart.
    school->database().execSql(u("UPDATE Affect SET Heures = 4"));
    Data1->affects.refresh();

    ui::ScriptedInteraction script;
    // Used up in order: the first double click is cancelled, the second confirmed.
    script.answerMessage(ui::Button::Cancel).answerMessage(ui::Button::Ok);
    affect1->AFFGridDblClick();
    EXPECT_EQ(assignmentCount(*school, {}), 1);
    // After Cancel the pool still lacks class 2: the three classes less the assigned one.
    EXPECT_EQ(school->count(u("Affect2"), {}), 2);

    affect1->AFFGridDblClick();
    EXPECT_EQ(assignmentCount(*school, {}), 0);
    // 4 is the figure of the row taken back; 5 would mean the hours had been looked up again from
    // the subject.
    EXPECT_EQ(school->value(u("Affect2"), u("Heures"), {{"NumClass", 2}}).toDouble(), 4);
    poolRow(2);
    affect1->AFFGrid2DblClick();
    // The 4 hours of the pool row are dropped on assigning, and the class is back at the subject's
    // 5.
    EXPECT_EQ(school->value(u("Affect"), u("Heures"), {{"NumClass", 2}}).toDouble(), 5);
}

// Two cases where taking back deletes the assignment but must add nothing to the pool: the class
// is already there, or the row is a duty, which has no class.
TEST_F(AffectTest, TakingBackWhatThePoolHoldsOrADuty)
{
    affect1->SCButton110->click();
    teacher(first);
    // Inserted directly, so class 1 is in the pool and assigned at once, a state that assigning
    // from the window does not produce.
    school->insert(u("Affect"), {{"NumProf", first}, {"Niv", 1}, {"NumClass", 1},
                                 {"NumMat", 10}, {"Order", 1}, {"Heures", 5}});
    // A duty row has its code in Niv and 0 in NumClass; the grid shows the duty's name in place of
    // a class.
    school->insert(u("Affect"), {{"NumProf", first}, {"Niv", 2000}, {"NumClass", 0},
                                 {"NumMat", 10}, {"Order", 1}, {"Heures", 2}});
    Data1->affects.refresh();
    EXPECT_EQ(assignments(), (QStringList{u("1.م.1 5"), u("دعـــم 2")}));

    ui::ScriptedInteraction script;
    script.answerMessage(ui::Button::Ok).answerMessage(ui::Button::Ok);
    assignmentRow(1, 1);
    affect1->AFFGridDblClick();
    assignmentRow(2000, 0);
    affect1->AFFGridDblClick();
    EXPECT_EQ(script.requests()[1].text, u("هل تريد فعلا حذف :  دعـــم"));
    EXPECT_EQ(assignmentCount(*school, {}), 0);
    // Still the three rows of the start: a second row for class 1 or a row for the duty would give
    // 4.
    EXPECT_EQ(school->count(u("Affect2"), {}), 3);
    EXPECT_EQ(school->count(u("Affect2"), {{"NumClass", 1}}), 1);
}

// A pool row that cannot be written keeps the assignment: the class is in one of the two.
TEST_F(AffectTest, TakingBackKeepsTheAssignmentWhenThePoolRefusesIt)
{
    teacher(first);
    school->insert(u("Affect"), {{"NumProf", first}, {"Niv", 1}, {"NumClass", 2},
                                 {"NumMat", 10}, {"Order", 1}, {"Heures", 5}});
    Data1->affects.refresh();
    // ABORT undoes only the failing INSERT, not earlier statements of the same transaction. If the
    // assignment were deleted first and that deletion were not rolled back, the class would be
    // lost from both tables.
    school->database().execSql(u("CREATE TRIGGER refuse BEFORE INSERT ON Affect2 "
                                 "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    ui::ScriptedInteraction script;
    // Two dialogs follow each other here: the confirmation, then the error raised by the refused
    // insert.
    script.answerMessage(ui::Button::Ok).answerError();
    affect1->SCButton6->click();
    EXPECT_EQ(assignmentCount(*school, {{"NumClass", 2}}), 1);
    EXPECT_EQ(school->count(u("Affect2"), {}), 0);
    // The grid must agree with the table, so the row may not vanish from view after the failure
    // either.
    EXPECT_EQ(assignments(), QStringList{u("1.م.2 5")});
}

// Rebuilding after assignments leaves the given classes out, and counts the pupils anew.
TEST_F(AffectTest, RebuildLeavesAssignedClassesOut)
{
    // The pool is first built with three classes, then class 3 is given away, so the second build
    // has something to leave out.
    affect1->SCButton110->click();
    teacher(second);
    poolRow(3);
    affect1->AFFGrid2DblClick();
    // One pupil in a class 4 that SetUp did not create; the rebuild has to pick it up with a count
    // of 1.
    school->addPupil({{"Niv", 1}, {"NumClass", 4}});

    affect1->SCButton110->click();
    EXPECT_EQ(pool(), (QStringList{u("1.م.1 5"), u("1.م.2 5"), u("1.م.4 5")}));
    // Row 2 is class 4 now that class 3 is left out, and column 1 is the number of pupils.
    EXPECT_EQ(affect1->AFFGrid2->cellText(2, 1), u("1"));
    EXPECT_EQ(assignmentCount(*school, {{"NumClass", 3}}), 1);
}

TEST_F(AffectTest, NothingIsStoredWithoutAClassOrATeacher)
{
    teacher(first);
    // Both the pool and the assignments are empty here. Neither button has a current row to work
    // on, and no answer is scripted because no question is expected.
    affect1->SCButton5->click();
    affect1->SCButton6->click();
    subject(20);
    affect1->SCButton110->click();
    // Subject 20 has classes in the pool but no teacher, the reverse of the case above: assigning
    // a class and adding a duty both lack a NumProf to store.
    ASSERT_EQ(Data1->Query200.recordCount(), 0);
    affect1->SCButton5->click();
    affect1->SCButton3->click();
    EXPECT_EQ(assignmentCount(*school, {}), 0);
    // The three classes stay in the pool, since a class may leave it only when it has been
    // assigned.
    EXPECT_EQ(school->count(u("Affect2"), {{"NumMat", 20}}), 3);
}

// Emptying the pool or a subject's assignments asks first, as emptying everything does.
TEST_F(AffectTest, DeletionsAskFirst)
{
    affect1->SCButton110->click();
    teacher(first);
    poolRow(1);
    affect1->AFFGrid2DblClick();
    // A row of another subject. It must survive the deletion for subject 10, and it is what the
    // deletion of everything finds to delete afterwards.
    school->insert(u("Affect"), {{"NumProf", second}, {"Niv", 1}, {"NumClass", 2},
                                 {"NumMat", 40}, {"Order", 1}, {"Heures", 5}});

    // The order matters, since each case works on what the previous one left. Emptying one subject
    // has to come before emptying all, or there would be nothing left for it.
    const struct
    {
        QPushButton *button;
        const char *question;
        const char *table;
        // Narrows the count to the rows the button is meant to remove; empty means the whole
        // table.
        Row rows;
        int after;
    } cases[] = {
        {affect1->SCButton8, "هل تريد فعلا حذف الأقسام/الأفواج", "Affect2", {}, 0},
        {affect1->SCButton7, "هل تريد فعلا حذف إسناد المادة", "Affect", {{"NumMat", 10}}, 0},
        {affect1->SCButton4, "هل تريد فعلا حذف كل الإسناد", "Affect", {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.question);
        const int before = school->count(u(c.table), c.rows);
        // Guards against a case that passes on an empty table. For the last case it also proves
        // that deleting subject 10's assignments spared the row of subject 40.
        ASSERT_GT(before, 0);
        ui::ScriptedInteraction script;
        // Each button is clicked twice: Cancel must leave the count as it was, Ok must bring it to
        // `after`.
        script.answerMessage(ui::Button::Cancel).answerMessage(ui::Button::Ok);
        c.button->click();
        EXPECT_EQ(school->count(u(c.table), c.rows), before);
        c.button->click();
        EXPECT_EQ(school->count(u(c.table), c.rows), c.after);
        EXPECT_EQ(script.texts(ui::Request::Kind::Message),
                  (QStringList{u(c.question), u(c.question)}));
    }
    // After the deletions the grid must still be shown and its dataset open, so the window can go
    // on being used.
    EXPECT_FALSE(affect1->AFFGrid->isHidden());
    EXPECT_TRUE(Data1->affects.isActive());
}

TEST_F(AffectTest, ManualDuty)
{
    teacher(first);
    // Entry 6 of the list is stored as Niv 8000, so a duty's code cannot be worked out as position
    // plus one times 1000.
    affect1->ComboBox1->setCurrentIndex(6);
    affect1->SpinEdit1->setTextValue(u("2"));
    affect1->SCButton3->click();
    affect1->SpinEdit1->setTextValue(u("3"));
    // The same duty for the same teacher and subject again: the row is updated, so there is one
    // row with 3 hours, not two rows and not a sum of 5.
    affect1->SCButton3->click();
    EXPECT_EQ(assignmentCount(*school, {{"NumProf", first}, {"Niv", 8000}, {"NumClass", 0},
                                        {"NumMat", 10}, {"Order", 1}}),
              1);
    EXPECT_EQ(school->value(u("Affect"), u("Heures"), {{"Niv", 8000}}).toDouble(), 3);
    EXPECT_EQ(assignments(), QStringList{u("إعلام آلي 3")});

    ui::ScriptedInteraction script;
    script.answerError();
    affect1->ComboBox1->setCurrentIndex(0);
    // "2x" is not a number. The error is shown and no row is stored for the entry chosen.
    affect1->SpinEdit1->setTextValue(u("2x"));
    affect1->SCButton3->click();
    EXPECT_EQ(assignmentCount(*school, {{"Niv", 1000}}), 0);
    // A failed entry must not leave the dataset in the middle of an insert or edit, where the next
    // move of the cursor could try to post it.
    EXPECT_EQ(Data1->affects.state(), db::State::Browse);
}

class DutyImportTest : public AffectTest
{
protected:
    // Runs before login and the opening of the window, so the datasets load with these rows and
    // need no refresh.
    void arrange() override
    {
        school->addSubject(50, 1, {{"A1", 2}});
        school->database().execSql(u("UPDATE personns SET Nummat2 = 50 WHERE Mat = :m"),
                                   {{"m", first}});
        // A teacher listed only under subject 41, a row of order 2.
        islamic = school->addStaff({{"Nummat", 0}, {"Nummat2", 41}});
        // Gives every slot its own Numclass, so two slots at the same time are still two different
        // rows.
        int key = 0;
        // `num` holds day and hour as two digits: 45 is stored with J=4 and H=5.
        const auto slot = [&](int teacher, int num, int tp, int g) {
            school->insert(u("XTmp"), {{"Niv", 1}, {"Numclass", ++key}, {"GROUPE", 0},
                                       {"Num", num}, {"ProfMat", teacher}, {"Tp", tp},
                                       {"G", g}, {"J", num / 10}, {"H", num % 10}});
        };
        // Four rows of Tp 1 on three different times, two at 21 and one each for G 1 and G 2. The
        // test expects 2 hours from them, so neither the rows (4) nor the times (3) are simply
        // counted as full hours.
        slot(first, 21, 1, 0);
        slot(first, 21, 1, 0);
        slot(first, 32, 1, 1);
        slot(first, 45, 1, 2);
        for (int i = 0; i < 3; ++i)
            slot(first, 50 + i, 2, 0);
        // Tp 7 is there to be ignored: the import must store no duty 7000 for it.
        slot(first, 61, 7, 0);
        slot(islamic, 22, 2, 0);
        // Typed by hand, replaced by the import.
        school->insert(u("Affect"), {{"NumProf", second}, {"Niv", 3000}, {"NumClass", 0},
                                     {"NumMat", 10}, {"Order", 1}, {"Heures", 4}});
    }
    // Mat of the teacher whose main subject is 0; his slot must produce no assignment.
    int islamic = 0;
};

TEST_F(DutyImportTest, DutiesFromTheTimetable)
{
    // The import works through all subjects, not just the current one, and replaces the duties
    // already stored.
    affect1->SCButton10->click();
    // 10 is the teacher's main subject and 50 his second one; the same duties are stored in full
    // under each.
    for (int code : {10, 50}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(assignmentCount(*school, {{"NumProf", first}, {"Niv", 1000}, {"NumClass", 0},
                                            {"NumMat", code}, {"Order", 1}, {"Heures", 2.0}}),
                  1);
        // Three slots of Tp 2 at different times, without groups, make 3 hours.
        EXPECT_EQ(assignmentCount(*school, {{"NumProf", first}, {"Niv", 2000}, {"NumMat", code},
                                            {"Heures", 3.0}}),
                  1);
    }
    EXPECT_EQ(assignmentCount(*school, {{"Niv", 7000}}), 0);
    EXPECT_EQ(assignmentCount(*school, {{"NumProf", islamic}}), 0);
    // The duty of 4 hours typed for the second teacher is gone, although the timetable has no slot
    // of his to replace it.
    EXPECT_EQ(assignmentCount(*school, {{"NumProf", second}}), 0);
    // Two duties under each of two subjects, and nothing else.
    EXPECT_EQ(assignmentCount(*school, {}), 4);
    // The window is back on its first subject row.
    EXPECT_EQ(Data1->matieres.recNo(), 1);
    EXPECT_TRUE(Data1->matieres.filter().isEmpty());
}

// SCButton2 is a toggle. Row selection and the indicator are turned off along with read-only, and
// all three must come back on the second click.
TEST_F(AffectTest, TeachersGridSwitchesBetweenReadOnlyAndEditable)
{
    ui::DbGrid *grid = affect1->DBGrid1;
    ASSERT_TRUE(grid->isReadOnly());
    ASSERT_TRUE(grid->options() & ui::DbGrid::RowSelect);
    affect1->SCButton2->click();
    EXPECT_FALSE(grid->isReadOnly());
    EXPECT_FALSE(grid->options() & ui::DbGrid::RowSelect);
    EXPECT_FALSE(grid->options() & ui::DbGrid::Indicator);

    // A typed figure goes to the staff record.
    teacher(first);
    grid->setSelectedColumn(3);
    grid->writeCell(3, u("20"));
    // writeCell only changes the dataset's edit buffer; the post is what sends the figure to the
    // staff record.
    Data1->Query200.post();
    EXPECT_EQ(school->value(u("personns"), u("Maxdut"), {{"Mat", first}}).toDouble(), 20);

    affect1->SCButton2->click();
    EXPECT_TRUE(grid->isReadOnly());
    EXPECT_TRUE(grid->options() & ui::DbGrid::RowSelect);
    EXPECT_TRUE(grid->options() & ui::DbGrid::Indicator);
}

TEST_F(AffectTest, GroupRowsInColour)
{
    teacher(first);
    for (const QVariant &group : {QVariant(1), QVariant(2), QVariant()}) {
        school->insert(u("Affect"), {{"NumProf", first}, {"Niv", 3}, {"NumClass", 2},
                                     {"NumMat", 10}, {"Order", 1}, {"Groupe", group},
                                     {"Heures", 5}});
    }
    Data1->affects.refresh();
    // Groups 1, 2 and none were inserted in that order, but the row without a group is listed
    // first. The row numbers below rely on it.
    ASSERT_EQ(assignments(),
              (QStringList{u("3.م.2 5"), u("3.م.2.أ 5"), u("3.م.2.ب 5")}));
    // All three rows match level 3 and class 2, so the search stops at the first of them.
    assignmentRow(3, 2); // the row without a group is current
    EXPECT_FALSE(affect1->AFFGrid->cellStyle(0, 0).background.isValid());
    // Each group has its own colour across the whole row; the checks use different columns to show
    // it.
    EXPECT_EQ(affect1->AFFGrid->cellStyle(1, 0).background, QColor(169, 235, 177));
    EXPECT_EQ(affect1->AFFGrid->cellStyle(2, 2).background, QColor(255, 247, 175));
    Data1->affects.next();
    // The current row's colour wins over the group's colour, while the row of group 2 keeps its
    // own.
    EXPECT_EQ(affect1->AFFGrid->cellStyle(1, 1).background, QColor(51, 123, 204));
    EXPECT_EQ(affect1->AFFGrid->cellStyle(2, 0).background, QColor(255, 247, 175));
}

TEST_F(AffectTest, ServiceComputedFromTheWindow)
{
    affect1->SCButton110->click();
    teacher(first);
    poolRow(2);
    affect1->AFFGrid2DblClick();
    // Adds up the teacher's assignments and stores the sum in the staff record: one class of 5
    // hours gives Realise 5.
    affect1->SCButton1->click();
    EXPECT_EQ(school->value(u("personns"), u("Realise"), {{"Mat", first}}).toDouble(), 5);
    // The grids show the new figures at once.
    subject(10);
    teacher(first);
    EXPECT_DOUBLE_EQ(Data1->Query200.field(u("realise")).asFloat(), 5);
    // Hours still missing: the subject's 18 less the 5 delivered.
    EXPECT_DOUBLE_EQ(Data1->Query200.field(u("hmoin")).asFloat(), 13);
    // Query1 is the totals line over both teachers of the subject: 2 × 18 = 36 due, and 36 - 5 =
    // 31 missing.
    EXPECT_DOUBLE_EQ(affect1->Query1.field(u("maxdut")).asFloat(), 36);
    EXPECT_DOUBLE_EQ(affect1->Query1.field(u("maxnet")).asFloat(), 36);
    EXPECT_DOUBLE_EQ(affect1->Query1.field(u("hmoin")).asFloat(), 31);
    EXPECT_EQ(Data1->Personnels.filter(), u("nature=1"));
}

// Another window in front takes the hooks away; back in front, the window starts again on the
// first subject row.
TEST_F(AffectTest, HooksOnlyWhileActive)
{
    ui::Form other(main.get());
    other.setMdiChild(true);
    other.showForm();
    // The subjects and assignments tables are shared through Data1. A hook, filter or index left
    // behind would act on the window now in front.
    EXPECT_FALSE(Data1->matieres.afterScroll);
    EXPECT_TRUE(Data1->affects.filter().isEmpty());
    EXPECT_EQ(Data1->matieres.indexFieldNames(), u("NO;NumMat"));

    affect1->showForm();
    EXPECT_TRUE(Data1->matieres.afterScroll != nullptr);
    EXPECT_EQ(Data1->matieres.recNo(), 1);
    // The expected filter is built from the current row, as the window restarts on whichever
    // subject is first.
    EXPECT_EQ(Data1->affects.filter(),
              u("NumMat=") + Data1->matieres.field(u("NumMat")).asString());
}

// Both teachers have 3 hours delivered.
class AffectFiguresTest : public AffectTest
{
protected:
    void arrange() override
    {
        // Set before the window opens, so the totals line starts at 3 + 3 = 6.
        school->database().execSql(u("update personns set realise=3"));
    }
    // Reads the stored value from the database, not from the dataset, so a figure still waiting in
    // an editor does not count.
    double realise(int mat)
    {
        return school->value(u("personns"), u("realise"), {{"Mat", mat}}).toDouble();
    }
};

// A figure typed for the second teacher, then another frame or a command takes the front:
// stored on him; back in front the teachers grid is on him again, the next key goes into his
// row, and the totals line adds up what is stored, the old figure typed back included.
TEST_F(AffectFiguresTest, BackInFrontTheTeachersGridStaysOnItsTeacher)
{
    ui::DbGrid *grid = affect1->DBGrid1;
    // Real clicks and keys follow, and they reach the grid only in an active window.
    testsupport::showActive(affect1->window());
    // The grid opens read-only; this makes its cells editable.
    affect1->SCButton2->click();
    ASSERT_EQ(Data1->Query200.recordCount(), 2);
    constexpr int row = 1;
    constexpr int realiseColumn = 8;
    // Takes the teacher from the row itself, so the test does not depend on the order in which the
    // query lists the two.
    const int mat = Data1->Query200.rowValue(row, Data1->Query200.fieldIndex(u("mat"))).toInt();
    const int other = mat == first ? second : first;
    ui::Form frame(main.get());
    frame.setMdiChild(true);
    QMdiArea *area = ui::mainWindow()->mdiArea();
    struct Taker
    {
        const char *name;
        std::function<void()> takeFront;
    };
    // Both ways of losing the front go through the same steps, one by showing a form directly and
    // one by running a menu command.
    const Taker takers[] = {
        {"another frame", [&frame] { frame.showForm(); }},
        {"a command", [] { shell::mainCommands()->run(u("Fichier02Click")); }},
    };
    for (const Taker &taker : takers) {
        SCOPED_TRACE(taker.name);
        // (a click on the current cell of the focused grid opens no editor: the first key does)
        testsupport::clickCell(grid, row, realiseColumn);
        // The first click can leave another column current; the second one reaches the figure, and
        // the assertion below confirms it before any key is typed.
        if (grid->currentIndex().column() != realiseColumn)
            testsupport::clickCell(grid, row, realiseColumn);
        ASSERT_EQ(grid->currentIndex().column(), realiseColumn);
        // An editor may already be open on the old figure. Selecting it all makes the 7 replace
        // the 3 instead of giving 37 or 73.
        if (qobject_cast<QLineEdit *>(testsupport::focused()))
            testsupport::key(Qt::Key_A, Qt::ControlModifier);
        // No Return is pressed: losing the front has to close the editor and post the figure by
        // itself.
        testsupport::type(u("7"));
        taker.takeFront();
        testsupport::settle();
        ASSERT_NE(ui::Form::front(), affect1);
        EXPECT_DOUBLE_EQ(realise(mat), 7);

        // Activates the existing subwindow through the MDI area, as a click on it would, instead
        // of calling showForm.
        area->setActiveSubWindow(affect1->subWindow());
        testsupport::settle();
        ASSERT_EQ(ui::Form::front(), affect1);
        // The reactivation starts the subjects again, which reloads the teachers. Without
        // restoring the row, the next figure would go to the teacher listed first.
        EXPECT_EQ(Data1->Query200.field(u("mat")).asInteger(), mat);
        EXPECT_EQ(grid->currentIndex().row(), row);
        // 7 typed for this teacher plus 3 for the other.
        EXPECT_DOUBLE_EQ(affect1->Query1.field(u("realise")).asFloat(), 10);
        // The user clicks the cell he was typing in (the focus came back to the first control
        // of the window): it is the current one, and the keys go into his row, his old figure
        // typed back.
        testsupport::clickCell(grid, row, realiseColumn);
        EXPECT_EQ(Data1->Query200.field(u("mat")).asInteger(), mat);
        if (qobject_cast<QLineEdit *>(testsupport::focused()))
            testsupport::key(Qt::Key_A, Qt::ControlModifier);
        testsupport::type(u("3"));
        testsupport::key(Qt::Key_Return);
        EXPECT_DOUBLE_EQ(realise(mat), 3);
        // The other teacher's figure shows whether a key went into the wrong row.
        EXPECT_DOUBLE_EQ(realise(other), 3);

        // Leaves and returns once more, so that the totals line is read again after the old figure
        // was put back: 3 + 3 = 6.
        frame.showForm();
        area->setActiveSubWindow(affect1->subWindow());
        testsupport::settle();
        EXPECT_EQ(Data1->Query200.field(u("mat")).asInteger(), mat);
        EXPECT_DOUBLE_EQ(affect1->Query1.field(u("realise")).asFloat(), 6);
        // Closes what the command opened, so the next round starts with only the two windows. The
        // list is a copy, so closing a window while going through it does no harm.
        for (QMdiSubWindow *shown : area->subWindowList()) {
            if (shown->widget() != affect1 && shown->widget() != &frame)
                shown->widget()->close();
        }
    }
}


// A teacher deleted in the staff file: his classes go back to the pool of their subject row,
// his duties and his headship go, another teacher's assignments stay.
class DeletedTeacherTest : public AffectTest
{
protected:
    static void SetUpTestSuite()
    {
        // This static method hides the base one, so the base must be called by hand for the
        // structure commands to be registered; the staff commands are added for Fichier04Click.
        AffectTest::SetUpTestSuite();
        staff::registerCommands();
    }
    void arrange() override
    {
        for (int c : {1, 2})
            school->insert(u("Affect"), {{"NumProf", first}, {"Niv", 1}, {"NumClass", c},
                                         {"NumMat", 10}, {"Order", 1}, {"Heures", 5}});
        school->insert(u("Affect"), {{"NumProf", first}, {"Niv", 1000}, {"NumClass", 0},
                                     {"NumMat", 10}, {"Order", 1}, {"Heures", 2}});
        school->insert(u("Affect"), {{"NumProf", second}, {"Niv", 1}, {"NumClass", 3},
                                     {"NumMat", 10}, {"Order", 1}, {"Heures", 5}});
        // Class 2 already back in the pool: it keeps its one row.
        school->insert(u("Affect2"), {{"NumMat", 10}, {"Order", 1}, {"Niv", 1},
                                      {"NumClass", 2}, {"Heures", 5}});
        // Makes the first teacher head of subject 10, the second link to him that the deletion has
        // to clear.
        school->database().execSql(u("update Matieres set Resp=:m where NumMat=10"),
                                   {{"m", first}});
    }
};

TEST_F(DeletedTeacherTest, HisClassesAreFreeAgainInTheAssignments)
{
    // The pool was not built with SCButton110, so it holds only the row inserted for class 2.
    EXPECT_EQ(pool(), QStringList{u("1.م.2 5")});
    testsupport::showActive(main.get());
    shell::mainCommands()->run(u("Fichier04Click"));
    ASSERT_TRUE(SC_Pers_tab1);
    TPR_Pers_tab1 &file = *SC_Pers_tab1;
    testsupport::settle();
    // Looks the teacher up by the number shown in column 0, since the grid's order is not known;
    // -1 means he is not listed.
    int row = -1;
    for (int r = 0; r < file.DBGrid1->model()->rowCount(); ++r)
        if (file.DBGrid1->cellText(r, 0).trimmed() == QString::number(first))
            row = r;
    ASSERT_GE(row, 0);
    testsupport::clickCell(file.DBGrid1, row, 1);
    // Delete works on the current staff record, so the click must have moved the dataset and not
    // just the grid.
    ASSERT_EQ(Data1->Personnels.field(u("Mat")).asInteger(), first);
    // Taken now, because the record will be gone when the question is compared.
    const QString name = Data1->Personnels.field(u("Nom")).asString() + u("  ")
                         + Data1->Personnels.field(u("Prenom")).asString();
    {
        ui::ScriptedInteraction script;
        script.answerMessage(ui::Button::Cancel).answerMessage(ui::Button::Ok);
        testsupport::click(file.Delete);
        // After Cancel all three rows are still there: two classes and one duty.
        EXPECT_EQ(assignmentCount(*school, {{"NumProf", first}}), 3);
        testsupport::click(file.Delete);
        const QString question = u("هل تريد فعللا حذف المستخدم رقم  \"") + name + u("\"  ")
                                 + u("\nستحرر الأقسام المسندة إليه و تبقى المادة التي يرأسها "
                                     "بدون مسؤول");
        EXPECT_EQ(script.texts(ui::Request::Kind::Message), QStringList(2, question));
    }
    EXPECT_EQ(school->count(u("personns"), {{"Mat", first}}), 0);
    EXPECT_EQ(assignmentCount(*school, {{"NumProf", first}}), 0);
    EXPECT_EQ(assignmentCount(*school, {{"NumProf", second}, {"NumClass", 3}}), 1);
    EXPECT_EQ(assignmentCount(*school, {}), 1);
    EXPECT_TRUE(school->value(u("Matieres"), u("Resp"), {{"NumMat", 10}}).isNull());
    // Class 1 was added and class 2 kept its one row. A duplicate of class 2 or a row for the duty
    // would make 3.
    EXPECT_EQ(school->count(u("Affect2"), {{"NumMat", 10}, {"Heures", 5.0}}), 2);

    // The assignments window again: the classes are there to give to another teacher.
    open();
    EXPECT_EQ(pool(), (QStringList{u("1.م.1 5"), u("1.م.2 5")}));
    // The teachers list is read anew on opening, so the deleted teacher can no longer be chosen.
    EXPECT_FALSE(Data1->Query200.locate(u("mat"), first));
    teacher(second);
    EXPECT_EQ(assignments(), QStringList{u("1.م.3 5")});
    // Row 0 is class 1; the click makes it the pool's current row, which SCButton5 then assigns to
    // the teacher selected above.
    testsupport::clickCell(affect1->AFFGrid2, 0, 0);
    testsupport::click(affect1->SCButton5);
    EXPECT_EQ(assignmentCount(*school, {{"NumProf", second}, {"NumClass", 1}}), 1);
    EXPECT_EQ(pool(), QStringList{u("1.م.2 5")});
}

} // namespace
