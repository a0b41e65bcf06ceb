#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace db {

// A failure of the data layer: SQLite's message, or the layer's own (malformed filter,
// unknown field, delete on an empty dataset ...). Shown in the error box by the windows layer.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message, int sqliteCode = 0);

    QString message() const;
    // SQLite's result code, 0 when the layer raised the error itself.
    int sqliteCode() const;

private:
    int m_code = 0;
};

// The silent stop of a post, an edit or a handler: nothing is shown.
class Abort : public std::exception
{
public:
    const char *what() const noexcept override;
};

// Throws Abort.
[[noreturn]] void abort();

} // namespace db
