// The crop -> count map of a harvest store.
#pragma once

#include "game/frame/HarvestType.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace furrow {

// Crop counts in the order each crop was first held. Displays list the barn's rows in this order, so
// a sorted map would not do; there are only a handful of crops, so a search is cheaper than a hash.
class HarvestCountMap {
public:
    using Entry = std::pair<HarvestType, std::int32_t>;
    using const_iterator = std::vector<Entry>::const_iterator;

    int Count() const { return static_cast<int>(_entries.size()); }
    bool ContainsKey(HarvestType type) const { return Find(type) != nullptr; }
    // Null when the crop was never held.
    const std::int32_t* Find(HarvestType type) const;
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    // The entry for `type`, added with count 0 at the end when new.
    std::int32_t& Ensure(HarvestType type);

private:
    std::vector<Entry> _entries;
};

} // namespace furrow
