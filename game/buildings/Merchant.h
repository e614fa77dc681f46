// The merchant: a trader who turns to face a player coming close, a bubble over the stall listing the
// crops it buys, and an area that opens the merchant popup with those crops (so does a tap on the
// bubble). The merchant itself moves no harvest; the popup sells from the player's store.
// Lives in the level scene. Main thread; the trader and the bubble follow the player each frame.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "game/fields/IBackpack.h"
#include "game/fields/areas/ActivatableArea.h"
#include "game/frame/HarvestType.h"

#include <vector>

namespace furrow {

class UISystem;
class UIWorldMerchantBubble;

class Merchant : public ActivatableArea<IBackpack> {
public:
    Merchant() = default;

    void Construct(UIWorldProgressBar& worldProgressBar, GlobalData& globalData,
                   JoystickController& joystickController, IHapticService& hapticService, UISystem& uiSystem,
                   UIWorldMerchantBubble& worldMerchantBubble);

    const std::vector<HarvestType>& HarvestTypes() const { return _harvestTypes; }
    bool IsBubbleActive() const { return _isBubbleActive; }
    engine::Transform* Trader() const { return _traderTransform; }

    static void Describe(engine::ContentFields<Merchant>& fields) {
        fields.Inherit<ActivatableArea<IBackpack>>();
        fields.Field("_harvestTypes", &Merchant::_harvestTypes).Required();
        fields.Field("_traderTransform", &Merchant::_traderTransform);
        fields.Field("_traderRotationDistance", &Merchant::_traderRotationDistance);
        fields.Field("_rotationSpeed", &Merchant::_rotationSpeed);
        fields.Field("_bubbleDistance", &Merchant::_bubbleDistance);
    }

protected:
    // Remembers the trader's resting facing. Throws std::invalid_argument for more crops than the popup
    // has rows.
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // Opens the popup, whoever stood there (the count only runs while the player's stick is released).
    void OnInteracted(IBackpack& holder) override;
    void OnInteractionExit(IBackpack&) override {}

private:
    void SetBubble(bool isActive);
    void OpenPopup();

    std::vector<HarvestType> _harvestTypes;        // authored, in display order
    engine::Transform* _traderTransform = nullptr; // authored, in the merchant's own tree
    float _traderRotationDistance = 0;             // squared
    float _rotationSpeed = 5;                      // per second
    float _bubbleDistance = 0;                     // squared
    bool _isBubbleActive = false;
    engine::Quat _rotation{1, 0, 0, 0};
    UISystem* _uiSystem = nullptr;
    UIWorldMerchantBubble* _worldMerchantBubble = nullptr;
};

} // namespace furrow
