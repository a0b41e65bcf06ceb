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
    void monthHeading(report::Report &page, const QString &title, bool absences);
    // Place and date, then each signer's title over his name (a field of Societe), the last
    // one at the end side. As a page footer it stands on every page, filled on the last one.
    void signature(report::Report &page, report::BandType type,
                   const QList<std::pair<QString, const char *>> &signers);

    TData1 &d;
    db::Dataset *m_absences;
};
