/*
 * Runs a school's year end on a real database and checks its three steps, the save, the promotion
 * and the opening of the new year, together with their undo. YearEndTest fills a school and logs
 * in; the tests then press the buttons of TInfo1 or call its handlers, while a ScriptedInteraction
 * supplies the answers queued beforehand. The steps depend on each other: the promotion is refused
 * before the save, and the new year before the promotion. Refused, failed and undone steps are
 * judged by comparing text snapshots of the data. The kill tests start this same program as a
 * child process, which halts inside a step through yearend::checkpoint and is killed there.
 */
#include "ShellTest.h"

#include "platform/db/DataFolder.h"
#include "platform/sys/Archive.h"
#include "shell/Commands.h"
#include "shell/Info1.h"
#include "shell/Main1_commands.h"
#include "shell/YearEnd.h"
#include "shell/save1.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

namespace {

const QString yes = QStringLiteral("نعم");
const QString no = QStringLiteral("لا");
// Compared word for word with the messages, so a step that reports anything else fails the test
// even if its data is right.
const QString done = QStringLiteral("العملية تمت بنجاح");

// Tables the new school year empties, each given a row by the fixture.
const char *const yearly[] = {"Notes", "Note_Lig", "Abs", "Absences", "Retards", "Sante",
                              "Diciplin", "Entrees", "Sorties", "Avis", "BEF", "HSup",
                              "Affect", "XTmp"};

// Each pupil's name states its level and expected fate, so a wrong line in pupils() points at the
// rule that broke. The counts in the tests (17 results records, 14 pupils left) follow from
// buildSchool and change with it.
class YearEndTest : public ShellTest
{
protected:
    // The school is filled before the login, so the program opens its datasets on the finished
    // data.
    void SetUp() override
    {
        ShellTest::SetUp();
        buildSchool(*school);
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    // Pupils of every level with every decision; levels with 3, 4, 5, 6 classes.
    void buildSchool(testsupport::School &sc)
    {
        // Each level has one class fewer than the next, so the new year has to add classes to
        // levels 1 to 3.
        const int classes[] = {3, 4, 5, 6};
        for (int level = 1; level <= 4; ++level) {
            sc.addLevel(level, classes[level - 1]);
            for (int c = 1; c <= classes[level - 1]; ++c)
                sc.addClass(level, c);
        }
        sc.addSubject(10);
        // The row starts from the extra columns and the fixed ones are set afterwards, so a name,
        // level, class or order number in them would be overwritten. Ordre gets a value so that
        // its clearing by the new year can be seen.
        const auto pupil = [&](const char *name, int level, int numClass, QVariant decision,
                               const testsupport::Row &more = {}) {
            testsupport::Row row = more;
            row.insert("Nom", QString::fromUtf8(name));
            row.insert("Niv", level);
            row.insert("NumClass", numClass);
            row.insert("Ordre", 7);
            const QString mat = sc.addPupil(row);
            // An empty QVariant is not noSheet: L4-none gets a results record whose decision is
            // null, while L1-nosheet gets neither a record nor a grade line.
            if (decision != noSheet) {
                sc.addResultsSheet(mat, {{"N_DesConsProf", decision}});
                sc.addGradeLine(mat, 10);
            }
            return mat;
        };
        // name: level, class, decision (noSheet: no results record); a negative code is no
        // decision either
        pupil("L4-none", 4, 1, QVariant());
        pupil("L4-zero", 4, 1, 0);
        pupil("L4-negative", 4, 2, -1);
        // Code 1 in the last level has no level to lead to, so this pupil leaves the school. The
        // stored path is absolute and from another folder, yet the picture expected to go is the
        // one under PHOTOS/ELEVES in the work folder.
        leaver = pupil("L4-passed", 4, 2, 1,
                       {{"Photo", "C:\\VESKAN\\PHOTOS\\ELEVES\\leaver.Jpg"}});
        pupil("L4-repeats", 4, 3, 2);
        pupil("L4-oriented", 4, 1, 3);
        pupil("L3-promoted", 3, 2, 1);
        pupil("L3-repeats", 3, 2, 2);
        // Taken from PHOTOS/ELEVES, this path climbs two folders to outside.Jpg in the work
        // folder. The pupil leaves, so a deletion that followed the path blindly would remove that
        // file.
        pupil("L3-leaves", 3, 1, 4, {{"Photo", "..\\..\\outside.Jpg"}});
        pupil("L3-zero", 3, 1, 0);
        pupil("L2-promoted", 2, 4, 1);
        pupil("L2-repeats", 2, 1, 2);
        pupil("L2-leaves", 2, 1, 3);
        pupil("L2-negative", 2, 3, -2);
        pupil("L1-promoted", 1, 3, 1);
        pupil("L1-repeats", 1, 2, 2);
        // Codes 3, 4 and 5 all make a pupil leave: this one, L2-leaves, L3-leaves and L4-oriented
        // are missing from the list after the transition.
        pupil("L1-leaves", 1, 1, 5);
        pupil("L1-nosheet", 1, 1, noSheet);
        const int teacher = sc.addStaff();
        // Has no results record, so this pupil stays in level 1, class 1, and is not counted among
        // the decided ones.
        const QString someone = sc.addPupil({{"Nom", "other"}});
        sc.addAbsence(someone);
        sc.addStaffAbsence(teacher);
        sc.addLateness(teacher);
        // The rows may hold nothing but column defaults, but they must exist: an empty table would
        // prove nothing about being emptied, and SQLite fires the delete trigger that one test
        // puts on Sante only for an existing row.
        for (const char *table : {"Sante", "Diciplin", "Entrees", "Sorties", "Avis", "BEF",
                                  "HSup", "Affect", "XTmp"}) {
            sc.database().execSql(QStringLiteral("insert into %1 default values")
                                      .arg(QString::fromUtf8(table)));
        }
        sc.workDir().writeFile("PHOTOS/ELEVES/leaver.Jpg", "picture");
        sc.workDir().writeFile("outside.Jpg", "not a pupil's picture");
    }

    // The pupils as the year end leaves them: name, level, class, repeater, former class.
    QStringList pupils()
    {
        QStringList out;
        // ifnull makes an unset repeater mark or former class an empty text. The inner select
        // finds no row for a pupil without results, which leaves the last part empty, as in
        // "L1-nosheet|1|1|لا||". Sorting by name keeps the lines comparable between calls.
        db::Query q(&school->database(),
                    QStringLiteral("select Nom, Niv, NumClass, ifnull(Redoublant,''), "
                                   "ifnull(ReClass,''), (select Niv from Notes n where "
                                   "n.Mat=e.Mat) from Eleves e order by Nom"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QStringList row;
            for (int i = 0; i < 6; ++i)
                row << q.field(i).asString();
            out << row.join('|');
        }
        return out;
    }
    // Everything the transition changes, to compare before and after.
    QString state()
    {
        // One line per fact, so that a failed comparison shows which table or pupil differs.
        QStringList out = pupils();
        for (const char *table : yearly)
            out << QString::fromUtf8(table) + "=" + QString::number(school->count(table));
        out << school->value("Societe", "Ann1").toString()
                   + school->value("Societe", "Ann2").toString();
        out << QString::number(school->count("Classes"));
        // The empty QVariant selects the rows whose Ordre is null, so this number rises when the
        // new year clears the order numbers.
        out << QString::number(school->count("Eleves", {{"Ordre", QVariant()}}));
        return out.join('\n');
    }

    int divOf(int level) { return school->value("Divs", "Div", {{"Niv", level}}).toInt(); }

    // Step 1 through its button: the year folder dialog answered with OK.
    static void expectSave(ui::ScriptedInteraction &script)
    {
        // The answers are queued in the order the step asks for them: first the folder dialog,
        // then the message. The cast to a reference throws if another dialog opens, so a wrong
        // window cannot pass unnoticed.
        script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
            dynamic_cast<Tsave1 &>(dialog).BitBtn1->click();
        });
        script.answerMessage();
    }

    QString leaver;
    // A text can't be mistaken for a decision code, and it leaves the empty QVariant free to mean
    // a record without a decision.
    const QVariant noSheet = QStringLiteral("no results record");
};

TEST_F(YearEndTest, OpeningCountsByLevel)
{
    shell::registerCommands();
    ASSERT_TRUE(shell::isWired(QStringLiteral("CLOTUREClick")));
    // A results record whose pupil is gone is not counted.
    school->insert(QStringLiteral("Notes"),
                   {{"Mat", "99/9999"}, {"Niv", 2}, {"NumClass", 1}, {"N_DesConsProf", 1}});
    // Its Passage must become 1, the opposite of the four levels that still have undecided pupils.
    school->addLevel(5, 0); // a level with nobody
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &w = dynamic_cast<TInfo1 &>(dialog);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("عملية الإنتقال"));
        EXPECT_TRUE(w.BT1->isEnabled());
    });
    shell::mainCommands()->run(QStringLiteral("CLOTUREClick"));
    // Returns Pass, Redoub, Renv, Finich and Passage, in this order.
    const auto counts = [this](int level) {
        QList<int> out;
        for (const char *field : {"Pass", "Redoub", "Renv", "Finich"})
            out << school->value("Divs", field, {{"Niv", level}}).toInt();
        out << school->value("Divs", "Passage", {{"Niv", level}}).toInt();
        return out;
    };
    // Level 4 has one pupil each with codes 1, 2 and 3, which gives 1, 1, 1 and their sum 3. The
    // null, zero and negative decisions are in none of these numbers, and Passage stays 0 while
    // such pupils remain.
    EXPECT_EQ(counts(4), QList<int>({1, 1, 1, 3, 0}));
    // Only L3-zero is undecided here, yet the fourth number is again 3: it counts the pupils
    // decided, not those still waiting.
    EXPECT_EQ(counts(3), QList<int>({1, 1, 1, 3, 0}));
    // The record of 99/9999 also has level 2 and code 1; had it been counted, the first number
    // would be 2.
    EXPECT_EQ(counts(2), QList<int>({1, 1, 1, 3, 0}));
    EXPECT_EQ(counts(1), QList<int>({1, 1, 1, 3, 0}));
    EXPECT_EQ(counts(5), QList<int>({0, 0, 0, 0, 1}));
    // Opening the window also deletes the results record that has no pupil.
    EXPECT_EQ(school->count("Notes", {{"Mat", "99/9999"}}), 0);
}

TEST_F(YearEndTest, WholeTransitionThenUndo)
{
    const QString before = state();
    TInfo1 window(main.get());
    window.BT0Click();
    {
        ui::ScriptedInteraction script;
        // One message for each step: the save's is queued by expectSave, the other two on the next
        // line.
        expectSave(script);
        script.answerMessage().answerMessage();
        window.BT1->click();
        window.BT2->click();
        window.BT5->click();
        EXPECT_EQ(script.texts(), QStringList({done, done, done}));
    }
    EXPECT_FALSE(window.BT1->isEnabled());
    EXPECT_FALSE(window.BT2->isEnabled());
    EXPECT_FALSE(window.BT5->isEnabled());

    // Every pupil's fate: name|level|class|repeater|former class|level of his results
    // (the results records are gone with the new year).
    EXPECT_EQ(pupils(), QStringList({
                            "L1-nosheet|1|1|لا||",
                            "L1-promoted|2|3|لا||",
                            "L1-repeats|1|2|نعم|1.م.2|",
                            "L2-negative|2|3|لا||",
                            "L2-promoted|3|4|لا||",
                            "L2-repeats|2|1|نعم|2.م.1|",
                            "L3-promoted|4|2|لا||",
                            "L3-repeats|3|2|نعم|3.م.2|",
                            "L3-zero|3|1|لا||",
                            "L4-negative|4|2|لا||",
                            "L4-none|4|1|لا||",
                            "L4-repeats|4|3|نعم|4.م.3|",
                            "L4-zero|4|1|لا||",
                            "other|1|1|لا||",
                        }));
    // The new school year, the yearly tables empty, the order numbers cleared.
    EXPECT_EQ(school->value("Societe", "Ann1").toInt(), 2025);
    EXPECT_EQ(school->value("Societe", "Ann2").toInt(), 2026);
    for (const char *table : yearly)
        EXPECT_EQ(school->count(table), 0) << table;
    EXPECT_EQ(school->count("Eleves", {{"Ordre", QVariant()}}), school->count("Eleves"));
    // Each level at least as many classes as the next one.
    EXPECT_EQ(QList<int>({divOf(1), divOf(2), divOf(3), divOf(4)}), QList<int>({4, 5, 6, 6}));
    // Level 1 had 3 classes and level 2 had 4, so level 1 is raised to 4. The comparison uses the
    // counts from before the change: 3, 4, 5, 6 become 4, 5, 6, 6. The class rows must follow the
    // number in Divs.
    EXPECT_EQ(school->count("Classes", {{"Niv", 1}}), 4);
    // The leaver's picture goes; a file outside the pictures folder never does.
    EXPECT_FALSE(QFile::exists(school->workDir().filePath("PHOTOS/ELEVES/leaver.Jpg")));
    EXPECT_TRUE(QFile::exists(school->workDir().filePath("outside.Jpg")));

    // The year folder holds the year as it ended; the archive lists its database.
    const QString year = school->workDir().filePath("2024-2025");
    EXPECT_EQ(db::integrityCheck(year + "/school.db"), QStringLiteral("ok"));
    const QStringList archives =
        QDir(school->workDir().filePath("Cloture")).entryList({"*.zip"}, QDir::Files);
    ASSERT_EQ(archives.size(), 1);
    const QString archive = school->workDir().filePath("Cloture/" + archives[0]);
    // A name such as 2025-07-01-10-30.zip fits.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d\\.zip$")
                    .match(archives[0])
                    .hasMatch());
    // The list is read by the unzip command, which must be installed, so the archive is also
    // judged by a program other than the one that wrote it.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), archive});
    ASSERT_TRUE(unzip.waitForFinished());
    EXPECT_EQ(unzip.exitCode(), 0);
    EXPECT_TRUE(unzip.readAllStandardOutput().contains("school.db"));
    QTemporaryDir out;
    sys::extractArchive(archive, out.path());
    EXPECT_EQ(db::integrityCheck(out.filePath("school.db")), QStringLiteral("ok"));
    {
        // The inner block closes this second database before the undo starts and before the
        // temporary folder is removed.
        db::Database copy(QStringLiteral("copy"), out.path());
        // Of the 19 pupils all but L1-nosheet and "other" have a results record: 6 + 4 + 4 + 3 =
        // 17. Finding them here shows that the archive was made before the new year emptied the
        // table.
        EXPECT_EQ(copy.scalar(QStringLiteral("select count(*) from Notes")).toInt(), 17);
    }

    // F8: the school as it was.
    ui::ScriptedInteraction undo;
    undo.answerMessage(ui::Button::Yes).answerMessage();
    window.Action1->trigger();
    EXPECT_EQ(undo.texts(), QStringList({QStringLiteral("هل تريد فعلا التراجع "), done}));
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(window.BT1->isEnabled());
    EXPECT_TRUE(window.BT2->isEnabled());
    // Reads the program's open dataset, not the file: after the undo it must show the restored
    // year as well.
    EXPECT_EQ(Data1->Societe.field(QStringLiteral("Ann1")).asInteger(), 2024);
}

TEST_F(YearEndTest, EachStepOncePerYearAndInItsOrder)
{
    TInfo1 window(main.get());
    {
        ui::ScriptedInteraction script;
        script.answerMessage().answerMessage();
        // Nothing is saved yet, so both steps must refuse, each naming the button that has to come
        // first.
        window.Sys5();
        window.BT5Click();
        EXPECT_EQ(script.texts(), QStringList({QStringLiteral("احفظ البيانات الحالية أولا (الزر رقم 1)"),
                                               QStringLiteral("قم بالإنتقال أولا (الزر رقم 2)")}));
    }
    {
        ui::ScriptedInteraction script;
        expectSave(script);
        script.answerMessage();
        window.BT1Click();
        window.Sys5();
    }
    // The decisions are still in the database at this point, so a second promotion could carry
    // L1-promoted from level 2 on to level 3.
    const QStringList promoted = pupils();
    // Pressed again, or in a window opened again: nothing is promoted twice.
    TInfo1 again(main.get());
    // This window never saw the steps run, so it has to learn from the database what is done for
    // the year.
    EXPECT_FALSE(again.BT1->isEnabled());
    EXPECT_FALSE(again.BT2->isEnabled());
    EXPECT_TRUE(again.BT5->isEnabled());
    ui::ScriptedInteraction script;
    script.answerMessage().answerMessage();
    // A click on a disabled QPushButton does nothing, so the handlers are called directly to show
    // that the steps themselves refuse.
    again.Sys5();
    again.BT1Click();
    EXPECT_EQ(script.texts(),
              QStringList(2, QStringLiteral("هذه المرحلة أنجزت من قبل لهذه السنة الدراسية، ولا تعاد")));
    EXPECT_EQ(pupils(), promoted);
}

TEST_F(YearEndTest, AStepThatFailsLeavesTheSchoolAsItWasAndSaysSo)
{
    TInfo1 window(main.get());
    {
        ui::ScriptedInteraction script;
        expectSave(script);
        window.BT1Click();
    }
    // A table that cannot be written, met half-way through each step.
    school->database().execSql(QStringLiteral(
        "create trigger locked before update of Niv on Eleves when old.Niv=1 "
        "begin select raise(abort, 'locked'); end"));
    // In SQLite, raise(abort) takes back only the statement that failed. Whatever the step wrote
    // before it goes only if the whole step is one transaction, and the state comparisons below
    // check exactly that. The two triggers hit different steps: the first the promotion, the
    // second the new year.
    school->database().execSql(QStringLiteral(
        "create trigger locked2 before delete on Sante begin select raise(abort, 'locked'); end"));
    const QString before = state();
    ui::ScriptedInteraction script;
    script.answerMessage();
    window.Sys5();
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts()[0].startsWith(QStringLiteral("لم تتم العملية، ولم يتغير شيء")));
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(window.BT2->isEnabled());
    // A failed step must also leave the program usable, with its pupils dataset open.
    EXPECT_TRUE(Data1->eleves.isActive());

    // Only the promotion is freed; the trigger on Sante stays, to stop the new year next.
    school->database().execSql(QStringLiteral("drop trigger locked"));
    ui::ScriptedInteraction next;
    next.answerMessage().answerMessage();
    window.Sys5();
    const QString promoted = state();
    window.BT5Click();
    ASSERT_EQ(next.texts().size(), 2);
    EXPECT_EQ(next.texts()[0], done);
    EXPECT_TRUE(next.texts()[1].startsWith(QStringLiteral("لم تتم العملية، ولم يتغير شيء")));
    // The failed new year takes back its own changes only: the promotion before it was finished
    // and stays.
    EXPECT_EQ(state(), promoted);
    EXPECT_EQ(school->value("Societe", "Ann1").toInt(), 2024);
    EXPECT_TRUE(window.BT5->isEnabled());
}

TEST_F(YearEndTest, AFailedArchiveIsToldAndTheSaveIsNotRecorded)
{
    // A plain file with the name of the archive folder keeps that folder from being created.
    school->workDir().writeFile("Cloture", "in the way");
    TInfo1 window(main.get());
    ui::ScriptedInteraction script;
    expectSave(script);
    script.answerMessage();
    window.BT1Click();
    // The first message is the one queued by expectSave, the second the archive's failure.
    ASSERT_EQ(script.texts().size(), 2);
    EXPECT_TRUE(script.texts()[1].startsWith(QStringLiteral("تعذر إنشاء أرشيف السنة الدراسية")));
    EXPECT_TRUE(window.BT1->isEnabled());
    // The step counts as done only with its archive, so the save can be tried again.
    EXPECT_FALSE(yearend::isDone(school->database(), 2024, yearend::Step::Save));
}

TEST_F(YearEndTest, UndoWithoutASavedYearRestoresNothing)
{
    // The undo looks for the folder of the school year that today falls in: July 2031 belongs to
    // 2030-2031, which was never saved.
    shell::setToday(QDate(2031, 7, 1));
    TInfo1 window(main.get());
    const QString before = state();
    ui::ScriptedInteraction script;
    // The first undo uses up the No and ends there; the second takes the Yes and then the message
    // about the missing folder.
    script.answerMessage(ui::Button::No).answerMessage(ui::Button::Yes).answerMessage();
    window.Action1Execute();
    window.Action1Execute();
    // The date is shared by the whole program, so it is reset before the first ASSERT, which would
    // leave the test on failure and pass the date on to later tests.
    shell::setToday({});
    ASSERT_EQ(script.texts().size(), 3);
    EXPECT_TRUE(script.texts()[2].startsWith(QStringLiteral("لا توجد بيانات محفوظة في المجلد")));
    EXPECT_TRUE(script.texts()[2].contains(QStringLiteral("2030-2031")));
    EXPECT_EQ(state(), before);
}

TEST_F(YearEndTest, ClassFormationButtonsRunTheStepsThemselves)
{
    shell::registerCommands();
    TInfo1 window(main.get());
    // Checked first because a click on a disabled button would do nothing and leave the queued
    // answers unused.
    for (QPushButton *b : {window.SCButton1, window.SCButton2, window.SCButton3, window.SCButton4,
                           window.BT4}) {
        EXPECT_TRUE(b->isEnabled());
    }
    ui::ScriptedInteraction script;
    script.answerMessage().answerMessage();
    window.SCButton4->click();
    window.BT4->click();
    // No class formation window: each button ran its step in the year-end window and said so.
    ASSERT_EQ(script.requests().size(), 2);
    for (const ui::Request &request : script.requests()) {
        EXPECT_EQ(request.kind, ui::Request::Kind::Message);
        EXPECT_EQ(request.window, QStringLiteral("Info1"));
        EXPECT_EQ(request.text, QStringLiteral("العملية تمت بنجاح"));
    }
    // The first-years are registered once.
    EXPECT_FALSE(window.BT4->isEnabled());
}

// A program killed in the middle of a step: the database opens, is sound, and holds the school
// as it was before the step.
class YearEndKillTest : public YearEndTest
{
protected:
    // Goes past YearEndTest::SetUp on purpose: there is no login here, so only the child runs the
    // program on this school.
    void SetUp() override
    {
        ShellTest::SetUp();
        buildSchool(*school);
    }

    // An ASSERT in here leaves only this method; the calling test continues with its own checks.
    void killDuring(const QString &stop)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VK_YEAREND_SCHOOL"), school->workDir().path());
        env.insert(QStringLiteral("VK_YEAREND_STOP"), stop);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        // Runs this same test program again, limited to the one test that is otherwise disabled.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=YearEndChild.DISABLED_RunsUntilStopped"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray said;
        // 120 seconds for the whole wait, in turns of at most one second, so a child that ends
        // early or hangs does not block the run.
        const QDeadlineTimer patience(120000);
        while (!said.contains("STOPPED") && child.state() == QProcess::Running
               && !patience.hasExpired()) {
            // The output is collected because the word may arrive in pieces or among the test
            // framework's own lines.
            if (child.waitForReadyRead(1000))
                said += child.readAllStandardOutput();
        }
        ASSERT_TRUE(said.contains("STOPPED")) << said.toStdString();
        // The child sleeps inside the step at this moment, so it dies with its transaction open
        // and no clean-up of its own.
        child.kill();
        // Until the process is gone it may still hold its locks on the database file.
        child.waitForFinished();
    }
};

TEST_F(YearEndKillTest, KilledDuringThePromotion)
{
    const QString before = state();
    killDuring(QStringLiteral("promotion"));
    EXPECT_EQ(db::integrityCheck(school->dataFolder() + "/school.db"), QStringLiteral("ok"));
    // SQLite drops the unfinished transaction when the database is next used, so no half-promoted
    // pupil may be left.
    EXPECT_EQ(state(), before);
}

TEST_F(YearEndKillTest, KilledDuringTheNewYear)
{
    // The child reaches this stop only after the promotion has returned, so that step must survive
    // the kill.
    killDuring(QStringLiteral("new year"));
    EXPECT_EQ(db::integrityCheck(school->dataFolder() + "/school.db"), QStringLiteral("ok"));
    // Promoted, the old year still: its tables full, its number unchanged.
    EXPECT_EQ(school->value("Eleves", "Niv", {{"Nom", "L3-promoted"}}).toInt(), 4);
    EXPECT_EQ(school->value("Societe", "Ann1").toInt(), 2024);
    // Rows that the interrupted step had already deleted must be back.
    for (const char *table : yearly)
        EXPECT_GT(school->count(table), 0) << table;
}

// Run by YearEndKillTest in a child process: the school of VK_YEAREND_SCHOOL through the year
// end, stopping for good at VK_YEAREND_STOP.
class YearEndChild : public ShellTest
{
protected:
    // Empty so that no second school is made: the child works on the folder its parent prepared.
    void SetUp() override {}
};

TEST_F(YearEndChild, DISABLED_RunsUntilStopped)
{
    // Without the parent there is no folder, so running the disabled tests by hand skips this one.
    const QString folder = qEnvironmentVariable("VK_YEAREND_SCHOOL");
    if (folder.isEmpty())
        GTEST_SKIP();
    // Must come before startProgram, which is given no folder of its own.
    QDir::setCurrent(folder);
    startProgram();
    {
        ui::ScriptedInteraction script;
        ASSERT_EQ(runStart(script, 0, QStringLiteral("1111")), ui::ModalResult::Ok);
    }
    const QString stop = qEnvironmentVariable("VK_YEAREND_STOP");
    // Called by the steps with the name of the place they have reached; any name but the awaited
    // one lets them go on.
    yearend::checkpoint = [stop](const QString &where) {
        if (where != stop)
            return;
        std::fputs("STOPPED\n", stdout);
        // Output to a pipe is buffered, so without the flush the parent would not see the word
        // while the child sleeps.
        std::fflush(stdout);
        // Holds the step open until the parent kills the process.
        QThread::sleep(120);
    };
    // Called directly, not through the window, so no save is needed first. The order still
    // matters: the stop in the new year expects the pupils to be promoted already.
    yearend::promote(*Data1, *main);
    yearend::openNewYear(Data1->Data);
}

} // namespace
