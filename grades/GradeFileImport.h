#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TNote_Lig1;
class TData1;

namespace office {
class Workbook;
} // namespace office

// A term's marks read from a teacher's grade file: one class and subject per sheet (the class
// in A6, the sheet's subject code in C6, from row 9 the national number in A, the continuous
// evaluation, first test and exam marks in E, F, G and the remark in H). Pupils are found by
// national number; each mark goes through the checks of typing (a pupil's absence written in a
// mark cell is no mark); all is written in one transaction, with the results sheets of the
// pupils touched.
namespace grades {

// The subject of a sheet's code (1 to 15); 0 when the code names none.
int gradeFileSubject(int sheetCode);

// Sheets read at most.
constexpr int gradeFileSheets = 60;

struct GradeImportOutcome
{
    int sheets = 0;      // sheets with a subject
    int written = 0;     // grade lines written
    int pupils = 0;      // pupils whose results sheet was recomputed
    QStringList refused; // one line per refusal: where and why
    // Mark cells of the pupils written that hold an absence word ("غ", "غ.م", "غ.غ.م"): read
    // as no mark, so the stored mark stays. One line per cell: where and the word.
    QStringList absences;
    // The whole import was refused before anything was written (closed term, grade code).
    QString stopped;

    bool succeeded() const { return written > 0 && refused.isEmpty() && stopped.isEmpty(); }
    // What the user is told.
    QString message() const;
};

// Imports the marks of term `term` (1 to 3) from the workbook. `gradeCode` is asked once when
// a line to be written already holds a mark of the term (true: the right code was typed).
GradeImportOutcome importGradeFile(TData1 &data, const office::Workbook &book, int term,
                                   const std::function<bool()> &gradeCode);

// The grade-entry window's import button: the file asked for, imported into the window's
// term, the outcome shown.
void runGradeFileImport(TNote_Lig1 &window);

} // namespace grades
