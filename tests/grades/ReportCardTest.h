#pragma once

#include "GradesTest.h"

#include "grades/Notes1.h"
#include "shell/Main1_commands.h"

// A second-year pupil of 2024-2025 in a class of three (a level of four) with three subjects
// over the three terms, his council's results, absences across the holidays, and the grade
// sheets opened on his class. Every average below is worked out by hand from the grade rules
// of a school year after 2022 (continuous mark = (A + B) / n; term average = (cm + 2C) / 3, or
// cm alone when the exam is a justified absence).
class ReportCardTest : public GradesTest
{
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        school->addLevel(2, 2);
        school->addClass(2, 1);
        school->addClass(2, 2);
        school->addSubject(10, 4);
        school->addSubject(40, 5);
        school->addSubject(20, 2);
        auto &db = school->database();
        db.execSql(u("update Prefers set DateEntree='2024-09-08', Vac1='2025-01-05', "
                     "Vac2='2025-03-23', NoteMin=10, NoteElimMoyene=1, NoteElimVal=10, "
                     "Consclass2emeT1='2025-01-04', Consclass2emeT2='2025-03-22', "
                     "Consclass2emeT3='2025-06-01'"));
        db.execSql(u("update Societe set Wilaya=:w, Commune=:c, Conselle=:k, Direct=:d"),
                   {{"w", u("سطيف")}, {"c", u("العلمة")}, {"k", u("بوزيد سعاد")},
                    {"d", u("مرابط عمر")}});
        school->insert(u("Observat"), {{"Num", 3}, {"Label", u("عمل حسن")}});
        school->insert(u("Observat"), {{"Num", 5}, {"Label", u("نتائج مقبولة")}});
        const int teacher = school->addStaff({{"Nom", u("قاسمي")}, {"Prenom", u("نادية")}});

        pupil = school->addPupil({{"Niv", 2}, {"NumClass", 1}, {"Nom", u("بن يوسف")},
                                  {"Prenom", u("كريم")}, {"Ordre", 7}, {"Groupe", 1},
                                  {"Dtness", QDate(2012, 3, 15)}});
        second = school->addPupil({{"Niv", 2}, {"NumClass", 1}, {"Nom", u("سعدي")},
                                   {"Ordre", 8}, {"Groupe", 1}});
        third = school->addPupil({{"Niv", 2}, {"NumClass", 1}, {"Nom", u("عيسى")},
                                  {"Ordre", 9}, {"Groupe", 2}});
        school->addPupil({{"Niv", 2}, {"NumClass", 2}, {"Nom", u("زروقي")}, {"Ordre", 10}});

        school->addGradeLine(pupil, 10, {{"Profs", teacher}, {"P", 2},
                                         {"A1", 12}, {"B1", 14}, {"C1", 11},
                                         {"Obs1", u("نتائج حسنة")},
                                         {"A2", 9}, {"B2", 10}, {"C2", 8},
                                         {"A3", 10}, {"B3", 11}, {"C3", 10}});
        school->addGradeLine(pupil, 40, {{"P", 1},
                                         {"A1", 15}, {"B1", 16}, {"C1", 14},
                                         {"A2", 13}, {"B2", 12}, {"C2", 12},
                                         {"A3", 14}, {"B3", 15}, {"C3", 0},
                                         {"Abs3C", u("غ.م")}});
        school->addGradeLine(pupil, 20, {{"P", 3},
                                         {"A1", 8}, {"B1", 0}, {"Abs1B", u("غ.م")}, {"C1", 10},
                                         {"N_Obs2", 101}, {"Obs2", u("معفي(ة)")},
                                         {"Coof2", QVariant()},
                                         {"A3", 11}, {"B3", 10}, {"C3", 10}});
        // Term sums by hand: 4 x 11.67 + 5 x 14.50 + 2 x 9.33; 4 x 8.50 + 5 x 12.17;
        // 4 x 10.17 + 5 x 14.50 + 2 x 10.17. Award 3 in term 1 was 4 before the eliminatory
        // mark of the sciences (9.33). Each council ranked him among the 3 of his class and
        // the 8 of the level, four of whom have left since.
        school->addResultsSheet(pupil, {{"SCoof1", 11}, {"Smcf1", 137.84}, {"SCoof2", 9},
                                        {"Smcf2", 94.85}, {"SCoof3", 11}, {"Smcf3", 133.52},
                                        {"PosT1", 2}, {"PosA1", 5}, {"PosT2", 3},
                                        {"PosA2", 7}, {"PosT3", 1}, {"PosA3", 2},
                                        {"N_Ijaza1", 3}, {"N_Ijaza2", 3}, {"N_Ijaza3", 4},
                                        {"N_ObsConsProf1", 5}, {"N_ObsConsProf2", 5},
                                        {"N_ObsConsProf3", 3}, {"N_DesConsProf", 1},
                                        {"NbT1", 3}, {"NbT2", 3}, {"NbT3", 3},
                                        {"NbA1", 8}, {"NbA2", 8}, {"NbA3", 8}});

        // Term 1: 3 days in October and 3 of 5 days across the winter holiday's start; term 2:
        // the other 2, and 3 of 6 days across Vac2; term 3: the other 3, and an absence still
        // open on 20 May, counted up to the council date (1 June): 13 days.
        absence({2024, 10, 1}, {2024, 10, 3});
        absence({2025, 1, 2}, {2025, 1, 6});
        absence({2025, 3, 20}, {2025, 3, 25});
        absence({2025, 5, 20}, {});
        setCode(u("PasseNote"), u("7519"));
    }

    void absence(const QDate &from, const QDate &to)
    {
        school->addAbsence(pupil, {{"Niv", 2}, {"DateAbs", from},
                                   {"DateFin", to.isValid() ? QVariant(to) : QVariant()}});
    }

    // Logs in and opens the grade sheets on the pupil's class and the pupil.
    TNotes1 &open()
    {
        shell::setToday(QDate(2025, 2, 10));
        EXPECT_EQ(login(), ui::ModalResult::Ok);
        shell::mainCommands()->run(u("Scol08Click"));
        Notes1->activate();
        EXPECT_TRUE(Data1->Divs.locate(u("Niv"), 2));
        EXPECT_TRUE(Data1->classes.locate(u("Niv;Numclass"), {2, 1}));
        EXPECT_TRUE(Data1->eleves.locate(u("Mat"), pupil));
        return *Notes1;
    }

    void checkTerm(TNotes1 &w, int term)
    {
        QRadioButton *radios[] = {w.TRIM1, w.TRIM2, w.TRIM3};
        radios[term - 1]->click();
        ASSERT_EQ(w.term(), term);
    }

    QString pupil;
    QString second;
    QString third;
};
