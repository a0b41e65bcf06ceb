#include "PupilsTest.h"

#include "platform/ui/DbGrid.h"
#include "pupils/Liste1.h"
#include "pupils/Rech1.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class SearchTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        school->addLevel(1, 2);
        school->addLevel(3, 1);
        school->addClass(1, 1);
        school->addClass(1, 2);
        school->addClass(3, 1);
        // Codes, register numbers and names in three different orders.
        pupil(u("24/0007"), 3, u("بوزيد"), 1, 1);
        pupil(u("24/0002"), 1, u("آيت"), 1, 2);
        pupil(u("22/0031"), 12, u("إبراهيمي"), 3, 1);
        pupil(u("24/0010"), 5, u("عمري"), 1, 1, 1);
        pupil(u("24/0011"), 6, u("أحمدي"), 1, 1, 2);
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    void pupil(const QString &mat, int ordre, const QString &nom, int niv, int numClass,
               int groupe = 0)
    {
        school->addPupil({{"Mat", mat},
                          {"Ordre", ordre},
                          {"Nom", nom},
                          {"Niv", niv},
                          {"NumClass", numClass},
                          {"Groupe", groupe}});
    }

    QString current() { return Data1->ElevesTous.field(u("Mat")).asString(); }

    // Runs the quick search; the action drives it; returns its result.
    int search(const std::function<void(TRech1 &)> &action,
               int result = ui::ModalResult::Cancel)
    {
        ui::ScriptedInteraction script;
        script.answerModal(result, [&](QDialog &d) { action(dynamic_cast<TRech1 &>(d)); });
        TRech1 dialog(main.get());
        return dialog.showModal();
    }
};

TEST_F(SearchTest, TypedCodeNameOrNumberFindsTheNearestPupil)
{
    struct Case
    {
        const char *box;
        const char *typed;
        const char *found;
    };
    const Case cases[] = {
        // partial codes
        {"Index4", "24/0", "24/0002"},
        {"Index4", "24/001", "24/0010"},
        {"Index4", "24/0008", "24/0010"},
        {"Index4", "22", "22/0031"},
        // a code after every code: the last pupil
        {"Index4", "99", "24/0011"},
        // names in Arabic order: every alef form sorts as alef
        {"Index5", "ا", "22/0031"},
        {"Index5", "اب", "22/0031"},
        {"Index5", "اح", "24/0011"},
        {"Index5", "اي", "24/0002"},
        {"Index5", "آي", "24/0002"},
        {"Index5", "ب", "24/0007"},
        {"Index5", "ع", "24/0010"},
        // register numbers
        {"Index3", "5", "24/0010"},
        {"Index3", "4", "24/0010"},
        {"Index3", "12", "22/0031"},
        {"Index3", "40", "22/0031"},
    };
    for (const Case &c : cases) {
        QString found;
        search([&](TRech1 &d) {
            auto *box = d.findChild<QLineEdit *>(u(c.box));
            enter(box);
            type(box, u(c.typed));
            found = current();
        });
        EXPECT_EQ(found, u(c.found)) << c.box << " " << c.typed;
    }
}

TEST_F(SearchTest, OkReturnsThePupilUnderTheCursor)
{
    // Enter in a box: the pupil typed, with the order of that box kept.
    EXPECT_EQ(search([&](TRech1 &d) {
                  enter(d.Index4);
                  type(d.Index4, u("99"));
                  press(d.Index4, Qt::Key_Return);
              }),
              ui::ModalResult::Ok);
    EXPECT_EQ(current(), u("24/0011"));
    EXPECT_EQ(Data1->ElevesTous.indexFieldNames(), u("Mat"));

    // Enter in the grid without typing: the pupil under the cursor, in name order.
    EXPECT_EQ(search([&](TRech1 &d) {
                  Data1->ElevesTous.first();
                  Data1->ElevesTous.next();
                  press(d.DB3, Qt::Key_Enter);
              }),
              ui::ModalResult::Ok);
    EXPECT_EQ(Data1->ElevesTous.indexFieldNames(), u("Nom"));
    EXPECT_EQ(current(), u("24/0011"));

    // A double click too.
    EXPECT_EQ(search([&](TRech1 &d) {
                  Data1->ElevesTous.last();
                  d.DB3DblClick();
              }),
              ui::ModalResult::Ok);
    EXPECT_EQ(current(), u("24/0010"));

    // OK button.
    EXPECT_EQ(search([&](TRech1 &d) {
                  enter(d.Index3);
                  type(d.Index3, u("3"));
                  d.SCButton1->click();
              }),
              ui::ModalResult::Ok);
    EXPECT_EQ(current(), u("24/0007"));
}

TEST_F(SearchTest, LettersTypedInTheGridAccumulateInTheNameBox)
{
    search([&](TRech1 &d) {
        enter(d.Index4);
        type(d.Index4, u("24"));
        type(d.DB3, u("ا"));
        EXPECT_EQ(d.Index5->text(), u("ا"));
        EXPECT_EQ(current(), u("22/0031"));
        type(d.DB3, u("ي"));
        EXPECT_EQ(d.Index5->text(), u("اي"));
        EXPECT_EQ(current(), u("24/0002"));
        // A navigation key empties both boxes and does not search.
        press(d.DB3, Qt::Key_Down);
        EXPECT_TRUE(d.Index5->text().isEmpty());
        EXPECT_TRUE(d.Index4->text().isEmpty());
        type(d.DB3, u("ب"));
        EXPECT_EQ(d.Index5->text(), u("ب"));
        EXPECT_EQ(current(), u("24/0007"));
        // Character code 0 empties the name box without searching.
        press(d.DB3, 0, QString(QChar(0)));
        EXPECT_TRUE(d.Index5->text().isEmpty());
        EXPECT_EQ(current(), u("24/0007"));
    });
}

TEST_F(SearchTest, ActivationOrdersByNameAndEmptiesTheBoxesWithoutMoving)
{
    Data1->ElevesTous.setIndexFieldNames(u("Mat"));
    Data1->ElevesTous.last();
    search([&](TRech1 &d) {
        EXPECT_EQ(Data1->ElevesTous.indexFieldNames(), u("Nom"));
        EXPECT_TRUE(d.Index4->text().isEmpty());
        EXPECT_TRUE(d.Index5->text().isEmpty());
        // Still on the pupil it was on.
        EXPECT_EQ(current(), u("24/0011"));
        // A register number box takes digits only: letters leave the cursor.
        enter(d.Index3);
        type(d.Index3, u("x"));
        EXPECT_EQ(current(), u("24/0011"));
    });
    // Cancelled: nothing to read, the order given last is kept.
    EXPECT_EQ(Data1->ElevesTous.indexFieldNames(), u("Ordre"));
}

TEST_F(SearchTest, ClassPickerShowsTheClassAndGroupAndReturnsTheChosenPupil)
{
    TData1 &d = *Data1;
    ASSERT_TRUE(d.Divs.locate(u("Niv"), 1));
    ASSERT_TRUE(d.classes.locate(u("Niv;NumClass"), QVariantList{1, 1}));
    const auto pick = [&](int result, const std::function<void(TListe1 &)> &action) {
        ui::ScriptedInteraction script;
        script.answerModal(result, [&](QDialog &w) { action(dynamic_cast<TListe1 &>(w)); });
        TListe1 picker(main.get());
        return picker.showModal();
    };
    QStringList shown;
    EXPECT_EQ(pick(ui::ModalResult::Cancel,
                   [&](TListe1 &w) {
                       for (int r = 0; r < w.DB3->model()->rowCount(); ++r)
                           shown << w.DB3->cellText(r, 0);
                   }),
              ui::ModalResult::Cancel);
    shown.sort();
    EXPECT_EQ(shown, QStringList({u("24/0007"), u("24/0010"), u("24/0011")}));

    // The chosen pupil is the current one of eleves.
    EXPECT_EQ(pick(ui::ModalResult::Cancel,
                   [&](TListe1 &w) {
                       ASSERT_TRUE(d.eleves.locate(u("Mat"), u("24/0010")));
                       w.BitBtn1->click();
                   }),
              ui::ModalResult::Ok);
    EXPECT_EQ(d.eleves.field(u("Mat")).asString(), u("24/0010"));

    // With a group radio on, only that group.
    d.eleves.setFilter(u("GROUPE=2"));
    d.FiltreEleves = u("GROUPE=2");
    shown.clear();
    pick(ui::ModalResult::Cancel, [&](TListe1 &w) {
        for (int r = 0; r < w.DB3->model()->rowCount(); ++r)
            shown << w.DB3->cellText(r, 0);
    });
    EXPECT_EQ(shown, QStringList{u("24/0011")});
}

} // namespace
