// The grade-file import on the demo school: the term-1 marks of a whole level (every class,
// every subject of it) imported from one workbook per class, one sheet per subject, with the
// results sheets of every pupil written.
#include "tools/bench/Bench.h"

#include "data/Data1.h"
#include "grades/GradeFileImport.h"
#include "platform/db/Db.h"
#include "platform/office/Workbook.h"
#include "tools/bench/DemoSchoolBench.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Inverts grades::gradeFileSubject by trying codes 1 to 15 and returning the first that maps to
// the subject. 0 means that no code does, and levelWorkbooks then leaves the subject out.
int sheetCode(int subject)
{
    for (int code = 1; code <= 15; ++code) {
        if (grades::gradeFileSubject(code) == subject)
            return code;
    }
    return 0;
}

// One workbook per class of the level: a sheet per subject of the class, a row per pupil.
std::vector<office::Workbook> levelWorkbooks(db::Database &school, int level, int *sheets,
                                             int *rows)
{
    std::vector<office::Workbook> books;
    db::Query classes(&school, u("select distinct NumClass from Eleves where Niv=:n "
                                 "order by NumClass"));
    classes.setParam(u("n"), level);
    classes.open();
    for (classes.first(); !classes.eof(); classes.next()) {
        const int classNumber = int(classes.field(u("NumClass")).asInteger());
        // Ordering by Matiere first keeps a subject's lines together. The loop below starts a new
        // sheet whenever the subject changes, so another order would split a subject over several
        // sheets.
        db::Query lines(&school, u("select l.Matiere, e.n_secur from Note_Lig l join Eleves e "
                                   "on e.Mat = l.Mat where l.Niv=:n and l.NumClass=:c "
                                   "order by l.Matiere, e.Nom"));
        lines.setParam(u("n"), level);
        lines.setParam(u("c"), classNumber);
        lines.open();
        office::Workbook book;
        // -1 before the first line, 0 while on a subject without a code; flush adds a sheet for
        // neither.
        int subject = -1;
        office::Sheet sheet;
        int r = 0;
        int k = 0;
        const auto flush = [&] {
            if (subject > 0)
                book.addSheet(sheet);
        };
        for (lines.first(); !lines.eof(); lines.next()) {
            const int s = int(lines.field(u("Matiere")).asInteger());
            if (s != subject) {
                flush();
                // With subject at 0, each further line of an uncoded subject enters this branch
                // again, and its sheet is dropped without being counted.
                subject = sheetCode(s) > 0 ? s : 0;
                sheet = office::Sheet(QString::number(s));
                // Level 1, class 2 gives "1.م.2".
                sheet.setCell(5, 0, office::Cell::fromText(QStringLiteral("%1.م.%2")
                                                               .arg(level)
                                                               .arg(classNumber)));
                sheet.setCell(5, 2, office::Cell::fromNumber(sheetCode(s)));
                r = 8;
                if (subject > 0)
                    ++*sheets;
            }
            if (subject <= 0)
                continue;
            // k runs on through all the sheets of a class, so a pupil's marks differ between
            // subjects. The three formulas stay within 8 to 19, 6.5 to 18.5 and 5 to 19: k = 1
            // gives 9, 7.5 and 12.
            ++k;
            sheet.setCell(r, 0, office::Cell::fromText(lines.field(u("n_secur")).asString()));
            sheet.setCell(r, 4, office::Cell::fromNumber(8 + k % 12));
            sheet.setCell(r, 5, office::Cell::fromNumber(6.5 + k % 13));
            sheet.setCell(r, 6, office::Cell::fromNumber(5 + (k * 7) % 15));
            ++r;
            ++*rows;
        }
        // No change of subject follows the last one, so its sheet is added here, before the book
        // is copied into the list.
        flush();
        books.push_back(book);
    }
    return books;
}

} // namespace

BENCH(gradeimport)
{
    const bench::DemoSchool demo(QStringLiteral("gradeimport"));

    bench::openData(demo.folder());

    int sheets = 0;
    int rows = 0;
    // Built once, ahead of the timed runs, so that the queries and cell filling stay out of the
    // figures.
    const std::vector<office::Workbook> books = levelWorkbooks(Data1->Data, 1, &sheets, &rows);
    std::vector<double> times;
    int written = 0;
    int refused = 0;
    for (int run = 0; run < 5; ++run) {
        // Reset in each run, so the report gives the counts of the last run and not the sum of
        // five.
        written = 0;
        refused = 0;
        QElapsedTimer timer;
        timer.start();
        for (const office::Workbook &book : books) {
            const grades::GradeImportOutcome out =
                grades::importGradeFile(*Data1, book, 1, [] { return true; });
            written += out.written;
            refused += int(out.refused.size());
        }
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    // Once sorted, the five times have the best in front and the median at index 2.
    std::sort(times.begin(), times.end());
    bench::report(QStringLiteral("gradeimport: a level's grade files, term 1"),
                  times[times.size() / 2], QStringLiteral("ms"),
                  QStringLiteral("median of 5, best %1 ms; %2 workbooks, %3 sheets, %4 rows, "
                                 "%5 lines written, %6 refused; goal 3000 ms")
                      .arg(times.front(), 0, 'f', 1)
                      .arg(books.size())
                      .arg(sheets)
                      .arg(rows)
                      .arg(written)
                      .arg(refused));
    // Done while demo still exists, as demo is destroyed only when the block ends.
    destroyData1();
}
