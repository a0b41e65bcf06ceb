/*
 * Computes one grade line in a single pass: term averages first, then the yearly average, the
 * make-up, the weighted and orientation figures, and finally the texts. yearRule decides by school
 * year which marks count and how they weigh, and the options choose between the variants that
 * different views need. Later steps read earlier results through num, so a figure that has been
 * emptied counts as 0. The order matters, because the last steps blank or rescale results that
 * earlier ones still use. Apart from two small per-thread caches for labels and names, no state is
 * kept between calls.
 */
#include "data/GradeLine.h"
#include "data/GradeLineZeros.h"

#include "data/Data1.h"
#include "platform/db/Field.h"

namespace data {

namespace {

// Rounding is applied at each stage, and the next stage starts from the rounded figure: the yearly
// average is built from rounded term averages.
double R(double x)
{
    return TData1::Arrondi(x);
}

// Looks at the markers alone, including the second test's marker in years when that test does not
// count. The callers check separately that the average is 0.
bool allAbsent(const GradeTerm &term)
{
    const QString absent = justifiedAbsence();
    return term.absB == absent && term.absD == absent && term.absC == absent;
}

// A marker replaces an empty or zero mark, but a non-zero mark is printed even if a marker is set.
// Without a marker, a stored 0 is printed and an empty mark gives an empty text.
QString markOrMarker(const Value &mark, const QString &marker)
{
    if (num(mark) == 0 && !marker.isEmpty())
        return marker;
    return mark ? markText(*mark) : QString();
}

} // namespace

QString justifiedAbsence()
{
    return QStringLiteral("غ.م");
}

QString unjustifiedAbsence()
{
    return QStringLiteral("غ.غ.م");
}

QString classLabel(int level, int classNumber)
{
    // a pupil's lines, and a class's, come one after another: the last label is shared
    thread_local int lastLevel = 0, lastClass = 0;
    thread_local QString last;
    // The null test covers the first call on a thread, when the remembered 0 and 0 could match the
    // arguments although no label has been built. Level 4, class 2 gives "4.م.2".
    if (last.isNull() || level != lastLevel || classNumber != lastClass) {
        last = QString::number(level) + QStringLiteral(".م.") + QString::number(classNumber);
        lastLevel = level;
        lastClass = classNumber;
    }
    return last;
}

namespace {

QString fullName(const QString &nom, const QString &prenom)
{
    // as the class label: a pupil's lines come together and share his name
    thread_local QString lastNom, lastPrenom, last;
    // Strings that share their data are equal without comparing characters, which is the usual
    // case for consecutive lines of one pupil.
    const auto same = [](const QString &a, const QString &b) {
        return a.isSharedWith(b) || a == b;
    };
    if (last.isNull() || !same(nom, lastNom) || !same(prenom, lastPrenom)) {
        last = nom + QStringLiteral("   ") + prenom;
        lastNom = nom;
        lastPrenom = prenom;
    }
    return last;
}

} // namespace

bool isSecondTestSubject(int subject, bool shortSet)
{
    switch (subject) {
    case 10:
    case 40:
    case 60:
    case 70:
        return true;
    case 120:
        return !shortSet;
    default:
        return false;
    }
}

// The term is counted from 1. The second test counts in all terms up to 2017, in the first term
// alone in 2018 and 2022, and in 2019 in the first term for subjects 10 and 40 only. In 2020, 2021
// and from 2023 on no branch applies and it does not count. The new weights are decided
// separately, from 2022.
YearRule yearRule(int schoolYear, int subject, int term, bool shortSet)
{
    YearRule rule;
    rule.newWeights = schoolYear >= 2022;
    if (schoolYear <= 2017)
        rule.secondTestCounts = isSecondTestSubject(subject, shortSet);
    else if (schoolYear == 2018 || schoolYear == 2022)
        rule.secondTestCounts = term == 1 && isSecondTestSubject(subject, shortSet);
    else if (schoolYear == 2019)
        rule.secondTestCounts = term == 1 && (subject == 10 || subject == 40);
    return rule;
}

QString markText(double value)
{
    return db::formatNumber(R(value), QStringLiteral("00.00"));
}

// The member initialisers of the struct are this variant, so changing a default there changes the
// data module's lines and each variant below that does not override it.
GradeLineOptions GradeLineOptions::dataModule()
{
    return {};
}

// A positive make-up mark replaces the yearly average even when lower, and orientation figures of
// 0 are kept instead of blanked.
GradeLineOptions GradeLineOptions::classLines()
{
    GradeLineOptions o;
    o.makeUp = MakeUp::WheneverPositive;
    o.weightedYear = WeightedYear::FinalAverage;
    o.orientation = Orientation::AlwaysSet;
    o.continuousPart = ContinuousPart::Never;
    o.markTexts = false;
    o.storedProduct = false;
    o.fullName = false;
    return o;
}

// Keeps the default make-up rule, where the better mark wins, and leaves out weighted year and
// orientation.
GradeLineOptions GradeLineOptions::gradeSheets()
{
    GradeLineOptions o;
    o.weightedYear = WeightedYear::None;
    o.orientation = Orientation::None;
    o.continuousPart = ContinuousPart::Never;
    o.markTexts = false;
    o.storedProduct = false;
    o.fullName = false;
    return o;
}

// Ignores the make-up mark but keeps the mark texts, the stored product and the full name from the
// defaults.
GradeLineOptions GradeLineOptions::departures()
{
    GradeLineOptions o;
    o.shortSecondTestSet = true;
    o.continuousPart = ContinuousPart::From2018;
    o.makeUp = MakeUp::None;
    o.weightedYear = WeightedYear::None;
    o.orientation = Orientation::AveragesOnly;
    return o;
}

GradeLineOptions GradeLineOptions::orientationCounts()
{
    GradeLineOptions o;
    o.shortSecondTestSet = true;
    o.continuousPart = ContinuousPart::From2018;
    o.makeUp = MakeUp::WheneverPositive;
    o.weightedYear = WeightedYear::FinalAverage;
    o.orientation = Orientation::McAlwaysSet;
    o.markTexts = false;
    o.storedProduct = false;
    o.fullName = false;
    return o;
}

// The weighted year is the sum of the term values here, and the yearly average leaves multiplied
// by a coefficient, so it is not a mark out of 20.
GradeLineOptions GradeLineOptions::certificateComparison()
{
    GradeLineOptions o;
    o.shortSecondTestSet = true;
    o.continuousPart = ContinuousPart::Never;
    o.makeUp = MakeUp::None;
    o.weightedYear = WeightedYear::TermSum;
    o.orientation = Orientation::McAlwaysSet;
    o.markTexts = false;
    o.fullName = false;
    o.yearTimesLastCoefficient = true;
    return o;
}

// Uses the default ZeroDisplay; call the longer form to choose how zeros are shown.
GradeLineResult computeGradeLine(const GradeLineInput &in, const GradeLineOptions &options)
{
    return computeGradeLine(in, options, ZeroDisplay{});
}

GradeLineResult computeGradeLine(const GradeLineInput &in, const GradeLineOptions &options,
                                 const ZeroDisplay &zeros)
{
    using Opt = GradeLineOptions;
    GradeLineResult out;
    out.classLabel = classLabel(in.level, in.classNumber);
    const QString absent = justifiedAbsence();

    // Term averages.
    for (int t = 0; t < 3; ++t) {
        const GradeTerm &term = in.terms[t];
        const YearRule rule = yearRule(in.schoolYear, in.subject, t + 1,
                                       options.shortSecondTestSet);
        // The divisor starts as the number of continuous marks that count: a, b and, if the rule
        // says so, d. Only a zero with the justified marker lowers it, so an unjustified absence
        // weighs as 0. Mark a is not taken out, which keeps the divisor at 1 or more.
        int n = rule.secondTestCounts ? 3 : 2;
        if (num(term.b) == 0 && term.absB == absent)
            --n;
        if (rule.secondTestCounts && num(term.d) == 0 && term.absD == absent)
            --n;
        double continuous = num(term.a) + num(term.b);
        if (rule.secondTestCounts)
            continuous += num(term.d);
        continuous /= n;
        const double exam = num(term.c);
        const bool examExcused = exam == 0 && term.absC == absent;
        double average;
        if (rule.newWeights) {
            out.continuousPart[t] = R(continuous);
            // An excused exam takes its weight out of the divisor. Continuous 12 and exam 15 give
            // (12 + 30) / 3 = 14; with the exam excused, 12 / 1 = 12.
            average = R((continuous + 2 * exam) / (examExcused ? 1 : 3));
            out.weightedExam[t] = 2 * exam;
        } else {
            // Under the older weights the part is stored already doubled. Continuous 12 and exam
            // 15 give (24 + 45) / 5 = 13.8, or 24 / 2 = 12 when the exam is excused.
            out.continuousPart[t] = R(2 * continuous);
            average = R((2 * continuous + 3 * exam) / (examExcused ? 2 : 5));
            out.weightedExam[t] = 3 * exam;
        }
        out.termAverage[t] = average;
        // The exempt remark blanks an average of 0 only; a term with marks keeps its average
        // despite the remark.
        if (average == 0 && term.remark == ExemptRemark)
            out.termAverage[t].reset();

        // A term without a positive coefficient, or subject 100 for an exempt pupil, has no
        // weighted value at all, which is different from 0.
        if (term.coefficient > 0 && !(in.subject == 100 && in.pupilExempt))
            out.weightedTerm[t] = R(num(out.termAverage[t]) * term.coefficient);
        if (num(out.weightedTerm[t]) == 0 && term.remark == ExemptRemark)
            out.weightedTerm[t].reset();
    }

    // Yearly average. A term left out for being exempt or wholly absent drops from the
    // divisor once, even when both hold.
    int counted = 3;
    double sum = 0;
    for (int t = 0; t < 3; ++t) {
        const double average = num(out.termAverage[t]);
        sum += average;
        const bool exempt = in.terms[t].remark == ExemptRemark;
        // Averages 12 and 14 with an exempt third term give 26 / 2 = 13, while a plain 0 in that
        // term would give 26 / 3. When the three terms drop out, the yearly average stays empty
        // and no division takes place.
        if (average == 0 && (exempt || allAbsent(in.terms[t])))
            --counted;
    }
    Value yearly;
    if (counted > 0)
        yearly = R(sum / counted);

    switch (options.makeUp) {
    case Opt::MakeUp::Better:
        out.yearBeforeMakeUp = yearly;
        // On a tie the yearly average is kept. A yearly 9 with a make-up of 11 becomes 11, with a
        // make-up of 8 it stays 9; under the next rule the 8 would replace it.
        out.yearAverage = num(yearly) < num(in.makeUp) ? in.makeUp : yearly;
        break;
    case Opt::MakeUp::WheneverPositive:
        out.yearBeforeMakeUp = yearly;
        // Shows 0 for a year without any counted term, unless the caller asked for a blank.
        if (!zeros.blankYearBeforeMakeUp && !yearly)
            out.yearBeforeMakeUp = 0.0;
        out.yearAverage = num(in.makeUp) > 0 ? in.makeUp : yearly;
        break;
    case Opt::MakeUp::None:
        out.yearAverage = yearly;
        break;
    }

    switch (options.weightedYear) {
    case Opt::WeightedYear::BothAverages:
        out.weightedYear = R(num(out.yearAverage) * in.yearCoefficient);
        // without a better make-up the product is the same: rounded once
        out.weightedYearBeforeMakeUp = num(out.yearBeforeMakeUp) == num(out.yearAverage)
                                           ? out.weightedYear
                                           : R(num(out.yearBeforeMakeUp) * in.yearCoefficient);
        break;
    case Opt::WeightedYear::FinalAverage:
        out.weightedYear = R(num(out.yearAverage) * in.yearCoefficient);
        break;
    case Opt::WeightedYear::TermSum:
        out.weightedYear = R(num(out.weightedTerm[0]) + num(out.weightedTerm[1])
                             + num(out.weightedTerm[2]));
        break;
    case Opt::WeightedYear::None:
        break;
    }
    // Done after the weighted year is computed, which makes no difference to the figures because
    // an empty average reads as 0.
    if (num(out.yearAverage) <= 0)
        out.yearAverage.reset();
    // Only weightedYear is blanked; weightedYearBeforeMakeUp can remain 0.
    if (options.weightedYear != Opt::WeightedYear::None)
        emptyIfZero(out.weightedYear);

    // Orientation figures.
    if (options.orientation != Opt::Orientation::None) {
        const bool always = options.orientation == Opt::Orientation::AlwaysSet
                            || options.orientation == Opt::Orientation::McAlwaysSet;
        // The divisors stay at 3 even when a value is missing, which then reads as 0. With a
        // previous year of 10 and terms of 13 and 16, the early figure is 39 / 3 = 13; a yearly
        // average of 13 gives a late figure of (26 + 10) / 3 = 12.
        const double early = num(in.previousYear) + num(out.termAverage[0])
                             + num(out.termAverage[1]);
        if (early > 0 || always)
            out.orientation2 = R(early / 3);
        const double late = 2 * num(out.yearAverage) + num(in.previousYear);
        if (late > 0 || always)
            out.orientation = R(late / 3);
        // equal coefficients give the same product: rounded once
        const bool sameCoefficients = in.lettersCoefficient == in.sciencesCoefficient;
        const auto scores = [&](const Value &average, Value &letters, Value &sciences) {
            letters = R(num(average) * in.lettersCoefficient);
            sciences = sameCoefficients ? letters : R(num(average) * in.sciencesCoefficient);
        };
        // In this variant the scores are not blanked, and the early pair is left empty unless its
        // average is positive.
        if (options.orientation == Opt::Orientation::AlwaysSet) {
            scores(out.orientation, out.letters, out.sciences);
            if (num(out.orientation2) > 0)
                scores(out.orientation2, out.letters2, out.sciences2);
        } else if (options.orientation != Opt::Orientation::AveragesOnly) {
            scores(out.orientation2, out.letters2, out.sciences2);
            scores(out.orientation, out.letters, out.sciences);
            emptyIfZero(out.letters);
            emptyIfZero(out.sciences);
            emptyIfZero(out.letters2);
            emptyIfZero(out.sciences2);
        }
    }

    // Terms in which the pupil missed every test with an excuse show nothing.
    for (int t = 0; t < 3; ++t) {
        // Blanking this late leaves the sums above unchanged, as they read an empty term as 0.
        if (num(out.termAverage[t]) == 0 && allAbsent(in.terms[t])) {
            out.termAverage[t].reset();
            out.weightedTerm[t].reset();
        }
    }

    if (options.markTexts) {
        for (int t = 0; t < 3; ++t) {
            const GradeTerm &term = in.terms[t];
            out.firstTestText[t] = markOrMarker(term.b, term.absB);
            out.secondTestText[t] = markOrMarker(term.d, term.absD);
            if (num(term.c) == 0 && !term.absC.isEmpty())
                out.examText[t] = term.absC;
            else
                out.examText[t] = markText(num(out.weightedExam[t]));
            // An empty exam mark gives an empty text even when a marker is set, unlike the two
            // tests, where the marker is shown.
            if (!term.c)
                out.examText[t].clear();
        }
    } else {
        out.weightedExam = {};
    }

    if (options.storedProduct && num(out.yearAverage) > 0) {
        // Searches back from the third term for the last positive coefficient. The product uses
        // the stored year average, not the one just computed, and is not rounded.
        for (int t = 2; t >= 0; --t) {
            if (in.terms[t].coefficient > 0) {
                out.storedProduct = num(in.storedYear) * in.terms[t].coefficient;
                break;
            }
        }
    }

    // The parts were computed for each term above; this step only decides whether they are kept.
    const bool continuous = options.continuousPart == Opt::ContinuousPart::Always
                            || (options.continuousPart == Opt::ContinuousPart::From2018
                                && in.schoolYear >= 2018);
    for (Value &part : out.continuousPart) {
        if (!continuous)
            part.reset();
        else if (zeros.blankZeroContinuousPart)
            emptyIfZero(part);
    }

    if (options.fullName)
        out.fullName = fullName(in.nom, in.prenom);

    // Must stay after the orientation figures and weighted year, which need the plain average.
    // With an average of 13 and coefficients 3, 3 and 0, the result is 13 x 3 = 39.
    if (options.yearTimesLastCoefficient && out.yearAverage) {
        for (int t = 2; t >= 0; --t) {
            if (in.terms[t].coefficient > 0) {
                out.yearAverage = *out.yearAverage * in.terms[t].coefficient;
                break;
            }
        }
    }
    return out;
}

} // namespace data
