#include "platform/db/Error.h"

namespace db {

Error::Error(const QString &message, int sqliteCode)
    : std::runtime_error(message.toStdString())
    , m_code(sqliteCode)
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

const char *Abort::what() const noexcept
{
    return "aborted";
}

void abort()
{
    throw Abort();
}

} // namespace db
