#pragma once

#include "platform/report/Report.h"

// The pupil card and the school certificates, two to a sheet: QuickRep1 the cards of the
// pupils cursor, QuickRep2 the certificates of pupils on the roll, QuickRep3 the certificates
// of departed pupils (the departures cursor). A caller filters the cursor, sets the number
// label (t1, t3) and the preparer (t2, t4) where it needs to, and previews one page.
class TSC_Etat071
{
public:
    TSC_Etat071();

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;

    // Each page on its own report, for the callers that make one page per print.
    static void buildCards(report::Report &page);
    static void buildCertificates(report::Report &page);
    static void buildDepartedCertificates(report::Report &page);
};

namespace pupils {

// Gives the three pages to the pupil prints ("TSC_Etat071.QuickRep1" …) and the card and
// certificate buttons of the pupil file.
void giveCardAndCertificateForms();

// The departures window's "شهادة مدرسية": the certificate dialog, then the current
// departure's certificate numbered from the school record's Num (1 when it is empty).
void printDepartedCertificate();

} // namespace pupils
