#pragma once

#include <QString>

#include <stdexcept>

namespace office {

// Raised by every reader and writer of this layer: an unreadable, truncated or hostile
// file, a file that cannot be written, a value that does not fit its field.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message);

    QString message() const;
};

} // namespace office
