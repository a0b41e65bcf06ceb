#include "platform/sys/SingleInstance.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The interaction service is not there yet at this point of the start: a plain box.
void showAlreadyRunning()
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("VESKAN"),
                    QStringLiteral("البرنامج جاري الاستعمال"));
    box.setLayoutDirection(Qt::RightToLeft);
    box.addButton(QStringLiteral("موافق"), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);

    // One copy per machine: held until the process ends, however it ends.
    const sys::SingleInstance instance(QStringLiteral("VESKAN.EXE"));
    if (!instance.isFirst()) {
        showAlreadyRunning();
        return 0;
    }

    QApplication::setApplicationName("Application de Gestion de scolarité");

    QMainWindow main;
    main.setWindowTitle(QStringLiteral("VESKAN التسيير المدرسي"));
    main.setCentralWidget(new QMdiArea(&main));
    main.showMaximized();
    return app.exec();
}
