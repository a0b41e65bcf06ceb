#include "GradesTest.h"

#include "grades/Notes1.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "platform/ui/MainWindow.h"
#include "tests/support/OtherStation.h"
#include "tests/support/UserInput.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A first-year class of two pupils with mathematics (coefficient 2, a second test) and natural
// sciences (coefficient 1), and a fourth-year pupil; the grade code is "7519".
class GradeSheetsTest : public GradesTest
{
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        school->addLevel(1, 1);
        school->addClass(1, 1);
        school->addLevel(4, 1);
        school->addClass(4, 1);
        school->addSubject(10, 2);
        school->addSubject(20, 1);
        setCode(u("PasseNote"), u("7519"));
        first = school->addPupil({{"Nom", u("بلقاسم")}, {"Prenom", u("أحمد")}, {"Ordre", 1}});
        second = school->addPupil({{"Nom", u("يحيى")}, {"Prenom", u("سليم")}, {"Ordre", 2},
                                   {"Groupe", 2}});
        fourth = school->addPupil({{"Niv", 4}, {"Nom", u("عمار")}, {"Ordre", 3}});
        for (const QString &mat : {first, second, fourth}) {
            school->addResultsSheet(mat);
            school->addGradeLine(mat, 10);
            school->addGradeLine(mat, 20);
        }
    }

    // Logs in on a day of the month given and opens the grade sheets from their menu command.
    TNotes1 &open(int month = 2)
    {
        shell::setToday(QDate(month >= 9 ? 2024 : 2025, month, 10));
        EXPECT_EQ(login(), ui::ModalResult::Ok);
        EXPECT_TRUE(shell::isWired(u("Scol08Click")));
        shell::mainCommands()->run(u("Scol08Click"));
        EXPECT_NE(Notes1, nullptr);
        Notes1->activate();
        // The first-year class (the level list opens on the highest level).
        EXPECT_TRUE(Data1->Divs.locate(u("Niv"), 1));
        Data1->eleves.first();
        return *Notes1;
    }

    void unlock(TNotes1 &w)
    {
        ui::ScriptedInteraction script;
        answerCode(script, u("7519"));
        w.DBGrid1CellClick();
        ASSERT_TRUE(w.gradesEditable());
    }

    void atSubject(int subject)
    {
        ASSERT_TRUE(Data1->Note_Lig.locate(u("Matiere"), subject));
    }

    // What the user types into a cell of the current line.
    static void typeCell(TNotes1 &w, int column, const QString &text)
    {
        w.DBGrid1->setSelectedColumn(column);
        ASSERT_TRUE(w.DBGrid1->startEditing());
        w.DBGrid1->writeCell(column, text);
    }

    QVariant line(const QString &mat, int subject, const char *field)
    {
        return school->value(u("Note_Lig"), u(field), {{"Mat", mat}, {"Matiere", subject}});
    }
    QVariant sheet(const QString &mat, const char *field)
    {
        return school->value(u("Notes"), u(field), {{"Mat", mat}});
    }

    QString first, second, fourth;
};

TEST_F(GradeSheetsTest, OpensReadOnlyOnTheTermOfTheMonth)
{
    struct Case
    {
        int month;
        int term;
    };
    for (const Case c : {Case{11, 1}, Case{2, 2}, Case{9, 3}, Case{5, 3}}) {
        SCOPED_TRACE(c.month);
        TNotes1 &w = open(c.month);
        EXPECT_EQ(w.windowTitle(), u("كشوف النقاط حسب الأفسام"));
        EXPECT_EQ(w.term(), c.term);
        EXPECT_FALSE(w.gradesEditable());
        EXPECT_TRUE(w.DBGrid1->isReadOnly());
        EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), first);
        EXPECT_EQ(Data1->Note_Lig.recordCount(), 2);
        const QString n = QString::number(c.term);
        EXPECT_EQ(w.DBGrid1->column(1).fieldName, u("A") + n);
        EXPECT_EQ(w.DBGrid1->column(2).fieldName, u("B") + n);
        EXPECT_EQ(w.DBGrid1->column(3).fieldName, c.term == 1 ? u("D1") : QString());
        EXPECT_EQ(w.DBGrid1->column(4).fieldName, u("C") + n);
        EXPECT_EQ(w.DBGrid1->column(9).fieldName, u("Obs") + n);
        EXPECT_EQ(w.DBGrid1->column(10).visible, c.term == 3);
        EXPECT_EQ(w.SCoof->fieldName(), u("SCoof") + n);
        EXPECT_EQ(w.Decision->isEnabled(), c.term == 3);
        closeProgram();
    }
}

TEST_F(GradeSheetsTest, TheGradeCodeUnlocksAndAWrongOneChangesNothing)
{
    TNotes1 &w = open();
    ui::ScriptedInteraction script;
    answerCode(script, u("7518"));
    script.answerMessage();
    w.DBGrid1CellClick();
    EXPECT_EQ(script.texts(), QStringList{u("كلمة المستعمل خاطئة")});
    EXPECT_FALSE(w.gradesEditable());
    // A marker key while locked asks too; a wrong code leaves the mark alone.
    atSubject(10);
    w.DBGrid1->setSelectedColumn(2);
    answerCode(script, u("0000"));
    script.answerMessage();
    w.SCButton3->click();
    EXPECT_TRUE(line(first, 10, "Abs2B").isNull());
    EXPECT_TRUE(line(first, 10, "B2").isNull());
    // Cancel asks nothing more.
    script.answerModal(ui::ModalResult::Cancel);
    w.DBGrid1CellClick();
    EXPECT_FALSE(w.gradesEditable());

    answerCode(script, u("7519"));
    w.DBGrid1CellClick();
    EXPECT_TRUE(w.gradesEditable());
    EXPECT_FALSE(w.DBGrid1->isReadOnly());
    // A click in the level list locks the grid again.
    w.DB1CellClick();
    EXPECT_FALSE(w.gradesEditable());
}

TEST_F(GradeSheetsTest, MarksTypedLandInTheLineAndTheResultsSheet)
{
    TNotes1 &w = open(11);
    unlock(w);
    // Mathematics 14 in every mark: average 14, weighted 28.
    atSubject(10);
    typeCell(w, 1, u("14"));
    EXPECT_TRUE(w.DBGrid1KeyDown(Qt::Key_Return));
    EXPECT_EQ(w.DBGrid1->selectedColumn(), 2);
    typeCell(w, 2, u("14"));
    w.DBGrid1KeyDown(Qt::Key_Return);
    EXPECT_EQ(w.DBGrid1->selectedColumn(), 3); // mathematics has a second test
    typeCell(w, 3, u("14"));
    w.DBGrid1KeyDown(Qt::Key_Tab);
    typeCell(w, 4, u("14"));
    w.DBGrid1KeyDown(Qt::Key_Return);
    // Past the exam: the continuous assessment of the next line.
    EXPECT_EQ(w.DBGrid1->selectedColumn(), 1);
    EXPECT_EQ(Data1->Note_Lig.field(u("Matiere")).asInteger(), 20);
    EXPECT_DOUBLE_EQ(line(first, 10, "M1").toDouble(), 14.0);
    EXPECT_EQ(w.DBGrid1->cellText(0, 1), u("14.00"));

    // Natural sciences 8: Enter skips the second-test column.
    typeCell(w, 1, u("8"));
    w.DBGrid1KeyDown(Qt::Key_Return);
    typeCell(w, 2, u("8"));
    w.DBGrid1KeyDown(Qt::Key_Return);
    EXPECT_EQ(w.DBGrid1->selectedColumn(), 4);
    typeCell(w, 4, u("8"));
    w.DBGrid1KeyDown(Qt::Key_Escape); // posts, does not cancel
    EXPECT_EQ(Data1->Note_Lig.state(), db::State::Browse);
    EXPECT_DOUBLE_EQ(line(first, 20, "C1").toDouble(), 8.0);
    EXPECT_DOUBLE_EQ(line(first, 20, "M1").toDouble(), 8.0);
    EXPECT_EQ(w.DBGrid1->cellText(1, 5), u("08.00"));

    // (14 × 2 + 8 × 1) / 3 = 12.
    EXPECT_DOUBLE_EQ(sheet(first, "SCoof1").toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(sheet(first, "Smcf1").toDouble(), 36.0);
    EXPECT_DOUBLE_EQ(sheet(first, "M1").toDouble(), 12.0);
    EXPECT_EQ(w.Mm->text(), u("12.00"));
    // The other pupil is untouched.
    EXPECT_TRUE(line(second, 10, "A1").isNull());
}

TEST_F(GradeSheetsTest, AMarkOutOfRangeIsRefusedAlone)
{
    TNotes1 &w = open(11);
    unlock(w);
    atSubject(20);
    typeCell(w, 1, u("15"));
    ui::ScriptedInteraction script;
    script.answerError();
    typeCell(w, 2, u("25"));
    EXPECT_EQ(script.texts(ui::Request::Kind::Error),
              QStringList{u("العلامة يجب أن تكون محصورة بين 0 و 20")});
    w.DBGrid1KeyDown(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(line(first, 20, "A1").toDouble(), 15.0);
    EXPECT_TRUE(line(first, 20, "B1").isNull());
}

TEST_F(GradeSheetsTest, AbsenceMarkersOnTheirColumnsOnly)
{
    school->database().execSql(u("update Note_Lig set B2=12, C2=11"));
    TNotes1 &w = open(2);
    unlock(w);
    atSubject(20);
    // The remark column: nothing.
    w.DBGrid1->setSelectedColumn(9);
    w.Action3Execute();
    EXPECT_DOUBLE_EQ(line(first, 20, "B2").toDouble(), 12.0);
    EXPECT_TRUE(line(first, 20, "Abs2B").isNull());

    struct Case
    {
        int column;
        void (TNotes1::*key)();
        const char *mark;
        const char *marker; // empty: none
    };
    const Case cases[] = {
        {2, &TNotes1::Action3Execute, "B2", "غ.م"},
        {4, &TNotes1::Action4Execute, "C2", "غ.غ.م"},
        {2, &TNotes1::Action5Execute, "B2", ""},
        {4, &TNotes1::Action3Execute, "C2", "غ.م"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mark + std::string(" ") + c.marker);
        w.DBGrid1->setSelectedColumn(c.column);
        (w.*c.key)();
        EXPECT_EQ(line(first, 20, c.mark).toDouble(), 0.0);
        EXPECT_FALSE(line(first, 20, c.mark).isNull());
        const QVariant marker = line(first, 20, (u("Abs2") + QChar(c.mark[0])).toUtf8());
        EXPECT_EQ(marker.toString(), u(c.marker));
    }
    // A zero exam with a justified absence is drawn white on green.
    EXPECT_EQ(w.DBGrid1->cellStyle(1, 4).background, QColor(0, 128, 0));
}

TEST_F(GradeSheetsTest, AClosedTermCannotBeShownNorChanged)
{
    school->database().execSql(u("update Societe set T2=1"));
    school->database().execSql(u("update Note_Lig set B2=12"));
    TNotes1 &w = open(2);
    EXPECT_FALSE(w.TRIM2->isEnabled());
    EXPECT_TRUE(w.TRIM1->isEnabled());
    EXPECT_TRUE(w.TRIM3->isEnabled());
    EXPECT_TRUE(w.TRIM2->isChecked());
    for (int c : {1, 2, 3, 4, 5, 6, 7, 9})
        EXPECT_TRUE(w.DBGrid1->column(c).fieldName.isEmpty()) << c;
    EXPECT_TRUE(w.SCoof->fieldName().isEmpty());
    // Nothing asks, nothing changes.
    ui::ScriptedInteraction script;
    atSubject(10);
    w.DBGrid1->setSelectedColumn(2);
    w.Action4Execute();
    w.ExemptPupilTerm();
    EXPECT_TRUE(script.requests().isEmpty());
    EXPECT_DOUBLE_EQ(line(first, 10, "B2").toDouble(), 12.0);
    EXPECT_EQ(line(first, 10, "N_Obs2").toInt(), 0);
    // The other terms stay usable.
    w.TRIM1->click();
    EXPECT_EQ(w.DBGrid1->column(1).fieldName, u("A1"));
}

TEST_F(GradeSheetsTest, ExemptionsByScope)
{
    school->database().execSql(u("update Note_Lig set A1=10, A2=11, B2=12, C2=13, A3=14"));
    TNotes1 &w = open(2);
    unlock(w);
    ui::ScriptedInteraction script;

    // Declined: nothing.
    atSubject(10);
    script.answerMessage(ui::Button::No);
    w.ExemptPupil->click();
    EXPECT_EQ(script.texts().last(),
              u("هل تريد إعفاء هذا التلميذ من المادة المحددة بالنسبة لهذا الفصل"));
    EXPECT_DOUBLE_EQ(line(first, 10, "A2").toDouble(), 11.0);

    // The pupil, one subject: term 2 only, that line only.
    script.answerMessage(ui::Button::Yes);
    w.ExemptPupil->click();
    EXPECT_EQ(line(first, 10, "N_Obs2").toInt(), 101);
    for (const char *f : {"A2", "B2", "D2", "C2", "Coof2"})
        EXPECT_TRUE(line(first, 10, f).isNull()) << f;
    EXPECT_EQ(line(first, 10, "Obs2").toString(), u("معفي(ة)"));
    EXPECT_DOUBLE_EQ(line(first, 10, "A1").toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(line(first, 10, "A3").toDouble(), 14.0);
    EXPECT_DOUBLE_EQ(line(first, 20, "A2").toDouble(), 11.0);
    // The results sheet leaves the subject out of term 2.
    EXPECT_DOUBLE_EQ(sheet(first, "SCoof2").toDouble(), 1.0);

    // The class, one subject (natural sciences): every pupil of the class.
    atSubject(20);
    const QString subjectName = Data1->Note_Lig.field(u("NomMatiere")).asString();
    EXPECT_FALSE(subjectName.isEmpty());
    script.answerMessage(ui::Button::Yes);
    w.ExemptClass->click();
    EXPECT_EQ(script.texts().last(), u("هل تريد فعلا إعفاء كل القسم من مادة :  ") + subjectName);
    for (const QString &mat : {first, second})
        EXPECT_EQ(line(mat, 20, "N_Obs2").toInt(), 101) << mat.toStdString();
    EXPECT_EQ(line(second, 10, "N_Obs2").toInt(), 0);
    EXPECT_EQ(line(fourth, 20, "N_Obs2").toInt(), 0);
    // The filter is gone and the first pupil is current.
    EXPECT_EQ(Data1->Note_Lig.recordCount(), 2);
    EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), first);

    // The second pupil, every subject.
    ASSERT_TRUE(Data1->eleves.locate(u("Mat"), second));
    script.answerMessage(ui::Button::Yes);
    w.ExemptPupilAll->click();
    EXPECT_EQ(script.texts().last(),
              u("هل تريد إعفاء هذا التلميذ من كل المواد بالنسبة لهذا الفصل"));
    EXPECT_EQ(line(second, 10, "N_Obs2").toInt(), 101);
    EXPECT_EQ(line(second, 10, "N_Obs1").toInt(), 0);
}

TEST_F(GradeSheetsTest, TheWholeClassExemptedFromTheTerm)
{
    TNotes1 &w = open(11);
    unlock(w);
    ui::ScriptedInteraction script;
    script.answerMessage(ui::Button::Yes);
    w.ExemptClassAll->click();
    EXPECT_EQ(script.texts().last(), u("هل تريد إعفاء هذا القسم من كل المواد بالنسبة لهذا الفصل"));
    for (const QString &mat : {first, second}) {
        for (int subject : {10, 20})
            EXPECT_EQ(line(mat, subject, "N_Obs1").toInt(), 101);
    }
    EXPECT_EQ(line(fourth, 10, "N_Obs1").toInt(), 0);
}

TEST_F(GradeSheetsTest, MakeUpEditInTheThirdTerm)
{
    // Level 1: MmA 9.50 binds the make-up edit on selecting the term; 9.00 does only once
    // the pupil is moved to (MmA0 < 10).
    school->database().execSql(u("update Notes set SCoof1=1, Smcf1=9.5, SCoof2=1, Smcf2=9.5, "
                                 "SCoof3=1, Smcf3=9.5 where Mat=:m"),
                               {{"m", first}});
    school->database().execSql(u("update Notes set SCoof1=1, Smcf1=9, SCoof2=1, Smcf2=9, "
                                 "SCoof3=1, Smcf3=9 where Mat=:m"),
                               {{"m", second}});
    TNotes1 &w = open(11);
    w.TRIM3->click();
    EXPECT_EQ(w.Annual->fieldName(), u("MmA0"));
    EXPECT_EQ(w.MakeUp->fieldName(), u("MmA"));
    EXPECT_FALSE(w.Lyce->isEnabled());
    ASSERT_TRUE(Data1->eleves.locate(u("Mat"), second));
    w.TRIM1->click();
    w.TRIM3->click();
    EXPECT_EQ(w.MakeUp->fieldName(), QString());
    Data1->eleves.first();
    Data1->eleves.next();
    EXPECT_EQ(w.MakeUp->fieldName(), u("MmA"));
    // A fourth-year pupil: the annual edit shows MmA, the lycée and stream are enabled.
    ASSERT_TRUE(Data1->Divs.locate(u("Niv"), 4));
    w.TRIM3->click();
    EXPECT_EQ(w.Annual->fieldName(), u("MmA"));
    EXPECT_TRUE(w.Lyce->isEnabled());
    EXPECT_TRUE(w.ChoixFinal->isEnabled());
}

TEST_F(GradeSheetsTest, GroupsOrdersAndKeys)
{
    TNotes1 &w = open();
    w.G2->click();
    EXPECT_EQ(Data1->eleves.filter(), u("GROUPE=2"));
    EXPECT_EQ(Data1->FiltreEleves, u("GROUPE=2"));
    EXPECT_EQ(Data1->eleves.recordCount(), 1);
    w.G0->click();
    EXPECT_EQ(Data1->eleves.recordCount(), 2);
    w.KEY2->click();
    EXPECT_EQ(Data1->eleves.indexFieldNames(), u("Niv;NumClass;Ordre"));
    w.KEY3->click();
    EXPECT_EQ(Data1->eleves.indexFieldNames(), u("Niv;NumClass;Sex;Nom"));
    w.Index5->setText(u("يح"));
    w.Index5Change();
    EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), second);

    w.CtrlF7Execute();
    EXPECT_EQ(Data1->Note_Lig.indexFieldNames(), u("Mat;Niv;NumClass;Matiere"));
    w.CtrlF7Execute();
    EXPECT_EQ(Data1->Note_Lig.indexFieldNames(), u("Mat;Niv;NumClass;Order;Matiere"));
    w.F11Execute();
    EXPECT_EQ(w.SansRangs, 1);
    w.F11Execute();
    EXPECT_EQ(w.SansRangs, 0);
    // The three class-wide jobs are given.
    for (QPushButton *job : {w.SCButton6, w.SCButton8, w.SCButton12})
        EXPECT_TRUE(job->isEnabled());
}

// A mark refused in the grid, typed as a user does: Esc drops the text and gives back the
// stored mark; the window's close does the same, and the next command shows the window again.
TEST_F(GradeSheetsTest, ARefusedMarkIsDroppedByEscAndByTheWindowsClose)
{
    school->database().execSql(u("update Note_Lig set A1=11"));
    for (bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "close" : "Esc");
        TNotes1 &w = open(11);
        testsupport::showActive(w.window());
        ui::ScriptedInteraction script;
        answerCode(script, u("7519"));
        testsupport::clickCell(w.DBGrid1, 0, 1);
        testsupport::showActive(w.window());
        ASSERT_TRUE(w.gradesEditable());
        testsupport::clickCell(w.DBGrid1, 0, 1);
        ASSERT_EQ(w.DBGrid1->selectedColumn(), 1);
        const QString shown = w.DBGrid1->cellText(0, 1);
        ASSERT_FALSE(shown.isEmpty());
        const QString mat = Data1->Note_Lig.field(u("Mat")).asString();
        const int subject = int(Data1->Note_Lig.field(u("Matiere")).asInteger());
        script.answerError();
        testsupport::type(u("25"));
        testsupport::key(Qt::Key_Return);
        ASSERT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);
        ASSERT_NE(w.DBGrid1->refusedEditor(), nullptr);
        if (byClose) {
            w.close();
            EXPECT_NE(Data1->Note_Lig.state(), db::State::Edit);
            shell::mainCommands()->run(u("Scol08Click"));
            ASSERT_NE(w.subWindow(), nullptr);
            EXPECT_FALSE(w.subWindow()->isMinimized());
        } else {
            testsupport::key(Qt::Key_Escape);
            EXPECT_EQ(w.DBGrid1->cellText(0, 1), shown);
            EXPECT_EQ(testsupport::focused(), w.DBGrid1);
        }
        EXPECT_EQ(w.DBGrid1->refusedEditor(), nullptr);
        EXPECT_NE(Data1->Note_Lig.state(), db::State::Edit);
        EXPECT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);
        EXPECT_DOUBLE_EQ(line(mat, subject, "A1").toDouble(), 11.0);
        closeProgram();
    }
}

// A refused mark, then a click on another pupil or term: the pupil list and the term stay,
// the refusal is told again once, and the cursor goes back to the refused text. Mended, the
// mark goes to the pupil the list shows and recomputes his own results sheet.
TEST_F(GradeSheetsTest, ThePupilListAndTheTermStayWhileAMarkIsRefused)
{
    TNotes1 &w = open(11);
    unlock(w);
    testsupport::showActive(w.window());
    ui::ScriptedInteraction script;
    int secondRow = -1;
    for (int r = 0; r < Data1->eleves.recordCount(); ++r) {
        if (Data1->eleves.rowValue(r, Data1->eleves.fieldIndex(u("Mat"))).toString() == second)
            secondRow = r;
    }
    ASSERT_GE(secondRow, 0);
    const auto editor = [&w]() -> QLineEdit * {
        auto *edit = qobject_cast<QLineEdit *>(testsupport::focused());
        return edit && w.DBGrid1->isAncestorOf(edit) ? edit : nullptr;
    };
    // The grid's lines are those of the pupil the list shows.
    const auto expectLinesOfShownPupil = [&w] {
        db::Table &lines = Data1->Note_Lig;
        ASSERT_EQ(w.DBGrid2->currentIndex().row() + 1, Data1->eleves.recNo());
        const QString shown = Data1->eleves.field(u("Mat")).asString();
        ASSERT_GT(lines.recordCount(), 0);
        for (int r = 0; r < lines.recordCount(); ++r)
            EXPECT_EQ(lines.rowValue(r, lines.fieldIndex(u("Mat"))).toString(), shown) << r;
    };

    testsupport::clickCell(w.DBGrid1, 0, 1);
    const int subject = int(Data1->Note_Lig.field(u("Matiere")).asInteger());
    script.answerError();
    testsupport::type(u("25"));
    testsupport::key(Qt::Key_Return);
    ASSERT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);

    struct Click
    {
        const char *what;
        std::function<void()> click;
    };
    const Click clicks[] = {
        {"the second pupil", [&] { testsupport::clickCell(w.DBGrid2, secondRow, 0); }},
        {"the second term", [&] { testsupport::click(w.TRIM2); }},
    };
    int told = 1;
    for (const Click &c : clicks) {
        SCOPED_TRACE(c.what);
        script.answerError();
        c.click();
        testsupport::settle();
        EXPECT_EQ(script.texts(ui::Request::Kind::Error).size(), ++told);
        EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), first);
        EXPECT_TRUE(w.TRIM1->isChecked());
        EXPECT_FALSE(w.TRIM2->isChecked());
        EXPECT_EQ(w.DBGrid1->column(1).fieldName, u("A1"));
        expectLinesOfShownPupil();
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(editor()->text(), u("25"));
        EXPECT_TRUE(line(first, subject, "A1").isNull());
    }

    // Mended: stored on the first pupil, whose sheet is recomputed; the second's is untouched.
    editor()->selectAll();
    testsupport::type(u("9"));
    testsupport::key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(line(first, subject, "A1").toDouble(), 9.0);
    EXPECT_TRUE(line(second, subject, "A1").isNull());
    EXPECT_DOUBLE_EQ(sheet(first, "SCoof1").toDouble(), 3.0);
    EXPECT_TRUE(sheet(second, "SCoof1").isNull());

    // Now the list moves and the grid follows it.
    testsupport::clickCell(w.DBGrid2, secondRow, 0);
    testsupport::settle();
    EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), second);
    expectLinesOfShownPupil();
}

} // namespace

namespace {

// A user who answers every message with its OK and, while the first one is open, does
// `meanwhile` (minimises the program again).
class MinimisingUser : public ui::Interaction
{
public:
    MinimisingUser() { m_previous = ui::setInteraction(this); }
    ~MinimisingUser() override { ui::setInteraction(m_previous); }
    MinimisingUser(const MinimisingUser &) = delete;
    MinimisingUser &operator=(const MinimisingUser &) = delete;

    QStringList told;
    std::function<void()> meanwhile;

protected:
    ui::Answer respond(ui::Request &request) override
    {
        told << request.text;
        if (meanwhile)
            std::exchange(meanwhile, {})();
        ui::Answer answer;
        answer.button = ui::Button::Ok;
        return answer;
    }

private:
    ui::Interaction *m_previous = nullptr;
};

// 14 typed in the second test of a subject that takes none, then the whole program minimised
// (the window manager's key): the program comes back as the user had it, maximised or not, the
// grade sheets in front on the refused text, and the refusal is told once however many times
// the user minimises the program again while the message is open. Nothing is stored.
TEST_F(GradeSheetsTest, ARefusedLeaveBringsBackTheWholeProgramAndSaysItOnce)
{
    for (bool maximised : {true, false}) {
        SCOPED_TRACE(maximised ? "maximised" : "at its own size");
        TNotes1 &w = open(11);
        unlock(w);
        ui::MainWindow *program = ui::mainWindow();
        ASSERT_NE(program, nullptr);
        if (maximised)
            program->showMaximized();
        else
            program->showNormal();
        testsupport::showActive(program);
        program->mdiArea()->setActiveSubWindow(w.subWindow());
        testsupport::settle();
        ASSERT_EQ(ui::Form::front(), &w);
        int row = -1;
        for (int r = 0; r < Data1->Note_Lig.recordCount(); ++r) {
            if (Data1->Note_Lig.rowValue(r, Data1->Note_Lig.fieldIndex(u("Matiere"))).toInt() == 20)
                row = r;
        }
        ASSERT_GE(row, 0);
        ASSERT_EQ(w.DBGrid1->column(3).fieldName, u("D1"));
        testsupport::clickCell(w.DBGrid1, row, 3);
        testsupport::type(u("14"));

        MinimisingUser user;
        int minimisedAgain = 0;
        user.meanwhile = [&] {
            for (int i = 0; i < 4; ++i) {
                testsupport::minimise(program);
                minimisedAgain += program->isMinimized() ? 0 : 1;
            }
        };
        testsupport::minimise(program);

        ASSERT_EQ(user.told.size(), 1) << user.told.join(u("\n---\n")).toStdString();
        EXPECT_TRUE(user.told[0].contains(u("فبقيت النافذة أمامك"))) << user.told[0].toStdString();
        EXPECT_TRUE(user.told[0].contains(u("هذه المادة لا تحتمل فرض ثاني")))
            << user.told[0].toStdString();
        EXPECT_EQ(minimisedAgain, 4) << "the program stayed minimised while the message was open";
        EXPECT_FALSE(program->isMinimized());
        EXPECT_EQ(program->isMaximized(), maximised);
        EXPECT_FALSE(w.subWindow()->isMinimized());
        EXPECT_EQ(program->mdiArea()->activeSubWindow(), w.subWindow());
        EXPECT_EQ(ui::Form::front(), &w);
        auto *editor = qobject_cast<QLineEdit *>(testsupport::focused());
        ASSERT_NE(editor, nullptr) << "not back on the refused text";
        EXPECT_TRUE(w.DBGrid1->isAncestorOf(editor));
        EXPECT_EQ(editor->text(), u("14"));
        EXPECT_TRUE(line(first, 20, "D1").isNull());
        EXPECT_TRUE(line(second, 20, "D1").isNull());

        // Esc drops it: the program is minimised without a word.
        testsupport::key(Qt::Key_Escape);
        testsupport::minimise(program);
        EXPECT_TRUE(program->isMinimized());
        EXPECT_EQ(user.told.size(), 1) << user.told.join(u("\n---\n")).toStdString();
        testsupport::unminimise(program);
        EXPECT_EQ(ui::Form::front(), &w);
        closeProgram();
    }
}

} // namespace

namespace {

// Two workstations type the second pupil's first test in mathematics: the other stores first.
// Stored by Enter or by the program minimised, this one is refused once and told which mark
// was not stored; the sheet stays on the pupil, showing the other's mark; a further leave
// stores nothing over it; typed again once seen, the mark is stored.
TEST_F(GradeSheetsTest, AMarkStoredByAnotherWorkstationIsShownNotStoredOver)
{
    TNotes1 &w = open(11);
    unlock(w);
    ui::MainWindow *program = ui::mainWindow();
    ASSERT_NE(program, nullptr);
    testsupport::showActive(program);
    program->mdiArea()->setActiveSubWindow(w.subWindow());
    testsupport::settle();
    db::Database otherStation(u("Other"), school->dataFolder());
    otherStation.open();
    const auto rowOf = [](db::Dataset &rows, const QString &field, const QVariant &value) {
        for (int r = 0; r < rows.recordCount(); ++r) {
            if (rows.rowValue(r, rows.fieldIndex(field)) == value)
                return r;
        }
        return -1;
    };
    const struct
    {
        const char *name;
        std::function<void()> leave;
        ui::Request::Kind told;
    } ways[] = {
        {"Enter in the cell", [] { testsupport::key(Qt::Key_Return); }, ui::Request::Kind::Error},
        {"the program minimised", [program] { testsupport::minimise(program); },
         ui::Request::Kind::Message},
    };
    int n = 0;
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        const double theirs = 10 + ++n;
        const QString mine = QString::number(14 + n);
        const auto typeMark = [&](const QString &mark) {
            if (program->isMinimized())
                testsupport::unminimise(program);
            testsupport::showActive(program);
            program->mdiArea()->setActiveSubWindow(w.subWindow());
            testsupport::settle();
            const int pupilRow = rowOf(Data1->eleves, u("Mat"), second);
            ASSERT_GE(pupilRow, 0);
            testsupport::clickCell(w.DBGrid2, pupilRow, 0);
            testsupport::settle();
            ASSERT_EQ(Data1->eleves.field(u("Mat")).asString(), second);
            const int lineRow = rowOf(Data1->Note_Lig, u("Matiere"), 10);
            ASSERT_GE(lineRow, 0);
            ASSERT_EQ(w.DBGrid1->column(1).fieldName, u("A1"));
            testsupport::clickCell(w.DBGrid1, lineRow, 1);
            testsupport::type(mark);
        };
        typeMark(mine);
        testsupport::storeElsewhere(otherStation, u("Note_Lig"), u("Mat;Matiere"),
                                    QVariantList{second, 10}, u("A1"), theirs);
        const QString said = testsupport::leaveRefusedOnce(way.told, way.leave);
        EXPECT_TRUE(said.contains(mine)) << said.toStdString();
        // On the pupil it showed, with the other's mark.
        EXPECT_FALSE(program->isMinimized());
        EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), second);
        EXPECT_EQ(w.DBGrid2->currentIndex().row() + 1, Data1->eleves.recNo());
        EXPECT_EQ(Data1->Note_Lig.field(u("Mat")).asString(), second);
        EXPECT_NE(Data1->Note_Lig.state(), db::State::Edit);
        const int lineRow = rowOf(Data1->Note_Lig, u("Matiere"), 10);
        ASSERT_GE(lineRow, 0);
        EXPECT_EQ(w.DBGrid1->cellText(lineRow, 1).toDouble(), theirs);
        EXPECT_DOUBLE_EQ(line(second, 10, "A1").toDouble(), theirs);
        {
            // Left again without typing: nothing said, the other's mark stays.
            ui::ScriptedInteraction quiet;
            testsupport::minimise(program);
            testsupport::settle();
            EXPECT_TRUE(quiet.requests().isEmpty());
            EXPECT_TRUE(program->isMinimized());
            EXPECT_DOUBLE_EQ(line(second, 10, "A1").toDouble(), theirs);
        }
        ui::ScriptedInteraction quiet;
        typeMark(mine);
        way.leave();
        testsupport::settle();
        EXPECT_TRUE(quiet.requests().isEmpty());
        EXPECT_DOUBLE_EQ(line(second, 10, "A1").toDouble(), mine.toDouble());
        EXPECT_TRUE(line(first, 10, "A1").isNull());
    }
}

} // namespace
