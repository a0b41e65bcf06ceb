#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QWidget;

namespace db {
class Database;
class Dataset;
} // namespace db

// What the admissions and departures share: the 1 October cut, the numbers they give, the
// registration codes, the fields copied between a pupil and his movement records, and the
// archive of a departed pupil's grades.
namespace pupils::moves {

// Runs work in one transaction on school. When it fails, the rows the datasets given were
// editing are dropped and the datasets read again, so that they show what the database
// holds; the failure goes on to the caller.
void inOneTransaction(db::Database &school, const QList<db::Dataset *> &shown,
                      const std::function<void()> &work);

// 1 October of the school year whose first calendar year is ann1.
QDate octoberCut(int ann1);
// On or after the cut (1 October itself included); an empty date is before it.
bool onOrAfterCut(const QDate &date, int ann1);
// The period filters of the registers: "DateEntree<'01/10/2024'" and
// "DateEntree>='01/10/2024'" for field DateEntree.
QString beforeCutFilter(const QString &dateField, int ann1);
QString afterCutFilter(const QString &dateField, int ann1);

// The highest value of a number field over a whole table, 0 when it holds none.
qint64 highest(db::Database &school, const QString &table, const QString &field);

// Whether a registration code is held by a pupil or by a departure: such a code is never
// given again.
bool codeTaken(db::Database &school, const QString &mat);

// The first running number from `from` on whose code at the level is free, with its code.
// A level other than 1 to 4 has no code: `from` itself and an empty code.
struct FreeCode
{
    qint64 num = 0;
    QString mat;
};
FreeCode firstFreeCode(db::Database &school, int ann1, int level, qint64 from);

// Fields a departure copies from the pupil (besides Sys into Sys2).
// "حــــذف" of a register: with refuseFinal, a record whose Valid is set is refused (error
// box); otherwise the current record goes once the user says Yes to the question naming its
// numberField. Returns whether it went.
bool deleteRecord(db::Dataset &rows, const QString &numberField, bool refuseFinal,
                  QWidget *parent);

const QStringList &departureCopyFields();
// Fields the reintegration copies from the departure back into the pupil.
const QStringList &reintegrationFields();
// Fields an admission gives the pupil of its final registration.
const QStringList &admissionPupilFields();

// Copies the named fields of the current row of from into the current row of to (in edit).
void copyFields(db::Dataset &from, db::Dataset &to, const QStringList &fields);

// The pupil's results records and grade lines added to ANotes and ANote_Lig (a row of the
// same key updated), then his grade lines and results record removed. Inside the caller's
// transaction. Returns the number of grade lines archived.
int archiveGrades(db::Database &school, const QString &mat);

// The archived grade lines of code oldMat moved back into the year's tables under the pupil's
// code, level and class, and the first archived results record of the code with them. Inside
// the caller's transaction. Returns the number of grade lines restored.
int restoreGrades(db::Database &school, const QString &oldMat, const QString &mat, int level,
                  int classNumber);

} // namespace pupils::moves
