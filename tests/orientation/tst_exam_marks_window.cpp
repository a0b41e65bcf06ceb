// The exam-marks window: its menu command, the preparation of a class, marks and exam
// averages typed behind the grade code and checked, the averages shown, the emptying.
#include "OrientationTest.h"

#include "data/ExamMarks.h"
#include "grades/passe1.h"
#include "orientation/BEF1.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MainWindow.h"
#include "shell/Main1_commands.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>

namespace {

// Fourth-year classes 1 and 2 and a third-year class. In class 1: "24/0001" (surname "بوزيد")
// takes music (90); "24/0002" ("أحمد") takes art and is exempt from physical education; in
// class 2 "24/0003" has an exam average typed without marks. Exam subjects (the seeded ones
// marked "نعم"): Arabic 5, mathematics 4, French 3, and 1 for the others; the grade code is
// "7519".
class ExamMarksWindowTest : public OrientationTest
{
protected:
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(3, 1);
        school->addClass(3, 1);
        school->addLevel(4, 2);
        school->addClass(4, 1);
        school->addClass(4, 2);
        for (int subject : {40, 10, 60, 70, 120, 20, 30, 41, 51, 50, 80, 90, 100}) {
            const int coefficient = subject == 40 ? 5 : subject == 10 ? 4 : subject == 60 ? 3 : 1;
            school->addSubject(subject, 1, {{"CoofBef", coefficient}});
        }
        setCode(u("PasseNote"), u("7519"));
        pupil(u("24/0001"), 1, u("بوزيد"), 90, u("لا"));
        pupil(u("24/0002"), 1, u("أحمد"), 80, u("نعم"));
        pupil(u("24/0003"), 2, u("جمال"), 90, u("لا"), 13.5);
        school->addPupil({{"Mat", u("24/0009")}, {"Niv", 3}, {"Nom", u("سليم")}});
        school->addResultsSheet(u("24/0009"));
    }

    void pupil(const QString &mat, int classNumber, const QString &nom, int optional,
               const QString &exempt, const QVariant &average = {})
    {
        school->addPupil({{"Mat", mat}, {"Niv", 4}, {"NumClass", classNumber}, {"Nom", nom},
                          {"Prenom", u("علي")}, {"Disponse", exempt}});
        school->addResultsSheet(mat, {{"N_DesisFinal", optional}, {"M_BEF", average}});
    }

    TBEF1 &open()
    {
        EXPECT_EQ(login(), ui::ModalResult::Ok);
        EXPECT_TRUE(shell::isWired(u("bem02Click")));
        shell::mainCommands()->run(u("bem02Click"));
        EXPECT_NE(BEF1, nullptr);
        return *BEF1;
    }

    static bool editable(ui::DbGrid *grid, int column)
    {
        QAbstractItemModel *model = grid->model();
        return model->flags(model->index(0, column)) & Qt::ItemIsEditable;
    }

    // The marks grid on the pupil's row of a subject.
    static void toSubject(int subject)
    {
        ASSERT_TRUE(Data1->BEF.locate(u("Matiere"), subject));
    }
    static void toPupil(const QString &mat)
    {
        ASSERT_TRUE(Data1->Table1.locate(u("Mat"), mat));
    }
    void unlock(TBEF1 &w, ui::ScriptedInteraction &script)
    {
        answerCode(script, u("7519"));
        w.DBGrid3CellClick();
        ASSERT_TRUE(w.marksEditable());
    }
    static void answerCode(ui::ScriptedInteraction &script, const QString &code)
    {
        script.answerModal(ui::ModalResult::Ok, [code](QDialog &dialog) {
            auto &prompt = dynamic_cast<Tpasse1 &>(dialog);
            prompt.Edit1->setText(code);
            prompt.BitBtn1->click();
        });
    }
    // Types a mark in the marks grid and presses Enter.
    static void typeMark(TBEF1 &w, const QString &text)
    {
        w.DBGrid3->setSelectedColumn(TBEF1::MarkColumn);
        w.DBGrid3->writeCell(TBEF1::MarkColumn, text);
        w.DBGrid3KeyDown(Qt::Key_Return);
    }

    QVariant stored(const QString &mat, const char *field)
    {
        return school->value(u("Notes"), u(field), {{"Mat", mat}});
    }
    QVariant mark(const QString &mat, int subject)
    {
        return school->value(u("BEF"), u("Note"), {{"Mat", mat}, {"Matiere", subject}});
    }
};

TEST_F(ExamMarksWindowTest, TheCommandShowsTheFourthYearClassesWithTheMarksLocked)
{
    TBEF1 &w = open();
    EXPECT_EQ(w.windowTitle(), u("إدخال و تغيير معدلات ش.ت.م"));
    EXPECT_FALSE(w.isHidden());
    EXPECT_EQ(w.DBGrid1->cellText(0, 0), u("4.م.1"));
    EXPECT_EQ(w.DBGrid1->cellText(1, 0), u("4.م.2"));
    EXPECT_EQ(Data1->Classes2.recordCount(), 2);
    // Alphabetical: "أحمد" before "بوزيد".
    EXPECT_TRUE(w.RadioAlpha->isChecked());
    EXPECT_EQ(w.DBGrid2->cellText(0, 0), u("24/0002"));
    EXPECT_EQ(w.DBGrid2->cellText(1, 0), u("24/0001"));
    w.RadioCode->click();
    EXPECT_EQ(w.DBGrid2->cellText(0, 0), u("24/0001"));
    EXPECT_FALSE(w.marksEditable());
    EXPECT_FALSE(editable(w.DBGrid2, TBEF1::ExamAverageColumn))
        << "the exam average is a mark: locked too";
    EXPECT_FALSE(editable(w.DBGrid2, 0));
}

TEST_F(ExamMarksWindowTest, AWrongCodeKeepsBothGridsLocked)
{
    TBEF1 &w = open();
    ui::ScriptedInteraction script;
    answerCode(script, u("1234"));
    script.answerMessage();
    w.DBGrid2CellClick(TBEF1::ExamAverageColumn);
    EXPECT_EQ(script.texts(ui::Request::Kind::Message), QStringList{u("كلمة المستعمل خاطئة")});
    EXPECT_FALSE(w.marksEditable());
    EXPECT_FALSE(editable(w.DBGrid2, TBEF1::ExamAverageColumn));
    // A click elsewhere in the pupils grid asks nothing.
    w.DBGrid2CellClick(2);
    answerCode(script, u("7519"));
    w.DBGrid3CellClick();
    EXPECT_TRUE(w.marksEditable());
    EXPECT_TRUE(editable(w.DBGrid2, TBEF1::ExamAverageColumn));
    EXPECT_FALSE(editable(w.DBGrid2, 5)) << "the annual average stays read-only";
    // The menu entry locks them again.
    shell::mainCommands()->run(u("bem02Click"));
    EXPECT_FALSE(w.marksEditable());
}

TEST_F(ExamMarksWindowTest, PreparedSubjectsMarkedOneByOneGiveTheExamAverage)
{
    TBEF1 &w = open();
    ui::ScriptedInteraction script;
    w.BitBtn1->click();
    EXPECT_EQ(school->count(u("BEF"), {{"Mat", u("24/0001")}}), 12);
    EXPECT_EQ(school->count(u("BEF"), {{"Mat", u("24/0003")}}), 0) << "class 2 untouched";
    unlock(w, script);
    toPupil(u("24/0001"));
    EXPECT_EQ(Data1->BEF.recordCount(), 12);
    toSubject(40);
    typeMark(w, u("12"));
    // Arabic 12 alone: the other prepared rows wait for their marks.
    EXPECT_DOUBLE_EQ(stored(u("24/0001"), "M_BEF").toDouble(), 12);
    EXPECT_EQ(Data1->BEF.field(u("Matiere")).asInteger(), 10) << "Enter goes to the next subject";
    typeMark(w, u("10"));
    toSubject(90);
    typeMark(w, u("14,5"));
    // (12 x 5 + 10 x 4 + 4.5) / 9 = 104.5 / 9 = 11.61
    EXPECT_DOUBLE_EQ(stored(u("24/0001"), "M_BEF").toDouble(), 11.61);
    EXPECT_EQ(w.DBEdit1->text(), u("11.61"));
    EXPECT_EQ(w.DBEdit3->text(), u("9"));
    EXPECT_EQ(script.requests().size(), 1) << "only the code was asked";

    // Physical education of the exempt pupil: its mark does not count.
    toPupil(u("24/0002"));
    toSubject(100);
    typeMark(w, u("20"));
    toSubject(40);
    typeMark(w, u("9"));
    EXPECT_DOUBLE_EQ(stored(u("24/0002"), "M_BEF").toDouble(), 9);
}

TEST_F(ExamMarksWindowTest, BadMarksAreRefusedInArabicAndNothingIsStored)
{
    TBEF1 &w = open();
    ui::ScriptedInteraction script;
    w.BitBtn1->click();
    unlock(w, script);
    toPupil(u("24/0001"));
    toSubject(40);
    typeMark(w, u("15"));
    int told = 0;
    for (const char *bad : {"abc", "20.5", "-2", "nan", "inf"}) {
        SCOPED_TRACE(bad);
        script.answerError();
        w.DBGrid3->writeCell(TBEF1::MarkColumn, u(bad));
        ASSERT_EQ(script.texts(ui::Request::Kind::Error).size(), ++told);
        EXPECT_EQ(script.texts(ui::Request::Kind::Error).last(), data::exam::markMessage());
        w.DBGrid3KeyDown(Qt::Key_Return);
    }
    EXPECT_DOUBLE_EQ(mark(u("24/0001"), 40).toDouble(), 15);
    EXPECT_DOUBLE_EQ(stored(u("24/0001"), "M_BEF").toDouble(), 15);

    // The exam average typed in the pupils grid, behind the same code.
    script.answerError();
    w.DBGrid2->writeCell(TBEF1::ExamAverageColumn, u("21"));
    EXPECT_EQ(script.texts(ui::Request::Kind::Error).size(), ++told);
    EXPECT_EQ(script.texts(ui::Request::Kind::Error).last(), data::exam::markMessage());
    if (Data1->Table1.isEditing())
        Data1->Table1.cancel();
    toPupil(u("24/0002"));
    w.DBGrid2->writeCell(TBEF1::ExamAverageColumn, u("13.25"));
    EXPECT_TRUE(w.DBGrid2KeyDown(Qt::Key_Return));
    EXPECT_DOUBLE_EQ(stored(u("24/0002"), "M_BEF").toDouble(), 13.25);
    EXPECT_DOUBLE_EQ(stored(u("24/0001"), "M_BEF").toDouble(), 15);
}

TEST_F(ExamMarksWindowTest, TheAdmissionAverageShownBesideTheExamAverage)
{
    // Term averages 11 (110 / 10) in the three terms: an annual average of 11.
    for (const char *mat : {"24/0001", "24/0002"}) {
        school->database().execSql(
            u("update Notes set Smcf1=110, Smcf2=110, Smcf3=110, SCoof1=10, SCoof2=10,"
              " SCoof3=10, MA=11 where Mat=:m"),
            {{"m", u(mat)}});
    }
    school->database().execSql(u("update Notes set M_BEF=8 where Mat='24/0001'"));
    TBEF1 &w = open();
    toPupil(u("24/0001"));
    // Below 10: the mean of the annual and exam averages, (11 + 8) / 2.
    EXPECT_DOUBLE_EQ(Data1->Table1.field(u("M_Pass")).asFloat(), 9.5);
    toPupil(u("24/0002"));
    // No exam average: half the annual average.
    EXPECT_DOUBLE_EQ(Data1->Table1.field(u("M_Pass")).asFloat(), 5.5);
    ui::ScriptedInteraction script;
    unlock(w, script);
    w.DBGrid2->writeCell(TBEF1::ExamAverageColumn, u("12.4"));
    w.DBGrid2KeyDown(Qt::Key_Tab);
    toPupil(u("24/0002"));
    EXPECT_DOUBLE_EQ(Data1->Table1.field(u("M_Pass")).asFloat(), 12.4) << "from 10: itself";
}

TEST_F(ExamMarksWindowTest, EmptyingTakesEveryMarkAndTheAveragesTheyMade)
{
    TBEF1 &w = open();
    ui::ScriptedInteraction script;
    w.BitBtn1->click();
    unlock(w, script);
    toPupil(u("24/0001"));
    toSubject(40);
    typeMark(w, u("16"));
    ASSERT_DOUBLE_EQ(stored(u("24/0001"), "M_BEF").toDouble(), 16);

    script.answerMessage(ui::Button::No);
    w.EmptyMarks();
    EXPECT_EQ(school->count(u("BEF")), 24) << "No: nothing emptied";

    script.answerMessage(ui::Button::Yes);
    w.EmptyMarks();
    EXPECT_EQ(script.requests().last().text, u("Voulez vous vraiment vider toutes les notes du BEF ?"));
    EXPECT_EQ(school->count(u("BEF")), 0);
    EXPECT_TRUE(stored(u("24/0001"), "M_BEF").isNull()) << "made of the marks emptied";
    EXPECT_DOUBLE_EQ(stored(u("24/0003"), "M_BEF").toDouble(), 13.5) << "typed: kept";
    EXPECT_TRUE(Data1->BEF.isActive());
    EXPECT_EQ(Data1->BEF.recordCount(), 0);
    EXPECT_EQ(w.DBEdit1->text(), QString());
    // Preparing again works on the table made anew.
    w.BitBtn1->click();
    EXPECT_EQ(school->count(u("BEF")), 24);
}

TEST_F(ExamMarksWindowTest, AFailedEmptyingIsToldAndChangesNothing)
{
    TBEF1 &w = open();
    ui::ScriptedInteraction script;
    w.BitBtn1->click();
    unlock(w, script);
    toPupil(u("24/0001"));
    toSubject(40);
    typeMark(w, u("16"));
    Data1->Data.execSql(u("create trigger NoChange before update on Notes"
                          " begin select raise(abort, 'locked'); end"));
    script.answerMessage(ui::Button::Yes);
    script.answerMessage();
    w.EmptyMarks();
    const QStringList told = script.texts(ui::Request::Kind::Message);
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told.last().startsWith(u("تعذر إفراغ نقاط ش.ت.م، لم يتغير شيء."))) << told.last().toStdString();
    EXPECT_EQ(school->count(u("BEF")), 24);
    EXPECT_DOUBLE_EQ(stored(u("24/0001"), "M_BEF").toDouble(), 16);
    EXPECT_TRUE(Data1->BEF.isActive());
}

TEST_F(ExamMarksWindowTest, SearchesAndTheAlphabeticalKey)
{
    TBEF1 &w = open();
    w.Index4->setText(u("24/0001"));
    w.Index4Change();
    EXPECT_TRUE(w.RadioCode->isChecked());
    EXPECT_EQ(Data1->Table1.field(u("Mat")).asString(), u("24/0001"));
    school->database().execSql(u("update Eleves set Nom=:n where Mat='24/0001'"),
                               {{"n", u("أبو بكر")}});
    w.SpeedButton2->click();
    EXPECT_EQ(school->value(u("Notes"), u("Nom"), {{"Mat", u("24/0001")}}).toString(),
              u("أبو بكر علي"));
    EXPECT_TRUE(w.RadioAlpha->isChecked());
    EXPECT_EQ(w.DBGrid2->cellText(0, 0), u("24/0001"));
    w.Index5->setText(u("أح"));
    w.Index5Change();
    EXPECT_EQ(Data1->Table1.field(u("Mat")).asString(), u("24/0002"));
}

// An exam average typed and not yet stored when "ترتيب أبجدي" re-reads the pupils is stored,
// not dropped with the old rows.
TEST_F(ExamMarksWindowTest, TheAlphabeticalKeyKeepsAnAverageBeingTyped)
{
    TBEF1 &w = open();
    ui::ScriptedInteraction script;
    unlock(w, script);
    toPupil(u("24/0002"));
    w.DBGrid2->writeCell(TBEF1::ExamAverageColumn, u("14.5"));
    ASSERT_TRUE(Data1->Table1.isEditing());
    w.SpeedButton2->click();
    EXPECT_DOUBLE_EQ(stored(u("24/0002"), "M_BEF").toDouble(), 14.5);
    EXPECT_FALSE(Data1->Table1.isEditing());
    EXPECT_TRUE(w.RadioAlpha->isChecked());
}

// The marks grid typed into as a user does: a click on the mark cell (the code asked), one
// key at a time. Enter and Tab store the mark, Esc drops it; none leaves the row in edit.
TEST_F(ExamMarksWindowTest, TypedMarksAreStoredByEnterAndTabAndDroppedByEsc)
{
    TBEF1 &w = open();
    ui::ScriptedInteraction script;
    w.BitBtn1->click();
    testsupport::showActive(w.window());
    toPupil(u("24/0001"));
    toSubject(40);
    const int row = Data1->BEF.recNo() - 1;
    answerCode(script, u("7519"));
    testsupport::clickCell(w.DBGrid3, row, TBEF1::MarkColumn);
    // The window system gives the front back after the prompt (offscreen has none).
    testsupport::showActive(w.window());
    ASSERT_TRUE(w.marksEditable());
    struct Case
    {
        Qt::Key key;
        QVariant stored; // the Arabic mark afterwards
        int row;         // the marks grid's line afterwards
    };
    const Case cases[] = {{Qt::Key_Escape, QVariant(), row},
                          {Qt::Key_Return, 12.0, row + 1},
                          {Qt::Key_Tab, 13.0, row + 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        testsupport::clickCell(w.DBGrid3, row, TBEF1::MarkColumn);
        testsupport::type(c.key == Qt::Key_Tab ? u("13") : u("12"));
        ASSERT_NE(qobject_cast<QLineEdit *>(testsupport::focused()), nullptr);
        testsupport::key(c.key);
        EXPECT_EQ(mark(u("24/0001"), 40), c.stored);
        EXPECT_EQ(Data1->BEF.state(), db::State::Browse);
        EXPECT_EQ(w.DBGrid3->currentIndex().row(), c.row);
        EXPECT_EQ(w.DBGrid3->selectedColumn(), int(TBEF1::MarkColumn));
        EXPECT_EQ(testsupport::focused(), w.DBGrid3);
    }
}

// Closed over a refused mark by the window's close: nothing of it stored, nothing left in
// edit, and the command opens the window again, on the stored mark.
TEST_F(ExamMarksWindowTest, AWindowClosedOverARefusedMarkLeavesNothingBehind)
{
    TBEF1 &w = open();
    ui::ScriptedInteraction script;
    w.BitBtn1->click();
    testsupport::showActive(w.window());
    toPupil(u("24/0001"));
    toSubject(40);
    const int row = Data1->BEF.recNo() - 1;
    answerCode(script, u("7519"));
    testsupport::clickCell(w.DBGrid3, row, TBEF1::MarkColumn);
    testsupport::showActive(w.window());
    ASSERT_TRUE(w.marksEditable());
    testsupport::clickCell(w.DBGrid3, row, TBEF1::MarkColumn);
    testsupport::type(u("12"));
    testsupport::key(Qt::Key_Return);
    ASSERT_EQ(mark(u("24/0001"), 40), QVariant(12.0));
    testsupport::clickCell(w.DBGrid3, row, TBEF1::MarkColumn);
    const QString shown = w.DBGrid3->cellText(row, TBEF1::MarkColumn);
    script.answerError();
    testsupport::type(u("25"));
    testsupport::key(Qt::Key_Return);
    ASSERT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);
    ASSERT_NE(w.DBGrid3->refusedEditor(), nullptr);
    w.close();
    EXPECT_EQ(mark(u("24/0001"), 40), QVariant(12.0));
    EXPECT_FALSE(Data1->BEF.isEditing());
    EXPECT_EQ(w.DBGrid3->refusedEditor(), nullptr);

    // The command again: the window in front, on the stored mark, nothing told.
    shell::mainCommands()->run(u("bem02Click"));
    ASSERT_EQ(BEF1, &w);
    EXPECT_TRUE(w.isVisible());
    ASSERT_NE(w.subWindow(), nullptr);
    EXPECT_FALSE(w.subWindow()->isMinimized());
    EXPECT_NE(Data1->BEF.state(), db::State::Edit);
    EXPECT_EQ(w.DBGrid3->refusedEditor(), nullptr);
    if (Data1->Table1.isActive() && Data1->Table1.locate(u("Mat"), u("24/0001"))
        && Data1->BEF.locate(u("Matiere"), 40))
        EXPECT_EQ(w.DBGrid3->cellText(Data1->BEF.recNo() - 1, TBEF1::MarkColumn), shown);
    EXPECT_EQ(mark(u("24/0001"), 40), QVariant(12.0));
    EXPECT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);
}

// A refused mark, then a click on another pupil: the pupils list stays, the refusal is told
// again once, the cursor goes back to the refused text; mended, the mark and the exam average
// are the shown pupil's.
TEST_F(ExamMarksWindowTest, ThePupilsListStaysWhileAMarkIsRefused)
{
    TBEF1 &w = open();
    ui::ScriptedInteraction script;
    w.BitBtn1->click();
    testsupport::showActive(w.window());
    toPupil(u("24/0002"));
    const int otherRow = Data1->Table1.recNo() - 1;
    toPupil(u("24/0001"));
    const int pupilRow = Data1->Table1.recNo() - 1;
    toSubject(40);
    const int row = Data1->BEF.recNo() - 1;
    answerCode(script, u("7519"));
    testsupport::clickCell(w.DBGrid3, row, TBEF1::MarkColumn);
    testsupport::showActive(w.window());
    ASSERT_TRUE(w.marksEditable());
    testsupport::clickCell(w.DBGrid3, row, TBEF1::MarkColumn);
    script.answerError();
    testsupport::type(u("abc"));
    testsupport::key(Qt::Key_Return);
    ASSERT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);

    script.answerError();
    testsupport::clickCell(w.DBGrid2, otherRow, 0);
    testsupport::settle();
    EXPECT_EQ(script.texts(ui::Request::Kind::Error).size(), 2);
    EXPECT_EQ(Data1->Table1.field(u("Mat")).asString(), u("24/0001"));
    EXPECT_EQ(w.DBGrid2->currentIndex().row(), pupilRow);
    // the marks grid and the average box are the highlighted pupil's
    db::Table &marks = Data1->BEF;
    ASSERT_GT(marks.recordCount(), 0);
    for (int r = 0; r < marks.recordCount(); ++r)
        EXPECT_EQ(marks.rowValue(r, marks.fieldIndex(u("Mat"))).toString(), u("24/0001")) << r;
    EXPECT_EQ(w.DBEdit1->text(), Data1->Table1.field(u("M_BEF")).displayText());
    auto *editor = qobject_cast<QLineEdit *>(testsupport::focused());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(w.DBGrid3->isAncestorOf(editor));
    EXPECT_EQ(editor->text(), u("abc"));

    // Mended: the first pupil's mark and average; the other pupil untouched.
    editor->selectAll();
    testsupport::type(u("13"));
    testsupport::key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(mark(u("24/0001"), 40).toDouble(), 13.0);
    EXPECT_TRUE(mark(u("24/0002"), 40).isNull());
    EXPECT_DOUBLE_EQ(stored(u("24/0001"), "M_BEF").toDouble(), 13.0);
    EXPECT_TRUE(stored(u("24/0002"), "M_BEF").isNull());

    // Now the list moves and the marks follow it.
    testsupport::clickCell(w.DBGrid2, otherRow, 0);
    testsupport::settle();
    EXPECT_EQ(Data1->Table1.field(u("Mat")).asString(), u("24/0002"));
    ASSERT_GT(marks.recordCount(), 0);
    EXPECT_EQ(marks.field(u("Mat")).asString(), u("24/0002"));
}

// A coefficient typed on the second subject, then another frame or the window's deactivation
// takes the front: stored on that subject, and back in front the grid is on it again, so that
// the next key typed goes into it, not into the first subject.
TEST_F(ExamMarksWindowTest, BackInFrontTheMarksStayOnTheSubjectTyped)
{
    TBEF1 &w = open();
    ui::ScriptedInteraction script;
    w.BitBtn1->click();
    testsupport::showActive(w.window());
    toPupil(u("24/0001"));
    ASSERT_GE(Data1->BEF.recordCount(), 2);
    const auto subjectOf = [](int row) {
        return Data1->BEF.rowValue(row, Data1->BEF.fieldIndex(u("Matiere"))).toInt();
    };
    const int first = subjectOf(0);
    const int second = subjectOf(1);
    const QVariant firstCoefficient =
        school->value(u("BEF"), u("CoofBef"), {{"Mat", u("24/0001")}, {"Matiere", first}});
    answerCode(script, u("7519"));
    testsupport::clickCell(w.DBGrid3, 1, TBEF1::CoefficientColumn);
    testsupport::showActive(w.window());
    ASSERT_TRUE(w.marksEditable());
    QMdiArea *area = ui::mainWindow()->mdiArea();
    struct Taker
    {
        const char *name;
        std::function<void()> takeFront;
    };
    const Taker takers[] = {
        {"another frame's command",
         [] { shell::mainCommands()->run(u("Fichier06Click")); }},
        {"no frame active", [area] { area->setActiveSubWindow(nullptr); }},
    };
    int typed = 17;
    for (const Taker &taker : takers) {
        SCOPED_TRACE(taker.name);
        // (a click on the current cell of the focused grid opens no editor: the first key does)
        testsupport::clickCell(w.DBGrid3, 1, TBEF1::CoefficientColumn);
        if (qobject_cast<QLineEdit *>(testsupport::focused()))
            testsupport::key(Qt::Key_A, Qt::ControlModifier);
        testsupport::type(QString::number(typed));
        taker.takeFront();
        testsupport::settle();
        ASSERT_NE(ui::Form::front(), &w);
        EXPECT_EQ(school->value(u("BEF"), u("CoofBef"),
                                {{"Mat", u("24/0001")}, {"Matiere", second}}),
                  QVariant(typed));
        area->setActiveSubWindow(w.subWindow());
        testsupport::settle();
        ASSERT_EQ(ui::Form::front(), &w);
        EXPECT_EQ(Data1->Table1.field(u("Mat")).asString(), u("24/0001"));
        EXPECT_EQ(Data1->BEF.field(u("Matiere")).asInteger(), second);
        EXPECT_EQ(w.DBGrid3->currentIndex().row(), 1);
        // The keys go on into the grid he was typing in, on its cell.
        QWidget *focus = testsupport::focused();
        ASSERT_TRUE(focus == w.DBGrid3 || w.DBGrid3->isAncestorOf(focus))
            << (focus ? focus->metaObject()->className() : "no focus");
        EXPECT_EQ(w.DBGrid3->currentIndex().column(), TBEF1::CoefficientColumn);
        if (qobject_cast<QLineEdit *>(focus))
            testsupport::key(Qt::Key_A, Qt::ControlModifier);
        ++typed;
        testsupport::type(QString::number(typed));
        testsupport::key(Qt::Key_Return);
        EXPECT_EQ(school->value(u("BEF"), u("CoofBef"),
                                {{"Mat", u("24/0001")}, {"Matiere", second}}),
                  QVariant(typed));
        EXPECT_EQ(school->value(u("BEF"), u("CoofBef"),
                                {{"Mat", u("24/0001")}, {"Matiere", first}}),
                  firstCoefficient);
        ++typed;
    }
    EXPECT_EQ(script.requests().size(), 1) << "only the code was asked";
}

} // namespace
