/*
 * Records the settings and current row of several datasets and later restores whatever has
 * changed. take() replaces any earlier record, and giveBack() uses it once, so a second call
 * returns false. Datasets are held by plain pointer and must still exist when giveBack() runs.
 */
#include "data/LeftState.h"

#include "platform/db/Dataset.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"

namespace data {

void LeftState::take(const QList<std::pair<db::Dataset *, QString>> &datasets)
{
    m_left.clear();
    for (const auto &[dataset, key] : datasets) {
        Left left;
        left.dataset = dataset;
        left.active = dataset->isActive();
        left.filter = dataset->filter();
        left.filtered = dataset->isFiltered();
        left.indexFieldNames = dataset->indexFieldNames();
        left.indexName = dataset->indexName();
        left.master = dataset->masterSource();
        left.masterFields = dataset->masterFields();
        left.key = key;
        // Without a recorded row, giveBack() leaves the dataset's position alone.
        if (left.active && !dataset->isEmpty() && !key.isEmpty()) {
            for (const QString &field : key.split(QLatin1Char(';')))
                left.row << dataset->field(field).value();
        }
        m_left << left;
    }
    m_taken = true;
}

bool LeftState::giveBack()
{
    if (!m_taken)
        return false;
    m_taken = false;
    bool differed = false;
    for (const Left &left : std::as_const(m_left)) {
        db::Dataset &d = *left.dataset;
        // A row being typed in is the user's: nothing is moved under it.
        if (d.isEditing())
            continue;
        // A failure abandons the remaining steps for this dataset only; the loop goes on with the
        // next. The search for the row comes last because it needs the dataset open with its link,
        // filter and order in place.
        try {
            if (d.masterSource() != left.master || d.masterFields() != left.masterFields) {
                d.setMasterSource(left.master, left.masterFields);
                differed = true;
            }
            if (d.filter() != left.filter) {
                d.setFilter(left.filter);
                differed = true;
            }
            if (d.isFiltered() != left.filtered) {
                d.setFiltered(left.filtered);
                differed = true;
            }
            // A recorded index name wins; the field names are compared only when there was none.
            if (!left.indexName.isEmpty() && d.indexName() != left.indexName) {
                d.setIndexName(left.indexName);
                differed = true;
            } else if (left.indexName.isEmpty()
                       && d.indexFieldNames() != left.indexFieldNames) {
                d.setIndexFieldNames(left.indexFieldNames);
                differed = true;
            }
            if (d.isActive() != left.active) {
                left.active ? d.open() : d.close();
                differed = true;
            }
            if (!left.row.isEmpty() && d.isActive()) {
                QVariantList now;
                if (!d.isEmpty()) {
                    for (const QString &field : left.key.split(QLatin1Char(';')))
                        now << d.field(field).value();
                }
                // An emptied dataset gives an empty list, which differs, so the search is tried
                // and true returned even if the row is not found.
                if (now != left.row) {
                    d.locate(left.key, left.row);
                    differed = true;
                }
            }
        } catch (const db::Error &) {
        } catch (const db::Abort &) {
        }
    }
    m_left.clear();
    return differed;
}

} // namespace data
