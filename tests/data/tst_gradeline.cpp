// Grade-line arithmetic, every figure worked out by hand from the formula:
//   CA = (A + B [+ D when it counts]) / n, n = 2 or 3 less one per zero test marked "غ.م";
//   up to 2021: cm = R(2CA), Mm = R((2CA + 3C) / w), w = 5, or 2 when C = 0 is marked "غ.م";
//   from 2022:  cm = R(CA),  Mm = R((CA + 2C) / w),  w = 3, or 1 when C = 0 is marked "غ.م".
#include "data/GradeLine.h"

#include <QString>

#include <gtest/gtest.h>

using data::GradeLineInput;
using data::GradeLineOptions;
using data::GradeLineResult;
using data::GradeTerm;
using data::Value;

namespace {

// J beside a 0 takes that test out of the divisor, while U leaves the 0 counted. A 15, B 0, D 9
// gives 24 / 2 = 12 with J but 24 / 3 = 8 with U.
const QString J = data::justifiedAbsence();
const QString U = data::unjustifiedAbsence();
const Value None;

// One term worked by hand. Expected values are of type Value because a continuous part of 0 comes
// back empty, which a plain number could not express.
struct TermCase
{
    int year;
    int subject;
    int term; // 1..3
    GradeTerm marks;
    Value continuousPart; // cm
    Value average;        // Mm
    // Shown through SCOPED_TRACE when a case fails, so the hand calculation stands beside the
    // wrong figure.
    const char *working;
};

GradeLineResult computeTerm(const TermCase &c, const GradeLineOptions &options = {})
{
    GradeLineInput in;
    in.schoolYear = c.year;
    in.subject = c.subject;
    in.level = 1;
    in.classNumber = 1;
    // The term number counts from 1 and the array from 0. The other two terms stay as constructed,
    // which is why callers read back just the term they filled.
    in.terms[c.term - 1] = c.marks;
    return data::computeGradeLine(in, options);
}

// The same three terms in every yearly case: a grade line of subject 20 in 2021.
//   T1 A12 B14 C11: CA 13, Mm1 = R((26 + 33) / 5) = 11.80
//   T2 A10 B8 C9:   CA 9,  Mm2 = R((18 + 27) / 5) = 9.00
//   T3 A14 B15 C16: CA 14.5, Mm3 = R((29 + 48) / 5) = 15.40
GradeLineInput yearLine(int subject = 20)
{
    GradeLineInput in;
    in.schoolYear = 2021;
    in.level = 2;
    in.classNumber = 3;
    in.subject = subject;
    // D is left empty in the three terms; in 2021 it has no weight, so the averages are the same
    // for a second-test subject such as 40.
    in.terms[0] = {.a = 12, .b = 14, .c = 11, .coefficient = 2};
    in.terms[1] = {.a = 10, .b = 8, .c = 9, .coefficient = 2};
    in.terms[2] = {.a = 14, .b = 15, .c = 16, .coefficient = 2};
    in.yearCoefficient = 2;
    return in;
}

// A line whose terms average 8, 9 and 8.5 in 2023 (A = B = C gives Mm = A): MmA0 = 8.50.
GradeLineInput eightAndAHalf()
{
    GradeLineInput in;
    in.schoolYear = 2023;
    in.subject = 30;
    in.terms[0] = {.a = 8, .b = 8, .c = 8, .coefficient = 1};
    in.terms[1] = {.a = 9, .b = 9, .c = 9, .coefficient = 1};
    in.terms[2] = {.a = 8.5, .b = 8.5, .c = 8.5, .coefficient = 1};
    // Unlike the term coefficients of 1, so a weighted yearly value shows which coefficient it
    // used: 8.5 x 3 = 25.50.
    in.yearCoefficient = 3;
    return in;
}

// Holds the remark and nothing else: marks and coefficient stay unset. Such a term has no average
// and leaves the yearly divisor.
GradeTerm exemptTerm()
{
    return {.remark = data::ExemptRemark};
}

} // namespace

TEST(GradeLine, TermAveragesByYearBand)
{
    // Rounding comes last. For 2017 CA is 11.3333, and 2CA = 22.667 gives 22.67; a CA rounded
    // first to 11.33 would give 22.66. Designated initialisers must follow the order in which
    // GradeTerm declares its fields, hence .d before .c.
    const TermCase cases[] = {
        // 2017 and earlier: D counts for 10, 40, 60, 70, 120 in every term, weights 2 : 3.
        {2016, 40, 2, {.a = 10, .b = 12, .d = 14, .c = 11}, 24, 11.4,
         "CA = 36/3 = 12; cm 24; (24 + 33)/5 = 11.40"},
        {2016, 20, 1, {.a = 10, .b = 12, .d = 14, .c = 11}, 22, 11,
         "subject 20 has no second test: CA = 22/2 = 11; (22 + 33)/5 = 11.00"},
        {2017, 40, 3, {.a = 10, .b = 11, .d = 13, .c = 12}, 22.67, 11.73,
         "CA = 34/3 = 11.333; cm R(22.667) = 22.67; (22.667 + 36)/5 = 11.7333 -> 11.73"},
        {2016, 40, 3, {.a = 15, .b = 0, .d = 9, .c = 8, .absB = J}, 24, 9.6,
         "B excused: n = 2; CA = 24/2 = 12; (24 + 24)/5 = 9.60"},
        {2016, 40, 1, {.a = 15, .b = 0, .d = 9, .c = 8, .absB = U}, 16, 8,
         "unjustified: n = 3; CA = 24/3 = 8; (16 + 24)/5 = 8.00"},
        {2016, 10, 1, {.a = 13, .b = 11, .d = 0, .c = 0, .absD = J, .absC = J}, 24, 12,
         "D excused: CA = 24/2 = 12; exam excused: w = 2; 24/2 = 12.00"},
        // 2018: D counts in term 1 only.
        {2018, 40, 1, {.a = 10, .b = 12, .d = 14, .c = 11}, 24, 11.4,
         "CA = 36/3 = 12; (24 + 33)/5 = 11.40"},
        {2018, 40, 2, {.a = 10, .b = 12, .d = 14, .c = 11}, 22, 11,
         "term 2: D ignored; CA = 11; (22 + 33)/5 = 11.00"},
        {2018, 120, 1, {.a = 9.5, .b = 14, .d = 16.25, .c = 12.5}, 26.5, 12.8,
         "CA = 39.75/3 = 13.25; cm 26.50; (26.5 + 37.5)/5 = 12.80"},
        // 2019: D counts for 10 and 40 in term 1 only.
        {2019, 60, 1, {.a = 10, .b = 12, .d = 14, .c = 11}, 22, 11,
         "subject 60: D ignored; CA = 11; 11.00"},
        {2019, 10, 1, {.a = 10, .b = 12, .d = 14, .c = 11}, 24, 11.4,
         "CA = 12; (24 + 33)/5 = 11.40"},
        {2019, 10, 2, {.a = 10, .b = 12, .d = 14, .c = 11}, 22, 11, "term 2: 11.00"},
        {2019, 10, 1, {.a = 14, .b = 0, .d = 0, .c = 13, .absB = J, .absD = J}, 28, 13.4,
         "both tests excused: n = 1; CA = 14; (28 + 39)/5 = 13.40"},
        // 2020 and 2021: D never counts.
        {2021, 40, 1, {.a = 10, .b = 12, .d = 14, .c = 11}, 22, 11,
         "CA = 22/2 = 11; (22 + 33)/5 = 11.00"},
        {2021, 20, 1, {.a = 12, .b = 14, .c = 0, .absC = J}, 26, 13,
         "exam excused: w = 2; 26/2 = 13.00"},
        {2021, 20, 1, {.a = 12, .b = 14, .c = 0, .absC = U}, 26, 5.2,
         "unjustified: (26 + 0)/5 = 5.20"},
        {2020, 30, 3, {.a = 7.25, .b = 0, .c = 9.5, .absB = J}, 14.5, 8.6,
         "B excused: CA = 7.25; (14.5 + 28.5)/5 = 8.60"},
        {2020, 30, 3, {.a = 7.25, .b = 0, .c = 9.5}, 7.25, 7.15,
         "B = 0 counts: CA = 3.625; cm R(7.25); (7.25 + 28.5)/5 = 7.15"},
        {2021, 20, 2, {.a = 0, .b = 0, .c = 0}, None, 0,
         "all zero, no marker: Mm 0 stays (cm 0 is made empty)"},
        // 2022: D counts in term 1, weights 1 : 2.
        {2022, 10, 1, {.a = 10, .b = 12, .d = 14, .c = 11}, 12, 11.33,
         "CA = 12; cm 12.00; (12 + 22)/3 = 11.333 -> 11.33"},
        {2022, 10, 2, {.a = 10, .b = 12, .d = 14, .c = 11}, 11, 11,
         "term 2: CA = 11; (11 + 22)/3 = 11.00"},
        {2022, 20, 1, {.a = 12, .b = 14, .c = 0, .absC = J}, 13, 13,
         "exam excused: w = 1; CA = 13.00"},
        {2022, 20, 1, {.a = 12, .b = 14, .c = 0, .absC = U}, 13, 4.33,
         "unjustified: 13/3 = 4.333 -> 4.33"},
        {2022, 20, 3, {.a = 10, .b = 13, .c = 14}, 11.5, 13.17,
         "CA = 11.5; (11.5 + 28)/3 = 13.1667 -> 13.17"},
        // 2023 and later: D never counts, weights 1 : 2.
        {2023, 40, 1, {.a = 10, .b = 12, .d = 14, .c = 11}, 11, 11,
         "D ignored: CA = 11; (11 + 22)/3 = 11.00"},
        {2024, 70, 2, {.a = 16, .b = 0, .c = 0, .absB = J, .absC = J}, 16, 16,
         "B and exam excused: CA = A = 16; 16/1 = 16.00"},
        {2023, 30, 1, {.a = 9, .b = 8.5, .c = 0}, 8.75, 2.92,
         "exam 0 unmarked: CA = 8.75; 8.75/3 = 2.9167 -> 2.92"},
        {2025, 30, 3, {.a = 17.5, .b = 18, .c = 19.75}, 17.75, 19.08,
         "CA = 17.75; (17.75 + 39.5)/3 = 19.0833 -> 19.08"},
    };
    for (const TermCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << " subject " << c.subject << " term "
                                        << c.term << ": " << c.working);
        const GradeLineResult r = computeTerm(c);
        // Compared exactly, with no tolerance: both sides are figures of two decimals, and an
        // empty result must not pass for 0.
        EXPECT_EQ(r.continuousPart[c.term - 1], c.continuousPart);
        EXPECT_EQ(r.termAverage[c.term - 1], c.average);
    }
}

TEST(GradeLine, SecondTestCountsByYearTable)
{
    struct Row
    {
        int year;
        int subject;
        int term;
        bool counts;
    };
    // The rows stand on both sides of each change of rule: 2017 and 2018, 2018 and 2019, 2019 and
    // 2020, 2021 and 2022, 2022 and 2023. The years 2005 and 2030 show that the first and last
    // bands run on. Subject 30 has no counted second test even in 2017.
    const Row rows[] = {
        {2005, 120, 3, true}, {2017, 60, 2, true},  {2017, 30, 1, false},
        {2018, 70, 1, true},  {2018, 70, 3, false}, {2019, 40, 1, true},
        {2019, 70, 1, false}, {2019, 120, 1, false}, {2020, 10, 1, false},
        {2021, 40, 1, false}, {2022, 120, 1, true}, {2022, 60, 2, false},
        {2023, 10, 1, false}, {2030, 40, 1, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.year << " " << row.subject << " " << row.term);
        EXPECT_EQ(data::yearRule(row.year, row.subject, row.term).secondTestCounts, row.counts);
    }
    // The weights change between these two years: false means 2 : 3 for continuous part and exam,
    // true means 1 : 2.
    EXPECT_FALSE(data::yearRule(2021, 10, 1).newWeights);
    EXPECT_TRUE(data::yearRule(2022, 10, 1).newWeights);
    // The older copies leave 120 out of the second-test subjects.
    EXPECT_FALSE(data::yearRule(2017, 120, 1, true).secondTestCounts);
    // 70 still counts, so the fourth argument narrows the set of subjects and does not switch the
    // second test off.
    EXPECT_TRUE(data::yearRule(2017, 70, 1, true).secondTestCounts);
}

TEST(GradeLine, YearlyAverageAndWeightedValues)
{
    const GradeLineResult r = data::computeGradeLine(yearLine());
    EXPECT_EQ(r.classLabel, QStringLiteral("2.م.3"));
    EXPECT_EQ(r.termAverage[0], 11.8);
    EXPECT_EQ(r.termAverage[1], 9.0);
    EXPECT_EQ(r.termAverage[2], 15.4);
    // MCFt = R(Mmt x 2)
    EXPECT_EQ(r.weightedTerm[0], 23.6);
    EXPECT_EQ(r.weightedTerm[1], 18.0);
    EXPECT_EQ(r.weightedTerm[2], 30.8);
    // (11.8 + 9 + 15.4)/3 = 12.0667 -> 12.07; no make-up mark.
    EXPECT_EQ(r.yearBeforeMakeUp, 12.07);
    EXPECT_EQ(r.yearAverage, 12.07);
    // Taken from the rounded average: 12.07 x 2 = 24.14, where the unrounded 12.0667 x 2 would
    // round to 24.13.
    EXPECT_EQ(r.weightedYear, 24.14);
    EXPECT_EQ(r.weightedYearBeforeMakeUp, 24.14);
    // C13 = 3 x 11, not rounded.
    EXPECT_EQ(r.weightedExam[0], 33.0);
}

TEST(GradeLine, ExemptAndAbsentTermsLeaveTheDivisor)
{
    struct Case
    {
        const char *what;
        int subject;
        // A bit mask: 2 (binary 010) replaces term 2, 3 (011) replaces terms 1 and 2, and 7 (111)
        // replaces the three.
        int emptyTerms; // bit t: term t+1 replaced
        GradeTerm replacement;
        Value year;
        Value secondTerm;
        Value secondWeighted;
    };
    // D needs its excuse as well, though D has no weight in 2021: with B, D and C excused on
    // subject 40 the term has no average and leaves the divisor, giving 27.2 / 2 = 13.60.
    const GradeTerm allAbsent = {.a = 0, .b = 0, .d = 0, .c = 0,
                                 .absB = J, .absD = J, .absC = J, .coefficient = 2};
    GradeTerm absentAndExempt = allAbsent;
    absentAndExempt.remark = data::ExemptRemark;
    // The same absence on subject 20, which has no second test to excuse. The term then keeps an
    // average of 0 and stays in the divisor, so the year drops from 13.60 to 9.07.
    const GradeTerm absentNoSecondTest = {.a = 0, .b = 0, .c = 0, .absB = J, .absC = J,
                                          .coefficient = 2};
    const Case cases[] = {
        {"term 2 exempt: (11.8 + 15.4)/2 = 13.60", 20, 2, exemptTerm(), 13.6, None, None},
        {"terms 1 and 2 exempt: the third term's 15.40", 20, 3, exemptTerm(), 15.4, None,
         None},
        {"every term exempt: no yearly average", 20, 7, exemptTerm(), None, None, None},
        {"term 2 missed with excuses on a second-test subject: 13.60", 40, 2, allAbsent, 13.6,
         None, None},
        // Exempt and wholly absent at once: the term leaves the divisor once, not twice
        // (twice would give 27.2/1 = 27.20).
        {"exempt and wholly absent: 13.60", 40, 2, absentAndExempt, 13.6, None, None},
        {"no second test, so never wholly absent: 27.2/3 = 9.07", 20, 2, absentNoSecondTest,
         9.07, 0.0, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GradeLineInput in = yearLine(c.subject);
        for (int t = 0; t < 3; ++t) {
            // Tests bit t of the mask; terms whose bit is clear keep the marks of yearLine.
            if (c.emptyTerms & (1 << t))
                in.terms[t] = c.replacement;
        }
        const GradeLineResult r = data::computeGradeLine(in);
        EXPECT_EQ(r.yearBeforeMakeUp, c.year);
        // No make-up mark is set in these cases, so the average before and after that step must
        // agree, also when both are empty.
        EXPECT_EQ(r.yearAverage, c.year);
        EXPECT_EQ(r.termAverage[1], c.secondTerm);
        EXPECT_EQ(r.weightedTerm[1], c.secondWeighted);
    }
}

TEST(GradeLine, MakeUpMark)
{
    struct Case
    {
        const char *what;
        GradeLineInput line;
        Value makeUp;
        Value before;
        Value after;
        Value weighted;
        // Stays at 0.0 when there is no average before the make-up mark, whereas the final
        // weighted value is then empty unless a make-up mark supplies it.
        Value weightedBefore;
    };
    GradeLineInput none = eightAndAHalf();
    // Drops the three terms but keeps the year coefficient of 3, so a make-up mark of 10 still
    // gives a weighted 30.
    none.terms = {exemptTerm(), exemptTerm(), exemptTerm()};
    const Case cases[] = {
        {"9 beats 8.50", eightAndAHalf(), 9.0, 8.5, 9.0, 27.0, 25.5},
        {"7 does not", eightAndAHalf(), 7.0, 8.5, 8.5, 25.5, 25.5},
        {"no make-up mark", eightAndAHalf(), None, 8.5, 8.5, 25.5, 25.5},
        {"no counted term: the make-up mark is the average", none, 10.0, None, 10.0, 30.0,
         0.0},
        {"no counted term, no make-up mark", none, None, None, None, None, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GradeLineInput in = c.line;
        in.makeUp = c.makeUp;
        // With the default options the better of the two figures wins: 9 replaces 8.50 and gives 9
        // x 3 = 27, while 7 leaves 8.50 and 25.50 in place.
        const GradeLineResult r = data::computeGradeLine(in);
        EXPECT_EQ(r.yearBeforeMakeUp, c.before);
        EXPECT_EQ(r.yearAverage, c.after);
        EXPECT_EQ(r.weightedYear, c.weighted);
        EXPECT_EQ(r.weightedYearBeforeMakeUp, c.weightedBefore);
    }
}

TEST(GradeLine, TermValuesAndCoefficients)
{
    GradeLineInput in = yearLine(100);
    in.terms[1].coefficient = 0;
    GradeLineResult r = data::computeGradeLine(in);
    EXPECT_EQ(r.weightedTerm[1], None) << "no coefficient, no weighted value";
    // Subject 100 is weighted like another subject as long as the pupil is not exempt: 11.8 x 2 =
    // 23.60. The next step changes that.
    EXPECT_EQ(r.weightedTerm[0], 23.6);

    // Physical education of an exempt pupil: its term values stay empty.
    in = yearLine(100);
    in.terms[0] = {.a = 12, .b = 12, .c = 12, .coefficient = 1};
    // The exemption empties the weighted value alone; the term average is still worked out, here
    // (24 + 36) / 5 = 12.
    in.pupilExempt = true;
    r = data::computeGradeLine(in);
    EXPECT_EQ(r.termAverage[0], 12.0);
    EXPECT_EQ(r.weightedTerm[0], None);
    // Another subject of the same pupil keeps its values.
    in.subject = 30;
    // The input is the same except for the subject, so the exemption flag acts on physical
    // education and not on the whole line: 12 x 1 = 12.
    EXPECT_EQ(data::computeGradeLine(in).weightedTerm[0], 12.0);
}

TEST(GradeLine, MarkTexts)
{
    GradeLineInput in;
    in.schoolYear = 2021;
    in.subject = 40;
    // A 0 with a marker shows the marker, and a positive mark shows its figure. firstTestText is
    // made from B and secondTestText from D.
    in.terms[0] = {.a = 10, .b = 0, .d = 7.5, .c = 15, .absB = J};
    in.terms[1] = {.a = 10, .b = 7.5, .c = 0, .absC = U};
    // The two empty marks are treated differently: B reads as 0 and lets its marker show, while
    // the exam text stays blank in spite of J.
    in.terms[2] = {.a = 10, .absB = J, .absC = J}; // B and C never entered
    GradeLineResult r = data::computeGradeLine(in);
    EXPECT_EQ(r.firstTestText[0], J);
    EXPECT_EQ(r.secondTestText[0], QStringLiteral("07.50"));
    // The exam text carries the weighted exam and not the mark itself: 15 x 3 = 45 under the
    // weights of 2021.
    EXPECT_EQ(r.weightedExam[0], 45.0);
    EXPECT_EQ(r.examText[0], QStringLiteral("45.00"));
    EXPECT_EQ(r.firstTestText[1], QStringLiteral("07.50"));
    // QString's == treats null and empty text as equal, so this asks for no text and does not tell
    // the two apart.
    EXPECT_EQ(r.secondTestText[1], QString()) << "D never entered";
    EXPECT_EQ(r.examText[1], U);
    EXPECT_EQ(r.firstTestText[2], J) << "an empty mark reads 0 beside its marker";
    EXPECT_EQ(r.examText[2], QString()) << "an exam never entered shows nothing";

    // Only the year changes. The exam weight falls from 3 to 2, and the same mark of 15 now gives
    // 30.
    in.schoolYear = 2022;
    r = data::computeGradeLine(in);
    EXPECT_EQ(r.weightedExam[0], 30.0);
    EXPECT_EQ(r.examText[0], QStringLiteral("30.00"));
}

TEST(GradeLine, StoredProductAndName)
{
    GradeLineInput in = yearLine();
    in.storedYear = 12.5;
    // The coefficients become 2, 3 and 0. The 0 at the end is passed over, and 12.5 x 3 = 37.5
    // points to term 2, where term 1 would give 25.
    in.terms[2].coefficient = 0;
    in.terms[1].coefficient = 3;
    in.nom = QStringLiteral("بن علي");
    in.prenom = QStringLiteral("سليم");
    GradeLineResult r = data::computeGradeLine(in);
    EXPECT_EQ(r.storedProduct, 37.5) << "MA x the last non-zero term coefficient (term 2)";
    EXPECT_EQ(r.fullName, QStringLiteral("بن علي   سليم"));

    // The stored yearly figure of 12.5 is still set, yet the product is empty because no term
    // counts any more.
    in.terms = {exemptTerm(), exemptTerm(), exemptTerm()};
    EXPECT_EQ(data::computeGradeLine(in).storedProduct, None) << "only with a yearly average";
}

TEST(GradeLine, OrientationFigures)
{
    GradeLineInput in = yearLine();
    in.previousYear = 12;
    in.lettersCoefficient = 3;
    // A coefficient of 0 gives a score of 0, which the default options turn into an empty one.
    in.sciencesCoefficient = 0;
    const GradeLineResult r = data::computeGradeLine(in);
    // Mc2 = R((12 + 11.8 + 9)/3) = R(10.9333) = 10.93; Mc = R((2 x 12.07 + 12)/3) = 12.05
    EXPECT_EQ(r.orientation2, 10.93);
    // Scores start from the rounded figure: 10.93 x 3 = 32.79, where the unrounded 10.9333 x 3
    // would give 32.80.
    EXPECT_EQ(r.letters2, 32.79);
    EXPECT_EQ(r.orientation, 12.05);
    EXPECT_EQ(r.letters, 36.15);
    EXPECT_EQ(r.sciences, None) << "a zero score is made empty";
    EXPECT_EQ(r.sciences2, None);

    // With no marks, no previous year and no coefficients the orientation figures come to 0 and
    // are emptied, as the scores are.
    GradeLineInput empty;
    empty.schoolYear = 2021;
    const GradeLineResult e = data::computeGradeLine(empty);
    EXPECT_EQ(e.orientation2, None);
    EXPECT_EQ(e.orientation, None);
    EXPECT_EQ(e.letters, None);
}

// Fields fed by the same product (the weighted average before and after a make-up mark that
// changes nothing, the letters and sciences scores under equal coefficients) each hold that
// product rounded, as fields fed by different products do. Every term averages 8.35 (2023,
// A = B = C), so MmA0 = 8.35 and Mc2 = R(16.7 / 3) = 5.57; no third-year average. Products off
// the cent: 8.35 x 3 = 25.049999..., 5.57 x 3 = 16.71, 5.57 x 7 = 38.99.
TEST(GradeLine, FieldsFedByTheSameProductHoldItRounded)
{
    struct Case
    {
        const char *what;
        Value makeUp;
        // Equal and unequal pairs are both tried, in either order, so a value taken over from one
        // field to its neighbour under unequal coefficients would show.
        int letters, sciences;
        Value weighted, weightedBefore, letters2, sciences2, lettersScore, sciencesScore;
    };
    const Case cases[] = {
        {"no make-up mark, equal coefficients", None, 3, 3, 25.05, 25.05, 16.71, 16.71, 16.71,
         16.71},
        {"a make-up mark equal to the average", 8.35, 3, 3, 25.05, 25.05, 16.71, 16.71, 16.71,
         16.71},
        // MmA 9.15: MACFA = R(27.45), Mc = R(18.3 / 3) = 6.10, ML = MS = 18.30
        {"a better make-up mark", 9.15, 3, 3, 27.45, 25.05, 16.71, 16.71, 18.3, 18.3},
        {"unequal coefficients", None, 3, 7, 25.05, 25.05, 16.71, 38.99, 16.71, 38.99},
        {"unequal coefficients, the other way", None, 7, 3, 25.05, 25.05, 38.99, 16.71, 38.99,
         16.71},
        {"equal coefficients of 0: empty scores", None, 0, 0, 25.05, 25.05, None, None, None,
         None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GradeLineInput in;
        in.schoolYear = 2023;
        in.subject = 30;
        for (GradeTerm &term : in.terms)
            term = {.a = 8.35, .b = 8.35, .c = 8.35, .coefficient = 1};
        in.yearCoefficient = 3;
        in.makeUp = c.makeUp;
        // No previous yearly average is set, so it adds 0 to both orientation figures although the
        // division is still by 3.
        in.lettersCoefficient = c.letters;
        in.sciencesCoefficient = c.sciences;
        const GradeLineResult r = data::computeGradeLine(in);
        EXPECT_EQ(r.yearBeforeMakeUp, 8.35);
        EXPECT_EQ(r.orientation2, 5.57);
        EXPECT_EQ(r.weightedYear, c.weighted);
        EXPECT_EQ(r.weightedYearBeforeMakeUp, c.weightedBefore);
        // This pair comes from Mc2, which uses the first two terms and so ignores the make-up
        // mark: it stays at 16.71 in the 9.15 case while letters and sciences rise to 18.30.
        EXPECT_EQ(r.letters2, c.letters2);
        EXPECT_EQ(r.sciences2, c.sciences2);
        EXPECT_EQ(r.letters, c.lettersScore);
        EXPECT_EQ(r.sciences, c.sciencesScore);
    }
    // the class lines set every score, and the second pair only past a positive Mc2
    GradeLineInput in;
    in.schoolYear = 2023;
    in.subject = 30;
    for (GradeTerm &term : in.terms)
        term = {.a = 8.35, .b = 8.35, .c = 8.35, .coefficient = 1};
    in.lettersCoefficient = 3;
    in.sciencesCoefficient = 3;
    // The class lines reach their scores through other rules on zeros, so the same products are
    // checked there too: 5.57 x 3 = 16.71 in the four fields.
    const GradeLineResult all = data::computeGradeLine(in, GradeLineOptions::classLines());
    EXPECT_EQ(all.letters, 16.71);
    EXPECT_EQ(all.sciences, 16.71);
    EXPECT_EQ(all.letters2, 16.71);
    EXPECT_EQ(all.sciences2, 16.71);
}

TEST(GradeLine, EmptyIsNotZero)
{
    GradeLineInput in;
    in.schoolYear = 2021;
    in.subject = 20;
    const GradeLineResult r = data::computeGradeLine(in);
    // Nothing entered: each term reads 0 and counts; the yearly average 0 is shown blank.
    EXPECT_EQ(r.termAverage[0], 0.0);
    // A zero that counts is kept here, unlike the None given by three exempt terms. It is the
    // final yearly average that turns 0 into empty.
    EXPECT_EQ(r.yearBeforeMakeUp, 0.0);
    EXPECT_EQ(r.yearAverage, None);
    EXPECT_EQ(r.continuousPart[0], None);
    EXPECT_EQ(r.weightedTerm[0], None) << "no coefficient";
    EXPECT_EQ(r.weightedYear, None);
    EXPECT_EQ(r.firstTestText[0], QString());
    EXPECT_EQ(r.examText[0], QString());
}

// The copies of the formula carried by other views, each through its options.
TEST(GradeLineVariants, ClassLines)
{
    GradeLineInput in = eightAndAHalf();
    // Lower than the 8.50 of the terms, so it tells the two rules apart: the default options would
    // keep 8.50.
    in.makeUp = 7;
    const GradeLineResult r = data::computeGradeLine(in, GradeLineOptions::classLines());
    EXPECT_EQ(r.yearBeforeMakeUp, 8.5);
    EXPECT_EQ(r.yearAverage, 7.0) << "the make-up mark wins even when lower";
    EXPECT_EQ(r.weightedYear, 21.0) << "MACF = R(7 x 3)";
    EXPECT_EQ(r.weightedYearBeforeMakeUp, None);
    EXPECT_EQ(r.continuousPart[0], None);
    EXPECT_EQ(r.firstTestText[0], QString());
    EXPECT_EQ(r.storedProduct, None);
    EXPECT_EQ(r.fullName, QString());

    // Orientation figures are kept at 0; ML2 and MS2 only with Mc2 > 0.
    GradeLineInput exempt;
    exempt.schoolYear = 2021;
    exempt.terms = {exemptTerm(), exemptTerm(), exemptTerm()};
    // Even with a coefficient set the score is 0 x 2 = 0. It stays 0.0 in letters but is left
    // empty in letters2, because Mc2 is not above 0.
    exempt.lettersCoefficient = 2;
    const GradeLineResult z = data::computeGradeLine(exempt, GradeLineOptions::classLines());
    EXPECT_EQ(z.orientation2, 0.0);
    EXPECT_EQ(z.orientation, 0.0);
    EXPECT_EQ(z.letters, 0.0);
    EXPECT_EQ(z.sciences, 0.0);
    EXPECT_EQ(z.letters2, None);
    EXPECT_EQ(z.sciences2, None);
}

TEST(GradeLineVariants, GradeSheets)
{
    GradeLineInput in = yearLine();
    // These two fields give the default line an orientation average of 12.05 and a letters score
    // of 36.15, so the None expected below comes from the options and not from missing input.
    in.previousYear = 12;
    in.lettersCoefficient = 3;
    const GradeLineResult full = data::computeGradeLine(in);
    const GradeLineResult r = data::computeGradeLine(in, GradeLineOptions::gradeSheets());
    // Compares the three terms at once with the default result: these options leave the term and
    // yearly averages alone and drop the weighted year, the scores and the continuous part.
    EXPECT_EQ(r.termAverage, full.termAverage);
    EXPECT_EQ(r.weightedTerm, full.weightedTerm);
    EXPECT_EQ(r.yearAverage, full.yearAverage);
    EXPECT_EQ(r.weightedYear, None);
    EXPECT_EQ(r.orientation, None);
    EXPECT_EQ(r.letters, None);
    EXPECT_EQ(r.letters2, None);
    EXPECT_EQ(r.continuousPart[0], None);
}

TEST(GradeLineVariants, Departures)
{
    GradeLineInput in;
    in.schoolYear = 2017;
    in.subject = 120;
    in.terms[0] = {.a = 9.5, .b = 14, .d = 16.25, .c = 12.5, .coefficient = 1};
    // Far above the 4.07 of the terms, so a make-up step would show at once in yearAverage.
    in.makeUp = 15;
    in.lettersCoefficient = 2;
    const GradeLineResult r = data::computeGradeLine(in, GradeLineOptions::departures());
    // 120 is not in the short set: CA = 23.5/2 = 11.75; (23.5 + 37.5)/5 = 12.20.
    EXPECT_EQ(r.termAverage[0], 12.2);
    EXPECT_EQ(r.continuousPart[0], None) << "no continuous part before 2018";
    // Terms 2 and 3 count as 0: 12.2/3 = 4.0667 -> 4.07, no make-up step.
    EXPECT_EQ(r.yearAverage, 4.07);
    EXPECT_EQ(r.yearBeforeMakeUp, None);
    EXPECT_EQ(r.weightedYear, None);
    EXPECT_EQ(r.letters, None);
    // The same input with the default options: D counts, CA = 39.75 / 3 = 13.25, and (26.5 + 37.5)
    // / 5 = 12.80.
    EXPECT_EQ(data::computeGradeLine(in).termAverage[0], 12.8) << "full set: D counts";

    // From this year on the continuous part is filled: 2 x 11.75 = 23.50, still without D for
    // subject 120.
    in.schoolYear = 2018;
    EXPECT_EQ(data::computeGradeLine(in, GradeLineOptions::departures()).continuousPart[0],
              23.5);
}

TEST(GradeLineVariants, OrientationCounts)
{
    GradeLineInput in = eightAndAHalf();
    in.makeUp = 7;
    in.lettersCoefficient = 2;
    const GradeLineResult r = data::computeGradeLine(in,
                                                     GradeLineOptions::orientationCounts());
    // The make-up mark wins although it is lower than 8.50, as in the class lines.
    EXPECT_EQ(r.yearAverage, 7.0);
    EXPECT_EQ(r.weightedYear, 21.0);
    EXPECT_EQ(r.weightedYearBeforeMakeUp, None);
    // Mc = R((2 x 7 + 0)/3) = 4.67; ML = R(4.67 x 2) = 9.34.
    EXPECT_EQ(r.orientation, 4.67);
    // The score uses the rounded 4.67; 4.6667 x 2 would round to 9.33.
    EXPECT_EQ(r.letters, 9.34);
    EXPECT_EQ(r.sciences, None);
    EXPECT_EQ(r.examText[0], QString());

    GradeLineInput exempt;
    exempt.schoolYear = 2021;
    exempt.terms = {exemptTerm(), exemptTerm(), exemptTerm()};
    const GradeLineResult z = data::computeGradeLine(exempt,
                                                     GradeLineOptions::orientationCounts());
    // The two treatments of zero meet here: the orientation average keeps its 0, while the scores
    // made from it are emptied.
    EXPECT_EQ(z.orientation2, 0.0) << "always set";
    EXPECT_EQ(z.letters2, None) << "zero scores still made empty";
}

TEST(GradeLineVariants, CertificateComparison)
{
    GradeLineInput in = yearLine();
    // Ends the coefficients with a 0, so the last non-zero one is that of term 2, and term 3 has
    // no weighted value to add.
    in.terms[2].coefficient = 0;
    in.makeUp = 19;
    const GradeLineResult r = data::computeGradeLine(in,
                                                     GradeLineOptions::certificateComparison());
    EXPECT_EQ(r.termAverage[0], 11.8);
    EXPECT_EQ(r.weightedTerm[2], None);
    // MACF = R(23.6 + 18 + 0) = 41.60
    EXPECT_EQ(r.weightedYear, 41.6);
    // No make-up step: 12.07, then times the last non-zero coefficient (term 2): 24.14.
    EXPECT_EQ(r.yearAverage, 12.07 * 2);
    EXPECT_EQ(r.continuousPart[0], None);
}

TEST(GradeLineTexts, LabelsAndMarkTextsFollowTheirValuesWhateverCameBefore)
{
    // the same value again, a neighbour, then back: each call gives its own value's text
    const struct
    {
        int level, classNumber;
        const char *label;
    } labels[] = {{2, 1, "2.م.1"},  {2, 1, "2.م.1"},   {3, 1, "3.م.1"}, {2, 1, "2.م.1"},
                  {2, 10, "2.م.10"}, {21, 0, "21.م.0"}, {0, 0, "0.م.0"}, {2, 1, "2.م.1"}};
    // Levels and classes are chosen to collide if their digits were simply run together: level 2
    // class 10 and level 21 class 0 both read 210.
    for (const auto &c : labels)
        EXPECT_EQ(data::classLabel(c.level, c.classNumber), QString::fromUtf8(c.label))
            << c.level << "/" << c.classNumber;

    const struct
    {
        // 12.875 is exact in binary and its half goes up to 12.88, while the double nearest to
        // 9.995 lies just below it and gives 09.99. Negative zero and -0.004 must show no minus
        // sign.
        double value;
        const char *text;
    } marks[] = {{12.875, "12.88"}, {12.875, "12.88"}, {9.995, "09.99"}, {0.0, "00.00"},
                 {-0.0, "00.00"},   {-0.004, "00.00"}, {-12.5, "-12.50"}, {60, "60.00"},
                 {9.995, "09.99"},  {12.875, "12.88"}};
    for (const auto &c : marks)
        EXPECT_EQ(data::markText(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(GradeLineTexts, FullNamesFollowTheirPupilWhateverCameBefore)
{
    // the same pupil again, a name or a first name alone changed, a name moved between the
    // two, empty parts, then back to the first
    const struct
    {
        // Two of the pairs hold the same words split at another place, so their full names differ
        // just in where the three spaces stand. Names joined without a boundary could not tell
        // them apart.
        const char *nom, *prenom, *full;
    } names[] = {{"بن علي", "سليم", "بن علي   سليم"}, {"بن علي", "سليم", "بن علي   سليم"},
                 {"بن علي", "سليمة", "بن علي   سليمة"}, {"علي", "سليمة", "علي   سليمة"},
                 {"علي بن", "سليمة", "علي بن   سليمة"}, {"علي", "بن سليمة", "علي   بن سليمة"},
                 {"", "", "   "},                      {"علي", "", "علي   "},
                 {"", "علي", "   علي"},                 {"بن علي", "سليم", "بن علي   سليم"}};
    GradeLineInput in = yearLine();
    for (const auto &c : names) {
        in.nom = QString::fromUtf8(c.nom);
        in.prenom = QString::fromUtf8(c.prenom);
        // The separator of three spaces is kept when a part is empty, so two empty names give
        // three spaces and not an empty text.
        EXPECT_EQ(data::computeGradeLine(in).fullName, QString::fromUtf8(c.full))
            << c.nom << " / " << c.prenom;
    }
    // a null name reads as an empty one
    in.nom = QString();
    in.prenom = QStringLiteral("x");
    EXPECT_EQ(data::computeGradeLine(in).fullName, QStringLiteral("   x"));
}

TEST(GradeLineTexts, MarkTextsStayRightPastManyValues)
{
    // more values than any store of made texts would hold, twice over and in two orders
    const auto expected = [](int cents) {
        // Works on whole cents, so the expected text involves no rounding of doubles: 750 gives 7
        // and 50, padded to 07.50.
        const int whole = cents / 100, part = cents % 100;
        return QStringLiteral("%1.%2").arg(whole, 2, 10, QLatin1Char('0')).arg(part, 2, 10,
                                                                                 QLatin1Char('0'));
    };
    int wrong = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i <= 20000; ++i) {
            // The first pass climbs from 0.00 to 200.00 and the second comes back down, so each
            // value is asked for again after a different neighbour.
            const int cents = pass == 0 ? i : 20000 - i;
            // The && counts a mismatch only when the texts differ, and prints the first five; the
            // full number is left to the check after the loops.
            if (data::markText(cents / 100.0) != expected(cents) && ++wrong <= 5)
                ADD_FAILURE() << cents << ": " << data::markText(cents / 100.0).toStdString();
        }
    }
    EXPECT_EQ(wrong, 0);
}
