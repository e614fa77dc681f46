// A carried crop that jumps in a world-space arc onto a holder (GlobalJump). Pooled
// (PoolSettings.CollectedHarvest); nothing in the farm spawns one yet. Main thread; the jump steps on
// the physics step.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/fields/HarvestSettings.h"
#include "game/fields/PooledCollectable.h"
#include "game/frame/HarvestType.h"
#include "game/support/RandomValueGenerator.h"

#include <memory>

namespace furrow {

class CollectedHarvest : public PooledCollectable {
public:
    CollectedHarvest() = default;

    // `random` may be null (tools, tests): arcs then draw from a source of their own.
    void Construct(HarvestSettings& harvestSettings, engine::TweenManager& tweens,
                   RandomValueGenerator* random);

    // Shows the crop's mesh.
    void Setup(HarvestType type);
    // GlobalJump only: arcs onto `position`, following `parent` should it move; a new jump stops the
    // previous one. Other kinds, or no parent, are ignored.
    void Collect(engine::Transform* parent, engine::Vec3 position, SequenceType type,
                 Callback callback) override;

    void SetMeshFilter(engine::MeshRenderer* meshFilter) { _meshFilter = WeakRef(meshFilter); }
    static void Describe(engine::ContentFields<CollectedHarvest>& fields);

protected:
    void OnDestroy() override;

private:
    engine::Handle<engine::MeshRenderer> _meshFilter;
    HarvestSettings* _harvestSettings = nullptr;
    std::unique_ptr<engine::CancellationSource> _token;
    engine::TweenManager* _tweens = nullptr;
    RandomValueGenerator* _random = nullptr;
    RandomValueGenerator _ownRandom;
};

} // namespace furrow
