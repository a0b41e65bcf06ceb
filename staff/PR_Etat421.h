#pragma once

#include "platform/report/Report.h"

#include <QVariant>

class TData1;

// Orders and requests about a member, a page per member of the staff list: QuickRep1 the
// salary deduction for an absence (the member's current absence), QuickRep2 the request for
// his administrative file, QuickRep3 the salary deduction for lateness (his lateness rows as
// the caller filtered them).
class TPR_Etat421
{
public:
    explicit TPR_Etat421(TData1 &data);

    // The form of address of the file request ("السيد :", "السيدة :", "الآنسة :").
    void setSalutation(const QString &salutation);

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;

    // The absence the letters are about (its Num); else each member's current absence.
    void setAbsence(const QVariant &num) { m_absence = num; }

private:
    // Makes the chosen absence current as a member's page prints.
    void locateAbsence();
    QVariant m_absence;
    void buildDeduction(report::Report &r, bool lateness);
    void buildRequest();

    TData1 &d;
};

namespace staff {

// The days a lateness order deducts: the distinct days of the member's lateness rows listed.
int latenessDays(TData1 &data);

} // namespace staff
