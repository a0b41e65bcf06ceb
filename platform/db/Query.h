#pragma once

#include "platform/db/Dataset.h"

#include <QVariantMap>

namespace db {

// A dataset over SQL text (SQLite's dialect, after Database::translateSql()), with named
// parameters ":name" (case-insensitive: :Mat and :mat are one parameter).
class Query : public Dataset
{
public:
    explicit Query(Database *database = nullptr, const QString &sql = {});
    ~Query() override;

    // Changing the text closes the query and clears the parameter values.
    QString sql() const;
    void setSql(const QString &sql);
    void addSql(const QString &line); // appends a line, as the memo-built texts do

    // Parameters set explicitly win over the parameter source.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    QStringList paramNames() const; // as written in the text, each once
    void clearParams();

    // Parameters not set explicitly take the value of the same-named field of the source's
    // dataset; the query re-runs when that dataset scrolls or its key changes.
    DataSource *paramSource() const;
    void setParamSource(DataSource *source);

    // Runs the text as statements (DELETE, ALTER TABLE, CREATE INDEX ...). Returns the number of
    // changed rows.
    int execSql();

    // Live: the rows of a query over one table (the first table of its FROM) can be edited and
    // posted back to that table. Fields that come from elsewhere are read-only.
    bool isLive() const;
    void setLive(bool live);

protected:
    void readRows(std::vector<Column> &columns, std::vector<Row> &rows) override;
    bool readRow(qint64 key, Row &row) override;
    qint64 writeRow(const Row *old, Row &row, bool insert) override;
    void deleteRow(const Row &row) override;
    bool canModify() const override;

private:
    struct Private;
    std::unique_ptr<Private> q;
};

} // namespace db
