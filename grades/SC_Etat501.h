#pragma once

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/Report.h"

#include <QHash>
#include <QList>

#include <map>
#include <memory>

namespace report {
class Expression;
class FieldText;
class Label;
} // namespace report

// The averages-by-subject statement of one class (QuickRep1, A3 landscape; A4 in TSC_Etat551)
// and the annual averages against the certificate marks (QuickRep2, A3 landscape). Both pages
// run over the data module's classes restricted to the class; the subject queries follow its
// current class. Table1 holds the class's results sheets with every subject's averages and
// certificate marks looked up by pupil, and the subject ranks of the period bound.
class TSC_Etat501
{
public:
    enum class Size { A3, A4 };
    explicit TSC_Etat501(Size size = Size::A3);
    virtual ~TSC_Etat501();
    TSC_Etat501(const TSC_Etat501 &) = delete;
    TSC_Etat501 &operator=(const TSC_Etat501 &) = delete;

    // The fourteen subject codes of the statement, from the right-hand edge.
    static const QList<int> &subjects();
    // The thirteen of the certificate comparison (no Amazigh).
    static const QList<int> &comparedSubjects();

    Size size() const { return m_size; }

    // The class's grade lines in a subject (Q10 … Q120) and its certificate marks (B10 … B120).
    db::Query &Q(int subject);
    db::Query &B(int subject);
    // Physical education's class averages weighted by the coefficients.
    db::Query AVG100;
    db::Query AVB100;
    // The class's results sheets (Notes), with the looked-up subject fields.
    db::Table Table1;

    report::Report QuickRep1;
    report::Report QuickRep2;

    // Opens the subject queries, AVG100 and Table1 (the certificate queries stay closed).
    void open();
    void close();
    void openCertificates();
    void closeCertificates();

    // Binds the statement to a period (0 to 3: first, second, third term, year) and ranks the
    // current class's subject averages of that period as the report card does at print: the
    // stored P holds only the term last prepared.
    void setPeriod(int period);
    // The count and percentage cells under a subject's column (0: the general column).
    void setCount(int subject, int count);
    void setPercent(int subject, const QString &percent);
    void setComparisonCounts(int subject, int annual, int certificate);
    void setComparisonPercents(int subject, const QString &annual, const QString &certificate);

private:
    struct Cells;
    void buildStatement();
    void buildComparison();
    void rankSubjects(int period);

    Size m_size;
    std::map<int, std::unique_ptr<db::Query>> m_q;
    std::map<int, std::unique_ptr<db::Query>> m_b;
    std::unique_ptr<Cells> m_cells;
    // Per subject, the rank of each pupil's average of the period bound (by Mat).
    std::map<int, QHash<QString, int>> m_ranks;
};
