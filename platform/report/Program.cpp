/*
 * Parses a report expression once into a flat list of nodes that refer to each other by index,
 * then evaluates it as often as needed. Field values come from the resolver passed to each call,
 * so the parsed form holds no data of its own except the running totals of its aggregates. For
 * those the order is reset, accumulate once per record, then evaluate, which reads the totals
 * without changing them. Syntax errors throw from the constructor.
 */
#include "platform/report/Program.h"

#include "platform/report/Report.h"

#include <cmath>
#include <limits>

namespace report {

// One step of the expression; which members count depends on kind. Operands are indices into the
// node list rather than pointers, because the list may move in memory while it grows during
// parsing.
struct Program::Node
{
    enum class Kind { Number, Text, Field, Negate, Binary, Aggregate };
    enum class Aggregate { Count, Sum, Average, Min, Max };

    Kind kind = Kind::Number;
    double number = 0;
    QString text;     // Text; Field: the field name
    QString dataset;  // Field
    QChar op;         // Binary
    int left = -1;    // Binary, Negate, Aggregate (its argument; -1 for COUNT)
    int right = -1;
    Aggregate aggregate = Aggregate::Sum;
    // Aggregate state.
    double sum = 0;
    // count rises with each accumulate call, valued only when the argument is not empty. min and
    // max mean something only once valued is above 0.
    int count = 0;
    int valued = 0;
    double min = 0;
    double max = 0;
};

// Recursive descent with one method per precedence level: expression (+ and -), term (* and /),
// factor. Each returns the index of the node holding its result and leaves pos just after the text
// it used.
struct Program::Parser
{
    const QString &s;
    int pos = 0;
    std::vector<Node> &nodes;

    // Does not return. pos counts from 0, the reported position from 1.
    [[noreturn]] void fail(const QString &what) const
    {
        throw Error(QStringLiteral("expression \"%1\": %2 at %3").arg(s, what).arg(pos + 1));
    }

    void skipSpaces()
    {
        while (pos < s.size() && s[pos].isSpace())
            ++pos;
    }

    bool take(QChar c)
    {
        skipSpaces();
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }

    int add(Node node)
    {
        nodes.push_back(std::move(node));
        return int(nodes.size()) - 1;
    }

    // Each new operator takes the result so far as its left side, so "10 - 4 - 3" groups as (10 -
    // 4) - 3 = 3. It stops at the first character that is no + or - and leaves the caller to
    // decide whether that may stand there.
    int parseExpression()
    {
        int left = parseTerm();
        for (;;) {
            skipSpaces();
            if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
                Node n;
                n.kind = Node::Kind::Binary;
                n.op = s[pos++];
                n.left = left;
                n.right = parseTerm();
                left = add(n);
            } else {
                return left;
            }
        }
    }

    // Called for each operand of a sum, which is why * and / bind tighter: "2 + 3 * 4" adds 2 and
    // the finished term 12.
    int parseTerm()
    {
        int left = parseFactor();
        for (;;) {
            skipSpaces();
            if (pos < s.size() && (s[pos] == '*' || s[pos] == '/')) {
                Node n;
                n.kind = Node::Kind::Binary;
                n.op = s[pos++];
                n.left = left;
                n.right = parseFactor();
                left = add(n);
            } else {
                return left;
            }
        }
    }

    static bool isNameChar(QChar c)
    {
        return c.isLetterOrNumber() || c == '_';
    }

    int parseFactor()
    {
        skipSpaces();
        if (pos >= s.size())
            fail(QStringLiteral("value expected"));
        const QChar c = s[pos];
        // A sign applies to the next factor alone, so "-2 * 3" is (-2) * 3, and signs may repeat.
        // A plus adds no node.
        if (c == '-' || c == '+') {
            ++pos;
            const int operand = parseFactor();
            if (c == '+')
                return operand;
            Node n;
            n.kind = Node::Kind::Negate;
            n.left = operand;
            return add(n);
        }
        if (c == '(') {
            ++pos;
            const int inner = parseExpression();
            if (!take(')'))
                fail(QStringLiteral("')' expected"));
            return inner;
        }
        // Either quote opens a text and the same one closes it. Doubled, it stands for itself:
        // 'it''s' reads as it's.
        if (c == '\'' || c == '"') {
            ++pos;
            QString text;
            for (;;) {
                if (pos >= s.size())
                    fail(QStringLiteral("unterminated text"));
                if (s[pos] == c) {
                    if (pos + 1 < s.size() && s[pos + 1] == c) {
                        text += c;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                text += s[pos++];
            }
            Node n;
            n.kind = Node::Kind::Text;
            n.text = text;
            return add(n);
        }
        // Tested before names, since isNameChar accepts digits too: a name cannot begin with one.
        // Any run of digits and dots is taken, and the conversion then rejects "1.2.3".
        if (c.isDigit() || c == '.') {
            const int start = pos;
            while (pos < s.size() && (s[pos].isDigit() || s[pos] == '.'))
                ++pos;
            bool ok = false;
            Node n;
            n.number = s.mid(start, pos - start).toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("bad number"));
            return add(n);
        }
        if (!isNameChar(c))
            fail(QStringLiteral("unexpected '%1'").arg(c));
        const int start = pos;
        while (pos < s.size() && (isNameChar(s[pos]) || s[pos] == '.'))
            ++pos;
        const QString name = s.mid(start, pos - start);
        skipSpaces();
        if (pos < s.size() && s[pos] == '(')
            return parseAggregate(name);
        // COUNT without parentheses counts records. A field of that name is reached only with its
        // dataset in front, since the whole dotted name is compared here.
        if (name.compare(QLatin1String("COUNT"), Qt::CaseInsensitive) == 0) {
            Node n;
            n.kind = Node::Kind::Aggregate;
            n.aggregate = Node::Aggregate::Count;
            return add(n);
        }
        Node n;
        n.kind = Node::Kind::Field;
        // The last dot separates the field, so "a.b.c" is field "c" of dataset "a.b". Without a
        // dot the resolver gets an empty dataset name.
        const int dot = name.lastIndexOf('.');
        n.dataset = dot >= 0 ? name.left(dot) : QString();
        n.text = dot >= 0 ? name.mid(dot + 1) : name;
        if (n.text.isEmpty())
            fail(QStringLiteral("field name expected"));
        return add(n);
    }

    // Called with pos on the opening parenthesis. Only COUNT may have empty parentheses; its left
    // then stays -1, which accumulate takes as no argument.
    int parseAggregate(const QString &name)
    {
        ++pos; // '('
        Node n;
        n.kind = Node::Kind::Aggregate;
        const QString upper = name.toUpper();
        if (upper == QLatin1String("COUNT"))
            n.aggregate = Node::Aggregate::Count;
        else if (upper == QLatin1String("SUM"))
            n.aggregate = Node::Aggregate::Sum;
        else if (upper == QLatin1String("AVERAGE") || upper == QLatin1String("AVG"))
            n.aggregate = Node::Aggregate::Average;
        else if (upper == QLatin1String("MIN"))
            n.aggregate = Node::Aggregate::Min;
        else if (upper == QLatin1String("MAX"))
            n.aggregate = Node::Aggregate::Max;
        else
            fail(QStringLiteral("unknown function %1").arg(name));
        if (take(')')) {
            if (n.aggregate != Node::Aggregate::Count)
                fail(QStringLiteral("%1 needs a value").arg(name));
            return add(n);
        }
        n.left = parseExpression();
        if (!take(')'))
            fail(QStringLiteral("')' expected"));
        return add(n);
    }
};

// The parser fills m_nodes directly. Text left over after a complete expression, as the x in "2x",
// is an error.
Program::Program(const QString &text)
{
    Parser parser{text, 0, m_nodes};
    m_root = parser.parseExpression();
    parser.skipSpaces();
    if (parser.pos != text.size())
        parser.fail(QStringLiteral("unexpected '%1'").arg(text[parser.pos]));
}

// Defined here because destroying the node list needs the complete Node type.
Program::~Program() = default;

namespace {

// Dates count as text, so + joins them instead of adding.
bool isText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QDate
           || v.typeId() == QMetaType::QDateTime;
}

// Empty values and text that is no number both give 0.
double toNumber(const QVariant &v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
}

// Whole numbers print without decimals (12.0 as "12"); the 1e15 limit keeps the conversion to an
// integer exact, and the finite test must come before it. Others get up to 12 significant digits,
// which hides rounding noise: 0.1 + 0.2 prints as 0.3.
QString toText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 12);
    }
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

} // namespace

// True when no field or aggregate lies below the node; eval uses this to tell an empty field
// beside a constant from one beside other fields.
bool Program::isConstant(int index) const
{
    const Node &n = m_nodes[index];
    switch (n.kind) {
    case Node::Kind::Number:
    case Node::Kind::Text:
        return true;
    case Node::Kind::Negate:
        return isConstant(n.left);
    case Node::Kind::Binary:
        return isConstant(n.left) && isConstant(n.right);
    default:
        return false;
    }
}

// Works from the operands up. An aggregate returns its stored total and does not evaluate its
// argument, which only accumulate does.
QVariant Program::eval(int index, const Resolver &resolve) const
{
    const Node &n = m_nodes[index];
    switch (n.kind) {
    case Node::Kind::Number:
        return n.number;
    case Node::Kind::Text:
        return n.text;
    case Node::Kind::Field:
        return resolve(n.dataset, n.text);
    case Node::Kind::Negate: {
        const QVariant v = eval(n.left, resolve);
        return v.isNull() ? QVariant() : QVariant(-toNumber(v));
    }
    case Node::Kind::Binary: {
        const QVariant a = eval(n.left, resolve);
        const QVariant b = eval(n.right, resolve);
        // Must come before the rule for empty values: 'A' + an empty field gives "A", where that
        // rule would give nothing.
        if (n.op == '+' && (isText(a) || isText(b)))
            return toText(a) + toText(b);
        // Empty fields count as 0 beside other fields, but an empty field under constants
        // alone ("MA / 2") stays empty: an unentered mark is not a zero.
        if ((a.isNull() && (b.isNull() || isConstant(n.right)))
            || (b.isNull() && isConstant(n.left)))
            return QVariant();
        // An empty side that gets here stands beside a filled, non-constant one: with MA empty and
        // MB 12, MA + MB is 12.
        const double x = toNumber(a);
        const double y = toNumber(b);
        switch (n.op.unicode()) {
        case '+':
            return x + y;
        case '-':
            return x - y;
        case '*':
            return x * y;
        default:
            // Division by zero prints nothing rather than "inf".
            return y == 0 ? QVariant() : QVariant(x / y);
        }
    }
    // For the values 12, empty, 15 the count is 3, the sum 27 and the average 27 / 2 = 13.5. With
    // no values the sum is 0, while average, min and max are empty.
    case Node::Kind::Aggregate:
        switch (n.aggregate) {
        case Node::Aggregate::Count:
            return double(n.count);
        case Node::Aggregate::Sum:
            return n.sum;
        case Node::Aggregate::Average:
            return n.valued == 0 ? QVariant() : QVariant(n.sum / n.valued);
        case Node::Aggregate::Min:
            return n.valued == 0 ? QVariant() : QVariant(n.min);
        case Node::Aggregate::Max:
            return n.valued == 0 ? QVariant() : QVariant(n.max);
        }
    }
    return QVariant();
}

QVariant Program::evaluate(const Resolver &resolve) const
{
    const QVariant v = eval(m_root, resolve);
    // Text of a single field stays as it is; numbers come back as double.
    return v;
}

// Adds one record to each aggregate, with resolve giving that record's fields. Calling it twice
// for a record counts it twice.
void Program::accumulate(const Resolver &resolve)
{
    for (Node &n : m_nodes) {
        if (n.kind != Node::Kind::Aggregate)
            continue;
        ++n.count;
        if (n.left < 0)
            continue;
        const QVariant v = eval(n.left, resolve);
        if (v.isNull())
            continue;
        const double d = toNumber(v);
        n.sum += d;
        // The first value replaces the initial 0; otherwise the minimum of 12 and 15 would be 0.
        // valued is raised last because both tests rely on it.
        n.min = n.valued == 0 ? d : std::min(n.min, d);
        n.max = n.valued == 0 ? d : std::max(n.max, d);
        ++n.valued;
    }
}

// Clears the totals but keeps the parsed nodes, so the same program can start on another set of
// records.
void Program::reset()
{
    for (Node &n : m_nodes) {
        n.sum = 0;
        n.count = 0;
        n.valued = 0;
        n.min = 0;
        n.max = 0;
    }
}

// Looks at every node, not just the root, so the aggregate inside "SUM(MA) / 20" is found.
bool Program::hasAggregates() const
{
    for (const Node &n : m_nodes) {
        if (n.kind == Node::Kind::Aggregate)
            return true;
    }
    return false;
}

} // namespace report
