#pragma once

// Inside the layer only: filter texts parsed into terms and evaluated on rows.

#include "platform/db/TableDef.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace db::detail {

struct FilterTerm
{
    enum Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
    QString field;
    Op op = Equal;
    QString text;        // the literal as written (without quotes)
    bool quoted = false;
    // Bound to a dataset:
    int index = -1;
    FieldType type = FieldType::Unknown;
    bool empty = false;  // the literal ''
    double number = 0;
    QString string;      // text or 'yyyy-mm-dd'
    bool numeric = false;
};

// "a=1 and b<>'x' or c>=2": or of ands, no parentheses.
class Filter
{
public:
    // Throws db::Error for a malformed text. An empty text gives an empty filter.
    static Filter parse(const QString &text);
    bool isEmpty() const { return m_groups.isEmpty(); }
    // Resolves field names and converts literals to the field types; throws db::Error.
    // caption names a field in a message (its display label where it has one).
    using Resolver = std::function<bool(const QString &name, int &index, FieldType &type)>;
    using Captioner = std::function<QString(const QString &name)>;
    void bind(const Resolver &resolve, const Captioner &caption = {});
    // value(index) gives the row's value of a field.
    template<typename Get>
    bool matches(const Get &value) const
    {
        for (const QList<FilterTerm> &group : m_groups) {
            bool all = true;
            for (const FilterTerm &t : group) {
                if (!test(t, value(t.index))) {
                    all = false;
                    break;
                }
            }
            if (all)
                return true;
        }
        return false;
    }

    static bool test(const FilterTerm &term, const QVariant &value);

private:
    QList<QList<FilterTerm>> m_groups;
    QString m_text;
};

} // namespace db::detail
