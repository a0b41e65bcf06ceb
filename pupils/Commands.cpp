#include "pupils/Commands.h"

#include "platform/db/Error.h"
#include "pupils/Avis1.h"
#include "pupils/ClassLists.h"
#include "pupils/PrintEntries.h"
#include "pupils/PupilForms.h"
#include "pupils/SC_Dialog1.h"
#include "pupils/eleve1.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "shell/StartWindows.h"

namespace pupils {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

void registerCommands()
{
    // The pupil file lives for the whole run; the menu command prepares it and shows it again.
    const QString pupilFile = s("Televe1");
    if (!shell::isStartWindowRegistered(pupilFile)) {
        shell::registerStartWindow(pupilFile, [] {
            delete eleve1;
            eleve1 = new Televe1(Main1);
        });
    }
    if (!shell::isCommandWindowRegistered(pupilFile)) {
        shell::registerCommandWindow(
            pupilFile, {[]() -> ui::Form * { return eleve1; },
                        [](ui::Form &window, const QString &) {
                            static_cast<Televe1 &>(window).prepareForShow();
                        }});
    }

    // The certificate dialog lives for the run.
    const QString certificateDialog = s("TSC_Dialog1");
    if (!shell::isStartWindowRegistered(certificateDialog)) {
        shell::registerStartWindow(certificateDialog, [] {
            delete SC_Dialog1;
            SC_Dialog1 = new TSC_Dialog1(Main1);
        });
    }

    // The notices window: made at start-up and by its menu command, it records the notices
    // due and shows itself only when some are dated today and not yet numbered.
    const QString notices = s("TAvis1");
    if (!shell::isCommandWindowRegistered(notices)) {
        shell::registerCommandWindow(
            notices, {[]() -> ui::Form * { return new TAvis1(Main1); },
                      [](ui::Form &window, const QString &) {
                          if (static_cast<TAvis1 &>(window).isEmpty())
                              db::abort();
                      }});
    }

    // The class lists and the absence statement.
    giveClassListForms();

    // The pupil-list entries: each once the report pages it previews are given.
    for (const PrintEntry &entry : printEntries()) {
        const QString handler = s(entry.handler);
        bool given = true;
        for (const QString &page : entry.pages)
            given = given && hasReportForm(page);
        if (given)
            shell::registerCommand(handler, [handler] { runPrintEntry(handler); });
        else
            shell::unregisterCommand(handler);
    }
}

} // namespace pupils
