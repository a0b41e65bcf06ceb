// The dialogs over a record of part of a day: what their options change.
#include "DataFixture.h"

#include "platform/ui/DayHoursForm.h"
#include "platform/ui/DbEdit.h"
#include "tests/support/UserInput.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A minimal dialog over the shared hours form: it passes the layout options straight to addHours,
// opens setHourCaptions to the tests, and can tell in which row of the grid an hour ended up.
class HoursDialog : public ui::DayHoursForm
{
public:
    HoursDialog(db::DataSource *row, bool periods, bool coloured, int labelWidth)
        : ui::DayHoursForm("HoursDialog", "الساعات", row, nullptr)
    {
        auto *layout = new QVBoxLayout(this);
        addHours(layout, {periods, coloured, labelWidth});
        addButtons(layout);
    }
    // Empty, as the tests look at the layout and the texts and never click an hour or OK.
    void hourClick(int) override {}
    void OKClick() override {}
    using ui::DayHoursForm::setHourCaptions;

    // The row of the hours' grid that holds hour (1 to 8).
    int gridRow(int hour) const
    {
        auto *box = findChild<QGroupBox *>();
        // Relies on the group box being laid out by a grid; the cast is not checked.
        auto *grid = static_cast<QGridLayout *>(box->layout());
        for (int i = 0; i < grid->count(); ++i) {
            QLayout *cell = grid->itemAt(i)->layout();
            // An hour's check box sits in a small layout of its own inside a grid cell, so the
            // search goes through nested layouts and skips cells that hold a widget directly.
            // Hours count from 1 and the array h from 0, hence the minus one.
            if (cell && cell->indexOf(h[size_t(hour - 1)]) >= 0) {
                int row, column, rows, columns;
                grid->getItemPosition(i, &row, &column, &rows, &columns);
                return row;
            }
        }
        // No grid row is negative, so an hour that was not found fails whichever row the test
        // expects.
        return -1;
    }
};

// Adds to the common data a table Heures with one row, and the data source the dialogs are bound
// to.
class DayHoursTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        db::TableDef def;
        def.name = "Heures";
        def.fields = {{"Num", db::FieldType::Short, 0}, {"TP", db::FieldType::Short, 0}};
        // Eight pairs of fields, H1 and C1 to H8 and C8: a logical one for the hour and a short
        // text for the label beside it.
        for (int i = 1; i <= 8; ++i) {
            def.fields.append(db::FieldDef{QStringLiteral("H%1").arg(i), db::FieldType::Logical, 0});
            def.fields.append(db::FieldDef{QStringLiteral("C%1").arg(i), db::FieldType::Alpha, 8});
        }
        school->createTable(def);
        school->execSql("INSERT INTO Heures (Num, TP, H2, C1) VALUES (1, 2, 1, '1.م.2')");
        hours = std::make_unique<db::Table>(school.get(), "Heures");
        hours->open();
        hoursSource = std::make_unique<db::DataSource>(hours.get());
    }
    void TearDown() override
    {
        // The source was built on the table, so it goes first, and both go before the base fixture
        // closes the database.
        hoursSource.reset();
        hours.reset();
        DataTest::TearDown();
    }

    std::unique_ptr<db::Table> hours;
    std::unique_ptr<db::DataSource> hoursSource;
};

} // namespace

TEST_F(DayHoursTest, OptionsShapeTheHours)
{
    struct Case
    {
        const char *name;
        bool periods;
        bool coloured;
        int labelWidth;
    };
    const Case cases[] = {{"absence of a pupil", true, false, 0},
                          {"absence of a member", true, true, 70},
                          {"lateness", false, true, 70}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HoursDialog dialog(hoursSource.get(), c.periods, c.coloured, c.labelWidth);
        // The part of the day above the hours, in a box titled with it, or neither.
        for (QRadioButton *radio : {dialog.J, dialog.m, dialog.s, dialog.C})
            EXPECT_EQ(radio != nullptr, c.periods);
        EXPECT_EQ(dialog.findChild<QGroupBox *>()->title(),
                  c.periods ? QString::fromUtf8("  فترة الغياب  ") : QString());
        // The part of the day takes row 0 when it is shown and pushes the hours down by one. Hour
        // 5 is one row below hour 1 in both layouts, because the morning and the afternoon have a
        // row each.
        EXPECT_EQ(dialog.gridRow(1), c.periods ? 1 : 0);
        EXPECT_EQ(dialog.gridRow(5), c.periods ? 2 : 1);
        // The morning in blue and the afternoon in red, or the usual text colour.
        const QColor plain = QCheckBox().palette().color(QPalette::WindowText);
        // h[3] is the fourth hour, the last of the morning, and h[4] the fifth, the first of the
        // afternoon: the two sides of the change of colour.
        EXPECT_EQ(dialog.h[3]->palette().color(QPalette::WindowText),
                  c.coloured ? QColor(Qt::blue) : plain);
        EXPECT_EQ(dialog.h[4]->palette().color(QPalette::WindowText),
                  c.coloured ? QColor(Qt::red) : plain);
        // A width of 0 means no limit, so the label keeps Qt's default maximum. The last label is
        // checked, which a loop stopping short would miss.
        EXPECT_EQ(dialog.c[7]->maximumWidth(), c.labelWidth ? c.labelWidth : QWIDGETSIZE_MAX);
        // Whatever the options, the hours are bound to the row.
        EXPECT_EQ(dialog.c[0]->text(), QString::fromUtf8("1.م.2"));
        EXPECT_EQ(dialog.OK->text(), QString::fromUtf8("موافق (Entr)"));
    }
}

// The hours' labels come from the options once the dialog is shown and fixed at its size: each
// shows whole, as wide as its text asks ("08:00-09:00", not "00-09:00"), a longer one too.
TEST_F(DayHoursTest, EveryHourLabelShowsWhole)
{
    db::TableDef def;
    def.name = "Options";
    for (int i = 1; i <= 8; ++i)
        def.fields.append(db::FieldDef{QStringLiteral("H%1").arg(i), db::FieldType::Alpha, 20});
    school->createTable(def);
    const QStringList labels = {"08:00-09:00", "09:00-10:00", "10:00-11:00", "11:00-12:00",
                                "13:00-14:00", "14:00-15:00", "15:00-16:00",
                                "16:00-17:00 مساء"};
    QStringList values;
    for (const QString &label : labels)
        values << "'" + label + "'";
    // No columns are named, so the values must come in the order in which the fields were defined,
    // H1 to H8.
    school->execSql("INSERT INTO Options VALUES (" + values.join(", ") + ")");
    db::Table options(school.get(), "Options");
    options.open();
    for (const bool periods : {true, false}) {
        SCOPED_TRACE(periods);
        // The label width changes along with the periods, so the two passes cover both the
        // unlimited and the 70 pixel labels.
        HoursDialog dialog(hoursSource.get(), periods, true, periods ? 0 : 70);
        testsupport::showActive(&dialog);
        dialog.setHourCaptions(&options);
        // The new texts ask for a new layout, which must be finished before widths and positions
        // are measured.
        testsupport::settle();
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            QCheckBox *hour = dialog.h[size_t(i)];
            EXPECT_EQ(hour->text(), labels[i]);
            EXPECT_GE(hour->width(), hour->sizeHint().width());
            // The check box lies inside the group box, so its corner is mapped to the dialog's
            // coordinates before testing that it lies wholly within the dialog.
            EXPECT_TRUE(dialog.rect().contains(QRect(hour->mapTo(&dialog, QPoint()), hour->size())));
        }
    }
}
