/*
 * Brings the program up, runs its event loop and takes it down again. start() builds the global
 * objects so that each one finds those it needs, and closeDown() deletes them in the reverse order
 * and nulls each pointer, so it also copes with a start that stopped half way. runQuenil() puts
 * the two around QApplication::exec(), so a QApplication must exist before it is called.
 */
#include "daily_report/Program.h"

#include "daily_report/Commands.h"
#include "daily_report/Data1.h"
#include "daily_report/DataModule1.h"
#include "daily_report/Main1.h"
#include "platform/db/DataFolder.h"
#include "platform/db/Db.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Interaction.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QTimer>

#include <cstdio>

namespace daily_report {

namespace {

// Writes "main" once the watched window has been painted, then closes it.
class StartProbe : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            std::fputs("main\n", stderr);
            std::fflush(stderr);
            // The close is queued for the event loop, so the window is not closed from inside its
            // own paint event.
            QTimer::singleShot(0, static_cast<QWidget *>(watched), &QWidget::close);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

} // namespace

QString start(const QString &workingFolder)
{
    // Both hooks go in before the first data module is made, so a database path used while the
    // objects are built already passes through them.
    db::Database::setPathResolver([](const QString &path) { return sys::resolvePath(path); });
    db::setPathShower([](const QString &path) { return sys::shownPath(path); });
    try {
        DataModule1 = new TDataModule1;
        Main1 = new TMain1;
        const QString error = Main1->FormCreate(workingFolder);
        // FormCreate reports failure as text while the other steps throw; both ways out go through
        // closeDown(), so the caller finds nothing left over.
        if (!error.isEmpty()) {
            closeDown();
            return error;
        }
        Data1 = new TData1(*DataModule1);
        // The windows come last because a constructor such as PupilWindow's dereferences Data1.
        makeStartWindows();
    } catch (const std::exception &e) {
        const auto *dbError = dynamic_cast<const db::Error *>(&e);
        const QString message = dbError ? dbError->message() : QString::fromUtf8(e.what());
        closeDown();
        return message;
    }
    return {};
}

void closeDown()
{
    // The typing of the last moment: what could not be stored is said before the program ends.
    try {
        // DataModule1 is still null here when its own constructor threw.
        const QString notStored = DataModule1 ? DataModule1->storeDay() : QString();
        if (!notStored.isEmpty())
            ui::interaction().message(notStored, ui::Icon::Warning, {ui::Button::Ok}, Main1);
    } catch (const std::exception &) {
    }
    removeStartWindows();
    delete Data1;
    Data1 = nullptr;
    delete Main1;
    Main1 = nullptr;
    delete DataModule1;
    DataModule1 = nullptr;
}

int runQuenil()
{
    const QString error = start(QDir::currentPath());
    if (!error.isEmpty()) {
        try {
            ui::interaction().showError(error, nullptr);
        } catch (...) {
        }
        return 1;
    }
    StartProbe *probe = nullptr;
    if (qEnvironmentVariableIsSet("QUENIL_START_PROBE")) {
        probe = new StartProbe(Main1);
        Main1->installEventFilter(probe);
    }
    Main1->showMaximized();
    const int status = QApplication::exec();
    closeDown();
    return status;
}

} // namespace daily_report
