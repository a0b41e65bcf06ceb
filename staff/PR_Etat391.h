#pragma once

#include "platform/report/Report.h"

class TData1;

// The entry or exit minutes, one row per member of the staff list to sign, the print date on
// every row, the closing after the last row.
class TPR_Etat391 : public report::Report
{
public:
    // title: the minutes' title; dateColumn: "تاريخ الدخول" or "تاريخ الخروج".
    TPR_Etat391(TData1 &data, const QString &title, const QString &dateColumn);

private:
    TData1 &d;
};
