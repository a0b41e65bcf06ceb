#pragma once

#include <functional>

namespace db {
class Database;
} // namespace db

// The migration of a school made for the earlier curriculum, where history and geography were
// two subjects (52 and 53), to the current list of fourteen subjects: the subject table
// rewritten, the pupils' grade lines of 52 and 53 merged into subject 50 (levels 1 to 3), the
// assignments of 50 given to the civic-education teachers.
namespace shell::subjects {

struct Progress
{
    std::function<void(int)> start;  // the number of pupils to walk
    std::function<void()> advance;   // one pupil done
};

// Whether the subject table still holds the old code 52.
bool needsMigration(db::Database &school);

// The whole migration in one transaction: a failure leaves every table as it was (the
// start-up offers it again). Returns the number of pupils whose grade lines were merged.
int migrate(db::Database &school, const Progress &progress = {});

} // namespace shell::subjects
