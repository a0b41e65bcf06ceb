// Birth dates a pupil or a staff member cannot have (1800, 2099): refused, with an Arabic
// message, whether typed or assigned by code.
#include "data/BirthDates.h"
#include "tests/data/tst_data1_fixture.h"

#include "platform/db/Error.h"

namespace {

// Decodes the literal as UTF-8, which the Arabic texts compared below need.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// An empty message means the birth is accepted. Age counts whole years reached on 01/09/2024, both
// bounds included: born 01/09/2019 a pupil is 5 that day and passes, born a day later he is still
// 4 and does not.
TEST(BirthDates, AgesOnTheSchoolYearsStart)
{
    struct Case
    {
        QDate birth;
        bool pupil;
        bool staff;
    };
    // school year 2024-2025: its start is 01/09/2024
    const Case cases[] = {
        {{1800, 1, 1}, false, false},
        {{2099, 1, 1}, false, false},
        {{2019, 9, 1}, true, false},   // 5 that day
        {{2019, 9, 2}, false, false},  // 5 the day after
        {{1993, 9, 2}, true, true},    // 30 the day after: still 30
        {{1993, 9, 1}, false, true},   // 31 that day
        {{2006, 9, 1}, true, true},    // 18 that day
        {{2006, 9, 2}, true, false},
        {{1954, 9, 2}, false, true},   // 69, 70 the day after
        {{1953, 9, 2}, false, true},   // 70
        {{1953, 9, 1}, false, false},  // 71 that day
        {{2012, 2, 29}, true, false},
    };
    for (const Case &c : cases) {
        // Both age ranges are tried on the same birth, so a case such as 02/09/2006 shows them
        // apart: 17 at the start of the year, fine for a pupil, too young for staff.
        EXPECT_EQ(data::birthDateError(c.birth, 2024, data::pupilAges).isEmpty(), c.pupil)
            << c.birth.toString().toStdString();
        EXPECT_EQ(data::birthDateError(c.birth, 2024, data::staffAges).isEmpty(), c.staff)
            << c.birth.toString().toStdString();
    }
    // a year alone is refused only when no day of it fits
    EXPECT_TRUE(data::birthYearError(2019, 2024, data::pupilAges).isEmpty());
    // The oldest child born in 2020, on 1 January, is only 4 on 01/09/2024, so no day fits. In
    // 2019 the births up to 1 September do.
    EXPECT_FALSE(data::birthYearError(2020, 2024, data::pupilAges).isEmpty());
    EXPECT_TRUE(data::birthYearError(1993, 2024, data::pupilAges).isEmpty());
    // The youngest born in 1992, on 31 December, is already 31. In 1993 the births from 2
    // September on are still 30.
    EXPECT_FALSE(data::birthYearError(1992, 2024, data::pupilAges).isEmpty());
    EXPECT_FALSE(data::birthYearError(1800, 2024, data::staffAges).isEmpty());
    // nothing to check without a date or a school year
    EXPECT_TRUE(data::birthDateError(QDate(), 2024, data::pupilAges).isEmpty());
    // A school year of 0 counts as none, so even 1800 passes.
    EXPECT_TRUE(data::birthDateError(QDate(1800, 1, 1), 0, data::pupilAges).isEmpty());

    EXPECT_EQ(data::birthDateError(QDate(1800, 1, 1), 2024, data::pupilAges),
              s("تاريخ الميلاد غير مقبول: يجب أن يكون عمر التلميذ بين 5 و30 سنة عند بداية "
                "السنة الدراسية (01/09/2024)."));
    EXPECT_EQ(data::birthDateError(QDate(2099, 1, 1), 2024, data::staffAges),
              s("تاريخ الميلاد غير مقبول: يجب أن يكون عمر الموظف بين 18 و70 سنة عند بداية "
                "السنة الدراسية (01/09/2024)."));
}

class BirthDateRulesTest : public Data1Test
{
protected:
    void SetUp() override
    {
        // The rows go in before connect(), and the school year with them: the ages are reckoned
        // from Ann1.
        Data1Test::SetUp();
        sql(s("update Societe set Ann1 = 2024, Ann2 = 2025"));
        addClass(1, 1);
        addPupil(s("P1"), 1, 1);
        sql(s("update Eleves set Dtness = '2012-03-04', AnnNess = 2012"));
        sql(s("insert into personns (Mat, Nature, Nom, DtNet, AnnNet) "
              "values (7, 1, 'بن علي', '1980-05-06', 1980)"));
        connect();
        Data1->openStartupDatasets();
        // the levels come highest first
        ASSERT_TRUE(Data1->Divs.locate(s("Niv"), 1));
        Data1->Personnels.open();
    }
};

// A refusal has to throw, name the right kind of person and leave the field as it was.
TEST_F(BirthDateRulesTest, APupilsOrStaffBirthOutsideTheAgesIsRefused)
{
    struct Case
    {
        db::Table *table;
        const char *field;
        QVariant value;
        const char *kept;
        const char *person;
    };
    const Case cases[] = {
        {&Data1->eleves, "Dtness", QDate(1800, 1, 1), "04/03/2012", "التلميذ"},
        {&Data1->eleves, "Dtness", s("01/01/2099"), "04/03/2012", "التلميذ"},
        {&Data1->eleves, "AnnNess", 1800, "2012", "التلميذ"},
        {&Data1->Personnels, "DtNet", QDate(2099, 1, 1), "06/05/1980", "الموظف"},
        {&Data1->Personnels, "DtNet", s("01/01/2010"), "06/05/1980", "الموظف"},
        {&Data1->Personnels, "AnnNet", 1900, "1980", "الموظف"},
    };
    for (const Case &c : cases) {
        db::Field &f = c.table->field(s(c.field));
        try {
            // Text goes through setAsString, the way typed input arrives; dates and numbers go
            // through setValue, as code assigns them.
            if (c.value.typeId() == QMetaType::QString)
                f.setAsString(c.value.toString());
            else
                f.setValue(c.value);
            // Reached only if the assignment did not throw.
            ADD_FAILURE() << c.field << " took " << c.value.toString().toStdString();
        } catch (const db::Error &e) {
            EXPECT_TRUE(e.message().startsWith(s("تاريخ الميلاد غير مقبول"))) << c.field;
            EXPECT_TRUE(e.message().contains(s(c.person))) << c.field;
        }
        // The old value must still be there before cancel(), which then drops any edit left open
        // so that the next case starts from the stored row.
        EXPECT_EQ(f.asString(), s(c.kept)) << c.field;
        c.table->cancel();
    }
    // within the ages: taken and stored
    Data1->eleves.field(s("Dtness")).setAsString(s("15/06/2013"));
    // Births of 2013 and 1960 make 11 and 64 on 01/09/2024, inside 5 to 30 and 18 to 70.
    Data1->eleves.post();
    Data1->Personnels.field(s("DtNet")).setAsDate(QDate(1960, 1, 1));
    Data1->Personnels.post();
    // Read by SQL, past the datasets: the date typed as 15/06/2013 is stored as 2013-06-15.
    EXPECT_EQ(Data1->Data.scalar(s("select Dtness from Eleves")).toString(), s("2013-06-15"));
    EXPECT_EQ(Data1->Data.scalar(s("select DtNet from personns")).toString(), s("1960-01-01"));
}

} // namespace
