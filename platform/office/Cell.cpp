/*
 * Makes cells from what a reader found and turns them back into text, numbers and dates. Each cell
 * has one type and fills just the field of that type; the others keep their defaults, which the
 * accessors and the comparison count on. The conversions go by the type and pass texts to
 * parseNumber and parseDate, serial numbers to dateFromSerial. Bad input gives an empty result,
 * not an exception.
 */
#include "platform/office/Cell.h"

#include <QRegularExpression>

#include <cmath>

namespace office {

Cell Cell::fromText(const QString &text)
{
    Cell cell;
    cell.m_type = Type::Text;
    cell.m_text = text;
    return cell;
}

Cell Cell::fromNumber(double number)
{
    Cell cell;
    cell.m_type = Type::Number;
    cell.m_number = number;
    return cell;
}

Cell Cell::fromDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    Cell cell;
    cell.m_type = Type::Date;
    cell.m_date = date;
    return cell;
}

Cell Cell::fromError(const QString &error)
{
    // The type stays Empty; hasError() goes by the text alone, so an empty error gets a stand-by
    // text, or the cell would pass for a plain empty one.
    Cell cell;
    cell.m_error = error.isEmpty() ? QStringLiteral("#VALUE!") : error;
    return cell;
}

QString Cell::text() const
{
    return m_type == Type::Text ? m_text : QString();
}

double Cell::number() const
{
    return m_type == Type::Number ? m_number : 0.0;
}

QDate Cell::date() const
{
    return m_type == Type::Date ? m_date : QDate();
}

QString Cell::toString() const
{
    switch (m_type) {
    case Type::Empty:
        return {};
    case Type::Text:
        return m_text;
    case Type::Date:
        return m_date.toString(QStringLiteral("dd/MM/yyyy"));
    case Type::Number:
        // Every whole number a double holds exactly prints with all its digits (national
        // numbers have 16).
        if (std::floor(m_number) == m_number && std::fabs(m_number) <= 9007199254740992.0)
            return m_number == 0 ? QStringLiteral("0") : QString::number(m_number, 'f', 0);
        // 15 digits hide the noise of binary fractions: 0.1 + 0.2 prints as "0.3".
        return QString::number(m_number, 'g', 15);
    }
    return {};
}

std::optional<double> Cell::toNumber() const
{
    switch (m_type) {
    case Type::Number:
        return m_number;
    case Type::Text:
        return parseNumber(m_text);
    // A date gives no number, not its serial.
    default:
        return std::nullopt;
    }
}

QDate Cell::toDate() const
{
    switch (m_type) {
    case Type::Date:
        return m_date;
    case Type::Number:
        return dateFromSerial(m_number);
    case Type::Text:
        return parseDate(m_text);
    default:
        return {};
    }
}

bool Cell::operator==(const Cell &other) const
{
    // Type and error count too: the number 9 differs from the text "9", and two error cells, both
    // of type Empty, are equal only with the same error.
    return m_type == other.m_type && m_text == other.m_text && m_number == other.m_number
           && m_date == other.m_date && m_error == other.m_error;
}

QDate dateFromSerial(double serial)
{
    // Tested before the cast below, which is undefined for NaN or infinity. A bare time of day
    // such as 0.5 is below 1 and gives no date.
    if (!std::isfinite(serial) || serial < 1 || serial >= 2958466)
        return {};
    const qint64 day = qint64(std::floor(serial));
    if (day == 60) // 29 February 1900 never existed
        return {};
    // The phantom day shifts the base by one: 59 gives 28 February 1900, 61 gives 1 March.
    const QDate base = day < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    return base.addDays(day);
}

QDate parseDate(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    // "31/02/2024" fits the pattern, but QDate makes an invalid date of it, the same answer as for
    // malformed text.
    return QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
}

std::optional<double> parseNumber(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*[-+]?(\\d{1,3}(,\\d{3})+|\\d+)?(\\.\\d+)?\\s*$"));
    const QString trimmed = text.trimmed();
    // Commas must part groups of three: "1,234.5" passes and becomes 1234.5, "12,5" does not.
    if (trimmed.isEmpty() || trimmed == QLatin1String(".") || !pattern.match(trimmed).hasMatch())
        return std::nullopt;
    QString plain = trimmed;
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // A lone "-" fits the pattern, where digits are optional, and is turned away here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isDateFormat(const QString &code)
{
    bool quoted = false;
    int bracket = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            continue;
        }
        // Skips to the closing bracket, so the d of "[Red]" is not taken for a day.
        if (bracket > 0) {
            if (c == QLatin1Char(']'))
                --bracket;
            continue;
        }
        switch (c.unicode()) {
        case '"':
            quoted = true;
            break;
        case '[':
            ++bracket;
            break;
        case '\\': // the next character is shown as it is
        case '_':  // a space as wide as the next character
        case '*':  // the next character fills the cell
            ++i;
            break;
        case 'd':
        case 'D':
        case 'y':
        case 'Y':
            return true;
        default:
            break;
        }
    }
    return false;
}

bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

} // namespace office
