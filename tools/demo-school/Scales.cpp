#include "tools/demo-school/Generator.h"

namespace demoschool::detail {

namespace {

const char *const echelonNames[12] = {
    "الدرجة الأولى",  "الدرجة الثانية", "الدرجة الثالثة", "الدرجة الرابعة",
    "الدرجة الخامسة", "الدرجة السادسة", "الدرجة السابعة", "الدرجة الثامنة",
    "الدرجة التاسعة", "الدرجة العاشرة", "الدرجة الحادية عشر", "الدرجة الثانية عشر"};

} // namespace

// The promotions scale: the public service's waiting times before each echelon (two years and
// a half, three years, three years and a half) and the echelon's index points.
void writePromotionScale(School &school)
{
    for (int k = 1; k <= 12; ++k) {
        school.writer.add(QStringLiteral("bar_ech"),
                          {{"Num", k},
                           {"Dis", QString::fromUtf8(echelonNames[k - 1])},
                           {"Min_Annee", 2},
                           {"Min_Mois", 6},
                           {"Mid_Annee", 3},
                           {"Mid_Mois", 0},
                           {"Max_Annee", 3},
                           {"Max_Mois", 6},
                           {"Mat", 29 * k}});
    }
}

// The administrative-mark scale: five bands a echelon, out of 20, the higher echelons starting
// higher.
void writeMarkingScale(School &school)
{
    const char *const fields[5] = {"Apass", "Pass", "Bien", "Trebien", "Excelent"};
    for (int k = 1; k <= 12; ++k) {
        const double start = 10 + 0.5 * (k - 1);
        const double width = (20 - start) / 5;
        QVariantMap row = {{"Num", k}, {"Dis", QString::fromUtf8(echelonNames[k - 1])}};
        for (int band = 0; band < 5; ++band) {
            const double from = round2(start + band * width);
            const double to = band == 4 ? 20.0 : round2(start + (band + 1) * width - 0.01);
            row.insert(QString::fromLatin1(fields[band]) + QStringLiteral("_De"), from);
            row.insert(QString::fromLatin1(fields[band]) + QStringLiteral("_A"), to);
        }
        school.writer.add(QStringLiteral("Bar_Note"), row);
    }
}

// The performance-bonus criteria of the three categories (rows the new school already has):
// forty points, sixteen for punctuality, sixteen for training, eight for initiative.
void writeBonusCriteria(School &school)
{
    for (int nature = 1; nature <= 3; ++nature) {
        school.writer.update(QStringLiteral("AlocBar"),
                             {{"Ponc", 16}, {"Form", 16}, {"Inov", 8},
                              {"Abs", 8}, {"Retard", 8}, {"Conf", 8}, {"Educ", 8},
                              {"P1", 4}, {"P2", 0}, {"P3", 6}, {"P4", 4}, {"P5", 4},
                              {"P6", 4}, {"P7", 4}, {"P8", 2}, {"P9", 2}, {"P10", 2},
                              {"P11", 2}},
                             {{"Nature", nature}});
    }
}

// The yearly transfer movement's scale, its single row.
void writeMovementCriteria(School &school)
{
    school.writer.add(QStringLiteral("BoujBar"),
                      {{"Dip1", 6}, {"Dip2", 5}, {"Dip3", 5}, {"Dip4", 4}, {"Dip5", 2},
                       {"Dip6", 2}, {"Dip7", 4}, {"Dip8", 1}, {"Dip9", 3},
                       {"AnsPA", 2}, {"AnsPP", 1}, {"PrimStab", 2}, {"Note", 1},
                       {"MarSans", 2}, {"MarAvec", 4}, {"DivAvec", 4},
                       {"Pdroit", 6}, {"Ptitre", 5}, {"Pcadeau", 3},
                       {"Punis1", 2}, {"Punis2", 4}, {"Punis3", 6}});
}

// The clerks who prepare the office's documents.
void writeClerks(School &school)
{
    for (const char *name : {"بن عمر فاطمة الزهراء", "سعيدي محمد الأمين", "بوزيد نعيمة"})
        school.writer.add(QStringLiteral("charges"), {{"Nom", QString::fromUtf8(name)}});
}

// The orientation and admission council: a teacher of each subject of the fourth year, two a
// row as the minutes list them.
void writeMinutesCommittee(School &school)
{
    QList<int> members;
    QList<int> subjects;
    for (const SchoolClass &c : school.classes) {
        if (c.niv != 4)
            continue;
        for (const Lesson &lesson : c.lessons) {
            if (subjects.contains(lesson.subject) || members.contains(lesson.teacher))
                continue;
            subjects << lesson.subject;
            members << lesson.teacher;
        }
    }
    for (qsizetype i = 0; i < members.size(); i += 2) {
        QVariantMap row = {{"Mat1", members.at(i)}};
        if (i + 1 < members.size())
            row.insert(QStringLiteral("Mat2"), members.at(i + 1));
        school.writer.add(QStringLiteral("PvAdmiss"), row);
    }
}

void writeScales(School &school)
{
    writePromotionScale(school);
    writeMarkingScale(school);
    writeBonusCriteria(school);
    writeMovementCriteria(school);
    writeClerks(school);
    writeMinutesCommittee(school);
}

} // namespace demoschool::detail
