/*
 * Drives the make-up window through its real command and checks what it leaves in the database.
 * The fixture stores pupils, averages and grade lines; run() logs in, starts the command and hands
 * the open window to a test body, which clicks, types or calls the handlers. Prompts are answered
 * by a script, so an answer has to be queued before the action that raises its prompt. Window and
 * cursor state is checked inside the body, stored values mostly after it through line() and
 * school->value().
 */
#include "GradesTest.h"

#include "grades/MakeUpOptions.h"
#include "grades/Ratrap1.h"
#include "grades/SC_Diag11.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ScriptedInteraction.h"
#include <QLabel>
#include <QRadioButton>
#include "platform/ui/DbGrid.h"
#include "shell/Main1_commands.h"
#include "tests/support/UserInput.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Pupils of levels 1 to 4 whose stored yearly averages lie around the make-up range. The
// candidate "24/0001" has mathematics (yearly coefficient 4) at 8 in every term and natural
// sciences (1) at 15.50: a yearly average of 9.50.
class MakeUpTest : public GradesTest
{
protected:
    // The base set-up comes first because it provides the school filled here. The averages
    // surround the range 9.00 to 9.99: 9.0 and 9.99 sit on its ends, 8.99 and 10.0 just outside,
    // and the level 4 pupil has 9.5 so that level alone can exclude him.
    void SetUp() override
    {
        GradesTest::SetUp();
        for (int level = 1; level <= 4; ++level) {
            school->addLevel(level, 1);
            school->addClass(level, 1);
        }
        school->addSubject(10, 4);
        school->addSubject(20, 1);
        // The same code is given in the tests that unlock the marks grid; a change here has to be
        // made in their answers too.
        setCode(u("PasseNote"), u("7519"));
        candidate = pupil(u("24/0001"), 1, u("بلقاسم"), 9.5);
        pupil(u("24/0002"), 1, u("أحمد"), 9.0);
        pupil(u("23/0001"), 2, u("جمال"), 9.99);
        pupil(u("24/0003"), 1, u("دليلة"), 10.0);
        pupil(u("22/0001"), 3, u("زهير"), 8.99);
        pupil(u("21/0001"), 4, u("سليم"), 9.5);
        // Only the candidate receives grade lines. With 8 at coefficient 4 and 15.5 at coefficient
        // 1 his average is (32 + 15.5) / 5 = 9.5, which has to agree with the figure passed to
        // pupil() above.
        for (int subject : {10, 20}) {
            const double mark = subject == 10 ? 8 : 15.5;
            // The make-up coefficient CoofR is stored apart from the term coefficients Coof1 to
            // Coof3 and starts equal to them, so a test that needs them to differ changes one
            // itself.
            testsupport::Row marks{{"CoofR", subject == 10 ? 4 : 1}};
            for (int t = 1; t <= 3; ++t) {
                for (const char *kind : {"A", "B", "C"})
                    marks.insert(QString::fromLatin1(kind) + QString::number(t), mark);
                marks.insert(u("Coof") + QString::number(t), subject == 10 ? 4 : 1);
            }
            school->addGradeLine(candidate, subject, marks);
        }
    }

    // Stores the pupil together with a results sheet that sets MA0 only, the average before
    // make-up on which the candidates are chosen. The returned number is the key for later reads.
    QString pupil(const QString &mat, int level, const QString &nom, double average)
    {
        school->addPupil({{"Mat", mat}, {"Niv", level}, {"Nom", nom}, {"Prenom", u("علي")}});
        school->addResultsSheet(mat, {{"MA0", average}});
        return mat;
    }

    // Logs in and runs the make-up command; body drives the window while it is shown.
    int run(const std::function<void(TRatrap1 &, ui::ScriptedInteraction &)> &body)
    {
        // These checks are EXPECT because an ASSERT returns without a value, which a function
        // returning int does not allow.
        EXPECT_EQ(login(), ui::ModalResult::Ok);
        EXPECT_TRUE(shell::isWired(u("Scol10Click")));
        ui::ScriptedInteraction script;
        bool shown = false;
        // Registered before the command runs, since the body has to execute while the window is
        // open. An ASSERT failing in a body leaves that body only; the checks after run() are
        // still made.
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
            shown = true;
            // The cast to a reference throws std::bad_cast if the command opened some other
            // dialog, so a body does not work on the wrong window.
            body(dynamic_cast<TRatrap1 &>(dialog), script);
        });
        shell::mainCommands()->run(u("Scol10Click"));
        // Without this check a command that opens no window would skip the body, and with it the
        // checks inside, unnoticed.
        EXPECT_TRUE(shown);
        return shown ? 1 : 0;
    }

    // Reads the list by moving the window's own cursor and leaves it on the first row. A test that
    // needs a particular candidate has to locate him after this call, and check the current row
    // before it.
    static QStringList candidates(TRatrap1 &w)
    {
        QStringList mats;
        for (w.RATRAPS.first(); !w.RATRAPS.eof(); w.RATRAPS.next())
            mats << w.RATRAPS.field(u("mat")).asString();
        w.RATRAPS.first();
        return mats;
    }

    // Looks the stored line up by pupil and subject, independently of the row the window's cursor
    // is on, so it shows what was really stored rather than what is still being edited.
    QVariant line(int subject, const char *field)
    {
        return school->value(u("Note_Lig"), u(field), {{"Mat", candidate}, {"Matiere", subject}});
    }

    QString candidate;
};

TEST_F(MakeUpTest, CandidatesAreLevelsOneToThreeWithinTheRangeBothEndsIncluded)
{
    // The two level 1 pupils come out as 9.0 then 9.5, although the second has the lower number,
    // and the level 2 pupil follows with 9.99.
    run([&](TRatrap1 &w, ui::ScriptedInteraction &) {
        EXPECT_EQ(w.windowTitle(), u("كشوف نقاط الإستدراك"));
        EXPECT_EQ(w.Edit1->text(), u("9.00"));
        EXPECT_EQ(w.Edit2->text(), u("9.99"));
        // By level, class and average.
        EXPECT_EQ(candidates(w), (QStringList{u("24/0002"), u("24/0001"), u("23/0001")}));
        EXPECT_EQ(w.RATRAPS.field(u("Class")).asString(), u("1.م.1"));
        // The picture name is the pupil number without its slash: 24/0002 becomes 240002.jpg.
        EXPECT_EQ(w.RATRAPS.field(u("Photo2")).asString(), u("240002.jpg"));
        // The pupil cursor follows the candidate.
        w.RATRAPS.next();
        EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), u("24/0001"));
        // The grade lines follow the pupil cursor: the second row is the candidate, and he has one
        // line for each of the two subjects.
        EXPECT_EQ(Data1->Note_Lig.recordCount(), 2);
        // Another range.
        w.Edit1->setText(u("8.5"));
        w.Edit2->setText(u("10"));
        w.SCButton2->click();
        // From 8.5 to 10 the pupils at 8.99 and 10.0 join the three others. The level 4 pupil at
        // 9.5 still stays out, hence five and not six.
        EXPECT_EQ(candidates(w).size(), 5);
    });
    // The pupil cursor is back on the classes.
    EXPECT_EQ(Data1->eleves.masterSource(), &Data1->S_classes);
    EXPECT_EQ(Data1->eleves.indexFieldNames(), u("Niv;NumClass;Nom;PreNom"));
}

TEST_F(MakeUpTest, ABoundThatIsNotANumberIsToldAndLeavesTheListClosed)
{
    run([&](TRatrap1 &w, ui::ScriptedInteraction &script) {
        w.Edit1->setText(u("9,x"));
        // The click reports the bad bound at once, so the answer to the error has to be waiting
        // already.
        script.answerError();
        w.SCButton2->click();
        EXPECT_FALSE(w.RATRAPS.isActive());
        // value(0) gives an empty text when no error was recorded, so the check fails instead of
        // reading outside the list.
        EXPECT_TRUE(script.texts(ui::Request::Kind::Error).value(0).contains(u("9,x")));
        // A correct bound in the same window opens the list again: the failed attempt must not
        // leave the window unusable.
        w.Edit1->setText(u("9"));
        w.SCButton2->click();
        EXPECT_TRUE(w.RATRAPS.isActive());
    });
}

TEST_F(MakeUpTest, AMakeUpMarkTypedBehindTheCodeRecomputesTheLineAndTheSheet)
{
    run([&](TRatrap1 &w, ui::ScriptedInteraction &script) {
        // Both cursors are placed first, as the handlers called below work on the current
        // candidate and his current subject line.
        ASSERT_TRUE(w.RATRAPS.locate(u("mat"), candidate));
        ASSERT_TRUE(Data1->Note_Lig.locate(u("Matiere"), 10));
        EXPECT_FALSE(w.gradesEditable());
        // A wrong code leaves the grid read-only.
        answerCode(script, u("1"));
        // The wrong code raises two things in turn, the prompt and then a message, and each needs
        // its own answer.
        script.answerMessage();
        w.DBGrid1CellClick();
        EXPECT_FALSE(w.gradesEditable());
        answerCode(script, u("7519"));
        w.DBGrid1CellClick();
        ASSERT_TRUE(w.gradesEditable());

        db::Table &lines = Data1->Note_Lig;
        // Out of range: refused as a typed mark is.
        lines.edit();
        EXPECT_THROW(lines.field(u("MR")).setValue(25.0), db::Error);
        lines.field(u("MR")).setValue(12.0);
        EXPECT_TRUE(w.DBGrid1KeyDown(Qt::Key_Return));
        // Browse shows that Enter stored the line and left no edit pending.
        EXPECT_EQ(lines.state(), db::State::Browse);
    });
    // The make-up mark 12 is above the yearly 8, so MA takes it, while MA0 keeps the average from
    // before the make-up.
    EXPECT_EQ(line(10, "MR").toDouble(), 12);
    EXPECT_EQ(line(10, "MA").toDouble(), 12);
    EXPECT_EQ(line(10, "MA0").toDouble(), 8);
    // The sheet: before make-up 9.50, after (4 × 12 + 15.5) / 5.
    EXPECT_NEAR(school->value(u("Notes"), u("MA0"), {{"Mat", candidate}}).toDouble(), 9.5, 1e-9);
    EXPECT_NEAR(school->value(u("Notes"), u("MA"), {{"Mat", candidate}}).toDouble(), 12.7, 1e-9);
}

TEST_F(MakeUpTest, AMakeUpMarkBelowTheYearlyAverageLeavesIt)
{
    run([&](TRatrap1 &w, ui::ScriptedInteraction &script) {
        ASSERT_TRUE(w.RATRAPS.locate(u("mat"), candidate));
        ASSERT_TRUE(Data1->Note_Lig.locate(u("Matiere"), 10));
        answerCode(script, u("7519"));
        w.DBGrid1CellClick();
        Data1->Note_Lig.edit();
        // 5 is below the yearly average of 8, so the better figure stands: the subject remains at
        // 8 and the sheet at 9.5. Here the line is left with Tab, where the previous test uses
        // Enter.
        Data1->Note_Lig.field(u("MR")).setValue(5.0);
        w.DBGrid1KeyDown(Qt::Key_Tab);
    });
    EXPECT_EQ(line(10, "MA").toDouble(), 8);
    EXPECT_NEAR(school->value(u("Notes"), u("MA"), {{"Mat", candidate}}).toDouble(), 9.5, 1e-9);
}

TEST_F(MakeUpTest, TheCoefficientsButtonCopiesTheSecondTermCoefficients)
{
    // Only Coof2 is set to 3 while Coof1 and Coof3 remain 4, so a 3 found in CoofR afterwards can
    // come from the second term alone.
    school->database().execSql(u("update Note_Lig set CoofR=null, Coof2=3 where Matiere=10"));
    run([&](TRatrap1 &w, ui::ScriptedInteraction &script) {
        answerCode(script, u("7519"));
        w.Button1->click();
        // The window stands on 24/0002, who has no grade lines. The lines checked below belong to
        // 24/0001, so the button has to reach beyond the selected candidate.
        EXPECT_EQ(w.RATRAPS.field(u("mat")).asString(), u("24/0002"));
    });
    EXPECT_EQ(line(10, "CoofR").toInt(), 3);
    EXPECT_EQ(line(20, "CoofR").toInt(), 1);
}

TEST_F(MakeUpTest, LinesUnderTenAreRedExceptPhysicalEducationOfAnExemptPupil)
{
    struct Case
    {
        double average;
        int subject;
        const char *exempt;
        bool red;
    };
    // The limit is strict: 9.99 is red and 10 is not. The exemption counts for subject 100 alone,
    // so an exempt pupil at 8 in subject 10 stays red, and an empty exemption text counts as not
    // exempt.
    const Case cases[] = {{9.99, 10, "لا", true},   {10, 10, "لا", false},
                          {8, 100, "نعم", false},   {8, 100, "لا", true},
                          {8, 10, "نعم", true},     {0, 20, "", true}};
    for (const Case &c : cases) {
        EXPECT_EQ(grades::makeUpLineInRed(c.average, c.subject, u(c.exempt)), c.red)
            << c.average << " " << c.subject;
    }
}

TEST_F(MakeUpTest, TheCandidatesListAndTheSummonsesPrint)
{
    // The replacement answers in place of the print dialog with a fixed date and true, and the
    // summons then comes out for the located candidate alone. It is set on the class, not on one
    // window, so it has to be in place before run() and taken away after it.
    TRatrap1::setPrintOptions([](QWidget *, const QString &caption) {
        EXPECT_EQ(caption, u("تاريخ الإستدعاء"));
        return std::optional<TRatrap1::PrintChoice>({QDate(2025, 7, 2), true});
    });
    run([&](TRatrap1 &w, ui::ScriptedInteraction &script) {
        script.answerPreview();
        w.SCButton4->click();
        const QStringList list = script.requests().last().pages.value(0);
        // Joining the cells with a bar lets one search check a whole printed row: place, number,
        // name, class and average next to each other and in that order.
        const QString text = list.join(u("|"));
        EXPECT_TRUE(text.contains(u("قائمة التلاميذ المستدركين"))) << text.toStdString();
        EXPECT_TRUE(text.contains(u("1|24/0002|أحمد   علي|1.م.1|9.00"))) << text.toStdString();
        EXPECT_TRUE(text.contains(u("3|23/0001|جمال   علي|2.م.1|9.99"))) << text.toStdString();

        // The candidate's summons: his subjects under 10 only, in both copies.
        ASSERT_TRUE(w.RATRAPS.locate(u("mat"), candidate));
        script.answerPreview();
        w.SCButton5->click();
        const QList<QStringList> pages = script.requests().last().pages;
        // One candidate gives one page, and the title, date and name are each counted twice
        // because both copies are on it.
        ASSERT_EQ(pages.size(), 1);
        const QString summons = pages[0].join(u("|"));
        EXPECT_EQ(summons.count(u("إستــــــــدعــــــــــــــاء")), 2) << summons.toStdString();
        EXPECT_EQ(summons.count(u("02/07/2025")), 2) << summons.toStdString();
        EXPECT_EQ(summons.count(u("بلقاسم   علي")), 2);
        // Mathematics at 8 is printed, and natural sciences at 15.5 must be missing from both
        // copies.
        EXPECT_TRUE(summons.contains(u("رياضيات"))) << summons.toStdString();
        EXPECT_FALSE(summons.contains(u("علوم"))) << summons.toStdString();
        // Back on the candidate, every line shown again.
        EXPECT_EQ(w.RATRAPS.field(u("mat")).asString(), candidate);
        EXPECT_EQ(candidates(w).size(), 3);
        EXPECT_TRUE(Data1->Note_Lig.filter().isEmpty());
    });
    // Outside the body on purpose: an ASSERT failing in there returns to run(), and this line
    // still removes the replacement for the tests that follow.
    TRatrap1::setPrintOptions(nullptr);
    EXPECT_EQ(line(10, "MA0").toDouble(), 8);
}

TEST_F(MakeUpTest, ThePrintOptionsAskTheExamDateForAllOrOne)
{
    // The program gives the window its print options: the summonses and statements are offered.
    run([](TRatrap1 &w, ui::ScriptedInteraction &) {
        EXPECT_TRUE(w.SCButton5->isEnabled());
        EXPECT_TRUE(w.SCButton3->isEnabled());
    });
    // The dialog is called directly from here on, without the make-up window, so it needs a script
    // of its own.
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok, [](QDialog &d) {
        auto &dialog = static_cast<TSC_Diag11 &>(d);
        EXPECT_EQ(dialog.Label1->text(), u("تاريخ الإستدعاء"));
        EXPECT_EQ(dialog.Classe->text(), u("الكل"));
        // The choice Classe, labelled as all, gives onePupil false; Eleve, checked in the next
        // call, gives true.
        dialog.Classe->setChecked(true);
        dialog.DateTimePicker1->setDate(QDate(2025, 7, 3));
    });
    auto all = grades::askMakeUpPrintOptions(nullptr, u("تاريخ الإستدعاء"));
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->date, QDate(2025, 7, 3));
    EXPECT_FALSE(all->onePupil);

    script.answerModal(ui::ModalResult::Ok, [](QDialog &d) {
        static_cast<TSC_Diag11 &>(d).Eleve->setChecked(true);
    });
    auto one = grades::askMakeUpPrintOptions(nullptr, u("تاريخ الإستدعاء"));
    ASSERT_TRUE(one.has_value());
    EXPECT_TRUE(one->onePupil);

    // The statements keep the dialog's own date caption.
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
        EXPECT_EQ(static_cast<TSC_Diag11 &>(d).Label1->text(), u("تاريخ الطباعة"));
    });
    // An empty caption leaves the label as the dialog has it, and Cancel returns no choice at all
    // rather than a default date.
    EXPECT_FALSE(grades::askMakeUpPrintOptions(nullptr, QString()).has_value());
}

TEST_F(MakeUpTest, EnterInTheCandidateGridClosesTheWindow)
{
    run([&](TRatrap1 &w, ui::ScriptedInteraction &) {
        // sendEvent delivers at once and does not take the event over, so it can live on the
        // stack.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w.DBGrid2, &enter);
        EXPECT_EQ(w.modalResult(), ui::ModalResult::Ok);
    });
}

// The make-up marks typed as a user does: the candidate and the subject line clicked, the
// grade code given, then one key at a time: the code keeps the clicked candidate and line.
TEST_F(MakeUpTest, AMarkTypedAfterTheCodeGoesToTheClickedLine)
{
    run([&](TRatrap1 &w, ui::ScriptedInteraction &script) {
        testsupport::showActive(&w);
        // Rows count from zero: row 1 is the second candidate in the order by level, class and
        // average, which is 24/0001.
        testsupport::clickCell(w.DBGrid2, 1, 0);
        ASSERT_EQ(w.RATRAPS.field(u("mat")).asString(), candidate);
        answerCode(script, u("7519"));
        // Column 3 holds the make-up mark. This click raises the code prompt, so the answer is
        // queued on the line before.
        testsupport::clickCell(w.DBGrid1, 1, 3);
        // The window system gives the front back after the prompt (offscreen has none).
        testsupport::showActive(&w);
        EXPECT_EQ(w.RATRAPS.field(u("mat")).asString(), candidate);
        EXPECT_EQ(w.DBGrid1->currentIndex().row(), 1);
        EXPECT_EQ(w.DBGrid1->selectedColumn(), 3);
        EXPECT_EQ(testsupport::focused(), w.DBGrid1);
        // The subject is read from the current row, so the test does not depend on the order in
        // which the grid shows the two lines.
        const int subject = int(Data1->Note_Lig.field(u("Matiere")).asInteger());
        testsupport::type(u("12"));
        testsupport::key(Qt::Key_Return);
        EXPECT_DOUBLE_EQ(line(subject, "MR").toDouble(), 12.0);
        // The other subject must still have no mark: this catches a prompt that moves the cursor
        // and sends the typed mark to a neighbouring line.
        EXPECT_TRUE(line(subject == 10 ? 20 : 10, "MR").isNull());
        EXPECT_EQ(Data1->Note_Lig.state(), db::State::Browse);
        EXPECT_EQ(w.DBGrid1->currentIndex().row(), 1);
        EXPECT_EQ(testsupport::focused(), w.DBGrid1);
    });
}

// Closed over a refused make-up mark, by its button or by the window's own close: the program
// goes on, the stored mark stays, the pupil cursor is given back, and the next command opens
// the window on the stored mark.
TEST_F(MakeUpTest, AWindowClosedOverARefusedMarkLeavesNothingBehind)
{
    // Both lines start with a stored 11, so a refused 25 that got through, or a mark that was
    // cleared, would show on either of them.
    school->database().execSql(u("update Note_Lig set MR=11 where Mat=:m"), {{"m", candidate}});
    for (bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "button" : "window");
        QString shown;
        run([&](TRatrap1 &w, ui::ScriptedInteraction &script) {
            testsupport::showActive(&w);
            testsupport::clickCell(w.DBGrid2, 1, 0);
            ASSERT_EQ(w.RATRAPS.field(u("mat")).asString(), candidate);
            answerCode(script, u("7519"));
            testsupport::clickCell(w.DBGrid1, 1, 3);
            testsupport::showActive(&w);
            ASSERT_EQ(w.DBGrid1->selectedColumn(), 3);
            shown = w.DBGrid1->cellText(1, 3);
            // The text is compared after the window is reopened, and two empty texts would agree
            // without proving anything.
            ASSERT_FALSE(shown.isEmpty());
            script.answerError();
            testsupport::type(u("25"));
            testsupport::key(Qt::Key_Return);
            ASSERT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);
            // The refused text is still in its editor here, which is the state the window has to
            // be closed from.
            ASSERT_NE(w.DBGrid1->refusedEditor(), nullptr);
            if (byButton)
                testsupport::click(w.SCButton1);
            else
                w.close();
            EXPECT_FALSE(w.isVisible());
            // Still one error: closing must drop the refused mark, not try to store it a second
            // time.
            EXPECT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);
        });
        for (int subject : {10, 20})
            EXPECT_DOUBLE_EQ(line(subject, "MR").toDouble(), 11.0) << subject;
        EXPECT_FALSE(Data1->Note_Lig.isEditing());
        EXPECT_EQ(Data1->eleves.masterSource(), &Data1->S_classes);
        // A second window is opened on the same data to show that neither an open edit nor the
        // refused text survived the first.
        run([&](TRatrap1 &w, ui::ScriptedInteraction &) {
            testsupport::showActive(&w);
            testsupport::clickCell(w.DBGrid2, 1, 0);
            EXPECT_EQ(Data1->Note_Lig.state(), db::State::Browse);
            EXPECT_EQ(w.DBGrid1->cellText(1, 3), shown);
        });
    }
}

// A run of make-up marks typed with Enter lands on successive lines: Enter stores the line
// and goes on to the next subject, keeping the column; on the last line it stays there.
TEST_F(MakeUpTest, MarksTypedWithEnterFillSuccessiveLines)
{
    run([&](TRatrap1 &w, ui::ScriptedInteraction &script) {
        testsupport::showActive(&w);
        testsupport::clickCell(w.DBGrid2, 1, 0);
        ASSERT_EQ(w.RATRAPS.field(u("mat")).asString(), candidate);
        answerCode(script, u("7519"));
        testsupport::clickCell(w.DBGrid1, 0, 3);
        testsupport::showActive(&w);
        ASSERT_EQ(w.DBGrid1->currentIndex().row(), 0);
        const int first = int(Data1->Note_Lig.field(u("Matiere")).asInteger());
        // The fixture has two subjects, so the second line is whichever one the first is not. The
        // marks 10 and 10.5 differ so that swapped lines would be noticed.
        const int second = first == 10 ? 20 : 10;
        testsupport::type(u("10"));
        testsupport::key(Qt::Key_Return);
        EXPECT_EQ(w.DBGrid1->currentIndex().row(), 1);
        EXPECT_EQ(w.DBGrid1->selectedColumn(), 3);
        EXPECT_EQ(testsupport::focused(), w.DBGrid1);
        testsupport::type(u("10.5"));
        testsupport::key(Qt::Key_Return);
        EXPECT_DOUBLE_EQ(line(first, "MR").toDouble(), 10.0);
        EXPECT_DOUBLE_EQ(line(second, "MR").toDouble(), 10.5);
        // Row 1 is the last of the two lines, so Enter has stored the mark but has nowhere further
        // to go.
        EXPECT_EQ(w.DBGrid1->currentIndex().row(), 1);
        EXPECT_EQ(Data1->Note_Lig.state(), db::State::Browse);
    });
}

// Esc in the marks grid: a mark being typed is stored first, the window staying open; with
// nothing typed, Esc closes the window as its "(Esc)" button does.
TEST_F(MakeUpTest, EscInTheMarksGridStoresTheTypedMarkThenClosesTheWindow)
{
    run([&](TRatrap1 &w, ui::ScriptedInteraction &script) {
        testsupport::showActive(&w);
        testsupport::clickCell(w.DBGrid2, 1, 0);
        ASSERT_EQ(w.RATRAPS.field(u("mat")).asString(), candidate);
        answerCode(script, u("7519"));
        testsupport::clickCell(w.DBGrid1, 1, 3);
        testsupport::showActive(&w);
        ASSERT_EQ(testsupport::focused(), w.DBGrid1);
        const int subject = int(Data1->Note_Lig.field(u("Matiere")).asInteger());
        testsupport::type(u("13"));
        testsupport::key(Qt::Key_Escape);
        EXPECT_DOUBLE_EQ(line(subject, "MR").toDouble(), 13.0);
        EXPECT_TRUE(w.isVisible());
        // The focus has to return from the closed cell editor to the grid, or the second Esc would
        // not reach it.
        EXPECT_EQ(testsupport::focused(), w.DBGrid1);
        testsupport::key(Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.modalResult(), ui::ModalResult::Cancel);
    });
}

} // namespace
