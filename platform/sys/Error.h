#pragma once

#include <QString>

#include <stdexcept>

namespace sys {

// What the system layer throws: a path that cannot be resolved, an archive that cannot be
// read or written. The text is meant for the error box.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {}

    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace sys
