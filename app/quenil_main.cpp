/*
 * Builds and sets up the application object, registers the daily report's windows and commands,
 * then hands over to runQuenil, whose result becomes the exit code.
 */
#include "daily_report/Commands.h"
#include "daily_report/Program.h"
#include "platform/ui/Application.h"
#include "platform/ui/GuardedApplication.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    ui::GuardedApplication app(argc, argv);
    ui::setUpApplication(app);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/quenil.svg")));
    QApplication::setApplicationName(QStringLiteral("QUENIL"));

    daily_report::registerCommands();
    return daily_report::runQuenil();
}
