// Several workstations on one data folder: each is a connection of its own to school.db.

#include "tests/db/Fixture.h"

#include "platform/db/StoreTogether.h"
#include "platform/db/WriteChecks.h"

#include <QLoggingCategory>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <thread>

namespace dbtest {
namespace {

class WorkstationTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addEleve("E1", "أحمد", 1, 1, "ذكر", 12.5);
        addEleve("E2", "بشير", 1, 2, "أنثى", 10);
        other = std::make_unique<db::Database>("Other", work->filePath("DATA"));
        other->open();
    }
    void TearDown() override
    {
        other.reset();
        DbTest::TearDown();
    }

    // Runs body on two workstations at once, each with its own connection, in threads started
    // together.
    void onTwoWorkstations(const std::function<void(db::Database &, int)> &body)
    {
        std::atomic<int> ready = 0;
        auto run = [&](int id) {
            db::Database station(QStringLiteral("Station%1").arg(id), work->filePath("DATA"));
            station.open();
            // what is tested is who writes what, not the disk: without waiting for it, neither
            // workstation holds the lock long enough to starve the other past its 5 s wait
            station.execSql("PRAGMA synchronous = OFF");
            ++ready;
            while (ready < 2) {
            }
            body(station, id);
        };
        std::thread first(run, 1);
        std::thread second(run, 2);
        first.join();
        second.join();
    }

    void createCounters(bool numberIsKey)
    {
        db::TableDef def;
        def.name = "Counters";
        def.fields = {{"N", db::FieldType::AutoInc, 0}, {"Station", db::FieldType::Short, 0}};
        if (numberIsKey) {
            db::IndexDef pk;
            pk.primary = true;
            pk.fields = {"N"};
            def.indexes = {pk};
        }
        school->createTable(def);
    }

    std::unique_ptr<db::Database> other;
};

TEST_F(WorkstationTest, APostOverAnotherWorkstationsChangeIsRefusedAndTheRowReread)
{
    db::Table mine(school.get(), "Eleves");
    db::Table theirs(other.get(), "Eleves");
    mine.open();
    theirs.open();
    ASSERT_TRUE(mine.locate("Mat", "E1"));
    ASSERT_TRUE(theirs.locate("Mat", "E1"));

    // both read 12.5 and add one: the second post must not write 13.5 over the first
    theirs.edit();
    theirs.field("Moy").setAsFloat(theirs.field("Moy").asFloat() + 1);
    theirs.post();
    mine.edit();
    mine.field("Moy").setAsFloat(mine.field("Moy").asFloat() + 1);
    try {
        mine.post();
        FAIL() << "the post over the other workstation's change was written";
    } catch (const db::RecordChanged &e) {
        EXPECT_FALSE(e.isDeleted());
        EXPECT_TRUE(e.message().contains("قام جهاز آخر بتعديل هذا السجل")) << qPrintable(e.message());
    }
    EXPECT_EQ(mine.state(), db::State::Browse);
    EXPECT_EQ(mine.field("Mat").asString(), "E1");
    EXPECT_EQ(mine.field("Moy").asFloat(), 13.5); // re-read: the other change is shown
    EXPECT_EQ(school->scalar("SELECT Moy FROM Eleves WHERE Mat='E1'").toDouble(), 13.5);
    // once re-read, the change goes through
    mine.edit();
    mine.field("Moy").setAsFloat(mine.field("Moy").asFloat() + 1);
    mine.post();
    EXPECT_EQ(school->scalar("SELECT Moy FROM Eleves WHERE Mat='E1'").toDouble(), 14.5);

    // changes to different fields of one row are both kept, and the post shows the other's
    theirs.refresh();
    theirs.edit();
    theirs.field("Sex").setAsString("أنثى");
    theirs.post();
    mine.edit();
    mine.field("Nom").setAsString("أحمد أمين");
    mine.post();
    EXPECT_EQ(school->scalar("SELECT Nom || '/' || Sex FROM Eleves WHERE Mat='E1'").toString(),
              "أحمد أمين/أنثى");
    EXPECT_EQ(mine.field("Sex").asString(), "أنثى");

    // a row deleted by the other workstation: refused, and gone from the rows
    ASSERT_TRUE(theirs.locate("Mat", "E2"));
    theirs.remove();
    ASSERT_TRUE(mine.locate("Mat", "E2"));
    mine.edit();
    mine.field("Niv").setAsInteger(3);
    try {
        mine.post();
        FAIL() << "a deleted row was posted";
    } catch (const db::RecordChanged &e) {
        EXPECT_TRUE(e.isDeleted());
        EXPECT_TRUE(e.message().contains("بحذف هذا السجل")) << qPrintable(e.message());
    }
    EXPECT_EQ(mine.state(), db::State::Browse);
    EXPECT_EQ(mine.recordCount(), 1);
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Eleves").toInt(), 1);
}

// A post refused over another workstation's change drops the whole edit of the row, whatever
// stored it: a plain post, or one inside rows stored together and undone. The message names
// each value typed that the database does not hold (not one the other stored alike); the row
// shows the database's; nothing is put back for a later post; typed again, it is stored.
TEST_F(WorkstationTest, ARefusedPostNamesWhatItDropsAndNothingPutsItBack)
{
    for (const bool together : {false, true}) {
        SCOPED_TRACE(together ? "stored together, undone" : "a plain post");
        school->execSql("UPDATE Eleves SET Nom = 'أحمد', Sex = 'ذكر', Moy = 12.5 WHERE Mat = 'E1'");
        db::Table mine(school.get(), "Eleves");
        mine.open();
        ASSERT_TRUE(mine.locate("Mat", "E1"));
        other->execSql("UPDATE Eleves SET Nom = 'OTHER', Moy = 15 WHERE Mat = 'E1'");
        mine.field("Nom").displayLabel = "الاسم";
        mine.edit();
        mine.field("Nom").setAsString("MINE");
        mine.field("Sex").setAsString("أنثى");
        mine.field("Moy").setAsFloat(15);
        QString said;
        {
            std::optional<db::StoreTogether> store;
            if (together) {
                store.emplace();
                store->add(mine);
            }
            try {
                mine.post();
                ADD_FAILURE() << "posted over the other workstation's change";
            } catch (const db::RecordChanged &e) {
                said = e.message();
            }
        }
        EXPECT_TRUE(said.startsWith("لم يحفظ التعديل: قام جهاز آخر بتعديل هذا السجل"))
            << said.toStdString();
        EXPECT_TRUE(said.contains("\nلم يحفظ ما كتبته:\n")) << said.toStdString();
        EXPECT_TRUE(said.contains("«الاسم» : \u2068MINE\u2069")) << said.toStdString();
        EXPECT_TRUE(said.contains("«Sex» : \u2068أنثى\u2069")) << said.toStdString();
        EXPECT_FALSE(said.contains("Moy")) << said.toStdString();
        EXPECT_EQ(mine.state(), db::State::Browse);
        EXPECT_EQ(mine.field("Nom").asString(), "OTHER");
        EXPECT_EQ(mine.field("Sex").asString(), "ذكر");
        // A later store has nothing to write over the other's name.
        mine.checkBrowseMode();
        EXPECT_EQ(school->scalar("SELECT Nom || '/' || Sex FROM Eleves WHERE Mat='E1'").toString(),
                  "OTHER/ذكر");
        // Typed again over what the user now sees, it is stored.
        mine.edit();
        mine.field("Nom").setAsString("MINE");
        mine.post();
        EXPECT_EQ(school->scalar("SELECT Nom FROM Eleves WHERE Mat='E1'").toString(), "MINE");
    }
}

// Typing set aside is put back only onto the row it was typed against: a field it changed that
// was stored otherwise since (the row read again) keeps the stored value and the typing is not
// resumed; typing on fields nobody else changed is.
TEST_F(WorkstationTest, TypingSetAsideIsNotResumedOverAValueStoredSince)
{
    db::Table mine(school.get(), "Eleves");
    mine.open();
    ASSERT_TRUE(mine.locate("Mat", "E1"));
    mine.edit();
    mine.field("Nom").setAsString("MINE");
    const db::Dataset::SetAside typed = mine.setAsideEdit();
    other->execSql("UPDATE Eleves SET Nom = 'OTHER' WHERE Mat = 'E1'");
    mine.refresh();
    EXPECT_FALSE(mine.resumeEdit(typed));
    EXPECT_EQ(mine.state(), db::State::Browse);
    EXPECT_EQ(mine.field("Nom").asString(), "OTHER");

    mine.edit();
    mine.field("Sex").setAsString("أنثى");
    const db::Dataset::SetAside elsewhere = mine.setAsideEdit();
    other->execSql("UPDATE Eleves SET Nom = 'THIRD' WHERE Mat = 'E1'");
    mine.refresh();
    ASSERT_TRUE(mine.resumeEdit(elsewhere));
    mine.post();
    EXPECT_EQ(school->scalar("SELECT Nom || '/' || Sex FROM Eleves WHERE Mat='E1'").toString(),
              "THIRD/أنثى");
}

TEST_F(WorkstationTest, ALiveQueryPostIsCheckedTheSameWay)
{
    db::Query mine(school.get(), "SELECT e.Mat, e.Moy FROM Eleves e WHERE e.Niv = 1");
    mine.setLive(true);
    mine.open();
    ASSERT_TRUE(mine.locate("Mat", "E2"));
    other->execSql("UPDATE Eleves SET Moy = 11 WHERE Mat = 'E2'");
    mine.edit();
    mine.field("Moy").setAsFloat(mine.field("Moy").asFloat() + 1);
    EXPECT_THROW(mine.post(), db::RecordChanged);
    EXPECT_EQ(mine.state(), db::State::Browse);
    EXPECT_EQ(mine.field("Moy").asFloat(), 11);
    EXPECT_EQ(school->scalar("SELECT Moy FROM Eleves WHERE Mat='E2'").toDouble(), 11);
    mine.edit();
    mine.field("Moy").setAsFloat(mine.field("Moy").asFloat() + 1);
    mine.post();
    EXPECT_EQ(school->scalar("SELECT Moy FROM Eleves WHERE Mat='E2'").toDouble(), 12);
}

TEST_F(WorkstationTest, TwoWorkstationsAddingOneLoseNoUpdate)
{
    constexpr int times = 200;
    std::atomic<int> refused = 0;
    std::atomic<int> failures = 0;
    onTwoWorkstations([&](db::Database &station, int) {
        try {
            db::Table t(&station, "Eleves");
            t.open();
            t.locate("Mat", "E1");
            for (int done = 0; done < times;) {
                t.edit();
                t.field("NumClass").setAsInteger(t.field("NumClass").asInteger() + 1);
                try {
                    t.post();
                    ++done;
                } catch (const db::RecordChanged &) {
                    ++refused; // re-read: the next turn adds one to the other's value
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1)); // the user's turn
            }
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
            ++failures;
        }
    });
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(school->scalar("SELECT NumClass FROM Eleves WHERE Mat='E1'").toInt(), 1 + 2 * times)
        << refused << " posts refused";
}

TEST_F(WorkstationTest, NumbersAreTakenAndWrittenUnderOneLock)
{
    createCounters(true);
    sqlite3_busy_timeout(other->handle(), 100);
    db::Table mine(school.get(), "Counters");
    db::Table theirs(other.get(), "Counters");
    mine.open();
    theirs.open();
    // the other workstation appends just after this one took its number, before it is written
    struct Hook
    {
        db::Table *theirs;
        bool fired = false;
        QString error;
    } hook{&theirs, false, {}};
    sqlite3_trace_v2(
        school->handle(), SQLITE_TRACE_STMT,
        [](unsigned, void *context, void *, void *sql) -> int {
            auto *h = static_cast<Hook *>(context);
            if (h->fired || !QByteArray(static_cast<const char *>(sql)).startsWith("INSERT"))
                return 0;
            h->fired = true;
            try {
                h->theirs->append();
                h->theirs->field("Station").setAsInteger(2);
                h->theirs->post();
            } catch (const db::Error &e) {
                h->error = e.message();
            }
            return 0;
        },
        &hook);
    mine.append();
    mine.field("Station").setAsInteger(1);
    EXPECT_NO_THROW(mine.post());
    sqlite3_trace_v2(school->handle(), 0, nullptr, nullptr);
    ASSERT_TRUE(hook.fired);
    // the other workstation waited for the lock (here in vain: it was held by this thread)
    EXPECT_TRUE(hook.error.contains("جهاز آخر يكتب")) << qPrintable(hook.error);
    theirs.cancel();
    theirs.append();
    theirs.field("Station").setAsInteger(2);
    theirs.post();
    EXPECT_EQ(school->scalar("SELECT group_concat(N || ':' || Station) FROM "
                             "(SELECT N, Station FROM Counters ORDER BY N)")
                  .toString(),
              "1:1,2:2");
}

TEST_F(WorkstationTest, TwoWorkstationsAppendingGiveEveryNumberOnce)
{
    createCounters(false); // a number that is not the key: a double would pass unseen
    constexpr int times = 200;
    std::atomic<int> failures = 0;
    onTwoWorkstations([&](db::Database &station, int id) {
        try {
            db::Table t(&station, "Counters");
            t.open();
            for (int i = 0; i < times; ++i) {
                t.append();
                t.field("Station").setAsInteger(id);
                t.post();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
            ++failures;
        }
    });
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Counters").toInt(), 2 * times);
    EXPECT_EQ(school->scalar("SELECT count(DISTINCT N) FROM Counters").toInt(), 2 * times);
    EXPECT_EQ(school->scalar("SELECT max(N) FROM Counters").toInt(), 2 * times);
}

QStringList logged;
void keepLog(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    logged << QString::fromUtf8(context.category) + ": " + text;
}

TEST_F(WorkstationTest, ABusyDatabaseSaysInArabicWhatCouldNotBeDone)
{
    db::Table t(school.get(), "Eleves");
    t.open();
    db::Table reader(school.get(), "Eleves");
    reader.open();
    sqlite3_busy_timeout(school->handle(), 50);
    struct Case
    {
        const char *lock; // how the other workstation holds the database
        const char *operation;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"BEGIN IMMEDIATE", "تعذر حفظ السجل (Eleves)",
         [&] {
             t.edit();
             t.field("Nom").setAsString("آخر");
             t.post();
         }},
        {"BEGIN IMMEDIATE", "تعذر حذف السجل (Eleves)", [&] { t.remove(); }},
        {"BEGIN IMMEDIATE", "تعذر تعديل السجلات (Eleves)",
         [&] { school->execSql("UPDATE Eleves SET Niv = 2"); }},
        {"BEGIN IMMEDIATE", "تعذر بدء الكتابة في قاعدة البيانات",
         [&] { db::Transaction transaction(*school); }},
        {"BEGIN EXCLUSIVE", "تعذر قراءة البيانات (Eleves)", [&] { reader.refresh(); }},
    };
    for (const Case &c : cases) {
        other->execSql(c.lock);
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepLog);
        try {
            c.run();
            ADD_FAILURE() << c.operation << ": no error";
        } catch (const db::Error &e) {
            EXPECT_TRUE(e.isBusy()) << c.operation;
            EXPECT_EQ(e.message(), QString::fromUtf8(c.operation)
                                       + ": جهاز آخر يكتب في قاعدة البيانات الآن. أعد المحاولة "
                                         "بعد قليل.");
            EXPECT_EQ(e.sqliteMessage(), "database is locked") << c.operation;
        }
        qInstallMessageHandler(previous);
        // SQLite's text goes to the log, with the operation
        ASSERT_EQ(logged.size(), 1) << c.operation;
        EXPECT_TRUE(logged.at(0).startsWith("veskan.db: " + QString::fromUtf8(c.operation).mid(5)))
            << qPrintable(logged.at(0));
        EXPECT_TRUE(logged.at(0).contains("database is locked")) << qPrintable(logged.at(0));
        other->execSql("ROLLBACK");
    }
    // the refused post left the row in edit: it goes through once the other is done
    EXPECT_EQ(t.state(), db::State::Edit);
    t.post();
    EXPECT_EQ(school->scalar("SELECT Nom FROM Eleves WHERE Mat='E1'").toString(), "آخر");
}

TEST_F(WorkstationTest, DoubleQuotedNamesAreNeverTakenForTexts)
{
    db::Table t(school.get(), "Eleves");
    t.open();
    other->execSql("ALTER TABLE Eleves RENAME COLUMN Nom TO Prenom");
    // the dataset's text names "Nom": an error, not "Nom" read as every pupil's name
    EXPECT_THROW(t.refresh(), db::Error);
    EXPECT_EQ(t.field("Nom").asString(), "أحمد");
    EXPECT_THROW(school->scalar("SELECT \"nothing\""), db::Error);
    EXPECT_THROW(school->execSql("UPDATE Eleves SET Sex = \"ذكر\""), db::Error);
    EXPECT_THROW(school->execSql("CREATE INDEX ByNothing ON Eleves (\"Nothing\")"), db::Error);
    // quoted names and file names still work
    EXPECT_EQ(school->scalar("SELECT \"Prenom\" FROM \"Eleves.db\" WHERE Mat = 'E2'").toString(),
              "بشير");
}

// What a workstation's work stands on (a school year) is checked under the write lock before
// each write; another workstation changed it: nothing is written, and the lock is given back.
TEST_F(WorkstationTest, AWriteRefusedByTheCheckBeforeWritingLeavesNothing)
{
    school->execSql("CREATE TABLE Stamp (Year INTEGER)");
    school->execSql("INSERT INTO Stamp VALUES (2024)");
    qint64 expected = 2024;
    int checks = 0;
    db::WriteChecks watch;
    watch.beforeWrite = [&](db::Database &d) {
        ++checks;
        if (d.scalar("SELECT Year FROM Stamp").toLongLong() != expected)
            throw db::Error("stale");
    };
    watch.beforeCommit = [&](db::Database &d) {
        expected = d.scalar("SELECT Year FROM Stamp").toLongLong();
    };
    db::setWriteChecks(*school, watch);
    db::Table t(school.get(), "Eleves");
    t.open();
    // unchanged: writes go through, each checked once
    ASSERT_TRUE(t.locate("Mat", "E1"));
    t.field("Moy").setValue(13);
    t.post();
    EXPECT_EQ(checks, 1);

    other->execSql("UPDATE Stamp SET Year = 2025");
    const QString before = school->scalar("SELECT group_concat(Mat || ':' || ifnull(Moy, ''))"
                                          " FROM Eleves").toString();
    struct Case
    {
        const char *write;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"edit", [&] { t.first(); t.field("Moy").setValue(20); t.post(); }},
        {"insert", [&] { t.append(); t.field("Mat").setValue("E9"); t.post(); }},
        {"delete", [&] { t.first(); t.remove(); }},
        {"transaction", [&] {
             db::Transaction tr(*school);
             school->execSql("DELETE FROM Eleves");
             tr.commit();
         }},
        // a statement outside a transaction is a transaction of its own
        {"statement", [&] { school->execSql("UPDATE Eleves SET Moy = 1"); }},
        {"statement with parameters",
         [&] { school->execSql("DELETE FROM Eleves WHERE Mat = :m", {{"m", "E1"}}); }},
        {"several statements",
         [&] { school->execSql("UPDATE Eleves SET Moy = 2; DELETE FROM Eleves"); }},
        {"query statement", [&] {
             db::Query q(school.get(), "DELETE FROM Eleves WHERE Mat = :m");
             q.setParam("m", "E2");
             q.execSql();
         }},
        {"scalar", [&] { school->scalar("DELETE FROM Eleves"); }},
        {"new table", [&] { school->execSql("CREATE TABLE Late (N INTEGER)"); }},
        {"live query insert", [&] {
             db::Query live(school.get(), "SELECT * FROM Eleves");
             live.setLive(true);
             live.open();
             live.append();
             live.field("Mat").setValue("E8");
             live.post();
         }},
    };
    for (const Case &c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.write << " was written";
        } catch (const db::Error &e) {
            EXPECT_EQ(e.message(), "stale") << c.write;
        }
        if (t.isEditing())
            t.cancel();
        EXPECT_FALSE(school->inTransaction()) << c.write;
        EXPECT_TRUE(sqlite3_get_autocommit(school->handle())) << c.write;
        // the other workstation is not kept waiting
        other->execSql("PRAGMA busy_timeout = 0");
        EXPECT_NO_THROW(other->execSql("UPDATE Stamp SET Year = 2025")) << c.write;
    }
    EXPECT_EQ(school->scalar("SELECT group_concat(Mat || ':' || ifnull(Moy, ''))"
                             " FROM Eleves").toString(), before);
    EXPECT_FALSE(school->tableExists("Late"));
    // reads and the connection's own settings are no writes
    const int refused = checks;
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Eleves").toInt(), 2);
    EXPECT_NO_THROW(school->execSql("PRAGMA cache_size = -8000"));
    EXPECT_NO_THROW(school->execSql("SELECT Mat FROM Eleves"));
    EXPECT_EQ(checks, refused);

    // this workstation's own change is the one it goes on with
    other->execSql("UPDATE Stamp SET Year = 2024");
    {
        db::Transaction tr(*school);
        school->execSql("UPDATE Stamp SET Year = 2030");
        tr.commit();
    }
    EXPECT_EQ(expected, 2030);
    t.refresh();
    ASSERT_TRUE(t.locate("Mat", "E2"));
    t.field("Moy").setValue(11);
    EXPECT_NO_THROW(t.post());
    EXPECT_EQ(school->scalar("SELECT Moy FROM Eleves WHERE Mat = 'E2'").toDouble(), 11);
    // and so is one made by a statement on its own
    school->execSql("UPDATE Stamp SET Year = 2031");
    EXPECT_EQ(expected, 2031);
    EXPECT_NO_THROW(school->execSql("UPDATE Eleves SET Moy = 12 WHERE Mat = 'E2'"));
}

// Edit on an empty detail appends a row that takes the master's values; under a master row
// another workstation deleted, that row would be an orphan.
TEST_F(WorkstationTest, AnEditThatWouldAppendUnderAGoneMasterRowIsRefused)
{
    school->execSql("CREATE TABLE Sheets (Mat CHAR(10), Moy NUMBER)");
    db::Table pupils(school.get(), "Eleves");
    db::DataSource source;
    source.setDataset(&pupils);
    db::Table sheets(school.get(), "Sheets");
    sheets.setIndexFieldNames("Mat");
    sheets.setMasterSource(&source, "Mat");
    pupils.open();
    sheets.open();
    const auto sheetCount = [&] { return school->scalar("SELECT count(*) FROM Sheets").toInt(); };

    // a master row that is there: the edit appends, as ever
    ASSERT_TRUE(pupils.locate("Mat", "E2"));
    sheets.edit();
    EXPECT_EQ(sheets.state(), db::State::Insert);
    sheets.field("Moy").setValue(10);
    sheets.post();
    EXPECT_EQ(school->scalar("SELECT Mat FROM Sheets").toString(), "E2");

    // the other workstation removes the pupil: the detail, re-read, is empty
    ASSERT_TRUE(pupils.locate("Mat", "E1"));
    other->execSql("DELETE FROM Eleves WHERE Mat = 'E1'");
    sheets.refresh();
    ASSERT_TRUE(sheets.isEmpty());
    try {
        sheets.edit();
        ADD_FAILURE() << "an orphan sheet was begun";
    } catch (const db::RecordChanged &e) {
        EXPECT_TRUE(e.isDeleted());
        EXPECT_TRUE(e.message().contains("قام جهاز آخر بحذف السجل الذي يتبعه")) << e.message().toStdString();
    }
    EXPECT_EQ(sheets.state(), db::State::Browse);
    EXPECT_EQ(sheetCount(), 1);

    // no master row at all
    pupils.setFilter("Mat='none'");
    pupils.setFiltered(true);
    ASSERT_TRUE(pupils.isEmpty());
    EXPECT_THROW(sheets.edit(), db::RecordChanged);
    EXPECT_EQ(sheetCount(), 1);

    // unlinked, an empty dataset still appends on edit
    sheets.setMasterSource(nullptr);
    sheets.setFilter("Mat='none'");
    sheets.setFiltered(true);
    sheets.edit();
    EXPECT_EQ(sheets.state(), db::State::Insert);
    sheets.cancel();
}

TEST_F(WorkstationTest, DatasetsMadeOnSeveralThreadsAreToldApart)
{
    // each workstation thread makes and drops its own datasets while the others do
    constexpr int threads = 4;
    constexpr int each = 3000;
    std::vector<std::vector<quint64>> serials(threads);
    std::atomic<int> wrong = 0;
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i) {
        running.emplace_back([&, i] {
            std::vector<std::unique_ptr<db::Table>> made;
            for (int n = 0; n < each; ++n) {
                made.push_back(std::make_unique<db::Table>(school.get(), "Eleves"));
                serials[size_t(i)].push_back(made.back()->serial());
            }
            for (const auto &t : made) {
                if (!db::Dataset::alive(t.get(), t->serial()))
                    ++wrong;
            }
            std::vector<std::pair<const db::Dataset *, quint64>> gone;
            for (auto &t : made) {
                gone.emplace_back(t.get(), t->serial());
                t.reset();
            }
            for (const auto &[dataset, serial] : gone) {
                if (db::Dataset::alive(dataset, serial))
                    ++wrong;
            }
        });
    }
    for (std::thread &t : running)
        t.join();
    EXPECT_EQ(wrong, 0);
    std::set<quint64> distinct;
    for (const auto &list : serials)
        distinct.insert(list.begin(), list.end());
    EXPECT_EQ(distinct.size(), size_t(threads * each));
}

} // namespace
} // namespace dbtest
