#pragma once

#include "platform/db/Query.h"
#include "platform/report/Report.h"

class TData1;

// The teacher lists of this form: the blank list "قائمة الأساتذة" (the subject and reference
// typed by the office, each teacher's name and subject, the rest of the line left free), and
// the class supervisors (a row per class: its teacher of each of thirteen subjects, its
// principal teacher and its two delegates).
class TPR_Etat411 : public report::Report
{
public:
    TPR_Etat411(TData1 &data, const QString &subject, const QString &reference);
    // The class supervisors; Rows is opened by the caller.
    explicit TPR_Etat411(TData1 &data);

    db::Query Rows;
};
