// The reward warehouse: clients' money lands on its stack, and a player walking in gets the stack back,
// the top reward first, one every _collectDelay seconds, each with a light haptic tick, until the player
// walks out. What already flew is credited; the rest waits for the next visit. The rewards handed over
// while the last "+N" still shows add up in it (one text counting up, not a pile of texts on each other).
// Lives in the level scene. Main thread; contacts arrive after the physics step, the hand-over waits
// on the frame update in scaled time.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/base/Math.h"
#include "engine/content/ContentChecks.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reactive/ReactiveCollection.h"
#include "engine/task/Task.h"
#include "game/buildings/clients/IRewardResource.h"
#include "game/fields/areas/InteractableItem.h"
#include "game/machines/PlayerController.h"
#include "game/ui/AnnouncerTally.h"

#include <memory>

namespace furrow {

class AnnouncerController;
class IHapticService;
class RandomValueGenerator;

class RewardWarehouse : public InteractableItem<PlayerController> {
public:
    RewardWarehouse() = default;

    // The announcer is optional (no interface scene: no floating texts).
    void Construct(IHapticService& hapticService, AnnouncerController* announcerController,
                   RandomValueGenerator& random);

    // `reward` jumps from where it is onto the next place of the stack and joins Rewards when it lands.
    // The reward must stay out of its pool until it is handed over.
    void Delivery(IRewardResource& reward);

    // The landed rewards, in landing order.
    const engine::ReadOnlyReactiveCollection<IRewardResource*>& Rewards() const { return _rewards; }
    // Places taken on the stack, rewards still jumping included.
    int Count() const { return _count; }
    bool IsHandingOver() const { return _token != nullptr; }

    void OnTriggerEnter(engine::Collider& other) override { TryInteract(other.Object()); }
    void OnTriggerExit(engine::Collider& other) override { TryInteractionExit(other.Object()); }

    static void Describe(engine::ContentFields<RewardWarehouse>& fields) {
        fields.Field("_collectDelay", &RewardWarehouse::_collectDelay).Check(engine::checks::AtLeast(0.0f));
        fields.Field("_backpack", &RewardWarehouse::_backpack).Required();
        fields.Field("_rowCount", &RewardWarehouse::_rowCount).Check(engine::checks::AtLeast(1));
        fields.Field("_lineCount", &RewardWarehouse::_lineCount).Check(engine::checks::AtLeast(1));
        fields.Field("_offset", &RewardWarehouse::_offset);
    }

protected:
    void OnDisable() override;
    void OnInteracted(PlayerController& player) override;
    void OnInteractionExit(PlayerController& player) override;

private:
    engine::Task<> HandOverAsync(engine::Handle<PlayerController> player, engine::CancellationToken token);
    void HandOver(IRewardResource& reward, PlayerController& player);

    engine::ReactiveCollection<IRewardResource*> _rewards;
    float _collectDelay = 0.05f;
    engine::Transform* _backpack = nullptr; // authored, in the warehouse's tree
    int _rowCount = 1;
    int _lineCount = 1;
    engine::Vec3 _offset{0.0f};
    int _count = 0;
    IHapticService* _hapticService = nullptr;
    std::unique_ptr<engine::CancellationSource> _token;
    AnnouncerController* _announcerController = nullptr;
    RandomValueGenerator* _random = nullptr;
    AnnouncerTally _tally; // the "+N" of the rewards handed over
};

} // namespace furrow
