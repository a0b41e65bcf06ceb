#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Table.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QHash>

class QWidget;

// The follow-up and guidance card of the fourth-year pupils, one card per record of Data1's
// Table1 as the print step leaves it: QuickRep1 the identity, third-year results, wishes and
// fourth-year periods; QuickRep2 the orientation groups, the counsellor's follow-up, the
// proposals and the council's decision. Cycles1 (periods 1 to 5), Cycles2 (the third year) and
// Cycles3 (the four group rows) follow Table1 on Mat.
class TSC_Etat171
{
public:
    TSC_Etat171();
    ~TSC_Etat171();
    TSC_Etat171(const TSC_Etat171 &) = delete;
    TSC_Etat171 &operator=(const TSC_Etat171 &) = delete;

    // The preliminary card leaves the three averages of page 1 blank, captions kept.
    void setAveragesShown(bool shown);
    // Without the final orientation a promoted pupil's final stream and school stay blank.
    void setFinalOrientation(bool shown);
    bool finalOrientation() const { return m_final; }

    // The candidate's code in the guidance table, by first name, family name and birth date
    // (the table keeps the first name in NOM and the family name in PRENOM); empty when the
    // table or the pupil is missing.
    QString candidateCode(const QString &nom, const QString &prenom, const QDate &birth) const;

    db::Table Cycles1;
    db::Table Cycles2;
    db::Table Cycles3;
    db::DataSource S_Cycles1;
    db::DataSource S_Cycles2;
    db::DataSource S_Cycles3;
    report::Report QuickRep1;
    report::Report QuickRep2;

private:
    void readGuidanceTable();
    void buildFirstPage();
    void buildSecondPage();
    void applyWish();
    void applyDecision();

    QHash<QString, QString> m_codes;
    QHash<int, QString> m_subjects;
    bool m_final = true;
};

namespace orientation::followup {

// The print step of the follow-up dialog: "هل تريد طباعة التوجيه النهائي ؟" (Cancel prints
// nothing), the scores and positions recomputed from the marks as they are now, then page 1 and
// page 2 previewed for the pupil `mat` or, when it is empty, the whole fourth level by
// decreasing admission key. Table1 is given back as it was.
void printCards(TSC_Etat171 &form, const QString &mat, bool finalCard, QWidget *parent);

} // namespace orientation::followup
