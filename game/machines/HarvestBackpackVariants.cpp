/*
 * Decides what the staff and barn stores accept. Both read their capacity from the staff settings
 * on every call, so a changed setting counts at the next check.
 */
#include "game/machines/BarnHarvestBackpack.h"
#include "game/machines/StaffHarvestBackpack.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace furrow {

namespace {
// Reports a missing injection by store name instead of dereferencing null.
const StaffSettings& Injected(const StaffSettings* settings, const char* store) {
    if (!settings)
        throw std::logic_error(std::string(store) + " asked for its capacity before it was injected");
    return *settings;
}
} // namespace

bool StaffHarvestBackpack::CanCollect(HarvestType) const {
    return CollectedHarvests().Count() <
           Injected(_staffSettings, "StaffHarvestBackpack").StaffBackpackCapacity;
}

BarnHarvestBackpack::BarnHarvestBackpack(engine::Transform* transform, std::vector<HarvestType> types)
    : HarvestBackpack(transform), _types(std::move(types)) {
    // Walks the member, because `types` has already been moved from.
    for (HarvestType type : _types)
        AddEmptyEntry(type);
}

bool BarnHarvestBackpack::CanCollect(HarvestType type) const {
    const StaffSettings& settings = Injected(_staffSettings, "BarnHarvestBackpack");
    // The cap is per crop: with a cap of 50, holding 50 of one listed crop does not block another.
    return std::find(_types.begin(), _types.end(), type) != _types.end() &&
           GetCount(type) < settings.BarnBackpackSingleHarvestCapacity;
}

} // namespace furrow
