// The options, the daily hours and the distinctions.
#include "SettingsTest.h"

#include "platform/ui/DbChoice.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "shell/Hor1.h"
#include "shell/Prefers1.h"
#include "shell/SC_Diag221.h"
#include "shell/Titres1.h"

#include <QCheckBox>

namespace {

// Decodes the literal as UTF-8, so the Arabic texts compare correctly with captions and stored
// values.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using OptionsTest = SettingsTest;

// Finds the group by object name and the button by its shown caption. The group must exist. A
// caption that matches no button clicks nothing and reports nothing, so a misspelt one shows up
// only in the checks on stored values.
void clickRadio(QWidget &window, const char *group, const char *caption)
{
    for (auto *radio : window.findChild<QWidget *>(u(group))->findChildren<QRadioButton *>()) {
        if (radio->text() == u(caption))
            radio->click();
    }
}

// Cancel runs before OK so that both start from the seeded rows. The order matters for Clock,
// whose click toggles it: a second click after a stored one would switch it back to 0.
TEST_F(OptionsTest, OptionsOkStoresBothRecordsCancelNeither)
{
    // Each seeded value differs from what the dialog enters (Clock 0 to 1, NoteMin 10 to 8), so a
    // stray save cannot go unnoticed.
    school->database().execSql(u("update Societe set Clock=0"));
    school->database().execSql(u("update Prefers set Arond=1, Examant=:e, NoteMin=10"),
                               {{"e", u("باتنة")}});
    // The SQL above bypasses the data module's tables; without a refresh they could still hold the
    // earlier values.
    Data1->Societe.refresh();
    Data1->Prefers.refresh();

    // Both runs make the same edits and pass the same Cancel to answerModal; only the button
    // clicked at the end differs, so it alone decides what is stored.
    const auto change = [&](int result) {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
            auto &options = dynamic_cast<TPrefers1 &>(dialog);
            options.findChild<QCheckBox *>(u("Clock"))->click();
            clickRadio(options, "Arond", "المستشار في التربية");
            clickRadio(options, "NoteElimMoyene", "تطبق");
            retype(options, "Examant", u("سطيف"));
            retype(options, "NoteMin", u("8"));
            (result == ui::ModalResult::Ok ? options.SCButton1 : options.SCButton2)->click();
        });
        run("Fichier03Click");
    };

    change(ui::ModalResult::Cancel);
    EXPECT_FALSE(stored("Societe", "Clock").toBool());
    EXPECT_TRUE(stored("Prefers", "Arond").toBool());
    EXPECT_EQ(stored("Prefers", "Examant").toString(), u("باتنة"));
    EXPECT_EQ(stored("Prefers", "NoteMin").toDouble(), 10);
    // Cancel must also leave no edit open on either table.
    EXPECT_EQ(Data1->Prefers.state(), db::State::Browse);
    EXPECT_EQ(Data1->Societe.state(), db::State::Browse);

    change(ui::ModalResult::Ok);
    EXPECT_TRUE(stored("Societe", "Clock").toBool());
    EXPECT_FALSE(stored("Prefers", "Arond").toBool());
    EXPECT_EQ(stored("Prefers", "NoteElimMoyene").toInt(), 1);
    EXPECT_EQ(stored("Prefers", "Examant").toString(), u("سطيف"));
    EXPECT_EQ(stored("Prefers", "NoteMin").toDouble(), 8);
}

TEST_F(OptionsTest, HourLabelsOkStoresCancelDrops)
{
    school->database().execSql(u("update Prefers set H2='09:00-10:00'"));
    Data1->Prefers.refresh();
    const auto change = [&](bool ok) {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
            auto &hours = dynamic_cast<THor1 &>(dialog);
            // Checked in both runs: on the second it also shows that the cancelled text did not
            // survive into the newly opened dialog.
            EXPECT_EQ(hours.findChild<QLineEdit *>(u("H2"))->text(), u("09:00-10:00"));
            retype(hours, "H2", u("09:15-10:15"));
            retype(hours, "H8", u("16:00-17:00"));
            (ok ? hours.SCButton1 : hours.SCButton2)->click();
        });
        run("Fichier1214Click");
    };
    change(false);
    EXPECT_EQ(stored("Prefers", "H2").toString(), u("09:00-10:00"));
    EXPECT_EQ(Data1->Prefers.state(), db::State::Browse);
    change(true);
    EXPECT_EQ(stored("Prefers", "H2").toString(), u("09:15-10:15"));
    EXPECT_EQ(stored("Prefers", "H8").toString(), u("16:00-17:00"));
    // The data module's current row must show the new label too, without a refresh from the test.
    EXPECT_EQ(Data1->Prefers.field(u("H2")).asString(), u("09:15-10:15"));
}

// Drives the distinction dialog: bounds, label and OK or Cancel.
ui::ScriptedInteraction::Action fillDistinction(const char *du, const char *au, const char *label,
                                                bool ok = true)
{
    // Captures by value because the action runs after this function has returned. A null bound
    // leaves the field as the dialog filled it.
    return [=](QDialog &dialog) {
        auto &d = dynamic_cast<TSC_Diag221 &>(dialog);
        if (du)
            SettingsTest::retype(d.Du, u(du));
        if (au)
            SettingsTest::retype(d.Au, u(au));
        // A label missing from the list ends only this action, before either button is clicked.
        const int index = d.Label->findText(u(label));
        ASSERT_GE(index, 0);
        d.Label->setCurrentIndex(index);
        // Setting the index from code does not emit activated in Qt, so the signal of a user's
        // choice is sent by hand.
        emit d.Label->activated(index);
        (ok ? d.SCButton1 : d.SCButton2)->click();
    };
}

class DistinctionsTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // Leaves exactly one row, which the counts and the unfiltered stored() calls of the tests
        // below rely on.
        school->database().execSql(u("delete from Titres"));
        school->insert(u("Titres"), {{"Num", 2}, {"Du", 8}, {"Au", 9.99}, {"Label", u("إنذار")},
                                     {"Niv", 0}});
        Data1->Titres.refresh();
    }

    // Opens the window and runs what the user does in it.
    void inWindow(ui::ScriptedInteraction &script, std::function<void(TTitres1 &)> action)
    {
        // Answers are used in the order they are queued, so this call must come before those for
        // dialogs opened inside the window.
        script.answerModal(ui::ModalResult::Cancel, [action](QDialog &dialog) {
            action(dynamic_cast<TTitres1 &>(dialog));
        });
    }
};

TEST_F(DistinctionsTest, NewRowTakesTheCodeOfItsLabelCancelAddsNothing)
{
    {
        ui::ScriptedInteraction script;
        // The two clicks open two dialogs, taken in turn by the OK and Cancel answers queued
        // below: 1 row + 1 + 0 = 2.
        inWindow(script, [](TTitres1 &w) {
            w.SCButton2->click();
            w.SCButton2->click();
        });
        script.answerModal(ui::ModalResult::Ok, fillDistinction("14", "15.99", "تشجيع"));
        script.answerModal(ui::ModalResult::Cancel);
        run("Fichier1205Click");
    }
    EXPECT_EQ(school->count(u("Titres")), 2);
    // Nothing typed the 5: the dialog was given only bounds and a label.
    EXPECT_EQ(stored("Titres", "Num", {{"Label", u("تشجيع")}}).toInt(), 5);
    EXPECT_DOUBLE_EQ(stored("Titres", "Du", {{"Label", u("تشجيع")}}).toDouble(), 14);
    EXPECT_DOUBLE_EQ(stored("Titres", "Au", {{"Label", u("تشجيع")}}).toDouble(), 15.99);
    EXPECT_EQ(Data1->Titres.state(), db::State::Browse);
}

TEST_F(DistinctionsTest, ChangedLabelChangesTheCodeCancelKeepsTheRow)
{
    {
        ui::ScriptedInteraction script;
        inWindow(script, [](TTitres1 &w) {
            EXPECT_EQ(w.DBGrid1->cellText(0, 1), u("8.00"));
            w.SCButton3->click();
        });
        script.answerModal(ui::ModalResult::Cancel, fillDistinction(nullptr, "11", "تهنئة", false));
        run("Fichier1205Click");
    }
    EXPECT_EQ(stored("Titres", "Label").toString(), u("إنذار"));
    EXPECT_DOUBLE_EQ(stored("Titres", "Au").toDouble(), 9.99);
    {
        ui::ScriptedInteraction script;
        inWindow(script, [](TTitres1 &w) { w.SCButton3->click(); });
        // Both bounds stay untouched, so the change of Num from 2 to 4 can come only from the
        // label.
        script.answerModal(ui::ModalResult::Ok, fillDistinction(nullptr, nullptr, "لوحة شرف"));
        run("Fichier1205Click");
    }
    EXPECT_EQ(stored("Titres", "Label").toString(), u("لوحة شرف"));
    EXPECT_EQ(stored("Titres", "Num").toInt(), 4);
}

TEST_F(DistinctionsTest, DeleteAsksFirst)
{
    // No goes first, since it must leave the row that Yes then deletes.
    for (const ui::Button answer : {ui::Button::No, ui::Button::Yes}) {
        ui::ScriptedInteraction script;
        inWindow(script, [](TTitres1 &w) { w.SCButton4->click(); });
        script.answerMessage(answer);
        run("Fichier1205Click");
        // One request for the window and one for the question, which is therefore at index 1.
        ASSERT_EQ(script.requests().size(), 2);
        EXPECT_EQ(script.requests()[1].text, u("هل تريد فعلا حذف الإجازة ؟"));
        EXPECT_EQ(school->count(u("Titres")), answer == ui::Button::Yes ? 0 : 1);
    }
}

TEST_F(DistinctionsTest, ClosingPostsAndRemovesTheLinks)
{
    // The link and the filter sit on shared tables, so they are set before the window opens and
    // must be gone once the command returns.
    Data1->Titres.setMasterSource(&Data1->S_Divs, u("Niv"));
    Data1->Divs.setFilter(u("Niv=1"));
    ui::ScriptedInteraction script;
    inWindow(script, [](TTitres1 &w) { w.SCButton1->click(); });
    run("Fichier1205Click");
    EXPECT_EQ(Data1->Titres.masterSource(), nullptr);
    EXPECT_TRUE(Data1->Titres.masterFields().isEmpty());
    EXPECT_TRUE(Data1->Divs.filter().isEmpty());
}

} // namespace
