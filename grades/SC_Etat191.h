#pragma once

#include "platform/db/Table.h"
#include "platform/report/Report.h"

// The honours report form: QuickRep1 the list of a distinction or sanction of a level
// (Divs2 filtered to the level, Table1 its pupils), QuickRep2 one certificate per pupil of
// Table1, QuickRep5 the photograph sheet over the work table PH, QuickRep7 the results
// statistics over the work table StatIjaza, QuickRep3 the success certificate of a leaver
// (Sortie7). The caller fills the named labels: "Titre" (list or sheet title), "TitreC"
// (certificate title), "Trim" (term number), "TrimNom" (term name), "DateCons" (council date),
// "L1"/"L2" (first foreign language).
class TSC_Etat191
{
public:
    TSC_Etat191();

    // Binds the average columns to term's fields (Mm1, Mm2, Mm3) and fills the term labels.
    void setTerm(int term);

    // Work tables in the working folder's database.
    db::Table PH;
    db::Table StatIjaza;

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;
    report::Report QuickRep5;
    report::Report QuickRep7;

    // Sets a label of every page that has it.
    void setText(const QString &label, const QString &text);

    // Lays out the success certificate on page (QuickRep3), for a caller that prints it alone.
    static void buildSuccessCertificate(report::Report &page);

private:
    void buildList();
    void buildCertificates();
    void buildPhotoSheet();
    void buildStatistics();
};
