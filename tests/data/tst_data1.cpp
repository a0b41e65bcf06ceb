/*
 * Checks the data module as a whole: what it holds when created, what connecting repairs in an
 * older or damaged data folder, what the start-up opens and what the program end leaves behind.
 * Tests fill the data folder first, then call connect(), whose opening of the database runs the
 * clean-ups and adds missing columns, and then openStartupDatasets() where datasets are needed.
 * Closing and reopening Data1->Data plays the next start of the program. Some tests open a second
 * db::Database on the same folder, to rebuild old tables or to act as another workstation holding
 * the write lock.
 */
#include "tests/data/tst_data1_fixture.h"

#include "data/schema/Schema.h"
#include "platform/db/NoWait.h"

#include <functional>

namespace {

// Counts instead of answering yes or no, so that a column added twice would show as 2. Case is
// ignored, as SQLite does for column names.
int columnsNamed(db::Database &database, const QString &table, const QString &name)
{
    int count = 0;
    for (const db::FieldDef &field : database.tableDef(table).fields)
        count += field.name.compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
    return count;
}

} // namespace

// The totals are fixed on purpose: a dataset added to the module or dropped from it has to be
// matched here.
TEST_F(Data1Test, HoldsEveryTableQueryAndDataSource)
{
    int tables = 0;
    int queries = 0;
    for (db::Dataset *dataset : Data1->datasets()) {
        tables += dynamic_cast<db::Table *>(dataset) ? 1 : 0;
        queries += dynamic_cast<db::Query *>(dataset) ? 1 : 0;
    }
    EXPECT_EQ(tables, 82);
    EXPECT_EQ(queries, 41);
    // Nothing is open before the start-up opens it.
    for (db::Dataset *dataset : Data1->datasets())
        EXPECT_FALSE(dataset->isActive()) << dataset->name().toStdString();
    EXPECT_FALSE(Data1->Data.isOpen());
    EXPECT_EQ(Data1->Data.name(), QStringLiteral("School"));
}

TEST_F(Data1Test, DefaultPupilsFilterHidesGroup100)
{
    // The filter is in place as soon as the module exists, before any connection.
    EXPECT_EQ(Data1->eleves.filter(), QStringLiteral("GROUPE<>100"));
    EXPECT_EQ(Data1->FiltreEleves, QStringLiteral("GROUPE<>100"));
    EXPECT_TRUE(Data1->eleves.isFiltered());

    addClass(1, 1);
    // The last argument is the group: 0 and 2 stay visible, 100 is hidden.
    addPupil(QStringLiteral("23/0001"), 1, 1, 0);
    addPupil(QStringLiteral("23/0002"), 1, 1, 100);
    addPupil(QStringLiteral("23/0003"), 1, 1, 2);
    connect();
    Data1->openStartupDatasets();
    // The levels come highest first (index "m"); go to level 1.
    ASSERT_TRUE(Data1->Divs.locate(QStringLiteral("Niv"), 1));
    EXPECT_EQ(column(Data1->eleves, QStringLiteral("Mat")),
              QStringList({QStringLiteral("23/0001"), QStringLiteral("23/0003")}));
    // Every pupil of the school, hidden ones included.
    EXPECT_EQ(Data1->ElevesTous.recordCount(), 3);
}

// The label is calculated from Ann1 and Ann2, second year first: 2023 and 2024 give 2024-2023.
TEST_F(Data1Test, SchoolYearLabelPutsTheSecondYearFirst)
{
    connect();
    Data1->Societe.open();
    Data1->Societe.edit();
    Data1->Societe.field(QStringLiteral("Ann1")).setValue(2023);
    Data1->Societe.field(QStringLiteral("Ann2")).setValue(2024);
    Data1->Societe.post();
    EXPECT_EQ(Data1->Societe.field(QStringLiteral("annee")).asString(),
              QStringLiteral("2024-2023"));

    // Recomputed on every read, never stored.
    Data1->Societe.close();
    Data1->Societe.open();
    EXPECT_EQ(Data1->Societe.field(QStringLiteral("annee")).asString(),
              QStringLiteral("2024-2023"));
    // The table itself must have no such column, which proves the label lives only in the dataset.
    EXPECT_EQ(columnsNamed(Data1->Data, QStringLiteral("societe"), QStringLiteral("annee")), 0);
}

// The clean-up runs when the database opens, and an empty level or an empty class is enough for a
// row to go.
TEST_F(Data1Test, ConnectingDropsClassesAndPupilsWithoutLevelOrClass)
{
    addClass(1, 1);
    addClass(QVariant(), 2);
    addClass(2, QVariant());
    addPupil(QStringLiteral("23/0001"), 1, 1);
    addPupil(QStringLiteral("23/0002"), QVariant(), 1);
    addPupil(QStringLiteral("23/0003"), 1, QVariant());
    addPupil(QStringLiteral("23/0004"), 0, 0); // zero is a value, not empty

    connect();
    // Of the three classes only the one with both level and number is left.
    EXPECT_EQ(Data1->Data.scalar(QStringLiteral("select count(*) from Classes")).toInt(), 1);
    EXPECT_EQ(Data1->Data.scalar(QStringLiteral("select group_concat(Mat) from "
                                                "(select Mat from Eleves order by Mat)"))
                  .toString(),
              QStringLiteral("23/0001,23/0004"));

    // Rows left empty later go at the next connection.
    addPupil(QStringLiteral("23/0005"), QVariant(), QVariant());
    // Deletion waits for the reopening: the pupil just added is there until then, and the two kept
    // before are still there after it.
    Data1->Data.close();
    Data1->Data.open();
    EXPECT_EQ(Data1->Data.scalar(QStringLiteral("select count(*) from Eleves")).toInt(), 2);
}

TEST_F(Data1Test, TimetableGainsOneGroupColumnWhateverTheConnections)
{
    // A data folder from before the groups: XTmp without Groupe.
    {
        // A separate connection, closed at the end of the block, so the old layout is complete
        // before Data1 opens the folder.
        db::Database old(QStringLiteral("old"), dataFolder);
        old.open();
        db::TableDef def = old.tableDef(QStringLiteral("XTmp"));
        def.fields.removeIf([](const db::FieldDef &f) {
            return f.name.compare(QStringLiteral("Groupe"), Qt::CaseInsensitive) == 0;
        });
        // The table is rebuilt without its indexes, so none can refer to the column just removed.
        def.indexes.clear();
        old.deleteTable(QStringLiteral("XTmp"));
        old.createTable(def);
        ASSERT_EQ(columnsNamed(old, QStringLiteral("XTmp"), QStringLiteral("Groupe")), 0);
    }
    connect();
    // Exactly one: the missing column was added on connecting.
    EXPECT_EQ(columnsNamed(Data1->Data, QStringLiteral("XTmp"), QStringLiteral("Groupe")), 1);
    // The second connection's statement fails on the column it finds, silently.
    Data1->Data.close();
    EXPECT_NO_THROW(Data1->Data.open());
    EXPECT_EQ(columnsNamed(Data1->Data, QStringLiteral("XTmp"), QStringLiteral("Groupe")), 1);
}

// A folder from before the councils kept their counts: the sheets and the archive gain them,
// typed as a new folder's, rows and values kept, empty; a busy start leaves them for the next.
TEST_F(Data1Test, SheetsAndTheirArchiveGainTheCouncilsCounts)
{
    // The six columns the old layout lacks: both tables are rebuilt without them below, then have
    // to gain them.
    const QStringList counts = {QStringLiteral("NbT1"), QStringLiteral("NbT2"),
                                QStringLiteral("NbT3"), QStringLiteral("NbA1"),
                                QStringLiteral("NbA2"), QStringLiteral("NbA3")};
    {
        db::Database old(QStringLiteral("old"), dataFolder);
        old.open();
        for (const QString &table : {QStringLiteral("Notes"), QStringLiteral("ANotes")}) {
            db::TableDef def = old.tableDef(table);
            def.fields.removeIf([&](const db::FieldDef &f) {
                return counts.contains(f.name, Qt::CaseInsensitive);
            });
            old.deleteTable(table);
            old.createTable(def);
            // One row in each table, with a value in PosT1, to show later that adding columns
            // keeps what was there.
            old.execSql(QStringLiteral("insert into %1 (Mat, Niv, NumClass, PosT1) "
                                       "values ('23/0001', 2, 1, 3)")
                            .arg(table));
        }
    }
    {
        db::Database other(QStringLiteral("other"), dataFolder);
        other.open();
        db::Transaction writing(other);
        // Changes no value but takes the write lock, which is held until the commit.
        other.execSql(QStringLiteral("update Notes set Nom=Nom"));
        const int waitsBefore = db::busyWaits();
        EXPECT_NO_THROW(connect());
        // An unchanged count means that connecting did not wait for the lock; it gave up at once
        // and left the columns out.
        EXPECT_EQ(db::busyWaits(), waitsBefore);
        EXPECT_EQ(columnsNamed(Data1->Data, QStringLiteral("Notes"), QStringLiteral("NbT1")), 0);
        writing.commit();
    }
    Data1->Data.close();
    // The lock is free now, so this opening adds what the first one had to leave.
    Data1->Data.open();
    for (const QString &table : {QStringLiteral("Notes"), QStringLiteral("ANotes")}) {
        SCOPED_TRACE(table.toStdString());
        const db::TableDef def = Data1->Data.tableDef(table);
        for (const QString &count : counts) {
            const db::FieldDef *now = def.field(count);
            ASSERT_NE(now, nullptr) << count.toStdString();
            // Compared with the schema's own definition, so an upgraded folder and a new one agree
            // on the type.
            EXPECT_EQ(now->type, schema::table(table)->field(count)->type);
        }
        EXPECT_EQ(Data1->Data.scalar(QStringLiteral("select PosT1 from %1").arg(table)), 3);
        // Old rows get an empty count, not 0, which would read as a real count.
        EXPECT_TRUE(Data1->Data.scalar(QStringLiteral("select NbT1 from %1").arg(table)).isNull());
    }
    // Once there, a connection adds nothing more.
    Data1->Data.close();
    EXPECT_NO_THROW(Data1->Data.open());
    EXPECT_EQ(columnsNamed(Data1->Data, QStringLiteral("ANotes"), QStringLiteral("NbA3")), 1);
}

// With Classes and XTmp gone, the statements on them fail. Each failure has to stay alone: no
// exception leaves connect(), and the pupil without a level is still deleted.
TEST_F(Data1Test, EachCleanupStatementFailsOnItsOwn)
{
    addPupil(QStringLiteral("23/0001"), 1, 1);
    addPupil(QStringLiteral("23/0002"), QVariant(), 1);
    sql(QStringLiteral("drop table Classes"));
    sql(QStringLiteral("drop table XTmp"));
    EXPECT_NO_THROW(connect());
    EXPECT_TRUE(Data1->Data.isOpen());
    // The pupils' clean-up still ran after the classes' one failed.
    EXPECT_EQ(Data1->Data.scalar(QStringLiteral("select count(*) from Eleves")).toInt(), 1);
}

TEST_F(Data1Test, CleanUpIsLeftForTheNextStartWhileAnotherWorkstationWrites)
{
    // One class and one pupil for the clean-up to delete, plus a pupil to keep, so a skipped
    // clean-up shows in the counts: 2 and 1 before, 1 and 0 after.
    addClass(QVariant(), 2);
    addPupil(QStringLiteral("23/0001"), 1, 1);
    addPupil(QStringLiteral("23/0002"), QVariant(), 1);
    db::Database other(QStringLiteral("other"), dataFolder);
    other.open();
    {
        // Another workstation in the middle of a long write.
        db::Transaction writing(other);
        other.execSql(QStringLiteral("update Eleves set Nom=Nom"));
        // The counter is compared with its value before connecting, as earlier tests in the same
        // run may have raised it.
        const int waitsBefore = db::busyWaits();
        EXPECT_NO_THROW(connect());
        // Neither clean-up waited for the other's lock (each would wait it out, 5 s).
        EXPECT_EQ(db::busyWaits(), waitsBefore);
        EXPECT_TRUE(Data1->Data.isOpen());
        writing.commit();
    }
    // Nothing was deleted during the busy start, although the lock has been released since.
    EXPECT_EQ(Data1->Data.scalar(QStringLiteral("select count(*) from Eleves")).toInt(), 2);
    EXPECT_EQ(Data1->Data.scalar(QStringLiteral("select count(*) from Classes")).toInt(), 1);
    // The next start, the database free: done, and the connection waits as usual again.
    Data1->Data.close();
    Data1->Data.open();
    EXPECT_EQ(Data1->Data.scalar(QStringLiteral("select count(*) from Eleves")).toInt(), 1);
    EXPECT_EQ(Data1->Data.scalar(QStringLiteral("select count(*) from Classes")).toInt(), 0);
}

// Messages are for the school's staff: they have to say "pupils" or "grades" in Arabic and never
// show a table's name.
TEST_F(Data1Test, FailuresNameTheTablesByWhatTheyHold)
{
    addPupil(QStringLiteral("23/0001"), 1, 1);
    addSheet(QStringLiteral("23/0001"), 1, 1);
    connect();
    // Without its filter and master, Notes shows the sheet whatever the current pupil; remove()
    // below needs a current row.
    Data1->Notes.setFilter(QString());
    Data1->Notes.setMasterSource(nullptr, QString());
    Data1->Notes.open();
    ASSERT_FALSE(Data1->Notes.isEmpty());
    // The file cannot be written (a read-only share, say).
    Data1->Data.execSql(QStringLiteral("PRAGMA query_only=1"));
    const struct
    {
        const char *name;
        std::function<void()> write;
        // The writes are kept as functions so that each runs inside the try below; they capture
        // nothing, as Data1 is global.
        const char *said;
    } cases[] = {
        {"a statement", [] { Data1->Data.execSql(QStringLiteral("delete from Eleves")); },
         "تعذر حذف السجلات (التلاميذ)"},
        {"a statement on a file name",
         [] { Data1->Data.execSql(QStringLiteral("update \"NOTE_LIG.db\" set MA=1")); },
         "تعذر تعديل السجلات (العلامات)"},
        // A results sheet goes with its grade lines, deleted first.
        {"a dataset", [] { Data1->Notes.remove(); }, "تعذر حذف السجلات (العلامات)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.write();
            // Getting here means the write went through, which is a failure of the test.
            ADD_FAILURE() << "written";
        } catch (const db::Error &e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.said)))
                << e.message().toStdString();
            // All three names are looked for in each message, since removing a sheet also touches
            // its grade lines.
            for (const char *name : {"Eleves", "NOTE_LIG", "Notes"})
                EXPECT_FALSE(e.message().contains(QLatin1String(name))) << e.message().toStdString();
        }
    }
    // Lets the connection write again before the fixture takes the module down.
    Data1->Data.execSql(QStringLiteral("PRAGMA query_only=0"));
}

TEST_F(Data1Test, PrintDateTableGoneAtProgramEnd)
{
    // IMP lives in the work database, apart from the school's, and outlasts the module. It is
    // recreated from the schema so that the test does not depend on what an earlier one left.
    db::Database &work = db::Database::work();
    work.deleteTable(QStringLiteral("IMP"));
    work.createTable(*schema::table(QStringLiteral("IMP")));
    connect();
    Data1->IMP.open();
    Data1->IMP.edit();
    Data1->IMP.field(QStringLiteral("DateImp")).setAsDate(QDate(2024, 5, 2));
    Data1->IMP.post();
    Data1->openStartupDatasets();

    // Destroying the module is the program end here; the table must go with it, not only its row.
    destroyData1();
    EXPECT_FALSE(work.tableExists(QStringLiteral("IMP")));
    // Nothing to delete the next time: the end goes on quietly.
    createData1();
    // This module never connected and IMP is already gone, so the deletion finds no table and must
    // not throw.
    EXPECT_NO_THROW(destroyData1());
}

TEST_F(Data1Test, ProgramEndClosesTheDatabase)
{
    connect();
    Data1->openStartupDatasets();
    // Called directly rather than through destroyData1(), so that the module is still there to be
    // looked at afterwards.
    Data1->DataModuleDestroy();
    EXPECT_FALSE(Data1->Data.isOpen());
    for (db::Dataset *dataset : Data1->datasets())
        EXPECT_FALSE(dataset->isActive()) << dataset->name().toStdString();
}

// The school has no classes or pupils, so the start-up has to cope with masters that have no
// current row.
TEST_F(Data1Test, OpensEveryStartupDatasetOnAnEmptySchool)
{
    connect();
    int steps = 0;
    // The callback runs once for each dataset opened, which is what a progress display would
    // count: 52 in the two lists and 2 more make 54.
    Data1->openStartupDatasets([&] { ++steps; });
    const QList<db::Dataset *> opened = Data1->firstOpenOrder() + Data1->secondOpenOrder();
    EXPECT_EQ(opened.size(), 52);
    EXPECT_EQ(steps, opened.size() + 2); // and Prefers, Wilayas
    for (db::Dataset *dataset : opened)
        EXPECT_TRUE(dataset->isActive()) << dataset->name().toStdString();
    EXPECT_TRUE(Data1->Prefers.isActive());
    EXPECT_TRUE(Data1->Wilayas.isActive());
    // Even an empty school has its one settings row.
    EXPECT_EQ(Data1->Societe.recordCount(), 1);
}

TEST_F(Data1Test, StartupReadsOnlyTheCurrentPupilsGradeLines)
{
    // The levels come highest first: the start is on level 4's first class.
    addClass(4, 1);
    for (const char *mat : {"23/0001", "23/0002", "23/0003"}) {
        addPupil(QString::fromLatin1(mat), 4, 1);
        addSheet(QString::fromLatin1(mat), 4, 1);
        // Three lines for each of three pupils make 9 in the school, so a reading of 3 can only be
        // one pupil's.
        for (int matiere : {10, 20, 40})
            addLine(QString::fromLatin1(mat), 4, 1, matiere);
    }
    connect();
    // What each opening of the grade lines reads: the lines of the results sheet in front, never
    // the school's.
    QList<int> read;
    // Has to be set before the start-up, or the openings it should record would be missed.
    Data1->Note_Lig.afterOpen = [&read](db::Dataset &lines) { read << lines.recordCount(); };
    Data1->openStartupDatasets();
    // A single entry of 3: the lines are opened once, with their master already in place. An
    // opening before that would add an entry or read 9.
    EXPECT_EQ(read, QList<int>{3});
    const QString current = Data1->eleves.field(QStringLiteral("Mat")).asString();
    EXPECT_FALSE(current.isEmpty());
    // Three copies of the current pupil's number, so the lines read are his and not just the right
    // count.
    EXPECT_EQ(column(Data1->Note_Lig, QStringLiteral("Mat")), QStringList(3, current));
}

TEST_F(Data1Test, MissingProvincesTableIsCreatedEmpty)
{
    // A folder without the table must not stop the start-up, which creates it before opening it.
    sql(QStringLiteral("drop table Wilayas"));
    connect();
    Data1->openStartupDatasets();
    EXPECT_TRUE(Data1->Wilayas.isActive());
    EXPECT_EQ(Data1->Wilayas.recordCount(), 0);
    // The size shows that the new table got its proper layout, not just its name.
    EXPECT_EQ(Data1->Wilayas.field(QStringLiteral("Label")).size(), 60);
}

// Every dataset opens on the layouts, and every lookup finds its keys and its result there:
// a misspelt field name would only show when a row is read.
TEST_F(Data1Test, EveryDatasetOpensAndEveryLookupResolves)
{
    connect();
    // Needed first: it opens the datasets in their working order and creates what may be missing,
    // before the rest are opened one by one.
    Data1->openStartupDatasets();
    for (db::Dataset *dataset : Data1->datasets()) {
        if (dataset == &Data1->IMP)
            continue; // the start-up recreates it
        auto *query = dynamic_cast<db::Query *>(dataset);
        // Queries that are not a select return no rows, so they are run with execSql and cannot be
        // opened.
        if (query && !query->sql().startsWith(QStringLiteral("select"), Qt::CaseInsensitive))
            continue; // statements
        EXPECT_NO_THROW(dataset->open()) << dataset->name().toStdString();
    }
    int lookups = 0;
    for (db::Dataset *dataset : Data1->datasets()) {
        // Those skipped above may be closed and have nothing to look up.
        if (!dataset->isActive())
            continue;
        for (db::Field *f : dataset->fields()) {
            if (f->kind() != db::FieldKind::Lookup)
                continue;
            ++lookups;
            const std::string where = (dataset->name() + '.' + f->name()).toStdString();
            EXPECT_NE(f->type(), db::FieldType::Unknown) << where;
            // The keys are a list separated by semicolons; each name must exist, here on the
            // dataset's own side and further down on the lookup's side.
            for (const QString &key : f->keyFields.split(QLatin1Char(';')))
                EXPECT_TRUE(dataset->findField(key)) << where << ' ' << key.toStdString();
            // Stops the test at once, as looking for fields in a closed dataset would only add
            // misleading failures.
            ASSERT_TRUE(f->lookupDataset->isActive()) << where;
            for (const QString &key : f->lookupKeyFields.split(QLatin1Char(';')))
                EXPECT_TRUE(f->lookupDataset->findField(key)) << where << ' '
                                                               << key.toStdString();
            EXPECT_TRUE(f->lookupDataset->findField(f->lookupResultField)) << where;
        }
    }
    // Keeps the test from passing on nothing, should the loop stop finding lookup fields.
    EXPECT_GT(lookups, 150);
}

TEST_F(Data1Test, UpgradeStatementsAddOnlyWhatIsMissing)
{
    // Two columns are taken out, each the target of one statement: C11 of E14, H10 of Q2.
    sql(QStringLiteral("alter table Abs drop column C11"));
    sql(QStringLiteral("alter table Prefers drop column H10"));
    connect();
    const QList<db::Query *> statements = {
        &Data1->Q4,  &Data1->Q5,  &Data1->E09, &Data1->E10, &Data1->E11, &Data1->E12,
        &Data1->E13, &Data1->E14, &Data1->P09, &Data1->P10, &Data1->P11, &Data1->P12,
        &Data1->P13, &Data1->P14, &Data1->Q1,  &Data1->Q2,  &Data1->Q3};
    QStringList added;
    for (db::Query *statement : statements) {
        // Adding a column that exists is an error in SQL, so a throw means there was nothing to
        // add; only names whose statement went through are listed.
        try {
            statement->execSql();
            added << statement->name();
        } catch (const db::Error &) {
        }
    }
    // In the order the statements ran, and nothing else: the other fifteen found their columns in
    // place.
    EXPECT_EQ(added, QStringList({QStringLiteral("E14"), QStringLiteral("Q2")}));
    const db::TableDef abs = Data1->Data.tableDef(QStringLiteral("Abs"));
    ASSERT_TRUE(abs.field(QStringLiteral("C11")));
    EXPECT_EQ(abs.field(QStringLiteral("C11"))->type, db::FieldType::Alpha);
    // Type and size are checked too, as a column added by a statement has to match the layout the
    // program expects.
    EXPECT_EQ(abs.field(QStringLiteral("C11"))->size, 8);
    const db::TableDef prefers = Data1->Data.tableDef(QStringLiteral("Prefers"));
    ASSERT_TRUE(prefers.field(QStringLiteral("H10")));
    EXPECT_EQ(prefers.field(QStringLiteral("H10"))->size, 20);
}
