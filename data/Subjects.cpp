/*
 * Moves a cursor standing on a row with NumMat 0 to the first row, from the top, whose NumMat is
 * not 0. Inactive, empty or editing datasets are left as they are.
 */
#include "data/Subjects.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"

namespace data {

void skipEmptySubject(db::Dataset &subjects)
{
    if (!subjects.isActive() || subjects.isEmpty() || subjects.isEditing())
        return;
    const auto isEmptyRow = [&subjects] {
        return subjects.field(QStringLiteral("NumMat")).asInteger() == 0;
    };
    if (!isEmptyRow())
        return;
    // Kept so that a scan that meets no other code can put the cursor back.
    const int from = subjects.recNo();
    subjects.first();
    while (!subjects.eof() && isEmptyRow())
        subjects.next();
    if (subjects.eof())
        subjects.setRecNo(from);
}

} // namespace data
