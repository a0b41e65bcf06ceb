#pragma once

#include "platform/report/Report.h"

class TData1;

// The record of services "مجمــل الخدمــــات": QuickRep1 the normal page with the member's
// career lines and totals, numbered from the first number up; QuickRep2 the page for exams.
// One page per member of the staff list.
class TPR_Etat281
{
public:
    TPR_Etat281(TData1 &data, qint64 firstNumber, const QString &preparer);

    report::Report QuickRep1;
    report::Report QuickRep2;

private:
    void buildRecord(qint64 firstNumber, const QString &preparer);
    void buildExams();

    TData1 &d;
};
