#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace office {

// What the list exports write: title lines above, a bold header row, then the rows.
// A value is a QString, a number (int, double), a QDate, or a null QVariant for an empty
// cell. numberFormats gives per column how numbers show ("00.00"); empty means as is.
struct ExportTable
{
    QStringList titleLines;
    QStringList header;
    QList<QVariantList> rows;
    QStringList numberFormats;
};

// A number in a simple format of zeros: "00.00" gives 09.50, "0" gives 10.
QString formatNumber(double value, const QString &format);

} // namespace office
