/*
 * Turns an in-memory table into a one-sheet workbook with libxlsxwriter. Title lines, header and
 * records go down the sheet through one running row counter, while column widths grow to suit the
 * text shown. The workbook is built and closed in a temporary folder, and only then are its bytes
 * copied over the target file. Failures on the way surface as Error exceptions.
 */
#include "platform/office/XlsxWriter.h"

#include "platform/office/Error.h"
#include "platform/office/FileData.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>

namespace office {

namespace {

constexpr double minWidth = 6;
constexpr double maxWidth = 80;

// Gives the text a cell is expected to show, used only to measure column widths; the cell itself
// stores the raw value.
QString displayText(const QVariant &value, const QString &format)
{
    if (value.isNull())
        return {};
    // Qt writes the month as MM, since mm means minutes there; the cell format dd/mm/yyyy in
    // writeXlsx gives the same look, so change both together.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float
        || value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        return formatNumber(value.toDouble(), format);
    return value.toString();
}

void check(lxw_error status, const QString &what)
{
    if (status != LXW_NO_ERROR)
        throw Error(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(lxw_strerror(status))));
}

} // namespace

void writeXlsx(const QString &fileName, const ExportTable &table, const XlsxOptions &options)
{
    // Written aside first, so that a failure leaves the previous file as it was.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw Error(QStringLiteral("Cannot create a temporary folder for \"%1\"").arg(fileName));
    const QByteArray tempName = QFile::encodeName(dir.filePath(QStringLiteral("export.xlsx")));

    lxw_workbook *workbook = workbook_new(tempName.constData());
    if (!workbook)
        throw Error(QStringLiteral("Cannot create the spreadsheet \"%1\"").arg(fileName));
    try {
        lxw_worksheet *sheet = workbook_add_worksheet(workbook,
                                                      options.sheetName.toUtf8().constData());
        if (!sheet)
            throw Error(QStringLiteral("Invalid sheet name \"%1\"").arg(options.sheetName));
        lxw_format *bold = workbook_add_format(workbook);
        format_set_bold(bold);
        lxw_format *dateFormat = workbook_add_format(workbook);
        format_set_num_format(dateFormat, "dd/mm/yyyy");

        if (options.rightToLeft)
            worksheet_right_to_left(sheet);
        if (!options.footer.isEmpty())
            check(worksheet_set_footer(sheet, options.footer.toUtf8().constData()),
                  QStringLiteral("Invalid page footer"));

        // A row may be longer than the header, so the widest one sizes the two lists below and
        // keeps later indexes in range. With 3 headings and a row of 5 values, columns is 5.
        int columns = int(table.header.size());
        for (const QVariantList &row : table.rows)
            columns = std::max(columns, int(row.size()));
        QList<double> widths(columns, minWidth);
        QList<lxw_format *> numberFormats(columns, nullptr);
        // A column without a format keeps a null pointer, which the library takes as the default
        // format.
        for (int c = 0; c < columns && c < table.numberFormats.size(); ++c) {
            if (table.numberFormats.at(c).isEmpty())
                continue;
            numberFormats[c] = workbook_add_format(workbook);
            format_set_num_format(numberFormats[c], table.numberFormats.at(c).toUtf8().constData());
        }
        const auto fit = [&](int column, const QString &text) {
            // The current width is the lower bound, so a column can only grow, and it never passes
            // maxWidth, as std::clamp needs. A text of 3 characters gives 5.45 and leaves 6; 10
            // give 13.5; 100 give 117, cut to 80.
            widths[column] = std::clamp(double(text.size()) * 1.15 + 2, widths[column], maxWidth);
        };

        lxw_row_t row = 0;
        for (const QString &line : table.titleLines) {
            if (!line.isEmpty())
                check(worksheet_write_string(sheet, row, 0, line.toUtf8().constData(), bold),
                      QStringLiteral("Cannot write the title"));
            // An empty title line still takes up a row. Titles are not measured, so a long one
            // does not widen the first column.
            ++row;
        }
        if (!table.header.isEmpty()) {
            for (int c = 0; c < table.header.size(); ++c) {
                check(worksheet_write_string(sheet, row, lxw_col_t(c),
                                             table.header.at(c).toUtf8().constData(), bold),
                      QStringLiteral("Cannot write the header"));
                fit(c, table.header.at(c));
            }
            ++row;
        }
        for (const QVariantList &values : table.rows) {
            for (int c = 0; c < values.size(); ++c) {
                const QVariant &value = values.at(c);
                const QString format = c < table.numberFormats.size() ? table.numberFormats.at(c)
                                                                       : QString();
                const lxw_col_t column = lxw_col_t(c);
                lxw_error status = LXW_NO_ERROR;
                // Skipped cells stay blank but keep their place, because the column comes from the
                // index and not from a count of cells written.
                if (value.isNull()) {
                    continue;
                } else if (value.typeId() == QMetaType::QDate) {
                    const QDate date = value.toDate();
                    if (!date.isValid())
                        continue;
                    lxw_datetime dt = {date.year(), date.month(), date.day(), 0, 0, 0};
                    status = worksheet_write_datetime(sheet, row, column, &dt, dateFormat);
                } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int
                           || value.typeId() == QMetaType::LongLong
                           || value.typeId() == QMetaType::Float) {
                    status = worksheet_write_number(sheet, row, column, value.toDouble(),
                                                    numberFormats.value(c));
                } else {
                    const QString text = value.toString();
                    if (text.isEmpty())
                        continue;
                    status = worksheet_write_string(sheet, row, column, text.toUtf8().constData(),
                                                    nullptr);
                }
                check(status, QStringLiteral("Cannot write cell %1 of row %2")
                                  .arg(c + 1).arg(row + 1));
                fit(c, displayText(value, format));
            }
            ++row;
        }
        for (int c = 0; c < columns; ++c)
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths.at(c), nullptr);
    } catch (...) {
        // Closing also frees the workbook, so it is needed here too. What it writes stays in the
        // temporary folder, and its status is dropped so that the first error goes out.
        workbook_close(workbook);
        throw;
    }
    // Stays outside the try block: closing frees the workbook even when it fails, and the catch
    // would close it a second time.
    check(workbook_close(workbook), QStringLiteral("Cannot write the spreadsheet \"%1\"")
                                        .arg(fileName));
    // Must run before dir goes out of scope, which deletes the folder. The cast keeps the shift in
    // 64 bits, as 1 << 31 does not fit a 32-bit int.
    writeWholeFile(fileName, readWholeFile(dir.filePath(QStringLiteral("export.xlsx")),
                                           qint64(1) << 31));
}

} // namespace office
