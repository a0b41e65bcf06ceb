#pragma once

#include "platform/report/Report.h"

class TData1;

// The transfer forms; QuickRep2 the declaration of wish "تصريــح بالرغبــة", a page per member
// of the staff list, for the school years the caller sets.
class TPR_Etat311
{
public:
    explicit TPR_Etat311(TData1 &data);

    // The two pairs of years the declaration names (the coming school year).
    void setYears(const QString &first1, const QString &first2, const QString &second1,
                  const QString &second2);

    report::Report QuickRep2;

private:
    TData1 &d;
};

namespace staff {

// The transfer page's "   بطاقة الرغبة     ": the current member's declaration of wish for the
// coming school year, the list restricted to him while it prints.
void printWishCard();

} // namespace staff
