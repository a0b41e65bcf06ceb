// A workstation left open while another runs the year end on the same data folder.
#include "tests/data/tst_data1_fixture.h"

#include "platform/db/Error.h"

#include <functional>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

class StaleWorkstationTest : public Data1Test
{
protected:
    void SetUp() override
    {
        Data1Test::SetUp();
        sql(s("update Societe set Ann1 = 2024, Ann2 = 2025"));
        addClass(1, 1);
        addPupil(s("P1"), 1, 1);
        addPupil(s("P2"), 1, 1);
        addSheet(s("P1"), 1, 1);
        addSheet(s("P2"), 1, 1);
        addLine(s("P2"), 1, 1, 10);
        connect();
        Data1->openStartupDatasets();
        // the levels come highest first
        ASSERT_TRUE(Data1->Divs.locate(s("Niv"), 1));
        Data1->Notes.open();
    }

    // The other workstation's year end: the pupil who left goes, the results sheets are
    // emptied and the year moves on, in one transaction of its own connection.
    void yearEndElsewhere()
    {
        db::Database other(s("other"), dataFolder);
        other.open();
        db::Transaction transaction(other);
        other.execSql(s("delete from Eleves where Mat = 'P1'"));
        other.execSql(s("delete from Notes"));
        other.execSql(s("update Societe set Ann1 = Ann1 + 1, Ann2 = Ann2 + 1"));
        transaction.commit();
    }

    int count(const char *table)
    {
        return Data1->Data.scalar(s("select count(*) from ") + s(table)).toInt();
    }

    static bool saysStartAgain(const db::Error &e)
    {
        return e.message().contains(s("انتقل جهاز آخر إلى سنة دراسية جديدة"))
            && e.message().contains(s("أعد تشغيله"));
    }
};

TEST_F(StaleWorkstationTest, WritesNothingIntoTheNewYear)
{
    ASSERT_TRUE(Data1->eleves.locate(s("Mat"), s("P1")));
    yearEndElsewhere();

    // the left pupil's sheet, re-read empty: no orphan sheet is begun
    Data1->Notes.refresh();
    ASSERT_TRUE(Data1->Notes.isEmpty());
    EXPECT_THROW(Data1->Notes.edit(), db::RecordChanged);

    // a pupil still there: his empty sheet appends, and the post is refused for the year
    ASSERT_TRUE(Data1->eleves.locate(s("Mat"), s("P2")));
    ASSERT_TRUE(Data1->Notes.isEmpty());
    Data1->Notes.edit();
    Data1->Notes.field(s("SMA")).setValue(12);
    try {
        Data1->Notes.post();
        ADD_FAILURE() << "a sheet was written into the new year";
    } catch (const db::Error &e) {
        EXPECT_TRUE(saysStartAgain(e)) << e.message().toStdString();
    }
    Data1->Notes.cancel();
    EXPECT_EQ(count("Notes"), 0);

    // nor an edit or a removal of the pupil, nor a long operation
    Data1->eleves.refresh();
    ASSERT_TRUE(Data1->eleves.locate(s("Mat"), s("P2")));
    Data1->eleves.field(s("Nom")).setValue(s("تغيير"));
    EXPECT_THROW(Data1->eleves.post(), db::Error);
    Data1->eleves.cancel();
    EXPECT_THROW(Data1->eleves.remove(), db::Error);
    EXPECT_THROW(db::Transaction t(Data1->Data), db::Error);
    // nor a statement of the data module's own, outside any transaction
    const std::function<void()> statements[] = {
        [] { Data1->Data.execSql(s("update Eleves set Nom = 'تغيير' where Mat = 'P2'")); },
        [] { Data1->Data.execSql(s("update Eleves set Nom = 'تغيير'; delete from Notes")); },
        [] {
            Data1->DelNote_Lig.setParam(s("mat"), s("P2"));
            Data1->DelNote_Lig.execSql();
        },
    };
    for (const auto &statement : statements) {
        try {
            statement();
            ADD_FAILURE() << "a statement wrote into the new year";
        } catch (const db::Error &e) {
            EXPECT_TRUE(saysStartAgain(e)) << e.message().toStdString();
        }
    }
    Data1->DelNote_Lig.clearParams();
    EXPECT_EQ(count("Note_Lig"), 1);
    EXPECT_EQ(Data1->Data.scalar(s("select Nom from Eleves where Mat = 'P2'")).toString(),
              s("P2"));
    EXPECT_EQ(count("Eleves"), 1);

    // opened again, the workstation works in the new year
    Data1->Data.close();
    connect();
    Data1->openStartupDatasets();
    ASSERT_TRUE(Data1->Divs.locate(s("Niv"), 1));
    ASSERT_TRUE(Data1->eleves.locate(s("Mat"), s("P2")));
    Data1->eleves.field(s("Nom")).setValue(s("تغيير"));
    EXPECT_NO_THROW(Data1->eleves.post());
}

TEST_F(StaleWorkstationTest, ItsOwnYearEndIsTheYearItGoesOnIn)
{
    {
        db::Transaction transaction(Data1->Data);
        Data1->Data.execSql(s("delete from Notes"));
        Data1->Data.execSql(s("update Societe set Ann1 = Ann1 + 1, Ann2 = Ann2 + 1"));
        transaction.commit();
    }
    Data1->eleves.refresh();
    ASSERT_TRUE(Data1->eleves.locate(s("Mat"), s("P2")));
    Data1->Notes.refresh();
    Data1->Notes.edit();
    Data1->Notes.field(s("SMA")).setValue(12);
    EXPECT_NO_THROW(Data1->Notes.post());
    EXPECT_EQ(count("Notes"), 1);
}

} // namespace
