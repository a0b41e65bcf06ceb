/*
 * Sets up a generated school as the current folder for a benchmark, and opens the data module on
 * it. A DemoSchool must outlive the work that relies on that folder.
 */
#include "tools/bench/DemoSchoolBench.h"

#include "data/Data1.h"
#include "tools/bench/Bench.h"

#include <QDir>
#include <QElapsedTimer>

namespace bench {

DemoSchool::DemoSchool(const QString &name, const demoschool::Options &options)
    : m_previous(QDir::currentPath()),
      m_work(QDir(scratchFolder()).filePath(name)),
      m_folder(QDir(m_work).filePath(QStringLiteral("DATA")))
{
    QDir().mkpath(m_work);
    QDir::setCurrent(m_work);
    // The destructor doesn't run when a constructor throws, so the folder is restored here.
    try {
        QElapsedTimer timer;
        timer.start();
        m_summary = demoschool::generate(m_folder, options);
        m_generationMs = double(timer.nsecsElapsed()) / 1e6;
    } catch (...) {
        QDir::setCurrent(m_previous);
        throw;
    }
}

DemoSchool::~DemoSchool()
{
    QDir::setCurrent(m_previous);
}

demoschool::Options DemoSchool::sized()
{
    demoschool::Options options;
    // An unset or non-numeric variable reads as 0, raised to 1.
    options.size = qMax(1, qEnvironmentVariableIntValue("BENCH_SIZE"));
    return options;
}

TData1 &openData(const QString &folder)
{
    TData1 &d = *createData1();
    d.Data.setFolder(folder);
    d.Data.open();
    d.openStartupDatasets();
    return d;
}

} // namespace bench
