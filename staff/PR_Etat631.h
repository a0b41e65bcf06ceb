#pragma once

#include "platform/report/Report.h"

class TData1;

// The staff letters report; QuickRep1 is the overtime notice, one page per row of the month's
// HSup, each telling the teacher the extra hours granted under the decision given.
class TPR_Etat631
{
public:
    explicit TPR_Etat631(TData1 &data);

    void setDecision(const QString &number, const QString &date);

    report::Report QuickRep1;

private:
    TData1 &d;
};
