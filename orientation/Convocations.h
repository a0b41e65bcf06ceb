#pragma once

#include <QString>

class QDate;

namespace db {
class Database;
} // namespace db

// The lists and the checks of the convocations to the practical exams.
namespace orientation::convocations {

enum class Subject { PhysicalEducation, PlasticArts, Music };

// The candidates of a subject: physical education over the pupils (ElevesTous), every
// fourth-year pupil not exempt; plastic arts and music over the results records (Table1), the
// fourth-year pupils who chose that optional subject.
QString listFilter(Subject subject);
// The same list narrowed to one pupil.
QString pupilFilter(Subject subject, const QString &mat);
// The subject printed on the convocation.
QString caption(Subject subject);

// Stores date as the print date (IMP.DateImp), which the convocation prints as the exam
// date. A failure cancels the edit, so that nothing is left half written, and throws.
void storeExamDate(const QDate &date);

// The file number as it is stored: the typed text trimmed. Refused with an Arabic message
// (db::Error) when longer than the field or already given to another pupil.
QString checkFileNumber(db::Database &database, const QString &mat, const QString &typed);

} // namespace orientation::convocations
