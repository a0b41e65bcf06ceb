// .xlsx reading: the zip is opened in memory with libarchive, its XML parts read with
// QXmlStreamReader. Only what the imports need is read: shared strings, sheet names and
// order, the number formats that make a number a date, and the cell values.
#include "platform/office/Error.h"
#include "platform/office/Workbook.h"
#include "platform/office/Zip.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <cmath>

namespace office {

namespace {

constexpr qint64 maxSharedStrings = 2 * 1000 * 1000;

QString xmlError(const QString &part, const QXmlStreamReader &xml)
{
    return QStringLiteral("damaged part %1 (line %2: %3)")
        .arg(part).arg(xml.lineNumber()).arg(xml.errorString());
}

// The parts of a workbook never declare a DTD; one that does could expand a small entity
// into gigabytes of text (each entity is capped, the number of references is not).
void nextToken(QXmlStreamReader &xml)
{
    xml.readNext();
    if (xml.isDTD())
        throw Error(QStringLiteral("a workbook part declares a DTD"));
}

// Text of the current element and its descendants' <t> elements, phonetic runs left out.
QString readRichText(QXmlStreamReader &xml)
{
    QString text;
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
        }
    }
    return text;
}

QStringList readSharedStrings(const QByteArray &data)
{
    QStringList strings;
    if (data.isEmpty())
        return strings;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        nextToken(xml);
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
            if (strings.size() >= maxSharedStrings)
                throw Error(QStringLiteral("too many shared strings"));
            strings.append(readRichText(xml));
        }
    }
    if (xml.hasError())
        throw Error(xmlError(QStringLiteral("sharedStrings"), xml));
    return strings;
}

// Per cell style index: whether numbers in that style are dates.
QList<bool> readDateStyles(const QByteArray &data)
{
    QHash<int, bool> customDate;
    QList<bool> styles;
    if (data.isEmpty())
        return styles;
    QXmlStreamReader xml(data);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        nextToken(xml);
        if (xml.isStartElement()) {
            const auto attributes = xml.attributes();
            if (xml.name() == QLatin1String("numFmt")) {
                customDate.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                                  isDateFormat(
                                      attributes.value(QLatin1String("formatCode")).toString()));
            } else if (xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                if (styles.size() >= 65536)
                    throw Error(QStringLiteral("too many cell styles"));
                const int id = attributes.value(QLatin1String("numFmtId")).toInt();
                styles.append(customDate.contains(id) ? customDate.value(id)
                                                      : isBuiltInDateFormat(id));
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    if (xml.hasError())
        throw Error(xmlError(QStringLiteral("styles"), xml));
    return styles;
}

struct SheetEntry
{
    QString name;
    QString relationId;
};

// Workbooks saved by old Mac versions count dates from 1904.
constexpr double days1900To1904 = 1462;

QList<SheetEntry> readSheetList(const QByteArray &data, bool *date1904)
{
    QList<SheetEntry> sheets;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        nextToken(xml);
        if (xml.isStartElement() && xml.name() == QLatin1String("workbookPr")) {
            const auto flag = xml.attributes().value(QLatin1String("date1904"));
            *date1904 = flag == QLatin1String("1") || flag == QLatin1String("true");
        } else if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
            SheetEntry entry;
            entry.name = xml.attributes().value(QLatin1String("name")).toString();
            // The relation id is in the officeDocument relationships namespace, whatever
            // its prefix.
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                if (attribute.name() == QLatin1String("id"))
                    entry.relationId = attribute.value().toString();
            }
            if (sheets.size() >= 10000)
                throw Error(QStringLiteral("too many sheets"));
            sheets.append(entry);
        }
    }
    if (xml.hasError())
        throw Error(xmlError(QStringLiteral("workbook"), xml));
    return sheets;
}

QHash<QString, QString> readRelations(const QByteArray &data)
{
    QHash<QString, QString> targets;
    if (data.isEmpty())
        return targets;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        nextToken(xml);
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
            const auto attributes = xml.attributes();
            targets.insert(attributes.value(QLatin1String("Id")).toString(),
                           attributes.value(QLatin1String("Target")).toString());
        }
    }
    if (xml.hasError())
        throw Error(xmlError(QStringLiteral("workbook relationships"), xml));
    return targets;
}

// "worksheets/sheet1.xml" relative to xl/, or "/xl/worksheets/sheet1.xml".
QString resolveTarget(const QString &target)
{
    QString path = target;
    if (path.startsWith(QLatin1Char('/')))
        path = path.mid(1);
    else
        path = QStringLiteral("xl/") + path;
    QStringList parts;
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (part != QLatin1String("."))
            parts.append(part);
    }
    return parts.join(QLatin1Char('/'));
}

struct SheetContext
{
    const QStringList &sharedStrings;
    const QList<bool> &dateStyles;
    double serialOffset;
    qint64 &cellCount;
};

Cell makeCell(const QString &type, const QString &value, const QString &inlineText,
              int style, const SheetContext &context, bool *ok)
{
    *ok = true;
    if (type == QLatin1String("s")) {
        bool isIndex = false;
        const int index = value.toInt(&isIndex);
        if (!isIndex || index < 0 || index >= context.sharedStrings.size()) {
            *ok = false;
            return {};
        }
        const QString &text = context.sharedStrings.at(index);
        return text.isEmpty() ? Cell() : Cell::fromText(text);
    }
    if (type == QLatin1String("inlineStr"))
        return inlineText.isEmpty() ? Cell() : Cell::fromText(inlineText);
    if (type == QLatin1String("str"))
        return value.isEmpty() ? Cell() : Cell::fromText(value);
    if (type == QLatin1String("e"))
        return Cell::fromError(value.trimmed());
    if (type == QLatin1String("b"))
        return Cell::fromText(value.trimmed() == QLatin1String("1") ? QStringLiteral("True")
                                                                  : QStringLiteral("False"));
    if (value.isEmpty())
        return {};
    if (type == QLatin1String("d")) { // ISO 8601 date cells
        const QDate date = QDate::fromString(value.left(10), Qt::ISODate);
        if (!date.isValid())
            *ok = false;
        return Cell::fromDate(date);
    }
    bool isNumber = false;
    const double number = value.trimmed().toDouble(&isNumber);
    if (!isNumber) {
        *ok = false;
        return {};
    }
    // "nan" or "inf": no value a spreadsheet can hold.
    if (!std::isfinite(number))
        return Cell::fromError(QStringLiteral("#NUM!"));
    if (style >= 0 && style < context.dateStyles.size() && context.dateStyles.at(style)) {
        const QDate date = dateFromSerial(number + context.serialOffset);
        if (date.isValid())
            return Cell::fromDate(date);
    }
    return Cell::fromNumber(number);
}

void readCell(QXmlStreamReader &xml, Sheet &sheet, int row, int *column,
              const SheetContext &context, const QString &part)
{
    const auto attributes = xml.attributes();
    const QString reference = attributes.value(QLatin1String("r")).toString();
    if (!reference.isEmpty()) {
        int refRow = 0;
        if (!Sheet::parseReference(reference, &refRow, column))
            throw Error(QStringLiteral("%1: invalid cell reference \"%2\"").arg(part, reference));
    } else {
        ++*column;
    }
    const QString type = attributes.value(QLatin1String("t")).toString();
    const int style = attributes.hasAttribute(QLatin1String("s"))
                          ? attributes.value(QLatin1String("s")).toInt()
                          : -1;
    QString value;
    QString inlineText;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("v"))
            value = xml.readElementText();
        else if (xml.name() == QLatin1String("is"))
            inlineText = readRichText(xml);
        else
            xml.skipCurrentElement();
    }
    bool ok = true;
    const Cell cell = makeCell(type, value, inlineText, style, context, &ok);
    if (!ok)
        throw Error(QStringLiteral("%1: unreadable cell %2")
                        .arg(part, Sheet::reference(row, *column)));
    if (cell.isEmpty() && !cell.hasError())
        return;
    if (++context.cellCount > Workbook::maxCells)
        throw Error(QStringLiteral("too many cells"));
    if (*column >= Sheet::maxColumns)
        throw Error(QStringLiteral("%1: cell beyond the last column").arg(part));
    sheet.setCell(row, *column, cell);
}

Sheet readSheet(const QString &name, const QString &part, const QByteArray &data,
                const SheetContext &context)
{
    Sheet sheet(name);
    QXmlStreamReader xml(data);
    int row = -1;
    while (!xml.atEnd()) {
        nextToken(xml);
        if (!xml.isStartElement() || xml.name() != QLatin1String("row"))
            continue;
        const auto rowNumber = xml.attributes().value(QLatin1String("r"));
        if (rowNumber.isEmpty()) {
            ++row;
        } else {
            bool ok = false;
            row = rowNumber.toInt(&ok) - 1;
            if (!ok || row < 0)
                throw Error(QStringLiteral("%1: invalid row number").arg(part));
        }
        if (row >= Sheet::maxRows)
            throw Error(QStringLiteral("%1: row beyond the last row").arg(part));
        int column = -1;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("c"))
                readCell(xml, sheet, row, &column, context, part);
            else
                xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        throw Error(xmlError(part, xml));
    return sheet;
}

bool isWantedPart(const QString &name)
{
    return name.startsWith(QLatin1String("xl/")) && !name.startsWith(QLatin1String("xl/media/"))
           && (name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels")));
}

} // namespace

Workbook Workbook::fromXlsxData(const QByteArray &data)
{
    const QHash<QString, QByteArray> parts = readZip(data, isWantedPart);
    const auto workbookPart = parts.constFind(QStringLiteral("xl/workbook.xml"));
    if (workbookPart == parts.constEnd())
        throw Error(QStringLiteral("not an .xlsx workbook (no xl/workbook.xml)"),
                    Error::Kind::NotSpreadsheet);

    bool date1904 = false;
    const QList<SheetEntry> entries = readSheetList(*workbookPart, &date1904);
    const QHash<QString, QString> relations
        = readRelations(parts.value(QStringLiteral("xl/_rels/workbook.xml.rels")));
    const QStringList sharedStrings = readSharedStrings(
        parts.value(QStringLiteral("xl/sharedStrings.xml")));
    const QList<bool> dateStyles = readDateStyles(parts.value(QStringLiteral("xl/styles.xml")));

    qint64 cellCount = 0;
    const SheetContext context{sharedStrings, dateStyles, date1904 ? days1900To1904 : 0.0,
                               cellCount};
    Workbook workbook;
    for (int i = 0; i < entries.size(); ++i) {
        const SheetEntry &entry = entries.at(i);
        QString part = relations.contains(entry.relationId)
                           ? resolveTarget(relations.value(entry.relationId))
                           : QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1);
        const auto sheetData = parts.constFind(part);
        if (sheetData == parts.constEnd())
            throw Error(QStringLiteral("sheet \"%1\" is missing (%2)").arg(entry.name, part));
        workbook.addSheet(readSheet(entry.name, part, *sheetData, context));
    }
    if (workbook.sheetCount() == 0)
        throw Error(QStringLiteral("the workbook has no sheet"));
    return workbook;
}

} // namespace office
