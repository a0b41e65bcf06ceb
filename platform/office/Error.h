#pragma once

#include <QString>

#include <stdexcept>

namespace office {

// Raised by every reader and writer of this layer: an unreadable, truncated or hostile
// file, a file that cannot be written, a value that does not fit its field.
class Error : public std::runtime_error
{
public:
    // What is wrong with the file, for the user's message.
    enum class Kind {
        Damaged,        // truncated, corrupt or hostile content
        Missing,        // no such file
        Unreadable,     // cannot be opened or read (rights, a folder, a read error)
        TooLarge,
        NotSpreadsheet, // neither an .xls nor an .xlsx workbook
        Protected,      // encrypted with a password
        Unsupported,    // a spreadsheet version older than Excel 5
        Unwritable,
    };

    explicit Error(const QString &message, Kind kind = Kind::Damaged);
    // The same error, its message led by what names the file.
    Error(const QString &context, const Error &cause);

    // The technical text (English, with the file's path): for logs and tests.
    QString message() const;
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// What a user is told when a spreadsheet cannot be read: in Arabic, the file by its name
// alone and what is wrong with it.
QString readFailure(const QString &fileName, const Error &error);

// What a user is told when a file cannot be written: in Arabic, the file by its name alone and
// what to check. The error's own text goes to the log.
QString writeFailure(const QString &fileName, const Error &error);

} // namespace office
