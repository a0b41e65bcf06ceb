#include "staff/Commands.h"

#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "shell/StartWindows.h"
#include "staff/PR_Pers_tab1.h"

namespace staff {

void registerCommands()
{
    // The administration-side staff file lives for the whole run; the teachers' and the other
    // staff's commands prepare it for their kind and show it again.
    const QString file = QStringLiteral("TPR_Pers_tab1");
    const QString schoolFile = QStringLiteral("TSC_Pers_tab1");
    if (!shell::isStartWindowRegistered(schoolFile)) {
        shell::registerStartWindow(schoolFile, [] {
            delete SC_Pers_tab1;
            SC_Pers_tab1 = new TPR_Pers_tab1(Main1, TPR_Pers_tab1::Side::School);
        });
    }
    if (!shell::isCommandWindowRegistered(schoolFile)) {
        shell::registerCommandWindow(
            schoolFile, {[]() -> ui::Form * { return SC_Pers_tab1; },
                         [](ui::Form &window, const QString &handler) {
                             static_cast<TPR_Pers_tab1 &>(window).prepare(
                                 handler == QLatin1String("Fichier05Click") ? 2 : 1);
                         }});
    }
    if (!shell::isStartWindowRegistered(file)) {
        shell::registerStartWindow(file, [] {
            delete PR_Pers_tab1;
            PR_Pers_tab1 = new TPR_Pers_tab1(Main1);
        });
    }
    if (!shell::isCommandWindowRegistered(file)) {
        shell::registerCommandWindow(
            file, {[]() -> ui::Form * { return PR_Pers_tab1; },
                   [](ui::Form &window, const QString &handler) {
                       static_cast<TPR_Pers_tab1 &>(window).prepare(
                           handler == QLatin1String("Fichier05Click") ? 2 : 1);
                   }});
    }
}

} // namespace staff
