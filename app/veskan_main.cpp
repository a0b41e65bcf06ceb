#include "data/Data1.h"
#include "platform/sys/SingleInstance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "pupils/Commands.h"
#include "shell/AB1.h"
#include "shell/Commands.h"
#include "shell/Main1.h"
#include "structure/Commands.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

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
    ui::setUpApplication(app);

    // One copy per user session: held until the process ends, however it ends.
    const sys::SingleInstance instance(QStringLiteral("VESKAN.EXE"));
    if (!instance.isFirst()) {
        showAlreadyRunning();
        return 0;
    }

    QApplication::setApplicationName(QStringLiteral("Application de Gestion de scolarité"));

    // Each subsystem folder registers the windows and commands it builds.
    shell::registerCommands();
    structure::registerCommands();
    pupils::registerCommands();

    int result = 0;
    {
        TMain1 main;
        TAB1 *start = new TAB1(&main);
        const int login = start->showModal();
        delete start;
        if (login != ui::ModalResult::Ok) {
            destroyData1();
            return 0;
        }
        // Maximised also where no window manager does it.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            main.setGeometry(screen->availableGeometry());
        main.showMaximized();
        result = app.exec();
    }
    destroyData1();
    return result;
}
