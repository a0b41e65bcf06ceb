#pragma once

#include "platform/report/Report.h"

// Lists of the pupils of the data module's `eleves` as the caller filters and orders it.
// QuickRep1: titled by "Titre1" on every page, with a variable last column (heading "case1",
// field "case2"). QuickRep2: titled by "Titre2", with a variable last column ("Titre20",
// field "QRDBText20") and the pie "DBChart1" after the last row. QuickRep3: the scholarship
// holders with the kind and rate of their grant.
class TSC_Etat141
{
public:
    TSC_Etat141();

    // The variable column of QuickRep1 or QuickRep2: its heading and the field it shows.
    void setVariableColumn(report::Report &page, const QString &heading, const QString &field);

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;

private:
    void buildWithColumn();
    void buildWithPie();
    void buildGrants();
};
