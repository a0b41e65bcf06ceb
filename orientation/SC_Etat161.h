#pragma once

#include "platform/report/Report.h"

#include <functional>
#include <memory>

namespace db {
class Dataset;
} // namespace db

// The fourth-year lists: the rows of the data module's Table1 as the caller leaves it (its filter
// and link), in the order of a value of each row (orderBy). QuickRep1: by admission average,
// with the annual and exam averages. QuickRep2: the preliminary
// orientation, with the first two terms' averages, an average column whose expression the
// caller sets (setAverage) under a title the caller sets (label "Titre"), the first wish and
// the preliminary orientation. Both close with the signature block after the last line.
class TSC_Etat161
{
public:
    TSC_Etat161();
    ~TSC_Etat161();

    void setAverage(const QString &expression);
    // The rows of Table1 by decreasing printed(row), an empty value last, ties in Table1's own
    // order; the pages then move Table1 from row to row as they print. printed reads the row's
    // fields as they are calculated now, never a stored key that may be out of date.
    void orderBy(const std::function<QVariant(db::Dataset &)> &printed);

    report::Report QuickRep1;
    report::Report QuickRep2;

private:
    void buildAdmission();
    void buildPreliminary();
    void followOrder(report::Band *row);

    std::unique_ptr<db::Dataset> m_order;
};

namespace orientation {
// The menu commands "قائمة التلاميذ حسب معدل القبول" (ParMAdmisClick) and "التوجيه الأولي حسب
// معدل الفصلين الأول و الثاني" (PreOrioClick): the fourth year of the whole school, in the
// order of the value the list prints. Table1 is given back its class link, filter and order.
void printByAdmissionAverage();
void printPreliminaryOrientation();
} // namespace orientation
