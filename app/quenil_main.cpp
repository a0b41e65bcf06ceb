#include "platform/ui/Application.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::setUpApplication(app);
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
