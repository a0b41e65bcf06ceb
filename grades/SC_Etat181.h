#pragma once

#include "platform/report/Report.h"

#include <QHash>

namespace db {
class Dataset;
} // namespace db

namespace report {
class Band;
class Element;
class FieldText;
class Label;
} // namespace report

// The pupils by average: QuickRep1 the term or general average list, QuickRep2 the average of
// the first two terms, QuickRep3 the annual averages statement (over the data module's
// Table1), QuickRep4 the results register of a class (eleves with its Notes, A3). The caller
// fills "Titre", "ScopeHeading"/"ScopeValue", "TrimCaption"/"Trim", the class column
// ("ClassHeading", bound with setClassColumn) and the average column of QuickRep1.
class TSC_Etat181
{
public:
    TSC_Etat181();

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;
    report::Report QuickRep4;

    // Sets a label of every page that has it.
    void setText(const QString &label, const QString &text);
    // The class column of the three lists: its heading and field ("Class" or "ReClass").
    void setClassColumn(const QString &heading, const QString &field);
    // The average column of QuickRep1: heading and field (M1, M2, M3 or MA).
    void setAverageColumn(const QString &heading, const QString &field);
    // The rank column of QuickRep1: the row number, or once ranks are given the rank of each
    // pupil by code (a pupil left out prints none), until they are taken back.
    void setRanks(const QHash<QString, int> &ranks);
    void clearRanks();
    // The level-4 columns of the register, shown for a class above level 3.
    void showCertificateColumns(bool show);

private:
    void buildAverageList();
    void buildFirstTerms();
    void buildAnnualStatement();
    void buildRegister();

    QList<report::FieldText *> m_classFields;
    report::FieldText *m_average = nullptr;
    QHash<QString, int> m_ranks;
    bool m_ranked = false;
    QList<report::Element *> m_certificateElements;
    qreal m_certificateWidth = 0;
    QList<report::Element *> m_remarks;
    qreal m_remarksX = 0;
    qreal m_remarksWidth = 0;
};
