#pragma once

#include <QDate>
#include <QString>

#include <stdexcept>

namespace ui {

// Conversions of typed text, with their messages in the error box:
// "'%s' n'est pas une valeur entière correcte", "'%s' n'est pas une valeur en virgule flottante
// correcte", "'%s' n'est pas une date correcte". Surrounding blanks are allowed; numbers take
// a decimal point; dates are "dd/mm/yyyy" (ui::parseDate).
class ConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

int strToInt(const QString &text);
double strToFloat(const QString &text);
QDate strToDate(const QString &text);

} // namespace ui
