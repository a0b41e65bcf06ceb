#include "DataFixture.h"

#include "platform/ui/DateEdit.h"

#include <QLineEdit>

using DateEditTest = DataTest;

TEST_F(DateEditTest, ShowsDayFirstInARightToLeftWindow)
{
    ui::DateEdit edit;
    ASSERT_EQ(edit.layoutDirection(), Qt::RightToLeft);
    edit.setDate(QDate(2024, 5, 12));
    EXPECT_EQ(edit.text(), "12/05/2024");
    EXPECT_EQ(edit.sectionAt(0), QDateTimeEdit::DaySection);
    edit.setLayoutDirection(Qt::LeftToRight);
    EXPECT_EQ(edit.text(), "12/05/2024");
    EXPECT_EQ(edit.date(), QDate(2024, 5, 12));
}

TEST_F(DateEditTest, ParsesTypedDates)
{
    ui::DateEdit edit;
    EXPECT_TRUE(edit.setText("03/09/2024"));
    EXPECT_EQ(edit.date(), QDate(2024, 9, 3));
    EXPECT_FALSE(edit.setText("31/02/2024"));
    EXPECT_EQ(edit.date(), QDate(2024, 9, 3));
    EXPECT_TRUE(edit.setText(""));
    EXPECT_TRUE(edit.isNull());
    EXPECT_FALSE(edit.dateOrNull().isValid());

    // Keys typed over the day section, as a user types them.
    edit.setDate(QDate(2024, 1, 1));
    edit.setSelectedSection(QDateTimeEdit::DaySection);
    type(&edit, "15");
    EXPECT_EQ(edit.date(), QDate(2024, 1, 15));
    EXPECT_EQ(edit.text(), "15/01/2024");
}

TEST_F(DateEditTest, BoundToADateField)
{
    ui::DbDateEdit edit(source.get(), "Dtness");
    EXPECT_EQ(edit.text(), "05/03/2011");
    eleves->next();
    EXPECT_TRUE(edit.isNull());
    eleves->next();
    EXPECT_EQ(edit.text(), "31/12/2010");

    // Emptying it empties the field: no date is not a date.
    edit.selectAll();
    press(&edit, Qt::Key_Delete);
    EXPECT_TRUE(edit.isNull());
    EXPECT_EQ(eleves->state(), db::State::Edit);
    eleves->post();
    EXPECT_TRUE(stored("24/0003", "Dtness").isNull());

    eleves->first();
    edit.setSelectedSection(QDateTimeEdit::DaySection);
    type(&edit, "07");
    ASSERT_TRUE(edit.commit());
    EXPECT_EQ(eleves->field("Dtness").asDate(), QDate(2011, 3, 7));
    eleves->post();
    EXPECT_EQ(stored("24/0001", "Dtness").toString(), "2011-03-07");
}
