#include "platform/db/Error.h"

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

} // namespace db
