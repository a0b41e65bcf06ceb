/*
 * Checks the table layouts as plain data, then the databases built from them. The SchemaLayouts
 * tests read schema::layouts() and its lookups without opening a database. The SchemaTest fixture
 * creates and opens a new empty school before each test, and its tests compare that file with the
 * layouts, look at the seeded rows, and change the school before creating or seeding it again. The
 * last tests cover creation that fails and the tables that live in the work and install databases.
 */
#include "data/schema/Defaults.h"
#include "data/schema/Schema.h"

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "tests/support/WorkDir.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

using db::FieldType;

namespace {

// Table, field and index names are compared without regard to case, as SQLite does, so two names
// differing only in case count as duplicates.
QString lower(const QString &s)
{
    return s.toLower();
}

// Each test gets its own fixture object, and SetUp builds and seeds a whole school for it, so one
// test's updates and deleted tables do not reach the next.
class SchemaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = work.filePath(QStringLiteral("DATA"));
        schema::createEmptySchool(folder);
        school = std::make_unique<db::Database>(QStringLiteral("School"), folder);
        school->open();
    }

    // An SQL NULL comes back as a null QVariant, whose toInt() is 0. Where NULL and 0 mean
    // different things, a test has to check isNull() as well.
    QVariant value(const QString &sql, const QVariantMap &params = {})
    {
        return school->scalar(sql, params);
    }

    // The table name is put into the text because SQL cannot bind a name as a parameter.
    int count(const QString &table)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
    }

    // The whole schema as SQLite keeps it, for before/after comparisons.
    QStringList schemaText()
    {
        QStringList all;
        for (const QString &name : school->tableNames()) {
            const db::TableDef def = school->tableDef(name);
            QStringList parts{def.name};
            for (const db::FieldDef &f : def.fields)
                parts << f.name + ':' + db::declaredType(f.type, f.size);
            // An index reads like name=Niv;NumClass, with '-' added when it is descending, and a
            // field like name:type. A changed name, type, size, field order or direction therefore
            // changes the text.
            for (const db::IndexDef &i : def.indexes)
                parts << i.name + '=' + i.fields.join(';') + (i.descending ? "-" : "");
            all << parts.join(' ');
        }
        return all;
    }

    // Declared before school on purpose: members are destroyed in reverse order, so the database
    // object goes before the WorkDir that holds its file.
    testsupport::WorkDir work;
    QString folder;
    std::unique_ptr<db::Database> school;
};

} // namespace

TEST(SchemaLayouts, EveryLayoutIsWellFormed)
{
    QSet<QString> seen;
    for (const schema::Layout &layout : schema::layouts()) {
        const db::TableDef &def = layout.def;
        SCOPED_TRACE(def.name.toStdString());
        // The home is part of the key because the same table may be laid out in two homes, as
        // Qnl_Ligne is in Data and Work. Within one home a second layout would clash.
        const QString key = lower(def.name) + '@' + QString::number(int(layout.home));
        EXPECT_FALSE(seen.contains(key)) << "table defined twice in one home";
        seen.insert(key);
        ASSERT_FALSE(def.fields.isEmpty());

        QSet<QString> fields;
        for (const db::FieldDef &f : def.fields) {
            EXPECT_FALSE(fields.contains(lower(f.name)))
                << "duplicate field " << f.name.toStdString();
            fields.insert(lower(f.name));
            EXPECT_NE(f.type, FieldType::Unknown) << f.name.toStdString();
            // Only Alpha fields carry a size, from 1 to 255. A size on another type is a mistake
            // in the layout, so it must be 0.
            if (f.type == FieldType::Alpha)
                EXPECT_TRUE(f.size >= 1 && f.size <= 255) << f.name.toStdString();
            else
                EXPECT_EQ(f.size, 0) << f.name.toStdString();
        }

        // A table may go without a primary key, as Societe and Prefers do, but it cannot have two.
        int primaries = 0;
        QSet<QString> indexNames;
        for (const db::IndexDef &i : def.indexes) {
            primaries += i.primary ? 1 : 0;
            // Secondary indexes are looked up by name, so each needs a name that is unique in its
            // table; the primary key is found by its flag.
            if (!i.primary) {
                EXPECT_FALSE(i.name.isEmpty());
                EXPECT_FALSE(indexNames.contains(lower(i.name))) << i.name.toStdString();
                indexNames.insert(lower(i.name));
            }
            ASSERT_FALSE(i.fields.isEmpty());
            for (const QString &f : i.fields)
                EXPECT_TRUE(fields.contains(lower(f)))
                    << "index " << i.name.toStdString() << " names unknown field "
                    << f.toStdString();
        }
        EXPECT_LE(primaries, 1);
    }
}

TEST(SchemaLayouts, LookupIsCaseInsensitiveAndKnowsEachHome)
{
    ASSERT_NE(schema::table("eleves"), nullptr);
    // The lookup ignores case but returns the name as the layout spells it.
    EXPECT_EQ(schema::table("ELEVES")->name, QStringLiteral("Eleves"));
    EXPECT_EQ(schema::table("NOTE_LIG")->name, QStringLiteral("Note_Lig"));
    EXPECT_EQ(schema::table("NoSuchTable"), nullptr);
    EXPECT_EQ(schema::table(""), nullptr);
    // "eleve" is the monthly movement work table (the outside guidance table is not kept here).
    ASSERT_NE(schema::table("ELEVE"), nullptr);
    // The field Mois shows that the name led to the monthly movement table and not to Eleves,
    // which differs by one letter.
    EXPECT_NE(schema::table("ELEVE")->field("Mois"), nullptr);

    struct Case
    {
        const char *table;
        schema::Home home;
    };
    const Case cases[] = {
        {"Eleves", schema::Home::Data},     {"societe", schema::Home::Data},
        {"QUENIL", schema::Home::Data},     {"XTmp2", schema::Home::Data},
        {"imp", schema::Home::Work},        {"Qnl_Ligne", schema::Home::Work},
        {"Qnl_Pers", schema::Home::Work},   {"PH", schema::Home::Work},
        {"protocol", schema::Home::Install}, {"ELV", schema::Home::Install},
        {"ELV2", schema::Home::Install},
    };
    // Qnl_Ligne is laid out in two homes, and homeOf answers Work for it. Code that needs the Data
    // copy cannot find it through homeOf.
    for (const Case &c : cases)
        EXPECT_EQ(schema::homeOf(c.table), c.home) << c.table;
}

TEST(SchemaLayouts, ImportantFieldsHaveTheirTypesAndSizes)
{
    struct Case
    {
        const char *table;
        const char *field;
        FieldType type;
        int size;
    };
    const Case cases[] = {
        {"Eleves", "Mat", FieldType::Alpha, 7},
        {"Eleves", "n_secur", FieldType::Alpha, 40},
        {"Eleves", "Adresse", FieldType::Alpha, 250},
        {"Eleves", "Disponse", FieldType::Alpha, 10},
        {"Eleves", "Dtness", FieldType::Date, 0},
        {"Eleves", "Note5", FieldType::Number, 0},
        {"Eleves", "Groupe", FieldType::Short, 0},
        {"Eleves", "Ordre", FieldType::Long, 0},
        {"Eleves", "BEF", FieldType::Logical, 0},
        {"Eleves7", "n_secur", FieldType::Alpha, 40},
        {"Sorties", "NL", FieldType::AutoInc, 0},
        {"Sorties", "FoncFils", FieldType::Alpha, 60},
        {"Notes", "N_ObsConseillé2", FieldType::Short, 0},
        {"Notes", "M_Pass", FieldType::Number, 0},
        {"Notes", "Groupe", FieldType::Short, 0},
        {"Notes", "Nom", FieldType::Alpha, 20},
        {"Note_Lig", "Obs1", FieldType::Alpha, 40},
        {"Note_Lig", "Abs3C", FieldType::Alpha, 10},
        {"Note_Lig", "Dm2T3", FieldType::Number, 0},
        {"Note_Lig", "sex", FieldType::Alpha, 10},
        {"Classes", "A10g", FieldType::Long, 0},
        {"Classes", "Df", FieldType::Short, 0},
        {"Classes", "Chef", FieldType::Alpha, 7},
        {"Societe", "CemPasse", FieldType::Alpha, 128}, // a hash of the code
        {"Societe", "Ncct", FieldType::Alpha, 128},
        {"Societe", "Signature", FieldType::Graphic, 0},
        {"Societe", "Memo2", FieldType::Blob, 0},
        {"Prefers", "Consclass4emeT3", FieldType::Date, 0},
        {"Prefers", "H11", FieldType::Alpha, 20},
        {"personns", "Affect", FieldType::FmtMemo, 0},
        {"personns", "Affect2", FieldType::Alpha, 255},
        {"personns", "N_Cle", FieldType::Alpha, 2},
        {"Absences", "Num", FieldType::AutoInc, 0},
        {"Absences", "H09", FieldType::Logical, 0},
        {"Absences", "C11", FieldType::Alpha, 8},
        {"Abs", "C09", FieldType::Alpha, 8},
        {"Sante", "Sante", FieldType::Memo, 0},
        {"visas", "D5-2", FieldType::Date, 0},
        {"XTmp3", "M11", FieldType::Alpha, 40},
        {"QUENIL", "Obs10", FieldType::Alpha, 255},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        const db::TableDef *def = schema::table(c.table);
        // The pointer is used right below, so a missing table has to end the test here. The rows
        // after it are then not checked.
        ASSERT_NE(def, nullptr);
        const db::FieldDef *f = def->field(c.field);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->type, c.type);
        EXPECT_EQ(f->size, c.size);
    }

    // Whole layouts whose field count other code relies on (rebuilds, conversions).
    struct Count
    {
        const char *table;
        int fields;
    };
    // A field added to or removed from one of these tables has to be matched here and in the code
    // that relies on the count.
    const Count counts[] = {{"Classes", 62}, {"Prefers", 46}, {"Notes", 84}, {"Remuns", 33},
                            {"allocs", 83},  {"visas", 52},   {"Abs", 32},   {"Societe", 51}};
    for (const Count &c : counts)
        EXPECT_EQ(schema::table(c.table)->fields.size(), c.fields) << c.table;
}

TEST(SchemaLayouts, KeysAndIndexesAreThoseOfTheLayouts)
{
    // Joins the key's fields in their order and spelling, so a key with the same fields in another
    // order fails. A table without a primary key gives an empty string, which Societe and Prefers
    // are expected to have.
    auto key = [](const char *table) {
        const db::IndexDef *pk = schema::table(table)->primaryKey();
        return pk ? pk->fields.join(';') : QString();
    };
    EXPECT_EQ(key("Eleves"), "Mat");
    EXPECT_EQ(key("Note_Lig"), "Mat;Niv;NumClass;Order;Matiere");
    EXPECT_EQ(key("Classes"), "Niv;Numclass;Groupe");
    EXPECT_EQ(key("Affect"), "NumProf;Niv;NumClass;NumMat;Order;Groupe;N");
    EXPECT_EQ(key("Absences"), "Mat;Nature;Num");
    EXPECT_EQ(key("BEF"), "Mat;Order;Matiere");
    EXPECT_EQ(key("Societe"), QString());
    EXPECT_EQ(key("Prefers"), QString());

    const db::TableDef *notes = schema::table("Notes");
    EXPECT_EQ(notes->indexes.size(), 24); // the key and 23 secondary indexes
    // Index names are found in either case: smag and SMAG are the same index.
    ASSERT_NE(notes->index("smag"), nullptr);
    EXPECT_TRUE(notes->index("SMAG")->descending);
    EXPECT_FALSE(notes->index("NM")->descending);
    const db::TableDef *lines = schema::table("Note_Lig");
    EXPECT_EQ(lines->indexes.size(), 16);
    EXPECT_FALSE(lines->index("DX08")->caseInsensitive);
    EXPECT_TRUE(lines->index("DX07")->caseInsensitive);
    EXPECT_EQ(schema::table("Eleves")->indexes.size(), 14);
    EXPECT_TRUE(schema::table("Eleves7")->index("M7")->descending);
}

// A new grade line counts each term once and has no remark; its marks, its make-up
// coefficient and its averages stay empty until they are given.
TEST(SchemaLayouts, GradeLineDefaults)
{
    // The whole set is compared, so a default added to any other column of Note_Lig fails here
    // too. A table without defaults and an unknown table both give an empty set.
    const db::Defaults lines = schema::defaultsOf(QStringLiteral("note_lig"));
    db::Defaults want;
    for (int t = 1; t <= 3; ++t) {
        want.insert(QStringLiteral("Coof%1").arg(t), 1LL);
        want.insert(QStringLiteral("N_Obs%1").arg(t), 0LL);
    }
    EXPECT_EQ(lines, want);
    EXPECT_TRUE(schema::defaultsOf(QStringLiteral("Notes")).isEmpty());
    EXPECT_TRUE(schema::defaultsOf(QStringLiteral("NoSuchTable")).isEmpty());
}

// A line can be added by plain SQL or through db::Table, and both ways must end with the same
// defaults. One row is made each way, then both are read back alike.
TEST_F(SchemaTest, ANewGradeLineTakesItsDefaults)
{
    // Order is an SQL keyword, so the column name has to be quoted.
    school->execSql(QStringLiteral("INSERT INTO Note_Lig (Mat, Niv, NumClass, \"Order\", "
                                   "Matiere) VALUES ('25/0001', 1, 1, 1, 10)"));
    db::Table lines(school.get(), QStringLiteral("Note_Lig"));
    lines.open();
    lines.append();
    lines.field(QStringLiteral("Mat")).setAsString(QStringLiteral("25/0002"));
    // With Mat and Matiere these make up the primary key, so they are set before the row is
    // posted.
    for (const char *key : {"Niv", "NumClass", "Order"})
        lines.field(QString::fromLatin1(key)).setValue(1);
    lines.field(QStringLiteral("Matiere")).setValue(20);
    lines.post();
    for (const char *mat : {"25/0001", "25/0002"}) {
        SCOPED_TRACE(mat);
        const QVariantMap key{{QStringLiteral("m"), QString::fromLatin1(mat)}};
        const auto field = [&](const QString &name) {
            // The column name goes in as text and the key as a bound value. The column changes
            // from call to call, while the row stays that of the outer loop.
            return value(QStringLiteral("SELECT %1 FROM Note_Lig WHERE Mat = :m").arg(name), key);
        };
        for (int t = 1; t <= 3; ++t) {
            EXPECT_EQ(field(QStringLiteral("Coof%1").arg(t)).toInt(), 1);
            // Checked before the value, since a NULL would also read as 0 and hide a missing
            // default.
            EXPECT_FALSE(field(QStringLiteral("N_Obs%1").arg(t)).isNull());
            EXPECT_EQ(field(QStringLiteral("N_Obs%1").arg(t)).toInt(), 0);
            EXPECT_TRUE(field(QStringLiteral("A%1").arg(t)).isNull());
            EXPECT_TRUE(field(QStringLiteral("C%1").arg(t)).isNull());
        }
    }
}

// Compares the database with the layouts in both directions: every Data table must exist with the
// same fields, key and indexes, and tables of the other homes must be absent unless they also
// belong to Data.
TEST_F(SchemaTest, EmptySchoolHoldsEveryDataTableAsLaidOut)
{
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("school.db")));
    int tables = 0;
    for (const schema::Layout &layout : schema::layouts()) {
        const db::TableDef &want = layout.def;
        SCOPED_TRACE(want.name.toStdString());
        if (layout.home != schema::Home::Data) {
            // Qnl_Ligne has a copy in both homes.
            if (schema::homeOf(want.name) != schema::Home::Data
                && want.name != QStringLiteral("Qnl_Ligne")) {
                EXPECT_FALSE(school->tableExists(want.name));
            }
            continue;
        }
        ++tables;
        ASSERT_TRUE(school->tableExists(want.name));
        const db::TableDef got = school->tableDef(want.name);
        ASSERT_EQ(got.fields.size(), want.fields.size());
        // Fields are compared by position, so a column created in another place fails even if its
        // name and type are right.
        for (int i = 0; i < want.fields.size(); ++i) {
            EXPECT_EQ(got.fields.at(i).name, want.fields.at(i).name);
            EXPECT_EQ(got.fields.at(i).type, want.fields.at(i).type)
                << want.fields.at(i).name.toStdString();
            EXPECT_EQ(got.fields.at(i).size, want.fields.at(i).size)
                << want.fields.at(i).name.toStdString();
        }
        const db::IndexDef *wantKey = want.primaryKey();
        const db::IndexDef *gotKey = got.primaryKey();
        // Both must have a key or both must lack one; after this, testing wantKey is enough to use
        // gotKey as well.
        ASSERT_EQ(gotKey != nullptr, wantKey != nullptr);
        if (wantKey) {
            EXPECT_EQ(gotKey->fields, wantKey->fields);
        }
        for (const db::IndexDef &index : want.indexes) {
            if (index.primary)
                continue;
            const db::IndexDef *made = got.index(index.name);
            ASSERT_NE(made, nullptr) << index.name.toStdString();
            EXPECT_EQ(made->fields, index.fields);
            EXPECT_EQ(made->descending, index.descending) << index.name.toStdString();
        }
    }
    // Each expected table was found above, so equal counts mean that the database holds no table
    // beyond the layouts.
    EXPECT_EQ(school->tableNames().size(), tables);
}

TEST_F(SchemaTest, OneRowTablesHaveTheirFirstRow)
{
    EXPECT_EQ(count("Societe"), 1);
    // The first year is only bounded from below and not fixed to one value; what must hold exactly
    // is that Ann2 is the year after it.
    const int ann1 = value("SELECT Ann1 FROM Societe").toInt();
    EXPECT_GE(ann1, 2024);
    EXPECT_EQ(value("SELECT Ann2 FROM Societe").toInt(), ann1 + 1);
    EXPECT_EQ(value("SELECT T1 FROM Societe").toInt(), 0);
    EXPECT_EQ(count("Prefers"), 1);
    EXPECT_EQ(value("SELECT NoteElimMoyene FROM Prefers").toInt(), 0);
    EXPECT_EQ(value("SELECT Arond FROM Prefers").toInt(), 0);
    EXPECT_TRUE(value("SELECT DateEntree FROM Prefers").isNull());
    EXPECT_EQ(count("Divs"), 4);
}

// Checks the number of rows in the larger code tables and samples single rows, including accented
// and Arabic text that has to survive storage.
TEST_F(SchemaTest, CodeTablesHoldTheirRows)
{
    EXPECT_EQ(count("Matieres"), 15);
    struct Subject
    {
        int code;
        const char *name;
        int no;
        int order;
        int p6;
        const char *bef;
    };
    const Subject subjects[] = {
        {40, "اللغة العربية", 1, 1, 40, "نعم"},
        {20, "علوم الطبيعة و الحياة", 6, 1, 20, "نعم"},
        {30, "ع. الفيزيائية والتكنولوجية", 7, 1, 30, "نعم"},
        {110, "إعلام آلي", 8, 1, 110, "لا"},
        {41, "التربية الإسلامية", 9, 2, 0, "نعم"},
        {100, "التربية البدنية والرياضية", 14, 1, 100, "نعم"},
    };
    for (const Subject &s : subjects) {
        const QVariantMap p{{"m", s.code}};
        EXPECT_EQ(value("SELECT NomAr FROM Matieres WHERE NumMat = :m", p).toString(),
                  QString::fromUtf8(s.name));
        EXPECT_EQ(value("SELECT NO FROM Matieres WHERE NumMat = :m", p).toInt(), s.no);
        EXPECT_EQ(value("SELECT \"Order\" FROM Matieres WHERE NumMat = :m", p).toInt(), s.order);
        EXPECT_EQ(value("SELECT P6 FROM Matieres WHERE NumMat = :m", p).toInt(), s.p6);
        EXPECT_EQ(value("SELECT Bef FROM Matieres WHERE NumMat = :m", p).toString(),
                  QString::fromUtf8(s.bef));
    }
    EXPECT_EQ(value("SELECT Coof4 FROM Matieres WHERE NumMat = 50").toInt(), 3);
    // No coefficient is kept as NULL and not as 0, and toInt() could not tell the two apart.
    EXPECT_TRUE(value("SELECT Coof4 FROM Matieres WHERE NumMat = 10").isNull());
    EXPECT_TRUE(value("SELECT NomAr FROM Matieres WHERE NumMat = 0").isNull());

    EXPECT_EQ(count("Titres"), 7);
    EXPECT_EQ(value("SELECT Label FROM Titres WHERE Num = 7").toString(),
              QString::fromUtf8("تهنئة بامتياز"));
    EXPECT_DOUBLE_EQ(value("SELECT Au FROM Titres WHERE Num = 4").toDouble(), 13.49);
    EXPECT_EQ(value("SELECT NumObs FROM Titres WHERE Num = 5").toInt(), 21);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Titres WHERE Niv = 0").toInt(), 7);

    EXPECT_EQ(count("Wilayas"), 48);
    EXPECT_EQ(value("SELECT Label FROM Wilayas WHERE Code = 19").toString(),
              QString::fromUtf8("سطيف"));
    // The last of the 48 codes. The results sheet test expects the same name from
    // provinceName(48), so the two lists have to agree.
    EXPECT_EQ(value("SELECT Label FROM Wilayas WHERE Code = 48").toString(),
              QString::fromUtf8("غيليزان"));

    EXPECT_EQ(count("CoofOrio"), 7);
    EXPECT_EQ(value("SELECT Coof_L FROM CoofOrio WHERE NumMat = 40").toInt(), 5);
    EXPECT_EQ(value("SELECT Coof_S FROM CoofOrio WHERE NumMat = 40").toInt(), 2);
    EXPECT_TRUE(value("SELECT Coof_S FROM CoofOrio WHERE NumMat = 70").isNull());

    EXPECT_EQ(value("SELECT Label FROM Decision WHERE Num = 2").toString(),
              QString::fromUtf8("يعيد السنة"));
    EXPECT_EQ(value("SELECT Label FROM Oriont WHERE Num = 12").toString(),
              QString::fromUtf8("جذع مشترك علوم و تكنولوجيا"));
    EXPECT_EQ(value("SELECT Label FROM status WHERE Num = 2").toString(),
              QString::fromUtf8("نصف داخلي"));
    EXPECT_EQ(value("SELECT Label FROM Observat WHERE Num = 101").toString(),
              QString::fromUtf8("معفي(ة)"));
    // Row 0 of the code tables exists and stays empty.
    for (const char *table : {"Observat", "Oriont", "Decision", "Lycees"})
        EXPECT_TRUE(value(QStringLiteral("SELECT Label FROM %1 WHERE Num = 0").arg(table))
                        .isNull())
            << table;
    EXPECT_EQ(count("Eleves"), 0);
    EXPECT_EQ(count("personns"), 0);
}

// Creating and seeding must be safe to repeat on a school in use: the schema text stays equal, the
// changed name is kept, and Societe does not get a second row.
TEST_F(SchemaTest, CreatingAndSeedingAgainChangesNothing)
{
    const QStringList before = schemaText();
    school->execSql("UPDATE Societe SET Nom = 'X'");
    // Removes codes 41 to 48, which leaves 40 rows. Seeding that filled gaps row by row would
    // bring the count back to 48.
    school->execSql("DELETE FROM Wilayas WHERE Code > 40");
    schema::createTables(*school, schema::Home::Data);
    schema::seed(*school);
    EXPECT_EQ(schemaText(), before);
    EXPECT_EQ(count("Societe"), 1);
    EXPECT_EQ(value("SELECT Nom FROM Societe").toString(), "X");
    EXPECT_EQ(count("Wilayas"), 40); // a table that holds rows is not refilled
    EXPECT_EQ(count("Titres"), 7);
}

// createTables adds what is missing and does not alter what is there. Eleves, remade with one
// column, keeps that single column, while the deleted Notes comes back with its full layout.
TEST_F(SchemaTest, ExistingTablesAreLeftAsTheyAre)
{
    school->deleteTable("Eleves");
    school->deleteTable("Notes");
    school->execSql("CREATE TABLE Eleves (Mat ALPHA CHAR(7))");
    schema::createTables(*school, schema::Home::Data);
    EXPECT_EQ(school->tableDef("Eleves").fields.size(), 1);
    EXPECT_EQ(school->tableDef("Notes").fields.size(), schema::table("Notes")->fields.size());
}

TEST_F(SchemaTest, AFolderThatHoldsASchoolIsRefused)
{
    // The name is a marker: reading it back at the end proves that the refused call did not
    // replace the data.
    school->execSql("UPDATE Societe SET Nom = 'old'");
    // Closed so that the call meets a school on disk that this connection does not hold open.
    school->close();
    EXPECT_THROW(schema::createEmptySchool(folder), db::Error);
    school->open();
    EXPECT_EQ(value("SELECT Nom FROM Societe").toString(), "old");
}

// Uses no fixture, because it needs a folder in which no school has been created. Both cases must
// throw, the first after the folder exists and the second because it cannot be made.
TEST(SchemaEmptySchool, AFailureLeavesNoDatabaseBehind)
{
    testsupport::WorkDir work;
    const QString folder = work.filePath("DATA");
    // SQLite cannot write its journal there, so the first table fails.
    QDir().mkpath(folder + "/school.db-journal");
    EXPECT_THROW(schema::createEmptySchool(folder), db::Error);
    // A file left behind would count as a school, and the next attempt in this folder would be
    // refused.
    EXPECT_FALSE(QFile::exists(folder + "/school.db"));

    // A file where the folder should be.
    work.writeFile("FILE", "x");
    EXPECT_THROW(schema::createEmptySchool(work.filePath("FILE")), db::Error);
}

// Each home is created in a database file of its own, and the full list of names is compared, so a
// table that lands in the wrong home fails.
TEST(SchemaHomes, WorkAndInstallTablesGoToTheirOwnFiles)
{
    testsupport::WorkDir work;
    db::Database workDb(QStringLiteral("Work"), work.path(), QStringLiteral("work.db"));
    schema::createTables(workDb, schema::Home::Work);
    QStringList names = workDb.tableNames();
    // Sorted without regard to case, so that the comparison does not depend on the order in which
    // tableNames() lists them.
    names.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, QStringList({"IMP", "PH", "Qnl_Ligne", "Qnl_Pers", "StatIjaza"}));

    // SQLite creates a missing database file but not a missing folder, so the folder has to come
    // first.
    QDir().mkpath(work.filePath("VESKAN"));
    db::Database install(QStringLiteral("Install"), work.filePath("VESKAN"),
                         QStringLiteral("install.db"));
    schema::createTables(install, schema::Home::Install);
    names = install.tableNames();
    names.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, QStringList({"ELV", "ELV2", "Protocol"}));
    EXPECT_NE(install.tableDef("ELV2").field("adresse"), nullptr);
}
