// A minimal WordprocessingML package: content types, package relationships, the document
// and its styles, zipped with libarchive.
#include "platform/office/DocxWriter.h"

#include "platform/office/Error.h"
#include "platform/office/FileData.h"
#include "platform/office/Zip.h"

#include <QDate>
#include <QXmlStreamWriter>

namespace office {

namespace {

// The elements and their attributes are written with this URI; write() binds it to the prefix w.
// The styles part below spells the same URI out for itself.
const QString wordNs = QStringLiteral(
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main");

// The type of each part, by extension or by name. The document and the styles need an Override, as
// the default for "xml" says no more than that they are XML. The part names must match the entry
// names writeDocx() gives the archive.
const char contentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "</Types>";

// Leads from the package to its main part: a reader finds the document through this relationship,
// not by its file name. The target is relative to the package root.
const char packageRelations[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/officeDocument\" Target=\"word/document.xml\"/>"
    "</Relationships>";

// Ties the styles to the document. The target is relative to the document's own folder, hence
// "styles.xml" and not "word/styles.xml". Nothing in the document cites the id; the relationship's
// type is what identifies the styles.
const char documentRelations[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/styles\" Target=\"styles.xml\"/>"
    "</Relationships>";

// Arial for Latin and Arabic alike: every office suite has it or a metric twin.
const char styles[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr>"
    "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\"/>"
    "<w:sz w:val=\"20\"/><w:szCs w:val=\"22\"/><w:lang w:val=\"fr-FR\" w:bidi=\"ar-DZ\"/>"
    "</w:rPr></w:rPrDefault>"
    "<w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>"
    "</w:pPr></w:pPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
    "<w:name w:val=\"Normal\"/></w:style>"
    "</w:styles>";

// A4 in twentieths of a point.
constexpr int pageShort = 11906;
constexpr int pageLong = 16838;
// 36 points, half an inch, on each side. writeTable() takes it off the page width twice and
// sectionProperties() declares it, so both must go on using this one value.
constexpr int margin = 720;

// One strongly right-to-left character (Arabic, Hebrew) is enough. Digits and punctuation have no
// such direction, so "12/05/2024" alone gives false.
bool hasRightToLeftText(const QString &text)
{
    for (const QChar c : text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL)
            return true;
    }
    return false;
}

// The text of a value as the table shows it. The number format applies to the four numeric types
// tested here; a date has its fixed form and other types, such as a yes/no, go through QVariant's
// own conversion.
QString cellText(const QVariant &value, const QString &format)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float
        || value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        return formatNumber(value.toDouble(), format);
    return value.toString();
}

// XML 1.0 cannot carry most control characters; they are dropped.
QString xmlSafe(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        // Line feeds and carriage returns are below 0x20 and go as well: "a", a line feed and "b"
        // become "ab".
        if (c.unicode() >= 0x20 || c == QLatin1Char('\t'))
            clean.append(c);
    }
    return clean;
}

// Writes the document part into the caller's byte array, which must outlive the writer. The format
// prescribes the order of child elements (properties before content, for a paragraph, run, cell,
// row or table), so the order of the calls below matters as much as their nesting.
class Writer
{
public:
    Writer(QByteArray *out, const DocxOptions &options)
        : m_xml(out)
        , m_options(options)
    {
    }

    void write(const ExportTable &table)
    {
        m_xml.writeStartDocument(QStringLiteral("1.0"), true);
        // Declared before the first element, so that it lands on the root with the prefix w;
        // otherwise QXmlStreamWriter would make up a prefix of its own.
        m_xml.writeNamespace(wordNs, QStringLiteral("w"));
        m_xml.writeStartElement(wordNs, QStringLiteral("document"));
        m_xml.writeStartElement(wordNs, QStringLiteral("body"));
        for (const QString &line : table.titleLines)
            paragraph(line, true, false);

        // Rows may be longer or shorter than the header: a header of 3 with a row of 5 gives 5
        // columns, and writeTable() fills the gaps with empty cells. With neither header nor
        // values there is no table, which also keeps its width sum from being zero.
        int columns = int(table.header.size());
        for (const QVariantList &row : table.rows)
            columns = std::max(columns, int(row.size()));
        if (columns > 0)
            writeTable(table, columns);
        // A document must not end with a table.
        paragraph(QString(), false, false);
        // The section's properties come last in the body, after its content.
        sectionProperties();
        m_xml.writeEndElement(); // body
        m_xml.writeEndElement(); // document
        m_xml.writeEndDocument();
    }

private:
    void element(const QString &name, const QList<QPair<QString, QString>> &attributes = {})
    {
        // The tag stays open until the next write, so the attributes can still be added after it.
        m_xml.writeEmptyElement(wordNs, name);
        for (const auto &[key, value] : attributes)
            m_xml.writeAttribute(wordNs, key, value);
    }

    // An empty text gives a paragraph without a run. It must still be written: a table cell needs
    // at least one paragraph, and the one after the table is empty on purpose.
    void paragraph(const QString &text, bool bold, bool centred)
    {
        m_xml.writeStartElement(wordNs, QStringLiteral("p"));
        m_xml.writeStartElement(wordNs, QStringLiteral("pPr"));
        // The paragraph's direction follows the option, while a run's (below) follows its own
        // text. bidi goes before jc, the order the schema sets.
        if (m_options.rightToLeft)
            element(QStringLiteral("bidi"));
        if (centred)
            element(QStringLiteral("jc"), {{QStringLiteral("val"), QStringLiteral("center")}});
        m_xml.writeEndElement();
        if (!text.isEmpty()) {
            m_xml.writeStartElement(wordNs, QStringLiteral("r"));
            m_xml.writeStartElement(wordNs, QStringLiteral("rPr"));
            // b acts on Latin text and bCs on complex scripts such as Arabic; with b alone an
            // Arabic heading would not be bold.
            if (bold) {
                element(QStringLiteral("b"));
                element(QStringLiteral("bCs"));
            }
            if (hasRightToLeftText(text))
                element(QStringLiteral("rtl"));
            m_xml.writeEndElement();
            m_xml.writeStartElement(wordNs, QStringLiteral("t"));
            // Without it a reader may trim blanks at the ends of the text. The xml prefix is
            // predefined and needs no declaration.
            m_xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            m_xml.writeCharacters(xmlSafe(text));
            m_xml.writeEndElement();
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    void border(const QString &side)
    {
        // The size is in eighths of a point: 4 is a half-point line.
        element(side, {{QStringLiteral("val"), QStringLiteral("single")},
                       {QStringLiteral("sz"), QStringLiteral("4")},
                       {QStringLiteral("space"), QStringLiteral("0")},
                       {QStringLiteral("color"), QStringLiteral("000000")}});
    }

    // The width is in twentieths of a point ("dxa"), as in the table's grid. Heading cells are the
    // bold ones, and are centred by the same flag.
    void cell(const QString &text, int width, bool bold)
    {
        m_xml.writeStartElement(wordNs, QStringLiteral("tc"));
        m_xml.writeStartElement(wordNs, QStringLiteral("tcPr"));
        element(QStringLiteral("tcW"), {{QStringLiteral("w"), QString::number(width)},
                                        {QStringLiteral("type"), QStringLiteral("dxa")}});
        m_xml.writeEndElement();
        paragraph(text, bold, bold);
        m_xml.writeEndElement();
    }

    void writeTable(const ExportTable &table, int columns)
    {
        // Column widths share the text width in proportion to their longest text.
        const int textWidth = (m_options.landscape ? pageLong : pageShort) - 2 * margin;
        // Short columns keep room for their heading; long texts wrap rather than widen.
        QList<double> weights(columns, 6);
        // Weights run from 6 to 30, in characters: a plain text counts its length plus 2, so 10
        // characters weigh 12, and 28 or more reach the cap. At the bold scale a 10-character
        // heading weighs 16. The index stays in range because write() took columns as the longest
        // of header and rows.
        const auto weigh = [&](int c, const QString &text, double scale) {
            weights[c] = std::max(weights[c], std::min(30.0, double(text.size()) * scale + 2));
        };
        for (int c = 0; c < table.header.size(); ++c)
            weigh(c, table.header.at(c), 1.4); // bold
        // A pass of its own over the rows, as the grid with the final widths is written ahead of
        // the first row.
        for (const QVariantList &row : table.rows) {
            for (int c = 0; c < row.size(); ++c)
                weigh(c, cellText(row.at(c), table.numberFormats.value(c)), 1.0);
        }
        double total = 0;
        for (double w : weights)
            total += w;
        // Portrait leaves 11906 - 1440 = 10466. Two columns weighing 6 and 30 get 1744 and 8721:
        // fractions are cut, so the sum may fall short by less than one unit a column, never
        // exceed the text width.
        QList<int> widths;
        for (double w : weights)
            widths.append(int(textWidth * w / total));

        m_xml.writeStartElement(wordNs, QStringLiteral("tbl"));
        m_xml.writeStartElement(wordNs, QStringLiteral("tblPr"));
        // Shows the first column at the right. The cells are still written from column 0 up, so
        // the data is not reversed.
        if (m_options.rightToLeft)
            element(QStringLiteral("bidiVisual"));
        element(QStringLiteral("tblW"), {{QStringLiteral("w"), QString::number(textWidth)},
                                         {QStringLiteral("type"), QStringLiteral("dxa")}});
        m_xml.writeStartElement(wordNs, QStringLiteral("tblBorders"));
        // These sides are in the order the schema sets; insideH and insideV are the lines between
        // cells.
        for (const char *side : {"top", "left", "bottom", "right", "insideH", "insideV"})
            border(QString::fromLatin1(side));
        m_xml.writeEndElement();
        // Keeps the widths worked out above; an automatic layout could resize the columns to their
        // content.
        element(QStringLiteral("tblLayout"), {{QStringLiteral("type"), QStringLiteral("fixed")}});
        m_xml.writeEndElement(); // tblPr
        m_xml.writeStartElement(wordNs, QStringLiteral("tblGrid"));
        for (int w : widths)
            element(QStringLiteral("gridCol"), {{QStringLiteral("w"), QString::number(w)}});
        m_xml.writeEndElement();

        if (!table.header.isEmpty()) {
            m_xml.writeStartElement(wordNs, QStringLiteral("tr"));
            m_xml.writeStartElement(wordNs, QStringLiteral("trPr"));
            // Marks the row as a heading, repeated at the top of each page the table runs on to.
            element(QStringLiteral("tblHeader"));
            m_xml.writeEndElement();
            for (int c = 0; c < columns; ++c)
                cell(table.header.value(c), widths.at(c), true);
            m_xml.writeEndElement();
        }
        for (const QVariantList &row : table.rows) {
            m_xml.writeStartElement(wordNs, QStringLiteral("tr"));
            // Goes to columns, not to the row's own size: past its end value() gives a null
            // variant, which cellText() turns into an empty text, so each row has as many cells as
            // the grid.
            for (int c = 0; c < columns; ++c)
                cell(cellText(row.value(c), table.numberFormats.value(c)), widths.at(c), false);
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement(); // tbl
    }

    void sectionProperties()
    {
        m_xml.writeStartElement(wordNs, QStringLiteral("sectPr"));
        // Width and height are swapped here as well as the orientation named: orient by itself
        // does not turn the page.
        const bool landscape = m_options.landscape;
        QList<QPair<QString, QString>> size{
            {QStringLiteral("w"), QString::number(landscape ? pageLong : pageShort)},
            {QStringLiteral("h"), QString::number(landscape ? pageShort : pageLong)}};
        if (landscape)
            size.append({QStringLiteral("orient"), QStringLiteral("landscape")});
        element(QStringLiteral("pgSz"), size);
        const QString m = QString::number(margin);
        element(QStringLiteral("pgMar"), {{QStringLiteral("top"), m},
                                          {QStringLiteral("right"), m},
                                          {QStringLiteral("bottom"), m},
                                          {QStringLiteral("left"), m},
                                          {QStringLiteral("header"), QStringLiteral("360")},
                                          {QStringLiteral("footer"), QStringLiteral("360")},
                                          {QStringLiteral("gutter"), QStringLiteral("0")}});
        // Makes the section itself right-to-left, apart from the same mark on its paragraphs and
        // bidiVisual on the table.
        if (m_options.rightToLeft)
            element(QStringLiteral("bidi"));
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
    // A copy, so the caller's options need not outlive the writer.
    DocxOptions m_options;
};

} // namespace

// Builds the package in memory and hands it to writeWholeFile() last, complete. The entry names
// are tied to the constants above: renaming or adding a part means changing the content types and
// the relationship that leads to it.
void writeDocx(const QString &fileName, const ExportTable &table, const DocxOptions &options)
{
    QByteArray document;
    Writer(&document, options).write(table);
    const QByteArray archive = writeZip({
        {QStringLiteral("[Content_Types].xml"), QByteArray(contentTypes)},
        {QStringLiteral("_rels/.rels"), QByteArray(packageRelations)},
        {QStringLiteral("word/_rels/document.xml.rels"), QByteArray(documentRelations)},
        {QStringLiteral("word/document.xml"), document},
        {QStringLiteral("word/styles.xml"), QByteArray(styles)},
    });
    writeWholeFile(fileName, archive);
}

} // namespace office
