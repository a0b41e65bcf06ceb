/*
 * Fills the tables of pupils who arrive, leave or register, the code lists beside them, and the
 * disciplinary records. People who are not on the roll are made up by identity, and each step then
 * completes or overrides that row for its own table. The disciplinary cases instead pick from
 * school.pupils, which must be filled beforehand. The steps share the school's random generator
 * and writer, and those that record pupils also count their rows in school.summary.
 */
#include "tools/demo-school/Generator.h"

namespace demoschool::detail {

namespace {

// The remarks the distinction scale points at (Titres.NumObs), so that the councils' remarks
// read as words.
const struct
{
    int code;
    const char *label;
} remarks[] = {{1, "عمل ممتاز، واصل"},         {2, "نتائج جيدة جدا، واصل"},
               {3, "عمل حسن"},                  {5, "نتائج مقبولة"},
               {7, "يمكنك تحسين نتائجك"},       {8, "نتائج ضعيفة، مزيدا من العمل"},
               {21, "نتائج جيدة"}};

const char *const highSchools[] = {"ثانوية مالك بن نبي", "ثانوية محمد خير الدين",
                                   "ثانوية العربي التبسي"};
const char *const middleSchools[] = {"متوسطة النور", "متوسطة الفتح", "متوسطة ابن باديس"};
const char *const primarySchools[] = {"مدرسة الإخوة بوشامة", "مدرسة النصر"};

// A pupil who is not on the school's roll (arriving, leaving or registering): the identity
// fields every movement table shares.
QVariantMap identity(School &school, int niv, int number)
{
    Random &r = school.random;
    const bool girl = r.chance(0.5);
    const Name &family = familyNames[r.range(0, familyNameCount - 1)];
    const Name &first = girl ? girlNames[r.range(0, girlNameCount - 1)]
                             : boyNames[r.range(0, boyNameCount - 1)];
    const int y = school.options.year;
    // With year 2024, level 3 gives 2024 - 11 - 2 = 2011. Days stop at 28 so that the date exists
    // in any month.
    const QDate birth(y - 11 - (niv - 1), r.range(1, 12), r.range(1, 28));
    const Place &place = birthPlaces[r.range(0, birthPlaceCount - 1)];
    // The code joins the two-digit year in which the pupil would have been at level 1 and a number
    // above 900: year 2024, level 3 and number 12 give 22/0912. Callers pass separate ranges (1 to
    // 4, 10 to 12, 20 to 31, 40 to 42), so the codes made here do not meet.
    return {{"Mat", QStringLiteral("%1/%2")
                        .arg((y - niv + 1) % 100, 2, 10, QChar('0'))
                        .arg(900 + number, 4, 10, QChar('0'))},
            {"Niv", niv},
            {"Nom", QString::fromUtf8(family.arabic)},
            {"Prenom", QString::fromUtf8(first.arabic)},
            {"Sex", girl ? QStringLiteral("أنثى") : QStringLiteral("ذكر")},
            {"Ness", QStringLiteral("D")},
            {"Dtness", birth},
            {"AnnNess", birth.year()},
            {"Lieuness", QString::fromUtf8(place.commune)}};
}

void writeCodes(School &school)
{
    Writer &w = school.writer;
    for (const auto &remark : remarks)
        w.add(QStringLiteral("Observat"), {{"Num", remark.code},
                                           {"Label", QString::fromUtf8(remark.label)}});
    // The place in the list becomes Num, so a name inserted in the middle renumbers those after
    // it.
    int n = 0;
    for (const char *name : highSchools)
        w.add(QStringLiteral("Lycees"), {{"Num", ++n}, {"Label", QString::fromUtf8(name)}});
    n = 0;
    for (const char *name : middleSchools)
        w.add(QStringLiteral("Cem"), {{"Num", ++n}, {"Label", QString::fromUtf8(name)}});
    // The primary schools of the school map, with their fifth-year pupils (G5, E5F, E5G).
    int classes = 2;
    for (const char *name : primarySchools) {
        w.add(QStringLiteral("Etablis"),
              {{"Nom", QString::fromUtf8(name)}, {"Comm", QStringLiteral("العلمة")},
               {"G1", classes}, {"E1F", 14 * classes + 3}, {"E1G", 15 * classes - 1},
               {"G5", classes}, {"E5F", 13 * classes + 1}, {"E5G", 15 * classes}});
        --classes;
    }
}

// Admissions during the year, from the middle schools, awaiting their validation.
void writeAdmissions(School &school)
{
    for (int k = 0; k < 4; ++k) {
        const int niv = 1 + k % 4;
        QVariantMap row = identity(school, niv, k + 1);
        // The row is written without the code that identity made up.
        row.remove(QStringLiteral("Mat"));
        row.insert("NumClass", 1 + k % 3);
        // Cycles through 1, 2, 3 and 1 again, within the three entries of middleSchools; the two
        // lists of numbers have to change together.
        row.insert("DernierEts", 1 + k % 3);
        // One admission a week, from 16 November to 7 December.
        row.insert("DateEntree", QDate(school.options.year, 11, 16).addDays(7 * k));
        row.insert("ObsEntree", QStringLiteral("تحويل عائلي"));
        row.insert("NumEntree", k + 1);
        row.insert("Sys", 1);
        row.insert("Sys0", 0);
        row.insert("Valid", false);
        school.writer.add(QStringLiteral("Entrees"), row);
        ++school.summary.admissions;
    }
}

// Departures to other middle schools during the year.
void writeDepartures(School &school)
{
    // Read with the loop counter as index, so there must be at least as many reasons as
    // departures.
    const char *reasons[] = {"تغيير مقر السكن", "تحويل عمل الولي", "بطلب من الولي"};
    for (int k = 0; k < 3; ++k) {
        const int niv = 1 + k;
        QVariantMap row = identity(school, niv, 10 + k);
        row.insert("NumClass", 2 + k);
        row.insert("Sys", 1);
        row.insert("Sys0", 0);
        row.insert("DateEntree", school.firstDay);
        // Each departure falls one week after its announcement, and the pairs are two weeks apart:
        // 1 and 8 February, then 15 and 22 February.
        row.insert("DateSortie", QDate(school.options.year + 1, 2, 8).addDays(14 * k));
        row.insert("DateAnonce", QDate(school.options.year + 1, 2, 1).addDays(14 * k));
        row.insert("NewEts", 1 + k);
        row.insert("ObsSortie", QString::fromUtf8(reasons[k]));
        row.insert("AvisSortie", QStringLiteral("موافق"));
        row.insert("NumSortie", k + 1);
        row.insert("Valid", true);
        school.writer.add(QStringLiteral("Sorties"), row);
        ++school.summary.departures;
    }
}

// Next year's first-years registered from the primary schools, with their admission average.
void writeRegistrations(School &school)
{
    Random &r = school.random;
    for (int k = 0; k < 12; ++k) {
        QVariantMap row = identity(school, 0, 20 + k);
        const int y = school.options.year + 1;
        // Numbered from 1 under next year's prefix: with year 2024, y is 2025 and the codes run
        // from 25/0001 to 25/0012.
        row.insert("Mat", QStringLiteral("%1/%2").arg(y % 100, 2, 10, QChar('0'))
                              .arg(k + 1, 4, 10, QChar('0')));
        row.insert("Niv", 1);
        row.insert("NumClass", 0);
        row.insert("Num", k + 1);
        // The birth date is drawn anew, so AnnNess is set again from the same y - 11 to agree with
        // it: 2014 when y is 2025.
        row.insert("Dtness", QDate(y - 11, r.range(1, 12), r.range(1, 28)));
        row.insert("AnnNess", y - 11);
        // Held between 5 and 10 before rounding, so a draw of 11.3 becomes 10.
        row.insert("Madm7", round2(qBound(5.0, r.normal(7.2, 1.2), 10.0)));
        // Alternates between 1 and 2, as there are two primary schools.
        row.insert("DernierEts", 1 + k % 2);
        row.insert("DateEntree", QDate(y, 7, 1));
        school.writer.add(QStringLiteral("Eleves7"), row);
        ++school.summary.registrations;
    }
}

// Pupils who left the school at the end of last year, kept for their success certificates.
void writeLeavers(School &school)
{
    for (int k = 0; k < 3; ++k) {
        // Last year's first-years (of this year's second-years' age and code), the register's
        // own level, numbered as the window numbers them.
        QVariantMap row = identity(school, 2, 40 + k);
        // Replaces the level 2 that identity was given. With year 2024 the first leaver is born in
        // 2012 and has code 23/0940, yet is recorded at level 1.
        row.insert("Niv", 1);
        row.insert("NumClass", 1 + k);
        row.insert("NumSortie", k + 1);
        row.insert("DateSortie", QDate(school.options.year, 7, 5));
        row.insert("NewEts", 1 + k);
        // One result for each round of the loop; more leavers need more entries.
        const char *const results[] = {"متوسط", "حسن", "جيد"};
        row.insert("Result", QString::fromUtf8(results[k]));
        row.insert("Dicip", QStringLiteral("حسن"));
        row.insert("Valid", true);
        school.writer.add(QStringLiteral("Sortie7"), row);
        ++school.summary.leavers;
    }
}

// A disciplinary council and a few punishments, on pupils of the roll.
void writeDisciplinaryCases(School &school)
{
    const struct
    {
        int pupil;
        int month;
        const char *punishment;
        const char *cause;
    } cases[] = {{75, 11, "إنذار كتابي", "شغب في القسم"},
                 {410, 1, "توبيخ", "الغياب المتكرر دون مبرر"},
                 {812, 2, "إنذار كتابي", "عدم احترام الأستاذ"},
                 {1130, 4, "توبيخ", "تخريب أثاث القسم"}};
    const int y = school.options.year;
    for (const auto &c : cases) {
        // Wraps the fixed position into the roll: with 1000 pupils, 1130 lands on position 130.
        // The roll must hold at least one pupil, or the remainder has no divisor.
        const Pupil &p = school.pupils[size_t(c.pupil % int(school.pupils.size()))];
        // A school year spans two calendar years: months from September on belong to y, earlier
        // ones to y + 1. With year 2024, month 11 falls in 2024 and month 1 in 2025.
        const QDate day(c.month >= 9 ? y : y + 1, c.month, 12);
        school.writer.add(QStringLiteral("Diciplin"),
                          {{"Mat", p.mat},
                           {"Niv", p.niv},
                           {"Annee", school.yearLabel},
                           {"DateP", day},
                           {"NomPunis", QString::fromUtf8(c.punishment)},
                           {"Cose", QString::fromUtf8(c.cause)}});
        ++school.summary.disciplinaryCases;
    }
    // The council that met on the first case.
    const Pupil &p = school.pupils[size_t(cases[0].pupil)];
    school.writer.add(QStringLiteral("ConsDecip"),
                      {{"Cdate", QDate(y + 1, 1, 20)},
                       {"Mat", p.mat},
                       {"Niv", p.niv},
                       {"Numclass", p.numClass},
                       {"Obs1", QString::fromUtf8(cases[0].cause)},
                       {"Obs2", QStringLiteral("استدعاء الولي")},
                       {"Obs3", QStringLiteral("إنذار كتابي")}});
}

} // namespace

// Admissions, departures, registrations and leavers draw from the same random sequence, so
// changing their order or their counts gives different people in the steps that follow. The code
// lists and the disciplinary cases draw nothing.
void writeMovements(School &school)
{
    writeCodes(school);
    writeAdmissions(school);
    writeDepartures(school);
    writeRegistrations(school);
    writeLeavers(school);
    writeDisciplinaryCases(school);
}

} // namespace demoschool::detail
