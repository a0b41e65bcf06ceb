// The term report cards of the demo school to PDF: 40 cards (one class's worth), then all
// 1,200 in one document with the progress shown on a gauge of a window, as the grade sheets
// show it. Goals beside: 0.5 s for a class, 8 s for the school. BENCH_SIZE=n runs on a school n
// times the demo school. At 4x a full run takes minutes; these narrow it:
//   BENCH_CARDS=class | school   only the 40 cards, or only the whole school
//   BENCH_CARDS=written          only the whole school's pages written again (its reference)
//   BENCH_TERMS=1,3              only these terms
//   BENCH_RUNS=n                 runs per figure (5 unless set; fewer only for profiling)
//   BENCH_CARDS_KEEP=folder      keeps the school's PDF of each term there
#include "tools/bench/Bench.h"

#include "data/Data1.h"
#include "data/schema/Schema.h"
#include "grades/Preparations.h"
#include "grades/ReportCardPrint.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/report/Output.h"
#include "platform/ui/Controls.h"
#include "tools/bench/DemoSchoolBench.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct Timing
{
    double best = 0;
    double median = 0;
};

int runsWanted()
{
    const int runs = qEnvironmentVariableIntValue("BENCH_RUNS");
    return runs > 0 ? runs : 5;
}

bool wanted(const char *variable, const QString &what)
{
    const QString list = qEnvironmentVariable(variable);
    return list.isEmpty() || list.split(QLatin1Char(',')).contains(what);
}

Timing timeRuns(const std::function<void()> &work, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

// The pages of a PDF written by Qt: its page objects.
int pdfPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray pdf = file.readAll();
    int pages = 0;
    static constexpr QByteArrayView key("/Type /Page");
    for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + key.size())) {
        const qsizetype next = at + key.size();
        if (next < pdf.size() && pdf[next] != 's')
            ++pages;
    }
    return pages;
}

void reportTiming(const QString &name, const Timing &t, int runs, const QString &note)
{
    bench::report(name, t.median, QStringLiteral("ms"),
                  QStringLiteral("median of %1, best %2 ms; %3")
                      .arg(runs)
                      .arg(t.best, 0, 'f', 1)
                      .arg(note));
}

} // namespace

BENCH(cards)
{
    const bench::DemoSchool demo(QStringLiteral("cards"), bench::DemoSchool::sized());

    TData1 &d = bench::openData(demo.folder());
    // The print date, made at start as the program makes it: the day of the term's council.
    d.IMP.close();
    d.IMP.deleteTable();
    d.IMP.createTable(*schema::table(QStringLiteral("IMP")));
    d.IMP.open();

    // Every pupil of the school, by level, class and name, as one run walks them.
    d.eleves.setMasterSource(nullptr, QString());
    d.eleves.setIndexFieldNames(QStringLiteral("Niv;NumClass;Nom;PreNom"));
    d.eleves.setFilter(QString());
    d.eleves.first();

    // The window whose gauge follows the run.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *gauge = new ui::Gauge(&window);
    layout->addWidget(gauge);
    window.resize(400, 60);
    window.show();
    const auto progress = grades::progressOn(gauge);
    const int runs = runsWanted();

    // The reference of a path, in the same run: its pages, laid out once, written to PDF again
    // (Qt's painting and the PDF's text mapping alone). What the path takes beyond it is the
    // reading and the layout of the cards.
    const auto referenceOf = [&](const QString &what, int term, const QString &pdf,
                                 const Timing &path) {
        std::unique_ptr<grades::ReportCard> card = grades::makeReportCard(term, false, false);
        card->Trimestre = term;
        const QList<report::Page> pages = card->pages();
        const Timing written = timeRuns([&] { report::writePdf(pages, pdf); }, runs);
        reportTiming(QStringLiteral("cards: reference, the same %1 pages of term %2 only written "
                                    "to PDF")
                         .arg(pages.size())
                         .arg(term),
                     written, runs,
                     path.median <= 0
                         ? QStringLiteral("%1 not run").arg(what)
                         : QStringLiteral("%1: %2 the reference's median, best %3 its best")
                               .arg(what)
                               .arg(path.median / std::max(written.median, 1e-3), 0, 'f', 2)
                               .arg(path.best / std::max(written.best, 1e-3), 0, 'f', 2));
    };

    const auto setPrintDate = [&](int term) {
        d.IMP.edit();
        d.IMP.field(QStringLiteral("DateImp"))
            .setValue(d.Prefers.field(QStringLiteral("Consclass1emeT%1").arg(term)).value());
        d.IMP.post();
    };
    for (const int term : {1, 3}) {
        if (!wanted("BENCH_TERMS", QString::number(term)))
            continue;
        setPrintDate(term);
        const QString pdf = QDir(demo.work()).filePath(QStringLiteral("cards-%1.pdf").arg(term));
        // 40 cards: the first 40 pupils of the register.
        if (wanted("BENCH_CARDS", QStringLiteral("class"))) {
            d.eleves.setFilter(QStringLiteral("Ordre<=40"));
            const Timing forty = timeRuns(
                [&] {
                    std::unique_ptr<grades::ReportCard> card = grades::makeReportCard(term, false,
                                                                                      false);
                    card->Trimestre = term;
                    report::writePdf(card->pages(), pdf);
                },
                runs);
            reportTiming(QStringLiteral("cards: 40 report cards of term %1 to PDF").arg(term),
                         forty, runs,
                         QStringLiteral("%1 KB; goal 500 ms").arg(QFileInfo(pdf).size() / 1024));
            referenceOf(QStringLiteral("40 cards"), term, pdf, forty);
        }
        d.eleves.setFilter(QString());
        if (qEnvironmentVariable("BENCH_CARDS") == QLatin1String("written")) {
            referenceOf(QStringLiteral("every card"), term, pdf, {});
            continue;
        }
        if (!wanted("BENCH_CARDS", QStringLiteral("school")))
            continue;

        int gaugeTop = 0;
        // Memory: resident before the first run, its peak over the runs, and what stays once
        // the last run's document is written and dropped.
        const double resting = bench::residentMb();
        double peak = 0;
        double after = 0;
        const Timing all = timeRuns(
            [&] {
                bench::resetPeakMemory();
                {
                    std::unique_ptr<grades::ReportCard> card = grades::makeReportCard(term, false,
                                                                                      false);
                    card->Trimestre = term;
                    card->progress = [&](int done, int total) {
                        progress(done, total);
                        gaugeTop = std::max(gaugeTop, gauge->value());
                    };
                    card->exportPdf(pdf);
                    progress(0, 0);
                }
                peak = std::max(peak, bench::peakResidentMb());
                after = bench::residentMb();
            },
            runs);
        reportTiming(QStringLiteral("cards: every report card of the school, term %1, one PDF")
                         .arg(term),
                     all, runs,
                     QStringLiteral("%1 pages, %2 KB, gauge up to %3; memory: resting %4 MB, "
                                    "peak %5 MB (%6 MB over resting), after the print %7 MB "
                                    "(%8 MB over resting); goal 8,000 ms for 1,200 pages")
                         .arg(pdfPages(pdf))
                         .arg(QFileInfo(pdf).size() / 1024)
                         .arg(gaugeTop)
                         .arg(resting, 0, 'f', 0)
                         .arg(peak, 0, 'f', 0)
                         .arg(peak - resting, 0, 'f', 0)
                         .arg(after, 0, 'f', 0)
                         .arg(after - resting, 0, 'f', 0));
        // The school's PDF kept where BENCH_CARDS_KEEP says, to compare one build's with
        // another's.
        const QString kept = qEnvironmentVariable("BENCH_CARDS_KEEP");
        if (!kept.isEmpty()) {
            QDir().mkpath(kept);
            const QString copy = QDir(kept).filePath(QFileInfo(pdf).fileName());
            QFile::remove(copy);
            QFile::copy(pdf, copy);
        }
        referenceOf(QStringLiteral("every card"), term, pdf, all);
    }

    // The three cards of one pupil, kept where VESKAN_CARDS_PDF says, for a look.
    const QString keep = qEnvironmentVariable("VESKAN_CARDS_PDF");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        d.eleves.setFilter(QStringLiteral("Ordre=1"));
        for (const int term : {1, 2, 3}) {
            setPrintDate(term);
            std::unique_ptr<grades::ReportCard> card = grades::makeReportCard(term, false,
                                                                              false);
            card->Trimestre = term;
            report::writePdf(card->pages(), QDir(keep).filePath(
                                                QStringLiteral("card-%1.pdf").arg(term)));
        }
        d.eleves.setFilter(QString());
    }

    destroyData1();
}
