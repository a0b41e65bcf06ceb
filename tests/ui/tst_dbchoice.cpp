/*
 * Checks the widgets that let a user choose a value instead of typing it: a check box, a radio
 * group, a fixed combo box and a combo box filled from another table. Each is bound to a field of
 * the current pupil, shows that field as the dataset moves, and writes to it as soon as a choice
 * is made, which puts the row in edit state. The table changes later, when the row is posted. The
 * lookup combo box also works with a second dataset, the subjects, whose current row follows the
 * chosen key.
 */
#include "DataFixture.h"

#include "platform/ui/DbChoice.h"
#include "platform/ui/DbLookupComboBox.h"

#include <QRadioButton>
#include <QTableView>

using DbChoiceTest = DataTest;

TEST_F(DbChoiceTest, CheckBoxStoresVraiAndFauxInATextField)
{
    int changes = 0;
    eleves->field("Clock").onChange = [&](db::Field &) { ++changes; };
    ui::DbCheckBox box("طباعة إمضاء الأستاذ في الكشف", source.get(), "Clock");
    EXPECT_TRUE(box.isChecked());
    box.click();
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(eleves->field("Clock").asString(), "Faux");
    EXPECT_EQ(changes, 1);
    eleves->cancel();
    // Cancelling restores "Vrai" in the field, and the box must follow it without being clicked.
    EXPECT_TRUE(box.isChecked());

    eleves->last(); // Clock empty
    EXPECT_FALSE(box.isChecked());
    // An empty field shows as unchecked, the same as "Faux", so the first click on it stores
    // "Vrai".
    box.click();
    eleves->post();
    EXPECT_EQ(stored("24/0003", "Clock").toString(), "Vrai");
}

TEST_F(DbChoiceTest, CheckBoxOnALogicalField)
{
    ui::DbCheckBox box("معوز", source.get(), "Pauvre");
    EXPECT_TRUE(box.isChecked());
    eleves->next();
    EXPECT_FALSE(box.isChecked());
    box.click();
    eleves->post();
    EXPECT_EQ(stored("24/0002", "Pauvre").toInt(), 1);
}

TEST_F(DbChoiceTest, RadioGroupWithStoredValues)
{
    ui::DbRadioGroup group("  الإشعارات تمضى من طرف  ", {"المدير", "المستشار في التربية"},
                           source.get(), "Clock");
    // Values pair with captions by position: the first button stands for "Vrai" and the second for
    // "Faux". A field holding neither, like the third pupil's empty one, checks no button and
    // gives index -1.
    group.setValues({"Vrai", "Faux"});
    EXPECT_EQ(group.itemIndex(), 0);
    eleves->next();
    EXPECT_EQ(group.itemIndex(), 1);
    eleves->next();
    EXPECT_EQ(group.itemIndex(), -1);
    group.findChildren<QRadioButton *>().at(1)->click();
    EXPECT_EQ(eleves->state(), db::State::Edit);
    eleves->post();
    EXPECT_EQ(stored("24/0003", "Clock").toString(), "Faux");

    // On a logical field "Vrai"/"Faux" are true and false.
    ui::DbRadioGroup logical("", {"نعم", "لا"}, source.get(), "Pauvre");
    logical.setValues({"Vrai", "Faux"});
    eleves->first();
    EXPECT_EQ(logical.itemIndex(), 0);
    logical.findChildren<QRadioButton *>().at(1)->click();
    eleves->post();
    EXPECT_EQ(stored("24/0001", "Pauvre").toInt(), 0);
}

TEST_F(DbChoiceTest, ListOnlyComboWritesTheChoice)
{
    ui::DbComboBox combo({"1", "2", "3", "4"}, source.get(), "Niv");
    EXPECT_FALSE(combo.isEditable());
    EXPECT_EQ(combo.currentText(), "1");
    combo.setCurrentIndex(3);
    // QComboBox sends activated when a user picks an item, not when code sets the index, so the
    // test sends it itself. Index 3 is the text "4", which is stored as the number 4.
    emit combo.activated(3);
    EXPECT_EQ(eleves->field("Niv").asInteger(), 4);
    eleves->post();
    EXPECT_EQ(stored("24/0001", "Niv").toInt(), 4);
}

TEST_F(DbChoiceTest, LookupComboSetsTheKeyFieldAndMovesTheList)
{
    ui::DbLookupComboBox combo;
    combo.setListSource(matieresSource.get());
    combo.setKeyField("Code");
    combo.setListField("Nom");
    combo.setDataSource(source.get());
    combo.setFieldName("Note1");
    combo.setDropDownRows(15);
    EXPECT_EQ(combo.maxVisibleItems(), 15);
    ASSERT_EQ(combo.count(), 3);
    // Note1 holds the key 10; the combo box finds it in Code and shows the Nom of that row.
    EXPECT_EQ(combo.currentText(), "الرياضيات");
    EXPECT_EQ(combo.keyValue().toInt(), 10);

    int changes = 0;
    eleves->field("Note1").onChange = [&](db::Field &) { ++changes; };
    combo.setCurrentIndex(2);
    emit combo.activated(2);
    EXPECT_EQ(eleves->field("Note1").asInteger(), 60);
    EXPECT_EQ(changes, 1);
    // MatNom is looked up from Note1, so it changes with the key although nothing assigned it.
    EXPECT_EQ(eleves->field("MatNom").asString(), "اللغة الفرنسية");
    EXPECT_EQ(matieres->field("Code").asInteger(), 60); // the list follows the key
    eleves->post();
    EXPECT_EQ(stored("24/0001", "Note1").toInt(), 60);

    // A pupil without a subject shows none.
    eleves->last();
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_TRUE(combo.keyValue().isNull());
}

TEST_F(DbChoiceTest, LookupComboKeyValueByCodeAndOnALookupField)
{
    ui::DbLookupComboBox picker;
    picker.setListSource(matieresSource.get());
    picker.setKeyField("Code");
    picker.setListField("Code;Nom");
    // The key is given as a floating-point 40.0 and must still match the whole number 40 in the
    // list.
    picker.setKeyValue(40.0);
    // With several list fields the closed box shows the first of them, here the code and not the
    // name.
    EXPECT_EQ(picker.currentText(), "40");
    EXPECT_EQ(matieres->field("Nom").asString(), "اللغة العربية");
    // The picker has no data source, so choosing a key moves the list and leaves the pupil's row
    // unedited.
    EXPECT_EQ(eleves->state(), db::State::Browse);

    // Bound to the lookup field itself: the list is the lookup's, the key goes to Note1.
    ui::DbLookupComboBox combo;
    combo.setDataSource(source.get());
    combo.setFieldName("MatNom");
    // No list source was set, so these three rows come from the lookup field's own definition.
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), "الرياضيات");
    combo.setCurrentIndex(1);
    emit combo.activated(1);
    EXPECT_EQ(eleves->field("Note1").asInteger(), 40);
}

TEST_F(DbChoiceTest, LookupComboTakesNewListRows)
{
    ui::DbLookupComboBox combo;
    combo.setListSource(matieresSource.get());
    combo.setKeyField("Code");
    combo.setListField("Nom");
    combo.setDataSource(source.get());
    combo.setFieldName("Note1");
    ASSERT_EQ(combo.count(), 3);
    // Walking the list does not change it; a new row does, once the loop comes back.
    for (matieres->first(); !matieres->eof(); matieres->next()) {
    }
    matieres->append();
    matieres->field("Code").setAsInteger(100);
    matieres->field("Nom").setAsString("التربية البدنية والرياضية");
    matieres->post();
    // The list is filled again from the event loop and not during the post, so the count is still
    // to change until events have been processed.
    QCoreApplication::processEvents();
    ASSERT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(3), "التربية البدنية والرياضية");
    EXPECT_EQ(combo.currentText(), "الرياضيات"); // the pupil's subject still shown
}

// The drop-down: one list field in a plain list, several in a table of those columns, which a
// new list row fills again rather than replacing.
TEST_F(DbChoiceTest, LookupComboDropDownShowsTheListRows)
{
    ui::DbLookupComboBox single;
    single.setListSource(matieresSource.get());
    single.setKeyField("Code");
    single.setListField("Nom");
    // Called through the QComboBox base, where showPopup is public; being virtual, it still runs
    // the lookup combo's own version if it has one.
    static_cast<QComboBox &>(single).showPopup();
    ASSERT_TRUE(single.view());
    EXPECT_EQ(qobject_cast<QTableView *>(single.view()), nullptr);
    ASSERT_EQ(single.view()->model()->rowCount(), 3);
    EXPECT_EQ(single.view()->model()->index(1, 0).data().toString(), "اللغة العربية");
    static_cast<QComboBox &>(single).hidePopup();

    ui::DbLookupComboBox several;
    several.setListSource(matieresSource.get());
    several.setKeyField("Code");
    several.setListField("Code;Nom");
    auto *table = qobject_cast<QTableView *>(several.view());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->model()->columnCount(), 2);
    EXPECT_EQ(table->model()->index(2, 1).data().toString(), "اللغة الفرنسية");
    matieres->append();
    matieres->field("Code").setAsInteger(100);
    matieres->field("Nom").setAsString("التربية البدنية والرياضية");
    matieres->post();
    QCoreApplication::processEvents();
    // The same view is still there, and just one, so a refill changes the rows in place; a caller
    // may keep the pointer to the table.
    EXPECT_EQ(several.view(), table);
    EXPECT_EQ(several.findChildren<QTableView *>().size(), 1);
    EXPECT_EQ(table->model()->rowCount(), 4);
    // The name column must be wider than this subject's name drawn in the table's font, so that it
    // is not cut.
    EXPECT_GT(table->columnWidth(1), table->fontMetrics().horizontalAdvance("الرياضيات"));
}
