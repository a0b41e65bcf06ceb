#pragma once

#include <QString>

#include <array>
#include <optional>

// The arithmetic of one grade line (a pupil's marks in one subject for the year): term
// averages, yearly average, weighted values, orientation figures and mark texts. Pure code over
// plain values, so that every dataset and window carrying grade lines computes them here.
namespace data {

// A number that may be empty. Empty shows blank and reads as 0 in arithmetic.
using Value = std::optional<double>;

inline double num(const Value &value)
{
    return value.value_or(0.0);
}

// A value of 0 is shown blank.
inline void emptyIfZero(Value &value)
{
    if (num(value) == 0)
        value.reset();
}

// The justified-absence marker: the only marker that takes a zero mark out of an average.
QString justifiedAbsence();   // "غ.م"
QString unjustifiedAbsence(); // "غ.غ.م"

// Remark code of a term in which the pupil is exempt from the subject.
constexpr int ExemptRemark = 101;
// Remark code that switches the automatic remark of a term off.
constexpr int NoAutomaticRemark = -1;

// Class label: level, ".م.", class number.
QString classLabel(int level, int classNumber);

// Subjects that carry a second test. The short set leaves out 120, as older copies did.
bool isSecondTestSubject(int subject, bool shortSet = false);

// Which marks count by school year (the first calendar year of the school year).
struct YearRule
{
    bool secondTestCounts = false; // D counts for this subject and term
    bool newWeights = false;       // from 2022: continuous : exam = 1 : 2, else 2 : 3
};
YearRule yearRule(int schoolYear, int subject, int term, bool shortSet = false);

struct GradeTerm
{
    Value a{}; // continuous assessment
    Value b{}; // first test
    Value d{}; // second test
    Value c{}; // term exam
    QString absB{};
    QString absD{};
    QString absC{};
    int remark = 0;      // N_Obs
    int coefficient = 0; // Coof
};

struct GradeLineInput
{
    int schoolYear = 0; // Societe.Ann1
    int level = 0;
    int classNumber = 0;
    int subject = 0;
    std::array<GradeTerm, 3> terms;
    int yearCoefficient = 0; // CoofR
    Value makeUp;            // MR
    Value storedYear;        // MA, as stored
    Value previousYear;      // M3am
    int lettersCoefficient = 0;  // Coof_L
    int sciencesCoefficient = 0; // Coof_S
    bool pupilExempt = false;    // Disponse is "نعم"
    QString nom;
    QString prenom;
};

// How the copies of the formula carried by different views depart from the data module's.
struct GradeLineOptions
{
    enum class MakeUp {
        Better,           // MmA is the better of MmA0 and MR
        WheneverPositive, // MmA is MR whenever MR > 0, even when lower
        None              // MmA is the yearly average; no MmA0
    };
    enum class WeightedYear {
        BothAverages,  // MACFA from MmA, MACFR from MmA0
        FinalAverage,  // MACF from MmA only
        TermSum,       // MACF is the sum of the term values MCF1..MCF3
        None
    };
    enum class Orientation {
        WhenPositive, // Mc2, Mc only when their sum is positive; zero scores made empty
        McAlwaysSet,  // Mc2, Mc always set (0 included); scores as WhenPositive
        AlwaysSet,    // Mc2, Mc, ML, MS always set, ML2, MS2 when Mc2 > 0; nothing emptied
        AveragesOnly, // Mc2, Mc as WhenPositive; no ML, MS, ML2, MS2
        None
    };
    enum class ContinuousPart { Always, From2018, Never };

    bool shortSecondTestSet = false;
    MakeUp makeUp = MakeUp::Better;
    WeightedYear weightedYear = WeightedYear::BothAverages;
    Orientation orientation = Orientation::WhenPositive;
    ContinuousPart continuousPart = ContinuousPart::Always;
    bool markTexts = true;   // C13..C33, BB, DD, CC
    bool storedProduct = true; // MAA
    bool fullName = true;    // NomPreNom
    // The yearly average ends multiplied by the last non-zero term coefficient.
    bool yearTimesLastCoefficient = false;

    // The data module's grade lines and its second cursor over them.
    static GradeLineOptions dataModule();
    // The data module's class-wide grade lines.
    static GradeLineOptions classLines();
    // The grade sheets by class.
    static GradeLineOptions gradeSheets();
    // Grade lines of departing pupils.
    static GradeLineOptions departures();
    // Orientation counts and rankings, and the orientation follow-up card.
    static GradeLineOptions orientationCounts();
    // Per-subject comparison with the certificate exam.
    static GradeLineOptions certificateComparison();
};

struct GradeLineResult
{
    QString classLabel;
    std::array<Value, 3> continuousPart; // cm1..cm3
    std::array<Value, 3> termAverage;    // Mm1..Mm3 (M1..M3 of the comparison report)
    std::array<Value, 3> weightedExam;   // C13, C23, C33
    std::array<Value, 3> weightedTerm;   // MCF1..MCF3
    Value yearBeforeMakeUp;              // MmA0
    Value yearAverage;                   // MmA (MA of the comparison report)
    Value weightedYear;                  // MACFA, or MACF in the copies that have it
    Value weightedYearBeforeMakeUp;      // MACFR
    Value orientation2;                  // Mc2
    Value orientation;                   // Mc
    Value letters2;                      // ML2
    Value sciences2;                     // MS2
    Value letters;                       // ML
    Value sciences;                      // MS
    std::array<QString, 3> firstTestText;  // BB1..BB3
    std::array<QString, 3> secondTestText; // DD1..DD3
    std::array<QString, 3> examText;       // CC1..CC3
    Value storedProduct;                   // MAA
    QString fullName;                      // NomPreNom
};

GradeLineResult computeGradeLine(const GradeLineInput &input,
                                 const GradeLineOptions &options = GradeLineOptions::dataModule());

// A mark as the grade texts print it: "00.00".
QString markText(double value);

} // namespace data
