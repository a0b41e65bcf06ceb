#pragma once

// The statistics of the pupils' progress: the evolution of the first-years' and repeaters'
// averages, the first-years against their admission average, the classes' intake averages,
// the averages across the terms and the yearly against the certificate averages.
namespace grades {

void registerEvolutionCommands();

// Statis11Click and Statis12Click.
void runFirstYearEvolution();
void runRepeatersEvolution();
// Statis13Click: "معدلات الأقسام".
void printClassIntake();
// N117Click: the first-years of a primary school against their admission average.
void runFirstYearsBySchool();
// N16Click: the first-years of a class or of the first level against their admission average.
void runFirstYearsByClass();
// N81Click / N83Click: the averages across the terms of a class or a level.
void runAverageEvolution(bool byLevel);
// N84Click / N88Click: yearly against certificate averages of a fourth-level class or level.
void runCertificateComparison(bool byLevel);

} // namespace grades
