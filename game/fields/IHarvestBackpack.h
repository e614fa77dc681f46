// A harvest store: a count per crop plus one list entry per item held, which displays watch.
#pragma once

#include "engine/reactive/ReactiveCollection.h"
#include "game/fields/HarvestCountMap.h"
#include "game/frame/HarvestType.h"

#include <cstdint>

namespace engine {
class Transform;
}

namespace furrow {

class IHarvestBackpack {
public:
    virtual ~IHarvestBackpack() = default;

    // The backpack component's transform; it outlives the store, which that component owns.
    virtual engine::Transform* Transform() const = 0;
    virtual void SetTransform(engine::Transform* transform) = 0;
    // One element per item held; subscribers watch its count changes.
    virtual const engine::ReadOnlyReactiveCollection<HarvestType>& CollectedHarvests() const = 0;
    // Every crop ever held, first-held first; a count that drops to 0 keeps its entry.
    virtual const HarvestCountMap& CollectedHarvestsDictionary() const = 0;
    // 0 for a crop never held.
    virtual std::int32_t GetCount(HarvestType type) const = 0;
    // Whether one more item of `type` may be added. Collect does not ask: callers do.
    virtual bool CanCollect(HarvestType type) const = 0;
    virtual void Collect(HarvestType type) = 0;
    // One count-change notification per item. Throws std::invalid_argument for a negative count.
    virtual void Collect(HarvestType type, std::int32_t count) = 0;
    // Takes the most recently added item. Throws std::out_of_range on an empty store.
    virtual HarvestType Get() = 0;
    // Throws std::out_of_range, changing nothing, when fewer than `count` are held (or count < 0).
    virtual void Get(HarvestType type, std::int32_t count) = 0;
};

} // namespace furrow
