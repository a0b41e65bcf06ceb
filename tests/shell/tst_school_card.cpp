// The school card and the school-year dialog.
#include "SettingsTest.h"

#include "platform/ui/DbChoice.h"
#include "shell/annee1.h"
#include "shell/societe1.h"

namespace {

// Turns the UTF-8 bytes of a plain literal into a QString. The case tables below hold const char
// pointers, which QStringLiteral cannot take.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using SchoolCardTest = SettingsTest;

// Walks through the card's buttons in one sitting. BitBtn1 saves and BitBtn2 cancels, both enabled
// only while there is a change, and BitBtn4 leaves, enabled only while there is none. So the user
// has to decide about a change before he can go.
TEST_F(SchoolCardTest, SaveStoresCancelDropsAndOnlyExitLeaves)
{
    // Gives Commune a known value for the cancel to return to. The statement goes past the
    // dataset, so the refresh is needed for the card to show it.
    school->database().execSql(u("update Societe set Commune=:c"), {{"c", u("باتنة")}});
    Data1->Societe.refresh();
    // Set at the very end of the handler; without it, a card that never opened would pass
    // unnoticed.
    bool driven = false;
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &card = dynamic_cast<Tsociete1 &>(dialog);
        // Untouched: only exit.
        EXPECT_FALSE(card.BitBtn1->isEnabled());
        EXPECT_FALSE(card.BitBtn2->isEnabled());
        EXPECT_TRUE(card.BitBtn4->isEnabled());

        retype(card, "Nom", u("متوسطة الأمير عبد القادر"));
        EXPECT_TRUE(card.BitBtn1->isEnabled());
        EXPECT_TRUE(card.BitBtn2->isEnabled());
        EXPECT_FALSE(card.BitBtn4->isEnabled());
        card.BitBtn1->click();
        EXPECT_TRUE(card.BitBtn4->isEnabled());
        EXPECT_FALSE(card.BitBtn1->isEnabled());

        retype(card, "Commune", u("وهران"));
        EXPECT_FALSE(card.BitBtn4->isEnabled());
        card.BitBtn2->click();
        EXPECT_TRUE(card.BitBtn4->isEnabled());
        // The edit must show the old value again at once, not just keep the new one out of the
        // table.
        EXPECT_EQ(card.findChild<QLineEdit *>(u("Commune"))->text(), u("باتنة"));

        // The regime is one of its three items, no free text.
        EXPECT_EQ(card.Syst->count(), 3);
        EXPECT_EQ(card.Syst->itemText(0), u("خارجي"));
        EXPECT_EQ(card.Syst->itemText(1), u("ن.داخلي"));
        EXPECT_EQ(card.Syst->itemText(2), u("داخلي"));
        EXPECT_FALSE(card.Syst->isEditable());
        card.BitBtn4->click();
        driven = true;
    });
    run("Fichier01Click");
    EXPECT_TRUE(driven);
    EXPECT_EQ(stored("Societe", "Nom").toString(), u("متوسطة الأمير عبد القادر"));
    EXPECT_EQ(stored("Societe", "Commune").toString(), u("باتنة"));
    EXPECT_EQ(Data1->Societe.state(), db::State::Browse);
    // The card leaves the shared record's state event as it found it.
    EXPECT_FALSE(Data1->S_Societe.onStateChange);
}

// Each case types a pair of years and confirms it. Only the first pair is stored; the others must
// bring a message and leave 2024 and 2025 in place.
TEST_F(SchoolCardTest, SchoolYearIsStoredOnlyWhenItIsAYear)
{
    struct Case
    {
        const char *ann1;
        const char *ann2;
        bool stored;
    };
    const Case cases[] = {
        {"2025", "2026", true},
        {"2025", "2027", false}, // not consecutive
        {"2026", "2025", false}, // the wrong way round
        {"25", "26", false},     // not four digits
        {"", "2026", false},     // missing
        {"0999", "1000", false}, // a leading zero is not a year
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.ann1) + "-" + c.ann2);
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
            auto &year = dynamic_cast<Tannee1 &>(dialog);
            retype(year.Ann1, u(c.ann1));
            retype(year.Ann2, u(c.ann2));
            // Makes sure the fields took the text as typed, even "0999" or nothing. Otherwise a
            // refusal might come from what the field changed and not from the check behind the
            // button.
            EXPECT_EQ(year.Ann1->text(), u(c.ann1));
            EXPECT_EQ(year.Ann2->text(), u(c.ann2));
            year.SCButton1->click();
            // A refused pair leaves the dialog open, so the handler has to cancel it to get out.
            if (!c.stored)
                year.SCButton2->click();
        });
        if (!c.stored)
            script.answerMessage();
        run("Fichier1200Click");
        if (c.stored) {
            EXPECT_EQ(stored("Societe", "Ann1").toInt(), 2025);
            // The label puts the second year first: 2025 and 2026 give 2026-2025.
            EXPECT_EQ(stored("Societe", "Ann2").toInt(), 2026);
            // The year label follows at once.
            EXPECT_EQ(Data1->Societe.field(u("annee")).asString(), u("2026-2025"));
            // Puts the first year back to 2024, because the refused cases that follow compare the
            // stored years with 2024 and 2025.
            school->setYear(2024);
            Data1->Societe.refresh();
        } else {
            // Request 0 is the dialog itself and request 1 the message, so exactly one message was
            // shown.
            ASSERT_EQ(script.requests().size(), 2);
            EXPECT_EQ(script.requests()[1].text,
                      u("السنة الدراسية غير صحيحة : أدخل سنتين من أربعة أرقام، الثانية تلي "
                        "الأولى (مثلا 2024 - 2025)"));
            EXPECT_EQ(script.requests()[1].window, u("annee1"));
            EXPECT_EQ(stored("Societe", "Ann1").toInt(), 2024);
            EXPECT_EQ(stored("Societe", "Ann2").toInt(), 2025);
            // The refused edit must not stay pending in the shared dataset.
            EXPECT_EQ(Data1->Societe.state(), db::State::Browse);
        }
    }
}

// Types 2030 and 2031, a pair that would be accepted, so only the cancel can be what keeps it out
// of the table.
TEST_F(SchoolCardTest, SchoolYearCancelLeavesTheYear)
{
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &year = dynamic_cast<Tannee1 &>(dialog);
        EXPECT_EQ(year.Ann1->text(), u("2024"));
        retype(year.Ann1, u("2030"));
        retype(year.Ann2, u("2031"));
        year.SCButton2->click();
    });
    run("Fichier1200Click");
    EXPECT_EQ(stored("Societe", "Ann1").toInt(), 2024);
    EXPECT_EQ(Data1->Societe.field(u("annee")).asString(), u("2025-2024"));
}

} // namespace
