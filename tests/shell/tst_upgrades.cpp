#include "platform/db/Defaults.h"
#include "ShellTest.h"

#include "data/schema/Defaults.h"
#include "data/schema/Schema.h"

namespace {

// Recreates a table as an older version made it: without the given fields (and the indexes
// on them), and with the given text sizes.
void makeOld(db::Database &database, const QString &table, const QStringList &without,
             const QList<std::pair<QString, int>> &sizes = {})
{
    db::TableDef def = *schema::table(table);
    QList<db::FieldDef> fields;
    for (db::FieldDef f : def.fields) {
        if (without.contains(f.name, Qt::CaseInsensitive))
            continue;
        for (const auto &[name, size] : sizes) {
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                f.size = size;
        }
        fields << f;
    }
    def.fields = fields;
    QList<db::IndexDef> indexes;
    for (const db::IndexDef &index : def.indexes) {
        bool keep = true;
        for (const QString &f : index.fields)
            keep = keep && !without.contains(f, Qt::CaseInsensitive);
        if (keep)
            indexes << index;
    }
    def.indexes = indexes;
    database.deleteTable(table);
    database.createTable(def);
}

// The columns of the tables an upgrade touches: name, type and size.
QStringList layout(db::Database &database)
{
    QStringList out;
    for (const char *table : {"Abs", "Absences", "Prefers", "Note_Lig", "Notes", "Societe",
                              "personns"}) {
        for (const db::FieldDef &f : database.tableDef(QString::fromUtf8(table)).fields) {
            out << QStringLiteral("%1.%2:%3:%4")
                       .arg(QString::fromUtf8(table), f.name.toUpper())
                       .arg(int(f.type))
                       .arg(f.size);
        }
    }
    return out;
}

bool hasColumn(db::Database &database, const char *table, const char *field)
{
    return database.tableDef(QString::fromUtf8(table)).field(QString::fromUtf8(field));
}

const QStringList hourColumns = {QStringLiteral("H09"), QStringLiteral("H10"),
                                 QStringLiteral("H11"), QStringLiteral("C09"),
                                 QStringLiteral("C10"), QStringLiteral("C11")};

using UpgradeTest = ShellTest;

TEST_F(UpgradeTest, OldFolderGetsItsColumnsOnceAndCodesStayValid)
{
    db::Database &db = school->database();
    makeOld(db, QStringLiteral("Abs"), hourColumns);
    // Absences also without what the long-absence rule replaced.
    makeOld(db, QStringLiteral("Absences"),
            hourColumns + QStringList{QStringLiteral("JustifAv"), QStringLiteral("DicisionAv")});
    makeOld(db, QStringLiteral("Prefers"),
            {QStringLiteral("H09"), QStringLiteral("H10"), QStringLiteral("H11")});
    makeOld(db, QStringLiteral("Note_Lig"), {QStringLiteral("Groupe")});
    makeOld(db, QStringLiteral("Notes"), {QStringLiteral("Groupe")});
    // The school record as an older version kept it: codes in clear, ten characters.
    makeOld(db, QStringLiteral("Societe"), {},
            {{QStringLiteral("CemPasse"), 10}, {QStringLiteral("RgfPasse"), 10},
             {QStringLiteral("PasseNote"), 10}, {QStringLiteral("Ncct"), 20}});
    db.execSql(QStringLiteral("insert into Societe (Nom, Ann1, Ann2, CemPasse, RgfPasse) "
                              "values (:n, 2024, 2025, '1234', '5678')"),
               {{"n", QStringLiteral("متوسطة")}});
    makeOld(db, QStringLiteral("personns"), {}, {{QStringLiteral("Passe"), 10}});
    school->addStaff({{"Passe", QStringLiteral("77")}});
    ASSERT_FALSE(hasColumn(db, "Abs", "C11"));

    ASSERT_EQ(login(0, QStringLiteral("1234")), ui::ModalResult::Ok);
    for (const QString &c : hourColumns) {
        EXPECT_TRUE(hasColumn(db, "Abs", c.toUtf8().constData())) << c.toStdString();
        EXPECT_TRUE(hasColumn(db, "Absences", c.toUtf8().constData())) << c.toStdString();
    }
    for (const char *c : {"H09", "H10", "H11"})
        EXPECT_TRUE(hasColumn(db, "Prefers", c)) << c;
    EXPECT_TRUE(hasColumn(db, "Note_Lig", "GROUPE"));
    EXPECT_TRUE(hasColumn(db, "Notes", "GROUPE"));
    // Each added column has the type and size a new folder has.
    const std::pair<const char *, const char *> added[] = {
        {"Abs", "H09"},     {"Abs", "C11"},          {"Absences", "H11"}, {"Absences", "C09"},
        {"Prefers", "H10"}, {"Note_Lig", "Groupe"}, {"Notes", "Groupe"},
        {"Absences", "JustifAv"}, {"Absences", "DicisionAv"}};
    for (const auto &[table, field] : added) {
        SCOPED_TRACE(std::string(table) + "." + field);
        const db::FieldDef *now =
            db.tableDef(QString::fromUtf8(table)).field(QString::fromUtf8(field));
        const db::FieldDef *fresh =
            schema::table(QString::fromUtf8(table))->field(QString::fromUtf8(field));
        ASSERT_NE(now, nullptr);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(now->type, fresh->type);
        EXPECT_EQ(now->size, fresh->size);
    }
    EXPECT_TRUE(Data1->Prefers.isActive());
    EXPECT_NE(Data1->Prefers.findField(QStringLiteral("H10")), nullptr);

    // The plain code of the login was replaced by its hash; the rows stayed.
    EXPECT_EQ(db.tableDef(QStringLiteral("Societe")).field(QStringLiteral("CemPasse"))->size,
              accesscode::storedSize);
    const QString stored =
        school->value(QStringLiteral("Societe"), QStringLiteral("CemPasse")).toString();
    EXPECT_TRUE(accesscode::isHash(stored));
    EXPECT_EQ(accesscode::check(stored, QStringLiteral("1234")), accesscode::Match::Yes);
    EXPECT_EQ(main->Societe.field(QStringLiteral("CemPasse")).asString(), stored);
    EXPECT_EQ(school->value(QStringLiteral("Societe"), QStringLiteral("RgfPasse")),
              QStringLiteral("5678")); // not used yet: still plain, and still valid
    EXPECT_EQ(school->value(QStringLiteral("personns"), QStringLiteral("Passe"),
                            {{"Nature", 1}, {"Mat", 101}}),
              QStringLiteral("77"));
    EXPECT_EQ(db.tableDef(QStringLiteral("personns")).field(QStringLiteral("Passe"))->size,
              accesscode::storedSize);

    // A second start changes nothing, and the plain code of the other module still works.
    const QStringList before = layout(db);
    closeProgram();
    ASSERT_EQ(login(1, QStringLiteral("5678")), ui::ModalResult::Ok);
    EXPECT_EQ(layout(db), before);
    EXPECT_TRUE(accesscode::isHash(
        school->value(QStringLiteral("Societe"), QStringLiteral("RgfPasse")).toString()));
    closeProgram();
    ASSERT_EQ(login(0, QStringLiteral("1234")), ui::ModalResult::Ok);
    EXPECT_EQ(layout(db), before);
    EXPECT_EQ(school->count(QStringLiteral("Societe")), 1);
}

// An older folder's grade lines get their defaults at the next start: the rows, their values
// and a column the layouts do not know stay; the next start changes nothing.
TEST_F(UpgradeTest, OldGradeLinesGetTheirDefaults)
{
    db::Database &db = school->database();
    db::TableDef old = *schema::table(QStringLiteral("Note_Lig"));
    old.fields << db::FieldDef{QStringLiteral("Extra"), db::FieldType::Alpha, 10};
    db.deleteTable(old.name);
    db.createTable(old); // as older folders have it: no defaults
    const QString mat = school->addPupil();
    db.execSql(QStringLiteral("INSERT INTO Note_Lig (Mat, Niv, NumClass, \"Order\", Matiere, "
                              "A1, Coof2, Extra) VALUES (:m, 1, 1, 1, 10, 12.5, 4, 'kept')"),
               {{"m", mat}});
    ASSERT_TRUE(db::tableDefaults(db, old.name).isEmpty());

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        const db::TableDef now = db.tableDef(old.name);
        const db::Defaults defaults = db::tableDefaults(db, old.name);
        EXPECT_EQ(defaults.size(), 6);
        EXPECT_EQ(defaults.value(QStringLiteral("Coof1")).toInt(), 1);
        EXPECT_EQ(defaults.value(QStringLiteral("N_Obs3")).toInt(), 0);
        EXPECT_TRUE(now.field(QStringLiteral("Extra")));
        EXPECT_TRUE(now.index(QStringLiteral("Mm2")));
        EXPECT_EQ(school->count(QStringLiteral("Note_Lig")), 1);
        const QVariantMap key{{"Mat", mat}};
        EXPECT_EQ(school->value(QStringLiteral("Note_Lig"), QStringLiteral("A1"), key), 12.5);
        EXPECT_EQ(school->value(QStringLiteral("Note_Lig"), QStringLiteral("Coof2"), key).toInt(),
                  4);
        EXPECT_TRUE(school->value(QStringLiteral("Note_Lig"), QStringLiteral("Coof1"), key)
                        .isNull());
        EXPECT_EQ(db.scalar(QStringLiteral("select Extra from Note_Lig where Mat = :m"),
                            {{"m", mat}}),
                  QStringLiteral("kept"));
        closeProgram();
    }
}

TEST_F(UpgradeTest, GroupsStopAtTheirFirstFailure)
{
    db::Database &db = school->database();
    // Note_Lig already has GROUPE, Notes not: Q4 fails, so Q5 never runs.
    makeOld(db, QStringLiteral("Notes"), {QStringLiteral("Groupe")});
    // Abs lacks only C11: the other statements fail on their own, E14 adds it.
    makeOld(db, QStringLiteral("Abs"), {QStringLiteral("C11")});
    // Prefers has H09 but lacks H10 and H11: Q1 fails, Q2 and Q3 are skipped.
    makeOld(db, QStringLiteral("Prefers"), {QStringLiteral("H10"), QStringLiteral("H11")});

    ASSERT_EQ(login(), ui::ModalResult::Ok);
    EXPECT_FALSE(hasColumn(db, "Notes", "GROUPE"));
    EXPECT_TRUE(hasColumn(db, "Abs", "C11"));
    EXPECT_FALSE(hasColumn(db, "Prefers", "H10"));
    EXPECT_FALSE(hasColumn(db, "Prefers", "H11"));
}

// The database layer's log lines of a run, SQLite's failures among them.
QStringList dbLog;

void keepDbLog(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category) == "veskan.db")
        dbLog << message;
}

TEST_F(UpgradeTest, AStartLogsOnlyRealFailures)
{
    // A folder whose layout is current: no upgrade runs, nothing is logged, start after start.
    dbLog.clear();
    QtMessageHandler previous = qInstallMessageHandler(keepDbLog);
    const int first = login();
    closeProgram();
    const int second = login();
    qInstallMessageHandler(previous);
    ASSERT_EQ(first, ui::ModalResult::Ok);
    ASSERT_EQ(second, ui::ModalResult::Ok);
    EXPECT_EQ(dbLog, QStringList());
    closeProgram();

    // A table the upgrade cannot change is a real failure: logged, and the start goes on.
    school->database().deleteTable(QStringLiteral("XTmp"));
    dbLog.clear();
    previous = qInstallMessageHandler(keepDbLog);
    const int third = login();
    qInstallMessageHandler(previous);
    ASSERT_EQ(third, ui::ModalResult::Ok);
    ASSERT_EQ(dbLog.size(), 1) << qPrintable(dbLog.join('\n'));
    EXPECT_TRUE(dbLog.at(0).contains(QStringLiteral("no such table"))) << qPrintable(dbLog.at(0));
}

// What the file of a database records of its writes: SQLite's change counter (raised by every
// committed write) and the layout's version (raised by every change of a table's layout).
std::pair<quint32, qint64> writesOf(db::Database &database, const QString &dataFolder)
{
    QFile file(dataFolder + QStringLiteral("/school.db"));
    if (!file.open(QIODevice::ReadOnly))
        return {0, -1};
    const QByteArray header = file.read(28);
    if (header.size() < 28)
        return {0, -1};
    const auto byte = [&header](int i) { return quint32(quint8(header.at(i))); };
    const quint32 counter = byte(24) << 24 | byte(25) << 16 | byte(26) << 8 | byte(27);
    return {counter, database.scalar(QStringLiteral("PRAGMA schema_version")).toLongLong()};
}

// A folder whose layout is current: the upgrades find nothing to do, and write nothing; a
// start after start keeps every table's layout as it was.
TEST_F(UpgradeTest, AnUpToDateFolderIsNeitherUpgradedNorWritten)
{
    db::Database &db = school->database();
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    const auto before = writesOf(db, school->dataFolder());
    ASSERT_GT(before.first, 0u);
    const QStringList columns = layout(db);

    main->upgradeGradeTables();
    main->upgradeAbsenceTables();
    main->upgradeSettingsTable();
    main->widenAccessCodes();
    EXPECT_EQ(schema::giveDefaults(Data1->Data), QStringList());
    EXPECT_EQ(writesOf(db, school->dataFolder()), before);

    closeProgram();
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    EXPECT_EQ(writesOf(db, school->dataFolder()).second, before.second);
    EXPECT_EQ(layout(db), columns);
}

TEST_F(UpgradeTest, OpendataRecreatesAnUnreadableAssignmentTable)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    school->addStaff();
    Data1->Data.close();
    school->database().deleteTable(QStringLiteral("Affect"));
    Data1->Data.open();
    main->Opendata();
    EXPECT_TRUE(Data1->affects.isActive());
    EXPECT_TRUE(school->database().tableExists(QStringLiteral("Affect")));
    EXPECT_TRUE(Data1->BEF.isActive());
    EXPECT_EQ(Data1->IMP.field(QStringLiteral("DateImp")).asDate(), QDate::currentDate());
}

TEST_F(UpgradeTest, OpendataOnABusyDatabaseDeletesNoAssignment)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    for (int numClass : {1, 2}) {
        school->insert(QStringLiteral("Affect"),
                       {{"NumProf", 101}, {"Niv", 1}, {"NumClass", numClass}, {"NumMat", 10},
                        {"Order", 1}, {"Groupe", 0}});
    }
    school->insert(QStringLiteral("Affect2"),
                   {{"NumMat", 10}, {"Order", 1}, {"Niv", 1}, {"NumClass", 1}, {"Groupe", 0}});
    Data1->Data.close();
    Data1->Data.open();
    // Another workstation starts writing just as the assignments are opened.
    std::unique_ptr<WriteLock> lock;
    const QString folder = school->dataFolder();
    Data1->affects.beforeOpen = [&lock, folder](db::Dataset &) {
        if (!lock)
            lock = std::make_unique<WriteLock>(folder);
    };
    EXPECT_THROW(main->Opendata(), db::Error);
    ASSERT_TRUE(lock && lock->held());
    lock.reset();
    Data1->affects.beforeOpen = nullptr;
    EXPECT_EQ(school->count(QStringLiteral("Affect")), 2);
    EXPECT_EQ(school->count(QStringLiteral("Affect2")), 1);
    // Once the other workstation is done, the same opening completes with every row.
    main->Opendata();
    EXPECT_EQ(Data1->affects.isActive(), true);
    EXPECT_EQ(school->count(QStringLiteral("Affect")), 2);
}

} // namespace
