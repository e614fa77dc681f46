/*
 * Searches a flat list of counts; Ensure appends only when the search fails, so a crop has one
 * entry.
 */
#include "game/fields/HarvestCountMap.h"

namespace furrow {

const std::int32_t* HarvestCountMap::Find(HarvestType type) const {
    for (const Entry& entry : _entries)
        if (entry.first == type)
            return &entry.second;
    return nullptr;
}

std::int32_t& HarvestCountMap::Ensure(HarvestType type) {
    for (Entry& entry : _entries)
        if (entry.first == type)
            return entry.second;
    _entries.emplace_back(type, 0);
    // Adding another crop may move the entries and end this reference.
    return _entries.back().second;
}

} // namespace furrow
