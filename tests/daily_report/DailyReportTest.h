#pragma once

#include "platform/db/Db.h"
#include "platform/ui/Application.h"
#include "tests/support/school/School.h"

#include <QApplication>
#include <QDate>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A school of year 2024-2025 in a temporary working folder.
class DailyReportTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ui::setUpApplication(*qApp); }

    void SetUp() override
    {
        school = std::make_unique<testsupport::School>();
        school->setYear(2024);
    }

    static QString u(const char *text) { return QString::fromUtf8(text); }

    std::unique_ptr<testsupport::School> school;
};

// The day every fixture is seen on: Monday 14 October 2024, day 3 of the timetable.
inline const QDate reportDay{2024, 10, 14};
constexpr int monday = 3;
