#pragma once

#include "platform/report/Report.h"

class TData1;

// The staff list "قائمة الأساتذة" in the staff list's order: number, code, name and the
// subject, or for the other staff "قائمة الموظفين الإداريين و العمال" with the function.
class TPR_Etat341 : public report::Report
{
public:
    TPR_Etat341(TData1 &data, bool teachers);
};
