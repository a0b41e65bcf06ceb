/*
 * Gives each report test a fresh school database in its own working folder and fills it with rows.
 * SetUp creates three empty tables, the add methods insert through bound SQL parameters, and
 * table() opens a separate cursor on the same database. Those cursors take a raw pointer to the
 * database, so they must be gone before TearDown drops it; as locals of a test body they are.
 */
#include "tests/report/Fixture.h"

#include <QDir>

namespace reporttest {

void ReportTest::SetUp()
{
    using db::FieldType;
    // The folder and its DATA directory come first, because the database is opened on that path.
    work = std::make_unique<testsupport::WorkDir>();
    QDir(work->path()).mkpath("DATA");
    school = std::make_unique<db::Database>("School", work->filePath("DATA"));
    school->open();

    db::TableDef levels{"Levels", {{"Niv", FieldType::Short}, {"Label", FieldType::Alpha, 30}},
                        {}};
    db::TableDef classes{"Classes",
                         {{"Niv", FieldType::Short},
                          {"NumClass", FieldType::Short},
                          {"Class", FieldType::Alpha, 10}},
                         {}};
    db::TableDef pupils{"Pupils",
                        {{"Mat", FieldType::Alpha, 10},
                         {"Nom", FieldType::Alpha, 30},
                         {"Niv", FieldType::Short},
                         {"NumClass", FieldType::Short},
                         {"MA", FieldType::Number},
                         {"DateNess", FieldType::Date},
                         {"Photo", FieldType::Graphic}},
                        {}};
    school->createTable(levels);
    school->createTable(classes);
    school->createTable(pupils);
}

void ReportTest::TearDown()
{
    // The reverse of SetUp: the database lives inside the folder, so it is let go before the
    // folder is.
    school.reset();
    work.reset();
}

void ReportTest::addLevel(int niv, const QString &label)
{
    school->execSql("INSERT INTO Levels (Niv, Label) VALUES (:niv, :label)",
                    {{"niv", niv}, {"label", label}});
}

void ReportTest::addClass(int niv, int numClass, const QString &name)
{
    school->execSql("INSERT INTO Classes (Niv, NumClass, Class) VALUES (:niv, :nc, :name)",
                    {{"niv", niv}, {"nc", numClass}, {"name", name}});
}

void ReportTest::addPupil(const QString &mat, const QString &nom, int niv, int numClass,
                          const QVariant &ma, const QByteArray &photo)
{
    // The birth date follows from a hash of mat, 0 to 699 days after 2012-01-01, so it falls no
    // later than 2013-11-30. An empty photo is stored as null, and so is a mark left at its
    // default.
    school->execSql("INSERT INTO Pupils (Mat, Nom, Niv, NumClass, MA, DateNess, Photo)"
                    " VALUES (:mat, :nom, :niv, :nc, :ma, :born, :photo)",
                    {{"mat", mat},
                     {"nom", nom},
                     {"niv", niv},
                     {"nc", numClass},
                     {"ma", ma},
                     {"born", QDate(2012, 1, 1).addDays(qHash(mat) % 700).toString("yyyy-MM-dd")},
                     {"photo", photo.isEmpty() ? QVariant() : QVariant(photo)}});
}

void ReportTest::addPupils(int n, int classes)
{
    auto transaction = school->transaction();
    for (int c = 1; c <= classes; ++c)
        addClass(1, c, QStringLiteral("1.م.%1").arg(c));
    for (int i = 1; i <= n; ++i) {
        // Integer division cuts the pupils into consecutive blocks. With n = 9 and 3 classes,
        // pupil 3 gives 6 / 9 + 1 = 1, pupil 4 gives 9 / 9 + 1 = 2 and pupil 9 gives 24 / 9 + 1 =
        // 3.
        const int numClass = (i - 1) * classes / n + 1;
        addPupil(QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')),
                 QStringLiteral("تلميذ %1").arg(i), 1, numClass, 10 + i % 10);
    }
    transaction.commit();
}

std::unique_ptr<db::Table> ReportTest::table(const QString &name, const QString &order)
{
    auto t = std::make_unique<db::Table>(school.get(), name);
    t->setName(name);
    t->setIndexFieldNames(order);
    t->open();
    return t;
}

QString joined(const QStringList &texts)
{
    return texts.join(QLatin1Char('|'));
}

} // namespace reporttest
