#pragma once

#include "platform/report/Report.h"

class TData1;

// The monthly tables: QuickRep1 the absences (landscape), QuickRep2 the lateness over the data
// module's Rdt, QuickRep3 and QuickRep4 the absences (portrait) with a kind title. The absence
// pages walk the given view of the month's work table (with its looked-up names).
class TPR_Etat241
{
public:
    TPR_Etat241(TData1 &data, db::Dataset *absences);

    // The month text of every page.
    void setMonth(const QString &text);
    // "الإطـــار : ..." of the staff group (1 teachers, 2 administrative staff).
    void setGroup(int nature);

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;
    report::Report QuickRep4;

private:
    void buildAbsences();
    void buildLateness();
    void buildKinds(report::Report &page);
    void signature(report::Report &page, bool twoSigners, const QString &signer);
    // The other absences' page keeps its signature block at the foot of every page and fills
    // it on the last page only.
    void footerSignature(report::Report &page);

    TData1 &d;
    db::Dataset *m_absences;
};
