// The barn: the farm's store of raw harvest. A player who stands in its area takes everything it holds,
// item by item over _deliveryTime whatever the amount; staff workers unload into it through
// CollectAsync. While the player is near, the barn's bubble lists what it holds.
// Lives in the level scene. Main thread; transfers run on the physics step, the bubble each frame.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "engine/reactive/Subscription.h"
#include "engine/task/Task.h"
#include "game/fields/IBackpack.h"
#include "game/fields/areas/ActivatableArea.h"
#include "game/machines/Backpack.h"

#include <memory>

namespace furrow {

class UIWorldHarvestContainer;

class Barn : public ActivatableArea<IBackpack>, public IBackpack {
public:
    Barn() = default;

    void Construct(UIWorldProgressBar& worldProgressBar, GlobalData& globalData,
                   JoystickController& joystickController, IHapticService& hapticService,
                   UIWorldHarvestContainer& worldHarvestContainer);

    // The barn itself once created; null before.
    IBackpack* Backpack() const { return _isCreated ? const_cast<Barn*>(this) : nullptr; }
    IHarvestBackpack* HarvestBackpack() const override { return _harvestBackpack; }
    void SetHarvestBackpack(IHarvestBackpack* harvestBackpack) override {
        _harvestBackpack = harvestBackpack;
    }
    void Init(IHarvestBackpack& harvestBackpack) override { _harvestBackpack = &harvestBackpack; }

    // Moves every item `from` holds at the start into `to` over _deliveryTime, at an even rate; an item
    // `to` refuses goes back into `from`, which stops the rest (the next item taken is that one again).
    // Cancelling stops it between steps and keeps what moved. Both holders must outlive the run or
    // cancel it first.
    engine::Task<> CollectAsync(IBackpack& from, IBackpack& to, engine::CancellationToken token);

    // ---- authoring in code (before the barn's object first activates)
    void SetBackpack(BarnBackpack* backpack) { _backpack = backpack; }
    void SetDeliveryTime(float seconds) { _deliveryTime = seconds; }
    void SetBubbleDistance(float squared) { _bubbleDistance = squared; }

    float DeliveryTime() const { return _deliveryTime; }
    bool IsBubbleActive() const { return _isBubbleActive; }

    static void Describe(engine::ContentFields<Barn>& fields) {
        fields.Inherit<ActivatableArea<IBackpack>>();
        fields.Field("_backpack", &Barn::_backpack).Required();
        fields.Field("_deliveryTime", &Barn::_deliveryTime);
        fields.Field("_bubbleDistance", &Barn::_bubbleDistance);
    }

protected:
    // Builds the barn's store. Throws std::logic_error without a backpack component.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnInteracted(IBackpack& holder) override;
    void OnInteractionExit(IBackpack& holder) override;

private:
    bool IsPlayerHolder(const IBackpack& holder) const;
    // Up to `count` items, each taken last-in first; one the destination refuses goes back.
    static void MoveItems(IHarvestBackpack& source, IHarvestBackpack& destination, int count);
    void SetBubble(bool isActive);

    BarnBackpack* _backpack = nullptr; // authored
    float _deliveryTime = 2;
    float _bubbleDistance = 0; // squared
    bool _isBubbleActive = false;
    std::unique_ptr<engine::CancellationSource> _collectToken;
    UIWorldHarvestContainer* _worldHarvestContainer = nullptr;
    IHarvestBackpack* _harvestBackpack = nullptr;
    engine::Subscription _countChanged;
    bool _isCreated = false;
};

} // namespace furrow
