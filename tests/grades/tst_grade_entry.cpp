#include "GradesTest.h"

#include "grades/Note_Lig1.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/MainWindow.h"
#include "shell/Main1_commands.h"
#include "tests/support/UserInput.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A natural-sciences teacher (subject 20: no second test) with two first-year classes of two
// pupils each; the grade code is "7519".
class GradeEntryTest : public GradesTest
{
protected:
    using Body = std::function<void(TNote_Lig1 &w, ui::ScriptedInteraction &script)>;

    void SetUp() override
    {
        GradesTest::SetUp();
        school->addLevel(1, 2);
        school->addClass(1, 1);
        school->addClass(1, 2);
        setCode(u("PasseNote"), u("7519"));
        teacher = school->addStaff({{"Nom", u("فرحات")}, {"Prenom", u("سعاد")}, {"NumMat", 20}});
        for (int numClass : {1, 2}) {
            school->insert(u("Affect"), {{"NumProf", teacher}, {"Niv", 1},
                                         {"NumClass", numClass}, {"NumMat", 20},
                                         {"Order", 1}, {"Groupe", 0}});
        }
        const char *names[] = {"بلقاسم", "يحيى", "عمار", "سعيد"};
        for (int i = 0; i < 4; ++i) {
            const QString mat = school->addPupil(
                {{"Nom", u(names[i])}, {"NumClass", i < 2 ? 1 : 2}, {"Ordre", i + 1}});
            pupils << mat;
            school->addResultsSheet(mat);
            school->addGradeLine(mat, 20);
            school->addGradeLine(mat, 10);
        }
    }

    // Logs in on the 10th of a month and runs the grade-entry command; body drives the window
    // while it is shown.
    void run(int month, const Body &body)
    {
        shell::setToday(QDate(month >= 9 ? 2024 : 2025, month, 10));
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        ASSERT_TRUE(shell::isWired(u("Scol09Click")));
        ui::ScriptedInteraction script;
        bool shown = false;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
            shown = true;
            body(dynamic_cast<TNote_Lig1 &>(dialog), script);
        });
        shell::mainCommands()->run(u("Scol09Click"));
        EXPECT_TRUE(shown);
    }

    // The subject, then the teacher, chosen as the user does.
    void choose(TNote_Lig1 &w)
    {
        ASSERT_TRUE(Data1->Matieres00.locate(u("NumMat"), 20));
        w.Liste1Click();
        ASSERT_TRUE(Data1->Personns00.locate(u("Mat"), teacher));
        w.Liste2Click();
        ASSERT_TRUE(Data1->Note_Lig.isActive());
    }

    static void typeCell(TNote_Lig1 &w, int column, const QString &text)
    {
        w.DBGrid1->setSelectedColumn(column);
        ASSERT_TRUE(w.DBGrid1->startEditing());
        w.DBGrid1->writeCell(column, text);
    }

    QVariant line(int pupil, int subject, const char *field)
    {
        return school->value(u("Note_Lig"), u(field),
                             {{"Mat", pupils.at(pupil)}, {"Matiere", subject}});
    }

    int teacher = 0;
    QStringList pupils;
};

TEST_F(GradeEntryTest, TheCommandPreparesAndRestores)
{
    run(2, [&](TNote_Lig1 &w, ui::ScriptedInteraction &) {
        EXPECT_EQ(w.windowTitle(), u("إدخال و تغيير النقاط حسب المادة"));
        EXPECT_TRUE(w.TRIM2->isChecked());
        EXPECT_EQ(w.SCButton400->text(), u("إستيراد من ملفات النقاط  Excel الفصل الثاني"));
        // The staff codes are not read into the teacher list.
        EXPECT_EQ(Data1->Personns00.findField(u("passe")), nullptr);
        choose(w);
        EXPECT_EQ(Data1->Affects00.recordCount(), 2);
        EXPECT_EQ(Data1->Note_Lig.recordCount(), 2);
        EXPECT_EQ(Data1->Note_Lig.filter(), u("Matiere=20"));
        EXPECT_EQ(w.DBGrid1->cellText(0, 2), u("بلقاسم"));
        EXPECT_TRUE(w.DBGrid1->cellText(0, 1).isEmpty());
        // Another class: its lines.
        Data1->Affects00.next();
        EXPECT_EQ(Data1->Note_Lig.field(u("NumClass")).asInteger(), 2);
        EXPECT_EQ(w.DBGrid1->cellText(0, 2), u("سعيد"));
        w.TRIM3->click();
        EXPECT_EQ(w.SCButton400->text(), u("إستيراد من ملفات النقاط  Excel الفصل الثالث"));
        EXPECT_EQ(w.DBGrid1->column(12).fieldName, u("MA"));
    });
    // Back on the pupil's results sheet.
    EXPECT_EQ(Data1->Note_Lig.indexFieldNames(), u("Mat;Niv;NumClass;Order;Matiere"));
    EXPECT_EQ(Data1->Note_Lig.masterSource(), &Data1->S_Notes);
    EXPECT_TRUE(Data1->Note_Lig.filter().isEmpty());
    EXPECT_FALSE(Data1->Affects00.isActive());
    EXPECT_FALSE(static_cast<bool>(Data1->Affects00.afterScroll));
}

TEST_F(GradeEntryTest, OpensOnTheFirstSubjectWithoutTheEmptyReferenceRow)
{
    const int subjects = school->count(u("Matieres")) - 1;
    ASSERT_GT(subjects, 2);
    run(2, [&](TNote_Lig1 &w, ui::ScriptedInteraction &) {
        // The first subject by code, its name shown, its lines and teachers ready.
        EXPECT_EQ(Data1->Matieres00.field(u("NumMat")).asInteger(), 10);
        EXPECT_EQ(w.Liste1->keyValue().toInt(), 10);
        EXPECT_EQ(Data1->Note_Lig.filter(), u("Matiere=10"));
        EXPECT_TRUE(Data1->Personns00.isActive());
        // Every subject to choose from, and no blank one.
        db::Dataset &list = Data1->Matieres00;
        EXPECT_EQ(list.recordCount(), subjects);
        for (list.first(); !list.eof(); list.next())
            EXPECT_FALSE(list.field(u("NomAr")).asString().trimmed().isEmpty());
        choose(w);
        EXPECT_EQ(Data1->Note_Lig.recordCount(), 2);
    });
    EXPECT_TRUE(Data1->Matieres00.filter().isEmpty());
}

TEST_F(GradeEntryTest, ATeacherChoiceSelectsTheTermOfTheMonth)
{
    struct Case
    {
        int month;
        int term;
    };
    for (const Case c : {Case{2, 1}, Case{5, 2}, Case{11, 2}}) {
        SCOPED_TRACE(c.month);
        run(c.month, [&](TNote_Lig1 &w, ui::ScriptedInteraction &) {
            choose(w);
            EXPECT_EQ(w.term(), c.term);
            EXPECT_EQ(w.DBGrid1->column(4).fieldName, u("A") + QString::number(c.term));
        });
        closeProgram();
    }
}

TEST_F(GradeEntryTest, AClosedTermIsNeitherShownNorSelected)
{
    school->database().execSql(u("update Societe set T1=1, T2=1"));
    run(2, [&](TNote_Lig1 &w, ui::ScriptedInteraction &script) {
        // The month's term 2 is closed: nothing bound.
        EXPECT_FALSE(w.TRIM1->isEnabled());
        EXPECT_FALSE(w.TRIM2->isEnabled());
        for (int c = 4; c <= 12; ++c)
            EXPECT_TRUE(w.DBGrid1->column(c).fieldName.isEmpty()) << c;
        // February would select the closed term 1: it stays on term 2, still unbound.
        choose(w);
        EXPECT_TRUE(w.TRIM2->isChecked());
        EXPECT_TRUE(w.DBGrid1->column(4).fieldName.isEmpty());
        // The marker keys change nothing, and ask nothing.
        w.DBGrid1->setSelectedColumn(5);
        w.Action4Execute();
        EXPECT_TRUE(script.requests().size() == 1); // the window itself
        EXPECT_TRUE(line(0, 20, "B2").isNull());
        EXPECT_TRUE(line(0, 20, "Abs2B").isNull());
    });
}

TEST_F(GradeEntryTest, OneMarkLocksTheClassUntilTheCode)
{
    school->database().execSql(u("update Note_Lig set C1=0.25 where Mat=:m and Matiere=20"),
                               {{"m", pupils.at(1)}});
    run(2, [&](TNote_Lig1 &w, ui::ScriptedInteraction &script) {
        choose(w);
        EXPECT_EQ(w.lock(), 1);
        EXPECT_FALSE(w.gradesEditable());
        EXPECT_TRUE(w.DBGrid1->isReadOnly());
        // The second class holds no mark of term 1.
        Data1->Affects00.next();
        EXPECT_EQ(w.lock(), 0);
        EXPECT_TRUE(w.gradesEditable());
        Data1->Affects00.first();
        EXPECT_EQ(w.lock(), 1);

        // A wrong code: the message, still read-only, the cursor on the cell clicked.
        w.DBGrid1->setSelectedColumn(2);
        answerCode(script, u("7591"));
        script.answerMessage();
        w.DBGrid1CellClick();
        EXPECT_EQ(script.texts().last(), u("كلمة المستعمل خاطئة"));
        EXPECT_FALSE(w.gradesEditable());
        EXPECT_EQ(w.DBGrid1->selectedColumn(), 2);
        // A marker key while locked asks too.
        w.DBGrid1->setSelectedColumn(5);
        answerCode(script, u("1"));
        script.answerMessage();
        w.Action3Execute();
        EXPECT_TRUE(line(0, 20, "Abs1B").isNull());
        // Cancel changes nothing.
        script.answerModal(ui::ModalResult::Cancel);
        w.DBGrid1->setSelectedColumn(2);
        w.DBGrid1CellClick();
        EXPECT_EQ(w.DBGrid1->selectedColumn(), 2);

        answerCode(script, u("7519"));
        w.DBGrid1CellClick();
        EXPECT_TRUE(w.gradesEditable());
        EXPECT_EQ(w.lock(), 1);
        // Until the next term switch.
        w.TRIM2->click();
        EXPECT_TRUE(w.gradesEditable()); // no term-2 mark
        w.TRIM1->click();
        EXPECT_FALSE(w.gradesEditable());
    });
}

TEST_F(GradeEntryTest, AClassWithoutLinesIsOpenAndKeepsTheYearColumn)
{
    school->database().execSql(u("update Note_Lig set A3=11"));
    school->database().execSql(u("delete from Note_Lig where NumClass=2 and Matiere=20"));
    run(5, [&](TNote_Lig1 &w, ui::ScriptedInteraction &) {
        choose(w);
        w.TRIM3->click();
        EXPECT_EQ(w.lock(), 1);
        EXPECT_EQ(w.DBGrid1->column(12).fieldName, u("MA"));
        Data1->Affects00.next();
        EXPECT_TRUE(Data1->Note_Lig.isEmpty());
        EXPECT_EQ(w.lock(), 0);
        EXPECT_TRUE(w.gradesEditable());
        EXPECT_EQ(w.DBGrid1->column(12).fieldName, u("MA"));
    });
}

TEST_F(GradeEntryTest, MarksTypedWithEnterLandInTheLineAndTheResultsSheet)
{
    run(2, [&](TNote_Lig1 &w, ui::ScriptedInteraction &) {
        choose(w);
        ASSERT_TRUE(w.gradesEditable());
        // Natural sciences has no second test: Enter goes from the first test to the exam.
        typeCell(w, 4, u("12"));
        w.DBGrid1KeyDown(Qt::Key_Return);
        EXPECT_EQ(w.DBGrid1->selectedColumn(), 5);
        typeCell(w, 5, u("12"));
        w.DBGrid1KeyDown(Qt::Key_Return);
        EXPECT_EQ(w.DBGrid1->selectedColumn(), 7);
        typeCell(w, 7, u("12"));
        w.DBGrid1KeyDown(Qt::Key_Tab);
        EXPECT_EQ(w.DBGrid1->selectedColumn(), 4);
        EXPECT_EQ(Data1->Note_Lig.recNo(), 2);
        EXPECT_DOUBLE_EQ(line(0, 20, "M1").toDouble(), 12.0);
        EXPECT_EQ(w.DBGrid1->cellText(0, 8), u("12.00"));
        // The typed pupil's own results sheet: 12 × 1 over the coefficients of natural
        // sciences (1) and of mathematics, not entered yet (2).
        EXPECT_DOUBLE_EQ(school->value(u("Notes"), u("SCoof1"), {{"Mat", pupils.at(0)}}).toDouble(),
                         3.0);
        EXPECT_DOUBLE_EQ(school->value(u("Notes"), u("M1"), {{"Mat", pupils.at(0)}}).toDouble(),
                         4.0);
        EXPECT_TRUE(school->value(u("Notes"), u("SCoof1"), {{"Mat", pupils.at(2)}}).isNull());

        // Automatic copy: the continuous assessment into the first test and the exam.
        w.Box1->setChecked(true);
        typeCell(w, 4, u("09.5"));
        w.DBGrid1KeyDown(Qt::Key_Return);
        EXPECT_DOUBLE_EQ(line(1, 20, "B1").toDouble(), 9.5);
        EXPECT_DOUBLE_EQ(line(1, 20, "C1").toDouble(), 9.5);
        EXPECT_TRUE(line(1, 20, "D1").isNull());
        EXPECT_EQ(w.DBGrid1->selectedColumn(), 4);
        // Esc stores the line, it does not drop it.
        w.Box1->setChecked(false);
        Data1->Note_Lig.first();
        typeCell(w, 4, u("16"));
        w.DBGrid1KeyDown(Qt::Key_Escape);
        EXPECT_EQ(Data1->Note_Lig.state(), db::State::Browse);
        EXPECT_DOUBLE_EQ(line(0, 20, "A1").toDouble(), 16.0);
        // The other class and subject are untouched.
        EXPECT_TRUE(line(2, 20, "A1").isNull());
        EXPECT_TRUE(line(0, 10, "A1").isNull());
    });
}

TEST_F(GradeEntryTest, AMarkOutOfRangeIsRefusedAlone)
{
    run(2, [&](TNote_Lig1 &w, ui::ScriptedInteraction &script) {
        choose(w);
        typeCell(w, 4, u("14"));
        script.answerError();
        typeCell(w, 7, u("20.5"));
        EXPECT_EQ(script.texts(ui::Request::Kind::Error),
                  QStringList{u("العلامة يجب أن تكون محصورة بين 0 و 20")});
        w.DBGrid1KeyDown(Qt::Key_Return);
        EXPECT_DOUBLE_EQ(line(0, 20, "A1").toDouble(), 14.0);
        EXPECT_TRUE(line(0, 20, "C1").isNull());
    });
}

TEST_F(GradeEntryTest, AbsenceMarkers)
{
    school->database().execSql(u("update Note_Lig set B1=11, C1=13"));
    run(2, [&](TNote_Lig1 &w, ui::ScriptedInteraction &script) {
        choose(w);
        answerCode(script, u("7519"));
        w.DBGrid1CellClick();
        ASSERT_TRUE(w.gradesEditable());
        // The second-test column: nothing.
        w.DBGrid1->setSelectedColumn(6);
        w.Action3Execute();
        EXPECT_DOUBLE_EQ(line(0, 20, "B1").toDouble(), 11.0);
        w.DBGrid1->setSelectedColumn(5);
        w.Action3Execute();
        EXPECT_EQ(line(0, 20, "B1").toDouble(), 0.0);
        EXPECT_EQ(line(0, 20, "Abs1B").toString(), u("غ.م"));
        EXPECT_EQ(w.DBGrid1->cellStyle(0, 5).foreground, QColor(Qt::white));
        w.DBGrid1->setSelectedColumn(7);
        w.Action4Execute();
        EXPECT_EQ(line(0, 20, "C1").toDouble(), 0.0);
        EXPECT_EQ(line(0, 20, "Abs1C").toString(), u("غ.غ.م"));
        w.Action5Execute();
        EXPECT_FALSE(line(0, 20, "C1").isNull());
        EXPECT_EQ(line(0, 20, "C1").toDouble(), 0.0);
        EXPECT_TRUE(line(0, 20, "Abs1C").isNull());
        // The second line is untouched.
        EXPECT_DOUBLE_EQ(line(1, 20, "C1").toDouble(), 13.0);
    });
}

TEST_F(GradeEntryTest, SearchAndOrder)
{
    run(2, [&](TNote_Lig1 &w, ui::ScriptedInteraction &) {
        choose(w);
        w.Index5->setText(u("يح"));
        w.Index5Change();
        EXPECT_EQ(Data1->Note_Lig.field(u("Mat")).asString(), pupils.at(1));
        w.Index4->setText(pupils.at(0));
        w.Index4Change();
        EXPECT_EQ(Data1->Note_Lig.field(u("Mat")).asString(), pupils.at(0));
        w.KEY2->click();
        EXPECT_EQ(Data1->Note_Lig.indexFieldNames(), u("Niv;Numclass;Ordre"));
        EXPECT_TRUE(Data1->Note_Lig.isActive());
        w.KEY1->click();
        EXPECT_EQ(Data1->Note_Lig.indexFieldNames(), u("Niv;Numclass;Enom;Eprenom"));
    });
}

// Typing in the grid as a user does: a click on the cell's rectangle, the grade code when the
// class holds marks, then one key at a time to whatever has the focus.
class GradeTypingTest : public GradeEntryTest
{
protected:
    // The focused cell editor of the grid, if any.
    static QLineEdit *editor(TNote_Lig1 &w)
    {
        auto *edit = qobject_cast<QLineEdit *>(testsupport::focused());
        return edit && w.DBGrid1->isAncestorOf(edit) ? edit : nullptr;
    }

    // The second pupil's first test (stored 7) typed over with a text the mark refuses, behind
    // the grade code; the text is told once and kept in its cell.
    void refuseMark(TNote_Lig1 &w, ui::ScriptedInteraction &script, const char *typed)
    {
        testsupport::showActive(&w);
        choose(w);
        answerCode(script, u("7519"));
        testsupport::clickCell(w.DBGrid1, 1, 5);
        testsupport::showActive(&w);
        ASSERT_TRUE(w.gradesEditable());
        testsupport::clickCell(w.DBGrid1, 1, 5);
        ASSERT_EQ(w.DBGrid1->selectedColumn(), 5);
        m_shown = w.DBGrid1->cellText(1, 5);
        ASSERT_FALSE(m_shown.isEmpty());
        script.answerError();
        testsupport::type(u(typed));
        testsupport::key(Qt::Key_Return);
        ASSERT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);
        ASSERT_NE(editor(w), nullptr);
        ASSERT_EQ(editor(w)->text(), u(typed));
        ASSERT_TRUE(Data1->Note_Lig.isEditing());
    }

    QString m_shown;
};

TEST_F(GradeTypingTest, TypedMarksAreStoredFromTheClickedLine)
{
    struct Case
    {
        bool marks;   // the class holds a mark of the term: the grade code first
        Qt::Key key;
        int row;      // the grid's line afterwards
        int column;   // and its column
    };
    // The first test of the class with marks (behind the code), the continuous assessment of
    // the class without; subject 20 has no second test.
    const Case cases[] = {
        {true, Qt::Key_Return, 0, 7}, {true, Qt::Key_Tab, 0, 7},  {true, Qt::Key_Escape, 0, 5},
        {true, Qt::Key_Down, 1, 5},   {false, Qt::Key_Return, 0, 5}, {false, Qt::Key_Tab, 0, 5},
        {false, Qt::Key_Escape, 0, 4}, {false, Qt::Key_Down, 1, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("marks %1 key %2").arg(c.marks).arg(c.key).toStdString());
        school->database().execSql(u("update Note_Lig set A1=null, B1=null, C1=:c"),
                                   {{"c", c.marks ? QVariant(8.0) : QVariant()}});
        const int clicked = c.marks ? 5 : 4;
        run(2, [&](TNote_Lig1 &w, ui::ScriptedInteraction &script) {
            testsupport::showActive(&w);
            choose(w);
            ASSERT_EQ(w.gradesEditable(), !c.marks);
            if (c.marks)
                answerCode(script, u("7519"));
            testsupport::clickCell(w.DBGrid1, 0, clicked);
            // The window system gives the front back after the prompt (offscreen has none).
            testsupport::showActive(&w);
            EXPECT_TRUE(w.gradesEditable());
            EXPECT_EQ(w.DBGrid1->currentIndex().row(), 0);
            EXPECT_EQ(w.DBGrid1->selectedColumn(), clicked);
            EXPECT_EQ(testsupport::focused(), w.DBGrid1);
            testsupport::type(u("14"));
            ASSERT_NE(editor(w), nullptr);
            EXPECT_EQ(editor(w)->text(), u("14"));
            testsupport::key(c.key);
            EXPECT_DOUBLE_EQ(line(0, 20, c.marks ? "B1" : "A1").toDouble(), 14.0);
            EXPECT_TRUE(line(0, 20, c.marks ? "A1" : "B1").isNull());
            EXPECT_EQ(Data1->Note_Lig.state(), db::State::Browse);
            EXPECT_EQ(Data1->Note_Lig.recNo(), c.row + 1);
            EXPECT_EQ(w.DBGrid1->currentIndex().row(), c.row);
            EXPECT_EQ(w.DBGrid1->selectedColumn(), c.column);
            EXPECT_EQ(testsupport::focused(), w.DBGrid1);
        });
        closeProgram();
    }
}

// A class holding marks: the exam cell of the second line clicked, the grade code given, then a
// mark typed: it goes into that cell and nothing lands in another column; a wrong code stores
// nothing. The code cancelled at the click, the first key typed asks it (the grid's own search
// never takes it to another pupil), and what is typed next goes into the cell the user was on.
TEST_F(GradeTypingTest, AMarkTypedBehindTheCodeGoesInTheCellClicked)
{
    enum class Way { CodeAtTheClick, WrongCodeAtTheClick, CodeAtTheKey };
    for (Way way : {Way::CodeAtTheClick, Way::WrongCodeAtTheClick, Way::CodeAtTheKey}) {
        SCOPED_TRACE(int(way));
        school->database().execSql(u("update Note_Lig set A1=6.25, B1=7, C1=8 where Matiere=20"));
        run(2, [&](TNote_Lig1 &w, ui::ScriptedInteraction &script) {
            testsupport::showActive(&w);
            choose(w);
            ASSERT_FALSE(w.gradesEditable());
            if (way == Way::CodeAtTheClick) {
                answerCode(script, u("7519"));
            } else if (way == Way::WrongCodeAtTheClick) {
                answerCode(script, u("1234"));
                script.answerMessage();
            } else {
                script.answerModal(ui::ModalResult::Cancel);
            }
            testsupport::clickCell(w.DBGrid1, 1, 7);
            testsupport::showActive(&w);
            EXPECT_EQ(w.DBGrid1->currentIndex().row(), 1);
            EXPECT_EQ(w.DBGrid1->selectedColumn(), 7);
            EXPECT_EQ(w.gradesEditable(), way == Way::CodeAtTheClick);
            const int asked = script.requests().size();
            if (way == Way::WrongCodeAtTheClick) {
                // Typed while still locked: asked again, wrong again, told, nothing typed.
                answerCode(script, u("1234"));
                script.answerMessage();
                testsupport::type(u("9"));
                testsupport::showActive(&w);
                EXPECT_EQ(script.requests().size(), asked + 2);
                EXPECT_EQ(script.texts().last(), u("كلمة المستعمل خاطئة"));
                EXPECT_FALSE(w.gradesEditable());
                EXPECT_EQ(editor(w), nullptr);
                EXPECT_EQ(w.DBGrid1->currentIndex().row(), 1);
                EXPECT_EQ(w.DBGrid1->selectedColumn(), 7);
                return;
            }
            if (way == Way::CodeAtTheKey) {
                // The first key asks the code and types nothing; the cell stays current.
                answerCode(script, u("7519"));
                testsupport::type(u("9"));
                testsupport::showActive(&w);
                EXPECT_EQ(script.requests().size(), asked + 1);
                EXPECT_TRUE(w.gradesEditable());
                EXPECT_EQ(editor(w), nullptr);
                EXPECT_EQ(w.DBGrid1->currentIndex().row(), 1);
                EXPECT_EQ(w.DBGrid1->selectedColumn(), 7);
                EXPECT_EQ(testsupport::focused(), w.DBGrid1);
            }
            const int askedBeforeMark = script.requests().size();
            testsupport::type(u("9"));
            testsupport::showActive(&w);
            EXPECT_EQ(script.requests().size(), askedBeforeMark);
            ASSERT_NE(editor(w), nullptr);
            EXPECT_EQ(editor(w)->text(), u("9"));
            testsupport::type(u(".5"));
            testsupport::key(Qt::Key_Return);
            EXPECT_EQ(testsupport::focused(), w.DBGrid1);
            // Enter from the exam goes to the next line's continuous assessment.
            EXPECT_EQ(w.DBGrid1->selectedColumn(), 4);
        });
        closeProgram();
        const bool stored = way != Way::WrongCodeAtTheClick;
        EXPECT_DOUBLE_EQ(line(1, 20, "C1").toDouble(), stored ? 9.5 : 8.0);
        for (int pupil : {0, 1}) {
            EXPECT_DOUBLE_EQ(line(pupil, 20, "A1").toDouble(), 6.25) << pupil;
            EXPECT_DOUBLE_EQ(line(pupil, 20, "B1").toDouble(), 7.0) << pupil;
        }
        EXPECT_DOUBLE_EQ(line(0, 20, "C1").toDouble(), 8.0);
    }
}

TEST_F(GradeTypingTest, ARefusedMarkStaysInItsCell)
{
    for (const char *typed : {"25", "abc"}) {
        SCOPED_TRACE(typed);
        run(2, [&](TNote_Lig1 &w, ui::ScriptedInteraction &script) {
            testsupport::showActive(&w);
            choose(w);
            testsupport::clickCell(w.DBGrid1, 1, 4);
            testsupport::type(u("12"));
            testsupport::key(Qt::Key_Tab);
            ASSERT_EQ(w.DBGrid1->selectedColumn(), 5);
            script.answerError();
            testsupport::type(u(typed));
            testsupport::key(Qt::Key_Return);
            const QStringList told = script.texts(ui::Request::Kind::Error);
            ASSERT_EQ(told.size(), 1);
            // Told in plain Arabic, a text naming the column as the window shows it.
            if (QString(typed) == u("25"))
                EXPECT_EQ(told.first(), u("العلامة يجب أن تكون محصورة بين 0 و 20"));
            else
                EXPECT_TRUE(told.first().contains(u("«فرض1»"))) << told.first().toStdString();
            EXPECT_FALSE(told.first().contains(u("B1"))) << told.first().toStdString();
            // Nothing of it stored; the cursor, the focus and the text back on the cell.
            EXPECT_DOUBLE_EQ(line(1, 20, "A1").toDouble(), 12.0);
            EXPECT_TRUE(line(1, 20, "B1").isNull());
            EXPECT_EQ(w.DBGrid1->currentIndex().row(), 1);
            EXPECT_EQ(w.DBGrid1->selectedColumn(), 5);
            ASSERT_NE(editor(w), nullptr);
            EXPECT_EQ(editor(w)->text(), u(typed));
            // Mended, the mark goes in and Enter goes on.
            editor(w)->selectAll();
            testsupport::type(u("9"));
            testsupport::key(Qt::Key_Return);
            EXPECT_DOUBLE_EQ(line(1, 20, "B1").toDouble(), 9.0);
            EXPECT_EQ(w.DBGrid1->selectedColumn(), 7);
            EXPECT_EQ(testsupport::focused(), w.DBGrid1);
        });
        closeProgram();
        school->database().execSql(u("update Note_Lig set A1=null, B1=null"));
    }
}

// After a refused mark, Esc drops the text and takes the line out of edit: the stored mark
// is shown again and stays, nothing more is told, and the focus stays in the grid.
TEST_F(GradeTypingTest, EscAfterARefusedMarkGivesBackTheStoredMark)
{
    school->database().execSql(u("update Note_Lig set B1=7 where Mat=:m"), {{"m", pupils.at(1)}});
    for (const char *typed : {"25", "abc"}) {
        SCOPED_TRACE(typed);
        run(2, [&](TNote_Lig1 &w, ui::ScriptedInteraction &script) {
            refuseMark(w, script, typed);
            testsupport::key(Qt::Key_Escape);
            EXPECT_EQ(editor(w), nullptr);
            EXPECT_EQ(w.DBGrid1->refusedEditor(), nullptr);
            EXPECT_EQ(Data1->Note_Lig.state(), db::State::Browse);
            EXPECT_EQ(w.DBGrid1->currentIndex().row(), 1);
            EXPECT_EQ(w.DBGrid1->cellText(1, 5), m_shown);
            EXPECT_EQ(testsupport::focused(), w.DBGrid1);
            EXPECT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);
        });
        EXPECT_DOUBLE_EQ(line(1, 20, "B1").toDouble(), 7.0);
        closeProgram();
    }
}

} // namespace

namespace {

// A refused mark, then a click in a list or a choice in a box of the window: the list does not
// move, the refusal is told again once, the cursor goes back to the refused text, and the
// lines of the grid stay those of the class the list shows.
class RefusedThenListTest : public GradeTypingTest
{
protected:
    // Every line of the grid belongs to the class the class list shows.
    static void expectLinesOfShownClass(TNote_Lig1 &w)
    {
        db::Table &lines = Data1->Note_Lig;
        db::Table &classes = Data1->Affects00;
        ASSERT_EQ(w.DB2->currentIndex().row() + 1, classes.recNo());
        const qint64 shown = classes.field(u("NumClass")).asInteger();
        ASSERT_GT(lines.recordCount(), 0);
        for (int r = 0; r < lines.recordCount(); ++r)
            EXPECT_EQ(lines.rowValue(r, lines.fieldIndex(u("NumClass"))).toInt(), shown) << r;
    }

    // A pupil's results sheet holds a term-1 sum of coefficients exactly when a mark of his
    // was stored (3: natural sciences 1, mathematics 2).
    void expectSheets(const QList<int> &marked)
    {
        for (int p = 0; p < pupils.size(); ++p) {
            const QVariant sum =
                school->value(u("Notes"), u("SCoof1"), {{"Mat", pupils.at(p)}});
            if (marked.contains(p))
                EXPECT_DOUBLE_EQ(sum.toDouble(), 3.0) << p;
            else
                EXPECT_TRUE(sum.isNull()) << p;
        }
    }
};

TEST_F(RefusedThenListTest, TheClassListStaysWhileAMarkIsRefused)
{
    struct Case
    {
        const char *typed;
        bool enter;   // Enter after the refused text, or the click at once
        int told;     // refusals told in all
    };
    const Case cases[] = {{"25", true, 2}, {"abc", true, 2}, {"25", false, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1 enter %2").arg(c.typed).arg(c.enter).toStdString());
        run(2, [&](TNote_Lig1 &w, ui::ScriptedInteraction &script) {
            testsupport::showActive(&w);
            choose(w);
            testsupport::clickCell(w.DBGrid1, 0, 4);
            testsupport::type(u("12"));
            testsupport::key(Qt::Key_Tab);
            for (int i = 0; i < c.told; ++i)
                script.answerError();
            testsupport::type(u(c.typed));
            if (c.enter)
                testsupport::key(Qt::Key_Return);
            // the second class
            testsupport::clickCell(w.DB2, 1, 0);
            testsupport::settle();
            EXPECT_EQ(script.texts(ui::Request::Kind::Error).size(), c.told);
            EXPECT_EQ(Data1->Affects00.field(u("NumClass")).asInteger(), 1);
            EXPECT_EQ(w.DB2->currentIndex().row(), 0);
            expectLinesOfShownClass(w);
            ASSERT_NE(editor(w), nullptr);
            EXPECT_EQ(editor(w)->text(), u(c.typed));
            EXPECT_EQ(w.DBGrid1->currentIndex().row(), 0);
            EXPECT_EQ(w.DBGrid1->selectedColumn(), 5);
            EXPECT_DOUBLE_EQ(line(0, 20, "A1").toDouble(), 12.0);
            EXPECT_TRUE(line(0, 20, "B1").isNull());

            // Mended, the mark goes to its own pupil and his sheet.
            editor(w)->selectAll();
            testsupport::type(u("9"));
            testsupport::key(Qt::Key_Return);
            EXPECT_DOUBLE_EQ(line(0, 20, "B1").toDouble(), 9.0);
            expectSheets({0});

            // Now the list moves and the grid follows it.
            testsupport::clickCell(w.DB2, 1, 0);
            testsupport::settle();
            EXPECT_EQ(Data1->Affects00.field(u("NumClass")).asInteger(), 2);
            expectLinesOfShownClass(w);
            testsupport::clickCell(w.DBGrid1, 0, 4);
            testsupport::type(u("14"));
            testsupport::key(Qt::Key_Return);
            const QString first = Data1->Note_Lig.field(u("Mat")).asString();
            EXPECT_EQ(first, pupils.at(3)); // سعيد before عمار
            EXPECT_DOUBLE_EQ(line(3, 20, "A1").toDouble(), 14.0);
            EXPECT_TRUE(line(1, 20, "A1").isNull());
            expectSheets({0, 3});
        });
        closeProgram();
        school->database().execSql(u("update Note_Lig set A1=null, B1=null"));
        school->database().execSql(u("update Notes set SCoof1=null, M1=null"));
    }
}

TEST_F(RefusedThenListTest, TheSubjectBoxAndTheTermKeepTheirChoiceWhileAMarkIsRefused)
{
    run(2, [&](TNote_Lig1 &w, ui::ScriptedInteraction &script) {
        testsupport::showActive(&w);
        choose(w);
        const QString subject = w.Liste1->currentText();
        const QVariant key = w.Liste1->keyValue();
        ASSERT_EQ(w.term(), 1);
        testsupport::clickCell(w.DBGrid1, 1, 4);
        script.answerError();
        testsupport::type(u("25"));
        testsupport::key(Qt::Key_Return);
        ASSERT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);

        // another subject by the keyboard in the box
        script.answerError();
        testsupport::click(w.Liste1);
        testsupport::key(Qt::Key_Down);
        testsupport::key(Qt::Key_Return);
        testsupport::settle();
        EXPECT_EQ(script.texts(ui::Request::Kind::Error).size(), 2);
        EXPECT_EQ(w.Liste1->currentText(), subject);
        EXPECT_EQ(w.Liste1->keyValue(), key);
        ASSERT_TRUE(Data1->Note_Lig.isActive());
        EXPECT_EQ(Data1->Note_Lig.filter(), u("Matiere=20"));
        expectLinesOfShownClass(w);
        ASSERT_NE(editor(w), nullptr);
        EXPECT_EQ(editor(w)->text(), u("25"));

        // the second term
        script.answerError();
        testsupport::click(w.TRIM2);
        testsupport::settle();
        EXPECT_EQ(script.texts(ui::Request::Kind::Error).size(), 3);
        EXPECT_TRUE(w.TRIM1->isChecked());
        EXPECT_FALSE(w.TRIM2->isChecked());
        EXPECT_EQ(w.DBGrid1->column(4).fieldName, u("A1"));
        ASSERT_NE(editor(w), nullptr);
        EXPECT_EQ(editor(w)->text(), u("25"));
        EXPECT_TRUE(line(1, 20, "A1").isNull());

        editor(w)->selectAll();
        testsupport::type(u("8"));
        testsupport::key(Qt::Key_Return);
        EXPECT_DOUBLE_EQ(line(1, 20, "A1").toDouble(), 8.0);
        expectSheets({1});
    });
}

// Esc closes the window when no mark is being typed; a mark being typed is stored first, the
// window staying open.
TEST_F(GradeTypingTest, EscClosesTheWindowWhenNoMarkIsBeingTyped)
{
    run(2, [&](TNote_Lig1 &w, ui::ScriptedInteraction &) {
        testsupport::showActive(&w);
        choose(w);
        testsupport::clickCell(w.DBGrid1, 0, 4);
        ASSERT_EQ(testsupport::focused(), w.DBGrid1);
        testsupport::type(u("14"));
        testsupport::key(Qt::Key_Escape);
        EXPECT_DOUBLE_EQ(line(0, 20, "A1").toDouble(), 14.0);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(testsupport::focused(), w.DBGrid1);
        testsupport::key(Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
}

// A mark typed, then the program minimised (the window manager's key, the taskbar) while the
// window waits over it: nothing is stored, the mark stays in its line as typed, for the
// window's own keys to store; the program is back on screen once the window closes.
TEST_F(GradeTypingTest, MinimisedOverItTheProgramStoresNoMark)
{
    shell::setToday(QDate(2025, 2, 10));
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::MainWindow *program = ui::mainWindow();
    ASSERT_NE(program, nullptr);
    testsupport::showActive(program);
    ui::ScriptedInteraction script;
    bool shown = false;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        shown = true;
        auto &w = dynamic_cast<TNote_Lig1 &>(dialog);
        testsupport::showActive(&w);
        choose(w);
        testsupport::clickCell(w.DBGrid1, 0, 4);
        testsupport::type(u("14"));
        ASSERT_NE(editor(w), nullptr);
        // written into its field as the cell is left (the minimise takes the focus from it
        // under a window manager, not offscreen)
        testsupport::clickCell(w.DBGrid1, 0, 2);
        ASSERT_EQ(Data1->Note_Lig.state(), db::State::Edit);
        testsupport::minimise(program);
        ASSERT_TRUE(program->isMinimized());
        EXPECT_TRUE(line(0, 20, "A1").isNull()) << line(0, 20, "A1").toString().toStdString();
        // Back from the taskbar, the window under it shown again: the same.
        testsupport::unminimise(program);
        ASSERT_FALSE(program->isMinimized());
        EXPECT_TRUE(line(0, 20, "A1").isNull()) << line(0, 20, "A1").toString().toStdString();
        EXPECT_EQ(Data1->Note_Lig.state(), db::State::Edit);
        EXPECT_EQ(w.DBGrid1->cellText(0, 4), u("14.00"));
        // minimised again, it comes back with the window closed
        testsupport::minimise(program);
        // The window's own key stores it.
        testsupport::showActive(&w);
        testsupport::key(Qt::Key_Return);
        EXPECT_EQ(Data1->Note_Lig.state(), db::State::Browse);
        EXPECT_DOUBLE_EQ(line(0, 20, "A1").toDouble(), 14.0);
    });
    shell::mainCommands()->run(u("Scol09Click"));
    EXPECT_TRUE(shown);
    EXPECT_DOUBLE_EQ(line(0, 20, "A1").toDouble(), 14.0);
    EXPECT_FALSE(program->isMinimized());
}

// The teacher box names the teacher whose classes the class list is about, at the opening and
// after another subject is chosen.
TEST_F(GradeEntryTest, TheTeacherBoxNamesTheTeacherOfTheListedClasses)
{
    const int first = school->addStaff({{"Nom", u("قاسم")}, {"Prenom", u("علي")}, {"NumMat", 10}});
    school->insert(u("Affect"), {{"NumProf", first}, {"Niv", 1}, {"NumClass", 2},
                                 {"NumMat", 10}, {"Order", 1}, {"Groupe", 0}});
    run(2, [&](TNote_Lig1 &w, ui::ScriptedInteraction &) {
        testsupport::showActive(&w);
        db::Dataset &teachers = Data1->Personns00;
        ASSERT_TRUE(teachers.isActive());
        ASSERT_FALSE(teachers.isEmpty());
        EXPECT_EQ(w.Liste2->keyValue().toInt(), first);
        EXPECT_EQ(w.Liste2->currentText(), teachers.field(u("NomPreNom")).asString());
        EXPECT_FALSE(w.Liste2->currentText().isEmpty());

        // Another subject chosen in its box: its teacher is named.
        testsupport::click(w.Liste1);
        testsupport::key(Qt::Key_Down);
        testsupport::key(Qt::Key_Return);
        ASSERT_EQ(Data1->Matieres00.field(u("NumMat")).asInteger(), 20);
        EXPECT_EQ(w.Liste2->keyValue().toInt(), teacher);
        EXPECT_EQ(w.Liste2->currentText(), teachers.field(u("NomPreNom")).asString());
    });
}

// Opened again and again from its command, the window opens where it opened first, also when
// the window manager left it moved by its frame once hidden (5 px further left each time).
TEST_F(GradeEntryTest, OpensWhereItOpenedFirst)
{
    shell::setToday(QDate(2025, 2, 10));
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    // smaller than the test's screen, away from its edges, so that a move shows
    ASSERT_NE(Note_Lig1, nullptr);
    Note_Lig1->setGeometry(QRect(QPoint(150, 80), Note_Lig1->minimumSizeHint()));
    ui::ScriptedInteraction script;
    QList<QRect> places;
    for (int i = 0; i < 4; ++i) {
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
            testsupport::settle();
            places << dialog.geometry();
        });
        shell::mainCommands()->run(u("Scol09Click"));
        testsupport::settle();
        ASSERT_NE(Note_Lig1, nullptr);
        ASSERT_FALSE(Note_Lig1->isVisible());
        Note_Lig1->move(Note_Lig1->pos() - QPoint(5, 0));
    }
    ASSERT_EQ(places.size(), 4);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(places[i], places[0]) << i;
}

} // namespace
