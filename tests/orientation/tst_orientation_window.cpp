// The orientation window: the fourth-year pupils with their orientation fields picked from
// lists and the field rules that follow, one school given to a whole stream, the searches,
// the wish card printed from it, and the stream chooser.
#include "OrientationTest.h"

#include "grades/SC_Diag11.h"
#include "orientation/ElevOrio1.h"
#include "orientation/OrChoix1.h"
#include "orientation/SC_Diag661.h"
#include "platform/db/Db.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbGrid.h"
#include "pupils/Rech1.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Level 4 with classes 1 and 2, level 3 with one class; two secondary schools. Class 4.1:
// "24/0001" (surname "بلقاسم", final orientation 12) and "24/0002" ("أمين", 11); class 4.2:
// "24/0003" ("جمال", 12, already sent to school 1) and "24/0004" ("داود", repeats: 2);
// level 3: "24/0009" ("سليم", 12).
class OrientationWindowTest : public OrientationTest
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
        school->insert(u("Lycees"), {{"Num", 1}, {"Label", u("ثانوية الأمير عبد القادر")}});
        school->insert(u("Lycees"), {{"Num", 2}, {"Label", u("ثانوية ابن باديس")}});
        pupil(u("24/0001"), 4, 1, u("بلقاسم"), 12, 0);
        pupil(u("24/0002"), 4, 1, u("أمين"), 11, 0);
        pupil(u("24/0003"), 4, 2, u("جمال"), 12, 1);
        pupil(u("24/0004"), 4, 2, u("داود"), 2, 0);
        pupil(u("24/0009"), 3, 1, u("سليم"), 12, 0);
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    void pupil(const QString &mat, int level, int classNumber, const QString &nom, int final,
               int lycee)
    {
        school->addPupil({{"Mat", mat}, {"Niv", level}, {"NumClass", classNumber},
                          {"Nom", nom}, {"Prenom", u("علي")}});
        school->addResultsSheet(mat, {{"N_ChoixFinal", final}, {"N_Lyce", lycee},
                                      {"N_DesConsProf", final > 10 ? 1 : final}});
    }

    // Runs the menu command; drive() works the window, which is then closed.
    void run(const std::function<void(TElevOrio1 &)> &drive)
    {
        ASSERT_TRUE(shell::isWired(u("bem04Click")));
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel,
                           [&](QDialog &d) { drive(dynamic_cast<TElevOrio1 &>(d)); });
        shell::mainCommands()->run(u("bem04Click"));
        for (const ui::Request &r : script.requests())
            EXPECT_NE(r.kind, ui::Request::Kind::Error) << r.text.toStdString();
    }

    static void atClass(int numClass)
    {
        ASSERT_TRUE(Data1->Classes2.locate(u("Niv;NumClass"), QVariantList{4, numClass}));
    }
    static void atPupil(const QString &mat)
    {
        ASSERT_TRUE(Data1->Table1.locate(u("Mat"), mat));
    }
    static QString current() { return Data1->Table1.field(u("Mat")).asString(); }
    static int field(const char *name) { return int(Data1->Table1.field(u(name)).asInteger()); }

    int stored(const QString &mat, const char *name)
    {
        return school->value(u("Notes"), u(name), {{"Mat", mat}}).toInt();
    }

    // The datasets as the command leaves them.
    static void expectNeutral()
    {
        TData1 &d = *Data1;
        EXPECT_TRUE(d.Table1.filter().isEmpty());
        EXPECT_EQ(d.Table1.masterSource(), &d.S_Classes2);
        EXPECT_TRUE(d.Oriont.filter().isEmpty());
        EXPECT_TRUE(d.Divs2.filter().isEmpty());
        EXPECT_EQ(d.Note_Lig.masterSource(), &d.S_Notes);
    }
};

TEST_F(OrientationWindowTest, TheFourthYearPupilsWithTheirOrientationLabels)
{
    run([&](TElevOrio1 &w) {
        EXPECT_EQ(w.windowTitle(), u("توجيهات التلاميذ"));
        EXPECT_EQ(Data1->Divs2.recordCount(), 1);
        EXPECT_EQ(w.DBGrid1->cellText(0, 0), u("4 متوسط"));
        EXPECT_EQ(w.DBGrid2->cellText(0, 0), u("4.م.1"));
        EXPECT_EQ(w.DBGrid2->cellText(1, 0), u("4.م.2"));
        // The grade lines follow the pupil of the grid.
        EXPECT_EQ(Data1->Note_Lig.masterSource(), &Data1->S_Table1);
        // By code by default.
        EXPECT_TRUE(w.RadioCode->isChecked());
        EXPECT_EQ(w.DBGrid3->cellText(0, 0), u("24/0001"));
        EXPECT_EQ(w.DBGrid3->cellText(1, 0), u("24/0002"));
        EXPECT_EQ(w.DBGrid3->cellText(0, 2), u("بلقاسم"));
        EXPECT_EQ(w.DBGrid3->cellText(0, TElevOrio1::FinalChoiceColumn),
                  u("جذع مشترك علوم و تكنولوجيا"));
        EXPECT_EQ(w.DBGrid3->cellText(1, TElevOrio1::FinalChoiceColumn), u("جذع مشترك آداب"));
        // The lists: streams then decisions; schools.
        QStringList choices;
        for (const auto &item : w.DBGrid3->lookupItems(TElevOrio1::FinalChoiceColumn))
            choices << item.first;
        EXPECT_TRUE(choices.contains(u("جذع مشترك آداب")));
        EXPECT_TRUE(choices.contains(u("يعيد السنة")));
        QStringList schools;
        for (const auto &item : w.DBGrid3->lookupItems(TElevOrio1::SchoolColumn))
            schools << item.first;
        EXPECT_TRUE(schools.contains(u("ثانوية ابن باديس")));
        // Alphabetical: "أمين" first.
        w.RadioAlpha->click();
        EXPECT_EQ(current(), u("24/0002"));
        EXPECT_EQ(w.DBGrid3->cellText(0, 0), u("24/0002"));
        atClass(2);
        EXPECT_EQ(w.DBGrid3->cellText(0, 0), u("24/0003"));
    });
    expectNeutral();
}

// Each field picked in the grid, from a pupil whose wishes are 11 / 12, proposals 11 / 12,
// final orientation 12 (passes) and school 1: what the rules leave. A rule that wrote a field
// of the other rule without switching it off would show here: rule 4 fired by rule 3's
// decision 1 would empty the final orientation and the school, rule 3 fired by rule 4's
// final orientation would change the decision.
TEST_F(OrientationWindowTest, PickingAFieldAppliesItsRule)
{
    struct Case
    {
        const char *what;
        const char *field;
        int value;
        QList<QPair<const char *, int>> expected;
    };
    const QList<Case> cases = {
        {"first wish 11", "N_ChoixEleve1", 11, {{"N_ChoixEleve2", 12}}},
        {"first wish 12", "N_ChoixEleve1", 12, {{"N_ChoixEleve2", 11}}},
        {"first wish vocational", "N_ChoixEleve1", 13, {{"N_ChoixEleve2", 12}}},
        {"proposal 12", "N_ChoixCons1", 12, {{"N_ChoixCons2", 11}}},
        {"proposal 11", "N_ChoixCons1", 11, {{"N_ChoixCons2", 12}}},
        {"proposal decision", "N_ChoixCons1", 2, {{"N_ChoixCons2", 12}}},
        {"final: repeats", "N_ChoixFinal", 2,
         {{"N_DesConsProf", 2}, {"N_Lyce", 0}, {"N_ChoixFinal", 2}}},
        {"final: vocational training", "N_ChoixFinal", 5,
         {{"N_DesConsProf", 5}, {"N_Lyce", 0}, {"N_ChoixFinal", 5}}},
        {"final: letters", "N_ChoixFinal", 11,
         {{"N_DesConsProf", 1}, {"N_Lyce", 1}, {"N_ChoixFinal", 11}}},
        {"decision: passes", "N_DesConsProf", 1,
         {{"N_ChoixFinal", 0}, {"N_Lyce", 0}, {"N_DesConsProf", 1}}},
        {"decision: repeats", "N_DesConsProf", 2,
         {{"N_ChoixFinal", 2}, {"N_Lyce", 0}, {"N_DesConsProf", 2}}},
        {"decision: end of studies", "N_DesConsProf", 3,
         {{"N_ChoixFinal", 3}, {"N_Lyce", 0}, {"N_DesConsProf", 3}}},
        {"decision: vocational", "N_DesConsProf", 4,
         {{"N_ChoixFinal", 12}, {"N_Lyce", 1}, {"N_DesConsProf", 4}}},
    };
    const QStringList columns = {u("N_ChoixEleve1"), u("N_PreOrio"), u("N_ChoixCons1"),
                                 u("N_ChoixCons2"), u("N_ChoixFinal"), u("N_Lyce")};
    run([&](TElevOrio1 &w) {
        db::Table &t = Data1->Table1;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            atPupil(u("24/0001"));
            t.edit();
            t.field(u("N_ChoixEleve1")).setValue(11);
            t.field(u("N_ChoixEleve2")).setValue(12);
            t.field(u("N_ChoixCons1")).setValue(11);
            t.field(u("N_ChoixCons2")).setValue(12);
            t.field(u("N_DesConsProf")).setValue(1);
            t.field(u("N_ChoixFinal")).setValue(12);
            t.field(u("N_Lyce")).setValue(1);
            t.post();
            ASSERT_EQ(field("N_ChoixFinal"), 12);
            ASSERT_EQ(field("N_Lyce"), 1);
            // The decision has no column: the council sets it elsewhere, on the same cursor.
            const int column = int(columns.indexOf(u(c.field)));
            if (column >= 0)
                w.DBGrid3->writeLookup(TElevOrio1::FirstChoiceColumn + column, c.value);
            else
                t.field(u(c.field)).setValue(c.value);
            t.post();
            for (const auto &[name, value] : c.expected) {
                EXPECT_EQ(field(name), value) << name;
                EXPECT_EQ(stored(u("24/0001"), name), value) << name;
            }
        }
        // The other pupils are untouched.
        EXPECT_EQ(stored(u("24/0002"), "N_ChoixFinal"), 11);
        EXPECT_EQ(stored(u("24/0003"), "N_Lyce"), 1);
    });
}

// The rules stay on after one of them has written: a decision, then a final orientation,
// then a decision again, each followed by its own rule.
TEST_F(OrientationWindowTest, TheRulesComeBackAfterWriting)
{
    run([&](TElevOrio1 &w) {
        db::Table &t = Data1->Table1;
        atPupil(u("24/0001"));
        w.DBGrid3->writeLookup(TElevOrio1::FinalChoiceColumn, 2);
        EXPECT_EQ(field("N_DesConsProf"), 2);
        t.field(u("N_DesConsProf")).setValue(1);
        EXPECT_EQ(field("N_ChoixFinal"), 0);
        w.DBGrid3->writeLookup(TElevOrio1::FinalChoiceColumn, 12);
        EXPECT_EQ(field("N_DesConsProf"), 1);
        t.field(u("N_DesConsProf")).setValue(3);
        EXPECT_EQ(field("N_ChoixFinal"), 3);
        w.DBGrid3->writeLookup(TElevOrio1::SchoolColumn, 2);
        EXPECT_EQ(field("N_Lyce"), 2);
        EXPECT_EQ(field("N_ChoixFinal"), 3);
        t.post();
        EXPECT_EQ(stored(u("24/0001"), "N_DesConsProf"), 3);
        EXPECT_EQ(stored(u("24/0001"), "N_Lyce"), 2);
    });
}

// A pick still being edited when the window closes is stored, its rule with it.
TEST_F(OrientationWindowTest, APendingPickIsKeptOnClosing)
{
    run([&](TElevOrio1 &w) {
        atPupil(u("24/0002"));
        w.DBGrid3->writeLookup(TElevOrio1::FinalChoiceColumn, 3);
        EXPECT_TRUE(Data1->Table1.isEditing());
    });
    EXPECT_FALSE(Data1->Table1.isEditing());
    EXPECT_EQ(stored(u("24/0002"), "N_ChoixFinal"), 3);
    EXPECT_EQ(stored(u("24/0002"), "N_DesConsProf"), 3);
}

// "تخصيص شعبة -> ثانوية": the school goes to every results sheet of the stream, whatever its
// class or level, to none of another stream; a cancel changes nothing.
TEST_F(OrientationWindowTest, AStreamGivenOneSchool)
{
    const auto give = [&](TElevOrio1 &w, int result, int stream, int lycee) {
        ui::ScriptedInteraction script;
        script.answerModal(result, [&](QDialog &d) {
            auto &dialog = dynamic_cast<TSC_Diag661 &>(d);
            // Only the streams are offered.
            EXPECT_EQ(Data1->Oriont.recordCount(), 2);
            EXPECT_EQ(dialog.DBGrid1->cellText(0, 0), u("جذع مشترك آداب"));
            ASSERT_TRUE(Data1->Oriont.locate(u("Num"), stream));
            ASSERT_TRUE(Data1->Lycees.locate(u("Num"), lycee));
        });
        w.SpeedButton3->click();
    };
    run([&](TElevOrio1 &w) {
        atClass(2);
        atPupil(u("24/0004"));
        give(w, ui::ModalResult::Cancel, 12, 2);
        EXPECT_EQ(stored(u("24/0001"), "N_Lyce"), 0);
        give(w, ui::ModalResult::Ok, 12, 2);
        // The grid is back on its class.
        EXPECT_EQ(Data1->Table1.masterSource(), &Data1->S_Classes2);
        EXPECT_TRUE(Data1->Table1.filter().isEmpty());
        EXPECT_EQ(Data1->Table1.recordCount(), 2);
        EXPECT_EQ(w.DBGrid3->cellText(0, TElevOrio1::SchoolColumn), u("ثانوية ابن باديس"));
    });
    for (const char *mat : {"24/0001", "24/0003", "24/0009"})
        EXPECT_EQ(stored(u(mat), "N_Lyce"), 2) << mat;
    EXPECT_EQ(stored(u("24/0002"), "N_Lyce"), 0);
    EXPECT_EQ(stored(u("24/0004"), "N_Lyce"), 0);
    expectNeutral();
}

// A failure part way stores nothing and is told; the grid comes back to its class.
TEST_F(OrientationWindowTest, AStreamGivenOneSchoolInOneTransaction)
{
    run([&](TElevOrio1 &) {
        db::Table &t = Data1->Table1;
        int posts = 0;
        t.beforePost = [&posts](db::Dataset &) {
            if (++posts == 2)
                throw db::Error(QStringLiteral("disk full"));
        };
        EXPECT_THROW(orientation::giveSchoolToStream(12, 2), db::Error);
        t.beforePost = nullptr;
        EXPECT_EQ(posts, 2);
        EXPECT_EQ(t.masterSource(), &Data1->S_Classes2);
        EXPECT_TRUE(t.filter().isEmpty());
        EXPECT_FALSE(t.isEditing());
        ASSERT_TRUE(t.locate(u("Mat"), u("24/0001")));
        EXPECT_EQ(field("N_Lyce"), 0);
    });
    EXPECT_EQ(stored(u("24/0001"), "N_Lyce"), 0);
    EXPECT_EQ(stored(u("24/0003"), "N_Lyce"), 1);
    EXPECT_EQ(stored(u("24/0009"), "N_Lyce"), 0);
}

// The code and name boxes move the pupil grid (the cursor the window shows), Down and Up
// too; leaving a box empties it.
TEST_F(OrientationWindowTest, TheSearchBoxesMoveThePupilGrid)
{
    run([&](TElevOrio1 &w) {
        enter(w.Edit2);
        EXPECT_TRUE(w.RadioAlpha->isChecked());
        type(w.Edit2, u("بل"));
        EXPECT_EQ(current(), u("24/0001"));
        EXPECT_EQ(w.DBGrid3->currentIndex().row(), 1);
        press(w.Edit2, Qt::Key_Up);
        EXPECT_EQ(current(), u("24/0002"));
        leave(w.Edit2);
        EXPECT_TRUE(w.Edit2->text().isEmpty());
        enter(w.Edit1);
        EXPECT_TRUE(w.RadioCode->isChecked());
        type(w.Edit1, u("24/0002"));
        EXPECT_EQ(current(), u("24/0002"));
        // A code of another class: the grid stays.
        type(w.Edit1, u("9"));
        EXPECT_EQ(current(), u("24/0002"));
        press(w.Edit1, Qt::Key_Up);
        EXPECT_EQ(current(), u("24/0001"));
    });
}

// F2: the quick search takes the grid to the found pupil's class and row; a pupil of the
// third year has no class here and the grid stays.
TEST_F(OrientationWindowTest, QuickSearch)
{
    const auto find = [](TElevOrio1 &w, const QString &code) {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [code](QDialog &d) {
            auto &search = dynamic_cast<TRech1 &>(d);
            // The third and fourth years only.
            EXPECT_EQ(Data1->ElevesTous.filter(), u("Niv>=3"));
            enter(search.Index4);
            type(search.Index4, code);
            search.SCButton1->click();
        });
        w.SpeedButton1->click();
    };
    run([&](TElevOrio1 &w) {
        find(w, u("24/0004"));
        EXPECT_EQ(Data1->Classes2.field(u("NumClass")).asInteger(), 2);
        EXPECT_EQ(current(), u("24/0004"));
        find(w, u("24/0009"));
        EXPECT_EQ(Data1->Classes2.field(u("NumClass")).asInteger(), 2);
        EXPECT_EQ(current(), u("24/0004"));
        EXPECT_TRUE(Data1->ElevesTous.filter().isEmpty());
    });
}

// "بطاقة الرغبة": one card for the current pupil, one for each pupil of the class.
TEST_F(OrientationWindowTest, WishCards)
{
    const auto cards = [](TElevOrio1 &w, bool wholeClass) {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [wholeClass](QDialog &d) {
            auto &dialog = dynamic_cast<TSC_Diag11 &>(d);
            (wholeClass ? dialog.Classe : dialog.Eleve)->setChecked(true);
            dialog.DateTimePicker1->setDate(QDate(2025, 5, 4));
            dialog.BitBtn1->click();
        });
        script.answerPreview();
        w.SpeedButton4->click();
        EXPECT_TRUE(Data1->Table1.filter().isEmpty());
        const ui::Request &preview = script.requests().last();
        EXPECT_EQ(preview.kind, ui::Request::Kind::Preview);
        QStringList texts;
        for (const QStringList &page : preview.pages)
            texts << page;
        return texts;
    };
    run([&](TElevOrio1 &w) {
        atClass(2);
        atPupil(u("24/0004"));
        const QStringList one = cards(w, false);
        EXPECT_EQ(one.count(u("تنبـــــــــــــه")), 1);
        EXPECT_TRUE(one.contains(u("داود")));
        EXPECT_FALSE(one.contains(u("جمال")));
        EXPECT_TRUE(one.contains(u("04/05/2025")));
        const QStringList all = cards(w, true);
        EXPECT_EQ(all.count(u("تنبـــــــــــــه")), 2);
        EXPECT_TRUE(all.contains(u("داود")));
        EXPECT_TRUE(all.contains(u("جمال")));
        EXPECT_FALSE(all.contains(u("بلقاسم")));
        EXPECT_EQ(Data1->Table1.recordCount(), 2);
    });
}

// The stream chooser: the streams alone, today's date; OK stores the date chosen.
TEST_F(OrientationWindowTest, StreamChooser)
{
    shell::setToday(QDate(2025, 6, 10));
    ASSERT_NE(OrChoix1, nullptr);
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
        auto &chooser = dynamic_cast<TOrChoix1 &>(d);
        chooser.activate();
        EXPECT_EQ(chooser.DateTimePicker1->date(), QDate(2025, 6, 10));
        EXPECT_EQ(Data1->Oriont.recordCount(), 2);
        ASSERT_TRUE(Data1->Oriont.locate(u("Num"), 12));
        chooser.DateTimePicker1->setDate(QDate(2025, 6, 12));
        chooser.BitBtn1->click();
    });
    EXPECT_EQ(OrChoix1->showModal(), ui::ModalResult::Ok);
    EXPECT_EQ(Data1->Oriont.field(u("Num")).asInteger(), 12);
    EXPECT_EQ(Data1->IMP.field(u("DateImp")).asDate(), QDate(2025, 6, 12));
}

} // namespace
