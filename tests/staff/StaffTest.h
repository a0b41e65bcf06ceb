#pragma once

#include "staff/Commands.h"
#include "tests/shell/ShellTest.h"

#include <QDate>

// The program logged in, in administration mode, on a small school of year 2024-2025 with the
// staff folder's commands registered: a teacher (101) with a Monday timetable of classes at
// hours 1, 2 and 5, and an administrative member (1).
class StaffTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        staff::registerCommands();
        teacher = school->addStaff({{"Nom", u("بن علي")}, {"Prenom", u("أحمد")}});
        clerk = school->addStaff({{"Nature", 2}, {"Nom", u("قاسمي")}, {"Prenom", u("سعاد")}});
        const int lessons[][3] = {{1, 1, 2}, {2, 1, 3}, {5, 2, 1}};
        for (const auto &slot : lessons) {
            school->insert(QStringLiteral("XTmp"),
                           {{"ProfMat", teacher}, {"NumMat", 10}, {"J", monday},
                            {"H", slot[0]}, {"Num", monday * 10 + slot[0]}, {"Niv", slot[1]},
                            {"Numclass", slot[2]}});
        }
    }

    void loginAsOffice()
    {
        ASSERT_EQ(login(1, QStringLiteral("2222")), ui::ModalResult::Ok);
    }

    // The member current in the data module's staff list.
    void select(int mat)
    {
        TData1 &d = *Data1;
        d.Personnels.setFilter(QString());
        if (!d.Personnels.isActive())
            d.Personnels.open();
        ASSERT_TRUE(d.Personnels.locate(QStringLiteral("Mat"), mat));
    }

    static QString u(const char *text) { return QString::fromUtf8(text); }

    // Monday 14 October 2024; Monday is day 3 of the timetable (Saturday 1).
    static constexpr int monday = 3;
    const QDate aMonday{2024, 10, 14};
    int teacher = 0;
    int clerk = 0;
};
