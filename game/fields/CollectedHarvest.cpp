/*
 * The pooled visual of a harvested crop: Setup gives it the mesh for its type and Collect sends it
 * on an arc to a holder. Construct supplies the settings and tweens that Collect needs.
 */
#include "game/fields/CollectedHarvest.h"

#include "game/fields/CollectableHelper.h"
#include "game/fields/HarvestSettings.h"
#include "game/support/AsyncTokenUtil.h"

namespace furrow {

void CollectedHarvest::Describe(engine::ContentFields<CollectedHarvest>& fields) {
    fields.Inherit<PooledBehaviour>();
    fields.Field("_meshFilter", &CollectedHarvest::_meshFilter);
}

void CollectedHarvest::Construct(HarvestSettings& harvestSettings, engine::TweenManager& tweens,
                                 RandomValueGenerator* random) {
    _harvestSettings = &harvestSettings;
    _tweens = &tweens;
    _random = random;
}

void CollectedHarvest::Setup(HarvestType type) {
    // With no settings, renderer or visual for the type, the present mesh stays.
    const HarvestVisualConfig* visual = _harvestSettings ? _harvestSettings->GetVisualConfig(type) : nullptr;
    if (engine::MeshRenderer* renderer = _meshFilter.Get(); renderer && visual)
        renderer->SetMeshName(visual->Mesh);
}

void CollectedHarvest::Collect(engine::Transform* parent, engine::Vec3 position, SequenceType type,
                               Callback callback) {
    // Any other kind of move, or a missing dependency, returns without calling the callback.
    if (type != SequenceType::GlobalJump || !parent || !_harvestSettings || !_tweens)
        return;
    // The token is kept in _token so that OnDestroy can cancel the flight.
    engine::CancellationToken token = AsyncTokenUtil::RefreshToken(_token);
    CollectableHelper::SetupGlobalBezierMove(*_tweens, _random ? *_random : _ownRandom, *this, position,
                                             *parent, _harvestSettings->MovementSettings, token,
                                             std::move(callback));
}

void CollectedHarvest::OnDestroy() {
    // Cancelled before the base class clean-up, so the flight ends without its callback.
    AsyncTokenUtil::CancelToken(_token);
    PooledCollectable::OnDestroy();
}

} // namespace furrow
