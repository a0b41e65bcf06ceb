#pragma once

#include "platform/report/Report.h"

namespace db {
class Dataset;
}

// The monthly absence rates page (QuickRep4) over the rates window's AbsTaux row: the staff's
// days and rates with a pie for each kind of staff, the pupils' hours and rate. The caller
// sets the month's name in Mois4.
class TSC_Etat0021
{
public:
    explicit TSC_Etat0021(db::Dataset &absTaux);

    report::Report QuickRep4;
};
