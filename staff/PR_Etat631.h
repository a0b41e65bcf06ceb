#pragma once

#include "platform/report/Report.h"

#include <QVariant>

class TData1;

// The staff letters report; QuickRep1 is the overtime notice, one page per row of the month's
// HSup, each telling the teacher the extra hours granted under the decision given. QuickRep2
// the order to rejoin, QuickRep3 the leave decision, QuickRep4 the sick-leave decision, a page
// per member of the staff list, from the member's current absence.
class TPR_Etat631
{
public:
    explicit TPR_Etat631(TData1 &data);

    void setDecision(const QString &number, const QString &date);

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;
    report::Report QuickRep4;

    // The absence the letters are about (its Num); else each member's current absence.
    void setAbsence(const QVariant &num) { m_absence = num; }

private:
    // Makes the chosen absence current as a member's page prints.
    void locateAbsence();
    QVariant m_absence;
    void buildLetters();

    TData1 &d;
};
