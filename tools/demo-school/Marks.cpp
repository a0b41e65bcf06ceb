#include "tools/demo-school/Generator.h"

#include "data/ResultsSheet.h"

#include <QHash>
#include <QMap>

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

// The distinctions table as the new school holds it, in the order the program reads it
// (level 0 rows apply to every level).
std::vector<data::Distinction> distinctions(Writer &w)
{
    std::vector<data::Distinction> list;
    for (int num = 1; num <= 20; ++num) {
        const QVariantMap key = {{"Num", num}, {"Niv", 0}};
        const QVariant from = w.value(QStringLiteral("Titres"), QStringLiteral("Du"), key);
        if (from.isNull())
            continue;
        const QVariant to = w.value(QStringLiteral("Titres"), QStringLiteral("Au"), key);
        const QVariant remark = w.value(QStringLiteral("Titres"), QStringLiteral("NumObs"), key);
        list.push_back({0, num, from.toDouble(), to.toDouble(), remark.toInt()});
    }
    return list;
}

QVariant stored(const data::Value &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

void writeMarks(School &school)
{
    Writer &w = school.writer;
    Random &r = school.random;
    const int y = school.options.year;
    const std::vector<data::Distinction> titles = distinctions(w);
    QHash<int, QPair<QVariant, QVariant>> orientation; // subject: letters, sciences
    for (const Subject &s : school.subjects) {
        const QVariantMap key = {{"NumMat", s.code}};
        orientation.insert(s.code,
                           {w.value(QStringLiteral("CoofOrio"), QStringLiteral("Coof_L"), key),
                            w.value(QStringLiteral("CoofOrio"), QStringLiteral("Coof_S"), key)});
    }

    // One try at a pupil's year: his rows, and the decision they lead to.
    using Rows = std::vector<std::pair<QString, QVariantMap>>;
    const auto markPupil = [&](const Pupil &p, Rows &rows) {
        const SchoolClass &c = school.classes[size_t(p.classIndex)];
        // The grade lines and the results sheet hold what the program computes from the
        // marks: the same formula, the same rounding.
        data::GradeTotals totals;
        // The lines as the program reads them back, by order and subject: the sums of
        // doubles come out the same only when added in the same order.
        QMap<QPair<int, int>, QPair<data::GradeLineInput, data::GradeLineResult>> lines;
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
            const QVariant lettersCoefficient = orientation.value(s.code).first;
            const QVariant sciencesCoefficient = orientation.value(s.code).second;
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
                               {"Coof_L", lettersCoefficient},
                               {"Coof_S", sciencesCoefficient}};
            data::GradeLineInput line;
            line.schoolYear = y;
            line.level = p.niv;
            line.classNumber = p.numClass;
            line.subject = s.code;
            line.yearCoefficient = coefficient;
            line.lettersCoefficient = lettersCoefficient.toInt();
            line.sciencesCoefficient = sciencesCoefficient.toInt();
            line.pupilExempt = p.exempt;
            for (int t = 1; t <= 3; ++t) {
                const QString n = QString::number(t);
                data::GradeTerm &term = line.terms[size_t(t - 1)];
                // An exempt line is stored as the pupil file's exemption leaves it: no
                // coefficient, no mark, the exemption remark.
                if (exempt) {
                    term.remark = data::ExemptRemark;
                    row.insert("N_Obs" + n, data::ExemptRemark);
                    // Written empty: the table's default coefficient would otherwise fill it.
                    row.insert("Coof" + n, QVariant());
                    continue;
                }
                term.coefficient = coefficient;
                row.insert("Coof" + n, coefficient);
                row.insert("N_Obs" + n, 0);
                const double level = talent + (t - 2) * trend + r.normal(0, 0.7);
                term.a = mark(level + 1.5 + r.normal(0, 1.0));
                term.b = mark(level + r.normal(0, 1.6));
                term.c = mark(level - 0.3 + r.normal(0, 2.0));
                // Now and then a pupil misses the exam with an excuse: the term is his tests.
                if (r.chance(0.01)) {
                    term.c = 0.0;
                    term.absC = data::justifiedAbsence();
                    row.insert("Abs" + n + "C", term.absC);
                }
                row.insert("A" + n, *term.a);
                row.insert("B" + n, *term.b);
                row.insert("C" + n, *term.c);
            }
            const data::GradeLineResult derived = data::computeGradeLine(line);
            // What storing the line copies into it.
            for (int t = 1; t <= 3; ++t) {
                const data::Value &average = derived.termAverage[size_t(t - 1)];
                row.insert("M" + QString::number(t), stored(average));
                if (!exempt)
                    row.insert("Obs" + QString::number(t), remark(data::num(average)));
            }
            row.insert("MA", stored(derived.yearAverage));
            row.insert("MA0", stored(derived.yearBeforeMakeUp));
            lines.insert({s.order, s.code}, {line, derived});
            const double yearly = data::num(derived.yearAverage);
            if (s.code == 10 || s.code == 20 || s.code == 30)
                sciences += yearly;
            if (s.code == 40 || s.code == 50 || s.code == 60 || s.code == 70)
                letters += yearly;
            rows.emplace_back(QStringLiteral("Note_Lig"), row);
        }
        for (const auto &[line, derived] : std::as_const(lines))
            totals.add(line, derived);
        totals.finish();

        data::SheetFields sheetFields;
        sheetFields.level = p.niv;
        sheetFields.classNumber = p.numClass;
        QVariantMap sheet = {{"Mat", p.mat},
                             {"Niv", p.niv},
                             {"NumClass", p.numClass},
                             {"Annee", school.yearLabel},
                             {"Nom", (p.nom + ' ' + p.prenom).left(20)},
                             {"Groupe", 0}};
        if (p.niv == 4) {
            // The certificate exam: the examined subjects, and the optional one as a bonus.
            double weighted = 0;
            int coefficients = 0;
            data::Value optionalMark;
            for (const Lesson &l : c.lessons) {
                const Subject &s = school.subject(l.subject);
                const bool optional = s.code == p.optional;
                if (s.examCoefficient == 0 && !optional)
                    continue;
                const double note = mark(talents.value(s.code) + r.normal(-0.5, 2.2));
                const int coefficient = optional ? 0 : s.examCoefficient;
                rows.emplace_back(QStringLiteral("BEF"), QVariantMap{{"Mat", p.mat},
                                              {"Niv", p.niv},
                                              {"NumClass", p.numClass},
                                              {"Matiere", s.code},
                                              {"Order", s.order},
                                              {"Annee", school.yearLabel},
                                              {"Note", note},
                                              {"CoofBef", coefficient}});
                if (optional)
                    optionalMark = note;
                weighted += note * coefficient;
                coefficients += coefficient;
            }
            sheetFields.certificate = data::certificateAverage(
                weighted, optionalMark, coefficients > 0 ? data::Value(coefficients)
                                                         : data::Value());
            sheet.insert("M_BEF", stored(sheetFields.certificate));
        }

        data::PupilFacts facts;
        facts.level = p.niv;
        facts.exempt = p.exempt;
        facts.birth.ness = p.birthDateKnown ? QStringLiteral("D") : QStringLiteral("G");
        if (p.birthDateKnown)
            facts.birth.date = p.birth;
        facts.birth.year = p.birth.year();
        const data::SheetRewrite rewrite = data::rewriteSheet(totals, sheetFields, facts, y,
                                                              titles);
        for (int t = 1; t <= 3; ++t) {
            const QString n = QString::number(t);
            const size_t i = size_t(t - 1);
            sheet.insert("SCoof" + n, rewrite.coefficientSums[i]);
            sheet.insert("Sm" + n, rewrite.averageSums[i]);
            sheet.insert("Smcf" + n, rewrite.weightedSums[i]);
            sheet.insert("SMT" + n, rewrite.termAverages[i]);
            if (rewrite.distinction[i])
                sheet.insert("N_Ijaza" + n, *rewrite.distinction[i]);
            if (rewrite.remark[i]) {
                sheet.insert("N_ObsConsProf" + n, *rewrite.remark[i]);
                sheet.insert("N_ObsConseillé" + n, *rewrite.remark[i]);
            }
        }
        sheet.insert("SSMA", rewrite.yearAverageSum);
        sheet.insert("SMCFA", rewrite.weightedYear);
        sheet.insert("SMCFR", rewrite.weightedYearBeforeMakeUp);
        sheet.insert("SMR", rewrite.makeUp);
        sheet.insert("SCoofR", rewrite.yearCoefficients);
        sheet.insert("SMT12", rewrite.firstTwoTerms);
        sheet.insert("ML", rewrite.letters);
        sheet.insert("MS", rewrite.sciences);
        sheet.insert("ML2", rewrite.letters2);
        sheet.insert("MS2", rewrite.sciences2);
        sheet.insert("SCL", rewrite.lettersCoefficients);
        sheet.insert("SCS", rewrite.sciencesCoefficients);
        if (rewrite.average)
            sheet.insert("SMA", *rewrite.average);
        // What storing the sheet copies into it.
        const data::SheetDerived derived = data::deriveSheet(
            data::applyRewrite(sheetFields, rewrite), data::SheetView::Pupil);
        for (int t = 1; t <= 3; ++t)
            sheet.insert("M" + QString::number(t), stored(derived.termAverages[size_t(t - 1)]));
        sheet.insert("MA", stored(derived.yearAverage));
        sheet.insert("MA0", stored(derived.yearBeforeMakeUp));
        const int decision = rewrite.decision;
        if (p.niv == 4) {
            sheet.insert("M_Pass", stored(rewrite.admission));
            sheet.insert("PASS", stored(rewrite.admission));
            // Orientation wishes: the stream of the better side first.
            const int first = sciences / 3 >= letters / 4 ? 12 : 11;
            const int second = first == 12 ? 11 : 12;
            sheet.insert("N_ChoixEleve1", first);
            sheet.insert("N_ChoixEleve2", second);
            sheet.insert("N_ChoixCons1", first);
            sheet.insert("N_ChoixCons2", second);
            if (decision == data::Promoted)
                sheet.insert("N_ChoixFinal", first);
            // The optional exam subject whose mark the exam rows carry.
            if (p.optional)
                sheet.insert("N_DesisFinal", p.optional);
        }
        sheet.insert("N_DesConsProf", decision);
        rows.emplace_back(QStringLiteral("Notes"), sheet);
        return decision;
    };

    for (const Pupil &pupil : school.pupils) {
        // A past year's pupil must reach the decision that brought him where he is now: his
        // year is drawn again, a little better or worse, until it does.
        Pupil p = pupil;
        Rows rows;
        for (int attempt = 0;; ++attempt) {
            rows.clear();
            const int decision = markPupil(p, rows);
            if (!pupil.decision || decision == pupil.decision || attempt == 20)
                break;
            p.ability += pupil.decision == data::Promoted ? 0.75 : -0.75;
        }
        for (const auto &[table, row] : rows) {
            w.add(table, row);
            if (table == QLatin1String("Note_Lig"))
                ++school.summary.gradeLines;
            else if (table == QLatin1String("BEF"))
                ++school.summary.examMarks;
            else
                ++school.summary.resultsSheets;
        }
    }
}

} // namespace demoschool::detail
