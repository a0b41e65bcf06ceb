#pragma once

#include "data/GradeLine.h"
#include "data/ResultsSheet.h"

#include <QString>

#include <array>
#include <functional>

namespace db {
class Dataset;
class Field;
} // namespace db

// Between the grade arithmetic and the datasets: reading a grade line or a results sheet out of
// a cursor's current row and writing derived values back.
namespace data {

// A field's number, empty when the field is.
Value value(const db::Field &field);
// Sets a stored field to a number or empties it.
void store(db::Field &field, const Value &value);
// Sets the calculated field name of the current row when the dataset has one.
void put(db::Dataset &dataset, const QString &name, const Value &value);
void putText(db::Dataset &dataset, const QString &name, const QString &text);

// The grade line of the current row. year is Societe.Ann1.
GradeLineInput lineInput(db::Dataset &lines, int year);
// The stored totals of the results sheet of the current row.
SheetFields sheetFields(db::Dataset &sheets);

// Names of the derived fields of a grade line, made once.
struct LineNames
{
    QString classLabel;
    std::array<QString, 3> cm, mm, ct3, mcf, bb, dd, cc;
    QString mmA0, mmA, macfa, macfr, mc2, mc, ml2, ms2, ml, ms, maa, nomPreNom;
};
const LineNames &lineNames();

// Takes a change rule off a field for one assignment and puts it back afterwards.
class Detached
{
public:
    using Rule = std::function<void(db::Field &)>;
    explicit Detached(Rule &rule);
    ~Detached();
    Detached(const Detached &) = delete;
    Detached &operator=(const Detached &) = delete;

private:
    Rule &m_rule;
    Rule m_saved;
};

} // namespace data
