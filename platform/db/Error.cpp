/*
 * Carries the data layer's failures as exceptions, their text held as UTF-8 in the standard base,
 * and gives errors that cannot travel further a quiet way out: the installed reporter first, the
 * log otherwise.
 */
#include "platform/db/Error.h"
#include "platform/db/Quiet.h"

#include <QLoggingCategory>

#include <sqlite3.h>

namespace db {

Error::Error(const QString &message, int sqliteCode)
    : std::runtime_error(message.toStdString())
    , m_code(sqliteCode)
{
}

Error::Error(const QString &message, int sqliteCode, const QString &sqliteMessage)
    : std::runtime_error(message.toStdString())
    , m_code(sqliteCode)
    , m_sqliteMessage(sqliteMessage)
{
}

QString Error::message() const
{
    return QString::fromUtf8(what());
}

int Error::sqliteCode() const
{
    return m_code;
}

QString Error::sqliteMessage() const
{
    return m_sqliteMessage;
}

bool Error::isBusy() const
{
    // An extended code keeps its primary code in the low byte: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff
    // gives 5, SQLITE_BUSY.
    return (m_code & 0xff) == SQLITE_BUSY;
}

RecordChanged::RecordChanged(const QString &message, bool deleted)
    : Error(message)
    , m_deleted(deleted)
{
}

bool RecordChanged::isDeleted() const
{
    return m_deleted;
}

const char *Abort::what() const noexcept
{
    return "aborted";
}

void abort()
{
    throw Abort();
}

namespace {

Q_LOGGING_CATEGORY(quietLog, "veskan.db")

std::function<void(std::exception_ptr)> &quietReporter()
{
    static std::function<void(std::exception_ptr)> reporter;
    return reporter;
}

void logQuietly(std::exception_ptr error) noexcept
{
    try {
        // Only a rethrow reaches the held error's type and text; error must not be null.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        qCWarning(quietLog, "caught where it could not be shown: %s", e.what());
    } catch (...) {
        qCWarning(quietLog, "caught where it could not be shown: an unknown error");
    }
}

} // namespace

void reportQuietly(std::exception_ptr error) noexcept
{
    // An exception leaving a noexcept function would end the program, so one thrown by the
    // reporter is dropped and the original error logged.
    try {
        if (quietReporter()) {
            quietReporter()(error);
            return;
        }
    } catch (...) {
    }
    logQuietly(error);
}

void setQuietReporter(std::function<void(std::exception_ptr)> reporter)
{
    // An empty function sends later reports to the log again.
    quietReporter() = std::move(reporter);
}

} // namespace db
