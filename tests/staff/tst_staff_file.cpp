// The administration-side staff file: opening, list, new and delete, the user code, photos,
// pages.
#include "staff/PR_Pers_tab1.h"
#include "staff/StaffMembers.h"
#include "tests/staff/StaffTest.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "shell/StartWindows.h"
#include "platform/ui/MainWindow.h"
#include "tests/support/OtherStation.h"
#include "tests/support/UserInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The staff file is laid out for an office screen (1280 x 800) and clicked where a user sees its
// controls: the test program starts on one (read by its main()).
const bool officeScreen = [] {
    // A size already set in the environment wins, so a run can choose another screen. The lambda
    // initialises a constant at namespace scope and so runs before main(), which is when the
    // variable has to be there.
    if (!qEnvironmentVariableIsSet("VK_TEST_SCREEN"))
        qputenv("VK_TEST_SCREEN", "1280x800");
    return true;
}();

} // namespace

// Adds to the base fixture what the staff file needs: a second subject and a second teacher, with
// the office logged in. The teachers' file then holds two members, teacher on subject 10 and
// second on subject 20, and the administrative file holds one, clerk. Expected counts and next
// numbers in the tests below start from these three rows.
class StaffFileTest : public StaffTest
{
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        school->addSubject(20);
        // The two teachers must teach different subjects: the selection on subject 20 is expected
        // to find second alone.
        school->database().execSql(QStringLiteral("update personns set Nummat=10 where Mat=:m"),
                                   {{"m", teacher}});
        second = school->addStaff({{"Nom", u("قاسم")}, {"Prenom", u("علي")}, {"Nummat", 20}});
        loginAsOffice();
    }

    // Opens the file as the menu does, by running the command by name, and returns the window the
    // global pointer then holds. Without an argument it is the teachers' file. A fatal ASSERT
    // cannot be used in a function that returns a value, hence the EXPECT before the dereference.
    TPR_Pers_tab1 &open(const char *command = "Fichier04Click")
    {
        shell::mainCommands()->run(u(command));
        EXPECT_TRUE(PR_Pers_tab1);
        return *PR_Pers_tab1;
    }

    // Counts the stored rows through the school's database, so the answer does not depend on the
    // filter or the edit state of the window's dataset.
    int staffCount(int nature) { return school->count(QStringLiteral("personns"), {{"Nature", nature}}); }

    int second = 0;
};

// One window serves both kinds: the command sets the filter, the kind, the title of column 3 and
// whether the subject group can be used. The reference taken at the first opening is still good
// after the second command, because the same window is shown again.
TEST_F(StaffFileTest, CommandsOpenTheFileForTheirKind)
{
    EXPECT_TRUE(shell::isWired(QStringLiteral("Fichier04Click")));
    EXPECT_TRUE(shell::isWired(QStringLiteral("Fichier05Click")));
    TPR_Pers_tab1 &file = open();
    TData1 &d = *Data1;
    EXPECT_EQ(d.Personnels.filter(), QStringLiteral("Nature=1"));
    EXPECT_EQ(file.NatureFichier, 1);
    EXPECT_EQ(file.FiltreFichier, QStringLiteral("Nature=1"));
    EXPECT_EQ(d.Personnels.recordCount(), 2);
    EXPECT_EQ(file.DBGrid1->column(3).title, u("المادة المدرسة"));
    // Page 5 is the one a new file opens on. It opens none of the absence or career rows, as the
    // test of the pages shows.
    EXPECT_EQ(file.activePage(), 5);
    EXPECT_TRUE(file.SubjectGroup->isEnabled());

    open("Fichier05Click");
    EXPECT_EQ(d.Personnels.filter(), QStringLiteral("Nature=2"));
    EXPECT_EQ(file.NatureFichier, 2);
    EXPECT_EQ(d.Personnels.recordCount(), 1);
    EXPECT_EQ(file.DBGrid1->column(3).title, u("الوظيفة"));
    EXPECT_FALSE(file.SubjectGroup->isEnabled());
}

TEST_F(StaffFileTest, MadeByItsFirstCommandNotAtStart)
{
    // The start makes neither file, and leaves the data module as a file's data page does:
    // the rows of the other pages closed.
    EXPECT_FALSE(PR_Pers_tab1);
    EXPECT_FALSE(SC_Pers_tab1);
    TData1 &d = *Data1;
    for (db::Dataset *rows : std::initializer_list<db::Dataset *>{
             &d.Absences, &d.Retards, &d.Remuns, &d.Carriere, &d.Allocs})
        EXPECT_FALSE(rows->isActive()) << rows->name().toStdString();

    // The address is kept so that the next command can be compared with it: equal pointers prove
    // that no second window was made.
    TPR_Pers_tab1 *const made = &open();
    EXPECT_FALSE(SC_Pers_tab1);
    // Kept for the run: the other kind's command shows the same window.
    EXPECT_EQ(&open("Fichier05Click"), made);
    EXPECT_EQ(made->NatureFichier, 2);

    // A second opening of the database makes the start windows again: the file made on the
    // old data module goes, and the next command makes a new one.
    shell::createStartWindows({});
    // The pointer must be null again, or the next command would show a window built on the old
    // data module. From here on the address kept above is stale and must not be used.
    EXPECT_FALSE(PR_Pers_tab1);
    EXPECT_EQ(open().NatureFichier, 1);
    EXPECT_EQ(open().activePage(), 5);
}

// A number is proposed when New is clicked and settled when the row is saved. Between the two
// another workstation may store the same number, so the save has to look again instead of failing
// or writing over the other row.
TEST_F(StaffFileTest, NewMembersAreNumberedAndShown)
{
    TPR_Pers_tab1 &file = open();
    TData1 &d = *Data1;
    file.New->click();
    // The highest teacher number here is 102, so the proposal is 102 + 1 = 103.
    EXPECT_EQ(d.Personnels.field("Mat").asInteger(), 103);
    EXPECT_EQ(d.Personnels.field("Profess").asInteger(), 51);
    EXPECT_EQ(d.Personnels.field("Cadre").asString(), u("أ.ت.م"));
    // While the new row is being typed New is disabled and Save enabled; after the save New can be
    // used again.
    EXPECT_FALSE(file.New->isEnabled());
    EXPECT_TRUE(file.Save->isEnabled());
    d.Personnels.field("Nom").setAsString(u("جديد"));
    // Another workstation took 103 meanwhile: the save takes the next free number.
    school->addStaff({{"Mat", 103}, {"Nom", u("آخر")}});
    file.Save->click();
    EXPECT_FALSE(d.Personnels.isEditing());
    EXPECT_EQ(d.Personnels.field("Mat").asInteger(), 104);
    EXPECT_EQ(d.Personnels.field("Nom").asString(), u("جديد"));
    EXPECT_EQ(school->value("personns", "Nature", {{"Mat", 104}}).toInt(), 1);
    EXPECT_TRUE(file.New->isEnabled());

    open("Fichier05Click");
    file.New->click();
    // Administrative staff are numbered in their own series: the next number follows the clerk's,
    // not the teachers' 104.
    EXPECT_EQ(d.Personnels.field("Mat").asInteger(), clerk + 1);
    EXPECT_EQ(d.Personnels.field("Nature").asInteger(), 2);
    file.Cancel->click();
    // Cancel drops the row before it is stored, so the clerk is still the one administrative
    // member in the table.
    EXPECT_EQ(staffCount(2), 1);
}

// Uses a bare school instead of the fixture, because the first numbers can be seen only while no
// staff is stored.
TEST(StaffNumbers, EmptyFilesAndTheLastAdministrativeNumber)
{
    testsupport::School school;
    EXPECT_EQ(staff::nextStaffNumber(school.database(), 1), 101);
    EXPECT_EQ(staff::nextStaffNumber(school.database(), 2), 1);
    school.addStaff({{"Mat", 99}, {"Nature", 2}});
    // Administrative numbers stop at 99, below the teachers' first number 101. Once 99 is taken
    // there is no next number, and the caller gets an empty optional that it must test before use.
    EXPECT_EQ(staff::nextStaffNumber(school.database(), 2), std::nullopt);
    school.addStaff({{"Mat", 250}});
    // The next number is the highest plus one, 250 + 1 = 251. The free numbers from 101 up to 249
    // are not filled.
    EXPECT_EQ(staff::nextStaffNumber(school.database(), 1), 251);
}

// The check box narrows the file to one subject, and a member added meanwhile has to fall inside
// that selection, or the saved row would vanish from the list at once.
TEST_F(StaffFileTest, NewMemberUnderASelectionCarriesItAndIsShown)
{
    TPR_Pers_tab1 &file = open();
    TData1 &d = *Data1;
    // The selection takes its subject from the current member, so the file must stand on second,
    // who teaches 20, before the box is ticked.
    ASSERT_TRUE(d.Personnels.locate("Mat", second));
    file.CheckBox1->click();
    EXPECT_TRUE(file.DBLookupComboBox1->isEnabled());
    EXPECT_EQ(file.DBLookupComboBox1->currentData().toInt(), 20);
    // Both subject fields are tested, so a teacher who has 20 as second subject would be listed
    // too. Here second alone matches.
    EXPECT_EQ(d.Personnels.filter(), QStringLiteral("NumMat=20 or NumMat2=20"));
    EXPECT_EQ(d.Personnels.recordCount(), 1);
    file.New->click();
    // The new row receives the selected subject without anyone typing it. That is what makes it
    // match the filter after the save and brings the count from 1 to 2.
    EXPECT_EQ(d.Personnels.field("Nummat").asInteger(), 20);
    d.Personnels.field("Nom").setAsString(u("حسان"));
    file.Save->click();
    EXPECT_EQ(d.Personnels.recordCount(), 2);
    EXPECT_EQ(d.Personnels.field("Nom").asString(), u("حسان"));
    file.CheckBox1->click();
    EXPECT_EQ(d.Personnels.filter(), QStringLiteral("Nature=1"));
    // Unticking puts back the filter on the kind: teacher, second and the new member make 3.
    EXPECT_EQ(d.Personnels.recordCount(), 3);
}

TEST_F(StaffFileTest, SearchMovesToTheFirstNameBeginningWithTheText)
{
    TPR_Pers_tab1 &file = open();
    TData1 &d = *Data1;
    ASSERT_TRUE(d.Personnels.locate("Mat", teacher));
    // Starts on teacher, whose name does not begin with these two letters, so the file has to move
    // to reach second.
    file.search(u("قا"));
    EXPECT_EQ(d.Personnels.field("Mat").asInteger(), second);
    file.search(u("لا أحد"));
    // A text that no name begins with leaves the file on the member it was showing.
    EXPECT_EQ(d.Personnels.field("Mat").asInteger(), second);
}

// One flag on the member covers both subjects. Saving writes the teacher's number as the person in
// charge on the row of subject 10, the first subject, and on that of subject 20, the second one
// just entered.
TEST_F(StaffFileTest, CoordinatorOfBothSubjects)
{
    TPR_Pers_tab1 &file = open();
    TData1 &d = *Data1;
    ASSERT_TRUE(d.Personnels.locate("Mat", teacher));
    d.Personnels.edit();
    d.Personnels.field("Nummat2").setAsInteger(20);
    d.Personnels.field("Respmat").setAsBoolean(true);
    file.Save->click();
    EXPECT_EQ(school->value("Matieres", "resp", {{"NumMat", 10}}).toInt(), teacher);
    EXPECT_EQ(school->value("Matieres", "resp", {{"NumMat", 20}}).toInt(), teacher);
}

// Gives a member one row in each table that can hold something about them, so that a delete which
// forgets a table leaves a row to be counted.
class StaffDeleteTest : public StaffFileTest
{
protected:
    // Stores 11 rows: five in the tables that take the kind as well as the number, four in those
    // that take the number alone, one absence and one lateness.
    void fill(int mat, int nature)
    {
        const QVariantMap member{{"Mat", mat}, {"Nature", nature}};
        for (const char *table : {"Allocs", "carriere", "remuns", "visas", "Choix"})
            school->insert(u(table), member);
        for (const char *table : {"note_adm", "note_ins", "punisInt", "punisExt"})
            school->insert(u(table), {{"mat", mat}});
        school->addStaffAbsence(mat);
        school->addLateness(mat);
    }
    // Counts over the program's own list of member tables, then adds the member's row in personns.
    // After fill() the total must be 11 + 1 = 12. A table dropped from that list would make the
    // total fall short of 12, so the tests also guard the list itself.
    int rowsOf(int mat)
    {
        int n = 0;
        for (const QString &table : staff::memberTables())
            n += school->count(table, {{"mat", mat}});
        return n + school->count("personns", {{"Mat", mat}});
    }
};

TEST_F(StaffDeleteTest, DeletesEveryRowOfTheMemberAndNoOtherAfterTheQuestion)
{
    // Both teachers get the same rows, so a delete that missed its condition on the number would
    // show in the count of second.
    fill(teacher, 1);
    fill(second, 1);
    TPR_Pers_tab1 &file = open();
    TData1 &d = *Data1;
    ASSERT_TRUE(d.Personnels.locate("Mat", teacher));
    {
        ui::ScriptedInteraction script;
        // Cancel first: the question alone must change nothing, and the same click is then
        // repeated with Ok.
        script.answerMessage(ui::Button::Cancel);
        file.Delete->click();
        EXPECT_EQ(script.texts(ui::Request::Kind::Message),
                  QStringList{u("هل تريد فعللا حذف المستخدم رقم  \"بن علي  أحمد\"  ")});
    }
    EXPECT_EQ(rowsOf(teacher), 12);
    {
        ui::ScriptedInteraction script;
        script.answerMessage(ui::Button::Ok);
        file.Delete->click();
    }
    EXPECT_EQ(rowsOf(teacher), 0);
    // The other member keeps all 12 rows, and the list is left with that one teacher.
    EXPECT_EQ(rowsOf(second), 12);
    EXPECT_EQ(d.Personnels.recordCount(), 1);
}

// The delete runs over many tables and must be all or nothing. A failure in one table has to bring
// back the rows already removed from the earlier ones.
TEST_F(StaffDeleteTest, FailureHalfWayLeavesEverything)
{
    fill(teacher, 1);
    // The ninth table refuses: the eight before it keep their rows too.
    school->database().execSql(QStringLiteral(
        "create trigger refuse before delete on visas begin select raise(abort, 'locked'); end"));
    TPR_Pers_tab1 &file = open();
    ASSERT_TRUE(Data1->Personnels.locate("Mat", teacher));
    ui::ScriptedInteraction script;
    // Two requests are expected in this order: the question, answered with Ok, then the error
    // raised by the trigger.
    script.answerMessage(ui::Button::Ok);
    script.answerError();
    file.Delete->click();
    EXPECT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);
    // 12 includes the row in personns, so the member is still in the file along with everything
    // that belongs to them.
    EXPECT_EQ(rowsOf(teacher), 12);
}

// Setting a member's code asks for the director's code, then for the new code twice. The tests
// follow each way out of that sequence and look at what the table holds afterwards.
class UserCodeTest : public StaffFileTest
{
protected:
    // Reads the column straight from the table. A null value gives an empty string, so an empty
    // result means that no code is stored.
    QString stored() { return school->value("personns", "Passe", {{"Mat", teacher}}).toString(); }
};

TEST_F(UserCodeTest, SetOnlyBehindTheDirectorsCodeAndStoredHashed)
{
    // The director's code has to be set before userCode() is called; without one the request is
    // refused at once, as the next test shows.
    setCode(QStringLiteral("Ncct"), QStringLiteral("9999"));
    TPR_Pers_tab1 &file = open();
    ASSERT_TRUE(Data1->Personnels.locate("Mat", teacher));
    {
        ui::ScriptedInteraction script;
        // One password answer is enough: a wrong director's code ends the sequence before the new
        // code is asked for.
        script.answerPassword(QStringLiteral("1111")).answerMessage();
        file.userCode();
        EXPECT_EQ(script.texts(ui::Request::Kind::Message), QStringList{u("كلمة المستعمل خاطئة")});
    }
    EXPECT_TRUE(stored().isEmpty());
    {
        ui::ScriptedInteraction script;
        // The director's code is right but the two entries of the new code differ in the last
        // digit, so nothing is stored.
        script.answerPassword(QStringLiteral("9999"))
            .answerPassword(QStringLiteral("4321"))
            .answerPassword(QStringLiteral("4322"))
            .answerMessage();
        file.userCode();
    }
    EXPECT_TRUE(stored().isEmpty());
    {
        ui::ScriptedInteraction script;
        script.answerPassword(QStringLiteral("9999"))
            .answerPassword(QStringLiteral("4321"))
            .answerPassword(QStringLiteral("4321"))
            .answerMessage();
        file.userCode();
        // Goes through the text of every request, the prompts as well as the closing message: the
        // new code must not be repeated on the screen.
        for (const ui::Request &r : script.requests())
            EXPECT_FALSE(r.text.contains(QStringLiteral("4321")));
    }
    EXPECT_NE(stored(), QStringLiteral("4321"));
    // A value different from the code typed is not enough: it must have the form of a hash, and
    // checking the typed code against it must succeed.
    EXPECT_TRUE(accesscode::isHash(stored()));
    EXPECT_TRUE(accesscode::matches(stored(), QStringLiteral("4321")));
    // The code goes to the current member alone.
    EXPECT_EQ(school->value("personns", "Passe", {{"Mat", second}}).toString(), QString());
}

// The fixture sets no director's code. The one scripted answer is for a message, so no password is
// asked before the refusal.
TEST_F(UserCodeTest, RefusedWhileNoDirectorsCodeIsSet)
{
    TPR_Pers_tab1 &file = open();
    ui::ScriptedInteraction script;
    script.answerMessage();
    file.userCode();
    EXPECT_EQ(script.texts(ui::Request::Kind::Message),
              QStringList{u("لم يحدد رمز المدير بعد: لا يمكن تحديد رمز المستعمل")});
    EXPECT_TRUE(stored().isEmpty());
}

// The photo is looked up by the member's number, E followed by Mat, and follows the move from
// member to member. The upper-case extension matters on file systems that tell the cases apart.
TEST_F(StaffFileTest, PhotoWithUpperCaseExtensionAndTheSwitch)
{
    QImage picture(20, 30, QImage::Format_RGB32);
    // A QImage made from a size holds uninitialised pixels, so it is filled before it is saved.
    picture.fill(Qt::red);
    QDir().mkpath(school->workDir().filePath(QStringLiteral("PHOTOS/PERSO")));
    ASSERT_TRUE(picture.save(
        school->workDir().filePath(QStringLiteral("PHOTOS/PERSO/E%1.JPG").arg(teacher)), "JPG"));
    Main1->PhotoAuto = 1;
    TPR_Pers_tab1 &file = open();
    TData1 &d = *Data1;
    ASSERT_TRUE(d.Personnels.locate("Mat", teacher));
    EXPECT_FALSE(file.Photo->image().isNull());
    // This member has no photo file. The picture must be emptied on the move, or the former
    // member's face would stay beside the new name.
    ASSERT_TRUE(d.Personnels.locate("Mat", second));
    EXPECT_TRUE(file.Photo->image().isNull());
    // The move back to teacher is what shows the effect of the switch: the photo file still
    // exists, yet none is loaded.
    Main1->PhotoAuto = 0;
    ASSERT_TRUE(d.Personnels.locate("Mat", teacher));
    EXPECT_TRUE(file.Photo->image().isNull());
}

// Changing page opens the datasets of the new page and closes those of the page left: absences and
// lateness go with page 4, the career with page 3, and page 5 needs neither.
TEST_F(StaffFileTest, EachPageOpensOnlyItsRecords)
{
    TPR_Pers_tab1 &file = open();
    TData1 &d = *Data1;
    file.PageButtons[4]->click();
    EXPECT_EQ(file.activePage(), 4);
    EXPECT_TRUE(d.Absences.isActive());
    EXPECT_TRUE(d.Retards.isActive());
    EXPECT_FALSE(d.Carriere.isActive());
    file.PageButtons[3]->click();
    EXPECT_TRUE(d.Carriere.isActive());
    EXPECT_FALSE(d.Absences.isActive());
    file.PageButtons[5]->click();
    EXPECT_FALSE(d.Carriere.isActive());
    EXPECT_FALSE(d.Absences.isActive());
}

TEST_F(StaffFileTest, AbsencesPageEntersAndDeletes)
{
    // Today is fixed before the file is opened, so that the dates the absence dialog proposes do
    // not depend on the day the tests run.
    shell::setToday(aMonday);
    TPR_Pers_tab1 &file = open();
    TData1 &d = *Data1;
    ASSERT_TRUE(d.Personnels.locate("Mat", teacher));
    file.PageButtons[4]->click();
    {
        ui::ScriptedInteraction script;
        // The callback runs while the dialog is open and presses OK without filling in anything.
        // The proposed values must therefore make a valid absence by themselves.
        script.answerModal(ui::ModalResult::Ok, [](QDialog &dialog) {
            dialog.findChild<QPushButton *>(QStringLiteral("OK"))->click();
        });
        file.absenceNew();
    }
    // The row is looked for twice: in the page's dataset, which must show it without being
    // reopened, and in the table.
    EXPECT_EQ(d.Absences.recordCount(), 1);
    EXPECT_EQ(school->count("Absences", {{"Mat", teacher}}), 1);
    {
        ui::ScriptedInteraction script;
        script.answerMessage(ui::Button::Ok);
        file.absenceDelete();
        EXPECT_EQ(script.texts(ui::Request::Kind::Message),
                  QStringList{u("هل تريد فعلا حذف هذا التغيب ؟")});
    }
    EXPECT_EQ(school->count("Absences", {{"Mat", teacher}}), 0);
}

// A text over the limit of 60 characters is refused as a whole. It is not cut to its first 60,
// which would store a name nobody typed.
TEST_F(StaffFileTest, LongNameIsRefusedWhole)
{
    TPR_Pers_tab1 &file = open();
    TData1 &d = *Data1;
    ASSERT_TRUE(d.Personnels.locate("Mat", teacher));
    auto *name = file.findChild<QLineEdit *>(QStringLiteral("Nom"));
    ASSERT_TRUE(name);
    ui::ScriptedInteraction script;
    script.answerMessage();
    name->setFocus();
    name->selectAll();
    // With everything selected, insert() replaces the text in one step, as a paste does, so the
    // limit meets 10000 characters at once and not key by key.
    name->insert(QString(10000, QChar(0x628)));
    QCoreApplication::processEvents();
    EXPECT_EQ(script.texts(ui::Request::Kind::Message),
              QStringList{u("النص المدخل في \"اللقب\" أطول من 60 حرفا: لم يسجل شيء")});
    EXPECT_EQ(name->text(), u("بن علي"));
    // Saving after the refusal must leave the stored name alone: the long text has not stayed
    // behind in the dataset.
    file.Save->click();
    EXPECT_EQ(school->value("personns", "Nom", {{"Mat", teacher}}).toString(), u("بن علي"));
}

// An impossible birth date typed, then the file closed: told once, nothing stored, nothing left
// in edit, and the next click of the command opens the file on the stored date, told nothing.
TEST_F(StaffFileTest, AFileClosedOverARefusedDateLeavesNothingBehind)
{
    // The birth date box waits for the kind of date, so Ness is stored together with DtNet. The
    // assertion further down makes sure the box can really be typed in.
    school->database().execSql(u("update personns set Ness='D', DtNet='1980-01-01' where Mat=:m"),
                               {{"m", teacher}});
    // The keys below go to whichever widget has the focus, so the main window must be shown and
    // active first.
    testsupport::showActive(main.get());
    TPR_Pers_tab1 &file = open();
    testsupport::settle();
    TData1 &d = *Data1;
    ASSERT_TRUE(d.Personnels.locate(u("Mat"), teacher));
    auto *date = file.findChild<QLineEdit *>(u("DtNet"));
    ASSERT_TRUE(date);
    ASSERT_TRUE(date->isEnabled());
    // The text of the stored date as the box displays it, kept to compare with what the reopened
    // file shows.
    const QString shown = date->text();
    testsupport::click(date);
    ASSERT_EQ(testsupport::focused(), date);
    testsupport::key(Qt::Key_A, Qt::ControlModifier);
    // Eight digits are typed and the box adds the separators: the message below quotes them as
    // 31/02/1989, a day that does not exist.
    testsupport::type(u("31021989"));
    {
        // Refused as the window closes: told once, why and that it was not stored.
        ui::ScriptedInteraction script;
        script.answerMessage();
        // The box still has the focus and Tab was not pressed, so the date is judged for the first
        // time during the close.
        file.close();
        testsupport::settle();
        EXPECT_EQ(script.remaining(), 0);
        const QStringList said = script.texts();
        ASSERT_EQ(said.size(), 1);
        EXPECT_EQ(said[0], u("لم تحفظ القيمة \u2066'31/02/1989'\u2069 المكتوبة في «تاريخ الإزدياد» "
                             "لأنها غير مقبولة: يجب أن تكون تاريخا صحيحا (يوم/شهر/سنة)."));
    }
    EXPECT_NE(d.Personnels.state(), db::State::Edit);
    EXPECT_EQ(school->value(u("personns"), u("DtNet"), {{"Mat", teacher}}).toDate(),
              QDate(1980, 1, 1));
    {
        ui::ScriptedInteraction script;
        TPR_Pers_tab1 &again = open();
        testsupport::settle();
        // No answer is scripted for the second opening: any message left over from the refused
        // date would appear in the list of requests.
        EXPECT_TRUE(script.requests().isEmpty());
        EXPECT_TRUE(again.isVisible());
        ASSERT_TRUE(d.Personnels.locate(u("Mat"), teacher));
        EXPECT_EQ(again.findChild<QLineEdit *>(u("DtNet"))->text(), shown);
        EXPECT_NE(d.Personnels.state(), db::State::Edit);
    }
}

// A refused box, then the file left as a user leaves it: the member is stored with everything
// else typed (a new member too), the refused value is not, and the user is told once by the
// box's caption which value was not stored.
TEST_F(StaffFileTest, LeavingOverARefusedBoxStoresTheRestAndNamesTheBox)
{
    // These are the values that must survive: whichever box is refused, the date and the number of
    // children are both compared with them after the file is left.
    school->database().execSql(u("update personns set Ness='D', DtNet='1980-01-01', NF=2 where Mat=:m"),
                               {{"m", teacher}});
    using Way = Leaving;
    // The field box is used twice, as the object name of the edit box and as the column name in
    // personns. The caption is what the user reads in the message.
    struct Case
    {
        const char *box;
        const char *typed;
        const char *caption;
        bool newMember;
        Way way;
    };
    const Case cases[] = {
        {"NF", "1x", "عدد الأولاد", false, Way::CloseBox},
        {"DtNet", "31021989", "تاريخ الإزدياد", false, Way::CtrlF4},
        {"NF", "1x", "عدد الأولاد", false, Way::Quit},
        {"DtNet", "31021989", "تاريخ الإزدياد", false, Way::Quit},
        // a new member's birth date waits for its kind: the number of children is typed
        {"NF", "1x", "عدد الأولاد", true, Way::CloseBox},
        {"NF", "1x", "عدد الأولاد", true, Way::CtrlF4},
        {"NF", "1x", "عدد الأولاد", true, Way::Quit},
    };
    TData1 &d = *Data1;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.newMember ? " new" : " existing") + " "
                     + std::to_string(int(c.way)));
        // Each round may start with the file closed or the program left by the round before, so
        // the window is shown and the file opened again every time.
        testsupport::showActive(main.get());
        TPR_Pers_tab1 &file = open();
        testsupport::settle();
        ASSERT_TRUE(d.Personnels.locate(u("Mat"), teacher));
        if (c.newMember)
            testsupport::click(file.New);
        // Read after New, so that for a new member it is the number just given. It is the key
        // under which the stored row is looked up and later removed.
        const int member = int(d.Personnels.field(u("Mat")).asInteger());
        auto *name = file.findChild<QLineEdit *>(u("Nom"));
        auto *box = file.findChild<QLineEdit *>(u(c.box));
        ASSERT_TRUE(name && box);
        // The name is typed first and is acceptable, so the row holds a change worth storing when
        // the other box is refused.
        testsupport::click(name);
        testsupport::key(Qt::Key_A, Qt::ControlModifier);
        testsupport::type(u("بلقاسم"));
        testsupport::click(box);
        testsupport::key(Qt::Key_A, Qt::ControlModifier);
        testsupport::type(u(c.typed));
        {
            ui::ScriptedInteraction script;
            script.answerError();
            // Tab causes the first refusal, told as an error. The focus must stay in the box with
            // its whole text selected, ready to be typed over.
            testsupport::key(Qt::Key_Tab);
            EXPECT_EQ(script.remaining(), 0);
        }
        EXPECT_EQ(testsupport::focused(), box);
        EXPECT_EQ(box->selectedText(), box->text());
        const QString shown = box->text();

        ui::ScriptedInteraction script;
        leaveBy(file, c.way, script);
        EXPECT_EQ(script.remaining(), 0);
        const QStringList said = script.texts();
        ASSERT_FALSE(said.isEmpty());
        // The reason was already given at Tab, so the message on leaving names the value and the
        // box and says just that it was not accepted. It quotes the text as the box showed it.
        EXPECT_EQ(toldOnLeaving(said, c.way),
                  u("لم تحفظ القيمة \u2066'%1'\u2069 المكتوبة في «%2» لأنها غير "
                    "مقبولة.")
                      .arg(shown, u(c.caption)));
        EXPECT_EQ(school->value(u("personns"), u("Nom"), {{"Mat", member}}).toString(),
                  u("بلقاسم"));
        if (c.newMember) {
            // For a new member there is no earlier value to keep, so the refused column stays
            // null.
            EXPECT_TRUE(school->value(u("personns"), u(c.box), {{"Mat", member}}).isNull());
        } else {
            EXPECT_EQ(school->value(u("personns"), u("DtNet"), {{"Mat", member}}).toString(),
                      u("1980-01-01"));
            EXPECT_EQ(school->value(u("personns"), u("NF"), {{"Mat", member}}).toInt(), 2);
        }
        EXPECT_NE(d.Personnels.state(), db::State::Edit);

        // Puts the table back for the next case. It is written behind the dataset, hence the
        // refresh at the end of the round; without it the file would go on showing this round's
        // name.
        school->database().execSql(u("update personns set Nom='بن علي' where Mat=:m"),
                                   {{"m", teacher}});
        if (c.newMember)
            school->database().execSql(u("delete from personns where Mat=:m"), {{"m", member}});
        d.Personnels.refresh();
    }
}

// A box whose text is refused stops the save, by Enter or by the button: nothing is stored,
// everything typed stays, and once the box is mended the save stores it all.
TEST_F(StaffFileTest, ARefusedBoxStopsTheSaveUntilItIsMended)
{
    school->database().execSql(u("update personns set DtNet='1980-01-01', NF=2 where Mat=:m"),
                               {{"m", teacher}});
    testsupport::showActive(main.get());
    TPR_Pers_tab1 &file = open();
    testsupport::settle();
    TData1 &d = *Data1;
    struct Case
    {
        const char *box;
        const char *typed;
        const char *caption;
        bool byButton; // else Enter from the box
        const char *mended;
        // A variant, so that it can be compared directly with what the table returns: 3 as a
        // number, not the text "3" that was typed.
        QVariant stored;
    };
    const Case cases[] = {
        {"NF", "1x", "عدد الأولاد", false, "3", 3},
        {"NF", "1x", "عدد الأولاد", true, "3", 3},
    };
    auto *name = file.findChild<QLineEdit *>(u("Nom"));
    ASSERT_TRUE(name);
    // Enter is sent to the focused widget, so that way works only while the cursor is in the box.
    // The button takes the click itself, which also makes the user leave the box.
    const auto save = [&](bool byButton) {
        if (byButton)
            testsupport::click(file.Save);
        else
            testsupport::key(Qt::Key_Return);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.byButton ? " button" : " Enter"));
        ASSERT_TRUE(d.Personnels.locate(u("Mat"), teacher));
        auto *box = file.findChild<QLineEdit *>(u(c.box));
        ASSERT_TRUE(box);
        testsupport::click(name);
        testsupport::key(Qt::Key_A, Qt::ControlModifier);
        testsupport::type(u("بلقاسم"));
        testsupport::click(box);
        testsupport::key(Qt::Key_A, Qt::ControlModifier);
        testsupport::type(u(c.typed));
        const QString shown = box->text();
        {
            ui::ScriptedInteraction script;
            script.answerError();
            save(c.byButton);
            EXPECT_EQ(script.remaining(), 0);
            const QStringList errors = script.texts(ui::Request::Kind::Error);
            // Exactly one error: leaving the box and saving could each report the same refused
            // text, and the user must be told once.
            ASSERT_EQ(errors.size(), 1) << errors.join(u("\n")).toStdString();
            EXPECT_TRUE(errors[0].contains(u("«%1»").arg(u(c.caption))))
                << errors[0].toStdString();
        }
        EXPECT_EQ(school->value(u("personns"), u("Nom"), {{"Mat", teacher}}).toString(),
                  u("بن علي"));
        // The row stays in edit with the typed name in its box and the refused text in the other,
        // while the table still has the old name. Nothing has to be typed twice.
        EXPECT_EQ(d.Personnels.state(), db::State::Edit);
        EXPECT_EQ(name->text(), u("بلقاسم"));
        EXPECT_EQ(box->text(), shown);
        // The focus is back in the refused box whichever way the save was asked for. The lines
        // that mend it rely on this and type without clicking first.
        EXPECT_EQ(testsupport::focused(), box);

        testsupport::key(Qt::Key_A, Qt::ControlModifier);
        testsupport::type(u(c.mended));
        {
            ui::ScriptedInteraction script;
            save(c.byButton);
            EXPECT_TRUE(script.requests().isEmpty());
        }
        EXPECT_EQ(d.Personnels.state(), db::State::Browse);
        EXPECT_EQ(school->value(u("personns"), u("Nom"), {{"Mat", teacher}}).toString(),
                  u("بلقاسم"));
        // The name typed before the refusal and the mended value are stored by the same save.
        EXPECT_EQ(school->value(u("personns"), u(c.box), {{"Mat", teacher}}), c.stored);

        school->database().execSql(
            u("update personns set Nom='بن علي', DtNet='1980-01-01', NF=2 where Mat=:m"),
            {{"m", teacher}});
        d.Personnels.refresh();
    }
}

namespace {

// What the staff file shows: the current member and every grid's rows.
QString fileShown(TPR_Pers_tab1 &w)
{
    // The member's number comes first, so a window that moved the shared dataset to another member
    // is noticed even where the grids look the same.
    QStringList out{Data1->Personnels.field(QStringLiteral("Mat")).asString()};
    // The search also reaches grids on pages that are not in front. A grid without a model gives
    // its name and no rows. Two rows of two cells come out as "name: a|b/c|d", one line for each
    // grid.
    for (ui::DbGrid *grid : w.findChildren<ui::DbGrid *>()) {
        QStringList rows;
        const QAbstractItemModel *model = grid->model();
        for (int r = 0; model && r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << grid->cellText(r, c);
            rows << cells.join(QLatin1Char('|'));
        }
        out << grid->objectName() + QStringLiteral(": ") + rows.join(QLatin1Char('/'));
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace

// Each page of the teachers' file shows the same rows after a window of the main menu that works
// on the same datasets was opened over it and closed (Alt+F4), the file then in front again.
TEST_F(StaffFileTest, EveryPageShowsItsRowsAgainAfterAnotherWindowClosed)
{
    // Each list needs a row of its own: an empty grid would compare equal before and after and
    // prove nothing.
    school->addStaffAbsence(teacher, {{"Debut", QDate(2024, 10, 1)}, {"Fin", QDate(2024, 10, 3)}});
    school->addLateness(teacher, {{"DRetard", QDate(2024, 10, 7)}, {"Dure", u("10")}});
    school->insert(u("carriere"), {{"Mat", teacher}, {"Nature", 1}, {"Etablis", u("متوسطة")},
                                   {"Ddebut", QDate(2010, 9, 1)}, {"Dfin", QDate(2015, 8, 31)}});
    TPR_Pers_tab1 &w = open();
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), teacher));
    QMdiArea *area = ui::mainWindow()->mdiArea();
    // Taken while the file is the active window, and checked to hold it, because this frame is
    // later told apart from the other windows and brought back to the front.
    QMdiSubWindow *file = area->activeSubWindow();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->widget(), &w);
    // As an office shows it: the main window and the file maximised.
    ui::mainWindow()->showMaximized();
    file->showMaximized();
    testsupport::settle();
    // A modal window holds the command until it is closed, so it needs its answer before the
    // command is run. The others open as frames in the main window and are closed afterwards.
    const struct
    {
        const char *command;
        const char *window;
        bool modal;
    } windows[] = {
        {"Fichier06Click", "pupil file", false},
        {"Fichier1213Click", "document preparers", true},
        {"RGF02Click", "overtime", false},
    };
    int pagesSeen = 0;
    for (int page = 0; page < 6; ++page) {
        // A button that is missing or hidden is passed over here. The count at the end of the test
        // must still reach 6, so a page cannot drop out unnoticed.
        if (!w.PageButtons[size_t(page)] || !w.PageButtons[size_t(page)]->isVisibleTo(&w))
            continue;
        ++pagesSeen;
        testsupport::click(w.PageButtons[size_t(page)]);
        ASSERT_EQ(w.activePage(), page);
        // Taken once per page, before the other windows are opened. All of them are compared with
        // this same text, so damage done by one is not taken as the starting point for the next.
        const QString before = fileShown(w);
        for (const auto &window : windows) {
            SCOPED_TRACE(std::string(window.window) + " over page " + std::to_string(page));
            {
                ui::ScriptedInteraction script;
                if (window.modal)
                    script.answerModal(ui::ModalResult::Cancel); // closed at once
                shell::mainCommands()->run(u(window.command));
            }
            // A window shown in the frame is closed, and the file brought to the front.
            QMdiSubWindow *other = area->activeSubWindow();
            // After a modal window the file is still the active frame and there is nothing to
            // close.
            if (other && other != file) {
                other->widget()->close();
                // The user brings the file's frame to the front (offscreen has no title bar
                // to click).
                area->setActiveSubWindow(file);
            }
            EXPECT_EQ(area->activeSubWindow(), file);
            EXPECT_EQ(fileShown(w), before);
            EXPECT_EQ(w.activePage(), page);
        }
    }
    EXPECT_EQ(pagesSeen, 6);
}

// Two workstations type in the teacher's phone: the other stores first. Whatever way this one
// leaves or stores, it is refused once, told what was not stored, and the file stays on the
// teacher showing the other's number; a further leave stores nothing over it; typed again once
// seen, the number is stored.
TEST_F(StaffFileTest, AChangeByAnotherWorkstationIsShownNotStoredOver)
{
    testsupport::showActive(main.get());
    TPR_Pers_tab1 &file = open();
    testsupport::settle();
    TData1 &d = *Data1;
    // A second connection to the same data folder plays the other workstation: what it stores does
    // not pass through the datasets of this program.
    db::Database otherStation(u("Other"), school->dataFolder());
    otherStation.open();
    auto *phone = file.findChild<QLineEdit *>(u("Tel"));
    ASSERT_NE(phone, nullptr);
    // The ways differ in how the refusal is told: minimising or closing gives a message, the save
    // button an error.
    const struct
    {
        const char *name;
        std::function<void()> leave;
        ui::Request::Kind told;
    } ways[] = {
        {"the program minimised", [this] { testsupport::minimise(main.get()); },
         ui::Request::Kind::Message},
        {"the frame's close box", [&file] { file.subWindow()->close(); },
         ui::Request::Kind::Message},
        {"the file's save", [&file] { testsupport::click(file.Save); }, ui::Request::Kind::Error},
    };
    const auto stored = [&] {
        return school->value(u("personns"), u("Tel"), {{"Mat", teacher}}).toString();
    };
    // Brings back whatever the way before left minimised or closed, then returns to the teacher.
    // An ASSERT that fails in here ends this lambda, not the test.
    const auto backOnTheTeacher = [&] {
        if (main->isMinimized())
            testsupport::unminimise(main.get());
        testsupport::showActive(main.get());
        open();
        testsupport::settle();
        ASSERT_TRUE(d.Personnels.locate(u("Mat"), teacher));
    };
    const auto typePhone = [&](const QString &number) {
        testsupport::click(phone);
        testsupport::key(Qt::Key_A, Qt::ControlModifier);
        testsupport::type(number);
    };
    int n = 0;
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        // The numbers change with every round, 1 then 2 then 3 as last digit, so a value left over
        // from the round before cannot pass for the right one.
        const QString theirs = u("055500000") + QString::number(++n);
        const QString mine = u("066600000") + QString::number(n);
        backOnTheTeacher();
        // The order makes the conflict: this station is already editing the row it has read when
        // the other one stores its own number.
        typePhone(mine);
        testsupport::storeElsewhere(otherStation, u("personns"), u("Mat"), teacher, u("Tel"),
                                    theirs);
        const QString said = testsupport::leaveRefusedOnce(way.told, way.leave);
        // The message names the box by its caption and repeats the number that was not stored, so
        // the user can type it again.
        EXPECT_TRUE(said.contains(u("«الهاتف» : \u2068") + mine)) << said.toStdString();
        // The refusal also stops the leaving: the file and the main window must both be back in
        // view, for the user has to see the other's number.
        EXPECT_TRUE(file.isVisible());
        EXPECT_FALSE(file.subWindow()->isMinimized());
        EXPECT_FALSE(main->isMinimized());
        EXPECT_EQ(d.Personnels.field(u("Mat")).asInteger(), teacher);
        EXPECT_EQ(phone->text(), theirs);
        EXPECT_NE(d.Personnels.state(), db::State::Edit);
        EXPECT_EQ(stored(), theirs);
        // Left again without typing: nothing said, the other's number stays.
        EXPECT_TRUE(testsupport::leftUnsaid(way.leave));
        EXPECT_EQ(stored(), theirs);
        backOnTheTeacher();
        EXPECT_EQ(phone->text(), theirs);
        // Now the file has shown the other's number, so typing over it is a deliberate change: the
        // same way of leaving stores it and asks nothing.
        ui::ScriptedInteraction quiet;
        typePhone(mine);
        way.leave();
        testsupport::settle();
        EXPECT_TRUE(quiet.requests().isEmpty());
        EXPECT_EQ(stored(), mine);
    }
}
