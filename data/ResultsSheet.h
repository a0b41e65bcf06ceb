#pragma once

#include "data/GradeLine.h"
#include "data/GradeLineRules.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// A pupil's results sheet: the totals of his grade lines, the values derived from them, the
// distinctions and the proposed decision. Pure code; the data module reads and writes fields.
namespace data {

// What the pupil's grade lines add up to.
struct GradeTotals
{
    std::array<int, 3> termCoefficients{};  // SC1..SC3
    std::array<double, 3> termAverages{};   // sums of Mm1..Mm3
    double yearAverage = 0;                 // sum of MmA
    std::array<double, 3> weightedTerms{};  // sums of MCF1..MCF3
    double weightedYear = 0;                // sum of MACFA
    double weightedYearBeforeMakeUp = 0;    // sum of MACFR
    double makeUp = 0;                      // sum of MR
    int yearCoefficients = 0;               // sum of CoofR
    double letters = 0;                     // ML, then the pupil's letters score
    double sciences = 0;                    // MS
    double letters2 = 0;                    // ML2
    double sciences2 = 0;                   // MS2
    int lettersCoefficients = 0;            // sum of Coof_L
    int sciencesCoefficients = 0;           // sum of Coof_S
    std::array<double, 3> terms{};          // T1..T3, not rounded

    // Adds one grade line (its stored inputs and derived values).
    void add(const GradeLineInput &line, const GradeLineResult &derived);
    // The term averages and the pupil's letters and sciences scores, once every line is in.
    void finish();
};

// The stored fields of a results sheet that its derived values read.
struct SheetFields
{
    int level = 0;
    int classNumber = 0;
    std::array<Value, 3> weightedSums;     // Smcf1..Smcf3
    std::array<Value, 3> coefficientSums;  // SCoof1..SCoof3
    Value weightedYear;                    // SMCFA
    Value weightedYearBeforeMakeUp;        // SMCFR
    Value makeUp;                          // SMR
    Value yearCoefficients;                // SCoofR
    Value storedYear;                      // MA
    Value certificate;                     // M_BEF
    int decision = 0;                      // N_DesConsProf
};

// The three views of the results sheets.
enum class SheetView {
    Pupil, // the current pupil's sheet (Notes)
    Class, // the sheets of a class (Table1)
    Stream // the fourth-year sheets by final orientation (NootesOr)
};

struct SheetDerived
{
    QString classLabel;
    std::array<Value, 3> termAverages; // Mm1..Mm3 (M1..M3 on the stream view)
    Value yearAverage;                 // MmA (MA on the stream view)
    Value yearBeforeMakeUp;            // MmA0
    Value effectiveCoefficients;       // SCoofR2
    Value admission;                   // M_Pass
    // The decision wording; empty optional on the stream view means "keep the looked-up label".
    std::optional<QString> decisionText;
};

SheetDerived deriveSheet(const SheetFields &sheet, SheetView view);

// Decision codes.
constexpr int Promoted = 1;
constexpr int Repeats = 2;
constexpr int EndOfStudies = 3;
constexpr int KeptDecision = 33;

// The pupil's birth as the age rule reads it.
struct Birth
{
    QString ness; // "D" when the full date is known
    QDate date;   // Dtness
    Value year;   // AnnNess
};

// What the sheet rewrite reads of the pupil record.
struct PupilFacts
{
    int level = 0;            // Niv
    bool exempt = false;      // Disponse is "نعم"
    Birth birth;
};

// 31 December of the school year's first calendar year, 16 years earlier.
QDate ageReference(int schoolYear);

// The proposed decision: promoted by average, else 33 kept, else by age; other levels keep
// theirs.
int proposedDecision(int current, int level, const Value &yearAverage, const Value &certificate,
                     const Value &admission, const Birth &birth, int schoolYear);

// What rewriting the sheet writes. Empty optionals are fields left as they were.
struct SheetRewrite
{
    std::array<double, 3> coefficientSums{}; // SCoof1..3
    std::array<double, 3> averageSums{};     // Sm1..3
    double yearAverageSum = 0;               // SSMA
    std::array<double, 3> weightedSums{};    // Smcf1..3
    double weightedYear = 0;                 // SMCFA
    double weightedYearBeforeMakeUp = 0;     // SMCFR
    double makeUp = 0;                       // SMR
    int yearCoefficients = 0;                // SCoofR
    std::array<double, 3> termAverages{};    // SMT1..3
    double firstTwoTerms = 0;                // SMT12
    double letters = 0;                      // ML
    double sciences = 0;                     // MS
    double letters2 = 0;                     // ML2
    double sciences2 = 0;                    // MS2
    int lettersCoefficients = 0;             // SCL
    int sciencesCoefficients = 0;            // SCS
    std::optional<double> average;           // SMA
    Value admission;                         // PASS
    std::array<std::optional<int>, 3> distinction;   // N_Ijaza1..3
    std::array<std::optional<int>, 3> remark;        // N_ObsConsProf1..3 and N_ObsConseillé1..3
    int decision = 0;                                // N_DesConsProf
};

// The rewrite of a sheet from the pupil's totals. sheet holds the sheet as it is stored
// (its level, certificate average, stored yearly average and decision are read).
SheetRewrite rewriteSheet(const GradeTotals &totals, const SheetFields &sheet,
                          const PupilFacts &pupil, int schoolYear,
                          const std::vector<Distinction> &distinctions);
// The sheet's fields once the rewrite is applied.
SheetFields applyRewrite(SheetFields sheet, const SheetRewrite &rewrite);

// The certificate-exam weighted sum: marks of the optional subject above 10 are a bonus.
Value certificateSum(const Value &weightedMarks, const Value &optionalMark);
// The certificate-exam average; empty when the pupil has no certificate coefficient.
Value certificateAverage(const Value &weightedMarks, const Value &optionalMark,
                         const Value &coefficients);

// Birthplace province by number (whole part of Note5), empty outside 1..48.
QString provinceName(const Value &number);

struct BirthTexts
{
    QString date;        // DateNess
    Value day;           // JJ
    Value month;         // MM
    Value year;          // AA
    QString yearFirst;   // ADtNess
};
BirthTexts birthTexts(const Birth &birth);

// The repeater text of a class list.
QString repeaterText(const QString &reClass);

// The class view's extra figures.
double largestCoefficientSum(const SheetFields &sheet); // SF
Value classListAverage(const SheetFields &sheet, const SheetDerived &derived); // Moy

// Orientation choices of the class view: what changes when one field is set.
struct ChoiceChange
{
    std::optional<int> decision;    // N_DesConsProf
    std::optional<int> finalChoice; // N_ChoixFinal
    std::optional<int> lycee;       // N_Lyce
};
ChoiceChange finalChoiceChanged(int finalChoice);
ChoiceChange decisionChanged(int decision);
// The second wish that follows a first wish (letters 11 and sciences 12 pair up).
std::optional<int> secondWish(int firstWish);

} // namespace data
