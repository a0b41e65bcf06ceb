#pragma once

#include "platform/db/Query.h"
#include "platform/report/Report.h"

namespace pupils {
class SortiesCareer;
} // namespace pupils

namespace db {
class Dataset;
} // namespace db

// The departing pupil's term card (QuickRep1, Letter portrait) and absence statement
// (QuickRep2, A4 portrait), both over the departures (one card per departure of the cursor):
// the card reads the grades that the departure archived (results record and grade lines kept
// on the departure by their links), the statement his absences.
class TSC_Etat231
{
public:
    struct Sources
    {
        db::Dataset *departures = nullptr; // Sorties
        db::Dataset *results = nullptr;    // the archived results record, on the departure
        db::Dataset *lines = nullptr;      // its archived grade lines
        db::Dataset *absences = nullptr;   // the departure's absences
    };

    // Without results and lines only the absence statement is built.
    explicit TSC_Etat231(const Sources &sources);
    ~TSC_Etat231();

    // The term the card prints, 1 to 3; set before the preview.
    int Trimestre = 1;
    // The absence days of the whole year, for the departure current when it opens.
    db::Query &absenceQuery();

    report::Report QuickRep1;
    report::Report QuickRep2;

private:
    void buildCard();
    void buildStatement();

    struct Private;
    Private *d;
};

namespace grades {

// Gives the departures window its term card and absence statement (pupils::giveDepartureCard).
void giveDepartureCard();

} // namespace grades
