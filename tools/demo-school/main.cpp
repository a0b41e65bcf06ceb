#include "tools/demo-school/DemoSchool.h"

#include "platform/db/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

// demo-school [--size n] <working folder>: makes the folder (created when missing) a working
// folder whose DATA is a generated demo school (n times the school, for measuring how a path
// grows with it); the folder must not hold a school yet. VESKAN started in that folder opens the
// school.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    demoschool::Options options;
    if (args.size() == 4 && args.at(1) == QLatin1String("--size")) {
        bool ok = false;
        options.size = args.at(2).toInt(&ok);
        if (!ok || options.size < 1 || options.size > 20) {
            std::fprintf(stderr, "demo-school: the size is a whole number from 1 to 20\n");
            return 2;
        }
        args.remove(1, 2);
    }
    if (args.size() != 2 || args.at(1).startsWith('-')) {
        std::fprintf(stderr, "usage: demo-school [--size n] <working folder>\n");
        return 2;
    }
    const QString data = QDir(args.at(1)).absoluteFilePath(QStringLiteral("DATA"));
    try {
        QElapsedTimer timer;
        timer.start();
        const demoschool::Summary summary = demoschool::generate(data, options);
        std::printf("demo school in %s (%lld ms)\n%s\n", qPrintable(data),
                    timer.elapsed(), demoschool::describe(summary).toUtf8().constData());
        return 0;
    } catch (const db::Error &e) {
        std::fprintf(stderr, "demo-school: %s\n", e.message().toUtf8().constData());
        return 1;
    }
}
