#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {
class DbEdit;
class DbGrid;
} // namespace ui

// The school-career page of the departures window ("المسار المدرسي"): the grades of the year
// that the final deletion archived for the selected departure (ANotes, ANote_Lig), term by
// term, and one line per school year of his results across the year folders. The departures
// window places it as its first page, calls open() on entering it and close() on leaving it;
// the term card of a departure reads its archived datasets.
namespace pupils {

class SortiesCareer : public QWidget
{
    Q_OBJECT

public:
    // Follows the departure current in departures (the data module's S_Sorties by default).
    explicit SortiesCareer(QWidget *parent = nullptr, db::DataSource *departures = nullptr);
    ~SortiesCareer() override;

    // Builds the yearly queries over the year folders that exist now.
    void buildQueries();
    // Opens the six datasets on the selected departure; close() closes them.
    void open();
    void close();
    bool isOpen() const;

    // The term chosen (1 to 3).
    int term() const;
    // Switches the grids and edits to term t.
    void setTerm(int t);

    // "كشف النقاط" previews the term card of the chosen term (printDepartureCard).

    // The archived results record and its grade lines.
    db::Table ANotes;
    db::Table ANote_Lig;
    // The yearly results across the year folders, and the labels of each year.
    db::Query Query1;
    db::Query OBSERV;
    db::Query TITRES;
    db::Query ORIONTS;
    // Every pupil of the roll, by code (the grade lines' names; the reintegration's cursor).
    db::Table ElevesTous;
    db::DataSource S_ANotes;
    db::DataSource S_ANote_Lig;
    db::DataSource S_Query1;

    QRadioButton *T1 = nullptr;
    QRadioButton *T2 = nullptr;
    QRadioButton *T3 = nullptr;
    ui::DbEdit *Average = nullptr;
    ui::DbEdit *Award = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    ui::DbGrid *DBGrid2 = nullptr;
    QPushButton *SCButton1 = nullptr;

private:
    void setUpDatasets(db::DataSource *departures);
    void buildPage();
    void ANotesCalcFields(db::Dataset &rows);
    void Query1CalcFields(db::Dataset &rows);
    void ANote_LigCalcFields(db::Dataset &rows);

    int m_term = 1;
};

// The departing pupil's term card and absence statement, given by the code that prints them
// (the grades folder). The departures window previews the card with printDepartureCard:
// "كشف النقاط" on the career page for its term, "معاينة" on the data page for term 1; its
// archived datasets are opened for the print when the page is not shown, and closed again.
using DepartureCardPrinter = std::function<void(SortiesCareer &career, int term)>;
void giveDepartureCard(DepartureCardPrinter card, std::function<void()> absences);
bool hasDepartureCard();
void printDepartureCard(SortiesCareer &career, int term);
// "طباعة كشف الغياب": the absence statement of the selected departure.
void printDepartureAbsences();

} // namespace pupils
