#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace report {

// A parsed report expression: numbers, 'texts', fields ("x" or "dataset.x"), + - * /,
// parentheses and the aggregates COUNT, SUM, AVERAGE (AVG), MIN, MAX. An empty field is null:
// 0 beside other fields, '' when joined to text; empty fields with constants alone give empty.
class Program
{
public:
    // Returns a field's value; `dataset` is empty for a bare field name.
    using Resolver = std::function<QVariant(const QString &dataset, const QString &field)>;

    explicit Program(const QString &text); // throws report::Error
    ~Program();

    QVariant evaluate(const Resolver &resolve) const;
    // One more record for every aggregate.
    void accumulate(const Resolver &resolve);
    void reset();
    bool hasAggregates() const;

private:
    struct Node;
    struct Parser;
    QVariant eval(int node, const Resolver &resolve) const;
    bool isConstant(int node) const;

    std::vector<Node> m_nodes;
    int m_root = -1;
};

} // namespace report
