#pragma once

#include "data/GradeLine.h"
#include "data/ResultsSheet.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class TData1;

// The class-council preparation of a level or of the whole school for one term: the grade
// lines' stored averages and subject remarks, the distinctions and council remarks, the
// downgrade for eliminatory marks, the orientation proposals of the fourth year, the
// proposed decision, then the ranks.
namespace grades {

// What the options dialog asks for.
struct CouncilOptions
{
    int term = 1;                        // the term checked in the grade-sheet window
    bool allLevels = false;              // "كل المستويات", else the current level
    bool subjectRemarks = false;         // the grade lines' remarks
    bool councilRemarks = false;         // the council's remarks on the results sheet
    bool distinctions = false;
    bool preliminaryOrientation = false; // fourth year, terms 2 and 3
    bool decision = false;               // term 3
    bool finalOrientation = false;       // fourth year, term 3, and the best tenth
};

// A row of the distinction scale, in its order.
struct ScaleRow
{
    int number = 0;  // Num: the distinction code
    double from = 0; // Du
    double to = 0;   // Au
    int remark = 0;  // NumObs
    QString remarkText; // OBS: the remark's wording
    QString label;
};

// The seven rows the scale is reseeded with.
const std::vector<ScaleRow> &defaultScale();
// The last row whose range holds average (both ends included), or null.
const ScaleRow *scaleRow(double average, const std::vector<ScaleRow> &scale);

// The age rule of the council: born after the reference date, or, when only the birth year
// is known, in or after the school year's first calendar year less 16, gives 2 (repeats);
// otherwise 3 (end of studies). The reference is 31 December of ann1 - 16, or 31 August of
// ann2 - 16 when anim is 20 (the age at school entry).
QDate councilAgeReference(int ann1, int ann2, int anim);
int ageCode(const data::Birth &birth, const QDate &reference, int ann1);

// The proposed end-of-year decision of the council (term 3): promoted at 10 (for the fourth
// year by the certificate exam or the admission average), otherwise the age code; a decision
// 33 stays unless the pupil is promoted. Levels other than 1 to 4 keep theirs.
int councilDecision(int current, int level, const data::Value &yearAverage,
                    const data::Value &certificate, const data::Value &admission, int age);
// The fourth year's streams: 12 science and technology when the science score is at least
// the letters one, else 11 letters; the age code when the averages do not reach 10.
int preliminaryStream(const data::Value &term1, const data::Value &term2,
                      const data::Value &sciences2, const data::Value &letters2, int age);
int finalStream(const data::Value &certificate, const data::Value &yearAverage,
                const data::Value &sciences, const data::Value &letters, int age);
// A distinction of a term with an eliminatory mark: an award (4 and over) goes down by one.
int downgraded(int distinction);

// Called for each grade line of the class being prepared: lines done, lines of the class.
using CouncilProgress = std::function<void(int done, int total)>;

class CouncilPreparation
{
public:
    explicit CouncilPreparation(TData1 &data);
    ~CouncilPreparation();
    CouncilPreparation(const CouncilPreparation &) = delete;
    CouncilPreparation &operator=(const CouncilPreparation &) = delete;

    // False when another workstation is writing in the school database, so that the run
    // cannot have it to itself.
    bool gradeTablesFree();

    // The whole preparation in one transaction: a failure leaves every level as it was. The
    // data module's levels, classes and pupils are walked and come back where they were.
    // A scale of more than 8 rows is first reseeded with the default one.
    void run(const CouncilOptions &options, const CouncilProgress &progress = {});

    // A distinction scale of more than 8 rows becomes the default one, in one transaction.
    // Runs before the options dialog: cancelling the dialog keeps the reseeded scale.
    void reseedScale();

private:
    struct Run;
    std::vector<ScaleRow> readScale();
    void prepareLines(Run &run);
    void preparePupils(Run &run);
    void preparePupil(Run &run);

    TData1 &d;
    // The grade-sheet window's own cursors: results sheets for the ranks, the class's grade
    // lines with their averages, and the distinction scale.
    db::Table m_sheets;
    db::Table m_lines;
    db::Table m_scale;
};

} // namespace grades
