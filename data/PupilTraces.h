#pragma once

#include <QString>

namespace db {
class Database;
}

// What names a pupil beyond his own rows: the certificate follow-up tables and the class
// delegates. A pupil deleted from the school is cleared from them in the deletion's own
// transaction. The archive of pupils who left (ANotes, ANote_Lig) keeps him.
namespace data {

void clearPupilTraces(db::Database &school, const QString &mat);

} // namespace data
