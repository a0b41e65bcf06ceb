#pragma once

#include "platform/report/Report.h"

class TData1;

// The work certificate "شهـــــــــادة عمــــــــل", one page per member of the staff list, the
// pages numbered from the first number up.
class TPR_Etat291 : public report::Report
{
public:
    TPR_Etat291(TData1 &data, qint64 firstNumber, const QString &preparer);

private:
    TData1 &d;
};
