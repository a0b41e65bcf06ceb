/*
 * Keeps a table from page name to the function that builds its report, so the prints need not know
 * the form classes. Giving or taking a page changes the table first and then registers the
 * commands again, so that they are judged by the new contents.
 */
#include "pupils/PupilForms.h"

#include "platform/report/Report.h"
#include "pupils/Commands.h"

#include <QHash>

namespace pupils {

namespace {

QHash<QString, ReportMaker> &makers()
{
    static QHash<QString, ReportMaker> table;
    return table;
}

} // namespace

void giveReportForm(const QString &page, ReportMaker maker)
{
    makers().insert(page, std::move(maker));
    // The menu entries that preview it are offered now.
    registerCommands();
}

void takeReportForm(const QString &page)
{
    makers().remove(page);
    registerCommands();
}

bool hasReportForm(const QString &page)
{
    return makers().contains(page);
}

std::unique_ptr<report::Report> makeReportForm(const QString &page, const ReportOptions &options)
{
    const auto it = makers().constFind(page);
    // An empty maker is treated like a missing page, because calling an empty std::function
    // throws.
    if (it == makers().constEnd() || !*it)
        return nullptr;
    return (*it)(options);
}

} // namespace pupils
