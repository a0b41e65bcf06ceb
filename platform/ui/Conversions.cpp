/*
 * Turns typed text into an int, a double or a date; text that does not convert ends in refuse(),
 * which throws a ConversionError quoting it as typed, blanks included, so callers get no fallback
 * value.
 */
#include "platform/ui/Conversions.h"

#include "platform/ui/Application.h"

namespace ui {

namespace {

[[noreturn]] void refuse(const char *format, const QString &text)
{
    throw ConversionError(QString::fromUtf8(format).arg(text).toStdString());
}

} // namespace

// Empty text, "12.5" or a number too large for int is refused.
int strToInt(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        refuse("'%1' n'est pas une valeur entière correcte", text);
    return v;
}

double strToFloat(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    const double v = t.toDouble(&ok);
    // toDouble also takes "inf" and "nan", which no typed mark is.
    if (!ok || t.contains(QLatin1Char('n'), Qt::CaseInsensitive))
        refuse("'%1' n'est pas une valeur en virgule flottante correcte", text);
    return v;
}

QDate strToDate(const QString &text)
{
    const QDate d = parseDate(text);
    if (!d.isValid())
        refuse("'%1' n'est pas une date correcte", text);
    return d;
}

} // namespace ui
