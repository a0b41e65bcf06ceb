#pragma once

#include "platform/report/Report.h"

#include <QDate>

namespace db {
class Query;
} // namespace db

// The prints of the make-up exams over the candidates query, the data module's pupil cursor
// following it (his results sheet and subject lines through the data module's links):
// QuickRep2 the candidates list, QuickRep3 the summonses (two copies side by side, the
// subjects listed being the lines the caller leaves in Note_Lig), QuickRep1 the results
// statements. Made for one print and released after it.
class TERatraps1
{
public:
    explicit TERatraps1(db::Query &candidates);

    // The exam date of the summonses.
    void setExamDate(const QDate &date);

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;

private:
    QDate m_examDate;
};
