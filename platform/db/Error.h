#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace db {

// A failure of the data layer: the layer's own (malformed filter, unknown field, delete on an
// empty dataset ...) or SQLite's. Shown in the error box by the windows layer. A failure of
// SQLite shows an Arabic text that says what could not be done and why; SQLite's own text is
// logged with the operation and kept in sqliteMessage(), never shown.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message, int sqliteCode = 0);
    Error(const QString &message, int sqliteCode, const QString &sqliteMessage);

    QString message() const;
    // SQLite's extended result code, 0 when the layer raised the error itself.
    int sqliteCode() const;
    // SQLite's text, empty when the layer raised the error itself.
    QString sqliteMessage() const;
    // True when another connection (another workstation) held the database too long.
    bool isBusy() const;

private:
    int m_code = 0;
    QString m_sqliteMessage;
};

// A post refused because another workstation changed (or deleted) the row since it was read.
// The dataset has re-read the row; the refused change is not written.
class RecordChanged : public Error
{
public:
    explicit RecordChanged(const QString &message, bool deleted = false);
    bool isDeleted() const;

private:
    bool m_deleted = false;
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
