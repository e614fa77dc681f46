// One unit of a harvested crop, thrown out of its tile with a physics impulse. After _hideDelay seconds
// in the air it goes back to its pool and its icon flies on the screen to the crop counter; the unit is
// added to the player's harvest store only when the icon lands. Pooled (PoolSettings.FruitItem).
// Main thread: Setup from a tile's state change; the hide waits on the frame update in scaled time.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/fields/HarvestSettings.h"
#include "game/frame/GlobalData.h"
#include "game/frame/HarvestType.h"
#include "game/support/PooledBehaviour.h"
#include "game/support/RandomValueGenerator.h"

#include <memory>

namespace furrow {

class FruitItem : public PooledBehaviour {
public:
    FruitItem() = default;

    // `random` may be null (tools, tests): then the fruit draws from a source of its own.
    void Construct(GlobalData& globalData, HarvestSettings& harvestSettings, RandomValueGenerator* random);

    // Right after the tile took the item from the pool at a fruit's position: shows the crop's mesh and
    // throws the fruit. A hide still pending from the item's previous use is cancelled.
    void Setup(HarvestType harvestType);

    HarvestType GetHarvestType() const { return _harvestType; }
    float Power() const { return _power; }
    float YForce() const { return _yForce; }
    float HideDelay() const { return _hideDelay; }
    void SetThrow(float power, float yForce, float hideDelay) {
        _power = power;
        _yForce = yForce;
        _hideDelay = hideDelay;
    }
    void SetParts(engine::MeshRenderer* meshFilter, engine::RigidBody* rigidbody) {
        _meshFilter = WeakRef(meshFilter);
        _rigidbody = WeakRef(rigidbody);
    }

    static void Describe(engine::ContentFields<FruitItem>& fields);

protected:
    void OnDestroy() override;

private:
    void Throw();
    // Back to the pool; the icon takes over from the fruit's last position on the screen.
    void TurnIntoIcon();

    engine::Handle<engine::MeshRenderer> _meshFilter;
    engine::Handle<engine::RigidBody> _rigidbody;
    float _power = 0;
    float _yForce = 0;
    float _hideDelay = 0;
    HarvestType _harvestType = HarvestType::Wheat;
    GlobalData* _globalData = nullptr;
    HarvestSettings* _harvestSettings = nullptr;
    std::unique_ptr<engine::CancellationSource> _token;
    RandomValueGenerator* _random = nullptr;
    RandomValueGenerator _ownRandom;
};

} // namespace furrow
