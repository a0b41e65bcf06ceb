#pragma once

#include "platform/report/Report.h"

#include <QHash>

#include <utility>

namespace report {
class Chart;
class Label;
} // namespace report

// The results evaluation tables, A4 portrait: QuickRep2 one class (the data module's Classes2
// restricted to it) with a row per subject of matieres, its total row and a pie; QuickRep1
// every class of every level of Divs2, the level and school totals and a pie for each of the
// first four levels. Both read the counters the counting stored in the subjects' and classes'
// rows, and the thresholds of the options record.
class TSC_Etat211
{
public:
    TSC_Etat211();

    report::Report QuickRep1;
    report::Report QuickRep2;

    // The period caption of both pages ("للفصل الأول" …).
    void setPeriod(const QString &caption);
    // "مادة" and the subject's name on the school table; empty hides both.
    void setSubject(const QString &name);
    // The class table's exempt lines by subject: out of the subject's head count.
    void setExemptLines(const QHash<int, int> &bySubject) { m_exemptLines = bySubject; }

    // The school table's exempt lines by class (level, class number): out of its head count.
    void setSchoolExemptLines(const QHash<std::pair<int, int>, int> &byClass)
    {
        m_schoolExemptLines = byClass;
    }

private:
    QHash<int, int> m_exemptLines;
    QHash<std::pair<int, int>, int> m_schoolExemptLines;

    void buildClassTable();
    void buildSchoolTable();
};
