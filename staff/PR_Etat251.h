#pragma once

#include "platform/report/Report.h"

#include <QStringList>

class TData1;

// The overtime prints, all over the month's rows of HSup: QuickRep1 the monthly sheet,
// QuickRep2 the approval letter, QuickRep3 the monthly statement of hours done, QuickRep4 the
// quarterly statement. Each closes with the signature block after the last row.
class TPR_Etat251
{
public:
    explicit TPR_Etat251(TData1 &data);

    // The quarterly statement's three month labels and year.
    void setQuarterLabels(const QStringList &months, const QString &year);

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;
    report::Report QuickRep4;

private:
    void buildSheet();
    void buildLetter();
    void buildStatement();
    void buildQuarter();
    // The republic's and the ministry's lines; the statements add the school's code.
    void officialHeading(report::Band *band, qreal width);
    void statementHeading(report::Band *band, qreal width);
    void signature(report::Report &page, const QString &signer);

    TData1 &d;
    QStringList m_months;
    QString m_year;
};
