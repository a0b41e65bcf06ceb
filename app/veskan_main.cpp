#include "platform/sys/SingleInstance.h"
#include "platform/ui/Application.h"
#include "platform/ui/GuardedApplication.h"
#include "grades/Commands.h"
#include "orientation/Commands.h"
#include "pupils/Commands.h"
#include "shell/Commands.h"
#include "shell/Program.h"
#include "staff/Commands.h"
#include "structure/Commands.h"

#include <QIcon>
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
    ui::GuardedApplication app(argc, argv);
    ui::setUpApplication(app);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/shell/veskan.svg")));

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
    grades::registerCommands();
    orientation::registerCommands();
    staff::registerCommands();

    return shell::runVeskan();
}
