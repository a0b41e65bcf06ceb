#pragma once

#include <QString>

namespace db {
class Database;
}

// The teachers' weekly service: for every subject row and every teacher of it, the hours he
// delivers against the hours he owes, written into his staff record, and each subject's
// totals written into Matieres.
namespace structure {

// What one computation went over.
struct ServiceSummary
{
    int subjects = 0;
    int teachers = 0; // staff rows written
};

// Runs the whole computation in one transaction on the school database: a failure leaves
// every staff record, subject row and assignment as it was (and throws db::Error). Datasets
// over personns, Matieres and Affect do not see the results until they re-read.
ServiceSummary computeService(db::Database &database);

// One line of a teacher's `affect` text: the class text, its pupils and its hours, ended by a
// carriage return.
QString serviceLine(const QString &classText, qint64 pupils, double hours);

} // namespace structure
