#include "tests/db/Fixture.h"

#include "platform/db/StoreTogether.h"
#include "platform/db/Typing.h"

#include <QFileInfo>

namespace dbtest {
namespace {

class DatasetTest : public DbTest
{
protected:
    void addThree()
    {
        addEleve("E1", "أحمد", 1, 1, "ذكر");
        addEleve("E2", "بشير", 1, 2, "أنثى");
        addEleve("E3", "سليم", 2, 1, "ذكر");
    }
};

TEST_F(DatasetTest, EditOnAnEmptyDatasetAppends)
{
    db::Table t(school.get(), "Eleves");
    t.open();
    ASSERT_TRUE(t.isEmpty());
    t.edit();
    EXPECT_EQ(t.state(), db::State::Insert);
    t.field("Mat").setAsString("E1");
    t.post();
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(school->scalar("SELECT Mat FROM Eleves").toString(), "E1");
    // and on a row, edit edits it
    t.edit();
    EXPECT_EQ(t.state(), db::State::Edit);
    t.cancel();
}

// What the program puts in a row as it makes or reads it is its own; whatever is set after, by a
// box, a picker or a dialog the user set off, is the user's input. A row set aside and resumed
// keeps which part was whose; a post or cancel ends it.
TEST_F(DatasetTest, UserInputIsWhatDiffersFromWhatTheProgramPutInTheRow)
{
    addThree();
    db::Table t(school.get(), "Eleves");
    t.setIndexFieldNames("Mat");
    t.open();
    t.field("Nom").onChange = [&t](db::Field &) { t.field("Sex").setAsString("ذكر"); };
    {
        // «جديد»: the handler that makes the row gives it its number and level
        const db::HandlerRun newButton;
        t.insert();
        t.field("Mat").setAsString("E9");
        t.field("Niv").setValue(1);
    }
    EXPECT_TRUE(t.isModified());
    EXPECT_FALSE(db::hasUserInput(t)) << "the program's defaults counted as the user's";
    auto aside = t.setAsideEdit();
    EXPECT_FALSE(aside.modified);
    ASSERT_TRUE(t.resumeEdit(aside));
    EXPECT_EQ(t.state(), db::State::Insert);
    EXPECT_EQ(t.field("Mat").asString(), "E9");
    EXPECT_FALSE(db::hasUserInput(t));
    {
        // a picker's choice, with what its field's handler sets
        const db::HandlerRun picker;
        t.field("Nom").setAsString("كريم");
    }
    EXPECT_TRUE(db::hasUserInput(t));
    aside = t.setAsideEdit();
    EXPECT_FALSE(db::hasUserInput(t));
    EXPECT_TRUE(aside.modified);
    {
        // resumed inside a handler of the program's: still the user's, the defaults still not
        const db::HandlerRun activation;
        ASSERT_TRUE(t.resumeEdit(aside));
    }
    EXPECT_TRUE(db::hasUserInput(t));
    EXPECT_EQ(t.field("Sex").asString(), "ذكر");
    {
        // put back as the program had it: nothing of the user's
        const db::HandlerRun undo;
        t.field("Nom").clear();
        t.field("Sex").clear();
    }
    EXPECT_FALSE(db::hasUserInput(t));
    t.field("Nom").setAsString("كريم");
    t.post();
    EXPECT_FALSE(db::hasUserInput(t));

    // an edited row: the row as read is the program's, any change the user's
    t.edit();
    EXPECT_FALSE(db::hasUserInput(t));
    t.field("Moy").setValue(12);
    EXPECT_TRUE(db::hasUserInput(t));
    t.field("Moy").clear();
    EXPECT_FALSE(db::hasUserInput(t)) << "an empty field set empty again";
    t.cancel();
    EXPECT_FALSE(db::hasUserInput(t));

    // made outside any handler: the program's until a handler begins or the user types
    t.insert();
    t.field("Mat").setAsString("E10");
    EXPECT_FALSE(db::hasUserInput(t));
    {
        const db::HandlerRun picker;
        EXPECT_FALSE(db::hasUserInput(t));
        t.field("Nom").setAsString("سعاد");
    }
    EXPECT_TRUE(db::hasUserInput(t));
    t.cancel();
    t.insert();
    t.field("Mat").setAsString("E11");
    {
        const db::Typing typing;
        t.field("Nom").setAsString("سعاد");
    }
    EXPECT_TRUE(db::hasUserInput(t));
    t.cancel();
    {
        // typed inside the very handler that made the row: still the user's
        const db::HandlerRun newButton;
        t.insert();
        t.field("Mat").setAsString("E12");
        {
            const db::Typing typing;
            t.field("Nom").setAsString("سعاد");
        }
    }
    EXPECT_TRUE(db::hasUserInput(t));
    t.cancel();
    EXPECT_FALSE(db::hasUserInput(t));

    // a dialog's choice the handler that made the row tried to store, refused: the user's,
    // to be stored on leaving or told, not dropped as the program's defaults
    t.beforePost = [](db::Dataset &) { throw db::Error("مرفوض"); };
    {
        const db::HandlerRun okOfDialog;
        t.insert();
        t.field("Mat").setAsString("E13");
        t.field("Nom").setAsString("سعاد");
        EXPECT_THROW(t.post(), db::Error);
    }
    EXPECT_TRUE(db::hasUserInput(t));
    t.cancel();
    t.beforePost = nullptr;
    {
        // stored, the next row the handler makes is the program's again
        const db::HandlerRun newButton;
        t.insert();
        t.field("Mat").setAsString("E13");
        t.post();
        t.insert();
        t.field("Mat").setAsString("E14");
    }
    EXPECT_FALSE(db::hasUserInput(t));
    t.cancel();
}

// A pupil and a second row stored as one: when the second cannot be stored, neither is, and
// both are back in edit with what was in them; committed, both are stored. A store begun inside
// another is the outer one's to commit or undo.
TEST_F(DatasetTest, RowsStoredTogetherAreStoredWholeOrNotAtAll)
{
    addThree();
    db::Table pupils(school.get(), "Eleves");
    pupils.setIndexFieldNames("Mat");
    pupils.open();
    db::Table other(school.get(), "Eleves");
    other.setIndexFieldNames("Mat");
    other.open();
    bool refuse = true;
    other.beforePost = [&refuse](db::Dataset &) {
        if (refuse)
            throw db::Error("مرفوض");
    };
    const auto name = [this](const char *mat) {
        return school->scalar("SELECT coalesce(Nom, '') FROM Eleves WHERE Mat=:m", {{"m", mat}})
            .toString();
    };
    for (bool nested : {false, true}) {
        SCOPED_TRACE(nested);
        refuse = true;
        pupils.insert();
        pupils.field("Mat").setAsString("E9");
        pupils.field("Nom").setAsString("كريم");
        ASSERT_TRUE(other.locate("Mat", "E2"));
        other.edit();
        other.field("Nom").setAsString("بشرى");
        {
            db::StoreTogether outer;
            {
                db::StoreTogether together;
                together.add(pupils);
                together.add(other);
                pupils.post();
                EXPECT_THROW(other.post(), db::Error);
                if (!nested)
                    together.undo();
                else
                    together.commit(); // joins the outer: nothing stored yet
            }
            if (nested)
                outer.undo();
        }
        EXPECT_EQ(school->scalar("SELECT count(*) FROM Eleves WHERE Mat='E9'", {}).toInt(), 0);
        EXPECT_EQ(name("E2"), "بشير");
        EXPECT_EQ(pupils.state(), db::State::Insert);
        EXPECT_EQ(pupils.field("Nom").asString(), "كريم");
        EXPECT_EQ(pupils.recordCount(), 3) << "the row undone still shows as stored";
        EXPECT_EQ(other.state(), db::State::Edit);
        EXPECT_EQ(other.field("Nom").asString(), "بشرى");

        refuse = false;
        {
            db::StoreTogether together;
            together.add(pupils);
            together.add(other);
            pupils.post();
            other.post();
            together.commit();
        }
        EXPECT_EQ(name("E9"), "كريم");
        EXPECT_EQ(name("E2"), "بشرى");
        EXPECT_FALSE(pupils.isEditing());
        school->execSql("DELETE FROM Eleves WHERE Mat='E9'");
        school->execSql("UPDATE Eleves SET Nom='بشير' WHERE Mat='E2'");
        pupils.refresh();
        other.refresh();
    }
}

TEST_F(DatasetTest, LayoutIdChangesOnlyWhenTheFieldsAreBoundAgain)
{
    addThree();
    db::Table t(school.get(), "Eleves");
    EXPECT_EQ(t.layoutId(), 0u);
    t.open();
    const quint64 first = t.layoutId();
    EXPECT_NE(first, 0u);
    const int nom = t.fieldIndex("Nom");
    // re-reads over the same columns keep it
    t.refresh();
    t.setFilter("Niv=1");
    t.setFiltered(true);
    t.setIndexFieldNames("Nom");
    t.close();
    t.open();
    EXPECT_EQ(t.layoutId(), first);
    EXPECT_EQ(t.fieldIndex("Nom"), nom);
    // a field declared
    t.close();
    t.addCalculatedField("Label", db::FieldType::Alpha, 6);
    t.open();
    const quint64 second = t.layoutId();
    EXPECT_NE(second, first);
    // the table made again with a column before the others
    t.close();
    db::TableDef def = school->tableDef("Eleves");
    def.fields.prepend({"Extra", db::FieldType::Short});
    school->restructure(def);
    t.open();
    EXPECT_NE(t.layoutId(), second);
    EXPECT_NE(t.layoutId(), first);
    EXPECT_EQ(t.fieldIndex("Nom"), nom + 1);
    // never the id of another dataset's layout, over the same table or not
    db::Table u(school.get(), "Eleves");
    u.open();
    EXPECT_NE(u.layoutId(), t.layoutId());
    EXPECT_NE(u.layoutId(), first);
    EXPECT_NE(u.layoutId(), second);
}

// Names asked again and again, as literals or made anew (their text often where another
// name's lay), in any case and with blanks around.
TEST_F(DatasetTest, FieldsAreFoundHoweverTheirNameIsWritten)
{
    addThree();
    db::Table t(school.get(), "Eleves");
    t.open();
    const QStringList columns = {"Mat", "Nom",    "Niv",        "NumClass", "Sex",
                                 "Moy", "Bourse", "DateEntree", "Pauvre"};
    const auto findAll = [&](const char *when, bool ville) {
        for (int pass = 0; pass < 3; ++pass) {
            for (const QString &c : columns) {
                for (const QString &written : {c, c.toLower(), c.toUpper(), " " + c + " "}) {
                    const QString made(written.constData(), written.size());
                    for (const QString &name : {written, made}) {
                        const db::Field *f = t.findField(name);
                        ASSERT_NE(f, nullptr) << when << ' ' << qPrintable(name);
                        EXPECT_EQ(f->name(), c) << when << ' ' << qPrintable(name);
                        EXPECT_EQ(f->index(), t.fieldIndex(c)) << when;
                    }
                }
            }
            EXPECT_EQ(t.findField("Ville") != nullptr, ville) << when;
        }
    };
    findAll("open", false);
    // a field declared since, and a column that leaves the open layout
    t.close();
    t.addCalculatedField("Ville", db::FieldType::Alpha, 20);
    t.open();
    ASSERT_NE(t.findField("Ville"), nullptr);
    EXPECT_TRUE(t.findField("Ville")->isCalculated());
    findAll("with another field", true);
    t.close();
    t.field("Nom");
    school->execSql("ALTER TABLE Eleves RENAME COLUMN Nom TO Nom2");
    t.open();
    EXPECT_EQ(t.findField("Nom"), nullptr);
    EXPECT_EQ(t.findField("nom2")->name(), "Nom2");
}

TEST_F(DatasetTest, DeleteOnAnEmptyDatasetIsAnError)
{
    db::Table t(school.get(), "Eleves");
    t.open();
    EXPECT_THROW(t.remove(), db::Error);
    addThree();
    t.refresh();
    t.setFilter("Niv=9");
    t.setFiltered(true);
    EXPECT_THROW(t.remove(), db::Error);
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Eleves").toInt(), 3);
}

TEST_F(DatasetTest, NavigationAndCounts)
{
    addThree();
    db::Table t(school.get(), "Eleves");
    t.open();
    EXPECT_TRUE(t.bof());
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(t.recNo(), 1);
    t.next();
    t.next();
    EXPECT_EQ(t.recNo(), 3);
    EXPECT_FALSE(t.eof());
    t.next();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.field("Mat").asString(), "E3");
    t.prior();
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(t.field("Mat").asString(), "E2");
    t.last();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recNo(), t.recordCount());
    t.first();
    t.prior();
    EXPECT_TRUE(t.bof());
    t.setRecNo(2);
    EXPECT_EQ(t.field("Mat").asString(), "E2");
    t.moveBy(5);
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.field("Mat").asString(), "E3");
    t.close();
    EXPECT_THROW(t.next(), db::Error);
    EXPECT_TRUE(t.field("Mat").isNull());
}

TEST_F(DatasetTest, PostKeepsTheCursorAndDeleteMovesToTheNextRow)
{
    addThree();
    db::Table t(school.get(), "Eleves");
    t.open();
    t.locate("Mat", "E2");
    t.edit();
    t.field("Nom").setAsString("بشرى");
    t.post();
    EXPECT_EQ(t.field("Mat").asString(), "E2");
    EXPECT_EQ(t.state(), db::State::Browse);
    t.remove();
    EXPECT_EQ(t.field("Mat").asString(), "E3");
    EXPECT_FALSE(t.eof());
    t.remove();
    EXPECT_EQ(t.field("Mat").asString(), "E1");
    EXPECT_TRUE(t.eof());
    // the walk that deletes as it goes
    school->execSql("DELETE FROM Eleves");
    addThree();
    t.refresh();
    int removed = 0;
    for (t.first(); !t.eof() && removed < 10;) {
        t.remove();
        ++removed;
    }
    EXPECT_EQ(t.recordCount(), 0);
}

TEST_F(DatasetTest, HandlersAbortPostsAndEditsSilently)
{
    addThree();
    db::Table t(school.get(), "Eleves");
    t.open();
    t.beforePost = [](db::Dataset &ds) {
        if (ds.field("Niv").asInteger() > 5)
            db::abort();
    };
    t.edit();
    t.field("Niv").setAsInteger(7);
    EXPECT_THROW(t.post(), db::Abort);
    EXPECT_EQ(t.state(), db::State::Edit);
    t.cancel();
    EXPECT_EQ(school->scalar("SELECT max(Niv) FROM Eleves").toInt(), 2);
    t.beforeEdit = [](db::Dataset &) { db::abort(); };
    EXPECT_THROW(t.edit(), db::Abort);
    EXPECT_EQ(t.state(), db::State::Browse);
}

TEST_F(DatasetTest, EventsRunInOrderAndCanBeChained)
{
    addThree();
    db::Table t(school.get(), "Eleves");
    QStringList log;
    t.beforeOpen = [&](db::Dataset &) { log << "beforeOpen"; };
    t.afterOpen = [&](db::Dataset &) { log << "afterOpen"; };
    t.beforeInsert = [&](db::Dataset &) { log << "beforeInsert"; };
    t.onNewRecord = [&](db::Dataset &ds) {
        log << "onNewRecord";
        ds.field("Sex").setAsString("ذكر");
    };
    t.beforePost = [&](db::Dataset &) { log << "beforePost"; };
    t.afterPost = [&](db::Dataset &) { log << "afterPost"; };
    t.beforeDelete = [&](db::Dataset &) { log << "beforeDelete"; };
    t.afterDelete = [&](db::Dataset &) { log << "afterDelete"; };
    t.afterClose = [&](db::Dataset &) { log << "afterClose"; };
    t.open();
    // a handler hooked at run time that calls the one it replaces
    t.afterScroll = [&](db::Dataset &) { log << "scroll"; };
    auto previous = t.afterScroll;
    t.afterScroll = [&, previous](db::Dataset &ds) {
        log << "scroll2";
        previous(ds);
    };
    t.next();
    t.afterScroll = nullptr;
    t.append();
    EXPECT_EQ(t.field("Sex").asString(), "ذكر");
    t.field("Mat").setAsString("E4");
    t.post();
    t.remove();
    t.close();
    EXPECT_EQ(log, QStringList({"beforeOpen", "afterOpen", "scroll2", "scroll", "beforeInsert",
                                "onNewRecord", "beforePost", "afterPost", "beforeDelete",
                                "afterDelete", "afterClose"}));
}

TEST_F(DatasetTest, AnUntouchedInsertIsDroppedWhenTheCursorMoves)
{
    addThree();
    db::Table t(school.get(), "Eleves");
    t.onNewRecord = [](db::Dataset &ds) { ds.field("Niv").setAsInteger(1); };
    t.open();
    t.append();
    t.first();
    EXPECT_EQ(t.recordCount(), 3);
    // a touched one is posted
    t.append();
    t.field("Mat").setAsString("E4");
    t.first();
    EXPECT_EQ(t.recordCount(), 4);
    // an edit without an assignment is cancelled, without the post handlers
    int posts = 0;
    t.beforePost = [&](db::Dataset &) { ++posts; };
    t.edit();
    t.next();
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(t.state(), db::State::Browse);
    t.edit();
    t.field("Nom").setAsString("نبيل");
    t.next();
    EXPECT_EQ(posts, 1);
}

TEST_F(DatasetTest, DataSourcesAreToldOfMovesAndStates)
{
    addThree();
    db::Table t(school.get(), "Eleves");
    db::DataSource source(&t);
    int data = 0;
    int fieldChanges = 0;
    int states = 0;
    source.onDataChange = [&](db::DataSource &, db::Field *f) { f ? ++fieldChanges : ++data; };
    source.onStateChange = [&](db::DataSource &) { ++states; };
    t.open();
    EXPECT_EQ(states, 1);
    data = 0;
    t.next();
    EXPECT_EQ(data, 1);
    t.edit();
    t.field("Nom").setAsString("س");
    EXPECT_EQ(fieldChanges, 1);
    t.post();
    EXPECT_EQ(states, 3);
    data = 0;
    t.disableControls();
    for (t.first(); !t.eof(); t.next()) {
    }
    EXPECT_EQ(data, 0);
    t.enableControls();
    EXPECT_EQ(data, 1);
    EXPECT_TRUE(source.autoEdit());
}

TEST_F(DatasetTest, AutoIncrementAndReadOnlyTables)
{
    db::TableDef def;
    def.name = "PH";
    def.fields = {{"N", db::FieldType::AutoInc, 0}, {"Txt", db::FieldType::Alpha, 10}};
    db::IndexDef pk;
    pk.primary = true;
    pk.fields = {"N"};
    def.indexes = {pk};
    db::Table ph(school.get(), "PH");
    ph.createTable(def);
    ph.open();
    for (const char *txt : {"أ", "ب", "ج"}) {
        ph.append();
        ph.field("Txt").setAsString(txt);
        ph.post();
    }
    EXPECT_EQ(column(ph, "N"), QStringList({"1", "2", "3"}));
    EXPECT_THROW(ph.field("N").setAsInteger(9), db::Error);
    ph.close();
    ph.setReadOnly(true);
    ph.open();
    EXPECT_THROW(ph.edit(), db::Error);
    EXPECT_THROW(ph.remove(), db::Error);
}

TEST_F(DatasetTest, RefreshShowsWhatOthersWrote)
{
    addThree();
    db::Table a(school.get(), "Eleves");
    db::Table b(school.get(), "Eleves");
    a.open();
    b.open();
    b.locate("Mat", "E2");
    a.locate("Mat", "E2");
    a.edit();
    a.field("Nom").setAsString("بشرى");
    a.post();
    a.append();
    a.field("Mat").setAsString("E0");
    a.post();
    EXPECT_EQ(b.field("Nom").asString(), "بشير"); // rows in memory until re-read
    b.refresh();
    EXPECT_EQ(b.field("Mat").asString(), "E2"); // the same row, by key
    EXPECT_EQ(b.field("Nom").asString(), "بشرى");
    EXPECT_EQ(b.recordCount(), 4);
    b.emptyTable();
    EXPECT_EQ(b.recordCount(), 0);
    EXPECT_TRUE(b.eof());
}

TEST_F(DatasetTest, TablesWithoutADatabaseLiveInTheWorkingFolder)
{
    db::TableDef def;
    def.name = "IMP";
    def.fields = {{"DateImp", db::FieldType::Date, 0}};
    db::Table imp(nullptr, "IMP");
    if (imp.exists())
        imp.deleteTable();
    imp.createTable(def);
    imp.open();
    imp.edit(); // empty: appends
    imp.field("DateImp").setAsDateTime(QDateTime(QDate(2024, 5, 6), QTime(8, 30)));
    imp.post();
    EXPECT_EQ(imp.database(), nullptr);
    EXPECT_EQ(db::Database::work().scalar("SELECT DateImp FROM IMP").toString(),
              "2024-05-06 08:30:00");
    EXPECT_TRUE(QFileInfo::exists(work->filePath("work.db")));
    // a folder path as database name
    db::Database &install = db::Database::forFolder(work->filePath("drives/D"), "install.db");
    EXPECT_EQ(&install, &db::Database::forFolder(work->filePath("drives/D") + "/", "install.db"));
    db::Table protocol(&install, "Protocol");
    protocol.createTable(def);
    EXPECT_TRUE(QFileInfo::exists(work->filePath("drives/D/install.db")));
    imp.close();
    db::Database::work().close();
    install.close();
}

TEST_F(DatasetTest, CachedUpdatesNeverReachTheDatabase)
{
    addThree();
    db::Table t(school.get(), "Eleves");
    t.setCachedUpdates(true);
    t.open();
    t.edit();
    t.field("Nom").setAsString("مؤقت");
    t.post();
    t.append();
    t.field("Mat").setAsString("E9");
    t.post();
    t.locate("Mat", "E2");
    t.remove();
    EXPECT_EQ(column(t, "Mat"), QStringList({"E1", "E3", "E9"}));
    t.first();
    EXPECT_EQ(t.field("Nom").asString(), "مؤقت");
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Eleves").toInt(), 3);
    EXPECT_EQ(school->scalar("SELECT Nom FROM Eleves WHERE Mat='E1'").toString(), "أحمد");
}

} // namespace
} // namespace dbtest
