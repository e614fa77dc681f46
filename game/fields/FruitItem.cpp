/*
 * Throws a pooled fruit and later trades it for a counter icon. Setup picks the mesh and calls
 * Throw, which pushes the body and starts a delayed TurnIntoIcon under a fresh cancellation token.
 * That step returns the fruit to its pool and passes the crop on to the player's backpack, by way
 * of the flying icon when there is a screen for it. Construct has to come before Setup, or the
 * mesh stays as it was and no crop is credited.
 */
#include "game/fields/FruitItem.h"

#include "engine/core/SceneObject.h"
#include "game/fields/CollectableHelper.h"
#include "game/fields/HarvestSettings.h"
#include "game/fields/IFarmer.h"
#include "game/fields/IHarvestIconTarget.h"
#include "game/frame/GlobalData.h"
#include "game/support/AsyncExtensions.h"
#include "game/support/AsyncTokenUtil.h"
#include "game/ui/InGameUISystem.h"

namespace furrow {

void FruitItem::Describe(engine::ContentFields<FruitItem>& fields) {
    fields.Inherit<PooledBehaviour>();
    fields.Field("_meshFilter", &FruitItem::_meshFilter);
    fields.Field("_rigidbody", &FruitItem::_rigidbody);
    fields.Field("_power", &FruitItem::_power);
    fields.Field("_yForce", &FruitItem::_yForce);
    fields.Field("_hideDelay", &FruitItem::_hideDelay);
}

void FruitItem::Construct(GlobalData& globalData, HarvestSettings& harvestSettings,
                          RandomValueGenerator* random) {
    _globalData = &globalData;
    _harvestSettings = &harvestSettings;
    _random = random;
}

void FruitItem::Setup(HarvestType harvestType) {
    _harvestType = harvestType;
    const HarvestVisualConfig* visual =
        _harvestSettings ? _harvestSettings->GetVisualConfig(harvestType) : nullptr;
    if (engine::MeshRenderer* renderer = _meshFilter.Get(); renderer && visual)
        renderer->SetMeshName(visual->Mesh);
    Throw();
}

void FruitItem::Throw() {
    RandomValueGenerator& random = _random ? *_random : _ownRandom;
    // Only the sideways part of the draw counts, as y is overwritten: with power 2 and y force 5,
    // a draw of (0.5, -0.3, 0.1) gives the impulse (1, 5, 0.2).
    engine::Vec3 impulse = CollectableHelper::RandomInsideUnitSphere(random) * _power;
    impulse.y = _yForce;
    if (engine::RigidBody* body = _rigidbody.Get())
        body->AddForce(impulse, engine::ForceMode::Impulse);
    // Without the refresh, a hide left over from the last throw would free the fruit in the middle
    // of its new flight.
    engine::CancellationToken token = AsyncTokenUtil::RefreshToken(_token);
    AsyncExtensions::InvokeWithDelay(
        _hideDelay, [this] { TurnIntoIcon(); }, token)
        .Forget();
}

void FruitItem::TurnIntoIcon() {
    // Read before Free, after which the pool may hand the object out again at another place.
    const engine::Vec3 lastPosition = GetTransform().Position();
    Free();
    GlobalData* globalData = _globalData;
    if (!globalData)
        return;
    const HarvestType type = _harvestType;
    // By value: the fruit may be thrown again from another tile before its icon lands.
    auto land = [globalData, type] {
        // Looked up when the icon lands, so the lambda keeps no pointer to a farmer who may be
        // gone by then; the global data must outlive the flight.
        IFarmer* player = globalData->PlayerFarmer();
        if (IHarvestBackpack* backpack = player ? player->HarvestBackpack() : nullptr)
            backpack->Collect(type);
    };
    InGameUISystem* inGameUI = globalData->InGameUISystem();
    IHarvestIconTarget* target = globalData->HarvestIconTarget();
    // Without a screen to fly across (a headless tool, a level without its interface) the crop still
    // has to reach the store.
    if (!inGameUI || !target) {
        land();
        return;
    }
    target->Visualise(type, inGameUI->GetScreenPosition(lastPosition), land);
}

void FruitItem::OnDestroy() {
    // The pending hide holds this object; it must not outlive it.
    AsyncTokenUtil::CancelToken(_token);
    PooledBehaviour::OnDestroy();
}

} // namespace furrow
