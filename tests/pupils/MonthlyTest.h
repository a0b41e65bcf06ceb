#pragma once

#include "data/Timetable.h"
#include "tests/pupils/PupilsTest.h"

#include <QDate>

// A small school for the monthly counts, year 2024-2025. Class 1.م.1 (two boys) has lessons on
// Sunday at hours 1-3, Monday 1, 2 and 8, Tuesday 5 (a non-lesson activity at 4) and Thursday
// 1-4; class 1.م.2 (one boy) Sunday 1-2. Holiday from Sunday 17 to Tuesday 19 November 2024.
class MonthlyTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        school->addLevel(1, 2);
        school->addClass(1, 1, {{"NgE", 2}, {"NfE", 0}});
        school->addClass(1, 2, {{"NgE", 1}, {"NfE", 0}});
        ahmed = school->addPupil({{"Niv", 1}, {"NumClass", 1}, {"Nom", u("بن علي")},
                                  {"Prenom", u("أحمد")}});
        omar = school->addPupil({{"Niv", 1}, {"NumClass", 1}, {"Nom", u("سعدي")},
                                 {"Prenom", u("عمر")}});
        karim = school->addPupil({{"Niv", 1}, {"NumClass", 2}, {"Nom", u("تواتي")},
                                  {"Prenom", u("كريم")}});
        for (int hour : {1, 2, 3})
            lesson(1, 1, 2, hour);
        for (int hour : {1, 2, 8})
            lesson(1, 1, 3, hour);
        lesson(1, 1, 4, 4, 1001);
        lesson(1, 1, 4, 5);
        for (int hour : {1, 2, 3, 4})
            lesson(1, 1, 6, hour);
        for (int hour : {1, 2})
            lesson(1, 2, 2, hour);
        school->insert(u("Conges"), {{"Du", QDate(2024, 11, 17)}, {"Au", QDate(2024, 11, 19)},
                                     {"Label", u("عطلة")}});
    }

    void lesson(int niv, int numClass, int day, int hour, int numMat = 10)
    {
        school->insert(u("XTmp"), {{"Niv", niv}, {"Numclass", numClass}, {"GROUPE", 0},
                                   {"Num", data::slotCode(day, hour)}, {"ProfMat", 101},
                                   {"NumMat", numMat}, {"J", day}, {"H", hour}});
    }

    QString ahmed;
    QString omar;
    QString karim;
};
