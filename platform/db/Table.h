#pragma once

#include "platform/db/Dataset.h"

namespace db {

// A dataset over one table of a database. Its key is SQLite's rowid.
class Table : public Dataset
{
public:
    explicit Table(Database *database = nullptr, const QString &tableName = {});
    ~Table() override;

    // "Eleves", also written as a file name ("eleves.db", "Notes.DB").
    QString tableName() const;
    void setTableName(const QString &tableName);

    // Kept for the data code; the lock is the database's (Database::setExclusive).
    bool isExclusive() const;
    void setExclusive(bool exclusive);

    // Every row visible, or only reading: post/delete throw db::Error when read-only.
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);

    // On the current order's leading fields: findKey moves to the exact match (false when
    // none); findNearest to the first row at or after the values (the last row when none).
    // A text value given for the last field may be a prefix.
    bool findKey(const QVariantList &values);
    void findNearest(const QVariantList &values);

    // The table itself.
    bool exists();
    TableDef definition();          // as stored
    void createTable(const TableDef &def); // def.name empty: tableName()
    void emptyTable();
    void deleteTable();
    void addIndex(const IndexDef &index);

protected:
    void readRows(std::vector<Column> &columns, std::vector<Row> &rows) override;
    void valuesAhead(int column, int limit, std::vector<QVariant> &values) const override;
    bool readRow(qint64 key, Row &row) override;
    qint64 writeRow(const Row *old, Row &row, bool insert) override;
    void deleteRow(const Row &row) override;
    bool canModify() const override;
    bool rangeInSql() const override;
    quint64 tableWriteCount() const override;
    QStringList indexFields(const QString &indexName) override;

private:
    QString orderBy();

    struct Private;
    std::unique_ptr<Private> t;
};

// The table name of a file name ("NOTE_LIG.DB" → "NOTE_LIG"); other names unchanged.
QString tableNameOf(const QString &fileOrTableName);

} // namespace db
