#include "shell/Commands.h"

#include "shell/Administratuer1.h"
#include "shell/Home1.h"
#include "shell/Main1.h"
#include "shell/StartWindows.h"

#include <QMdiSubWindow>

namespace shell {

void registerCommands()
{
    const QString codes = QStringLiteral("TAdministratuer1");
    if (!isStartWindowRegistered(codes)) {
        registerStartWindow(codes, [] {
            delete Administratuer1;
            Administratuer1 = new TAdministratuer1(Main1);
        });
    }
    const QString home = QStringLiteral("THome1");
    if (!isStartWindowRegistered(home)) {
        registerStartWindow(home, [] {
            delete Home1;
            Home1 = new THome1(Main1);
            Home1->showForm();
            if (QMdiSubWindow *frame = Home1->subWindow())
                frame->showMaximized();
        });
    }
}

} // namespace shell
