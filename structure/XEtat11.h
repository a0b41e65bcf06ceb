#pragma once

#include "platform/report/Report.h"

namespace db {
class Dataset;
} // namespace db

// The weekly timetable sheet of a teacher: one A4 page per staff record of the data module's
// Personnels (in its current filter), the week grid filled from the teacher view XTmp2, and
// the service figures the service computation stored in the staff record.
class TXEtat11
{
public:
    TXEtat11();

    void Vider();
    void QRBand9BeforePrint(bool &print);

    // Maxdut less the three reductions, an empty figure counting as 0.
    static double netMaximum(db::Dataset &staff);
    // A figure in the general number format: 15, 14.5; nothing for an empty field.
    static QString figure(const QVariant &value);

    report::Report QuickRep1;

private:
    report::Band *m_band = nullptr;
};
