#pragma once

#include <QString>

#include <functional>

namespace db {
class Database;
}

// Gives each pupil his results sheet and one grade line per subject of his level, with the
// subject's order and coefficients and the class's teacher of the subject.
namespace grades {

struct SubjectScope
{
    enum class Kind { Pupil, Class };
    Kind kind = Kind::Pupil;
    QString mat;         // the pupil, for Kind::Pupil
    int level = 0;       // the class, for Kind::Class (every pupil of it, whatever his group)
    int classNumber = 0;
};

// Called after each pupil: pupils done, pupils in scope.
using PreparationProgress = std::function<void(int done, int total)>;

// Prepares the pupils of scope in one transaction of school: nothing is written when it
// fails. Marks already entered stay (second tests included); a subject the level no longer
// has loses its line. yearLabel is the school year as the yearly tables store it in Annee
// ("2025-2024"), given to the rows it creates. Returns the number of pupils prepared.
int prepareSubjects(db::Database &school, const SubjectScope &scope, const QString &yearLabel,
                    const PreparationProgress &progress = {});

} // namespace grades
