#pragma once

#include "platform/report/Report.h"

// The weekly timetable sheet of a class: one A4 page per class of the data module's classes
// (in its current filter), the week grid filled from the class view XTmp1, which the caller
// links to the classes as a detail.
class TXEtat21
{
public:
    TXEtat21();

    // Empties the 165 cell labels.
    void Vider();
    // Fills the grid for the class being printed.
    void QRBand9BeforePrint(bool &print);

    report::Report QuickRep1;

private:
    report::Band *m_band = nullptr;
};
