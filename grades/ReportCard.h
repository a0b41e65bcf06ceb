#pragma once

#include "grades/Ranks.h"
#include "platform/report/Report.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace db {
class Database;
class Dataset;
} // namespace db

namespace grades {

class TermAbsences;

// Where a report card reads: one card per record of pupils (Nom, Prenom, Class, Redoublant,
// Ordre, DateNess, Mat), each with the results sheet that results is kept on and the grade
// lines that lines is kept on (their master links move them with the pupil), the school and
// options records, the print date and the distinction scale. The data module's datasets for
// the term cards (cardSources()); another caller may give archived sheets and lines.
struct CardSources
{
    db::Dataset *pupils = nullptr;
    db::Dataset *results = nullptr;
    db::Dataset *lines = nullptr;
    db::Dataset *school = nullptr;    // Societe
    db::Dataset *options = nullptr;   // Prefers
    db::Dataset *printDate = nullptr; // IMP
    db::Dataset *scale = nullptr;     // Titres
    db::Database *database = nullptr; // for the absence days
};
CardSources cardSources();

// A column of the subject grid: its name, heading lines, width (mm) and the field it shows
// for a term ("A%1": the term's number in place of %1; empty: nothing in that term).
struct CardColumn
{
    QString name;
    QStringList heading;
    qreal width = 10;
    std::function<QString(int term)> field;
    // A mark printed with two decimals; other values print as their field shows them.
    bool mark = true;
};

// The statement of assessment results of a term ("كشف نتائج التقويم"): one A4 page per pupil,
// the page header with the pupil, the subject grid, and the summary block with totals,
// averages, ranks, absences, the council's award, remark and decision. The three term card
// forms are this design with their own grid columns.
class ReportCard : public report::Report
{
public:
    // The forms: terms 1 and 2, term 3 (annual average and make-up columns), and the card with
    // hand-written remarks or teachers' signatures (annual average and signature columns).
    enum class Kind { Term, Annual, Remarks };

    ReportCard(const QString &name, Kind kind, const CardSources &sources);
    ~ReportCard() override;

    Kind kind() const { return m_kind; }

    // The term printed, 1 to 3; set before the preview.
    int Trimestre = 1;
    // The subject that cost the pupil his award through the eliminatory mark this term.
    QString MatiereElim;

    // What the caller sets up before the preview.
    // Hides every rank: subject ranks, class and level ranks with their counts.
    void hideRanks();
    bool ranksHidden() const { return m_ranksHidden; }
    // The remarks card: teachers' remarks left blank to be written by hand; the signature
    // column shown.
    void setRemarksByHand(bool byHand);
    void setTeacherSignatures(bool shown);
    // Opens the absence days of term for the pupils, counted up to the print date.
    void openAbsences(int term);
    // Runs once per pupil before his page header.
    std::function<void()> onPupil;
    // Runs after each pupil's card: the number of cards done and the number to do.
    std::function<void(int done, int total)> progress;

    // The card's handlers.
    void QuickRep1BeforePrint();
    void QRDBText5Print();
    void QRSubDetail1BeforePrint();
    void DetailBand1BeforePrint();

    // The wording of the award one step above a distinction code (3 to 6), as the
    // eliminatory-mark line prints it.
    static QString awardAbove(int code);
    // The columns of a form's subject grid, right to left.
    static QList<CardColumn> columnsOf(Kind kind);

protected:
    const CardSources &sources() const { return m_sources; }

private:
    void buildPageHeader();
    void buildGrid();
    void buildSummary(report::Band *block);
    void setUpTerm(bool first);
    void show(const QStringList &names, bool visible);
    int eliminatedCode(int level, double average);
    void termSubjectRank(QString &text);

    Kind m_kind;
    CardSources m_sources;
    QList<CardColumn> m_columns;
    std::unique_ptr<TermAbsences> m_absences;
    bool m_ranksHidden = false;
    bool m_remarksByHand = false;
    bool m_signatures = false;
    int m_pupilCount = 0;
    // The subject ranks of the class and term printed, made once per class and print.
    QHash<QString, int> m_subjectRanks;
    QString m_subjectRanksOf;
    // The counts beside the class and level ranks.
    CouncilCounts m_counts;
};

} // namespace grades
