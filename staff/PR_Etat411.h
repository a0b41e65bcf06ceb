#pragma once

#include "platform/report/Report.h"

class TData1;

// The blank teacher list "قائمة الأساتذة": the subject and reference typed by the office, each
// teacher's name and subject, the rest of the line left free.
class TPR_Etat411 : public report::Report
{
public:
    TPR_Etat411(TData1 &data, const QString &subject, const QString &reference);
};
