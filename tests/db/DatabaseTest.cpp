#include "platform/db/Defaults.h"
#include "platform/db/Numbering.h"
#include "tests/db/Fixture.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <functional>

namespace dbtest {
namespace {

using db::FieldType;

class DatabaseTest : public DbTest
{
};

TEST_F(DatabaseTest, TableDefinitionsReadBackWithTheirTypes)
{
    db::TableDef def;
    def.name = "Types";
    def.fields = {{"A", FieldType::Alpha, 12},   {"S", FieldType::Short, 0},
                  {"I", FieldType::Long, 0},     {"N", FieldType::Number, 0},
                  {"D", FieldType::Date, 0},     {"L", FieldType::Logical, 0},
                  {"P", FieldType::AutoInc, 0},  {"M", FieldType::Memo, 0},
                  {"F", FieldType::FmtMemo, 0},  {"G", FieldType::Graphic, 0},
                  {"B", FieldType::Blob, 0}};
    db::IndexDef pk;
    pk.primary = true;
    pk.fields = {"A", "S"};
    db::IndexDef desc;
    desc.name = "45";
    desc.fields = {"N", "I"};
    desc.descending = true;
    def.indexes = {pk, desc};
    school->createTable(def);
    const db::TableDef back = school->tableDef("types.DB");
    ASSERT_EQ(back.fields.size(), def.fields.size());
    for (int i = 0; i < def.fields.size(); ++i) {
        EXPECT_EQ(back.fields.at(i).name, def.fields.at(i).name);
        EXPECT_EQ(int(back.fields.at(i).type), int(def.fields.at(i).type)) << i;
        EXPECT_EQ(back.fields.at(i).size, def.fields.at(i).size) << i;
    }
    ASSERT_TRUE(back.primaryKey());
    EXPECT_EQ(back.primaryKey()->fields, QStringList({"A", "S"}));
    ASSERT_TRUE(back.index("45"));
    EXPECT_TRUE(back.index("45")->descending);
    EXPECT_EQ(back.index("45")->fields, QStringList({"N", "I"}));
    EXPECT_THROW(school->createTable(def), db::Error);
    // a code with leading zeros stays text
    school->execSql("INSERT INTO Types (A, S) VALUES ('007', 1)");
    db::Table t(school.get(), "Types");
    t.open();
    EXPECT_EQ(t.field("A").asString(), "007");
}

// Column defaults are written into the table, read back and kept by a rebuild; a row stored
// without a value in such a field takes it, through SQL or a dataset, and the dataset shows it.
TEST_F(DatabaseTest, DefaultsOfNewRows)
{
    db::TableDef def;
    def.name = "Lines";
    def.fields = {{"K", FieldType::Alpha, 5},
                  {"C", FieldType::Short, 0},
                  {"N", FieldType::Number, 0},
                  {"T", FieldType::Alpha, 10},
                  {"M", FieldType::Number, 0}};
    db::IndexDef pk;
    pk.primary = true;
    pk.fields = {"K"};
    def.indexes = {pk};
    db::createTable(*school, def, {{"c", 1}, {"N", 2.5}, {"T", QStringLiteral("it's")}});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const db::Defaults back = db::tableDefaults(*school, "lines");
        EXPECT_EQ(back.size(), round == 0 ? 3 : 4);
        EXPECT_EQ(back.value("C").toInt(), 1);
        EXPECT_EQ(back.value("N").toDouble(), 2.5);
        EXPECT_EQ(back.value("T").toString(), QStringLiteral("it's"));
        // A rebuild keeps them, and takes those it is given.
        db::restructure(*school, school->tableDef("Lines"), round == 0 ? db::Defaults{{"M", 0}}
                                                                       : db::Defaults{});
    }
    EXPECT_EQ(db::tableDefaults(*school, "Lines").value("M").toInt(), 0);
    school->execSql("INSERT INTO Lines (K) VALUES ('a')");
    EXPECT_EQ(school->scalar("SELECT C FROM Lines WHERE K='a'").toInt(), 1);
    EXPECT_EQ(school->scalar("SELECT T FROM Lines WHERE K='a'").toString(), "it's");

    db::Table t(school.get(), "Lines");
    t.open();
    t.append();
    t.field("K").setAsString("b");
    t.field("N").setValue(4.0);
    t.post();
    EXPECT_EQ(t.field("C").asInteger(), 1);
    EXPECT_EQ(t.field("N").asFloat(), 4.0);
    EXPECT_EQ(t.field("T").asString(), QStringLiteral("it's"));
    EXPECT_EQ(school->scalar("SELECT C FROM Lines WHERE K='b'").toInt(), 1);
    EXPECT_EQ(school->scalar("SELECT N FROM Lines WHERE K='b'").toDouble(), 4.0);
    // A table made without defaults stores empty fields empty.
    db::TableDef plain = def;
    plain.name = "Plain";
    school->createTable(plain);
    EXPECT_TRUE(db::tableDefaults(*school, "Plain").isEmpty());
    db::Table p(school.get(), "Plain");
    p.open();
    p.append();
    p.field("K").setAsString("c");
    p.post();
    EXPECT_TRUE(school->scalar("SELECT C FROM Plain WHERE K='c'").isNull());
}

// Only a field nothing gave a value takes the column's default in a new row: one set empty or
// cleared stays empty, whoever emptied it (code, onNewRecord, a raw assignment).
TEST_F(DatabaseTest, AFieldEmptiedInANewRowStaysEmpty)
{
    db::TableDef def;
    def.name = "Lines";
    def.fields = {{"K", FieldType::Alpha, 5}, {"C", FieldType::Short, 0},
                  {"T", FieldType::Alpha, 10}};
    db::IndexDef pk;
    pk.primary = true;
    pk.fields = {"K"};
    def.indexes = {pk};
    db::createTable(*school, def, {{"C", 1}, {"T", QStringLiteral("x")}});
    struct Case
    {
        const char *key;
        std::function<void(db::Table &)> fill;
        QVariant c; // as stored; invalid: empty
        QVariant t;
    };
    const QVariant empty;
    const Case cases[] = {
        {"a", [](db::Table &) {}, 1, "x"},
        {"b", [](db::Table &t) { t.field("C").clear(); }, empty, "x"},
        {"c", [](db::Table &t) { t.field("C").setValue(QVariant()); }, empty, "x"},
        {"d",
         [](db::Table &t) {
             t.field("C").setValue(4);
             t.field("C").clear();
         },
         empty, "x"},
        {"e", [](db::Table &t) { t.field("T").setAsString(QString()); }, 1, empty},
        {"f", [](db::Table &t) { t.field("C").setValue(0); }, 0, "x"},
        {"g", [](db::Table &t) { t.setCurrentValue(t.fieldIndex("C"), QVariant()); }, empty,
         "x"},
    };
    db::Table table(school.get(), "Lines");
    table.open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        table.append();
        table.field("K").setAsString(c.key);
        c.fill(table);
        table.post();
        // The row as stored, and as the dataset shows it after the post.
        const QVariant storedC =
            school->scalar("SELECT C FROM Lines WHERE K = :k", {{"k", c.key}});
        const QVariant storedT =
            school->scalar("SELECT T FROM Lines WHERE K = :k", {{"k", c.key}});
        EXPECT_EQ(storedC.isNull(), !c.c.isValid());
        EXPECT_EQ(storedT.isNull(), !c.t.isValid());
        if (c.c.isValid()) {
            EXPECT_EQ(storedC.toInt(), c.c.toInt());
            EXPECT_EQ(table.field("C").asInteger(), c.c.toInt());
        } else {
            EXPECT_TRUE(table.field("C").isNull());
        }
        if (c.t.isValid())
            EXPECT_EQ(storedT.toString(), c.t.toString());
    }

    // A field the new-row handler empties stays empty; one it leaves alone takes the default.
    table.onNewRecord = [](db::Dataset &t) { t.field("C").clear(); };
    table.append();
    table.field("K").setAsString("h");
    table.post();
    EXPECT_TRUE(school->scalar("SELECT C FROM Lines WHERE K = 'h'").isNull());
    EXPECT_EQ(school->scalar("SELECT T FROM Lines WHERE K = 'h'").toString(), "x");
    // A cancelled row leaves nothing behind for the next one.
    table.onNewRecord = nullptr;
    table.append();
    table.field("K").setAsString("i");
    table.field("C").clear();
    table.cancel();
    table.append();
    table.field("K").setAsString("j");
    table.post();
    EXPECT_EQ(school->scalar("SELECT C FROM Lines WHERE K = 'j'").toInt(), 1);
}

TEST_F(DatabaseTest, AlterTableAddFailsOnAnExistingColumn)
{
    const QString sql = "ALTER TABLE \"Eleves.db\" ADD N_SECUR CHAR(20);";
    EXPECT_NO_THROW(school->execSql(sql));
    EXPECT_THROW(school->execSql(sql), db::Error);
    EXPECT_THROW(school->execSql("ALTER TABLE Eleves ADD Niv SmallInt"), db::Error);
    const db::TableDef def = school->tableDef("Eleves");
    ASSERT_TRUE(def.field("n_secur"));
    EXPECT_EQ(int(def.field("N_SECUR")->type), int(FieldType::Alpha));
    EXPECT_EQ(def.field("N_SECUR")->size, 20);
}

TEST_F(DatabaseTest, TableFilesAreManagedInTheDatabase)
{
    EXPECT_TRUE(school->tableExists("ELEVES.DB"));
    addEleve("E1", "أحمد", 1, 1, "ذكر");
    school->emptyTable("Eleves");
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Eleves").toInt(), 0);
    db::IndexDef idx;
    idx.name = "NewIndex";
    idx.fields = {"Niv", "Nom"};
    school->addIndex("Eleves", idx);
    EXPECT_THROW(school->addIndex("Eleves", idx), db::Error);
    // another table may have an index of the same name
    school->renameTable("Eleves", "Eleves7");
    EXPECT_FALSE(school->tableExists("Eleves"));
    EXPECT_TRUE(school->tableExists("eleves7"));
    school->createTable(elevesDef());
    EXPECT_NO_THROW(school->addIndex("Eleves", idx));
    school->deleteTable("Eleves7");
    school->deleteTable("Eleves7"); // nothing when it is not there
    EXPECT_FALSE(school->tableExists("Eleves7"));
}

TEST_F(DatabaseTest, BatchAppendByFieldNameWithAFallbackList)
{
    addEleve("E1", "أحمد", 1, 1, "ذكر", 12);
    addEleve("E2", "بشير", 1, 2, "أنثى", 9);
    db::TableDef archive;
    archive.name = "Archive";
    archive.fields = {{"Mat", FieldType::Alpha, 10}, {"Nom", FieldType::Alpha, 3},
                      {"Moy", FieldType::Number, 0}, {"Extra", FieldType::Short, 0}};
    db::IndexDef pk;
    pk.primary = true;
    pk.fields = {"Mat"};
    archive.indexes = {pk};
    school->createTable(archive);
    db::Table source(school.get(), "Eleves");
    db::Table dest(school.get(), "Archive");
    // the first list names a field the archive lacks: the shorter one is used
    const int moved = db::batchMove(source, dest, db::BatchMode::Append,
                                    {"Mat", "Nom", "Moy", "Niv"}, {"Mat", "Nom"});
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Archive WHERE Moy IS NULL").toInt(), 2);
    EXPECT_EQ(school->scalar("SELECT Nom FROM Archive WHERE Mat='E1'").toString(), "أحم");
    // same-name fields, updating the rows of the same key and appending the others
    addEleve("E3", "سليم", 2, 1, "ذكر", 15);
    source.refresh();
    EXPECT_EQ(db::batchMove(source, dest, db::BatchMode::AppendUpdate), 3);
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Archive").toInt(), 3);
    EXPECT_EQ(school->scalar("SELECT Moy FROM Archive WHERE Mat='E2'").toDouble(), 9);
    // appending the same keys again fails as a whole
    EXPECT_THROW(db::batchMove(source, dest, db::BatchMode::Append), db::Error);
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Archive").toInt(), 3);
}

TEST_F(DatabaseTest, RestructureKeepsTheRowsByFieldName)
{
    addEleve("E1", "أحمد", 1, 1, "ذكر", 12);
    db::TableDef def = elevesDef();
    def.fields.removeAt(5); // Moy
    def.fields << db::FieldDef{"Obs", FieldType::Alpha, 40};
    def.indexes.removeLast(); // MoyDesc
    school->restructure(def);
    const db::TableDef back = school->tableDef("Eleves");
    EXPECT_FALSE(back.field("Moy"));
    EXPECT_TRUE(back.field("Obs"));
    EXPECT_TRUE(back.index("NomIdx"));
    EXPECT_EQ(school->scalar("SELECT Nom FROM Eleves WHERE Mat='E1'").toString(), "أحمد");
}

// A table of numbered rows: N numbered, a key of its own, and a text.
db::TableDef numberedDef(const QString &name)
{
    db::TableDef def;
    def.name = name;
    def.fields = {{"Code", FieldType::Short, 0}, {"N", FieldType::AutoInc, 0},
                  {"Nom", FieldType::Alpha, 20}};
    db::IndexDef pk;
    pk.primary = true;
    pk.fields = {"Code"};
    def.indexes = {pk};
    return def;
}

QList<qint64> numbers(db::Database &database, const QString &table)
{
    QList<qint64> out;
    db::Query q(&database, QStringLiteral("SELECT N FROM %1 ORDER BY rowid").arg(table));
    q.open();
    for (q.first(); !q.eof(); q.next())
        out << (q.field("N").isNull() ? -1 : q.field("N").asInteger());
    return out;
}

// Every path that stores a row gives it a number of its own: plain SQL, a batch move, a
// dataset, a number left empty by an update, a number repeated, a rebuilt or renamed table.
TEST_F(DatabaseTest, EveryStoredRowIsNumbered)
{
    school->createTable(numberedDef("Lst"));
    school->execSql("INSERT INTO Lst (Code, Nom) VALUES (1, 'a'), (2, 'b')");
    school->execSql("INSERT INTO Lst (Code, N, Nom) VALUES (3, NULL, 'c')");
    EXPECT_EQ(numbers(*school, "Lst"), (QList<qint64>{1, 2, 3}));
    db::Table rows(school.get(), "Lst");
    rows.open();
    rows.append();
    rows.field("Code").setAsInteger(4);
    rows.post();
    EXPECT_EQ(rows.field("N").asInteger(), 4);
    // a number the table holds already is not given twice
    school->execSql("INSERT INTO Lst (Code, N, Nom) VALUES (5, 2, 'e')");
    school->execSql("INSERT INTO Lst (Code, N, Nom) VALUES (6, 40, 'f')");
    EXPECT_EQ(numbers(*school, "Lst"), (QList<qint64>{1, 2, 3, 4, 5, 40}));
    school->execSql("UPDATE Lst SET N = NULL WHERE Code = 1");
    EXPECT_EQ(numbers(*school, "Lst"), (QList<qint64>{41, 2, 3, 4, 5, 40}));

    // a batch move carrying empty numbers into another table
    school->createTable(numberedDef("Copie"));
    db::Query source(school.get(), "SELECT Code, NULL AS N, Nom FROM Lst WHERE Code < 3");
    db::Table dest(school.get(), "Copie");
    EXPECT_EQ(db::batchMove(source, dest, db::BatchMode::Append), 2);
    EXPECT_EQ(numbers(*school, "Copie"), (QList<qint64>{1, 2}));

    // renamed and rebuilt, the table goes on numbering
    school->renameTable("Copie", "Copie2");
    school->execSql("INSERT INTO Copie2 (Code) VALUES (7)");
    EXPECT_EQ(numbers(*school, "Copie2"), (QList<qint64>{1, 2, 3}));
    db::TableDef wider = numberedDef("Copie2");
    wider.fields << db::FieldDef{"Obs", FieldType::Alpha, 10};
    school->restructure(wider);
    school->execSql("INSERT INTO Copie2 (Code) VALUES (8)");
    EXPECT_EQ(numbers(*school, "Copie2"), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_TRUE(db::numberRows(*school).isEmpty());
}

// A database made before its tables numbered every row: its empty numbers are given once, in
// row order, after the highest one; the tables then number what is stored later, and a second
// pass changes nothing.
TEST_F(DatabaseTest, AnOldDatabaseIsNumberedOnce)
{
    // made as older versions made it: the layout alone
    school->execSql("CREATE TABLE Old (Code SHORT, N AUTOINC, Nom ALPHA CHAR(20), "
                    "PRIMARY KEY (Code))");
    school->execSql("INSERT INTO Old (Code, N) VALUES (3, NULL), (1, 7), (2, NULL), (4, NULL)");
    ASSERT_EQ(school->tableDef("Old").field("N")->type, FieldType::AutoInc);
    school->createTable(numberedDef("Done"));
    school->execSql("INSERT INTO Done (Code) VALUES (1)");

    EXPECT_EQ(db::numberRows(*school), QStringList{"Old"});
    EXPECT_EQ(numbers(*school, "Old"), (QList<qint64>{8, 7, 9, 10}));
    EXPECT_EQ(numbers(*school, "Done"), (QList<qint64>{1}));
    const QVariant version = school->scalar("PRAGMA schema_version");
    EXPECT_TRUE(db::numberRows(*school).isEmpty());
    EXPECT_EQ(school->scalar("PRAGMA schema_version"), version);
    school->execSql("INSERT INTO Old (Code) VALUES (5)");
    EXPECT_EQ(numbers(*school, "Old"), (QList<qint64>{8, 7, 9, 10, 11}));
}

TEST_F(DatabaseTest, AFailedTransactionLeavesNothing)
{
    db::Table t(school.get(), "Eleves");
    t.open();
    try {
        db::Transaction outer(*school);
        t.append();
        t.field("Mat").setAsString("E1");
        t.post();
        {
            // a nested one joins the outer
            db::Transaction inner(*school);
            EXPECT_FALSE(inner.isOuter());
            addEleve("E2", "بشير", 1, 2, "أنثى");
            inner.commit();
        }
        addEleve("E1", "مكرر", 1, 1, "ذكر"); // fails: the key exists
        outer.commit();
        FAIL() << "the duplicate key was accepted";
    } catch (const db::Error &) {
    }
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Eleves").toInt(), 0);
    // the open dataset shows the database as it is again
    EXPECT_EQ(t.recordCount(), 0);

    // an inner failure rolls the whole back at the outer commit
    {
        db::Transaction outer(*school);
        addEleve("E3", "سليم", 2, 1, "ذكر");
        {
            db::Transaction inner(*school);
            addEleve("E4", "دنيا", 2, 1, "أنثى");
        } // no commit: failed
        EXPECT_THROW(outer.commit(), db::Error);
    }
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Eleves").toInt(), 0);
    EXPECT_FALSE(school->inTransaction());
}

TEST_F(DatabaseTest, ACopyOfAnOpenDatabaseIsConsistent)
{
    addEleve("E1", "أحمد", 1, 1, "ذكر");
    addEleve("E2", "بشير", 1, 2, "أنثى");
    db::Table t(school.get(), "Eleves");
    t.open();
    // another connection (another workstation) is in the middle of a write
    db::Database other("Other", work->filePath("DATA"));
    other.open();
    db::Transaction pending(other);
    other.execSql("INSERT INTO Eleves (Mat) VALUES ('E3')");
    school->copyTo(work->filePath("SAVE"));
    pending.rollback();
    db::Database copy("Copy", work->filePath("SAVE"));
    copy.open();
    EXPECT_EQ(copy.scalar("SELECT count(*) FROM Eleves").toInt(), 2);
    EXPECT_EQ(copy.scalar("SELECT Nom FROM Eleves WHERE Mat='E1'").toString(), "أحمد");
    EXPECT_TRUE(copy.tableDef("Eleves").index("MoyDesc"));
}

TEST_F(DatabaseTest, ACrossFolderUnionAllQuery)
{
    // two year folders, each with its own school.db and Notes table
    for (const char *year : {"2022", "2023"}) {
        QDir(work->path()).mkpath(QString("DATA/%1").arg(year));
        db::Database y("Y", work->filePath(QString("DATA/%1").arg(year)));
        db::TableDef notes;
        notes.name = "Notes";
        notes.fields = {{"Mat", FieldType::Alpha, 10}, {"MA", FieldType::Number, 0}};
        y.createTable(notes);
        y.execSql("INSERT INTO Notes VALUES ('E1', :m)", {{"m", QString(year).toInt() - 2010}});
    }
    const QString base = QDir::toNativeSeparators(work->filePath("DATA"));
    const QString windowsStyle = QString(base).replace('/', '\\');
    db::Query q(school.get());
    q.setSql(QString("SELECT '2022' AS annee, N.MA FROM \"%1\\2022\\Notes.db\" N WHERE N.Mat = :mat\n"
                     "UNION ALL\n"
                     "SELECT '2023' AS annee, MA FROM \"%2/2023/NOTES.DB\" WHERE Mat = :Mat\n"
                     "ORDER BY 1")
                 .arg(windowsStyle, base));
    q.setParam("MAT", "E1");
    q.open();
    EXPECT_EQ(column(q, "annee"), QStringList({"2022", "2023"}));
    q.first();
    EXPECT_EQ(q.field("MA").asFloat(), 12);
    q.last();
    EXPECT_EQ(q.field("MA").asFloat(), 13);
}

TEST_F(DatabaseTest, AnotherFoldersTablesByTheirSchemaName)
{
    // A folder whose name would end a quoted name in SQL text.
    const QString odd = work->filePath("2023-2024 \"x");
    QDir().mkpath(odd);
    {
        db::Database y("Y", odd);
        db::TableDef notes;
        notes.name = "Notes";
        notes.fields = {{"Mat", FieldType::Alpha, 10}, {"MA", FieldType::Number, 0}};
        y.createTable(notes);
        y.execSql("INSERT INTO Notes VALUES ('E1', 11.5)");
    }
    const QString schema = school->folderSchema(odd);
    EXPECT_FALSE(schema.contains("2023"));
    EXPECT_EQ(school->folderSchema(odd), schema);
    EXPECT_EQ(school->scalar("SELECT MA FROM " + schema + ".\"Notes\" WHERE Mat=:m", {{"m", "E1"}})
                  .toDouble(),
              11.5);
    // The database's own folder is its main schema; a folder without a database is an error.
    EXPECT_EQ(school->folderSchema(work->filePath("DATA")), "main");
    QDir().mkpath(work->filePath("EMPTY"));
    EXPECT_THROW(school->folderSchema(work->filePath("EMPTY")), db::Error);
}

TEST_F(DatabaseTest, SqlTranslationOfFileNames)
{
    QDir(work->path()).mkpath("OLD");
    db::Database old("Old", work->filePath("OLD"));
    old.open(); // creates OLD/school.db
    const QString oldFolder = work->filePath("OLD");
    struct Case
    {
        QString sql;
        QString expected;
    };
    const Case cases[] = {
        {"SELECT * FROM \"eleves.db\" E", "SELECT * FROM \"eleves\" E"},
        {"DELETE FROM \"NOTE_LIG.DB\" WHERE Mat=:mat", "DELETE FROM \"NOTE_LIG\" WHERE Mat=:mat"},
        {"select a from Abs.DB, Avis.db", "select a from \"Abs\", \"Avis\""},
        {"SELECT 'x.db' AS t, E.Mat FROM Eleves E", "SELECT 'x.db' AS t, E.Mat FROM Eleves E"},
        {"SELECT * FROM \"" + oldFolder + "/Notes.db\"", "SELECT * FROM vk_folder1.\"Notes\""},
        {"SELECT * FROM \"" + work->filePath("DATA") + "/Notes.db\"",
         "SELECT * FROM \"Notes\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(school->translateSql(c.sql), c.expected) << c.sql.toStdString();
    EXPECT_THROW(school->translateSql("SELECT * FROM \"/nowhere/at/all/Notes.db\""), db::Error);
}

TEST_F(DatabaseTest, HooksAndRepointing)
{
    QStringList log;
    db::Database data("School", work->filePath("DATA"));
    data.beforeConnect = [&](db::Database &) { log << "before"; };
    data.afterConnect = [&](db::Database &d) {
        log << "after";
        // each failure of these statements is ignored, as the data module does
        try {
            d.execSql("ALTER TABLE Eleves ADD Niv SHORT");
        } catch (const db::Error &) {
            log << "ignored";
        }
    };
    data.beforeDisconnect = [&](db::Database &) { log << "disconnect"; };
    db::Table t(&data, "Eleves");
    t.open(); // opens the database
    EXPECT_TRUE(data.isOpen());
    QDir(work->path()).mkpath("2023");
    data.setFolder(work->filePath("2023"));
    EXPECT_FALSE(t.isActive()); // closed with its database
    EXPECT_EQ(log, QStringList({"before", "after", "ignored", "disconnect"}));
    data.open();
    EXPECT_TRUE(QFileInfo::exists(work->filePath("2023/school.db")));
    EXPECT_FALSE(data.tableExists("Eleves"));
    EXPECT_THROW(db::Database("Nowhere", work->filePath("missing")).open(), db::Error);
}

// Definitions are read once per schema version: every change, by this connection or
// another, rolled back or not, shows in the next definition.
TEST_F(DatabaseTest, DefinitionsFollowEveryChangeOfTheSchema)
{
    db::Database other("Other", work->filePath("DATA"));
    auto names = [&] {
        QStringList n;
        for (const db::FieldDef &f : school->tableDef("Eleves").fields)
            n << f.name;
        return n.join(',').toStdString();
    };
    const std::string base = "Mat,Nom,Niv,NumClass,Sex,Moy,DateEntree,Bourse,Pauvre";
    struct Step
    {
        const char *what;
        std::function<void()> change;
        std::string expected;
    };
    const Step steps[] = {
        {"nothing", [] {}, base},
        {"a column added", [&] { school->execSql("ALTER TABLE Eleves ADD Extra SHORT"); },
         base + ",Extra"},
        {"a column added, rolled back, then another", [&] {
             db::Transaction t(*school);
             school->execSql("ALTER TABLE Eleves ADD Gone SHORT");
             EXPECT_EQ(names(), base + ",Extra,Gone");
             t.rollback();
             // the schema version comes back to the one that had Gone
             school->execSql("ALTER TABLE Eleves ADD Other SHORT");
         }, base + ",Extra,Other"},
        {"changed by another connection", [&] {
             other.execSql("ALTER TABLE Eleves ADD FromOther SHORT");
         }, base + ",Extra,Other,FromOther"},
        {"made again", [&] {
             school->deleteTable("Eleves");
             school->execSql("CREATE TABLE Eleves (Code SHORT, Label ALPHA CHAR(10))");
         }, "Code,Label"},
    };
    for (const Step &s : steps) {
        s.change();
        EXPECT_EQ(names(), s.expected) << s.what;
    }
    db::Table t(school.get(), "Eleves");
    t.open();
    EXPECT_EQ(t.field("Label").size(), 10);
    school->deleteTable("Eleves");
    EXPECT_THROW(school->tableDef("Eleves"), db::Error);
}

TEST_F(DatabaseTest, AnExclusiveDatabaseShutsOtherConnectionsOut)
{
    addEleve("E1", "أحمد", 1, 1, "ذكر");
    db::Database mine("Mine", work->filePath("DATA"));
    mine.setExclusive(true);
    mine.execSql("UPDATE Eleves SET Niv = 2"); // the write lock stays with the connection
    db::Database other("Other", work->filePath("DATA"));
    sqlite3_busy_timeout(other.handle(), 20); // fail quickly instead of waiting 5 s
    EXPECT_THROW(other.scalar("SELECT count(*) FROM Eleves"), db::Error);
    EXPECT_EQ(mine.scalar("SELECT Niv FROM Eleves").toInt(), 2);
    mine.close(); // closing gives the lock back
    EXPECT_EQ(other.scalar("SELECT Niv FROM Eleves").toInt(), 2);

    // not exclusive: both read and write in turn
    db::Database shared("Shared", work->filePath("DATA"));
    shared.execSql("UPDATE Eleves SET Niv = 3");
    EXPECT_EQ(other.scalar("SELECT Niv FROM Eleves").toInt(), 3);
}

TEST_F(DatabaseTest, TheArabicCollation)
{
    struct Case
    {
        const char *a;
        const char *b;
        int sign;
    };
    const Case cases[] = {{"أحمد", "احمد", -1}, // equal letters, then by code point
                          {"إيمان", "ابراهيم", 1},
                          {"آمنة", "ابراهيم", 1},
                          {"فاطمة", "فاطمه", -1},
                          {"فاطمة", "فاطمى", -1},
                          {"مصطفى", "مصطفي", -1},
                          {"مصطفى", "مصطفيا", -1},
                          {"abc", "ABD", -1},
                          {"نعم", "نعم", 0}};
    for (const Case &c : cases) {
        const int r = school->scalar("SELECT CASE WHEN :a < :b COLLATE ARABIC THEN -1 "
                                     "WHEN :a = :b COLLATE ARABIC THEN 0 ELSE 1 END",
                                     {{"a", QString::fromUtf8(c.a)}, {"b", QString::fromUtf8(c.b)}})
                          .toInt();
        EXPECT_EQ(r, c.sign) << c.a << " " << c.b;
    }
}

} // namespace
} // namespace dbtest
