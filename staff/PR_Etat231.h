#pragma once

#include "platform/report/Report.h"

#include <QStringList>

class TData1;

// The bonus report: QuickRep1 the member's evaluation form for one quarter (over the staff
// list, one page per member, his `allocs` row and his category's scale row in Aloc_Bar as the
// caller left them); QuickRep2 the quarter list of every member of the staff list.
class TPR_Etat231
{
public:
    explicit TPR_Etat231(TData1 &data);

    // The quarter (1..4) the form's cells show, its number and its month names.
    void setQuarter(int quarter, const QStringList &months);
    int quarter() const { return m_quarter; }
    // The quarter list's columns for quarter 1..4, its ordinal and the category line.
    void setListQuarter(int quarter, bool teachers);

    report::Report QuickRep1;
    report::Report QuickRep2;

private:
    void buildForm();
    void buildList();
    void signature(report::Band *band, qreal y);

    TData1 &d;
    int m_quarter = 1;
};
