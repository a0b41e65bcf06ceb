#pragma once

#include <QString>

#include <functional>
#include <limits>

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

// How a run differs from the assignments window's.
struct ServiceOptions
{
    // Subject rows whose Order is above this are left out (the general report: 2).
    qint64 maxOrder = std::numeric_limits<qint64>::max();
    // The teacher's class rows of the subject take the subject's hours of their level at each
    // computation, typed hours included, so that a change of the subject's hours reaches every
    // row; when false every assignment row stays as it is (the general report).
    bool subjectHours = true;
    // Class texts padded so that the lines of the service text line up (the general report),
    // and a class without pupils shows " -- " for its hours too.
    bool alignedLines = false;
    // Told of the teachers to go through once they are counted, then after each teacher.
    std::function<void(int total)> started;
    std::function<void(int done)> progress;
};

// Runs the whole computation in one transaction on the school database: a failure leaves
// every staff record, subject row and assignment as it was (and throws db::Error). Datasets
// over personns, Matieres and Affect do not see the results until they re-read.
ServiceSummary computeService(db::Database &database, const ServiceOptions &options = {});

// One line of a teacher's `affect` text: the class text, its pupils and its hours, ended by a
// carriage return.
QString serviceLine(const QString &classText, qint64 pupils, double hours);
// The general report's line: the class text padded to line up (three blanks after a class
// numbered below 10, one after the others), " -- " for the hours of a class without pupils.
QString alignedServiceLine(const QString &classText, qint64 numClass, bool isClass,
                           qint64 pupils, double hours);

} // namespace structure
