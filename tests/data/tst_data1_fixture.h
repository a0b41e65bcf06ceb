/*
 * Gives each test its own school database in a temporary folder, with the data module built over
 * it, and takes the module down afterwards. SetUp creates the school and the module, while connect
 * points the module at that folder and opens it. Tests put rows in with the add helpers, which all
 * go through sql on a connection of its own, so tables can be filled before connect is called.
 */
#pragma once

#include "data/Data1.h"
#include "data/schema/Schema.h"
#include "platform/db/Db.h"
#include "tests/support/WorkDir.h"
#include "tests/support/school/School.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it must stay in the global namespace,
// where QString lives.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A new, empty school in DATA under a temporary working folder, and the module over it.
class Data1Test : public testing::Test
{
protected:
    void SetUp() override
    {
        dataFolder = work.filePath(QStringLiteral("DATA"));
        testsupport::School::makeEmptySchool(dataFolder);
        createData1();
    }
    void TearDown() override { destroyData1(); }

    void connect()
    {
        Data1->Data.setFolder(dataFolder);
        Data1->Data.open();
    }

    // Writes straight into the school database, as another program would.
    void sql(const QString &statement, const QVariantMap &params = {})
    {
        db::Database other(QStringLiteral("other"), dataFolder);
        other.open();
        other.execSql(statement, params);
    }

    void addClass(const QVariant &niv, const QVariant &numClass)
    {
        sql(QStringLiteral("insert into Classes (Niv, Numclass, Groupe) values (:n, :c, 0)"),
            {{"n", niv}, {"c", numClass}});
    }
    void addPupil(const QString &mat, const QVariant &niv, const QVariant &numClass,
                  int groupe = 0)
    {
        // Nom is bound to the same value as Mat, so a test can recognise a pupil by either field.
        sql(QStringLiteral("insert into Eleves (Mat, Niv, NumClass, Groupe, Nom) "
                           "values (:m, :n, :c, :g, :m)"),
            {{"m", mat}, {"n", niv}, {"c", numClass}, {"g", groupe}});
    }
    void addSheet(const QString &mat, int niv, int numClass)
    {
        sql(QStringLiteral("insert into Notes (Mat, Niv, NumClass) values (:m, :n, :c)"),
            {{"m", mat}, {"n", niv}, {"c", numClass}});
    }
    // A line without coefficients or remarks yet (empty, not the table's defaults).
    void addLine(const QString &mat, int niv, int numClass, int matiere)
    {
        sql(QStringLiteral("insert into Note_Lig (Mat, Niv, NumClass, \"Order\", Matiere, "
                           "Coof1, Coof2, Coof3, N_Obs1, N_Obs2, N_Obs3) "
                           "values (:m, :n, :c, 1, :s, null, null, null, null, null, null)"),
            {{"m", mat}, {"n", niv}, {"c", numClass}, {"s", matiere}});
    }

    // Leaves the dataset past its last row, so call first or locate before relying on its current
    // row again.
    static QStringList column(db::Dataset &dataset, const QString &field)
    {
        QStringList values;
        for (dataset.first(); !dataset.eof(); dataset.next())
            values << dataset.field(field).asString();
        return values;
    }

    // TearDown runs before the members are destroyed, so the module is gone before this object is.
    testsupport::WorkDir work;
    QString dataFolder;
};
