/*
 * Stacks delivered rewards and hands them to a visiting player from the top. A reward passes
 * through two states: Delivery raises _count as the jump starts, and the landing callback adds it
 * to _rewards, the only place HandOverAsync takes from. Handing over lowers both. _token exists
 * for the length of a visit and stops the loop when the player leaves or the warehouse is
 * disabled.
 */
#include "game/buildings/clients/RewardWarehouse.h"

#include "engine/core/SceneObject.h"
#include "engine/task/TaskScheduler.h"
#include "game/fields/PlaceHelper.h"
#include "game/services/IHapticService.h"
#include "game/support/AsyncTokenUtil.h"
#include "game/support/RandomValueGenerator.h"
#include "game/ui/AnnouncerController.h"

namespace furrow {

void RewardWarehouse::Construct(IHapticService& hapticService, AnnouncerController* announcerController,
                                RandomValueGenerator& random) {
    _hapticService = &hapticService;
    _announcerController = announcerController;
    _random = &random;
}

void RewardWarehouse::Delivery(IRewardResource& reward) {
    // The index is the number of places taken, not of rewards landed: with one reward still in the
    // air, the next gets index 1 instead of aiming at the same spot.
    const engine::Vec3 place = PlaceHelper::GetPosition(_count, _rowCount, _lineCount, _offset);
    // The jump may land after the warehouse is gone, so the callback holds a weak handle and then
    // does nothing.
    engine::Handle<RewardWarehouse> self = WeakRef(this);
    reward.Collectable().Collect(_backpack, place, SequenceType::LocalJump, [self, &reward](ICollectable&) {
        if (RewardWarehouse* warehouse = self.Get())
            warehouse->_rewards.Add(&reward);
    });
    ++_count;
}

void RewardWarehouse::OnDisable() {
    AsyncTokenUtil::CancelToken(_token);
}

void RewardWarehouse::OnInteracted(PlayerController& player) {
    engine::CancellationToken token = AsyncTokenUtil::RefreshToken(_token);
    HandOverAsync(WeakRef(&player), token).Forget();
}

void RewardWarehouse::OnInteractionExit(PlayerController&) {
    AsyncTokenUtil::CancelToken(_token);
}

engine::Task<> RewardWarehouse::HandOverAsync(engine::Handle<PlayerController> player,
                                              engine::CancellationToken token) {
    // `this` stays valid across the waits: deactivating the warehouse cancels the loop.
    while (true) {
        PlayerController* target = player.Get();
        if (!target || !_random)
            co_return;
        // An empty stack does not end the loop, so a reward that lands during the visit is handed
        // over in a later round.
        if (_rewards.Count() > 0) {
            IRewardResource* reward = _rewards[_rewards.Count() - 1];
            --_count;
            // Off the list before the flight starts, because the flight ends with the reward back
            // in its pool.
            _rewards.RemoveAt(_rewards.Count() - 1);
            HandOver(*reward, *target);
        }
        co_await engine::Delay(_collectDelay, token);
    }
}

void RewardWarehouse::HandOver(IRewardResource& reward, PlayerController& player) {
    // A ranged reward draws anew on every read: draw once, so the text shows what is credited.
    const RewardType type = reward.RewardItem().GetRewardType();
    const std::int32_t count = reward.RewardItem().Count(*_random);
    // Has to come before Collect, which credits the stored item at once. If a range of 5 to 10
    // draws 7, the item becomes a plain 7, and both the text and the credit use it.
    reward.Setup(RewardItem(type, count));
    if (engine::Transform* transform = reward.Collectable().Transform())
        _tally.Add(_announcerController, type, transform->Position(), count);
    // No callback is needed: the reward returns itself to the pool on arrival.
    reward.Collectable().Collect(&player.GetTransform(), engine::Vec3(0.0f), SequenceType::GlobalMove, {});
    if (_hapticService)
        _hapticService->PlayPreset(HapticPreset::LightImpact);
}

} // namespace furrow
