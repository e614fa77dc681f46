// A reward's object (a bundle of coins): it jumps onto the warehouse's stack, and flies to the player,
// crediting its reward the moment it sets off. Pooled, one template per reward kind.
// Main thread; the jump and the flight step on the physics step.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/tween/TweenManager.h"
#include "game/buildings/clients/IRewardResource.h"
#include "game/buildings/clients/RewardResourceSettings.h"
#include "game/fields/PooledCollectable.h"
#include "game/profile/IUser.h"

#include <memory>

namespace furrow {

class RandomValueGenerator;

class RewardResource : public PooledCollectable, public IRewardResource {
public:
    RewardResource() = default;

    void Construct(IUser& user, RewardResourceSettings& rewardResourceSettings, engine::TweenManager& tweens,
                   RandomValueGenerator& random);

    // ---- IRewardResource
    const furrow::RewardItem& RewardItem() const override { return _rewardItem; }
    void Setup(const furrow::RewardItem& rewardItem) override { _rewardItem = rewardItem; }
    ICollectable& Collectable() override { return *this; }

    // ---- ICollectable
    // GlobalMove credits the reward, then chases `parent` and goes back to the pool on arrival;
    // LocalJump arcs to `position` in `parent`'s space; GlobalJump does nothing; other kinds re-parent.
    void Collect(engine::Transform* parent, engine::Vec3 position, SequenceType type,
                 Callback callback) override;

    // Back at its authored size: the jump and the flight shrink it.
    void SpawnFromPool() override;
    void BeforeReturnToPool() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    IUser* _user = nullptr;
    std::unique_ptr<engine::CancellationSource> _token;
    furrow::RewardItem _rewardItem;
    RewardResourceSettings* _rewardResourceSettings = nullptr;
    engine::TweenManager* _tweens = nullptr;
    RandomValueGenerator* _random = nullptr;
    engine::Vec3 _scale{1, 1, 1};
};

} // namespace furrow
