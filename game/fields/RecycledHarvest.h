// A crop that rides along a path (to a client) and slides into a holder's hands (LocalMove). Pooled,
// one template per crop; nothing in the farm spawns one yet. Main thread; the ride and the slide step
// on the physics step.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/content/ContentFields.h"
#include "engine/tween/TweenManager.h"
#include "game/fields/HarvestSettings.h"
#include "game/fields/IRecycledHarvest.h"
#include "game/fields/PooledCollectable.h"

#include <memory>

namespace furrow {

class RecycledHarvest : public PooledCollectable, public IRecycledHarvest, public IPathMovable {
public:
    RecycledHarvest() = default;

    void Construct(HarvestSettings& harvestSettings, engine::TweenManager& tweens);

    // ---- IHarvest
    HarvestType Type() const override { return _harvestType; }
    ICollectable& Collectable() override { return *this; }
    IPathMovable& PathMovable() override { return *this; }
    // LocalMove only: moves under `parent` and slides to `position` there. Other kinds are ignored.
    void Collect(engine::Transform* parent, engine::Vec3 position, SequenceType type,
                 Callback callback) override;
    // Rides through `path`; a new ride stops the previous one.
    void Move(const std::vector<engine::Vec3>& path, const PathMovementSettings& pathMovementSettings,
              std::function<void()> callback) override;

    void SetHarvestType(HarvestType type) { _harvestType = type; }
    static void Describe(engine::ContentFields<RecycledHarvest>& fields);

protected:
    void OnDestroy() override;

private:
    HarvestType _harvestType = HarvestType::Wheat;
    HarvestSettings* _harvestSettings = nullptr;
    std::unique_ptr<engine::CancellationSource> _token;
    engine::TweenManager* _tweens = nullptr;
};

} // namespace furrow
