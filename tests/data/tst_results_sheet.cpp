/*
 * Pins down the arithmetic that turns a pupil's stored sums and grade lines into averages, an
 * admission average, a decision and its wording. One path fills a SheetFields and passes it to
 * deriveSheet under the pupil, class or stream view, which differ in what they round, hide or
 * divide by. The other runs GradeLineInput values through computeGradeLine into GradeTotals and
 * hands the finished totals to rewriteSheet. The helpers give a common baseline, so altering one
 * of its numbers shifts expected values in many tests.
 */
#include "data/ResultsSheet.h"

#include <gtest/gtest.h>

using data::SheetFields;
using data::SheetView;
using data::Value;

namespace {

// A default-built Value is the empty result. Tests expect it where there is nothing to average,
// which differs from a result of 0.
const Value None;

// Three terms with coefficient sums 10 and weighted sums giving 10, 11 and 12.
SheetFields sheet(int level = 2)
{
    SheetFields s;
    s.level = level;
    s.classNumber = 1;
    s.coefficientSums = {10.0, 10.0, 10.0};
    s.weightedSums = {100.0, 110.0, 120.0};
    // Both yearly sums are 11 times 10 coefficients, so a make-up has no effect until a test sets
    // makeUp and moves weightedYear away from 110.
    s.weightedYear = 110;
    s.weightedYearBeforeMakeUp = 110;
    s.yearCoefficients = 10;
    return s;
}

data::GradeLineInput line(int subject, std::array<int, 3> coefficients)
{
    data::GradeLineInput in;
    // The year matters: evenLine counts on the rule from 2022 on, under which three equal marks
    // average to that same mark.
    in.schoolYear = 2023;
    in.subject = subject;
    for (int t = 0; t < 3; ++t)
        in.terms[t].coefficient = coefficients[t];
    return in;
}

// A line whose three terms all average m (A = B = C = m from 2022 on).
data::GradeLineInput evenLine(int subject, double m, int coefficient)
{
    data::GradeLineInput in = line(subject, {coefficient, coefficient, coefficient});
    for (auto &term : in.terms) {
        term.a = m;
        term.b = m;
        term.c = m;
    }
    in.yearCoefficient = coefficient;
    return in;
}

// Adds each line together with its computed result and calls finish() once, after the last one;
// the totals are read only after that.
data::GradeTotals total(const std::vector<data::GradeLineInput> &lines)
{
    data::GradeTotals totals;
    for (const auto &in : lines)
        totals.add(in, data::computeGradeLine(in));
    totals.finish();
    return totals;
}

} // namespace

TEST(ResultsSheet, TermAndYearAverages)
{
    SheetFields s = sheet();
    data::SheetDerived d = data::deriveSheet(s, SheetView::Pupil);
    EXPECT_EQ(d.classLabel, QStringLiteral("2.م.1"));
    EXPECT_EQ(d.termAverages[0], 10.0);
    EXPECT_EQ(d.yearAverage, 11.0);
    EXPECT_EQ(d.yearBeforeMakeUp, 11.0);
    EXPECT_EQ(d.effectiveCoefficients, 10.0);

    // A term without coefficients is left out of the yearly average.
    s.coefficientSums[1] = 0.0;
    d = data::deriveSheet(s, SheetView::Pupil);
    // Empty and not 0, since a 0 would pull the yearly average down to (10 + 0 + 12)/3 = 7.33.
    EXPECT_EQ(d.termAverages[1], None);
    EXPECT_EQ(d.yearAverage, 11.0) << "(10 + 12)/2";

    // A make-up mark scales the yearly average by the weighted sums after and before it:
    // SCoofR2 = 110/11 = 10; MmA = R(115/10) = 11.50.
    s = sheet();
    s.makeUp = 9;
    s.weightedYear = 115;
    d = data::deriveSheet(s, SheetView::Pupil);
    EXPECT_EQ(d.yearAverage, 11.5);
    EXPECT_EQ(d.yearBeforeMakeUp, 11.0);

    // Nothing counted: everything empty.
    s = SheetFields();
    d = data::deriveSheet(s, SheetView::Pupil);
    EXPECT_EQ(d.yearAverage, None);
    EXPECT_EQ(d.yearBeforeMakeUp, None);
    EXPECT_EQ(d.effectiveCoefficients, None);
}

// The class view empties the average before make-up when it is low and no make-up changed it,
// while the pupil view shows the same 9.50. Once a make-up lifts the year to 10.00, the class view
// shows the 9.50 too.
TEST(ResultsSheet, ClassViewHidesAnUnchangedLowAverage)
{
    SheetFields s = sheet();
    s.weightedSums = {90.0, 95.0, 100.0}; // 9, 9.5, 10 -> 9.50
    EXPECT_EQ(data::deriveSheet(s, SheetView::Class).yearBeforeMakeUp, None);
    EXPECT_EQ(data::deriveSheet(s, SheetView::Pupil).yearBeforeMakeUp, 9.5);
    s.makeUp = 10;
    s.weightedYear = 100;
    s.weightedYearBeforeMakeUp = 95; // SCoofR2 10, MmA 10.00
    EXPECT_EQ(data::deriveSheet(s, SheetView::Class).yearBeforeMakeUp, 9.5);
    EXPECT_EQ(data::deriveSheet(s, SheetView::Class).yearAverage, 10.0);
}

// The stream view divides the yearly sum by the stored yearCoefficients. With 12 stored, 126 gives
// 10.50; dividing by 110/11 = 10, as the pupil view does, would give 12.60, so the test tells the
// two ways apart.
TEST(ResultsSheet, StreamViewScalesByStoredCoefficients)
{
    SheetFields s = sheet(4);
    s.makeUp = 9;
    s.weightedYear = 126;
    s.yearCoefficients = 12;
    s.certificate = 8;
    const data::SheetDerived d = data::deriveSheet(s, SheetView::Stream);
    EXPECT_EQ(d.yearBeforeMakeUp, 11.0);
    EXPECT_EQ(d.yearAverage, 10.5) << "R(126/12)";
    EXPECT_EQ(d.admission, 9.25) << "R((8 + 10.5)/2)";
}

// At level 4 a certificate of 12.346 stands alone, while one of 8 is averaged with the yearly
// average: (8 + 11)/2 = 9.5. With an empty or 0 certificate half the yearly average is left, and
// the view decides which yearly average is tested and halved.
TEST(ResultsSheet, AdmissionAverage)
{
    struct Case
    {
        const char *what;
        SheetView view;
        Value certificate;
        bool withYear; // the sheet's terms give MmA 11
        Value storedYear;
        Value admission;
    };
    const Case cases[] = {
        {"certificate 12.346 shown as 12.35", SheetView::Pupil, 12.346, true, None, 12.35},
        {"certificate 8, MmA 11", SheetView::Pupil, 8, true, None, 9.5},
        {"certificate 8, MmA empty", SheetView::Pupil, 8, false, None, None},
        {"no certificate, MA 13", SheetView::Pupil, None, false, 13, 6.5},
        {"no certificate, nothing", SheetView::Pupil, 0, false, None, None},
        // The class view tests MA but halves MmA.
        {"class view, MA 13, MmA 11", SheetView::Class, None, true, 13, 5.5},
        {"class view, MA 13, MmA empty", SheetView::Class, None, false, 13, None},
        {"stream view, certificate 12.346 kept", SheetView::Stream, 12.346, true, None,
         12.346},
        {"stream view, certificate 0, MA 11", SheetView::Stream, None, true, None, 5.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SheetFields s = c.withYear ? sheet(4) : SheetFields();
        // The blank sheet needs level 4 too, or its rows would come out empty because of the level
        // and not because of the missing averages.
        s.level = 4;
        s.certificate = c.certificate;
        s.storedYear = c.storedYear;
        EXPECT_EQ(data::deriveSheet(s, c.view).admission, c.admission);
    }
    // Only level 4 has one on the pupil and class views.
    SheetFields s = sheet(3);
    s.certificate = 12;
    EXPECT_EQ(data::deriveSheet(s, SheetView::Pupil).admission, None);
}

// Code 1 is worded by level: level 4 names the first secondary year, level 2 the next level up. At
// level 2 with 9.8 the pupil view also says that the pupil was rescued; the other two views do
// not.
TEST(ResultsSheet, DecisionWording)
{
    struct Case
    {
        int level;
        int code;
        double termAverage; // all three terms
        SheetView view;
        std::optional<QString> text;
    };
    const QString up = QStringLiteral("ينتقل إلى المستوى الأعلى");
    const Case cases[] = {
        {4, 1, 12, SheetView::Pupil, QStringLiteral("ينتقل إلى السنة أولى ثانوي")},
        {2, 1, 12, SheetView::Pupil, up},
        {2, 1, 9.8, SheetView::Pupil, QStringLiteral("ينتقل إلى المستوى الأعلى بالإنقاذ")},
        {2, 1, 9.8, SheetView::Class, up},
        {2, 1, 9.8, SheetView::Stream, up},
        {4, 1, 9.8, SheetView::Stream, QStringLiteral("ينتقل إلى السنة أولى ثانوي")},
        {2, 2, 9, SheetView::Pupil, QStringLiteral("يعيد السنة")},
        {2, 3, 9, SheetView::Class, QStringLiteral("نهاية الدراسة")},
        {4, 4, 9, SheetView::Pupil, QStringLiteral("يوجه إلى التعليم المهني")},
        {4, 5, 9, SheetView::Stream, QStringLiteral("يوجه إلى التكوين المهني")},
        {2, 33, 9, SheetView::Pupil, QString()},
        {2, 33, 9, SheetView::Class, QString()},
        {2, 0, 9, SheetView::Pupil, QString()},
        // The stream view keeps the label looked up in the decisions table.
        {4, 33, 9, SheetView::Stream, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.code << " " << int(c.view));
        SheetFields s = sheet(c.level);
        // The baseline has 10 coefficients per term, so ten times the wanted average divides back
        // to it: 98/10 = 9.8.
        s.weightedSums = {c.termAverage * 10, c.termAverage * 10, c.termAverage * 10};
        s.decision = c.code;
        EXPECT_EQ(data::deriveSheet(s, c.view).decisionText, c.text);
    }
}

// An average of 10 or more gives code 1 at levels 1 to 3, even over code 33. Below 10, code 33
// stays, and otherwise the age rule gives 3 to a pupil who is too old and 2 to one who is not.
// Level 4 goes by certificate or admission: 9.20 passes, while 8.99 falls to the age rule in spite
// of a yearly average of 12.
TEST(ResultsSheet, ProposedDecision)
{
    const int year = 2023; // age reference 31/12/2007
    struct Case
    {
        const char *what;
        int current;
        int level;
        Value yearAverage;
        Value certificate;
        Value admission;
        data::Birth birth;
        int expected;
    };
    const data::Birth born15June = {QStringLiteral("D"), QDate(2007, 6, 15), 2007};
    const data::Birth bornJanuary = {QStringLiteral("D"), QDate(2008, 1, 1), 2008};
    // With the year alone, 2007 is not before 2007 and the pupil is not too old, though a full
    // date in June 2007 is. Year 2006 is too old.
    const data::Birth yearOnly = {QString(), QDate(), 2007};
    const data::Birth olderYearOnly = {QString(), QDate(), 2006};
    const Case cases[] = {
        {"level 2, 9.50, born 15/06 of Ann1-16: too old", 0, 2, 9.5, None, None, born15June,
         3},
        {"the same, birth year only", 0, 2, 9.5, None, None, yearOnly, 2},
        {"birth year before Ann1-16", 0, 2, 9.5, None, None, olderYearOnly, 3},
        {"born after the reference", 0, 1, 9.5, None, None, bornJanuary, 2},
        {"level 3, 8, code 33 stays", 33, 3, 8, None, None, yearOnly, 33},
        {"level 3, 12: promoted over 33", 33, 3, 12, None, None, yearOnly, 1},
        {"level 1, 10 exactly", 2, 1, 10, None, None, yearOnly, 1},
        {"level 4, certificate 8, admission 9.20", 0, 4, 8, 8, 9.2, yearOnly, 1},
        {"level 4, admission 8.99: age rule", 0, 4, 12, 8, 8.99, yearOnly, 2},
        {"level 4, certificate 10", 2, 4, None, 10, None, born15June, 1},
        {"level 9 keeps its code", 5, 9, 15, None, None, yearOnly, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(data::proposedDecision(c.current, c.level, c.yearAverage, c.certificate,
                                         c.admission, c.birth, year),
                  c.expected);
    }
    EXPECT_EQ(data::ageReference(2023), QDate(2007, 12, 31));
}

TEST(ResultsSheet, TotalsOfGradeLines)
{
    // Subject 30: terms 12, 12, 12 with coefficient 2; subject 100 of an exempt pupil:
    // terms 15 with coefficient 1; subject 50: exempt in term 2, 0 (not exempt) in term 3.
    data::GradeLineInput a = evenLine(30, 12, 2);
    data::GradeLineInput pe = evenLine(100, 15, 1);
    pe.pupilExempt = true;
    // The flag describes the pupil, so it is set on all three lines; subjects 30 and 50 still
    // count, as it drops only subject 100.
    a.pupilExempt = true;
    data::GradeLineInput c = evenLine(50, 8, 3);
    c.pupilExempt = true;
    c.terms[1] = {.remark = data::ExemptRemark};
    // Marks of 0 are still marks: the term adds 3 coefficients and no points.
    c.terms[2] = {.a = 0, .b = 0, .c = 0, .coefficient = 3};
    c.makeUp = 4;
    c.lettersCoefficient = 2;
    c.previousYear = 9;

    const data::GradeTotals t = total({a, pe, c});
    // Term 1: 2 + 3 (subject 100 left out); term 2: 2 (the exempt term's coefficient is
    // emptied... here 0 as well); term 3: 2 + 3 (a zero average that is not exempt counts).
    EXPECT_EQ(t.termCoefficients, (std::array<int, 3>{5, 2, 5}));
    EXPECT_EQ(t.termAverages[0], 12 + 15 + 8);
    // MCF: subject 100 of an exempt pupil adds nothing.
    EXPECT_EQ(t.weightedTerms[0], 24 + 24);
    EXPECT_EQ(t.weightedTerms[2], 24);
    EXPECT_DOUBLE_EQ(t.terms[0], 48.0 / 5);
    EXPECT_DOUBLE_EQ(t.terms[2], 24.0 / 5);
    EXPECT_EQ(t.makeUp, 4);
    // Subject 100 stays in this sum; rewriteSheet takes one off later for an exempt pupil.
    EXPECT_EQ(t.yearCoefficients, 2 + 1 + 3);
    // Subject 50: MmA0 = R((8 + 0)/2) = 4, MmA = 4 (make-up 4 is not better);
    // Mc = R((8 + 9)/3) = 5.67, ML = 11.34; the pupil's letters score = R(11.34/2) = 5.67.
    EXPECT_EQ(t.lettersCoefficients, 2);
    EXPECT_EQ(t.letters, 5.67);
}

// Follows grade lines through to the values meant for the stored sheet. In the result, nullopt
// leaves a stored field alone, while 0 is a value of its own.
TEST(ResultsSheet, Rewrite)
{
    // A row's second value is the distinction it gives, the next two its range and the last its
    // remark: 11.40 falls in 10 to 11.99 and gives 1 and 31.
    const std::vector<data::Distinction> titres = {
        {2, 1, 10, 11.99, 31},
        {2, 2, 12, 13.99, 32},
        // A second row holding 12..12.5: later in the order, so it wins.
        {3, 1, 12, 12.5, 33},
    };
    data::GradeLineInput a = evenLine(30, 12, 2);
    data::GradeLineInput b = evenLine(40, 11, 3);
    b.terms[1] = {.remark = data::ExemptRemark};
    data::GradeLineInput pe = evenLine(100, 16, 1);
    const data::GradeTotals totals = total({a, b, pe});
    EXPECT_EQ(totals.termCoefficients[0], 6) << "PE counts for a pupil who is not exempt";
    EXPECT_EQ(totals.weightedTerms[0], 24 + 33 + 16);

    SheetFields stored;
    stored.level = 2;
    stored.decision = 33;
    // An outdated yearly average. The decision below is 1 because it goes by the new 11.60 and not
    // by this 7.
    stored.storedYear = 7;
    const data::PupilFacts pupil = {2, true, {QString(), QDate(), 2008}};
    // The first totals were taken from a copy of this line, so the flag can change here before a
    // second set is built.
    pe.pupilExempt = true;
    const data::GradeTotals exemptTotals = total({a, b, pe});
    const data::SheetRewrite r = data::rewriteSheet(exemptTotals, stored, pupil, 2023, titres);

    // Term 1: coefficients 2 + 3 = 5 (PE out), MCF 24 + 33 = 57, T1 = 11.40.
    EXPECT_EQ(r.coefficientSums[0], 5.0);
    EXPECT_EQ(r.weightedSums[0], 57.0);
    EXPECT_EQ(r.termAverages[0], 11.4);
    // Term 2: only subject 30: 24/2 = 12.
    EXPECT_EQ(r.coefficientSums[1], 2.0);
    EXPECT_EQ(r.termAverages[1], 12.0);
    EXPECT_EQ(r.firstTwoTerms, 23.4);
    // The 16 of subject 100 is in this sum, though its coefficient is left out of term 1.
    EXPECT_EQ(r.averageSums[0], 12 + 11 + 16);
    EXPECT_EQ(r.yearCoefficients, 2 + 3 + 1 - 1) << "one less for an exempt pupil";
    // SMA = R((39 + 28 + 39)/3) = 35.33 (the sums of subject averages, as written).
    EXPECT_EQ(r.average, 35.33);
    // Distinctions from the sheet's term averages R(Smcf/SCoof): 11.40, 12.00, 11.40.
    EXPECT_EQ(r.distinction[0], 1);
    EXPECT_EQ(r.remark[0], 31);
    EXPECT_EQ(r.distinction[1], 1) << "12.00: the later row wins";
    EXPECT_EQ(r.remark[1], 33);
    // Yearly average (11.4 + 12 + 11.4)/3 = 11.60 >= 10: promoted over 33.
    EXPECT_EQ(r.decision, 1);
    EXPECT_EQ(r.admission, None) << "level 2 has no admission average";

    // Without totals, terms without coefficients get distinction 0; a level-3 pupil below
    // 10 keeps code 33.
    stored.level = 3;
    const data::SheetRewrite z = data::rewriteSheet(data::GradeTotals(), stored,
                                                    {3, false, {}}, 2023, titres);
    EXPECT_EQ(z.distinction, (std::array<std::optional<int>, 3>{0, 0, 0}));
    EXPECT_EQ(z.remark, (std::array<std::optional<int>, 3>{0, 0, 0}));
    EXPECT_EQ(z.average, std::nullopt) << "nothing to average: SMA left alone";
    EXPECT_EQ(z.decision, 33);
}

// At level 4 the new yearly average feeds the admission average, and that in turn the decision: an
// admission of 10 gives code 1.
TEST(ResultsSheet, RewriteGivesTheAdmissionAverage)
{
    data::GradeLineInput a = evenLine(30, 12, 2);
    SheetFields stored;
    stored.level = 4;
    stored.certificate = 8;
    const data::SheetRewrite r = data::rewriteSheet(total({a}), stored, {4, false, {}}, 2023,
                                                    {});
    // MmA 12, certificate 8: (12 + 8)/2 = 10.
    EXPECT_EQ(r.admission, 10.0);
    EXPECT_EQ(r.decision, 1);
}

// The second argument adds only its points above 10: 14 adds 4 to 150, while 9 and 10 add nothing.
// certificateAverage does the same before it divides by its third argument, and gives an empty
// value when that is 0.
TEST(ResultsSheet, CertificateAverage)
{
    EXPECT_EQ(data::certificateSum(150, 14), 154.0);
    EXPECT_EQ(data::certificateSum(150, 9), 150.0);
    EXPECT_EQ(data::certificateSum(150, 10), 150.0);
    EXPECT_EQ(data::certificateAverage(154, 9, 12), 12.83) << "R(154/12)";
    EXPECT_EQ(data::certificateAverage(150, 14, 12), 12.83) << "R(154/12)";
    EXPECT_EQ(data::certificateAverage(150, 14, 0), None);
}

TEST(ResultsSheet, ClassViewFields)
{
    EXPECT_EQ(data::provinceName(16), QStringLiteral("الجزائر"));
    // The code is cut to a whole number, not rounded, or 16.7 would name province 17.
    EXPECT_EQ(data::provinceName(16.7), QStringLiteral("الجزائر"));
    EXPECT_EQ(data::provinceName(1), QStringLiteral("أدرار"));
    EXPECT_EQ(data::provinceName(48), QStringLiteral("غيليزان"));
    EXPECT_EQ(data::provinceName(34), QStringLiteral("برج بوعريريج"));
    EXPECT_EQ(data::provinceName(0), QString());
    EXPECT_EQ(data::provinceName(49), QString());
    EXPECT_EQ(data::provinceName(None), QString());

    // Without the D mark and a date only the year is known: the day is empty, and yearFirst keeps
    // its slashes with nothing between them.
    data::BirthTexts b = data::birthTexts({QString(), QDate(), 2008});
    EXPECT_EQ(b.date, QStringLiteral("2008"));
    EXPECT_EQ(b.year, 2008.0);
    EXPECT_EQ(b.day, None);
    EXPECT_EQ(b.yearFirst, QStringLiteral("2008//"));
    b = data::birthTexts({QStringLiteral("D"), QDate(2009, 3, 5), 2009});
    EXPECT_EQ(b.date, QStringLiteral("2009/03/05"));
    EXPECT_EQ(b.day, 5.0);
    EXPECT_EQ(b.month, 3.0);
    EXPECT_EQ(b.yearFirst, QStringLiteral("2009/03/05"));

    EXPECT_EQ(data::repeaterText(QString()), QStringLiteral("غير معيد"));
    EXPECT_EQ(data::repeaterText(QStringLiteral("معيد")), QStringLiteral("معيد"));

    SheetFields s = sheet(3);
    s.coefficientSums = {10.0, 12.0, 11.0};
    s.storedYear = 11.25;
    EXPECT_EQ(data::largestCoefficientSum(s), 12.0);
    // At level 3 the list shows the stored yearly average and not one worked out from the terms.
    // At level 4, below, the certificate's 14 takes its place.
    EXPECT_EQ(data::classListAverage(s, data::deriveSheet(s, SheetView::Class)), 11.25);
    s.level = 4;
    s.certificate = 14;
    EXPECT_EQ(data::classListAverage(s, data::deriveSheet(s, SheetView::Class)), 14.0);
}

// Final choice and decision are kept in step: a change of one gives values for the other. Here 0
// resets a field and nullopt leaves it alone, so choice 12 sets decision 1 and keeps the lycee,
// while decision 4 touches neither field.
TEST(ResultsSheet, OrientationChoices)
{
    data::ChoiceChange c = data::finalChoiceChanged(12);
    EXPECT_EQ(c.decision, 1);
    EXPECT_EQ(c.lycee, std::nullopt);
    c = data::finalChoiceChanged(2);
    EXPECT_EQ(c.decision, 2);
    EXPECT_EQ(c.lycee, 0);
    c = data::decisionChanged(3);
    EXPECT_EQ(c.finalChoice, 3);
    EXPECT_EQ(c.lycee, 0);
    c = data::decisionChanged(1);
    EXPECT_EQ(c.finalChoice, 0);
    EXPECT_EQ(c.lycee, 0);
    c = data::decisionChanged(4);
    EXPECT_EQ(c.finalChoice, std::nullopt);
    EXPECT_EQ(c.lycee, std::nullopt);
    EXPECT_EQ(data::secondWish(11), 12);
    EXPECT_EQ(data::secondWish(12), 11);
    EXPECT_EQ(data::secondWish(13), std::nullopt);
}
