#pragma once

#include "data/GradeLine.h"
#include "data/ResultsSheet.h"

#include <QString>

#include <array>
#include <functional>

namespace db {
class Dataset;
class Field;
class Rows;
} // namespace db

// Between the grade arithmetic and the datasets: reading a grade line or a results sheet out of
// a cursor's current row and writing derived values back.
namespace data {

// A field's number, empty when the field is.
Value value(const db::Field &field);
// Sets a stored field to a number or empties it.
void store(db::Field &field, const Value &value);
// The same on the edited row of a dataset, in place: no rule runs and nothing is recomputed
// (for the copies a store makes of values already computed).
void storeInPlace(db::Dataset &dataset, const QString &name, const QVariant &value);
void storeInPlace(db::Dataset &dataset, const QString &name, const Value &value);
// Sets the calculated field name of the current row when the dataset has one.
void put(db::Dataset &dataset, const QString &name, const Value &value);
void putText(db::Dataset &dataset, const QString &name, const QString &text);
// The same on a field found before (null: none).
void put(db::Field *field, const Value &value);
void putText(db::Field *field, const QString &text);

// Where the fields a grade line is read from sit in a dataset (-1 when it has none).
struct LineColumns
{
    explicit LineColumns(db::Dataset &lines);
    explicit LineColumns(const db::Rows &lines);
    int niv, numClass, matiere;
    std::array<int, 3> a, b, d, c, absB, absD, absC, obs, coof;
    int coofR, mr, ma, m3am, coofL, coofS, disponse, nom, prenom;
};

// The grade line of the current row. year is Societe.Ann1.
GradeLineInput lineInput(db::Dataset &lines, int year);
// The grade line of row `row` of an open dataset, read without moving to it (its looked-up
// fields are not read).
GradeLineInput lineInput(db::Dataset &lines, const LineColumns &columns, int row, int year);
// The grade line of the current row of a forward read (its looked-up fields are not read).
GradeLineInput lineInput(const db::Rows &lines, const LineColumns &columns, int year);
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
// Sets the derived fields a dataset has (the others are passed over) from a computed line;
// weightedYearName names its weighted yearly value (MACFA or MACF). For the dataset's
// onCalcFields: the values go straight into the row, as assignments there would leave them.
void writeLine(db::Dataset &lines, const GradeLineResult &r, const QString &weightedYearName);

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
