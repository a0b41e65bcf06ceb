#pragma once

#include "platform/report/Report.h"

#include <QHash>

#include <array>

class TData1;

namespace db {
class Database;
} // namespace db

namespace staff {

// The teachers of one subject (their main subject) by grade, status and sex, in the staffing
// table's order: titular, then trainee "أ.ت.أ" (function 33 / 35), titular and trainee
// "أ.ت.أ مجاز" (34), contract, all; each as all and women.
using StaffingCounts = std::array<int, 12>;
QHash<int, StaffingCounts> staffingCounts(db::Database &data);

} // namespace staff

// "وضعيـــــة التأطيـــر التربـــوي" (A4 portrait): a line per subject of Matieres2 with its
// open posts and the twelve counts, a zero printed blank, and the totals.
class TPR_Etat381
{
public:
    explicit TPR_Etat381(TData1 &data);

    report::Report QuickRep1;

private:
    void build();
    QString count(int column) const;

    TData1 &d;
    QHash<int, staff::StaffingCounts> m_counts;
    staff::StaffingCounts m_totals{};
    double m_posts = 0;
};
