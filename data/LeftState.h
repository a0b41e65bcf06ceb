#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace data {

// What a window left the shared datasets it shows as (open or closed, filter, order, master
// link, current row by its key fields), taken when another window comes to the front and given
// back when the window is in front again: the other window may have reset, refiltered or moved
// them. In the order given, so that a master is back on its row before its details.
class LeftState
{
public:
    // The datasets' state now; key: the fields that find the current row again.
    void take(const QList<std::pair<db::Dataset *, QString>> &datasets);
    bool isTaken() const { return m_taken; }
    // The window is prepared anew: nothing to give back.
    void forget()
    {
        m_left.clear();
        m_taken = false;
    }
    // Gives back what differs, a failure ignored (a row deleted meanwhile stays away); true
    // when something differed. Forgets what was taken.
    bool giveBack();

private:
    struct Left
    {
        db::Dataset *dataset = nullptr;
        bool active = false;
        QString filter;
        bool filtered = false;
        QString indexFieldNames;
        QString indexName;
        db::DataSource *master = nullptr;
        QString masterFields;
        QString key;
        QVariantList row;
    };
    QList<Left> m_left;
    bool m_taken = false;
};

} // namespace data
