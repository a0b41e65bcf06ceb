#include "tools/demo-school/Generator.h"

#include <QHash>

#include <cmath>

namespace demoschool::detail {

namespace {

// A mark as teachers give them: 0 to 20 in quarters.
double mark(double value)
{
    return qBound(0.0, std::round(value * 4.0) / 4.0, 20.0);
}

QString remark(double average)
{
    if (average >= 16)
        return QStringLiteral("عمل ممتاز، واصل");
    if (average >= 14)
        return QStringLiteral("نتائج جيدة");
    if (average >= 12)
        return QStringLiteral("عمل حسن");
    if (average >= 10)
        return QStringLiteral("نتائج مقبولة");
    if (average >= 8)
        return QStringLiteral("يمكنك تحسين نتائجك");
    return QStringLiteral("نتائج ضعيفة، مزيدا من العمل");
}

struct Distinction
{
    int num = 0;
    double from = 0;
    double to = 0;
    int remark = 0;
};

// The distinctions table as the new school holds it (level 0 rows apply to every level).
QList<Distinction> distinctions(Writer &w)
{
    QList<Distinction> list;
    for (int num = 1; num <= 20; ++num) {
        const QVariantMap key = {{"Num", num}, {"Niv", 0}};
        const QVariant from = w.value(QStringLiteral("Titres"), QStringLiteral("Du"), key);
        if (from.isNull())
            continue;
        const QVariant to = w.value(QStringLiteral("Titres"), QStringLiteral("Au"), key);
        const QVariant remark = w.value(QStringLiteral("Titres"), QStringLiteral("NumObs"), key);
        list << Distinction{num, from.toDouble(), to.toDouble(), remark.toInt()};
    }
    return list;
}

// The council's proposal when the marks do not promote: repeat, or leave when too old.
int ageRule(const Pupil &p, int year)
{
    if (p.birthDateKnown)
        return p.birth > QDate(year - 16, 12, 31) ? 2 : 3;
    return p.birth.year() < year - 16 ? 3 : 2;
}

} // namespace

void writeMarks(School &school)
{
    Writer &w = school.writer;
    Random &r = school.random;
    const int y = school.options.year;
    const QList<Distinction> titles = distinctions(w);
    QHash<int, QPair<QVariant, QVariant>> orientation; // subject: letters, sciences
    for (const Subject &s : school.subjects) {
        const QVariantMap key = {{"NumMat", s.code}};
        orientation.insert(s.code,
                           {w.value(QStringLiteral("CoofOrio"), QStringLiteral("Coof_L"), key),
                            w.value(QStringLiteral("CoofOrio"), QStringLiteral("Coof_S"), key)});
    }

    for (const Pupil &p : school.pupils) {
        const SchoolClass &c = school.classes[size_t(p.classIndex)];
        double sc[3] = {};
        double sumM[3] = {};
        double sumMcf[3] = {};
        double sumMa = 0;
        double sumMacf = 0;
        int sumCoofR = 0;
        double sciences = 0;
        double letters = 0;
        QHash<int, double> talents;

        for (const Lesson &l : c.lessons) {
            const Subject &s = school.subject(l.subject);
            const int coefficient = s.coefficients[size_t(p.niv - 1)];
            const double talent = p.ability + s.bias + r.normal(0, 1.5);
            talents.insert(s.code, talent);
            const double trend = r.normal(0, 0.5);
            const bool exempt = p.exempt && s.code == 100;
            QVariantMap row = {{"Mat", p.mat},
                               {"Niv", p.niv},
                               {"NumClass", p.numClass},
                               {"Order", s.order},
                               {"Matiere", s.code},
                               {"Annee", school.yearLabel},
                               {"Enom", p.nom},
                               {"Eprenom", p.prenom},
                               {"Groupe", 0},
                               {"Ordre", p.ordre},
                               {"Profs", l.teacher},
                               {"sex", p.girl ? QStringLiteral("أنثى") : QStringLiteral("ذكر")},
                               {"Redoublant", p.repeater ? QStringLiteral("نعم")
                                                         : QStringLiteral("لا")},
                               {"CoofR", coefficient},
                               {"Coof_L", orientation.value(s.code).first},
                               {"Coof_S", orientation.value(s.code).second}};
            double terms = 0;
            int counted = 0;
            for (int t = 1; t <= 3; ++t) {
                const QString n = QString::number(t);
                row.insert("Coof" + n, coefficient);
                if (exempt) {
                    row.insert("N_Obs" + n, 101);
                    continue;
                }
                row.insert("N_Obs" + n, 0);
                const double level = talent + (t - 2) * trend + r.normal(0, 0.7);
                const double a = mark(level + 1.5 + r.normal(0, 1.0));
                const double b = mark(level + r.normal(0, 1.6));
                double exam = mark(level - 0.3 + r.normal(0, 2.0));
                // Now and then a pupil misses the exam with an excuse: the term is his tests.
                const bool missed = r.chance(0.01);
                const double ca = (a + b) / 2;
                double average = round2((ca + 2 * exam) / 3);
                if (missed) {
                    exam = 0;
                    average = round2(ca);
                    row.insert("Abs" + n + "C", QStringLiteral("غ.م"));
                }
                row.insert("A" + n, a);
                row.insert("B" + n, b);
                row.insert("C" + n, exam);
                row.insert("M" + n, average);
                row.insert("Obs" + n, remark(average));
                terms += average;
                ++counted;
                sc[t - 1] += coefficient;
                sumM[t - 1] += average;
                sumMcf[t - 1] += round2(average * coefficient);
            }
            if (counted > 0) {
                const double yearly = round2(terms / counted);
                row.insert("MA", yearly);
                row.insert("MA0", yearly);
                sumMa += yearly;
                sumMacf += round2(yearly * coefficient);
                if (s.code == 10 || s.code == 20 || s.code == 30)
                    sciences += yearly;
                if (s.code == 40 || s.code == 50 || s.code == 60 || s.code == 70)
                    letters += yearly;
            }
            sumCoofR += coefficient;
            w.add(QStringLiteral("Note_Lig"), row);
            ++school.summary.gradeLines;
        }

        // The results sheet: sums, term averages, distinctions, the council's proposal.
        QVariantMap sheet = {{"Mat", p.mat},
                             {"Niv", p.niv},
                             {"NumClass", p.numClass},
                             {"Annee", school.yearLabel},
                             {"Nom", (p.nom + ' ' + p.prenom).left(20)},
                             {"Groupe", 0},
                             {"SSMA", round2(sumMa)},
                             {"SMCFA", round2(sumMacf)},
                             {"SMCFR", round2(sumMacf)},
                             {"SMR", 0.0},
                             {"SCoofR", sumCoofR - (p.exempt ? 1 : 0)}};
        double termAverages = 0;
        int terms = 0;
        double sumOfSums = 0;
        for (int t = 1; t <= 3; ++t) {
            const QString n = QString::number(t);
            const double average = sc[t - 1] > 0 ? round2(sumMcf[t - 1] / sc[t - 1]) : 0;
            sheet.insert("SCoof" + n, sc[t - 1]);
            sheet.insert("Sm" + n, round2(sumM[t - 1]));
            sheet.insert("Smcf" + n, round2(sumMcf[t - 1]));
            sheet.insert("SMT" + n, average);
            sheet.insert("M" + n, average);
            int title = 0;
            int observation = 0;
            for (const Distinction &d : titles) {
                if (d.from <= average && average <= d.to) {
                    title = d.num;
                    observation = d.remark;
                }
            }
            sheet.insert("N_Ijaza" + n, title);
            sheet.insert("N_ObsConsProf" + n, observation);
            sheet.insert("N_ObsConseillé" + n, observation);
            termAverages += average;
            sumOfSums += sumM[t - 1];
            terms += sc[t - 1] > 0;
        }
        sheet.insert("SMT12", round2(sheet.value("SMT1").toDouble()
                                     + sheet.value("SMT2").toDouble()));
        const double yearly = terms > 0 ? round2(termAverages / terms) : 0;
        sheet.insert("MA", yearly);
        sheet.insert("MA0", yearly);
        if (terms > 0)
            sheet.insert("SMA", round2(sumOfSums / terms));

        int decision = yearly >= 10 ? 1 : ageRule(p, y);
        if (p.niv == 4) {
            // The certificate exam: the examined subjects, and the optional one as a bonus.
            double weighted = 0;
            int coefficients = 0;
            for (const Lesson &l : c.lessons) {
                const Subject &s = school.subject(l.subject);
                const bool optional = s.code == p.optional;
                if (s.examCoefficient == 0 && !optional)
                    continue;
                const double note = mark(talents.value(s.code) + r.normal(-0.5, 2.2));
                const int coefficient = optional ? 0 : s.examCoefficient;
                w.add(QStringLiteral("BEF"), {{"Mat", p.mat},
                                              {"Niv", p.niv},
                                              {"NumClass", p.numClass},
                                              {"Matiere", s.code},
                                              {"Order", s.order},
                                              {"Annee", school.yearLabel},
                                              {"Note", note},
                                              {"CoofBef", coefficient}});
                ++school.summary.examMarks;
                if (optional)
                    weighted += qMax(0.0, note - 10);
                else
                    weighted += note * coefficient;
                coefficients += coefficient;
            }
            const double exam = coefficients > 0 ? round2(weighted / coefficients) : 0;
            const double pass = exam >= 10 ? exam : round2((yearly + exam) / 2);
            sheet.insert("M_BEF", exam);
            sheet.insert("M_Pass", pass);
            sheet.insert("PASS", pass);
            decision = exam >= 10 || pass >= 9 ? 1 : ageRule(p, y);
            // Orientation wishes: the stream of the better side first.
            const int first = sciences / 3 >= letters / 4 ? 12 : 11;
            const int second = first == 12 ? 11 : 12;
            sheet.insert("N_ChoixEleve1", first);
            sheet.insert("N_ChoixEleve2", second);
            sheet.insert("N_ChoixCons1", first);
            sheet.insert("N_ChoixCons2", second);
            if (decision == 1)
                sheet.insert("N_ChoixFinal", first);
        }
        sheet.insert("N_DesConsProf", decision);
        w.add(QStringLiteral("Notes"), sheet);
        ++school.summary.resultsSheets;
    }
}

} // namespace demoschool::detail
