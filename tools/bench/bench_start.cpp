// The start on the demo school, as a user sees it: the program launched until its start dialog
// is painted, and OK pressed until the main window is painted (the program's start probe,
// VESKAN_START_PROBE), beside an empty Qt window's start in the same run. Goal: each within
// 250 ms of the empty window. BENCH_SIZE=n runs on a school n times the demo school.
#include "tools/bench/Bench.h"

#include "tools/bench/DemoSchoolBench.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

using bench::milestones;
using bench::timing;
using bench::Timing;

QString figures(const Timing &t)
{
    return QStringLiteral("median of 5, best %1 ms").arg(t.best, 0, 'f', 1);
}

} // namespace

BENCH(start)
{
    const QString bin = QCoreApplication::applicationDirPath();
    const QString veskan = QDir(bin).filePath(QStringLiteral("veskan"));
    const QString empty = QDir(bin).filePath(QStringLiteral("bench-empty-window"));
    const bench::DemoSchool demo(QStringLiteral("start"), bench::DemoSchool::sized());
    const QString &work = demo.work();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A lock folder of its own, so that a program running elsewhere is no "already running".
    const QString runtime = QDir(bench::scratchFolder()).filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                       | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    QProcessEnvironment probed = environment;
    probed.insert(QStringLiteral("VESKAN_START_PROBE"), QStringLiteral("-"));

    std::vector<double> references;
    std::vector<double> dialogs;
    std::vector<double> mains;
    std::vector<double> dialogBeyond;
    std::vector<double> mainAfterOk;
    std::vector<double> mainBeyond;
    // One start that is not counted: the files are read from the disk once.
    milestones(veskan, work, probed, {QStringLiteral("dialog"), QStringLiteral("main")});
    for (int run = 0; run < 5; ++run) {
        const std::vector<double> reference =
            milestones(empty, work, environment, {QStringLiteral("shown")});
        const std::vector<double> start =
            milestones(veskan, work, probed, {QStringLiteral("dialog"), QStringLiteral("main")});
        if (reference.empty() || start.empty()) {
            bench::report(QStringLiteral("start: a run did not reach its window"), 0, QString());
            return;
        }
        references.push_back(reference[0]);
        dialogs.push_back(start[0]);
        mains.push_back(start[1]);
        dialogBeyond.push_back(start[0] - reference[0]);
        mainAfterOk.push_back(start[1] - start[0]);
        mainBeyond.push_back(start[1] - start[0] - reference[0]);
    }
    const Timing reference = timing(references);
    bench::report(QStringLiteral("start: an empty Qt window, launch to painted (reference)"),
                  reference.median, QStringLiteral("ms"), figures(reference));
    const Timing dialog = timing(dialogs);
    const Timing beyond = timing(dialogBeyond);
    bench::report(QStringLiteral("start: launch to the start dialog painted"), dialog.median,
                  QStringLiteral("ms"),
                  figures(dialog)
                      + QStringLiteral("; beyond the empty window: median %1 ms, best %2 ms; "
                                       "goal 250 ms beyond")
                            .arg(beyond.median, 0, 'f', 1)
                            .arg(beyond.best, 0, 'f', 1));
    const Timing afterOk = timing(mainAfterOk);
    const Timing afterOkBeyond = timing(mainBeyond);
    bench::report(QStringLiteral("start: OK to the main window painted"), afterOk.median,
                  QStringLiteral("ms"),
                  figures(afterOk)
                      + QStringLiteral("; beyond the empty window: median %1 ms, best %2 ms; "
                                       "goal 250 ms beyond")
                            .arg(afterOkBeyond.median, 0, 'f', 1)
                            .arg(afterOkBeyond.best, 0, 'f', 1));
    const Timing main = timing(mains);
    bench::report(QStringLiteral("start: launch to the main window painted"), main.median,
                  QStringLiteral("ms"), figures(main));

    // The same start while another workstation is in the middle of a write: it holds the
    // database's write lock (reads go on) for the whole start.
    sqlite3 *other = nullptr;
    const QByteArray file = QDir(work).filePath(QStringLiteral("DATA/school.db")).toUtf8();
    if (sqlite3_open_v2(file.constData(), &other, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(other);
        bench::report(QStringLiteral("start, another workstation writing: no lock taken"), 0,
                      QString());
        return;
    }
    std::vector<double> lockedAfterOk;
    for (int run = 0; run < 5; ++run) {
        const std::vector<double> start =
            milestones(veskan, work, probed, {QStringLiteral("dialog"), QStringLiteral("main")});
        if (start.empty()) {
            bench::report(QStringLiteral("start, another workstation writing: a run did not "
                                         "reach its main window"),
                          0, QString());
            break;
        }
        lockedAfterOk.push_back(start[1] - start[0]);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    if (lockedAfterOk.size() == 5) {
        const Timing locked = timing(lockedAfterOk);
        bench::report(QStringLiteral("start: OK to the main window painted, another "
                                     "workstation holding the write lock"),
                      locked.median, QStringLiteral("ms"), figures(locked));
    }
}
