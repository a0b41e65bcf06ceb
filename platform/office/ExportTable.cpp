/*
 * Formats a number after a pattern of zeros, whose length on each side of the point sets the
 * decimals and the least integer digits.
 */
#include "platform/office/ExportTable.h"

#include <QRegularExpression>

#include <cmath>

namespace office {

QString formatNumber(double value, const QString &format)
{
    if (format.isEmpty())
        return QString::number(value, 'g', 15);
    const int point = format.indexOf(QLatin1Char('.'));
    // "00.00" gives 2 decimals and 2 integer digits, so 9.5 becomes "9.50", then "09.50".
    const int decimals = point < 0 ? 0 : int(format.size()) - point - 1;
    const int integerDigits = point < 0 ? int(format.size()) : point;
    QString text = QString::number(std::abs(value), 'f', decimals);
    const int currentDigits = text.indexOf(QLatin1Char('.')) < 0
                                  ? int(text.size())
                                  : int(text.indexOf(QLatin1Char('.')));
    if (currentDigits < integerDigits)
        text.prepend(QString(integerDigits - currentDigits, QLatin1Char('0')));
    // -0.001 in "0.00" rounds to "0.00", which gets no minus sign.
    if (value < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace office
