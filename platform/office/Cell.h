#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace office {

// One cell of a sheet as a reader found it. Booleans come as the texts "True" and "False", a
// formula as its cached result. An error value ("#DIV/0!", "#N/A") is an empty cell that
// carries the error, so that an import neither reads it as a value nor loses it silently. A
// number that is none (NaN, infinite: "nan" in an .xlsx number cell) is the error "#NUM!".
class Cell
{
public:
    enum class Type { Empty, Text, Number, Date };

    Cell() = default;
    static Cell fromText(const QString &text);
    static Cell fromNumber(double number);
    static Cell fromDate(const QDate &date);
    static Cell fromError(const QString &error);

    Type type() const { return m_type; }
    // No value; an error cell is empty too.
    bool isEmpty() const { return m_type == Type::Empty; }
    // The error value the cell held ("#DIV/0!"), empty for every other cell.
    QString error() const { return m_error; }
    bool hasError() const { return !m_error.isEmpty(); }

    // Raw accessors: the value of a cell of that type, or empty/0 for another type.
    QString text() const;
    double number() const;
    QDate date() const;

    // The cell as an import reads it into a text field: whole numbers up to 2^53 with all
    // their digits and no exponent ("9", "1120300420000016"), others with 15 significant
    // digits ("12.5"), dates as "dd/MM/yyyy".
    QString toString() const;
    // Numbers, and texts such as "12.50" or "1,234.5" ('.' decimal, ',' thousands).
    std::optional<double> toNumber() const;
    // Date cells, serial numbers of the 1900 system, and "dd/mm/yyyy" texts.
    QDate toDate() const;

    bool operator==(const Cell &other) const;

private:
    Type m_type = Type::Empty;
    QString m_text;
    double m_number = 0;
    QDate m_date;
    QString m_error;
};

// The date of a spreadsheet serial number (1900 system: 1 is 1900-01-01, 61 is 1900-03-01
// because of the phantom 29 February 1900). The time part is dropped. Invalid outside
// 1..2958465 (the year 9999).
QDate dateFromSerial(double serial);
// "dd/mm/yyyy" (one-digit day and month accepted, surrounding blanks ignored).
QDate parseDate(const QString &text);
// Number text with '.' as decimal and ',' as thousands separator; no value when malformed.
std::optional<double> parseNumber(const QString &text);

// Whether numbers shown in this number format code are dates: a day or year code outside
// quoted text, bracketed sections, escapes (\x), padding (_x) and fill (*x). Time-only
// formats ("[h]:mm") are not dates.
bool isDateFormat(const QString &code);
// The built-in number formats (by id) that show dates.
bool isBuiltInDateFormat(int id);

} // namespace office
