#pragma once

#include "platform/db/Table.h"
#include "platform/report/Report.h"

#include <QList>

// The administrative staff list of the general report on its fixed grid: two columns of rows
// per landscape page (14 a column on A4, 18 on A3), the left column filled first, rows
// without a staff member printed blank. The rows are copied into the work table Padmin in
// printing order.
class TPR_Etat611
{
public:
    explicit TPR_Etat611(bool a3);
    ~TPR_Etat611();

    // The Ordr of each row of Padmin, in insertion order, for staff staff members: k for the
    // k-th staff member, a negative number for a blank row.
    static QList<int> rowOrder(int staff, bool a3);

    // Copies the administrative staff (Personnels, "Nature=2", in the order "Profess;NCL")
    // into Padmin, then lays the list out.
    void fill();
    void preview();

    int PremierVide = 0;
    report::Report QuickRep1;
    db::Table Padmin;

private:
    void PadminCalcFields(db::Dataset &row);
    void QRBand3BeforePrint(bool &print);

    bool m_a3;
    report::Band *m_row = nullptr;
};
