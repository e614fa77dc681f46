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
    CollectedHarvest(const CollectedHarvest& other)
        : PooledCollectable(other), _meshFilter(other._meshFilter), _harvestSettings(other._harvestSettings),
          _tweens(other._tweens), _random(other._random) {}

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
    void OnCloned(const engine::CloneMap& map) override { _meshFilter = map.Remap(_meshFilter); }

private:
    engine::Handle<engine::MeshRenderer> _meshFilter;
    HarvestSettings* _harvestSettings = nullptr;
    std::unique_ptr<engine::CancellationSource> _token;
    engine::TweenManager* _tweens = nullptr;
    RandomValueGenerator* _random = nullptr;
    RandomValueGenerator _ownRandom;
};

} // namespace furrow
