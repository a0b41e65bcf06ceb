/*
 * Tests the rebuild of a school's tables, called directly and through its window. Each test starts
 * from a seeded school that mixes sound rows with broken ones, then compares row counts,
 * recomputed values or a text snapshot of the whole database with what is expected. A run that
 * succeeds removes its safety copy, one that fails later on puts the data back and keeps the copy,
 * and one that cannot make the copy changes nothing. Direct runs are given a fixed time, so the
 * name of the copy's folder is known in advance.
 */
#include "ShellTest.h"

#include "platform/db/DataFolder.h"
#include "platform/ui/Controls.h"
#include "shell/Rebuild.h"
#include "shell/Rebuild1.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

namespace rebuild = shell::rebuild;

// The safety copy's folder is named from this: day 5, month 3, hour 14 and minute 7 give
// S5-3-14-7, with no leading zeros. The name is spelled out in safetyCopy() and in two of the
// tests, so a new time here means changing them too.
const QDateTime when(QDate(2025, 3, 5), QTime(14, 7));

// A school with sound rows and the kinds of broken rows the rebuild removes.
class RebuildTest : public ShellTest
{
protected:
    // The counts expected by the tests follow from the rows made here. Note_Lig gets 2 rows for
    // ali, 2 for omar, 1 for lost and 3 broken ones, 8 in all, of which 5 outlive a rebuild. Notes
    // gets 4 and keeps 3, BEF gets 4 and keeps 2. A row added here changes those numbers. The
    // failure test also calls this by hand to get a fresh school for each of its cases.
    void SetUp() override
    {
        // Has to come first, as the rows below go into the school that the base class prepares.
        ShellTest::SetUp();
        school->addLevel(1, 2);
        school->addLevel(2, 1);
        school->addClass(1, 1);
        school->addClass(1, 2);
        school->addClass(2, 1);
        teacher = school->addStaff({{"Nom", QStringLiteral("بلقاسم")}});
        // The Nature of 2 sets the clerk apart from the teacher: his row in Affect, made below,
        // must not outlive the rebuild.
        clerk = school->addStaff({{"Nature", 2}});
        ali = school->addPupil({{"Nom", QStringLiteral("علي")}, {"Groupe", 2}});
        omar = school->addPupil({{"Nom", QStringLiteral("عمر")}, {"Niv", 2}, {"Groupe", 1}});
        lost = school->addPupil({{"Nom", QStringLiteral("بلا قسم")}, {"Niv", 0}});
        for (const QString &mat : {ali, omar}) {
            // Enom and Groupe are stale on purpose: the rebuild must replace them with the pupil's
            // own name and group, so ali's 7 becomes 2. With Coof1 at 0 and Coof2 at 3, the
            // expected CoofR of 3 cannot have been taken blindly from the first coefficient.
            school->addGradeLine(mat, 10, {{"Coof1", 0}, {"Coof2", 3}, {"MA", 12.5},
                                           {"Enom", QStringLiteral("قديم")}, {"Groupe", 7}});
            school->addGradeLine(mat, 40, {{"MA", 9}});
            // The same trap one step further: two zero coefficients come before the 6 that SCoofR
            // must hold, and group 9 must give way to the pupil's own, which is 1 for omar.
            school->addResultsSheet(mat, {{"MA", 11}, {"SCoof1", 0}, {"SCoof2", 0},
                                          {"SCoof3", 6}, {"Groupe", 9}});
            school->insert(QStringLiteral("BEF"), {{"Mat", mat}, {"Niv", 1}, {"NumClass", 1},
                                                   {"Matiere", 10}, {"Order", 1}, {"Note", 14}});
            school->addAbsence(mat, {{"H09", true}, {"C09", QStringLiteral("X")}});
        }
        // The pupil of level 0 keeps his rows of a real class.
        school->addGradeLine(lost, 10, {{"Niv", 1}});
        school->addResultsSheet(lost, {{"Niv", 1}});

        // Rows of no pupil, of level or class 0, or of another class than the pupil's.
        school->insert(QStringLiteral("Note_Lig"), {{"Mat", QStringLiteral("24/9999")},
                                                   {"Niv", 1}, {"NumClass", 1},
                                                   {"Order", 1}, {"Matiere", 10}});
        // This row and the next belong to a pupil who exists, so only their class number condemns
        // them: 2 is not his class, and 0 is no class at all. The subjects 20 and 30 keep them
        // distinct from his sound rows, which have 10 and 40.
        school->insert(QStringLiteral("Note_Lig"), {{"Mat", ali}, {"Niv", 1}, {"NumClass", 2},
                                                   {"Order", 1}, {"Matiere", 20}});
        school->insert(QStringLiteral("Note_Lig"), {{"Mat", ali}, {"Niv", 1}, {"NumClass", 0},
                                                   {"Order", 1}, {"Matiere", 30}});
        school->insert(QStringLiteral("Notes"), {{"Mat", QStringLiteral("24/9998")},
                                                {"Niv", 1}, {"NumClass", 1}});
        school->insert(QStringLiteral("BEF"), {{"Mat", omar}, {"Niv", 2}, {"NumClass", 0},
                                              {"Matiere", 40}, {"Order", 2}});
        school->insert(QStringLiteral("BEF"), {{"Mat", QStringLiteral("24/9997")}, {"Niv", 1},
                                              {"NumClass", 1}, {"Matiere", 40}, {"Order", 2}});
        // Only a label is given, with no level, so this is the one row of Divs that must
        // disappear.
        school->insert(QStringLiteral("Divs"), {{"Label", QStringLiteral("بلا مستوى")}});

        // Rows of the other tables, carried as they are.
        school->insert(QStringLiteral("Entrees"), {{"Mat", ali}, {"NumEntree", 4}, {"Nl", 40},
                                                  {"Nom", QStringLiteral("علي")}});
        // Not everything here is carried over: NL must come back as 1 instead of 20, and Photo
        // must come back without a value. The Nl of 40 in the Entrees row above becomes 1 in the
        // same way.
        school->insert(QStringLiteral("Sorties"), {{"Mat", QStringLiteral("23/0007")},
                                                  {"NumSortie", 2}, {"NL", 20},
                                                  {"Photo", QStringLiteral("p.jpg")}});
        school->insert(QStringLiteral("XTmp"), {{"Niv", 1}, {"Numclass", 1}, {"GROUPE", 0},
                                               {"Num", 3}, {"ProfMat", teacher}});
        school->insert(QStringLiteral("allocs"), {{"Mat", teacher}, {"Nature", 1}, {"Sem", 1},
                                                 {"Abs_3", 2}});
        // Three different dates, so that a rebuild which mixed up the three fields would be
        // noticed.
        school->database().execSql(
            QStringLiteral("update Prefers set Consclass2emeT1='2025-01-10',"
                           " Consclass2emeT2='2025-03-20', Consclass2emeT3='2025-06-05',"
                           " H09='15:00'"));
        school->insert(QStringLiteral("CoofOrio"), {{"NumMat", 120}, {"Coof_S", 9}});
        // Spoils Coof_T in each row of the table. The test later wants no value there for subject
        // 50, which shows that the reference rows are written again and not just copied.
        school->database().execSql(QStringLiteral("update CoofOrio set Coof_T=1"));
        // Breaks the rule that P6 equals NumMat in all the rows of Matieres; the rebuild has to
        // restore it.
        school->database().execSql(QStringLiteral("update Matieres set P6=0"));
        school->insert(QStringLiteral("Affect"), {{"NumProf", teacher}, {"Niv", 1},
                                                 {"NumClass", 1}, {"NumMat", 10}, {"Order", 1},
                                                 {"Groupe", 0}});
        school->insert(QStringLiteral("Affect"), {{"NumProf", clerk}, {"Niv", 1},
                                                 {"NumClass", 1}, {"NumMat", 20}, {"Order", 1},
                                                 {"Groupe", 0}});
        // No staff member with the number 555 is made here, so this assignment points at nobody
        // and must go, like the clerk's.
        school->insert(QStringLiteral("Affect"), {{"NumProf", 555}, {"Niv", 1},
                                                 {"NumClass", 2}, {"NumMat", 20}, {"Order", 1},
                                                 {"Groupe", 0}});
    }

    QString base() const { return school->workDir().path(); }
    QString safetyCopy() const { return QDir(base()).filePath(QStringLiteral("S5-3-14-7")); }
    int rows(const QString &table) { return school->count(table); }

    // Every row of every table, as text: what "the data as it was" means.
    QStringList snapshot()
    {
        // Each entry reads table:value|value, with the values in column order. The second-run test
        // cuts the entries at these separators, so the format cannot change without it.
        QStringList all;
        db::Database &d = school->database();
        for (const QString &table : d.tableNames()) {
            // The table name is pasted into the statement, as a name cannot be a bound parameter;
            // the quotes keep it valid even if it is also an SQL keyword.
            db::Query q(&d, QStringLiteral("select * from \"%1\" order by rowid").arg(table));
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                QStringList values;
                for (int i = 0; i < q.fieldCount(); ++i)
                    values << q.field(i).asString();
                all << table + QLatin1Char(':') + values.join(QLatin1Char('|'));
            }
        }
        // Rows of a table come back in another order after a rebuild: their values count.
        all.sort();
        return all;
    }

    QString teacherText() const { return QString::number(teacher); }

    int teacher = 0;
    int clerk = 0;
    QString ali;
    QString omar;
    QString lost;
};

// Follows one successful run through all the kinds of rows seeded in SetUp: those dropped, those
// recomputed, those carried over and those written afresh. It then looks at what the run leaves on
// disk.
TEST_F(RebuildTest, KeepsEverySoundRowAndDropsTheBrokenOnes)
{
    int steps = 0;
    int resets = 0;
    // One callback counts steps and the other counts resets. The steps must add up exactly to
    // gaugeSteps, or a gauge scaled to that number would stop short or run over.
    rebuild::Progress progress{[&] { ++steps; }, [&] { ++resets; }};
    // Counted before the run, so the number includes the row without a level; that is why levels -
    // 1 is expected afterwards.
    const int levels = rows("Divs");
    const rebuild::Outcome outcome = rebuild::run(base(), when, progress);
    EXPECT_EQ(steps, rebuild::gaugeSteps);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(outcome.integrity, QStringLiteral("ok"));
    EXPECT_FALSE(outcome.safetyCopyKept);

    // Pupils: the one of level 0 goes, his rows of a real class stay.
    EXPECT_EQ(rows("Eleves"), 2);
    EXPECT_EQ(school->count("Eleves", {{"Mat", lost}}), 0);
    // His pupil row is gone, yet these rows stay for now, because they name a real class. Only a
    // second run takes them away, as ASecondRunRemovesOnlyTheRowsOfPupilsGone shows.
    EXPECT_EQ(school->count("Note_Lig", {{"Mat", lost}}), 1);
    EXPECT_EQ(school->count("Notes", {{"Mat", lost}}), 1);
    // Grade lines: the pupils' own, none of no pupil, class 0 or another class.
    EXPECT_EQ(school->count("Note_Lig", {{"Mat", ali}}), 2);
    EXPECT_EQ(school->count("Note_Lig", {{"Mat", omar}}), 2);
    // 2 for ali, 2 for omar and 1 for lost: the total proves that the row of the unknown pupil
    // 24/9999 went too.
    EXPECT_EQ(rows("Note_Lig"), 5);
    EXPECT_EQ(rows("Notes"), 3);
    EXPECT_EQ(rows("BEF"), 2);
    EXPECT_EQ(school->count("Divs", {{"Label", QStringLiteral("بلا مستوى")}}), 0);
    EXPECT_EQ(rows("Divs"), levels - 1);

    // Copies recomputed: coefficient, yearly average, names, groups.
    EXPECT_EQ(school->value("Note_Lig", "CoofR", {{"Mat", ali}, {"Matiere", 10}}).toInt(), 3);
    EXPECT_DOUBLE_EQ(school->value("Note_Lig", "MA0", {{"Mat", ali}, {"Matiere", 10}}).toDouble(),
                     12.5);
    EXPECT_EQ(school->value("Note_Lig", "Enom", {{"Mat", ali}, {"Matiere", 10}}).toString(),
              QStringLiteral("علي"));
    EXPECT_EQ(school->value("Note_Lig", "Groupe", {{"Mat", ali}, {"Matiere", 10}}).toInt(), 2);
    // There is no pupil row left to take a group from, so the group falls to 0.
    EXPECT_EQ(school->value("Note_Lig", "Groupe", {{"Mat", lost}}).toInt(), 0);
    EXPECT_EQ(school->value("Notes", "SCoofR", {{"Mat", omar}}).toInt(), 6);
    EXPECT_DOUBLE_EQ(school->value("Notes", "MA0", {{"Mat", omar}}).toDouble(), 11);
    EXPECT_EQ(school->value("Notes", "Groupe", {{"Mat", omar}}).toInt(), 1);

    // The other tables keep their rows; renumbered and left-out fields as said.
    EXPECT_EQ(rows("Abs"), 2);
    EXPECT_EQ(school->count("Abs", {{"Mat", ali}, {"H09", true}, {"C09", "X"}}), 1);
    EXPECT_EQ(school->value("Entrees", "Nl", {{"Mat", ali}}).toInt(), 1);
    EXPECT_EQ(school->value("Entrees", "Nom", {{"Mat", ali}}).toString(), QStringLiteral("علي"));
    EXPECT_EQ(school->value("Sorties", "NL", {{"NumSortie", 2}}).toInt(), 1);
    EXPECT_FALSE(school->value("Sorties", "Photo", {{"NumSortie", 2}}).isValid());
    EXPECT_EQ(rows("XTmp"), 1);
    EXPECT_EQ(school->value("allocs", "Abs_3", {{"Mat", teacher}}).toInt(), 2);
    EXPECT_EQ(school->value("Prefers", "Consclass2emeT1").toDate(), QDate(2025, 1, 10));
    EXPECT_EQ(school->value("Prefers", "Consclass2emeT2").toDate(), QDate(2025, 3, 20));
    EXPECT_EQ(school->value("Prefers", "Consclass2emeT3").toDate(), QDate(2025, 6, 5));
    EXPECT_EQ(school->value("Prefers", "H09").toString(), QStringLiteral("15:00"));

    // The reference rows set afresh, and the assignments of teachers only.
    EXPECT_EQ(rows("CoofOrio"), 7);
    EXPECT_EQ(school->count("CoofOrio", {{"NumMat", 40}, {"Coof_S", 2}, {"Coof_L", 5}}), 1);
    // An invalid QVariant stands for SQL null, so Coof_S and Coof_T must be empty here, not 0.
    // Coof_T had been set to 1 in SetUp.
    EXPECT_EQ(school->count("CoofOrio", {{"NumMat", 50}, {"Coof_S", QVariant()},
                                         {"Coof_L", 2}, {"Coof_T", QVariant()}}), 1);
    // In SQLite "is not" also compares nulls, so a row whose P6 is null is counted as wrong. With
    // "<>" it would slip through.
    EXPECT_EQ(school->database().scalar("select count(*) from Matieres where P6 is not NumMat")
                  .toInt(), 0);
    EXPECT_EQ(rows("Affect"), 1);
    EXPECT_EQ(school->count("Affect", {{"NumProf", teacher}}), 1);

    // The tables carry their layouts' indexes; the safety copy is gone, SAVE keeps the tables.
    const db::TableDef pupils = school->database().tableDef("Eleves");
    EXPECT_NE(pupils.index("DX09"), nullptr);
    EXPECT_NE(pupils.index("NewIndex"), nullptr);
    EXPECT_NE(school->database().tableDef("Note_Lig").index("55"), nullptr);
    EXPECT_FALSE(QDir(safetyCopy()).exists());
    db::Database saved("saved", QDir(base()).filePath("SAVE"));
    EXPECT_EQ(saved.scalar("select count(*) from Note_Lig").toInt(), 7); // before the clean-up of the data folder
    // SAVE holds the tables that the rebuild handles and no others, so a table added to
    // rebuild::tables() is expected here without a change to the test.
    EXPECT_EQ(saved.tableNames().size(), rebuild::tables().size());
}

// A second run removes only the rows the first left to a pupil it removed.
TEST_F(RebuildTest, ASecondRunRemovesOnlyTheRowsOfPupilsGone)
{
    rebuild::run(base(), when);
    const QStringList once = snapshot();
    // A minute later, because the folder name goes down to the minute: this run's safety copy is
    // S5-3-14-8.
    rebuild::run(base(), when.addSecs(60));
    const QStringList twice = snapshot();
    // Whatever the second run leaves must have been there already, so it may drop rows but neither
    // add nor alter one. An altered row would show up here as an unknown text.
    for (const QString &row : twice)
        EXPECT_TRUE(once.contains(row)) << row.toStdString();
    QStringList gone;
    for (const QString &row : once) {
        // Shortens a lost row to its table and first value. The inner section() without an end
        // takes everything after the first colon, so a colon inside a value, as in 15:00, does no
        // harm.
        if (!twice.contains(row))
            gone << row.section(QLatin1Char(':'), 0, 0) + QLatin1Char(':')
                        + row.section(QLatin1Char(':'), 1).section(QLatin1Char('|'), 0, 0);
    }
    // The order is fixed by the sort in snapshot(): "Note_Lig" comes before "Notes" because '_'
    // sorts before 's'.
    EXPECT_EQ(gone, QStringList({"Note_Lig:" + lost, "Notes:" + lost}));
}

// A failure after the safety copy: the data as it was, the copy kept.
TEST_F(RebuildTest, AFailureHalfWayLeavesTheDataAsItWas)
{
    // One way to make the rebuild fail: the text shown in the trace, and the damage done to the
    // fresh school before the run.
    struct Case
    {
        const char *what;
        std::function<void(testsupport::School &)> breakIt;
    };
    const Case cases[] = {
        // An old pupil table without its key, holding one code twice: the rows cannot be
        // carried into the new table.
        {"rows that cannot be carried",
         [](testsupport::School &s) {
             db::Database &d = s.database();
             // A table made by "create table as select" takes over the values but no key, which is
             // what lets the next statement store one pupil twice. Eleves must still exist for
             // both statements, so it is deleted only after them.
             d.execSql("create table E2 as select * from Eleves");
             d.execSql("insert into E2 select * from Eleves limit 1");
             d.deleteTable("Eleves");
             d.renameTable("E2", "Eleves");
         }},
        // A reference table gone: the clean-up after the copy back stops.
        {"a step after the copy back", [](testsupport::School &s) {
             s.database().deleteTable("CoofOrio");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an undamaged school, so the fixture is torn down and set up again, even
        // before the first case. The school is therefore looked up again through the member each
        // time.
        TearDown();
        SetUp();
        c.breakIt(*school);
        // Taken after the damage: the failed run must bring back this state, broken table
        // included, and not the seeded one.
        const QStringList before = snapshot();
        // Caught by hand and not with EXPECT_THROW, because the reason and the path carried by the
        // exception are checked as well.
        try {
            rebuild::run(base(), when);
            ADD_FAILURE() << "the rebuild went through";
        } catch (const rebuild::Failed &e) {
            EXPECT_FALSE(e.reason.isEmpty());
            // Works on a copy, since replace() changes the string in place. Backslashes become
            // slashes so that the comparison holds for either style of path.
            EXPECT_EQ(QString(e.safetyCopy).replace(QLatin1Char('\\'), QLatin1Char('/')),
                      base() + "/S5-3-14-7");
        }
        EXPECT_EQ(snapshot(), before);
        const QString copy = QDir(safetyCopy()).filePath("school.db");
        // Stops the test here if the file is missing, as the checks below have to open it.
        ASSERT_TRUE(QFile::exists(copy));
        EXPECT_EQ(db::integrityCheck(copy), QStringLiteral("ok"));
        db::Database kept("kept", safetyCopy());
        EXPECT_EQ(kept.scalar("select count(*) from Note_Lig").toInt(),
                  school->count("Note_Lig"));
    }
}

TEST_F(RebuildTest, NoSafetyCopyNoChange)
{
    // Where the safety copy goes stands a file: nothing may be touched.
    school->workDir().writeFile("S5-3-14-7", "x");
    const QStringList before = snapshot();
    // A separate exception type from Failed: it tells the caller that the run stopped before the
    // data were touched.
    EXPECT_THROW(rebuild::run(base(), when), rebuild::SafetyCopyFailed);
    EXPECT_EQ(snapshot(), before);
    // SAVE must not appear either, which pins the order: the safety copy comes before any other
    // output.
    EXPECT_FALSE(QDir(QDir(base()).filePath("SAVE")).exists());
}

// Drives two nested dialogs. The first scripted answer runs F12Action inside the start dialog, and
// that opens the rebuild window, which takes the second answer before the first has returned.
TEST_F(RebuildTest, F12OfTheStartDialogRunsItFromItsWindow)
{
    startProgram();
    ui::ScriptedInteraction script;
    int gaugeMaximum = 0;
    QStringList captions;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        // What the start dialog's F12 runs.
        auto &start = dynamic_cast<TAB1 &>(dialog);
        // Inside a lambda this leaves only the lambda, not the test; it keeps an empty action from
        // being called.
        ASSERT_TRUE(start.F12Action);
        start.F12Action();
    });
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &window = dynamic_cast<TRebuild1 &>(dialog);
        gaugeMaximum = window.Gauge1->maximum();
        captions << window.windowTitle() << window.BitBtn1->text() << window.BitBtn2->text();
        window.BitBtn1->click();
        // The click runs the whole rebuild and returns once it is over; by then the window must
        // have closed itself.
        EXPECT_FALSE(window.isVisible());
    });
    auto *start = new TAB1(Main1);
    start->showModal();
    delete start;
    EXPECT_EQ(gaugeMaximum, 12);
    EXPECT_EQ(captions, QStringList({QStringLiteral("إعادة تنظيم الملفات"),
                                     QStringLiteral("إعادة تنظيم الملفات"),
                                     QStringLiteral("غلـــــــــــــــــق")}));
    EXPECT_EQ(rows("Eleves"), 2);
    EXPECT_EQ(rows("Note_Lig"), 5);
}

// The missing table makes a late step fail. The user must get one message, and the data and the
// safety copy must be as after a failed direct run.
TEST_F(RebuildTest, TheWindowTellsAFailureAndKeepsTheCopy)
{
    startProgram();
    school->database().deleteTable("CoofOrio");
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        dynamic_cast<TRebuild1 &>(dialog).BitBtn1->click();
    });
    script.answerMessage();
    shell::showRebuild(nullptr);
    ASSERT_EQ(script.texts().size(), 1);
    // Only the start of the message is compared; what follows it is left open.
    EXPECT_TRUE(script.texts().at(0).startsWith(
        QStringLiteral("تعذرت إعادة تنظيم الملفات، ولم يتغير شيء في البيانات")));
    // All 8 seeded rows, the 3 broken ones among them: nothing was cleaned up.
    EXPECT_EQ(rows("Note_Lig"), 8);
    // The window does not receive the fixed time, so the folder is found by its pattern and not by
    // an exact name.
    EXPECT_EQ(QDir(base()).entryList({"S*-*-*-*"}, QDir::Dirs).size(), 1);
}

} // namespace
