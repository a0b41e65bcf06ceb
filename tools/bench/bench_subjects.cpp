// The averages-by-subject statements of every class of the demo school (counted, bound and
// laid out as the preview lays them out, A3 and A4) and the results evaluation tables across
// the school (counting stored, page laid out, head counts recounted), on the general averages
// and on one subject.
#include "tools/bench/Bench.h"

#include "data/Data1.h"
#include "data/schema/Schema.h"
#include "grades/ResultBands.h"
#include "grades/SC_Etat211.h"
#include "grades/SC_Etat501.h"
#include "grades/SC_Etat551.h"
#include "grades/SubjectAverages.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/Application.h"
#include "shell/Main1.h"
#include "tools/bench/DemoSchoolBench.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Calls work the given number of times and reports the median as the main figure, with the best in
// the text. The runs must be at least 1, since the sorted list is read at index runs / 2: three
// runs give index 1, the middle one.
void timeAndReport(const QString &name, const std::function<void()> &work, int runs,
                   const std::function<QString()> &note)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // note is called here, after the last run, so it can quote counters that work has filled in. A
    // ready-made string would have to be built before they had their values.
    bench::report(name, times[times.size() / 2], s("ms"),
                  QStringLiteral("median of %1, best %2 ms; %3")
                      .arg(runs)
                      .arg(times.front(), 0, 'f', 1)
                      .arg(note()));
}

// Every class of every level, as the dialog prints them one after the other.
int everyClass(const std::function<void()> &print)
{
    // print receives no argument: between two calls only the positions of the Divs and classes
    // cursors change, so the work done has to depend on them. The inner cursor restarts with
    // first() for each level.
    TData1 &d = *Data1;
    int classes = 0;
    for (d.Divs.first(); !d.Divs.eof(); d.Divs.next()) {
        for (d.classes.first(); !d.classes.eof(); d.classes.next()) {
            print();
            ++classes;
        }
    }
    return classes;
}

} // namespace

BENCH(subjects)
{
    const bench::DemoSchool demo(s("subjects"));
    ui::setUpApplication(*qApp);
    {
        TMain1 main;
        TData1 &d = bench::openData(demo.folder());
        main.attachSchool(&d.Data);
        // The IMP table is dropped and built again from its schema entry. It has to be closed
        // before the deletion and can be opened only once it exists again.
        d.IMP.close();
        d.IMP.deleteTable();
        d.IMP.createTable(*schema::table(s("IMP")));
        d.IMP.open();
        main.Desactive();

        const auto layOut = [](report::Report &page) { page.prepare(); };
        // Shared by reference with countPages, which adds to it for each page laid out, and with
        // the note that prints it.
        int pages = 0;
        const auto countPages = [&](report::Report &page) {
            page.prepare();
            pages += page.pageCount();
        };

        for (const auto &[size, label] :
             {std::pair{TSC_Etat501::Size::A3, "A3"}, std::pair{TSC_Etat501::Size::A4, "A4"}}) {
            // Both sizes go through one pointer type, as TSC_Etat551 derives from TSC_Etat501. The
            // calls below are therefore the same for A3 and A4.
            std::unique_ptr<TSC_Etat501> form = size == TSC_Etat501::Size::A3
                                                    ? std::make_unique<TSC_Etat501>()
                                                    : std::make_unique<TSC_Etat551>();
            // Opening is timed once for each size, on its own, so its cost stays out of the
            // statement figures that follow.
            QElapsedTimer opening;
            opening.start();
            form->open();
            bench::report(QStringLiteral("subjects: statement form opened (%1)").arg(s(label)),
                          double(opening.nsecsElapsed()) / 1e6, s("ms"),
                          s("14 subject queries, AVG100, Table1 with its look-ups"));
            int classes = 0;
            pages = 0;
            timeAndReport(QStringLiteral("subjects: statement of every class, term 1 (%1)")
                              .arg(s(label)),
                          [&] {
                              // Reset at the start of each run. Without it the three runs would
                              // add up and the note would show three times the pages of one pass.
                              pages = 0;
                              classes = everyClass([&] {
                                  grades::averages::printStatement(*form, 0, false, countPages);
                              });
                          },
                          3, [&] {
                              return QStringLiteral(
                                         "%1 classes, %2 pages, counted, bound and laid out")
                                  .arg(classes)
                                  .arg(pages);
                          });
            // The same arguments as the measure above, but with a callback that does nothing. The
            // difference between the two figures is the cost of preparing the pages.
            timeAndReport(QStringLiteral("subjects: statement of every class, no layout (%1)")
                              .arg(s(label)),
                          [&] {
                              everyClass([&] {
                                  grades::averages::printStatement(*form, 0, false,
                                                                   [](report::Report &) {});
                              });
                          },
                          3, [] { return s("counted and bound only"); });
            // Here the last two settings change from 0 and false to 3 and true, and the pages are
            // prepared without being counted.
            timeAndReport(QStringLiteral("subjects: statement of every class, year (%1)")
                              .arg(s(label)),
                          [&] {
                              everyClass([&] {
                                  grades::averages::printStatement(*form, 3, true, layOut);
                              });
                          },
                          3, [] { return s("by code"); });
            // Closed before the pointer goes out of scope, so the A3 form is gone when the A4 form
            // is created and opened.
            form->close();
        }

        TSC_Etat211 bandsForm;
        // The main cursors are opened once for both evaluation tables and closed after them,
        // outside either measure.
        grades::bands::openMainCursors();
        timeAndReport(s("subjects: evaluation table of the school, general averages"),
                      [&] { grades::bands::printSchoolTable(bandsForm, 0, 0, layOut); }, 3, [] {
                          return s("every class counted and stored in one transaction, page "
                                   "laid out, head counts recounted");
                      });
        // Differs from the table above only in the two numbers, 3 and 10 in place of 0 and 0.
        timeAndReport(s("subjects: evaluation table of the school, mathematics"),
                      [&] { grades::bands::printSchoolTable(bandsForm, 3, 10, layOut); }, 3,
                      [] { return s("the grade lines of one subject"); });
        grades::bands::closeMainCursors(false);
        // The reference d points into the data module, so nothing may use it from here on. TMain1
        // is destroyed only afterwards, at the end of the block.
        destroyData1();
    }
}
