// The shared body of every harvest store; variants differ only in what CanCollect accepts.
#pragma once

#include "engine/reactive/ReactiveCollection.h"
#include "game/fields/IHarvestBackpack.h"

namespace furrow {

class HarvestBackpack : public IHarvestBackpack {
public:
    // A store keeps one entry per crop: room for a few fields' harvests up front, so collecting in play
    // does not grow the list frame by frame.
    static constexpr int ReservedCrops = 512;

    explicit HarvestBackpack(engine::Transform* transform) : _transform(transform) {
        _collectedHarvests.Reserve(ReservedCrops);
    }
    HarvestBackpack(const HarvestBackpack&) = delete;
    HarvestBackpack& operator=(const HarvestBackpack&) = delete;

    engine::Transform* Transform() const override { return _transform; }
    void SetTransform(engine::Transform* transform) override { _transform = transform; }
    const engine::ReadOnlyReactiveCollection<HarvestType>& CollectedHarvests() const override {
        return _collectedHarvests;
    }
    const HarvestCountMap& CollectedHarvestsDictionary() const override {
        return _collectedHarvestsDictionary;
    }
    std::int32_t GetCount(HarvestType type) const override;
    void Collect(HarvestType type) override;
    void Collect(HarvestType type, std::int32_t count) override;
    HarvestType Get() override;
    void Get(HarvestType type, std::int32_t count) override;

protected:
    // For variants that know their crops up front (the barn lists its rows before holding anything).
    void AddEmptyEntry(HarvestType type) { _collectedHarvestsDictionary.Ensure(type); }

private:
    engine::ReactiveCollection<HarvestType> _collectedHarvests;
    HarvestCountMap _collectedHarvestsDictionary;
    engine::Transform* _transform;
};

} // namespace furrow
