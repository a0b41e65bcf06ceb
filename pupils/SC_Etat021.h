#pragma once

#include "platform/report/Report.h"

// The letters to parents about a pupil's absences and his disciplinary card, over the data
// module's pupil (filtered to him), his absence and its notices, his sanctions, the school
// record and the print date: QuickRep3 the first and second notices, QuickRep1 the formal
// notice, QuickRep4 the final exclusion, QuickRep2 the disciplinary card.
class TSC_Etat021
{
public:
    TSC_Etat021();

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;
    report::Report QuickRep4;
};

namespace pupils {

// Prints the letter of the data module's current notice (of the current absence of the current
// pupil) with outgoing number `number`, dated on the notice's date: the page of its kind, the
// earlier notices of the absence listed. A notice of another kind prints nothing. The pupils
// filter, the notices filter, the print date and the current pupil are given back afterwards.
void printNoticeLetter(const QString &number);

// Previews the disciplinary card of the data module's current pupil.
void printDisciplinaryCard();

} // namespace pupils
