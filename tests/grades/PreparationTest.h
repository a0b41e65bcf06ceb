#pragma once

#include "platform/db/Db.h"
#include "tests/support/school/School.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A school of year 2024-2025 whose subject table gives coefficients only to the subjects a
// test adds, read and written through the builder's own connection.
class PreparationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        school = std::make_unique<testsupport::School>();
        school->setYear(2024);
        school->database().execSql(QStringLiteral(
            "UPDATE Matieres SET Coof1 = NULL, Coof2 = NULL, Coof3 = NULL, Coof4 = NULL"));
    }
    void TearDown() override { school.reset(); }

    static QString u(const char *text) { return QString::fromUtf8(text); }
    // A value as a test compares it: "empty" for an empty field.
    static QString text(const QVariant &v)
    {
        return v.isNull() ? QStringLiteral("empty") : v.toString();
    }

    // One field of the grade line of a pupil in a subject.
    QVariant line(const QString &mat, int subject, const QString &field)
    {
        return school->value(QStringLiteral("Note_Lig"), field,
                             {{"Mat", mat}, {"Matiere", subject}});
    }
    QVariant sheet(const QString &mat, const QString &field)
    {
        return school->value(QStringLiteral("Notes"), field, {{"Mat", mat}});
    }
    int lines(const QString &mat)
    {
        return school->count(QStringLiteral("Note_Lig"), {{"Mat", mat}});
    }

    std::unique_ptr<testsupport::School> school;
};
