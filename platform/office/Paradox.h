#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace office {

// A real Paradox table file, for the outside program that reads one (written with pxlib).
enum class ParadoxType { Alpha, Short, Long, Number, Date };

struct ParadoxField
{
    QString name;
    ParadoxType type = ParadoxType::Alpha;
    int size = 0; // characters, for Alpha only (1..255)

    bool operator==(const ParadoxField &other) const = default;
};

struct ParadoxOptions
{
    // The DOS/Windows code page of the text fields (the outside program reads Arabic in
    // Windows-1256).
    int codePage = 1256;
    // Empty: an unprotected table. Otherwise the table is encrypted as Paradox does for
    // a password-protected table (see README: pxlib writes the scrambled blocks and the
    // password's checksum, it does not check a password on reading).
    QString password;
};

// Creates the table anew (an existing file of that name is replaced, so the table starts
// empty) and appends rows to it. Values are converted to the field's type: a text is read
// as the field's value ("12.5" for a number, "dd/mm/yyyy" for a date); an empty text or a
// null QVariant leaves the field empty. Text is converted to the code page, characters it
// lacks transliterated or replaced by '?', and cut to the field's size. A value that does
// not fit its field (not a number, a short out of range) throws Error; rows appended
// before stay.
class ParadoxWriter
{
public:
    ParadoxWriter(const QString &fileName, const QList<ParadoxField> &fields,
                  const ParadoxOptions &options = {});
    ~ParadoxWriter();
    ParadoxWriter(const ParadoxWriter &) = delete;
    ParadoxWriter &operator=(const ParadoxWriter &) = delete;

    // By field name (case-insensitive); fields not named stay empty. An unknown name
    // throws Error.
    void append(const QHash<QString, QVariant> &values);
    // By position, in field order.
    void appendRow(const QVariantList &values);
    int rowCount() const;
    // Flushes and closes the file; also done by the destructor.
    void close();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

struct ParadoxTable
{
    QList<ParadoxField> fields;
    int codePage = 0;
    bool encrypted = false;
    // Alpha: QString, Short and Long: int, Number: double, Date: QDate;
    // a null QVariant for an empty field.
    QList<QVariantList> rows;

    int fieldIndex(const QString &name) const;
};

// Reads a whole table. The file is untrusted: a damaged or hostile one throws Error.
ParadoxTable readParadoxTable(const QString &fileName);
ParadoxTable readParadoxData(const QByteArray &data);
// Empties the table, keeping its fields and code page; the password as for the writer.
void emptyParadoxTable(const QString &fileName, const QString &password = {});

// The candidates table of the outside guidance program, its 108 fields in order.
const QList<ParadoxField> &guidanceTableFields();

} // namespace office
