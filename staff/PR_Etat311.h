#pragma once

#include "platform/report/Report.h"

#include <QList>

namespace report {
class Label;
}

class TData1;

// The transfer forms, a page per member of the staff list: QuickRep1 the transfer information
// form "إستمارة المعلومات الخاصة بالحركة التنقلية" (the member's wishes and scale points),
// QuickRep2 the declaration of wish "تصريــح بالرغبــة" for the school years the caller sets.
class TPR_Etat311
{
public:
    explicit TPR_Etat311(TData1 &data);

    // The two pairs of years the declaration names (the coming school year).
    void setYears(const QString &first1, const QString &first2, const QString &second1,
                  const QString &second2);

    // The inspection mark's line of the information form; off for the administrative staff.
    void setInspectionLine(bool shown);

    report::Report QuickRep1;
    report::Report QuickRep2;

private:
    void buildParticipationForm();

    TData1 &d;
    QList<report::Label *> inspection;
};

namespace staff {

// The transfer page's "   بطاقة الرغبة     ": the current member's declaration of wish for the
// coming school year, the list restricted to him while it prints.
void printWishCard();
// Its "إستمارة المشاركة": the current member's transfer information form, without the
// inspection mark when the file lists the administrative staff.
void printParticipationForm();

} // namespace staff
