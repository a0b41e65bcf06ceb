#pragma once

#include "platform/db/Dataset.h"

#include <optional>
#include <unordered_map>
#include <utility>

namespace data {

// What a dataset's layout gives (field indexes, fields), found once per layout: kept while the
// dataset's layoutId() is the one it was found under.
template<typename T>
class PerLayout
{
public:
    // The reference holds until the next call.
    template<typename Make>
    const T &of(db::Dataset &dataset, Make make)
    {
        const quint64 id = dataset.layoutId();
        if (id == 0) {
            m_unnamed = make();
            return *m_unnamed;
        }
        const auto it = m_kept.find(&dataset);
        if (it != m_kept.end() && it->second.first == id)
            return it->second.second;
        if (m_kept.size() >= 64)
            m_kept.clear();
        return m_kept.insert_or_assign(&dataset, std::pair<quint64, T>(id, make()))
            .first->second.second;
    }

private:
    std::unordered_map<const db::Dataset *, std::pair<quint64, T>> m_kept;
    std::optional<T> m_unnamed;
};

} // namespace data
