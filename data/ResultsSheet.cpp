/*
 * Adds up a pupil's grade lines, derives the averages of his results sheet and proposes a
 * decision. GradeTotals takes each line through add, then finish turns the sums into averages;
 * rewriteSheet needs totals that are already finished. rewriteSheet lays the new sums over the
 * stored sheet with applyRewrite, passes the result to deriveSheet and gives the derived averages
 * to proposedDecision. deriveSheet also serves the three sheet views, which differ in how they
 * treat make-up marks, zeros and admission. An empty optional in a rewrite means that the stored
 * field is left alone, which is not the same as writing 0.
 */
#include "data/ResultsSheet.h"

#include "data/Data1.h"

#include <algorithm>
#include <cmath>

namespace data {

namespace {

double R(double x)
{
    return TData1::Arrondi(x);
}

// Codes without a wording, such as 0 or KeptDecision (33), give an empty text. Only the pupil view
// tells a promotion below 10 apart: code 1 at level 2 with a yearly average of 9.4 gets the last
// wording of case 1, while the class view shows the plain one.
QString decisionWording(int code, int level, const Value &yearAverage, SheetView view)
{
    switch (code) {
    case 1:
        // Tested before the average, so a promoted fourth-year pupil gets this wording in any view
        // that asks for it.
        if (level == 4)
            return QStringLiteral("ينتقل إلى السنة أولى ثانوي");
        if (view != SheetView::Pupil || num(yearAverage) >= 10)
            return QStringLiteral("ينتقل إلى المستوى الأعلى");
        return QStringLiteral("ينتقل إلى المستوى الأعلى بالإنقاذ");
    case 2:
        return QStringLiteral("يعيد السنة");
    case 3:
        return QStringLiteral("نهاية الدراسة");
    case 4:
        return QStringLiteral("يوجه إلى التعليم المهني");
    case 5:
        return QStringLiteral("يوجه إلى التكوين المهني");
    default:
        return {};
    }
}

} // namespace

void GradeTotals::add(const GradeLineInput &line, const GradeLineResult &derived)
{
    for (int t = 0; t < 3; ++t) {
        termAverages[t] += num(derived.termAverage[t]);
        weightedTerms[t] += num(derived.weightedTerm[t]);
        const int coefficient = line.terms[t].coefficient;
        // A term average of 0 still counts its coefficient, so a real zero lowers the pupil's
        // average; only the exempt remark takes it out. A term with a non-zero average is left out
        // only for subject 100 of an exempt pupil.
        if (num(derived.termAverage[t]) == 0) {
            if (line.terms[t].remark != ExemptRemark)
                termCoefficients[t] += coefficient;
        } else if (!(line.subject == 100 && line.pupilExempt)) {
            termCoefficients[t] += coefficient;
        }
    }
    yearAverage += num(derived.yearAverage);
    weightedYear += num(derived.weightedYear);
    weightedYearBeforeMakeUp += num(derived.weightedYearBeforeMakeUp);
    makeUp += num(line.makeUp);
    // Added whether or not the pupil is exempt; rewriteSheet takes the exemption off the total.
    yearCoefficients += line.yearCoefficient;
    letters += num(derived.letters);
    sciences += num(derived.sciences);
    letters2 += num(derived.letters2);
    sciences2 += num(derived.sciences2);
    lettersCoefficients += line.lettersCoefficient;
    sciencesCoefficients += line.sciencesCoefficient;
}

// Call it once, after the last add: letters and sciences are divided in place, so a second call
// would divide them again. With letters at 260 and coefficients of 20, letters becomes 13.
void GradeTotals::finish()
{
    // A term with no counted coefficient gives 0 instead of a division by zero. The rounding is
    // left to rewriteSheet.
    for (int t = 0; t < 3; ++t)
        terms[t] = termCoefficients[t] > 0 ? weightedTerms[t] / termCoefficients[t] : 0.0;
    if (lettersCoefficients > 0) {
        letters = R(letters / lettersCoefficients);
        letters2 = R(letters2 / lettersCoefficients);
    }
    if (sciencesCoefficients > 0) {
        sciences = R(sciences / sciencesCoefficients);
        sciences2 = R(sciences2 / sciencesCoefficients);
    }
}

// Works in steps that depend on their order: term averages, yearly average, the copy from before
// the make-up exam, the make-up correction, then the blanking of zeros and the admission average.
// The stream view branches off after the copy and returns early, so its effectiveCoefficients
// stays empty.
SheetDerived deriveSheet(const SheetFields &sheet, SheetView view)
{
    SheetDerived out;
    out.classLabel = classLabel(sheet.level, sheet.classNumber);
    int counted = 0;
    for (int t = 0; t < 3; ++t) {
        // The sum may be empty or 0 for a term not yet marked; such a term keeps an empty average
        // and is not counted. Otherwise 245 over 20 gives 12.25.
        const double coefficients = num(sheet.coefficientSums[t]);
        if (coefficients > 0) {
            out.termAverages[t] = R(num(sheet.weightedSums[t]) / coefficients);
            ++counted;
        }
    }
    // Divides by the number of terms that have coefficients, not by 3, so a pupil with two counted
    // terms is averaged over two.
    if (counted > 0) {
        out.yearAverage = R((num(out.termAverages[0]) + num(out.termAverages[1])
                             + num(out.termAverages[2]))
                            / counted);
    }
    // Copied now because the make-up branches below overwrite yearAverage.
    out.yearBeforeMakeUp = out.yearAverage;
    const double certificate = num(sheet.certificate);

    if (view == SheetView::Stream) {
        // Scaled by the stored yearly coefficient sum.
        if (num(sheet.makeUp) > 0 && num(sheet.yearCoefficients) > 0)
            out.yearAverage = R(num(sheet.weightedYear) / num(sheet.yearCoefficients));
        // Zeros are blanked after the yearly average is worked out from these values.
        for (Value &average : out.termAverages)
            emptyIfZero(average);
        emptyIfZero(out.yearAverage);
        // A certificate average of 10 or more is the admission average by itself. Below that it is
        // the mean of the two: 9 and 11 give 10. When both are 0 the field stays empty.
        if (certificate >= 10)
            out.admission = certificate;
        else if (certificate + num(out.yearAverage) > 0)
            out.admission = R((certificate + num(out.yearAverage)) / 2);
        // For other codes decisionText must stay unset, since an empty text would replace the
        // looked-up label.
        if (sheet.decision >= 1 && sheet.decision <= 5)
            out.decisionText = decisionWording(sheet.decision, sheet.level, out.yearAverage,
                                               view);
        return out;
    }

    // Recovers the divisor that ties the weighted sum to the mean of the terms. With 240 before
    // the make-up exam and an average of 12 it is 20; a weighted sum of 250 after it then gives
    // 12.5. The test above 0 avoids dividing by zero.
    if (num(out.yearBeforeMakeUp) > 0)
        out.effectiveCoefficients = num(sheet.weightedYearBeforeMakeUp)
                                    / num(out.yearBeforeMakeUp);
    // With a make-up mark, the yearly average follows the ratio of the weighted sums after
    // and before it.
    if (num(sheet.makeUp) > 0 && num(out.effectiveCoefficients) > 0)
        out.yearAverage = R(num(sheet.weightedYear) / num(out.effectiveCoefficients));
    // The class view shows the earlier average only if it is above 10 or the make-up mark changed
    // it: 9.5 with no change is emptied, 10.5 stays. This has to follow the make-up correction,
    // which reads the earlier average through effectiveCoefficients.
    if (view == SheetView::Class && num(out.yearBeforeMakeUp) <= 10
        && num(out.yearBeforeMakeUp) == num(out.yearAverage)) {
        out.yearBeforeMakeUp.reset();
    }
    for (Value &average : out.termAverages)
        emptyIfZero(average);
    emptyIfZero(out.yearAverage);

    // Only level 4 has an admission average in these two views. A certificate of 8 with a yearly
    // average of 11 gives 9.5.
    if (sheet.level == 4) {
        // An empty average cannot be read: the admission average stays empty.
        if (certificate >= 10) {
            out.admission = R(certificate);
        } else if (certificate > 0) {
            if (out.yearAverage)
                out.admission = R((R(*out.yearAverage) + R(certificate)) / 2);
        } else if (num(sheet.storedYear) > 0) {
            if (view == SheetView::Pupil)
                out.admission = R(num(sheet.storedYear) / 2);
            else if (out.yearAverage)
                out.admission = R(*out.yearAverage / 2);
        }
    }
    // Set here for every code, so an unknown one gives an empty text and not an unset optional.
    out.decisionText = decisionWording(sheet.decision, sheet.level, out.yearAverage, view);
    return out;
}

QDate ageReference(int schoolYear)
{
    // School year 2023 gives 31 December 2007.
    return QDate(schoolYear - 16, 12, 31);
}

// The order of the tests sets the priority: a sufficient average promotes even a pupil whose
// current code is KeptDecision, that code then shields him from the age rule, and age decides the
// rest. Levels outside 1 to 4 return the current decision untouched.
int proposedDecision(int current, int level, const Value &yearAverage, const Value &certificate,
                     const Value &admission, const Birth &birth, int schoolYear)
{
    if (level >= 1 && level <= 3) {
        if (num(yearAverage) >= 10)
            return Promoted;
    } else if (level == 4) {
        // The class council's own decision step asks 10 of the admission average.
        if (num(certificate) >= 10 || num(admission) >= 9)
            return Promoted;
    } else {
        return current;
    }
    if (current == KeptDecision)
        return current;
    // For school year 2023, a pupil born on 1 January 2008 or later repeats and one born by 31
    // December 2007 ends his studies. A "D" record without a valid date also ends in EndOfStudies.
    if (birth.ness == QLatin1String("D"))
        return birth.date.isValid() && birth.date > ageReference(schoolYear) ? Repeats
                                                                             : EndOfStudies;
    // With the year alone, 2007 still repeats in school year 2023 and 2006 ends studies.
    return num(birth.year) < schoolYear - 16 ? EndOfStudies : Repeats;
}

// Works on its own copy of the sheet. Level, class number, stored yearly average and certificate
// are not part of the rewrite and keep their stored values, so deriveSheet can run on the new sums
// before anything is saved.
SheetFields applyRewrite(SheetFields sheet, const SheetRewrite &rewrite)
{
    for (int t = 0; t < 3; ++t) {
        sheet.coefficientSums[t] = rewrite.coefficientSums[t];
        sheet.weightedSums[t] = rewrite.weightedSums[t];
    }
    sheet.weightedYear = rewrite.weightedYear;
    sheet.weightedYearBeforeMakeUp = rewrite.weightedYearBeforeMakeUp;
    sheet.makeUp = rewrite.makeUp;
    sheet.yearCoefficients = rewrite.yearCoefficients;
    sheet.decision = rewrite.decision;
    return sheet;
}

SheetRewrite rewriteSheet(const GradeTotals &totals, const SheetFields &sheet,
                          const PupilFacts &pupil, int schoolYear,
                          const std::vector<Distinction> &distinctions)
{
    SheetRewrite out;
    for (int t = 0; t < 3; ++t) {
        out.coefficientSums[t] = totals.termCoefficients[t];
        out.averageSums[t] = R(totals.termAverages[t]);
        out.weightedSums[t] = R(totals.weightedTerms[t]);
        out.termAverages[t] = R(totals.terms[t]);
    }
    out.yearAverageSum = R(totals.yearAverage);
    out.weightedYear = R(totals.weightedYear);
    out.weightedYearBeforeMakeUp = R(totals.weightedYearBeforeMakeUp);
    out.makeUp = R(totals.makeUp);
    // The per-line sum includes the exempt subject, so 1 is taken off for it.
    out.yearCoefficients = totals.yearCoefficients - (pupil.exempt ? 1 : 0);
    // Adds the two averages as already rounded, so the figure agrees with the term averages
    // written beside it.
    out.firstTwoTerms = R(out.termAverages[0] + out.termAverages[1]);
    out.letters = R(totals.letters);
    out.sciences = R(totals.sciences);
    out.letters2 = R(totals.letters2);
    out.sciences2 = R(totals.sciences2);
    out.lettersCoefficients = totals.lettersCoefficients;
    out.sciencesCoefficients = totals.sciencesCoefficients;

    // Uses the unrounded sums of the lines' term averages; the count below is of terms with a
    // coefficient, as in deriveSheet.
    const double averageSum = totals.termAverages[0] + totals.termAverages[1]
                              + totals.termAverages[2];
    const auto counted = std::count_if(totals.termCoefficients.begin(),
                                       totals.termCoefficients.end(),
                                       [](int c) { return c > 0; });
    // With no counted term there is nothing to divide by: the stored average stays.
    if (averageSum > 0 && counted > 0)
        out.average = R(averageSum / double(counted));

    // applyRewrite copies the decision too, so the stored one is put in first; the proposal
    // replaces it at the end.
    out.decision = sheet.decision;
    const SheetDerived derived = deriveSheet(applyRewrite(sheet, out), SheetView::Pupil);
    out.admission = derived.admission;

    for (int t = 0; t < 3; ++t) {
        // A term without coefficients has its distinction and remark reset to 0. A term with
        // coefficients but no matching row leaves both unset, so the stored values stay.
        if (out.coefficientSums[t] == 0) {
            out.distinction[t] = 0;
            out.remark[t] = 0;
        } else if (const Distinction *row = lastDistinction(num(derived.termAverages[t]),
                                                            distinctions)) {
            out.distinction[t] = row->number;
            out.remark[t] = row->remark;
        }
    }
    // The proposal starts from the stored decision, which is how a KeptDecision survives, and from
    // averages derived from the new sums, not the stored ones.
    out.decision = proposedDecision(sheet.decision, pupil.level, derived.yearAverage,
                                    sheet.certificate, derived.admission, pupil.birth,
                                    schoolYear);
    return out;
}

Value certificateSum(const Value &weightedMarks, const Value &optionalMark)
{
    // Only the points above 10 are added: 200 with an optional mark of 14 gives 204, and a mark of
    // 10 or less changes nothing.
    if (num(optionalMark) > 10)
        return num(weightedMarks) + num(optionalMark) - 10;
    return weightedMarks;
}

Value certificateAverage(const Value &weightedMarks, const Value &optionalMark,
                         const Value &coefficients)
{
    if (num(coefficients) <= 0)
        return std::nullopt;
    return R(num(certificateSum(weightedMarks, optionalMark)) / num(coefficients));
}

QString provinceName(const Value &number)
{
    // The position is the province number less one, so the order of the names must not change, and
    // the limit of 48 below matches the length of the table.
    static const char *const names[] = {
        "أدرار",     "الشلف",     "الأغواط",   "أم البواقي", "باتنة",      "بجاية",
        "بسكرة",     "بشار",      "بليدة",     "البويرة",    "تمنراست",    "تبسة",
        "تلمسان",    "تيارت",     "تيزيوزو",   "الجزائر",    "الجلفة",     "جيجل",
        "سطيف",      "سعيدة",     "سكيكدة",    "سيدي بلعباس", "عنابة",      "قالمة",
        "قسنطينة",   "مدية",      "مستغانم",   "مسيلة",      "معسكر",      "ورقلة",
        "وهران",     "البيض",     "إليزي",     "برج بوعريريج", "بومرداس",  "الطارف",
        "تندوف",     "تيسمسيلت",  "الواد",     "خنشلة",      "سوق أهراس",  "تيبازة",
        "ميلة",      "عين الدفلة", "النعامة",   "عين تيموشنت", "غرداية",    "غيليزان"};
    // NaN would pass the range test below, as both comparisons are false for it, and converting it
    // to int is undefined.
    if (!number || !std::isfinite(*number))
        return {};
    const double whole = std::trunc(*number);
    if (whole < 1 || whole > 48)
        return {};
    return QString::fromUtf8(names[int(whole) - 1]);
}

BirthTexts birthTexts(const Birth &birth)
{
    BirthTexts out;
    // A "D" record without a valid date leaves every text and figure empty, even if it has a year.
    if (birth.ness == QLatin1String("D")) {
        if (birth.date.isValid()) {
            out.date = birth.date.toString(QStringLiteral("yyyy/MM/dd"));
            out.day = birth.date.day();
            out.month = birth.date.month();
            out.year = birth.date.year();
        }
    } else if (birth.year) {
        out.date = QString::number(qint64(*birth.year));
        out.year = *birth.year;
    }
    // An empty part gives an empty text, so a record with only the year 2008 has "2008//" as
    // yearFirst.
    const auto two = [](const Value &v) {
        return v ? QStringLiteral("%1").arg(qint64(*v), 2, 10, QLatin1Char('0')) : QString();
    };
    if (out.year)
        out.yearFirst = QString::number(qint64(*out.year)) + QLatin1Char('/') + two(out.month)
                        + QLatin1Char('/') + two(out.day);
    return out;
}

QString repeaterText(const QString &reClass)
{
    return reClass.isEmpty() ? QStringLiteral("غير معيد") : reClass;
}

double largestCoefficientSum(const SheetFields &sheet)
{
    return std::max({num(sheet.coefficientSums[0]), num(sheet.coefficientSums[1]),
                     num(sheet.coefficientSums[2])});
}

Value classListAverage(const SheetFields &sheet, const SheetDerived &derived)
{
    // Level 4 lists the admission average, which the class view derives for that level only.
    return sheet.level < 4 ? sheet.storedYear : derived.admission;
}

ChoiceChange finalChoiceChanged(int finalChoice)
{
    ChoiceChange change;
    // Choices above 10 are streams, which imply promotion and leave the lycee unchanged. Lower
    // values are themselves decision codes: 12 sets decision 1, while 2 sets decision 2 and clears
    // the lycee.
    if (finalChoice > 10) {
        change.decision = Promoted;
    } else {
        change.decision = finalChoice;
        change.lycee = 0;
    }
    return change;
}

ChoiceChange decisionChanged(int decision)
{
    ChoiceChange change;
    // The reverse of finalChoiceChanged. Promotion or no decision clears the choice so that a
    // stream can be picked, and 2 and 3 are copied to it. Codes such as 4, 5 or 33 change nothing.
    if (decision <= 1) {
        change.finalChoice = 0;
        change.lycee = 0;
    } else if (decision == Repeats || decision == EndOfStudies) {
        change.finalChoice = decision;
        change.lycee = 0;
    }
    return change;
}

std::optional<int> secondWish(int firstWish)
{
    if (firstWish == 11)
        return 12;
    if (firstWish == 12)
        return 11;
    return std::nullopt;
}

} // namespace data
