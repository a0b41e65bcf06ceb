// "بطاقة المتابعة و التوجيه" from the certificate-exam prints menu: the list of the fourth
// level and the preparation.
#include "data/Data1.h"
#include "orientation/SC_Diag3001.h"
#include "platform/db/Field.h"
#include "platform/ui/ScriptedInteraction.h"
#include "pupils/Rech1.h"
#include "shell/Main1_commands.h"
#include "tests/orientation/OrientationTest.h"

#include <QApplication>
#include <QFocusEvent>
#include <QShortcut>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Sets up three fourth-year pupils over two classes, then opens the dialog through its menu
// command. Checks that need the open dialog run inside a scripted handler, and those on the
// restored tables run after the command returns.
class FollowUpDialogTest : public OrientationTest
{
protected:
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(4, 2);
        // Inserted out of key order (10.25, 24.0, 9.99), so a list left in insertion order would
        // fail the ranking test.
        second = pupil(2, 9.5, 10.25);
        first = pupil(1, 12.0, 24.0);
        third = pupil(1, 8.0, 9.99);
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    // Returns the code addPupil gives the pupil. The single mark, 11.0 for subject 40, is the one
    // the preparation test reads back from Cycles.
    QString pupil(int numClass, double exam, double key)
    {
        const QString mat = school->addPupil({{"Niv", 4}, {"NumClass", numClass}});
        school->addResultsSheet(mat, {{"M_BEF", exam}, {"M_Pass", key}});
        school->addGradeLine(mat, 40, {{"M3am", 11.0}});
        return mat;
    }

    // Named by rank on M_Pass: 24.0, 10.25, 9.99.
    QString first, second, third;
};

TEST_F(FollowUpDialogTest, ListsTheLevelBestKeyFirstAndPrepares)
{
    shell::setToday(QDate(2025, 4, 10));
    ui::ScriptedInteraction script;
    QStringList order, classes, numbers;
    // The handler runs during the run() call below, so it can fill these locals by reference.
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &w = dynamic_cast<TSC_Diag3001 &>(dialog);
        EXPECT_TRUE(w.BitBtn2->isEnabled());
        for (w.Query1.first(); !w.Query1.eof(); w.Query1.next()) {
            order << w.Query1.field(u("mat")).asString();
            classes << w.Query1.field(u("class")).asString();
            numbers << w.Query1.field(u("N")).asString();
        }
        // Queued before the click, because the preparation's closing message appears while click()
        // is still running.
        script.answerMessage();
        w.BitBtn1->click();
    });
    shell::mainCommands()->run(u("FicheSuivieClick"));
    EXPECT_EQ(order, (QStringList{first, second, third}));
    // The class 2 pupil sits between two of class 1, which shows that the key orders the whole
    // level and not each class.
    EXPECT_EQ(classes, (QStringList{u("4.م.1"), u("4.م.2"), u("4.م.1")}));
    EXPECT_EQ(numbers, (QStringList{u("1"), u("2"), u("3")}));
    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_EQ(script.requests()[1].text, u("تمت عملية التحظير بنجاح"));
    // Six Cycles rows and four Cycles3 rows per pupil; the row with Trim 6 carries the M3am mark.
    EXPECT_EQ(school->count(u("Cycles")), 3 * 6);
    EXPECT_EQ(school->count(u("Cycles3")), 3 * 4);
    EXPECT_EQ(school->value(u("Cycles"), u("M40"), {{"Mat", third}, {"Trim", 6}}).toDouble(),
              11.0);
}

// The quick search ("بحث" or F2) takes the list to the pupil chosen; leaving a search box
// empties it; while the dialog is shown the results follow the fourth level, not a class.
TEST_F(FollowUpDialogTest, QuickSearchAndTheLevelsResults)
{
    ui::ScriptedInteraction script;
    // Queues the answer to the next search dialog, so it must be called before the search is
    // opened. The code is copied because the handler runs after choose has returned.
    const auto choose = [&](const QString &mat) {
        script.answerModal(ui::ModalResult::Cancel, [mat](QDialog &d) {
            auto &search = dynamic_cast<TRech1 &>(d);
            ASSERT_TRUE(Data1->ElevesTous.locate(u("Mat"), mat));
            search.setModalResult(ui::ModalResult::Ok);
        });
    };
    // Stays -1 if the handler never runs or Table1 is closed, which keeps both cases apart from an
    // empty level.
    int levelResults = -1;
    QString levelFilter;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &w = dynamic_cast<TSC_Diag3001 &>(dialog);
        levelResults = Data1->Table1.isActive() ? Data1->Table1.recordCount() : -1;
        levelFilter = Data1->Divs.filter();
        ASSERT_TRUE(w.Search);
        EXPECT_EQ(w.Search->text(), u("بحث"));
        EXPECT_EQ(w.Query1.field(u("mat")).asString(), first);
        choose(third);
        w.Search->click();
        EXPECT_EQ(w.Query1.field(u("mat")).asString(), third);
        choose(second);
        // The shortcut is found by its key and its signal emitted directly, so the test needs no
        // window focus.
        QShortcut *f2 = nullptr;
        for (QShortcut *key : w.findChildren<QShortcut *>())
            if (key->key() == QKeySequence(Qt::Key_F2))
                f2 = key;
        ASSERT_TRUE(f2);
        emit f2->activated();
        EXPECT_EQ(w.Query1.field(u("mat")).asString(), second);
        // Leaving a box empties it and leaves the list where it is.
        w.Edit2->setText(u("xyz"));
        // sendEvent delivers at once, so the box can be checked on the next line without real
        // focus changes.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w.Edit2, &out);
        EXPECT_TRUE(w.Edit2->text().isEmpty());
        // A code that is in the list, but not the current row: if leaving the box searched for it,
        // the list would move from second to first.
        w.Edit1->setText(first);
        QApplication::sendEvent(w.Edit1, &out);
        EXPECT_TRUE(w.Edit1->text().isEmpty());
        EXPECT_EQ(w.Query1.field(u("mat")).asString(), second);
    });
    shell::mainCommands()->run(u("FicheSuivieClick"));
    EXPECT_EQ(script.remaining(), 0);
    // Three pupils in two classes of the fourth level.
    EXPECT_EQ(levelResults, 3);
    EXPECT_EQ(levelFilter, u("Niv=4"));
    // All put back afterwards.
    EXPECT_TRUE(Data1->Divs.filter().isEmpty());
    // Table1 must follow the selected class again, linked on level and class number.
    EXPECT_EQ(Data1->Table1.masterSource(), &Data1->S_Classes2);
    EXPECT_EQ(Data1->Table1.masterFields(), u("Niv;NumClass"));
}

TEST(FollowUpDialogRows, BoldWhenAdmittedDespiteTheExamRedBelowTen)
{
    struct Case
    {
        QVariant exam, key;
        bool bold, red;
    };
    // The limit is 10 on both values: 9.5 with 10.25 is bold, 9.99 is red, and exactly 10.0 with
    // 20.0 is neither. Null values give red without bold.
    const Case cases[] = {{9.5, 10.25, true, false}, {12.0, 24.0, false, false},
                          {8.0, 9.99, false, true},  {10.0, 20.0, false, false},
                          {QVariant(), QVariant(), false, true}};
    for (const Case &c : cases) {
        // Both start true, so a flag that rowStyle left unwritten would fail the cases expecting
        // false.
        bool bold = true, red = true;
        TSC_Diag3001::rowStyle(c.exam, c.key, bold, red);
        EXPECT_EQ(bold, c.bold) << c.exam.toString().toStdString();
        EXPECT_EQ(red, c.red) << c.key.toString().toStdString();
    }
}

} // namespace
