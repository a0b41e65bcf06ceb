#include "PupilsTest.h"

#include "grades/Commands.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/MainWindow.h"
#include "pupils/AbsEleve1.h"
#include "pupils/Rech1.h"
#include "pupils/eleve1.h"
#include "shell/Main1_commands.h"
#include "tests/support/OtherStation.h"
#include "tests/support/UserInput.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractItemView>
#include <QTabWidget>

namespace {

class PupilFileTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        for (int niv = 1; niv <= 4; ++niv) {
            school->addLevel(niv, 2);
            school->addClass(niv, 1);
            school->addClass(niv, 2);
        }
    }

    void pupil(const QString &mat, int niv, int numClass, int num, int ordre,
               const testsupport::Row &more = {})
    {
        testsupport::Row row{{"Mat", mat}, {"Niv", niv},   {"NumClass", numClass},
                             {"Num", num}, {"Ordre", ordre}};
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        school->addPupil(row);
    }

    // Logs in and opens the pupil file from its menu command.
    Televe1 &open()
    {
        EXPECT_EQ(login(), ui::ModalResult::Ok);
        shell::mainCommands()->run(u("Fichier06Click"));
        EXPECT_TRUE(shell::isWired(u("Fichier06Click")));
        EXPECT_NE(eleve1, nullptr);
        return *eleve1;
    }

    // The same, the main window shown and active first, as the user finds it.
    Televe1 &openShown()
    {
        EXPECT_EQ(login(), ui::ModalResult::Ok);
        testsupport::showActive(main.get());
        shell::mainCommands()->run(u("Fichier06Click"));
        testsupport::settle();
        EXPECT_NE(eleve1, nullptr);
        return *eleve1;
    }

    void atClass(int niv, int numClass)
    {
        ASSERT_TRUE(Data1->Divs.locate(u("Niv"), niv));
        ASSERT_TRUE(Data1->classes.locate(u("Niv;NumClass"), QVariantList{niv, numClass}));
    }

    QString mat() { return Data1->eleves.field(u("Mat")).asString(); }

    // Types into a box as a user does: a click, its text selected, the new text.
    static void retype(QWidget *box, const QString &text)
    {
        testsupport::click(box);
        testsupport::key(Qt::Key_A, Qt::ControlModifier);
        testsupport::type(text);
    }

    // A new surname, then a birth date the box refuses, told once as Tab leaves it.
    static QLineEdit *typeNameAndRefusedDate(Televe1 &w)
    {
        auto *name = w.findChild<QLineEdit *>(u("Nom"));
        auto *date = w.findChild<QLineEdit *>(u("Dtness"));
        EXPECT_TRUE(name && date);
        if (!name || !date)
            return nullptr;
        retype(name, u("بلقاسم"));
        retype(date, u("31022012"));
        ui::ScriptedInteraction script;
        script.answerError();
        testsupport::key(Qt::Key_Tab);
        EXPECT_EQ(script.remaining(), 0);
        return date;
    }
};

TEST_F(PupilFileTest, TheCommandShowsTheDataPageOnTheCurrentPupilInNameOrder)
{
    pupil(u("24/0001"), 1, 1, 1, 1, {{"Nom", u("يحيى")}});
    pupil(u("24/0002"), 1, 1, 2, 2, {{"Nom", u("بلقاسم")}});
    pupil(u("22/0001"), 3, 2, 1, 3, {{"Nom", u("سعيد")}});
    Televe1 &w = open();
    EXPECT_EQ(w.PageControl1->currentIndex(), 4);
    EXPECT_EQ(Data1->eleves.indexFieldNames(), u("Niv;NumClass;Nom;Prenom"));
    EXPECT_TRUE(w.KEY1->isChecked());
    EXPECT_TRUE(w.Button1->isDown());
    EXPECT_EQ(w.TOTALlabel->text(), u("2"));
    // Another class: the count follows.
    atClass(3, 2);
    EXPECT_EQ(w.TOTALlabel->text(), u("1"));
    // The side bar switches the pages.
    w.sb13->click();
    EXPECT_EQ(w.PageControl1->currentIndex(), 1);
    w.Button1->click();
    EXPECT_EQ(w.PageControl1->currentIndex(), 4);
}

TEST_F(PupilFileTest, ANewPupilTakesTheNextCodeAndRegisterNumberOfHisLevel)
{
    // Level 1 highest running number 41; register numbers over all levels up to 70.
    pupil(u("24/0041"), 1, 2, 41, 12);
    pupil(u("24/0007"), 1, 1, 7, 70);
    pupil(u("21/0041"), 4, 1, 41, 5);
    pupil(u("22/0003"), 3, 1, 3, 30, {{"Groupe", 100}});
    // Level 2 is empty, and its first code is held by a departure.
    school->insert(u("Sorties"), {{"Mat", u("23/0001")}, {"Niv", 2}, {"NumClass", 1}});
    Televe1 &w = open();
    struct Case
    {
        int niv;
        int numClass;
        int num;
        int ordre;
        const char *code;
    };
    const Case cases[] = {
        {1, 1, 42, 71, "24/0042"},
        {4, 2, 42, 71, "21/0042"},
        {2, 1, 2, 71, "23/0002"},
        // the hidden group counts for the running number, not for the register number
        {3, 1, 4, 71, "22/0004"},
    };
    for (const Case &c : cases) {
        atClass(c.niv, c.numClass);
        w.Btn6->click();
        db::Table &e = Data1->eleves;
        ASSERT_EQ(e.state(), db::State::Insert) << c.code;
        EXPECT_EQ(e.field(u("Niv")).asInteger(), c.niv);
        EXPECT_EQ(e.field(u("NumClass")).asInteger(), c.numClass);
        EXPECT_EQ(e.field(u("Num")).asInteger(), c.num) << c.code;
        EXPECT_EQ(e.field(u("Ordre")).asInteger(), c.ordre) << c.code;
        EXPECT_EQ(mat(), u(c.code));
        // While a pupil is entered only record and cancel are enabled.
        EXPECT_TRUE(w.Btn4->isEnabled());
        EXPECT_FALSE(w.Btn6->isEnabled());
        EXPECT_FALSE(w.DBGrid1->isEnabled());
        w.Btn5->click();
        EXPECT_EQ(e.state(), db::State::Browse);
        EXPECT_TRUE(w.Btn6->isEnabled());
        EXPECT_FALSE(w.Btn4->isEnabled());
    }

    // Recorded: the pupil is kept under his code, the window on him, in the order chosen.
    w.KEY2->click();
    atClass(1, 1);
    w.Btn6->click();
    Data1->eleves.field(u("Nom")).setAsString(u("عمراني"));
    w.Btn4->click();
    EXPECT_EQ(school->value(u("Eleves"), u("Ordre"), {{"Mat", u("24/0042")}}).toInt(), 71);
    EXPECT_EQ(mat(), u("24/0042"));
    EXPECT_EQ(Data1->eleves.indexFieldNames(), u("Niv;NumClass;Ordre"));
    EXPECT_EQ(w.TOTALlabel->text(), u("2"));
    // A new pupil starts with the record's defaults.
    w.Btn6->click();
    db::Table &e = Data1->eleves;
    const std::pair<const char *, QVariant> defaults[] = {
        {"Sex", u("ذكر")},     {"Natio", u("جزائرية")}, {"Ness", u("D")},
        {"Sys", 1},            {"Note5", 19},           {"Pauvre", u("لا")},
        {"VieParents", u("نعم")}, {"Disponse", u("لا")},  {"DernierEts", 0}};
    for (const auto &[field, value] : defaults)
        EXPECT_EQ(e.field(u(field)).value().toString(), value.toString()) << field;
    EXPECT_EQ(e.field(u("DateEntree")).asDate(), QDate(2024, 9, 1));
    // The full birth date is typed, not the year.
    EXPECT_TRUE(w.Dtness->isEnabled());
    EXPECT_FALSE(w.AnnNess->isEnabled());
    w.Btn5->click();

    // The next one of the level goes after him.
    w.Btn6->click();
    EXPECT_EQ(mat(), u("24/0043"));
    EXPECT_EQ(Data1->eleves.field(u("Ordre")).asInteger(), 72);
    w.Btn5->click();
}

TEST_F(PupilFileTest, ANewPupilOfAnotherLevelGetsNoCode)
{
    school->addLevel(5, 1);
    school->addClass(5, 1);
    pupil(u("24/0001"), 1, 1, 1, 1);
    Televe1 &w = open();
    atClass(5, 1);
    w.Btn6->click();
    EXPECT_EQ(Data1->eleves.state(), db::State::Insert);
    EXPECT_TRUE(mat().isEmpty());
    EXPECT_EQ(Data1->eleves.field(u("Num")).asInteger(), 1);
    w.Btn5->click();
}

TEST_F(PupilFileTest, AChangeOfClassMovesHisRows)
{
    pupil(u("24/0001"), 1, 1, 1, 1);
    school->addSubject(10, 4);
    school->addGradeLine(u("24/0001"), 10, {{"A1", 12}});
    school->addResultsSheet(u("24/0001"));
    school->addAbsence(u("24/0001"));
    Televe1 &w = open();
    atClass(1, 1);
    ASSERT_EQ(mat(), u("24/0001"));
    Data1->eleves.field(u("NumClass")).setValue(2);
    w.Btn4->click();
    EXPECT_EQ(school->value(u("Eleves"), u("NumClass"), {{"Mat", u("24/0001")}}).toInt(), 2);
    EXPECT_EQ(school->value(u("Note_Lig"), u("NumClass"), {{"Mat", u("24/0001")}}).toInt(), 2);
    EXPECT_EQ(school->value(u("Notes"), u("NumClass"), {{"Mat", u("24/0001")}}).toInt(), 2);
    // The window follows him into his new class.
    EXPECT_EQ(Data1->classes.field(u("Numclass")).asInteger(), 2);
    EXPECT_EQ(mat(), u("24/0001"));
    EXPECT_EQ(w.TOTALlabel->text(), u("1"));
}

// A renamed pupil is stored under his new name in his results sheet and grade lines, which the
// lists by name and the grade-entry grid read; so too when the same save moves him.
TEST_F(PupilFileTest, ARenamedPupilKeepsHisNameInHisSheetAndGradeLines)
{
    struct Case
    {
        const char *mat;
        const char *typed;
        int numClass;
    };
    const Case cases[] = {{"24/0001", "بلخيري", 1}, {"24/0002", "عبد الرحمان بن عبد القادر", 2}};
    for (const Case &c : cases) {
        pupil(u(c.mat), 1, 1, 1, 1, {{"Nom", u("بلخير")}, {"Prenom", u("علي")}});
        school->addGradeLine(u(c.mat), 10, {{"A1", 12}, {"Enom", u("بلخير")},
                                            {"Eprenom", u("علي")}});
        school->addResultsSheet(u(c.mat), {{"Nom", u("بلخير علي")}});
    }
    school->addSubject(10, 4);
    Televe1 &w = openShown();
    atClass(1, 1);
    auto *name = w.findChild<QLineEdit *>(u("Nom"));
    ASSERT_NE(name, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mat);
        ASSERT_TRUE(Data1->eleves.locate(u("Mat"), u(c.mat)));
        retype(name, u(c.typed));
        if (c.numClass != 1)
            Data1->eleves.field(u("NumClass")).setValue(c.numClass);
        testsupport::click(w.Btn4);
        const testsupport::Row pupil{{"Mat", u(c.mat)}};
        EXPECT_EQ(school->value(u("Eleves"), u("Nom"), pupil).toString(), u(c.typed));
        EXPECT_EQ(school->value(u("Note_Lig"), u("Enom"), pupil).toString(), u(c.typed));
        EXPECT_EQ(school->value(u("Note_Lig"), u("Eprenom"), pupil).toString(), u("علي"));
        // The sheet's name field holds 20 characters.
        EXPECT_EQ(school->value(u("Notes"), u("Nom"), pupil).toString(),
                  (u(c.typed) + u(" علي")).left(20));
        EXPECT_EQ(school->value(u("Notes"), u("NumClass"), pupil).toInt(), c.numClass);
        EXPECT_EQ(school->value(u("Note_Lig"), u("NumClass"), pupil).toInt(), c.numClass);
        atClass(1, 1);
    }
}

TEST_F(PupilFileTest, RecordingAnExemptPupilEmptiesHisPhysicalEducationMarks)
{
    pupil(u("24/0001"), 1, 1, 1, 1);
    school->addSubject(100, 1);
    school->addSubject(10, 4);
    school->addGradeLine(u("24/0001"), 100, {{"A1", 12}, {"B2", 8}, {"C3", 15}});
    school->addGradeLine(u("24/0001"), 10, {{"A1", 11}});
    school->addResultsSheet(u("24/0001"));
    Televe1 &w = open();
    atClass(1, 1);
    Data1->eleves.field(u("Disponse")).setAsString(u("نعم"));
    w.Btn4->click();
    const testsupport::Row pe{{"Mat", u("24/0001")}, {"Matiere", 100}};
    for (const char *f : {"A1", "B2", "C3", "Coof1", "Coof2", "Coof3"})
        EXPECT_TRUE(school->value(u("Note_Lig"), u(f), pe).isNull()) << f;
    for (const char *f : {"N_Obs1", "N_Obs2", "N_Obs3"})
        EXPECT_EQ(school->value(u("Note_Lig"), u(f), pe).toInt(), 101) << f;
    // Another subject keeps its marks.
    EXPECT_EQ(school->value(u("Note_Lig"), u("A1"), {{"Matiere", 10}}).toDouble(), 11);
    // The head counts are recounted: one exempt boy in 1.م.1.
    EXPECT_EQ(school->value(u("Classes"), u("DG"), {{"Niv", 1}, {"NumClass", 1}}).toInt(), 1);
}

// Recording a pupil made exempt stores him and his emptied physical-education line together:
// when the line cannot be stored, neither is, the user is told why, and the pupil is still in
// edit with what was typed, to try again.
TEST_F(PupilFileTest, AnExemptPupilIsStoredWithHisLineOrNotAtAll)
{
    pupil(u("24/0001"), 1, 1, 1, 1);
    school->addSubject(100, 1);
    school->addGradeLine(u("24/0001"), 100, {{"A1", 12}});
    school->addResultsSheet(u("24/0001"));
    school->database().execSql(
        u("CREATE TRIGGER refuse_exempt BEFORE UPDATE ON Note_Lig BEGIN "
          "SELECT RAISE(ABORT, 'disk full'); END"));
    Televe1 &w = openShown();
    atClass(1, 1);
    retype(w.Nom, u("بلقاسم"));
    Data1->eleves.field(u("Disponse")).setAsString(u("نعم"));
    ui::ScriptedInteraction script;
    script.answerError();
    testsupport::click(w.Btn4);
    EXPECT_EQ(script.remaining(), 0) << "the failure was not told";
    const testsupport::Row him{{"Mat", u("24/0001")}};
    EXPECT_NE(school->value(u("Eleves"), u("Nom"), him).toString(), u("بلقاسم"))
        << "the pupil stored without his line";
    EXPECT_NE(school->value(u("Eleves"), u("Disponse"), him).toString(), u("نعم"));
    EXPECT_EQ(school->value(u("Note_Lig"), u("A1"), {{"Matiere", 100}}).toDouble(), 12);
    EXPECT_EQ(Data1->eleves.state(), db::State::Edit);
    EXPECT_EQ(w.Nom->text(), u("بلقاسم"));
    EXPECT_EQ(mat(), u("24/0001"));

    // the line storable again, the same save stores both
    school->database().execSql(u("DROP TRIGGER refuse_exempt"));
    testsupport::click(w.Btn4);
    EXPECT_EQ(school->value(u("Eleves"), u("Nom"), him).toString(), u("بلقاسم"));
    EXPECT_TRUE(school->value(u("Note_Lig"), u("A1"), {{"Matiere", 100}}).isNull());
    EXPECT_FALSE(Data1->eleves.isEditing());
}

TEST_F(PupilFileTest, DeletionRemovesHisRowsAndPhotoOrIsRefused)
{
    pupil(u("24/0001"), 1, 1, 1, 1);
    pupil(u("24/0002"), 1, 1, 2, 2);
    pupil(u("24/0003"), 1, 1, 3, 3);
    school->addSubject(10, 4);
    for (const char *m : {"24/0001", "24/0002"}) {
        school->addGradeLine(u(m), 10);
        school->addResultsSheet(u(m));
        school->insert(u("BEF"), {{"Mat", u(m)}, {"Matiere", 10}});
        school->insert(u("Sante"), {{"Mat", u(m)}, {"Niv", 1}});
        school->insert(u("Diciplin"), {{"Mat", u(m)}, {"Niv", 1}});
        school->insert(u("Cycles"), {{"Mat", u(m)}, {"Niv", 4}, {"Trim", 1}});
        school->insert(u("Cycles3"), {{"Mat", u(m)}});
        school->insert(u("ANotes"), {{"Mat", u(m)}});
    }
    // He is the class's delegate and first deputy; the second deputy stays.
    school->database().execSql(u("UPDATE Classes SET Chef = '24/0001', Adjoin = '24/0001',"
                                 " Adjoin2 = '24/0002' WHERE Niv = 1 AND NumClass = 1"));
    // The third has an absence.
    school->addAbsence(u("24/0003"));
    school->workDir().writeFile(u("PHOTOS/ELEVES/240001.Jpg"), "jpeg");
    school->workDir().writeFile(u("PHOTOS/ELEVES/240002.Jpg"), "jpeg");
    Televe1 &w = open();
    atClass(1, 1);

    // No: nothing changes.
    ASSERT_TRUE(Data1->eleves.locate(u("Mat"), u("24/0001")));
    {
        ui::ScriptedInteraction script;
        script.answerMessage(ui::Button::No);
        w.B3->click();
        ASSERT_EQ(script.requests().size(), 1);
        EXPECT_EQ(script.requests()[0].text,
                  u("هل تريد فعللا حذف التلميذ رقم  \"24/0001\"  "));
    }
    EXPECT_EQ(school->count(u("Eleves")), 3);

    // Yes: his rows of every table and his photo go; the others' stay.
    {
        ui::ScriptedInteraction script;
        script.answerMessage(ui::Button::Yes);
        w.B3->click();
    }
    const testsupport::Row him{{"Mat", u("24/0001")}};
    for (const char *table :
         {"Eleves", "Notes", "Note_Lig", "BEF", "Sante", "Diciplin", "Cycles", "Cycles3"}) {
        EXPECT_EQ(school->count(u(table), him), 0) << table;
        EXPECT_EQ(school->count(u(table), {{"Mat", u("24/0002")}}), 1) << table;
    }
    // The archive of pupils who left keeps him; no class names him any more.
    EXPECT_EQ(school->count(u("ANotes"), him), 1);
    const testsupport::Row classOne{{"Niv", 1}, {"NumClass", 1}};
    EXPECT_TRUE(school->value(u("Classes"), u("Chef"), classOne).isNull());
    EXPECT_TRUE(school->value(u("Classes"), u("Adjoin"), classOne).isNull());
    EXPECT_EQ(school->value(u("Classes"), u("Adjoin2"), classOne).toString(), u("24/0002"));
    EXPECT_FALSE(QFile::exists(school->workDir().filePath(u("PHOTOS/ELEVES/240001.Jpg"))));
    EXPECT_TRUE(QFile::exists(school->workDir().filePath(u("PHOTOS/ELEVES/240002.Jpg"))));
    EXPECT_EQ(w.TOTALlabel->text(), u("2"));

    // A pupil with an absence leaves through a departure document.
    ASSERT_TRUE(Data1->eleves.locate(u("Mat"), u("24/0003")));
    {
        ui::ScriptedInteraction script;
        script.answerMessage(ui::Button::Yes).answerMessage();
        w.B3->click();
        EXPECT_EQ(script.texts().last(), u("لحذف هذا التلميذ(ة) يجب إستعمال وثيقة خروج"));
    }
    EXPECT_EQ(school->count(u("Eleves"), {{"Mat", u("24/0003")}}), 1);
    EXPECT_EQ(school->count(u("Abs")), 1);
}

TEST_F(PupilFileTest, APupilWithATermAverageCannotBeDeleted)
{
    pupil(u("24/0001"), 1, 1, 1, 1);
    school->addSubject(10, 4);
    school->addGradeLine(u("24/0001"), 10, {{"A1", 12}, {"B1", 12}, {"C1", 12}});
    school->addResultsSheet(u("24/0001"), {{"Smcf1", 48}, {"SCoof1", 4}});
    Televe1 &w = open();
    atClass(1, 1);
    ui::ScriptedInteraction script;
    script.answerMessage(ui::Button::Yes).answerMessage();
    w.B3->click();
    EXPECT_EQ(school->count(u("Eleves")), 1);
    EXPECT_EQ(school->count(u("Note_Lig")), 1);
}

TEST_F(PupilFileTest, GroupsFilterTheClassAndAreKeptForLaterPrints)
{
    pupil(u("24/0001"), 1, 1, 1, 1, {{"Groupe", 1}});
    pupil(u("24/0002"), 1, 1, 2, 2, {{"Groupe", 2}});
    pupil(u("24/0003"), 1, 1, 3, 3, {{"Groupe", 1}});
    Televe1 &w = open();
    atClass(1, 1);
    struct Case
    {
        QRadioButton *radio;
        const char *filter;
        int count;
    };
    const Case cases[] = {{w.G1, "GROUPE=1", 2}, {w.G2, "GROUPE=2", 1}, {w.G0, "GROUPE<>100", 3}};
    for (const Case &c : cases) {
        c.radio->click();
        EXPECT_EQ(Data1->eleves.filter(), u(c.filter));
        EXPECT_EQ(Data1->FiltreEleves, u(c.filter));
        EXPECT_EQ(Data1->eleves.recordCount(), c.count);
        EXPECT_EQ(w.TOTALlabel->text(), QString::number(c.count));
    }
    // Group rows are painted in their colours.
    const QColor one = w.DBGrid1->cellStyle(1, 0).background;
    const QColor two = w.DBGrid1->cellStyle(2, 0).background;
    EXPECT_TRUE(one.isValid());
    EXPECT_TRUE(two.isValid());
    EXPECT_NE(one, two);
}

TEST_F(PupilFileTest, SearchBoxesAndTypingInTheGridFindPupilsOfTheClass)
{
    pupil(u("24/0011"), 1, 1, 11, 1, {{"Nom", u("زروقي")}});
    pupil(u("24/0012"), 1, 1, 12, 2, {{"Nom", u("إدريسي")}});
    pupil(u("24/0013"), 1, 1, 13, 3, {{"Nom", u("بن علي")}});
    pupil(u("24/0014"), 1, 1, 14, 4, {{"Nom", u("بن عمر")}});
    pupil(u("24/0015"), 1, 2, 15, 5, {{"Nom", u("بن عيسى")}});
    Televe1 &w = open();
    atClass(1, 1);
    type(w.Edit1, u("24/0013"));
    EXPECT_EQ(mat(), u("24/0013"));
    leave(w.Edit1);
    EXPECT_TRUE(w.Edit1->text().isEmpty());
    type(w.Edit2, u("زر"));
    EXPECT_EQ(mat(), u("24/0011"));
    // Arrow Up from a box: the grid and the previous pupil (name order: إدريسي, بن علي, …).
    press(w.Edit2, Qt::Key_Up);
    EXPECT_EQ(mat(), u("24/0014"));
    // Letters in the grid accumulate; the cursor follows the first matching name of the class.
    leave(w.Edit2);
    type(w.DBGrid1, u("بن ع"));
    EXPECT_EQ(w.Edit2->text(), u("بن ع"));
    EXPECT_EQ(mat(), u("24/0013"));
    type(w.DBGrid1, u("م"));
    EXPECT_EQ(mat(), u("24/0014"));
    press(w.DBGrid1, Qt::Key_Home);
    EXPECT_TRUE(w.Edit2->text().isEmpty());
}

TEST_F(PupilFileTest, QuickSearchTakesTheWindowToThePupilsClass)
{
    pupil(u("24/0001"), 1, 1, 1, 1, {{"Nom", u("أحمد")}});
    pupil(u("22/0005"), 3, 2, 5, 2, {{"Nom", u("مصطفى")}});
    Televe1 &w = open();
    atClass(1, 1);
    {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
            auto &search = dynamic_cast<TRech1 &>(d);
            enter(search.Index4);
            type(search.Index4, u("22"));
            search.SCButton1->click();
        });
        w.BitBtn1->click();
    }
    EXPECT_EQ(Data1->Divs.field(u("Niv")).asInteger(), 3);
    EXPECT_EQ(Data1->classes.field(u("Numclass")).asInteger(), 2);
    EXPECT_EQ(mat(), u("22/0005"));
    // Cancelled: the window stays where it was.
    {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
            auto &search = dynamic_cast<TRech1 &>(d);
            enter(search.Index4);
            type(search.Index4, u("24"));
        });
        w.BitBtn1->click();
    }
    EXPECT_EQ(mat(), u("22/0005"));
}

// Enter records the pupil as its button "تسجيل Entree" says, wherever the focus is on the page.
TEST_F(PupilFileTest, EnterRecordsThePupilAsTypedFromAnyBoxOfThePage)
{
    pupil(u("24/0001"), 1, 1, 1, 1, {{"Nom", u("يحيى")}, {"Prenom", u("علي")}});
    struct Case
    {
        const char *box;   // clicked, its text selected
        const char *typed; // then typed over
        bool tab;          // then Tab before Enter
        const char *field;
        const char *stored;
    };
    const Case cases[] = {
        {"Nom", "بلقاسم", false, "Nom", "بلقاسم"},
        {"Nom", "سعيد", true, "Nom", "سعيد"},
        {"Prenom", "مراد", false, "Prenom", "مراد"},
        {"Dtness", "16032012", false, "Dtness", "2012-03-16"},
        {"Dtness", "01/09/2012", true, "Dtness", "2012-09-01"},
    };
    Televe1 &w = openShown();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        auto *box = w.findChild<QWidget *>(u(c.box));
        ASSERT_NE(box, nullptr);
        testsupport::click(box);
        ASSERT_EQ(testsupport::focused(), box);
        testsupport::key(Qt::Key_A, Qt::ControlModifier);
        testsupport::type(u(c.typed));
        EXPECT_EQ(Data1->eleves.state(), db::State::Edit);
        if (c.tab) {
            testsupport::key(Qt::Key_Tab);
            EXPECT_NE(testsupport::focused(), box);
        }
        QWidget *at = testsupport::focused();
        testsupport::key(Qt::Key_Return);
        EXPECT_EQ(Data1->eleves.state(), db::State::Browse);
        EXPECT_EQ(school->value(u("Eleves"), u(c.field), {{"Mat", u("24/0001")}}).toString(),
                  u(c.stored));
        EXPECT_FALSE(w.Btn4->isEnabled());
        EXPECT_EQ(testsupport::focused(), at);
    }
}

TEST_F(PupilFileTest, TheRegimeBoxListsTheRegimesAndShowsTheStoredOne)
{
    pupil(u("24/0001"), 1, 1, 1, 1, {{"Nom", u("يحيى")}, {"Sys", 2}});
    Televe1 &w = openShown();
    auto *sys = w.findChild<ui::DbLookupComboBox *>(u("Sys"));
    ASSERT_NE(sys, nullptr);
    QStringList items;
    for (int i = 0; i < sys->count(); ++i)
        items << sys->itemText(i);
    EXPECT_EQ(items, QStringList({u("خارجي"), u("نصف داخلي"), u("داخلي")}));
    EXPECT_EQ(sys->currentText(), u("نصف داخلي"));

    // Another regime chosen in its list, then Enter records it.
    testsupport::click(sys);
    ASSERT_TRUE(sys->view()->isVisible());
    testsupport::key(Qt::Key_Down);
    testsupport::key(Qt::Key_Return);
    EXPECT_FALSE(sys->view()->isVisible());
    EXPECT_EQ(sys->currentText(), u("داخلي"));
    EXPECT_EQ(Data1->eleves.state(), db::State::Edit);
    testsupport::key(Qt::Key_Return);
    EXPECT_EQ(Data1->eleves.state(), db::State::Browse);
    EXPECT_EQ(school->value(u("Eleves"), u("Sys"), {{"Mat", u("24/0001")}}).toInt(), 3);
    EXPECT_EQ(testsupport::focused(), sys);
}

// A new absence's start date typed in the absence dialog: stored as typed, or refused with
// nothing stored.
TEST_F(PupilFileTest, TheAbsenceDialogStoresTheTypedStartDateOrRefusesIt)
{
    const QString mat = u("24/0001");
    pupil(mat, 1, 1, 1, 1, {{"Nom", u("يحيى")}});
    struct Case
    {
        const char *typed;
        const char *stored; // empty: refused
    };
    const Case cases[] = {
        {"16032025", "2025-03-16"},
        {"16/03/2025", "2025-03-16"},
        {"2/3/2025", "2025-03-02"},
        {"31022025", ""},
        {"1603", ""},
    };
    Televe1 &w = openShown();
    testsupport::click(w.SCSpeedButton2);
    ASSERT_EQ(w.PageControl1->currentIndex(), 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const bool refused = QString(c.stored).isEmpty();
        ui::ScriptedInteraction script;
        QString shown;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
            auto &d = dynamic_cast<TAbsEleve1 &>(dialog);
            testsupport::showActive(&d);
            testsupport::click(d.DateAbs);
            testsupport::type(u(c.typed));
            shown = d.DateAbs->text();
            testsupport::click(d.OK);
            // Refused, the dialog stays open on the date as typed.
            EXPECT_EQ(d.isVisible(), refused);
            if (refused) {
                EXPECT_EQ(d.DateAbs->text(), shown);
                EXPECT_EQ(testsupport::focused(), d.DateAbs);
            }
        });
        if (refused)
            script.answerError().answerMessage();
        testsupport::click(w.SCButton5);
        EXPECT_EQ(script.remaining(), 0);
        if (refused) {
            EXPECT_EQ(script.texts(ui::Request::Kind::Error),
                      QStringList(u("القيمة \u2066'%1'\u2069 غير مقبولة في «تاريخ الغياب»: "
                                    "يجب أن تكون تاريخا صحيحا (يوم/شهر/سنة).")
                                      .arg(shown)));
            // Cancelled over it, the dialog says the date was not stored.
            EXPECT_EQ(script.texts(), QStringList(u("لم تحفظ القيمة \u2066'%1'\u2069 المكتوبة في "
                                                    "«تاريخ الغياب» لأنها غير مقبولة.")
                                                      .arg(shown)));
            EXPECT_EQ(school->count(u("Abs"), {{"Mat", mat}}), 0);
        } else {
            EXPECT_EQ(school->count(u("Abs"), {{"Mat", mat}}), 1);
            EXPECT_EQ(school->value(u("Abs"), u("DateAbs"), {{"Mat", mat}}).toString(),
                      u(c.stored));
            school->database().execSql(u("delete from Abs"));
            Data1->AbsEleves.refresh();
        }
        EXPECT_EQ(Data1->AbsEleves.state(), db::State::Browse);
    }
}

// A box whose text is refused stops the save: nothing is stored, everything typed stays for
// correction, and once the box is mended the save stores it all.
TEST_F(PupilFileTest, ARefusedBoxStopsTheSaveUntilItIsMended)
{
    const QString code = u("24/0001");
    pupil(code, 1, 1, 1, 1,
          {{"Nom", u("يحيى")}, {"Dtness", QDate(2011, 3, 5)}, {"Madm7", 10}});
    struct Case
    {
        const char *box;
        const char *typed;
        const char *caption;
        bool byButton; // else Ctrl+S from the box
        const char *mended;
        const char *field;
        QVariant stored;
    };
    const Case cases[] = {
        {"Dtness", "31022012", "تاريخ الإزدياد", false, "16032012", "Dtness", u("2012-03-16")},
        {"Dtness", "3102", "تاريخ الإزدياد", true, "16032012", "Dtness", u("2012-03-16")},
        {"Madm7", "1x", "معدل القبول في س.1م", false, "12.5", "Madm7", 12.5},
        {"Madm7", "1x", "معدل القبول في س.1م", true, "12.5", "Madm7", 12.5},
    };
    Televe1 &w = openShown();
    auto *name = w.findChild<QWidget *>(u("Nom"));
    ASSERT_NE(name, nullptr);
    const auto save = [&](bool byButton) {
        if (byButton)
            testsupport::click(w.Btn4);
        else
            testsupport::key(Qt::Key_S, Qt::ControlModifier);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.byButton ? " button" : " Ctrl+S"));
        auto *box = w.findChild<QLineEdit *>(u(c.box));
        ASSERT_NE(box, nullptr);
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
            ASSERT_EQ(errors.size(), 1) << errors.join(u("\n")).toStdString();
            EXPECT_TRUE(errors[0].contains(u("«%1»").arg(u(c.caption))))
                << errors[0].toStdString();
        }
        // Nothing stored; the record still in edit with all that was typed; the user on the box.
        EXPECT_EQ(school->value(u("Eleves"), u("Nom"), {{"Mat", code}}).toString(), u("يحيى"));
        EXPECT_EQ(Data1->eleves.state(), db::State::Edit);
        EXPECT_EQ(qobject_cast<QLineEdit *>(name)->text(), u("بلقاسم"));
        EXPECT_EQ(box->text(), shown);
        EXPECT_EQ(testsupport::focused(), box);
        EXPECT_TRUE(w.Btn4->isEnabled());

        // Mended, the same save stores everything.
        testsupport::key(Qt::Key_A, Qt::ControlModifier);
        testsupport::type(u(c.mended));
        {
            ui::ScriptedInteraction script;
            save(c.byButton);
            EXPECT_TRUE(script.requests().isEmpty());
        }
        EXPECT_EQ(Data1->eleves.state(), db::State::Browse);
        EXPECT_EQ(school->value(u("Eleves"), u("Nom"), {{"Mat", code}}).toString(),
                  u("بلقاسم"));
        EXPECT_EQ(school->value(u("Eleves"), u(c.field), {{"Mat", code}}), c.stored);

        school->database().execSql(
            u("update Eleves set Nom='يحيى', Dtness='2011-03-05', Madm7=10 where Mat=:m"),
            {{"m", code}});
        Data1->eleves.refresh();
    }
}

TEST_F(PupilFileTest, RegistrationCodesByLevel)
{
    EXPECT_EQ(Televe1::registrationCode(2024, 3, 57), u("22/0057"));
    EXPECT_EQ(Televe1::registrationCode(2024, 1, 42), u("24/0042"));
    EXPECT_EQ(Televe1::registrationCode(2024, 4, 42), u("21/0042"));
    EXPECT_EQ(Televe1::registrationCode(2001, 4, 1), u("98/0001"));
    EXPECT_EQ(Televe1::registrationCode(2024, 0, 1), QString());
    EXPECT_EQ(Televe1::registrationCode(2024, 5, 1), QString());
}

} // namespace

// A refused birth date, then the window left as a user leaves it: the pupil is stored with
// everything else typed, the date is not, and the user is told once, by the box's caption,
// which value was not stored. Back in the file, nothing of the refusal is left.
TEST_F(PupilFileTest, LeavingOverARefusedDateStoresTheRestAndNamesTheBox)
{
    const QString code = u("24/0001");
    pupil(code, 1, 1, 1, 1, {{"Nom", u("يحيى")}, {"Dtness", QDate(2011, 3, 5)}});
    using Way = Leaving;
    struct Case
    {
        const char *what;
        bool newPupil;
        Way way;
    };
    const Case cases[] = {
        {"existing pupil, close box", false, Way::CloseBox},
        {"existing pupil, Ctrl+F4", false, Way::CtrlF4},
        {"existing pupil, quitting the program", false, Way::Quit},
        {"new pupil, close box", true, Way::CloseBox},
        {"new pupil, Ctrl+F4", true, Way::CtrlF4},
        {"new pupil, quitting the program", true, Way::Quit},
    };
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::showActive(main.get());
        shell::mainCommands()->run(u("Fichier06Click"));
        testsupport::settle();
        ASSERT_NE(eleve1, nullptr);
        Televe1 &w = *eleve1;
        atClass(1, 1);
        ASSERT_TRUE(Data1->eleves.locate(u("Mat"), code));
        if (c.newPupil)
            testsupport::click(w.Btn6);
        const QString pupilCode = mat();
        QLineEdit *date = typeNameAndRefusedDate(w);
        ASSERT_TRUE(date);
        // Back on the box, its text selected to be mended.
        EXPECT_EQ(testsupport::focused(), date);
        EXPECT_EQ(date->selectedText(), date->text());
        const QString shown = date->text();

        ui::ScriptedInteraction script;
        leaveBy(w, c.way, script);
        EXPECT_EQ(script.remaining(), 0);
        const QStringList said = script.texts();
        ASSERT_FALSE(said.isEmpty());
        EXPECT_EQ(toldOnLeaving(said, c.way),
                  u("لم تحفظ القيمة \u2066'%1'\u2069 المكتوبة في «تاريخ الإزدياد» "
                    "لأنها غير مقبولة.")
                      .arg(shown));
        EXPECT_EQ(school->value(u("Eleves"), u("Nom"), {{"Mat", pupilCode}}).toString(), u("بلقاسم"));
        EXPECT_EQ(school->value(u("Eleves"), u("Dtness"), {{"Mat", pupilCode}}).toString(),
                  c.newPupil ? QString() : u("2011-03-05"));
        EXPECT_NE(Data1->eleves.state(), db::State::Edit);
        if (c.way == Way::Quit)
            EXPECT_FALSE(main->isVisible());
        else
            EXPECT_TRUE(!w.isVisible() || w.subWindow()->isMinimized());

        school->database().execSql(u("update Eleves set Nom='يحيى' where Mat=:m"), {{"m", code}});
        school->database().execSql(u("delete from Eleves where Mat<>:m"), {{"m", code}});
        Data1->eleves.refresh();
    }
}

// A refused birth date pending, then a menu command that would store the pupil: the command
// does not pass silently, the refusal is told again and the user is back on the box. Once the
// date is dropped by Esc, the same command runs.
TEST_F(PupilFileTest, AMenuCommandOverARefusedDateSendsTheUserBackToIt)
{
    const QString code = u("24/0001");
    pupil(code, 1, 1, 1, 1, {{"Nom", u("يحيى")}, {"Dtness", QDate(2011, 3, 5)}});
    grades::registerCommands();
    Televe1 &w = openShown();
    QMdiArea *area = ui::mainWindow()->mdiArea();
    for (const char *entry : {"Scol08", "Scol05"}) {
        SCOPED_TRACE(entry);
        shell::mainCommands()->run(u("Fichier06Click"));
        testsupport::settle();
        ASSERT_EQ(area->activeSubWindow(), w.subWindow());
        ASSERT_TRUE(Data1->eleves.locate(u("Mat"), code));
        auto *date = w.findChild<QLineEdit *>(u("Dtness"));
        ASSERT_TRUE(date);
        retype(date, u("31022012"));
        {
            ui::ScriptedInteraction script;
            script.answerError();
            testsupport::key(Qt::Key_Tab);
        }
        QAction *action = nullptr;
        for (QAction *a : main->findChildren<QAction *>(u(entry))) {
            if (a->isVisible())
                action = a;
        }
        ASSERT_NE(action, nullptr);
        {
            ui::ScriptedInteraction script;
            script.answerError();
            action->trigger();
            testsupport::settle();
            EXPECT_EQ(script.remaining(), 0);
            const QStringList told = script.texts(ui::Request::Kind::Error);
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains(u("«تاريخ الإزدياد»"))) << told[0].toStdString();
        }
        ASSERT_TRUE(area->activeSubWindow());
        EXPECT_EQ(area->activeSubWindow()->widget(), &w);
        EXPECT_EQ(testsupport::focused(), date);
        EXPECT_EQ(date->selectedText(), date->text());
        EXPECT_EQ(Data1->eleves.state(), db::State::Edit);
        EXPECT_EQ(school->value(u("Eleves"), u("Dtness"), {{"Mat", code}}).toString(),
                  u("2011-03-05"));

        // Dropped by Esc, the command runs.
        testsupport::key(Qt::Key_Escape);
        action->trigger();
        testsupport::settle();
        ASSERT_TRUE(area->activeSubWindow());
        EXPECT_NE(area->activeSubWindow()->widget(), &w);
    }
}

// Tab goes round the pupil file: on from its last side button, through the page's boxes, to
// its first control, and round the window back to that button.
TEST_F(PupilFileTest, TabFromTheLastSideButtonGoesRoundTheWindow)
{
    pupil(u("24/0001"), 1, 1, 1, 1, {{"Nom", u("يحيى")}});
    Televe1 &w = openShown();
    const auto takesTab = [&w](QWidget *widget) {
        return widget != &w && w.isAncestorOf(widget) && widget->isVisible()
               && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)
               && !widget->focusProxy();
    };
    QWidget *first = w.nextInFocusChain();
    while (first != &w && !takesTab(first))
        first = first->nextInFocusChain();
    ASSERT_NE(first, &w);
    w.SCSpeedButton2->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(testsupport::focused(), w.SCSpeedButton2);
    testsupport::key(Qt::Key_Tab);
    EXPECT_NE(testsupport::focused(), w.SCSpeedButton2);
    bool reachedFirst = false;
    for (int i = 0; i < 300 && testsupport::focused() != w.SCSpeedButton2; ++i) {
        ASSERT_TRUE(w.isAncestorOf(testsupport::focused()));
        reachedFirst = reachedFirst || testsupport::focused() == first;
        testsupport::key(Qt::Key_Tab);
    }
    EXPECT_TRUE(reachedFirst) << first->objectName().toStdString();
    EXPECT_EQ(testsupport::focused(), w.SCSpeedButton2);
}

// A refused birth date, and another workstation changed the pupil meanwhile: the rest cannot
// be stored either, so the window stays open on the box, the user told both. Then the window
// closes.
TEST_F(PupilFileTest, LeavingOverARefusedDateKeepsTheWindowWhenTheRestCannotBeStored)
{
    const QString code = u("24/0001");
    pupil(code, 1, 1, 1, 1, {{"Nom", u("يحيى")}, {"Dtness", QDate(2011, 3, 5)}});
    Televe1 &w = openShown();
    atClass(1, 1);
    ASSERT_TRUE(Data1->eleves.locate(u("Mat"), code));
    QLineEdit *date = typeNameAndRefusedDate(w);
    ASSERT_TRUE(date);
    const QString shown = date->text();
    school->database().execSql(u("update Eleves set Nom='سعيد' where Mat=:m"), {{"m", code}});
    {
        ui::ScriptedInteraction script;
        script.answerMessage();
        w.subWindow()->close();
        testsupport::settle();
        EXPECT_EQ(script.remaining(), 0);
        const QStringList said = script.texts();
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].startsWith(u("لم تحفظ القيمة \u2066'%1'\u2069 المكتوبة في "
                                         "«تاريخ الإزدياد» لأنها غير مقبولة.\nولم يحفظ باقي "
                                         "ما كتبته: ")
                                         .arg(shown)))
            << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(u("جهاز آخر"))) << said[0].toStdString();
    }
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.subWindow()->isMinimized());
    // The row was read again as the other workstation left it: the box shows its date.
    EXPECT_EQ(testsupport::focused(), date);
    EXPECT_EQ(date->text(), u("05/03/2011"));
    EXPECT_EQ(date->selectedText(), date->text());
    EXPECT_EQ(school->value(u("Eleves"), u("Nom"), {{"Mat", code}}).toString(), u("سعيد"));

    // The date dropped, the window closes without a word.
    testsupport::key(Qt::Key_Escape);
    {
        ui::ScriptedInteraction script;
        w.subWindow()->close();
        testsupport::settle();
        EXPECT_TRUE(script.requests().isEmpty());
    }
    EXPECT_TRUE(!w.isVisible() || w.subWindow()->isMinimized());
}

namespace {

// Two workstations type in one pupil's surname: the other stores first. Whatever way this one
// leaves or stores, it is refused once, told what was not stored, and the window stays on the
// pupil showing the other's name; a further leave stores nothing over it; typed again once
// seen, the name is stored.
TEST_F(PupilFileTest, AChangeByAnotherWorkstationIsShownNotStoredOver)
{
    const QString code = u("21/0001");
    pupil(code, 4, 1, 1, 1, {{"Nom", u("يحيى")}});
    pupil(u("21/0002"), 4, 1, 2, 2, {{"Nom", u("بلقاسم")}});
    grades::registerCommands();
    Televe1 &w = openShown();
    db::Database otherStation(u("Other"), school->dataFolder());
    otherStation.open();
    auto *name = w.findChild<QLineEdit *>(u("Nom"));
    ASSERT_NE(name, nullptr);
    const auto command = [this] {
        for (QAction *a : main->findChildren<QAction *>(u("Scol08"))) {
            if (a->isVisible())
                a->trigger();
        }
    };
    const struct
    {
        const char *name;
        std::function<void()> leave;
        ui::Request::Kind told;
    } ways[] = {
        {"the program minimised", [this] { testsupport::minimise(main.get()); },
         ui::Request::Kind::Message},
        {"a menu command", command, ui::Request::Kind::Message},
        {"the frame's close box", [&w] { w.subWindow()->close(); }, ui::Request::Kind::Message},
        {"the file's «تسجيل»", [&w] { testsupport::click(w.Btn4); }, ui::Request::Kind::Error},
    };
    int n = 0;
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        const QString theirs = u("COPYONE") + QString::number(++n);
        const QString mine = u("COPYTWO") + QString::number(n);
        const auto stored = [&] {
            return school->value(u("Eleves"), u("Nom"), {{"Mat", code}}).toString();
        };
        const auto backOnThePupil = [&] {
            if (main->isMinimized())
                testsupport::unminimise(main.get());
            testsupport::showActive(main.get());
            shell::mainCommands()->run(u("Fichier06Click"));
            testsupport::settle();
            atClass(4, 1);
            ASSERT_TRUE(Data1->eleves.locate(u("Mat"), code));
        };
        backOnThePupil();
        retype(name, mine);
        testsupport::storeElsewhere(otherStation, u("Eleves"), u("Mat"), code, u("Nom"), theirs);
        const QString said = testsupport::leaveRefusedOnce(way.told, way.leave);
        EXPECT_TRUE(said.contains(mine)) << said.toStdString();
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.subWindow()->isMinimized());
        EXPECT_FALSE(main->isMinimized());
        EXPECT_EQ(mat(), code);
        EXPECT_EQ(name->text(), theirs);
        EXPECT_NE(Data1->eleves.state(), db::State::Edit);
        EXPECT_EQ(stored(), theirs);
        // Left again without typing: nothing said, the other's name stays.
        EXPECT_TRUE(testsupport::leftUnsaid(way.leave));
        EXPECT_EQ(stored(), theirs);
        backOnThePupil();
        EXPECT_EQ(name->text(), theirs);
        ui::ScriptedInteraction quiet;
        retype(name, mine);
        way.leave();
        testsupport::settle();
        EXPECT_TRUE(quiet.requests().isEmpty());
        EXPECT_EQ(stored(), mine);
    }
}

} // namespace
