#pragma once

#include "platform/db/Query.h"
#include "platform/report/Report.h"

#include <QString>

namespace db {
class Database;
} // namespace db

// The list of the groups of every class of one level, A4 portrait: for each class, group 1 and
// group 2 side by side, then each group's head counts and averages (levels 2 to 4: last year's
// averages in subjects 20 and 30; level 1: the admission average). One page per class.
class TGEtat1 : public report::Report
{
public:
    // previousYear: the schema of last year's grade lines (Groups.h), empty when they cannot
    // be read (the averages of levels 2 to 4 then print empty).
    TGEtat1(db::Database &school, int level, const QString &previousYear);

    // The rows printed: one per line of the longer group of each class.
    db::Query Lines;

private:
    void buildFirstYears();
    void buildUpperLevels(db::Database &school, const QString &previousYear);
};
