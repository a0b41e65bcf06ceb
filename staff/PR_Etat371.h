#pragma once

#include "platform/report/Report.h"

#include <QDate>

class TData1;

// A member's records by period: page 1 his absences (QuickRep1), page 2 his lateness
// (QuickRep2), each under the official heading and the member's identity, with the closing
// block after the last line. Printed for the current member of the data module's staff list,
// over its details as the caller filtered them. An absence still running prints without an
// end, its days counted up to the period's end (or today, when sooner).
class TPR_Etat371
{
public:
    TPR_Etat371(TData1 &data, const QDate &first, const QDate &last);

    report::Report QuickRep1;
    report::Report QuickRep2;

private:
    void heading(report::Report &page, const QString &title, bool period);
    void member(report::Band *band, const QString &positionCaption);
    void closing(report::Report &page);

    TData1 &d;
    QDate m_first;
    QDate m_last;
};
