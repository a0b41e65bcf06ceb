#pragma once

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/Report.h"

// Lists of the pupils of the data module's `eleves` as the caller filters and orders it.
// QuickRep1: titled by "Titre1" on every page, with a variable last column (heading "case1",
// field "case2"). QuickRep2: titled by "Titre2", with a variable last column ("Titre20",
// field "QRDBText20") and the pie "DBChart1" after the last row. QuickRep3: the scholarship
// holders with the kind and rate of their grant. QuickRep5: the lines of the work table
// "EPS" (Table1), titled by "TT22" with the sex label "SX", or "none" when it holds no line.
class TSC_Etat141
{
public:
    TSC_Etat141();

    // What QuickRep5 prints when the work table holds no line.
    static QString nothingText();
    // query: the fourth-year pupils with a results record and their optional subject
    // N_DesisFinal, by name, with the calculated class label "Class" and birth date "DateNess"
    // (the year alone when the full date is unknown); the birthplace "Lieuness" when asked.
    static void setUpFourthYears(db::Query &query, bool birthplace);

    // The variable column of QuickRep1 or QuickRep2: its heading and the field it shows.
    void setVariableColumn(report::Report &page, const QString &heading, const QString &field);

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;
    report::Report QuickRep5;

    // The lines QuickRep5 prints: "EPS" of the workstation's own work.db, which the caller
    // makes, fills and deletes (orientation/OptionLists.h).
    db::Table Table1;
    // The fourth-year pupils of setUpFourthYears, with the birthplace; closed until the caller
    // opens it.
    db::Query eleves;

private:
    void buildWithColumn();
    void buildWithPie();
    void buildGrants();
    void buildWorkList();
};
