/*
 * Checks the career page of a departed pupil against a small school built in SetUp. The archived
 * rows are inserted first, then openCareer logs in, places Data1->Sorties on the pupil and opens
 * the page, whose ANotes and ANote_Lig follow that current departure. Query1 covers several school
 * years instead, taking past ones from folders that pastYear creates beforehand. The school year
 * therefore has to be set, and those folders written, before openCareer is called.
 */
#include "PupilsTest.h"

#include "data/schema/Schema.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "pupils/SortiesCareer.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace {

class DepartureCareerTest : public PupilsTest
{
protected:
    // The base fixture is set up first, because everything below writes through the school object
    // it supplies. The level and the class both bear the numbers used by the inserted rows, 2 and
    // 1.
    void SetUp() override
    {
        PupilsTest::SetUp();
        school->addLevel(2, 1);
        school->addClass(2, 1);
        school->addSubject(10, 4);
        school->addSubject(120, 2);
        // A pupil struck off: his departure and the grades the final deletion archived.
        school->insert(u("Sorties"), {{"Mat", mat}, {"Niv", 2}, {"NumClass", 1},
                                      {"Nom", u("راحل")}, {"NumSortie", 1}, {"Valid", true}});
        // This departure has no rows in ANotes or ANote_Lig, so it gives the tests a record for
        // which both groups must be empty.
        school->insert(u("Sorties"), {{"Mat", u("22/0002")}, {"Niv", 2}, {"NumClass", 1},
                                      {"Nom", u("باق")}, {"NumSortie", 2}});
        school->insert(u("ANotes"), {{"Mat", mat}, {"Niv", 2}, {"NumClass", 1},
                                     {"Smcf1", 150.5}, {"SCoof1", 10}, {"Smcf2", 120},
                                     {"SCoof2", 10}, {"MA", 13}, {"N_Ijaza1", 5},
                                     {"N_DesConsProf", 1}});
        // Subject 10 has a zero in B2 together with a marker in Abs2B, so the display of an
        // excused zero can be told from that of an ordinary mark.
        school->insert(u("ANote_Lig"), {{"Mat", mat}, {"Niv", 2}, {"NumClass", 1},
                                        {"Order", 1}, {"Matiere", 10}, {"Coof1", 4},
                                        {"A1", 12}, {"B1", 14}, {"D1", 10}, {"C1", 11},
                                        {"Coof2", 4}, {"B2", 0}, {"Abs2B", u("غ.م")}});
        // The first-term marks match those of subject 10 except D1, which is 2 instead of 10.
        // Counting it by mistake would pull cm1 down from 13 to 9.33, which the test would notice.
        school->insert(u("ANote_Lig"), {{"Mat", mat}, {"Niv", 2}, {"NumClass", 1},
                                        {"Order", 2}, {"Matiere", 120}, {"Coof1", 2},
                                        {"A1", 12}, {"B1", 14}, {"D1", 2}, {"C1", 11}});
    }

    // A past school year's folder beside DATA with the pupil's results sheet and its labels.
    void pastYear(const QString &year, int niv, int award, const QString &label)
    {
        // The class number is always 3 in these years, so level 1 reads as 1.م.3 in the results.
        // The award number goes both into the pupil's sheet and into this folder's own Titres.
        const QString folder = school->workDir().filePath(year);
        QDir().mkpath(folder);
        schema::createEmptySchool(folder);
        db::Database archived(u("Archive"), folder);
        archived.execSql(u("insert into Notes (Mat, Niv, NumClass, M1, N_Ijaza1, MA, "
                           "N_DesConsProf) values (:m, :n, 3, 12.5, :i, 11, 2)"),
                         {{"m", mat}, {"n", niv}, {"i", award}});
        // A title with this number is removed first, so the label given by the test is the one
        // that the number leads to in this folder.
        archived.execSql(u("delete from Titres where Num=:i"), {{"i", award}});
        archived.execSql(u("insert into Titres (Num, Label, Niv, Du, Au) "
                           "values (:i, :l, 1, 14, 16)"),
                         {{"i", award}, {"l", label}});
        archived.close();
    }

    // Expectations here are the EXPECT kind because an ASSERT returns without a value, which a
    // function returning a pointer cannot do. The caller owns the page. Sorties is reopened before
    // the search so that locate works on freshly read rows.
    std::unique_ptr<pupils::SortiesCareer> openCareer()
    {
        EXPECT_EQ(login(), ui::ModalResult::Ok);
        Data1->Sorties.close();
        Data1->Sorties.open();
        EXPECT_TRUE(Data1->Sorties.locate(u("Mat"), mat));
        auto page = std::make_unique<pupils::SortiesCareer>();
        page->open();
        return page;
    }

    const QString mat = u("22/0001");
};

TEST_F(DepartureCareerTest, TheArchivedYearTermByTerm)
{
    // 2022: the second test counts in the first term.
    school->setYear(2022);
    // The year is set before login. Term means divide the stored sums: 150.5 / 10 = 15.05 and 120
    // / 10 = 12. The third term has no sums, so its mean stays null and is left out of the yearly
    // one: (15.05 + 12) / 2 = 13.525, shown as 13.53.
    auto page = openCareer();
    ASSERT_EQ(page->ANotes.recordCount(), 1);
    EXPECT_EQ(page->ANotes.field(u("Class")).asString(), u("2.م.1"));
    EXPECT_EQ(page->ANotes.field(u("Mm1")).asFloat(), 15.05);
    EXPECT_EQ(page->ANotes.field(u("Mm2")).asFloat(), 12);
    EXPECT_TRUE(page->ANotes.field(u("Mm3")).isNull());
    // The mean of the terms that have marks.
    EXPECT_EQ(page->ANotes.field(u("MmA")).asFloat(), 13.53);
    EXPECT_EQ(page->ANotes.field(u("DesConsProf")).asString(), u("ينتقل إلى المستوى الأعلى"));
    // Below the certificate pass mark: the mean with the yearly average.
    EXPECT_EQ(page->ANotes.field(u("M_Pass")).asFloat(), 6.5);
    EXPECT_EQ(page->Average->text(), page->ANotes.field(u("Mm1")).displayText());
    EXPECT_FALSE(page->Award->text().isEmpty());

    ASSERT_EQ(page->ANote_Lig.recordCount(), 2);
    page->ANote_Lig.first();
    // Continuous : exam = 1 : 2; mathematics counts its second test.
    EXPECT_EQ(page->ANote_Lig.field(u("cm1")).asFloat(), 12);
    // With cm1 = (12 + 14 + 10) / 3 = 12 and an exam of 11, the term mean is (12 + 2 x 11) / 3 =
    // 11.33. MCF1 multiplies the rounded mean by the coefficient: 11.33 x 4 = 45.32, where the
    // unrounded mean would give 45.33.
    EXPECT_EQ(page->ANote_Lig.field(u("Mm1")).asFloat(), 11.33);
    EXPECT_EQ(page->ANote_Lig.field(u("MCF1")).asFloat(), 45.32);
    EXPECT_EQ(page->ANote_Lig.field(u("CC1")).asString(), u("22.00"));
    // A zero test with the excuse marker shows the marker.
    EXPECT_EQ(page->ANote_Lig.field(u("BB2")).asString(), u("غ.م"));
    EXPECT_TRUE(page->ANote_Lig.field(u("ML")).isNull());
    EXPECT_TRUE(page->ANote_Lig.field(u("Mc")).isNull());
    // Subject 120 ignores its second test: (12 + 14) / 2 = 13, then (13 + 22) / 3.
    page->ANote_Lig.next();
    EXPECT_EQ(page->ANote_Lig.field(u("Matiere")).asInteger(), 120);
    EXPECT_EQ(page->ANote_Lig.field(u("cm1")).asFloat(), 13);
    EXPECT_EQ(page->ANote_Lig.field(u("Mm1")).asFloat(), 11.67);

    // The term radio switches the columns and edits to the term.
    page->T2->click();
    EXPECT_EQ(page->term(), 2);
    EXPECT_EQ(page->DBGrid1->column(1).fieldName, u("A2"));
    EXPECT_EQ(page->Average->text(), page->ANotes.field(u("Mm2")).displayText());

    // A departure without archived grades shows empty groups.
    ASSERT_TRUE(Data1->Sorties.locate(u("Mat"), u("22/0002")));
    // Moving Data1->Sorties is enough to change both groups; the page is not reopened.
    EXPECT_EQ(page->ANotes.recordCount(), 0);
    EXPECT_EQ(page->ANote_Lig.recordCount(), 0);
    page->close();
    EXPECT_FALSE(page->isOpen());
}

TEST_F(DepartureCareerTest, BeforeEighteenTheContinuousPartIsBlank)
{
    // The marks are those of the 2022 test and only the year differs. The continuous part is
    // blank, yet the term mean must still be calculated.
    school->setYear(2017);
    auto page = openCareer();
    page->ANote_Lig.first();
    EXPECT_TRUE(page->ANote_Lig.field(u("cm1")).isNull());
    EXPECT_FALSE(page->ANote_Lig.field(u("Mm1")).isNull());
}

TEST_F(DepartureCareerTest, PastYearsFromTheirFoldersWithTheirOwnLabels)
{
    // The awards have different numbers and year-specific labels, so a label looked up in the
    // wrong folder would show.
    pastYear(u("2021-2022"), 1, 5, u("تهنئة 2021"));
    pastYear(u("2023-2024"), 9, 6, u("تشجيع 2023"));
    // Eight years back: not read.
    pastYear(u("2016-2017"), 1, 4, u("قديم جدا"));
    school->insert(u("Notes"), {{"Mat", mat}, {"Niv", 2}, {"NumClass", 1}, {"M1", 9}});
    auto page = openCareer();
    // Three rows are the two past years in range plus the current year, which comes from the Notes
    // row inserted above. They are expected in the order of levels 1, 2 and 9, not of years, so
    // 2024-2025 stands before 2023-2024.
    ASSERT_EQ(page->Query1.recordCount(), 3);
    page->Query1.first();
    EXPECT_EQ(page->Query1.field(u("annee")).asString(), u("2021-2022"));
    EXPECT_EQ(page->Query1.field(u("Ijaza1")).asString(), u("تهنئة 2021"));
    EXPECT_EQ(page->Query1.field(u("Class")).asString(), u("1.م.3"));
    EXPECT_EQ(page->Query1.field(u("DesConsProf")).asString(), u("يعيد السنة"));
    page->Query1.next();
    EXPECT_EQ(page->Query1.field(u("annee")).asString(), u("2024-2025"));
    page->Query1.next();
    // A level of the older numbering.
    EXPECT_EQ(page->Query1.field(u("Class")).asString(), u("9.أ.3"));
    EXPECT_EQ(page->Query1.field(u("Ijaza1")).asString(), u("تشجيع 2023"));
    EXPECT_EQ(page->DBGrid2->cellText(2, 0), u("9.أ.3"));
    for (int row = 0; row < 3; ++row)
        EXPECT_NE(page->DBGrid2->cellText(row, 2), u("قديم جدا"));
}

} // namespace
