// The certificate exam of the demo school's fourth level (10 classes, 300 pupils): the exam
// subjects prepared class by class (each pupil's exam average recomputed and stored), then the
// admission average of every fourth-year pupil computed from his stored results; and the same
// level read through the exam-marks window's pupils cursor.
#include "tools/bench/Bench.h"

#include "data/Data1.h"
#include "data/ExamMarks.h"
#include "data/GradeLineFields.h"
#include "data/ResultsSheet.h"
#include "platform/db/Database.h"
#include "tools/bench/DemoSchoolBench.h"

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct Timing
{
    double best = 0;
    double median = 0;
};

// reset runs before each timing, untimed.
Timing fiveRuns(const std::function<void()> &work, const std::function<void()> &reset = {})
{
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        if (reset)
            reset();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

void report(const QString &name, const Timing &t, const QString &note)
{
    bench::report(name, t.median, QStringLiteral("ms"),
                  QStringLiteral("median of 5, best %1 ms; %2").arg(t.best, 0, 'f', 1).arg(note));
}

} // namespace

BENCH(exam)
{
    const bench::DemoSchool demo(QStringLiteral("exam"));

    TData1 &d = bench::openData(demo.folder());
    QList<int> classes;
    {
        db::Query list(&d.Data, QStringLiteral("select NumClass from Classes where Niv = 4"
                                               " order by NumClass"));
        list.open();
        for (list.first(); !list.eof(); list.next())
            classes << int(list.field(QStringLiteral("NumClass")).asInteger());
    }

    int rows = 0;
    int pupils = 0;
    int admitted = 0;
    // The level at once: each class's preparation joins one transaction.
    const auto prepare = [&] {
        rows = 0;
        db::Transaction transaction = d.Data.transaction();
        for (const int c : classes) {
            const data::exam::Preparation p = data::exam::prepareClass(d.Data, 4, c);
            rows += p.added + p.updated;
        }
        transaction.commit();
    };
    // Class by class, as the window's button prepares them: a transaction each.
    const auto prepareByClass = [&] {
        for (const int c : classes)
            data::exam::prepareClass(d.Data, 4, c);
    };
    // The admission average of each fourth-year results record: the data module's formula
    // over the stored sums and the exam average just stored.
    db::Query sheets(&d.Data,
                     QStringLiteral("select Mat, Niv, NumClass, Smcf1, Smcf2, Smcf3, SCoof1, "
                                    "SCoof2, SCoof3, SMCFA, SMCFR, SMR, SCoofR, MA, M_BEF, "
                                    "N_DesConsProf from Notes where Niv = 4"));
    const auto admission = [&] {
        sheets.close();
        sheets.open();
        pupils = 0;
        admitted = 0;
        for (sheets.first(); !sheets.eof(); sheets.next()) {
            const data::SheetDerived derived =
                data::deriveSheet(data::sheetFields(sheets), data::SheetView::Class);
            ++pupils;
            if (data::num(derived.admission) >= 10)
                ++admitted;
        }
    };
    // Every run writes as much as a first preparation does: each row's coefficient and each
    // pupil's exam average are taken away before it.
    const auto forget = [&] {
        d.Data.execSql(QStringLiteral("update BEF set CoofBef = NULL where Niv = 4"));
        d.Data.execSql(QStringLiteral("update Notes set M_BEF = NULL where Niv = 4"));
    };
    const Timing whole = fiveRuns(
        [&] {
            prepare();
            admission();
        },
        forget);
    const QString what = QStringLiteral("%1 classes, %2 pupils, %3 exam rows, %4 admitted at 10 "
                                        "or more")
                             .arg(classes.size())
                             .arg(pupils)
                             .arg(rows)
                             .arg(admitted);
    report(QStringLiteral("exam: subjects prepared, exam and admission averages of level 4"),
           whole, what + QStringLiteral("; goal < 300 ms"));
    report(QStringLiteral("exam: of which the subjects prepared and exam averages stored"),
           fiveRuns(prepare, forget), QStringLiteral("the level in one transaction"));
    report(QStringLiteral("exam: the subjects prepared class by class"),
           fiveRuns(prepareByClass, forget), QStringLiteral("a transaction a class"));
    report(QStringLiteral("exam: the subjects prepared again, nothing to change"),
           fiveRuns(prepare), QStringLiteral("rows already as they should be are not written"));

    // The level as the window's pupils grid reads it: looked-up names, sums and averages.
    d.Table1.setMasterSource(nullptr);
    d.Table1.setFilter(QStringLiteral("Niv=4"));
    d.Table1.setFiltered(true);
    int shown = 0;
    const Timing reading = fiveRuns([&] {
        d.Table1.close();
        for (db::Query *sums : {&d.SumBef, &d.SumBef2}) {
            sums->close();
            sums->open();
        }
        d.Table1.open();
        shown = 0;
        for (d.Table1.first(); !d.Table1.eof(); d.Table1.next()) {
            if (!d.Table1.field(QStringLiteral("M_Pass")).isNull())
                ++shown;
        }
    });
    report(QStringLiteral("exam: the level read through the pupils cursor"), reading,
           QStringLiteral("%1 admission averages shown").arg(shown));
    destroyData1();
}
