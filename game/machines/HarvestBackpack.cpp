#include "game/machines/HarvestBackpack.h"

#include <stdexcept>
#include <string>

namespace furrow {

std::int32_t HarvestBackpack::GetCount(HarvestType type) const {
    const std::int32_t* count = _collectedHarvestsDictionary.Find(type);
    return count ? *count : 0;
}

void HarvestBackpack::Collect(HarvestType type) {
    Collect(type, 1);
}

void HarvestBackpack::Collect(HarvestType type, std::int32_t count) {
    // A negative count would lower the count while the list stays as it was.
    if (count < 0)
        throw std::invalid_argument("cannot collect " + std::to_string(count) + " " +
                                    EnumTraits<HarvestType>::ToName(type));
    // Counts first: list observers read them when the list tells them it changed.
    _collectedHarvestsDictionary.Ensure(type) += count;
    for (std::int32_t i = 0; i < count; ++i)
        _collectedHarvests.Add(type);
}

HarvestType HarvestBackpack::Get() {
    if (_collectedHarvests.Empty())
        throw std::out_of_range("cannot take an item from an empty harvest store");
    const HarvestType type = _collectedHarvests[_collectedHarvests.Count() - 1];
    _collectedHarvestsDictionary.Ensure(type) -= 1;
    _collectedHarvests.Remove(type);
    return type;
}

void HarvestBackpack::Get(HarvestType type, std::int32_t count) {
    // Checked up front: taking more than is held would leave a negative count and a list that no
    // longer matches it.
    if (count < 0 || count > GetCount(type))
        throw std::out_of_range("cannot take " + std::to_string(count) + " " +
                                EnumTraits<HarvestType>::ToName(type) + " from a store holding " +
                                std::to_string(GetCount(type)));
    if (count == 0)
        return;
    _collectedHarvestsDictionary.Ensure(type) -= count;
    for (std::int32_t i = 0; i < count; ++i)
        _collectedHarvests.Remove(type);
}

} // namespace furrow
