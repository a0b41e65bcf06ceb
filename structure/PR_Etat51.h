#pragma once

#include "platform/report/Report.h"

namespace db {
class Dataset;
} // namespace db

// The free rooms table: for each hour of the day, the free rooms of Sunday to Thursday, read
// from the work table of TSalleVide1.
class TPR_Etat51
{
public:
    explicit TPR_Etat51(db::Dataset *table1);

    report::Report QuickRep3;
};
