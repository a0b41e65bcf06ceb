// Subject lists open on the first real subject, past the empty reference row.
#include "tests/data/tst_data1_fixture.h"
#include "tests/support/school/School.h"

#include "data/Subjects.h"

namespace {

// Opens the subjects table of a School as it comes; the tests add no subject and rely on its
// reference row 0 and its own subjects.
class SubjectsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        createData1();
        Data1->Data.setFolder(school.dataFolder());
        Data1->Data.open();
        Data1->matieres.open();
    }
    void TearDown() override { destroyData1(); }

    int subject() const { return int(Data1->matieres.field(QStringLiteral("NumMat")).asInteger()); }

    testsupport::School school;
};

TEST_F(SubjectsTest, TheEmptyRowGivesWayToTheFirstSubject)
{
    db::Table &m = Data1->matieres;
    m.first();
    ASSERT_EQ(subject(), 0);
    data::skipEmptySubject(m);
    EXPECT_EQ(subject(), 40); // the first by position
    EXPECT_EQ(m.recNo(), 2);
}

// Only row 0 is skipped, so a subject already chosen is not lost to the first one.
TEST_F(SubjectsTest, ACursorOnASubjectStays)
{
    db::Table &m = Data1->matieres;
    ASSERT_TRUE(m.locate(QStringLiteral("NumMat"), 100));
    data::skipEmptySubject(m);
    EXPECT_EQ(subject(), 100);
}

TEST_F(SubjectsTest, OnlyTheEmptyRowOrAClosedTableStays)
{
    db::Table &m = Data1->matieres;
    // The filter leaves row 0 alone in the set. With no subject to move to, the cursor must stay
    // on that row instead of running past the end.
    m.setFilter(QStringLiteral("NumMat=0"));
    m.setFiltered(true);
    data::skipEmptySubject(m);
    EXPECT_EQ(subject(), 0);
    EXPECT_EQ(m.recordCount(), 1);
    m.close();
    data::skipEmptySubject(m); // nothing to move, nothing thrown
    EXPECT_FALSE(m.isActive());
}

} // namespace
