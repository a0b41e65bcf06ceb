#pragma once

#include "tools/demo-school/DemoSchool.h"

#include <QString>

class TData1;

namespace bench {

// The demo school of one benchmark, generated into <scratch>/<name>/DATA. <scratch>/<name> is
// the current folder while the object lives (the program keeps its work files beside DATA);
// the folder current before is restored at its end.
class DemoSchool
{
public:
    explicit DemoSchool(const QString &name, const demoschool::Options &options = {});
    ~DemoSchool();
    DemoSchool(const DemoSchool &) = delete;
    DemoSchool &operator=(const DemoSchool &) = delete;

    // The default options at the size BENCH_SIZE=n asks for (1 when unset).
    static demoschool::Options sized();

    // <scratch>/<name>, and the school's data folder in it.
    const QString &work() const { return m_work; }
    const QString &folder() const { return m_folder; }
    const demoschool::Summary &summary() const { return m_summary; }
    // Milliseconds the generation took.
    double generationMs() const { return m_generationMs; }

private:
    QString m_previous;
    QString m_work;
    QString m_folder;
    demoschool::Summary m_summary;
    double m_generationMs = 0;
};

// A new data module (createData1) on folder: connected, with every dataset the start-up opens.
// The caller ends it with destroyData1().
TData1 &openData(const QString &folder);

} // namespace bench
