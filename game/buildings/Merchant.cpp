/*
 * Runs a crop buyer's stall from the player's position. Each frame Update measures the squared
 * distance to the player, turns the trader and passes the result to SetBubble, which acts only
 * when the state changes. A tap on the bubble and a finished interaction in the area both end in
 * OpenPopup, which hands the authored crop list to the window. Construct has to run before any of
 * this shows, since the bubble and the popup are skipped while their pointers are null.
 */
#include "game/buildings/Merchant.h"

#include "engine/core/SceneObject.h"
#include "game/machines/PlayerController.h"
#include "game/ui/UIKeys.h"
#include "game/ui/UISystem.h"
#include "game/ui/hud/MerchantPopup.h"
#include "game/ui/hud/UIWorldMerchantBubble.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace furrow {

namespace {

// Normalised linear interpolation along the shorter arc.
engine::Quat Nlerp(engine::Quat from, engine::Quat to, float t) {
    // A quaternion and its negation are the same rotation, so flipping the sign changes only the
    // route. With a negative dot product the blend would take the long way round.
    if (glm::dot(from, to) < 0)
        to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}

} // namespace

void Merchant::Construct(UIWorldProgressBar& worldProgressBar, GlobalData& globalData,
                         JoystickController& joystickController, IHapticService& hapticService,
                         UISystem& uiSystem, UIWorldMerchantBubble& worldMerchantBubble) {
    ActivatableArea::Construct(worldProgressBar, globalData, joystickController, hapticService);
    _uiSystem = &uiSystem;
    _worldMerchantBubble = &worldMerchantBubble;
}

void Merchant::Awake() {
    ActivatableArea::Awake();
    // One crop too many stops the level object here, at load, with its path in the message.
    if (_harvestTypes.size() > static_cast<size_t>(MerchantPopup::MaxHarvestSellItemCount))
        throw std::invalid_argument("Merchant on " + Object().Path() + ": _harvestTypes lists " +
                                    std::to_string(_harvestTypes.size()) +
                                    " crops, the popup shows at most " +
                                    std::to_string(MerchantPopup::MaxHarvestSellItemCount));
    // The authored facing is what Update turns back to once the player is out of range.
    if (_traderTransform)
        _rotation = _traderTransform->Rotation();
}

void Merchant::OnDestroy() {
    // Hiding the bubble also clears its button handler, which captures this and must not outlive
    // the merchant.
    SetBubble(false);
    ActivatableArea::OnDestroy();
}

void Merchant::Update() {
    // With no player the trader and the bubble stay as they are.
    const PlayerController* player = _globalData ? _globalData->PlayerController().Value().Get() : nullptr;
    if (!player)
        return;
    const engine::Vec3 playerPosition = player->GetTransform().Position();
    const engine::Vec3 d = playerPosition - GetTransform().Position();
    // Compared squared, so both authored distances are squared too: a reach of 3 units is stored
    // as 9.
    const float d2 = glm::dot(d, d);
    if (_traderTransform) {
        engine::Quat target = _rotation;
        const engine::Vec3 look = playerPosition - _traderTransform->Position();
        // The range is measured from the merchant but the look from the trader, who may stand
        // elsewhere. The length check avoids normalising a zero vector when the player is on the
        // trader's spot.
        if (d2 < _traderRotationDistance && glm::dot(look, look) > 1e-6f)
            target = engine::LookRotation(glm::normalize(look));
        // A share of the remaining turn, so the trader slows as it nears the target: at speed 5
        // and a frame of 0.02 s it covers a tenth. The clamp stops a long frame from overshooting.
        const float t = std::clamp(_rotationSpeed * GetTime().deltaTime, 0.0f, 1.0f);
        _traderTransform->SetRotation(Nlerp(_traderTransform->Rotation(), target, t));
    }
    SetBubble(d2 < _bubbleDistance);
}

void Merchant::SetBubble(bool isActive) {
    if (isActive == _isBubbleActive || !_worldMerchantBubble)
        return;
    _isBubbleActive = isActive;
    WorldButton* button = _worldMerchantBubble->Button();
    if (isActive) {
        _worldMerchantBubble->Setup(GetTransform(), _harvestTypes);
        // A tap on the bubble trades at once, also after the popup was closed in the area.
        if (button)
            button->Setup([this] { OpenPopup(); });
    } else {
        if (button)
            button->Setup({});
        _worldMerchantBubble->Hide();
    }
}

void Merchant::OpenPopup() {
    if (_uiSystem)
        _uiSystem->ShowWindow<MerchantPopup>({{UIKeys::MerchantHarvestTypesData, _harvestTypes}});
}

void Merchant::OnInteracted(IBackpack&) {
    OpenPopup();
}

} // namespace furrow
