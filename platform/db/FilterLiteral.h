#pragma once

#include <QString>

namespace db {

// A text as a filter literal: in single quotes, a quote inside doubled. Every filter that
// compares with typed or stored text builds its literal here ("Mat=" + filterLiteral(code)),
// so a quote in the text matches nothing instead of changing the filter.
inline QString filterLiteral(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace db
