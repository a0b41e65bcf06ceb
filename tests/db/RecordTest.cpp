// A master row and the detail rows begun under it are one record: stored master first, under
// the number its own save gives it, or not at all; cancelled together.
#include "tests/db/Fixture.h"

#include "platform/db/StoreTogether.h"
#include "platform/db/Typing.h"

#include <QDir>

namespace dbtest {
namespace {

class RecordTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db::TableDef members;
        members.name = "Members";
        members.fields = {{"Mat", db::FieldType::Long, 0},
                          {"Nom", db::FieldType::Alpha, 20},
                          {"Grp", db::FieldType::Short, 0}};
        db::IndexDef pk;
        pk.primary = true;
        pk.fields = {"Mat"};
        members.indexes = {pk};
        school->createTable(members);
        db::TableDef allocs;
        allocs.name = "Allocs";
        allocs.fields = {{"Mat", db::FieldType::Long, 0},
                         {"Code", db::FieldType::Short, 0},
                         {"Val", db::FieldType::Number, 0}};
        school->createTable(allocs);
        db::TableDef notes;
        notes.name = "Notes";
        notes.fields = {{"Mat", db::FieldType::Long, 0},
                        {"Code", db::FieldType::Short, 0},
                        {"Text", db::FieldType::Alpha, 20}};
        school->createTable(notes);
        school->execSql("INSERT INTO Members (Mat, Nom, Grp) VALUES (160, 'قديم', 1)");

        members_ = std::make_unique<db::Table>(school.get(), "Members");
        members_->setIndexFieldNames("Mat");
        sMembers = std::make_unique<db::DataSource>(members_.get());
        allocs_ = std::make_unique<db::Table>(school.get(), "Allocs");
        allocs_->setIndexFieldNames("Mat;Code");
        allocs_->setMasterSource(sMembers.get(), "Mat");
        sAllocs = std::make_unique<db::DataSource>(allocs_.get());
        // a detail of the detail: a remark on the bonus line
        notes_ = std::make_unique<db::Table>(school.get(), "Notes");
        notes_->setIndexFieldNames("Mat;Code");
        notes_->setMasterSource(sAllocs.get(), "Mat;Code");
        members_->open();
        allocs_->open();
        notes_->open();
    }
    void TearDown() override
    {
        db::setDroppedInputHandler({});
        notes_.reset();
        sAllocs.reset();
        allocs_.reset();
        sMembers.reset();
        members_.reset();
        DbTest::TearDown();
    }

    // «جديد»: the program proposes the next number; what it puts there is not the user's.
    void newMember()
    {
        db::HandlerRun run;
        const int next = school->scalar("SELECT max(Mat) + 1 FROM Members").toInt();
        members_->insert();
        members_->field("Mat").setAsInteger(next);
    }
    // The user types a bonus line (and a remark on it) under the member shown.
    void typeBonus(double value, const QString &remark = {})
    {
        db::HandlerRun run;
        db::Typing typing;
        allocs_->edit();
        allocs_->field("Code").setAsInteger(1);
        allocs_->field("Val").setAsFloat(value);
        if (!remark.isEmpty()) {
            notes_->edit();
            notes_->field("Text").setAsString(remark);
        }
    }
    // The window's own save: the number taken again under the write lock, as another
    // workstation may have stored the one proposed.
    std::function<void()> ownSave()
    {
        return [this] {
            db::Transaction transaction(*school);
            if (refuseSave)
                return; // left in edit, having said why
            if (members_->state() == db::State::Insert) {
                const int next = school->scalar("SELECT max(Mat) + 1 FROM Members").toInt();
                members_->field("Mat").setAsInteger(next);
            }
            members_->post();
            transaction.commit();
        };
    }
    db::SaveOf saves()
    {
        return [this](db::Dataset &d) -> std::function<void()> {
            if (&d == members_.get())
                return ownSave();
            return {};
        };
    }
    QString stored(const char *sql) { return school->scalar(sql).toString(); }
    QString allocsStored()
    {
        return stored("SELECT coalesce(group_concat(Mat || '|' || Code || '|' || Val, ','), '') "
                      "FROM (SELECT * FROM Allocs ORDER BY Mat)");
    }
    QList<db::Dataset *> all() { return {members_.get(), allocs_.get(), notes_.get()}; }

    std::unique_ptr<db::Table> members_;
    std::unique_ptr<db::DataSource> sMembers;
    std::unique_ptr<db::Table> allocs_;
    std::unique_ptr<db::DataSource> sAllocs;
    std::unique_ptr<db::Table> notes_;
    bool refuseSave = false;
};

// Nothing typed in the member's own fields: his bonus makes him the user's, stored first under
// the number his save takes, and the bonus and its remark under that number, even when another
// workstation took the number proposed meanwhile.
TEST_F(RecordTest, ADetailTypedStoresItsNewMasterFirstUnderTheNumberItsSaveGives)
{
    for (bool otherTookTheNumber : {false, true}) {
        SCOPED_TRACE(otherTookTheNumber);
        school->execSql("DELETE FROM Members WHERE Mat > 160");
        school->execSql("DELETE FROM Allocs");
        school->execSql("DELETE FROM Notes");
        members_->refresh();
        newMember();
        EXPECT_EQ(members_->field("Mat").asInteger(), 161);
        typeBonus(7, "ملاحظة");
        EXPECT_FALSE(db::hasUserInput(*members_));
        EXPECT_TRUE(db::recordHoldsUserInput(*members_));
        if (otherTookTheNumber)
            school->execSql("INSERT INTO Members (Mat, Nom) VALUES (161, 'الآخر')");

        ASSERT_TRUE(db::storeUserRecords(all(), saves()));

        const int mine = otherTookTheNumber ? 162 : 161;
        EXPECT_EQ(members_->state(), db::State::Browse);
        EXPECT_EQ(allocs_->state(), db::State::Browse);
        EXPECT_EQ(notes_->state(), db::State::Browse);
        EXPECT_EQ(allocsStored(), QString("%1|1|7").arg(mine));
        EXPECT_EQ(stored("SELECT group_concat(Mat || '|' || Text) FROM Notes"),
                  QString("%1|ملاحظة").arg(mine));
        EXPECT_EQ(school->scalar("SELECT count(*) FROM Members WHERE Mat=:m", {{"m", mine}})
                      .toInt(),
                  1);
        if (otherTookTheNumber)
            EXPECT_EQ(stored("SELECT Nom FROM Members WHERE Mat=161"), "الآخر");
    }
}

// Refused anywhere (the master's own save, a detail's post), nothing of the record is stored and
// every row is back in edit as the user left it, the number proposed included.
TEST_F(RecordTest, ARecordRefusedAnywhereStoresNothingAndIsBackAsItWas)
{
    struct Case
    {
        const char *label;
        bool refuseSave;
        bool refuseDetail;
    };
    for (const Case &c : {Case{"the master's save", true, false},
                          Case{"the detail's post", false, true}}) {
        SCOPED_TRACE(c.label);
        refuseSave = c.refuseSave;
        allocs_->beforePost = [&c](db::Dataset &) {
            if (c.refuseDetail)
                throw db::Error("مرفوض");
        };
        newMember();
        typeBonus(5);
        if (c.refuseSave) {
            EXPECT_FALSE(db::storeUserRecords(all(), saves()));
        } else {
            db::StoreTogether together;
            EXPECT_THROW(db::storeUserRecords(all(), saves()), db::Error);
        }
        EXPECT_EQ(stored("SELECT count(*) FROM Members"), "1");
        EXPECT_EQ(allocsStored(), "");
        EXPECT_EQ(members_->state(), db::State::Insert);
        EXPECT_EQ(members_->field("Mat").asInteger(), 161);
        EXPECT_FALSE(db::hasUserInput(*members_)) << "the number is still the program's";
        EXPECT_EQ(allocs_->state(), db::State::Insert);
        EXPECT_EQ(allocs_->field("Mat").asInteger(), 161);
        EXPECT_EQ(allocs_->field("Val").asFloat(), 5.0);
        EXPECT_TRUE(db::hasUserInput(*allocs_));
        allocs_->beforePost = nullptr;
        refuseSave = false;
        members_->cancel();
    }
}

// A new master cancelled (Esc, its cancel button, a row dropped) takes the rows begun under it
// with it, the user told which held his input; the next new record finds nothing under its
// number. Rows holding only the program's part are stored by nothing.
TEST_F(RecordTest, ANewMasterCancelledTakesItsDetailsWithIt)
{
    QStringList told;
    db::setDroppedInputHandler([&told](const db::Dataset &master, const QStringList &details) {
        told << master.name() + ":" + details.join(',');
    });
    members_->setName("Members");
    allocs_->setName("Allocs");
    notes_->setName("Notes");
    newMember();
    typeBonus(9, "ربو");
    members_->cancel();
    EXPECT_EQ(allocs_->state(), db::State::Browse);
    EXPECT_EQ(notes_->state(), db::State::Browse);
    EXPECT_EQ(told, QStringList{"Members:Allocs,Notes"}) << "one message for the record";
    EXPECT_EQ(allocsStored(), "");
    EXPECT_EQ(stored("SELECT count(*) FROM Notes"), "0");
    newMember();
    EXPECT_EQ(members_->field("Mat").asInteger(), 161);
    EXPECT_TRUE(allocs_->isEmpty()) << "the next new record inherits nothing";

    // a detail row the program began under the new member: neither stored nor told
    told.clear();
    {
        db::HandlerRun run;
        allocs_->edit();
    }
    EXPECT_FALSE(db::recordHoldsUserInput(*members_));
    EXPECT_TRUE(db::storeUserRecords(all(), saves()));
    EXPECT_EQ(stored("SELECT count(*) FROM Members"), "1");
    EXPECT_EQ(allocsStored(), "");
    members_->cancel();
    EXPECT_TRUE(told.isEmpty());
    EXPECT_FALSE(allocs_->isEditing());
}

// A detail belongs to the master row it was typed under: when the master's own save takes its
// row out of the list shown (a group view, a new number), the detail is stored under the row
// that save wrote, an edited detail row on its own row, never under the row the master's cursor
// falls on.
TEST_F(RecordTest, ADetailFollowsItsMasterOutOfTheListItsSaveTakesItFrom)
{
    struct Case
    {
        const char *label;
        bool newMaster;
        bool editedDetail; // an existing bonus line changed rather than a new one
    };
    for (const Case &c : {Case{"an existing member, a new line", false, false},
                          Case{"an existing member, his line changed", false, true},
                          Case{"a new member", true, false}}) {
        SCOPED_TRACE(c.label);
        school->execSql("DELETE FROM Members WHERE Mat <> 160");
        school->execSql("UPDATE Members SET Grp=1");
        school->execSql("INSERT INTO Members (Mat, Nom, Grp) VALUES (170, 'الجار', 1)");
        school->execSql("DELETE FROM Allocs");
        school->execSql("INSERT INTO Allocs VALUES (160, 1, 2)");
        school->execSql("INSERT INTO Allocs VALUES (170, 1, 3)");
        members_->setFilter("Grp=1");
        members_->setFiltered(true);
        members_->refresh();
        ASSERT_TRUE(members_->locate("Mat", 160));
        if (c.newMaster)
            newMember();
        {
            db::HandlerRun run;
            db::Typing typing;
            members_->field("Grp").setAsInteger(2); // out of the group shown
            if (c.editedDetail) {
                allocs_->edit();
            } else {
                allocs_->insert();
                allocs_->field("Code").setAsInteger(4);
            }
            allocs_->field("Val").setAsFloat(9);
        }
        const int mine = c.newMaster ? 171 : 160;

        ASSERT_TRUE(db::storeUserRecords(all(), saves()));

        EXPECT_EQ(stored("SELECT Grp FROM Members WHERE Mat=" + QByteArray::number(mine)), "2");
        const QString expected = c.editedDetail ? "160|1|9,170|1|3"
                                 : c.newMaster  ? "160|1|2,170|1|3,171|4|9"
                                                : "160|1|2,160|4|9,170|1|3";
        EXPECT_EQ(stored("SELECT group_concat(Mat || '|' || Code || '|' || Val, ',') FROM "
                         "(SELECT * FROM Allocs ORDER BY Mat, Code)"),
                  expected);
        EXPECT_NE(members_->field("Mat").asInteger(), mine) << "the list moves on as it did";
        EXPECT_FALSE(allocs_->isMasterPinned());
        EXPECT_EQ(allocs_->field("Mat").asInteger(), members_->field("Mat").asInteger())
            << "the lines follow the list again";
        EXPECT_EQ(allocs_->state(), db::State::Browse);
    }
    members_->setFiltered(false);
}

// A new detail row set aside is put back only under the master row it was begun under: with
// the master on another row it stays out, nothing written under that row.
TEST_F(RecordTest, ANewDetailIsResumedOnlyUnderItsOwnMasterRow)
{
    school->execSql("INSERT INTO Members (Mat, Nom, Grp) VALUES (170, 'الجار', 1)");
    members_->refresh();
    ASSERT_TRUE(members_->locate("Mat", 160));
    typeBonus(4);
    const db::Dataset::SetAside kept = allocs_->setAsideEdit();
    ASSERT_TRUE(members_->locate("Mat", 170));
    EXPECT_FALSE(allocs_->resumeEdit(kept));
    EXPECT_FALSE(allocs_->isEditing());
    ASSERT_TRUE(members_->locate("Mat", 160));
    ASSERT_TRUE(allocs_->resumeEdit(kept));
    EXPECT_EQ(allocs_->field("Mat").asInteger(), 160);
    EXPECT_EQ(allocs_->field("Val").asFloat(), 4.0);
    EXPECT_TRUE(db::hasUserInput(*allocs_));
    allocs_->cancel();
}

// A row holding the user's input outlives a close and reopen, or a refresh, of its dataset (a
// page shown afresh): back in edit on the same row, nothing stored meanwhile; reopened under another master
// row, it is not put there and the user is told. A row the program began is not kept.
TEST_F(RecordTest, ARowTypedInOutlivesACloseAndReopen)
{
    QStringList told;
    db::setUnrestoredInputHandler([&told](const db::Dataset &d) { told << d.name(); });
    school->execSql("INSERT INTO Members (Mat, Nom, Grp) VALUES (170, 'الجار', 1)");
    school->execSql("INSERT INTO Allocs VALUES (160, 1, 2)");
    allocs_->setName("Allocs");
    members_->refresh();
    struct Case
    {
        const char *label;
        bool newMaster;
        bool newLine;
        bool refresh; // read again rather than closed and opened
    };
    for (const Case &c : {Case{"a line changed", false, false, false},
                          Case{"a new line", false, true, false},
                          Case{"a new member's line", true, true, false},
                          Case{"a line changed, read again", false, false, true},
                          Case{"a new member's line, read again", true, true, true}}) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(members_->locate("Mat", 160));
        if (c.newMaster)
            newMember();
        {
            db::HandlerRun run;
            db::Typing typing;
            if (c.newLine && !c.newMaster)
                allocs_->insert();
            else
                allocs_->edit();
            allocs_->field("Code").setAsInteger(c.newLine ? 5 : 1);
            allocs_->field("Val").setAsFloat(8);
        }
        if (c.refresh) {
            allocs_->refresh();
        } else {
            allocs_->close();
            allocs_->open();
        }
        ASSERT_TRUE(allocs_->isEditing());
        EXPECT_EQ(allocs_->state(), c.newLine ? db::State::Insert : db::State::Edit);
        EXPECT_EQ(allocs_->field("Val").asFloat(), 8.0);
        EXPECT_EQ(allocs_->field("Mat").asInteger(), c.newMaster ? 171 : 160);
        EXPECT_TRUE(db::hasUserInput(*allocs_));
        EXPECT_EQ(stored("SELECT count(*) FROM Allocs WHERE Val=8"), "0");
        EXPECT_TRUE(told.isEmpty());
        if (c.newMaster)
            members_->cancel();
        else
            allocs_->cancel();
    }
    // reopened under another member: not put there, and said
    ASSERT_TRUE(members_->locate("Mat", 160));
    typeBonus(6);
    allocs_->close();
    ASSERT_TRUE(members_->locate("Mat", 170));
    allocs_->open();
    EXPECT_FALSE(allocs_->isEditing());
    EXPECT_EQ(told, QStringList{"Allocs"});
    EXPECT_EQ(stored("SELECT count(*) FROM Allocs WHERE Val=6"), "0");
    // a row the program began goes with the close, unsaid
    told.clear();
    ASSERT_TRUE(members_->locate("Mat", 160));
    {
        db::HandlerRun run;
        allocs_->insert();
    }
    allocs_->close();
    allocs_->open();
    EXPECT_FALSE(allocs_->isEditing());
    EXPECT_TRUE(told.isEmpty());
    db::setUnrestoredInputHandler({});
}

// A row the user asked to store (a page's «تسجيل») under a new master whose save is refused
// stays his: back in edit with his input, so that the next leave stores it or says why.
TEST_F(RecordTest, ARowTheUserAskedToStoreStaysHisWhenItsMasterIsRefused)
{
    refuseSave = true;
    newMember();
    {
        db::HandlerRun run;
        allocs_->edit();
        allocs_->field("Code").setAsInteger(1); // as the program's page would
        allocs_->field("Val").setAsFloat(3);
    }
    EXPECT_FALSE(db::hasUserInput(*allocs_));
    db::claimForUser(*allocs_);
    EXPECT_FALSE(db::storeRow(*allocs_, saves()));
    EXPECT_EQ(allocs_->state(), db::State::Insert);
    EXPECT_TRUE(db::hasUserInput(*allocs_)) << "no longer the user's after the refusal";
    EXPECT_TRUE(db::recordHoldsUserInput(*members_));
    refuseSave = false;
    ASSERT_TRUE(db::storeUserRecords(all(), saves()));
    EXPECT_EQ(allocsStored(), "161|1|3");
}

// Two databases are committed together: a part of the second that failed leaves the first
// uncommitted too, and both rows back in edit.
TEST_F(RecordTest, RowsOfTwoDatabasesAreCommittedTogetherOrNotAtAll)
{
    QDir(work->path()).mkpath("OTHER");
    db::Database other("Other", work->filePath("OTHER"));
    other.open();
    other.createTable(elevesDef());
    db::Table mine(school.get(), "Eleves");
    db::Table theirs(&other, "Eleves");
    mine.open();
    theirs.open();
    for (bool failed : {true, false}) {
        SCOPED_TRACE(failed);
        mine.insert();
        mine.field("Mat").setAsString("A1");
        theirs.insert();
        theirs.field("Mat").setAsString("B1");
        {
            db::StoreTogether together;
            together.add(mine);
            together.add(theirs);
            mine.post();
            theirs.post();
            {
                // a step of the second database's work that did not go through
                db::Transaction step(other);
                if (!failed)
                    step.commit();
            }
            if (failed)
                EXPECT_THROW(together.commit(), db::Error);
            else
                EXPECT_NO_THROW(together.commit());
        }
        const int count = failed ? 0 : 1;
        EXPECT_EQ(school->scalar("SELECT count(*) FROM Eleves").toInt(), count);
        EXPECT_EQ(other.scalar("SELECT count(*) FROM Eleves").toInt(), count);
        EXPECT_EQ(mine.isEditing(), failed);
        EXPECT_EQ(theirs.isEditing(), failed);
        if (failed) {
            mine.cancel();
            theirs.cancel();
        }
    }
}

} // namespace
} // namespace dbtest
