#pragma once

#include "platform/db/Db.h"
#include "tests/support/WorkDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace dbtest {

// A working folder with a data folder "DATA" holding school.db and a small pupils table.
class DbTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Eleves: Mat (A 10), Nom (A 30), Niv (S), NumClass (S), Sex (A 5), Moy (N),
    // DateEntree (D), Bourse (A 5), Pauvre (L); primary key Mat.
    static db::TableDef elevesDef();
    // Adds a pupil row through SQL.
    void addEleve(const QString &mat, const QString &nom, int niv, int numClass,
                  const QString &sex, const QVariant &moy = {}, const QVariant &date = {},
                  const QVariant &bourse = {}, const QVariant &pauvre = {});
    // Values of a field over the rows of a dataset, in order (moves the cursor).
    static QStringList column(db::Dataset &ds, const QString &field);

    std::unique_ptr<testsupport::WorkDir> work;
    std::unique_ptr<db::Database> school;
};

} // namespace dbtest
