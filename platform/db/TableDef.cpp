/*
 * Looks up fields and indexes in a table definition, and translates between FieldType and the type
 * text of a declared column. declaredType() writes that text and fieldTypeFromDeclared() reads it
 * back by its first word, so a type added to one needs its word in the other. Common SQL names are
 * read too, but come back as this code's own: INTEGER is read as Long, which is written LONG. The
 * lookups return pointers into the definition's own lists, good only while those lists stay
 * unchanged.
 */
#include "platform/db/TableDef.h"

#include <QRegularExpression>

namespace db {

const FieldDef *TableDef::field(const QString &name) const
{
    for (const FieldDef &f : fields) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

const IndexDef *TableDef::index(const QString &name) const
{
    for (const IndexDef &i : indexes) {
        // An empty name asks for the primary index, whatever its own name is; Table::indexFields()
        // relies on this for the default order.
        if (name.isEmpty() ? i.primary : i.name.compare(name, Qt::CaseInsensitive) == 0)
            return &i;
    }
    return nullptr;
}

const IndexDef *TableDef::primaryKey() const
{
    for (const IndexDef &i : indexes) {
        if (i.primary)
            return &i;
    }
    return nullptr;
}

QString declaredType(FieldType type, int size)
{
    // Text types carry CHAR/TEXT so that SQLite gives them text affinity: with "ALPHA" alone a
    // code such as '007' would be stored as the integer 7.
    switch (type) {
    case FieldType::Alpha:
        // A size of zero or less is written as 255, so it reads back as 255.
        return QStringLiteral("ALPHA CHAR(%1)").arg(size > 0 ? size : 255);
    case FieldType::Short:
        return QStringLiteral("SHORT");
    case FieldType::Long:
        return QStringLiteral("LONG");
    case FieldType::Number:
        return QStringLiteral("NUMBER");
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::Logical:
        return QStringLiteral("LOGICAL");
    case FieldType::AutoInc:
        return QStringLiteral("AUTOINC");
    case FieldType::Memo:
        return QStringLiteral("MEMO TEXT");
    case FieldType::FmtMemo:
        return QStringLiteral("FMTMEMO TEXT");
    case FieldType::Graphic:
        return QStringLiteral("GRAPHIC BLOB");
    case FieldType::Blob:
        return QStringLiteral("BLOB");
    case FieldType::Unknown:
        break;
    }
    // Unknown gives empty text, which the reader's pattern does not match, so it reads back as
    // Unknown.
    return {};
}

FieldType fieldTypeFromDeclared(const QString &declared, int *size)
{
    // Takes the first word and the first number in parentheses: "ALPHA CHAR(20)" gives ALPHA and
    // 20, "DECIMAL(10, 2)" gives DECIMAL and 10.
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z_]+)(?:\\s+[A-Za-z_]+)*"
                                                      "\\s*(?:\\(\\s*(\\d+)[^)]*\\))?"));
    const QRegularExpressionMatch m = re.match(declared);
    if (size)
        *size = 0;
    if (!m.hasMatch())
        return FieldType::Unknown;
    const QString word = m.captured(1).toUpper();
    const int n = m.captured(2).toInt();
    // Only Alpha reports its length; for other types the size stays 0, even when the text holds a
    // number.
    auto text = [&](FieldType t) {
        if (size)
            *size = n;
        return t;
    };
    if (word == "ALPHA" || word == "CHAR" || word == "VARCHAR" || word == "CHARACTER"
        || word == "NCHAR" || word == "NVARCHAR")
        return text(FieldType::Alpha);
    if (word == "TEXT" || word == "CLOB" || word == "MEMO")
        return FieldType::Memo;
    if (word == "FMTMEMO")
        return FieldType::FmtMemo;
    if (word == "SHORT" || word == "SMALLINT")
        return FieldType::Short;
    if (word == "LONG" || word == "INTEGER" || word == "INT" || word == "BIGINT")
        return FieldType::Long;
    if (word == "NUMBER" || word == "FLOAT" || word == "DOUBLE" || word == "REAL"
        || word == "NUMERIC" || word == "DECIMAL" || word == "MONEY")
        return FieldType::Number;
    if (word == "DATE" || word == "TIMESTAMP" || word == "DATETIME")
        return FieldType::Date;
    if (word == "LOGICAL" || word == "BOOLEAN" || word == "BOOL")
        return FieldType::Logical;
    if (word == "AUTOINC")
        return FieldType::AutoInc;
    if (word == "GRAPHIC")
        return FieldType::Graphic;
    if (word == "BLOB")
        return FieldType::Blob;
    return FieldType::Unknown;
}

bool isTextType(FieldType type)
{
    // Table::orderBy() sorts the types accepted here with the ARABIC collation.
    return type == FieldType::Alpha || type == FieldType::Memo || type == FieldType::FmtMemo;
}

bool isNumericType(FieldType type)
{
    return type == FieldType::Short || type == FieldType::Long || type == FieldType::Number
           || type == FieldType::AutoInc;
}

} // namespace db
