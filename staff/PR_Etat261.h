#pragma once

#include "platform/report/Report.h"

class TData1;

// The list of administrative marks "العلامـــة الإداريـــة", one row per member of the staff
// list, with the director of education's and the school's closing blocks after the last row.
class TPR_Etat261 : public report::Report
{
public:
    // category: the line naming the staff the list is for.
    TPR_Etat261(TData1 &data, const QString &category);

private:
    TData1 &d;
};
