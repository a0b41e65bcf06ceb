#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

#include <QList>

// The candidates of the certificate exam (every pupil of the fourth year) as the exams office
// receives them: the school's overall figures and the certified list, on A4 or A3 landscape.
namespace orientation::candidates {

// The overall figures of the figures page, Q1..Q12.
//
// A girl is a pupil whose `Sex` is "أنثى", as in the exam statistics: a candidate without a sex
// is counted in neither sex but in the totals, which count every candidate (Q3) and every
// exempt candidate (Q12), so a missing sex shows as a total above its two parts.
struct Figures
{
    int boys = 0;        // Q1
    int girls = 0;       // Q2
    int total = 0;       // Q3
    int plasticArts = 0; // Q4, optional subject 80
    int music = 0;       // Q5, optional subject 90
    int options = 0;     // Q6
    int blind = 0;       // Q7
    int motor = 0;       // Q8
    int handicaps = 0;   // Q9
    int exemptBoys = 0;  // Q10, exempt from physical education
    int exemptGirls = 0; // Q11
    int exempt = 0;      // Q12

    // Q1..Q12 in order.
    QList<int> labels() const;
};

// The figures counted over the candidates (the rows of `Juin`) and their optional subjects
// (`Notes`), both open, by the layer's filters; each filter is taken off after its count.
Figures count(db::Dataset &juin, db::Dataset &notes);

enum class Sheet { A4, A3 };

// What the two report forms of the candidates share: the queries and the figures page
// (QuickRep4) and the certified list (QuickRep6), laid out for their sheet.
class Form
{
public:
    explicit Form(Sheet sheet);
    virtual ~Form();
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;

    // Every pupil of the fourth year by first name, then family name; `DateNess` the birth
    // date "yyyy/MM/dd", or the year alone when only the year is known; `Wilaya` the label
    // of `Note5`.
    db::Query Juin;
    db::DataSource S_Juin;
    // The current candidate's physical-education line (subject 100): `MA` its annual average.
    db::Query Sport;
    // The optional subject `N_DesisFinal` of each candidate's results record.
    db::Query Notes;

    report::Report QuickRep4;
    report::Report QuickRep6;

    // Counts the figures (Juin and Notes opened when closed) into the labels Q1..Q12.
    Figures countFigures();

protected:
    Sheet sheet() const { return m_sheet; }

private:
    Sheet m_sheet;
};

// The menu commands "طباعة   (A4)" (A43Click) and "طباعة   (A3)" (A33Click): the figures page,
// then the certified list.
void printCandidateList(Sheet sheet);
// "قائمة المترشحين لـ ش.ت.م حسب اللغات" (ListeBEFparLangueClick).
void printCandidatesByLanguage();

} // namespace orientation::candidates
