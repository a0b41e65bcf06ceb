#include "tools/demo-school/DemoSchool.h"

#include "platform/db/Error.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

// demo-school <folder>: makes <folder> a generated demo school (the folder must not hold one).
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 || args.at(1).startsWith('-')) {
        std::fprintf(stderr, "usage: demo-school <data folder>\n");
        return 2;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        const demoschool::Summary summary = demoschool::generate(args.at(1));
        std::printf("demo school in %s (%lld ms)\n%s\n", qPrintable(args.at(1)),
                    timer.elapsed(), demoschool::describe(summary).toUtf8().constData());
        return 0;
    } catch (const db::Error &e) {
        std::fprintf(stderr, "demo-school: %s\n", e.message().toUtf8().constData());
        return 1;
    }
}
