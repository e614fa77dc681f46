// The zone in which a player acts for a land plot: the activation area of the player's controller,
// prepared by its plot and refreshed with it, with unlock conditions of its own (none: always met).
// It is a purchasable for the camera show, which it tells when it becomes buyable; being bought is
// the plot's news, not the area's.
// Lives in the level scene, inside its plot. Main thread.
#pragma once

#include "engine/core/Handle.h"
#include "engine/reactive/Event.h"
#include "game/fields/areas/ActivatableArea.h"
#include "game/fields/plots/IPurchasable.h"
#include "game/fields/plots/UnlockConfig.h"
#include "game/machines/PlayerController.h"

#include <vector>

namespace engine {
class Collider;
}

namespace furrow {

class ILevelData;
class LandPlot;
class LevelFlowController;

class InteractableLandPlotArea : public ActivatableArea<PlayerController>, public IPurchasable {
public:
    void Construct(UIWorldProgressBar& worldProgressBar, GlobalData& globalData,
                   JoystickController& joystickController, IHapticService& hapticService,
                   ILevelData& levelData, LevelFlowController& levelFlowController) {
        ActivatableArea::Construct(worldProgressBar, globalData, joystickController, hapticService);
        _levelData = &levelData;
        _levelFlowController = &levelFlowController;
    }

    // ---- IPurchasable
    const engine::EventStream<IPurchasable&>& Purchased() const override { return _purchased; }
    const engine::EventStream<IPurchasable&>& AvailabilityChanged() const override {
        return _availabilityChanged;
    }
    engine::Transform& ShowTransform() override { return GetTransform(); }

    // By the plot it sells, at the plot's creation.
    virtual void Prepare(LandPlot& landPlot);
    // By the plot, at every refresh of it.
    virtual void Refresh() = 0;

    LandPlot* Plot() const { return _landPlot.Get(); }
    bool IsAvailableToPurchase();

    template <class Derived>
    static void DescribeArea(engine::ContentFields<Derived>& fields) {
        fields.template Inherit<ActivatableArea<PlayerController>>();
        fields.Field("_unlockConditions", &InteractableLandPlotArea::_unlockConditions);
    }

protected:
    InteractableLandPlotArea() = default;

    void OnCloned(const engine::CloneMap& map) override;
    bool IsPurchased() const;
    // The area's own trigger: the first collider on its object.
    engine::Collider* OwnCollider() const;

    engine::Event<IPurchasable&> _purchased; // never raised: the plot announces its purchase
    engine::Event<IPurchasable&> _availabilityChanged;
    std::vector<UnlockConditionConfig> _unlockConditions;
    bool _isWasAvailable = false;
    engine::Handle<LandPlot> _landPlot;
    ILevelData* _levelData = nullptr;
    LevelFlowController* _levelFlowController = nullptr;
};

// Shown while its plot is buyable and not yet bought; feels the player only while buyable.
class PurchaseArea : public InteractableLandPlotArea {
public:
    void Refresh() override;

protected:
    PurchaseArea() = default;
};

} // namespace furrow
