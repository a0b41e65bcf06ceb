#pragma once

#include "daily_report/Commands.h"
#include "daily_report/Data1.h"
#include "daily_report/DataModule1.h"
#include "daily_report/Main1.h"
#include "daily_report/Program.h"
#include "platform/ui/ScriptedInteraction.h"
#include "tests/daily_report/DailyReportTest.h"

// The daily report program started on the test's school, its folder's windows registered;
// closed down after the test.
class QuenilTest : public DailyReportTest
{
protected:
    void TearDown() override
    {
        daily_report::closeDown();
        DailyReportTest::TearDown();
    }

    // Starts the program; the reason it could not, empty when it did.
    QString startQuenil()
    {
        daily_report::registerCommands();
        const QString error = daily_report::start(school->workDir().path());
        if (error.isEmpty()) {
            // New rows are dated within the school year of the fixture.
            daily_report::Data1->today = [] { return reportDay; };
        }
        return error;
    }

    daily_report::TDataModule1 &report() { return *daily_report::DataModule1; }
    daily_report::TMain1 &main() { return *daily_report::Main1; }
    daily_report::TData1 &data() { return *daily_report::Data1; }

    void view(const QDate &date)
    {
        main().setReportDate(date);
        main().VoirClick();
    }
};
