#pragma once

#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "tests/report/Printers.h"
#include "tests/support/WorkDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace reporttest {

// A working folder with a small school database: levels, classes and pupils.
class ReportTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Levels: Niv, Label. Classes: Niv, NumClass, Class. Pupils: Mat, Nom, Niv, NumClass,
    // MA (number, may be empty), DateNess (date), Photo (graphic).
    void addLevel(int niv, const QString &label);
    void addClass(int niv, int numClass, const QString &name);
    void addPupil(const QString &mat, const QString &nom, int niv, int numClass,
                  const QVariant &ma = {}, const QByteArray &photo = {});
    // n pupils "P<i>" spread evenly over the given classes of level 1, averages 10 + i % 10.
    void addPupils(int n, int classes);

    // An open table of the school database in the given order.
    std::unique_ptr<db::Table> table(const QString &name, const QString &order);

    std::unique_ptr<testsupport::WorkDir> work;
    std::unique_ptr<db::Database> school;
};

// Texts of a page that are not empty, joined for short assertions.
QString joined(const QStringList &texts);

} // namespace reporttest
