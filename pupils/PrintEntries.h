#pragma once

#include <QString>
#include <QStringList>

// The pupil-list entries of the main menu that open the pupil print dialog.
namespace pupils {

struct PrintEntry
{
    const char *handler;
    // The pages the entry previews: it is offered once every one is given.
    QStringList pages;
};
const QList<PrintEntry> &printEntries();
// Runs an entry: neutral state, head counts where it asks, the dialog with its OK bound,
// then what the entry restores.
void runPrintEntry(const QString &handler);

} // namespace pupils
