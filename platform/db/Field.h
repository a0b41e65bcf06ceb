#pragma once

#include "platform/db/TableDef.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

namespace db {

class Dataset;

enum class FieldKind {
    Data,       // stored in the table or returned by the query
    Calculated, // set by the dataset's onCalcFields each time a row becomes current
    Lookup      // looked up in lookupDataset each time a row becomes current
};

// One column of a dataset's current row. Owned by its dataset; the object stays the same across
// close and open, so handlers and controls can keep a reference.
class Field
{
public:
    Field(Dataset *dataset, const QString &name, FieldType type, int size, FieldKind kind);
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    Dataset *dataset() const;
    QString name() const;
    FieldType type() const;
    int size() const; // characters of a text field; 0 when unlimited or not text
    int index() const; // position among the dataset's fields
    FieldKind kind() const;
    // Switches a field between stored, calculated and lookup; only while the dataset is closed.
    void setKind(FieldKind kind);
    bool isCalculated() const;
    bool isLookup() const;

    // Value of the current row. Null is empty, distinct from 0 and from ''.
    bool isNull() const;
    QVariant value() const;
    QString asString() const;  // '' when empty; dates 'dd/mm/yyyy'; logical "True"/"False"
    qint64 asInteger() const;  // 0 when empty
    double asFloat() const;    // 0 when empty
    QDate asDate() const;      // invalid when empty
    QDateTime asDateTime() const;
    bool asBoolean() const;    // false when empty

    // Assignments put the dataset in edit state (when browsing), convert the value to the field
    // type, cut text to the field size and run onValidate then onChange (assignments made by code
    // included). Assigning '' to a non-text field empties it.
    void setValue(const QVariant &value);
    void setAsString(const QString &value);
    void setAsInteger(qint64 value);
    void setAsFloat(double value);
    void setAsDate(const QDate &value);
    void setAsDateTime(const QDateTime &value);
    void setAsBoolean(bool value);
    void clear(); // makes the field empty

    // Text through onGetText, else formatted with displayFormat / displayValues.
    QString displayText() const;
    // Text for an editor: onGetText(displayText = false), else the value without display format.
    QString editText() const;
    // Assigns typed text: through onSetText when set, else converted from the text
    // ('dd/mm/yyyy' for dates, displayValues for logical fields).
    void setText(const QString &text);

    // "0.00", "00.00", "00", "0000", "#.##", "00 تلميذ", "yyyy/mm/dd", "yyy/mm/dd" ...
    QString displayFormat;
    // "00/0000;1;_": kept for the editing controls.
    QString editMask;
    // Logical fields: "true text;false text", e.g. "نعم;لا" or "X;".
    QString displayValues;
    QString displayLabel;
    // A condition every non-empty value must meet, in the filter grammar with any name
    // standing for this field ("NumMat<>999"); an assignment that fails it throws db::Error
    // with constraintErrorMessage.
    QString customConstraint;
    QString constraintErrorMessage;
    bool readOnly = false;
    bool visible = true;

    // Lookup fields: keyFields of this dataset ("Niv;NumClass") matched to lookupKeyFields of
    // lookupDataset; the value is lookupResultField of the first matching row that passes the
    // lookup dataset's filter and master range.
    Dataset *lookupDataset = nullptr;
    QString keyFields;
    QString lookupKeyFields;
    QString lookupResultField;

    std::function<void(Field &)> onChange;
    std::function<void(Field &)> onValidate; // may throw to refuse the value
    // displayText is true for display text, false for edit text.
    std::function<void(const Field &, QString &text, bool displayText)> onGetText;
    std::function<void(Field &, const QString &text)> onSetText;

    // For the layer.
    void setIndex(int index);
    void setType(FieldType type, int size);
    QVariant convert(const QVariant &value) const; // to this field's storage form, cut to size

private:
    Dataset *m_dataset;
    QString m_name;
    FieldType m_type;
    int m_size;
    FieldKind m_kind;
    int m_index = -1;
};

// Formats a value as the display formats of the layouts do (exposed for reports and controls).
QString formatNumber(double value, const QString &format);
QString formatDate(const QDate &date, const QString &format);

} // namespace db
