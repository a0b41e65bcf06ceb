#include "platform/ui/Application.h"
#include "platform/ui/GuardedApplication.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMainWindow>

int main(int argc, char **argv)
{
    ui::GuardedApplication app(argc, argv);
    ui::setUpApplication(app);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/quenil.svg")));
    QApplication::setApplicationName(QStringLiteral("QUENIL"));

    // The base folder is the one line of PATCH.TXT in the current folder.
    QString base;
    QFile patch(QStringLiteral("PATCH.TXT"));
    if (patch.open(QIODevice::ReadOnly))
        base = QString::fromUtf8(patch.readAll()).trimmed();

    QMainWindow main;
    main.setWindowTitle(QStringLiteral("QUENIL"));
    main.setProperty("baseFolder", base);
    main.show();
    return app.exec();
}
