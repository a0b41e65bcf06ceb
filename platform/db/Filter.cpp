/*
 * Turns a filter text into groups of comparison terms and decides whether a field value satisfies
 * a term. Parsing splits the text into tokens and stores one group per "or" alternative, each
 * holding the terms joined by "and". Binding then rewrites those terms in place with the field
 * index, field type and converted literal, so it has to run before rows are tested. The row loop
 * in the header tests a value against each term of a group until one fails, and accepts the row at
 * the first group that passes completely.
 */
#include "platform/db/Filter.h"

#include "platform/db/Error.h"
#include "platform/db/Sqlite.h"

#include <QDate>

#include <cmath>

namespace db::detail {

namespace {

// The kind, not the text, tells an empty literal '' from the end of input, since both carry an
// empty text.
struct Token
{
    enum Kind { Name, Number, String, Operator, End } kind = End;
    QString text;
};

// Reads the filter text once from left to right; the only state is the position, so each call to
// next() continues where the last one stopped.
class Lexer
{
public:
    explicit Lexer(const QString &text)
        : m_text(text)
    {
    }

    Token next()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
        Token t;
        // Kind defaults to End, so calls past the end keep returning End.
        if (m_pos >= m_text.size())
            return t;
        const QChar c = m_text.at(m_pos);
        if (c == '\'') {
            t.kind = Token::String;
            ++m_pos;
            while (true) {
                if (m_pos >= m_text.size())
                    throw malformed(QStringLiteral("علامة الاقتباس غير مغلقة"));
                if (m_text.at(m_pos) == '\'') {
                    // A doubled quote stands for one quote inside the literal: 'a''b' yields a'b.
                    // This undoes the doubling done by filterLiteral().
                    if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == '\'') {
                        t.text += '\'';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                t.text += m_text.at(m_pos++);
            }
        } else if (c.isDigit() || ((c == '-' || c == '.') && m_pos + 1 < m_text.size()
                                   && m_text.at(m_pos + 1).isDigit())) {
            t.kind = Token::Number;
            t.text += m_text.at(m_pos++);
            // A leading dot already counts as the decimal point, so .5 cannot take a second one.
            bool dot = c == '.';
            while (m_pos < m_text.size()) {
                const QChar d = m_text.at(m_pos);
                if (d.isDigit()) {
                    t.text += d;
                } else if (d == '.' && !dot) {
                    dot = true;
                    t.text += d;
                } else {
                    break;
                }
                ++m_pos;
            }
        } else if (c.isLetter() || c == '_') {
            t.kind = Token::Name;
            while (m_pos < m_text.size()
                   && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == '_'))
                t.text += m_text.at(m_pos++);
        } else if (c == '=' || c == '<' || c == '>') {
            t.kind = Token::Operator;
            t.text += m_text.at(m_pos++);
            if (m_pos < m_text.size()) {
                const QChar d = m_text.at(m_pos);
                // Only <>, <= and >= are joined; "=<" becomes two operators, and parse() then
                // refuses the second for want of a value.
                if ((c == '<' && (d == '>' || d == '=')) || (c == '>' && d == '=')) {
                    t.text += d;
                    ++m_pos;
                }
            }
        } else {
            throw malformed(QStringLiteral("الحرف «%1» في غير موضعه").arg(c));
        }
        return t;
    }

    // Returns the error instead of throwing it, so parse() can report its own grammar errors with
    // the same full filter text.
    Error malformed(const QString &why) const
    {
        return Error(QStringLiteral("شرط التصفية «%1» غير صحيح: %2").arg(m_text, why));
    }

private:
    QString m_text;
    qsizetype m_pos = 0;
};

bool isKeyword(const Token &t, const char *word)
{
    return t.kind == Token::Name && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Accepts day/month/year or a text starting with an ISO date: 5/3/2024 becomes 2024-03-05. The ISO
// form makes plain text order the same as date order, which test() relies on.
QString isoDate(const QString &text, bool *ok)
{
    QDate d = QDate::fromString(text, QStringLiteral("d/M/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    *ok = d.isValid();
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

Filter Filter::parse(const QString &text)
{
    Filter f;
    f.m_text = text;
    Lexer lex(text);
    Token t = lex.next();
    // A blank text leaves no groups. matches() returns false without groups, so callers need
    // isEmpty() to recognise a filter that sets no condition.
    if (t.kind == Token::End)
        return f;
    // "and" binds tighter than "or": a=1 and b=2 or c=3 gives the groups {a=1, b=2} and {c=3}.
    QList<FilterTerm> group;
    while (true) {
        // Also catches a dangling "and" or "or", because the token after it is then End.
        if (t.kind != Token::Name || isKeyword(t, "and") || isKeyword(t, "or"))
            throw lex.malformed(QStringLiteral("ينقص اسم الحقل"));
        FilterTerm term;
        term.field = t.text;
        const Token op = lex.next();
        if (op.kind != Token::Operator)
            throw lex.malformed(QStringLiteral("تنقص المقارنة بعد %1").arg(t.text));
        if (op.text == "=")
            term.op = FilterTerm::Equal;
        else if (op.text == "<>")
            term.op = FilterTerm::NotEqual;
        else if (op.text == "<")
            term.op = FilterTerm::Less;
        else if (op.text == "<=")
            term.op = FilterTerm::LessEqual;
        else if (op.text == ">")
            term.op = FilterTerm::Greater;
        else
            term.op = FilterTerm::GreaterEqual;
        const Token value = lex.next();
        // Bare words are not values, so a logical literal is written 'true' or 1.
        if (value.kind == Token::String) {
            term.quoted = true;
        } else if (value.kind != Token::Number) {
            throw lex.malformed(QStringLiteral("تنقص القيمة بعد %1%2")
                                    .arg(t.text, op.text));
        }
        term.text = value.text;
        group << term;
        t = lex.next();
        if (t.kind == Token::End)
            break;
        if (isKeyword(t, "and")) {
            t = lex.next();
            continue;
        }
        if (isKeyword(t, "or")) {
            f.m_groups << group;
            group.clear();
            t = lex.next();
            continue;
        }
        throw lex.malformed(QStringLiteral("ينقص and أو or بين شرطين"));
    }
    // The loop ends only after adding a term, so no stored group is empty; matches() would accept
    // every row for an empty one.
    f.m_groups << group;
    return f;
}

void Filter::bind(const Resolver &resolve, const Captioner &caption)
{
    for (QList<FilterTerm> &group : m_groups) {
        for (FilterTerm &t : group) {
            if (!resolve(t.field, t.index, t.type))
                throw Error(QStringLiteral("شرط التصفية «%1»: لا يوجد حقل %2").arg(m_text, t.field));
            // Only a quoted '' means empty, and it skips conversion because it is valid for every
            // field type.
            t.empty = t.quoted && t.text.isEmpty();
            if (t.empty)
                continue;
            bool ok = true;
            switch (t.type) {
            case FieldType::Short:
            case FieldType::Long:
            case FieldType::AutoInc:
            case FieldType::Number:
                // Quotes do not matter for numeric fields: '12' and 12 both bind as 12.
                t.number = t.text.trimmed().toDouble(&ok);
                ok = ok && std::isfinite(t.number); // 'nan' would equal every number
                t.numeric = true;
                break;
            case FieldType::Date:
                t.string = isoDate(t.text, &ok);
                break;
            case FieldType::Logical:
                if (t.text.compare("true", Qt::CaseInsensitive) == 0 || t.text == "1")
                    t.number = 1;
                else if (t.text.compare("false", Qt::CaseInsensitive) == 0 || t.text == "0")
                    t.number = 0;
                else
                    ok = false;
                t.numeric = true;
                break;
            case FieldType::Unknown:
                // a computed query column: numbers compare as numbers
                t.string = t.text;
                // For an untyped column quoting decides: 12 compares as a number, '12' as text.
                t.number = t.text.toDouble(&t.numeric);
                if (t.quoted || !std::isfinite(t.number))
                    t.numeric = false;
                break;
            default:
                t.string = t.text;
                break;
            }
            if (!ok)
                throw Error(QStringLiteral("شرط التصفية «%1»: القيمة '%2' غير مقبولة في «%3»")
                                .arg(m_text, t.text, caption ? caption(t.field) : t.field));
        }
    }
}

// Reduces the comparison to a sign in cmp, negative when the field value is lower, then applies
// the operator to it. The term must already be bound.
bool Filter::test(const FilterTerm &t, const QVariant &value)
{
    // An empty field is lower than every value and equal only to ''.
    const bool isEmpty = value.isNull()
                         || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
    int cmp;
    // An empty field therefore passes Num<5, while a field holding 7 passes Num<>''.
    if (isEmpty || t.empty) {
        if (isEmpty && t.empty)
            cmp = 0;
        else
            cmp = isEmpty ? -1 : 1;
    } else if (t.type == FieldType::Date) {
        // Cutting to ten characters drops any time part, so a value with a time still equals its
        // date.
        cmp = QStringView(value.toString()).left(10).compare(t.string);
    } else if (t.numeric || (t.type == FieldType::Unknown && !t.quoted
                             && value.typeId() != QMetaType::QString)) {
        bool ok = true;
        const double v = value.typeId() == QMetaType::Bool ? (value.toBool() ? 1 : 0)
                                                           : value.toDouble(&ok);
        // A value that is not a number, possible in an untyped column, is compared as text with
        // the literal as written.
        if (!ok)
            cmp = compareArabic(value.toString(), t.text);
        else
            cmp = v < t.number ? -1 : (v > t.number ? 1 : 0);
    } else {
        cmp = compareArabic(value.toString(), t.string);
    }
    switch (t.op) {
    case FilterTerm::Equal:
        return cmp == 0;
    case FilterTerm::NotEqual:
        return cmp != 0;
    case FilterTerm::Less:
        return cmp < 0;
    case FilterTerm::LessEqual:
        return cmp <= 0;
    case FilterTerm::Greater:
        return cmp > 0;
    case FilterTerm::GreaterEqual:
        return cmp >= 0;
    }
    return false;
}

} // namespace db::detail
