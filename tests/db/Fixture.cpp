/*
 * Gives each database test its own folder and a new School database holding an empty Eleves table,
 * which the helpers then fill and read back. SetUp goes from folder to database to table, each
 * step needing the one before, and TearDown lets go in reverse. Rows go in through SQL on the
 * database, while column reads them through whatever dataset the test hands it.
 */
#include "tests/db/Fixture.h"

#include <QDir>

namespace dbtest {

void DbTest::SetUp()
{
    work = std::make_unique<testsupport::WorkDir>();
    QDir(work->path()).mkpath("DATA");
    school = std::make_unique<db::Database>("School", work->filePath("DATA"));
    school->open();
    school->createTable(elevesDef());
}

void DbTest::TearDown()
{
    school.reset();
    work.reset();
}

db::TableDef DbTest::elevesDef()
{
    using db::FieldType;
    db::TableDef def;
    def.name = "Eleves";
    def.fields = {{"Mat", FieldType::Alpha, 10},     {"Nom", FieldType::Alpha, 30},
                  {"Niv", FieldType::Short, 0},      {"NumClass", FieldType::Short, 0},
                  {"Sex", FieldType::Alpha, 5},      {"Moy", FieldType::Number, 0},
                  {"DateEntree", FieldType::Date, 0}, {"Bourse", FieldType::Alpha, 5},
                  {"Pauvre", FieldType::Logical, 0}};
    db::IndexDef pk;
    pk.primary = true;
    pk.fields = {"Mat"};
    db::IndexDef byName;
    byName.name = "NomIdx";
    byName.fields = {"Nom"};
    db::IndexDef byMoy;
    byMoy.name = "MoyDesc";
    byMoy.fields = {"Moy"};
    byMoy.descending = true;
    def.indexes = {pk, byName, byMoy};
    return def;
}

void DbTest::addEleve(const QString &mat, const QString &nom, int niv, int numClass,
                      const QString &sex, const QVariant &moy, const QVariant &date,
                      const QVariant &bourse, const QVariant &pauvre)
{
    // Values are bound by name; an argument left at its default goes in as an invalid QVariant,
    // which makes an empty field and not 0.
    school->execSql("INSERT INTO Eleves (Mat, Nom, Niv, NumClass, Sex, Moy, DateEntree, Bourse,"
                    " Pauvre) VALUES (:mat, :nom, :niv, :nc, :sex, :moy, :dt, :bourse, :pauvre)",
                    {{"mat", mat}, {"nom", nom}, {"niv", niv}, {"nc", numClass}, {"sex", sex},
                     {"moy", moy}, {"dt", date}, {"bourse", bourse}, {"pauvre", pauvre}});
}

QStringList DbTest::column(db::Dataset &ds, const QString &field)
{
    QStringList values;
    // The cursor ends at eof, so a caller that needs a current row must move it again.
    for (ds.first(); !ds.eof(); ds.next())
        values << ds.field(field).asString();
    return values;
}

} // namespace dbtest
