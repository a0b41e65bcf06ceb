#pragma once

#include "platform/db/Query.h"
#include "platform/report/Report.h"

#include <memory>
#include <vector>

namespace report {
class Chart;
class Expression;
class FieldText;
} // namespace report

// "معدلات الأقسام حسب المواد": per level (the data module's Divs), one row per class with its
// average in each subject and its general average, the level's mean of the class averages and
// a bar chart of the level by subject (the statistics form's third page, A4 landscape). The
// queries follow the data module's current class (S_classes).
class TLevelSubjectAverages : public report::Report
{
public:
    TLevelSubjectAverages();
    ~TLevelSubjectAverages() override;

    // 1 to 3 for a term, 0 for the general average: the query field of every cell, the
    // level-row expressions, the caption and the chart labels.
    void setPeriod(int period);
    int period() const { return m_period; }

    // Opens the fourteen subject queries and YT.
    void openQueries();
    void closeQueries();

    // The subject codes in the order of the columns, from the right-hand edge.
    static const QList<int> &subjects();
    // The query of a subject (Y10 ... Y120) and of the general averages (YT).
    db::Query &subjectQuery(int code);
    db::Query YT;

    // The whole menu command for a period: Desactive, the page previewed, released.
    static void runCommand(int period);

private:
    void build();
    void fillChart();

    int m_period = 1;
    std::vector<std::unique_ptr<db::Query>> m_queries;
    QList<report::FieldText *> m_cells;          // per subject, then the general average
    QList<report::Expression *> m_levelCells;    // the same order
    report::Chart *m_chart = nullptr;
};
