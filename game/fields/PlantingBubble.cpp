/*
 * Shows or hides a field's price bubble by polling a supplied condition and playing one of two
 * opposing animations when the answer changes. Setup stores the condition and fills in the crop's
 * texts, Update asks the condition each frame, and ToggleBubble compares the answer with the
 * remembered state.
 */
#include "game/fields/PlantingBubble.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/fields/HarvestSettings.h"
#include "game/fields/PlantingField.h"
#include "game/ui/BaseTweenController.h"

#include <string>

namespace furrow {

void PlantingBubble::Describe(engine::ContentFields<PlantingBubble>& fields) {
    fields.Field("_spriteRenderer", &PlantingBubble::_spriteRenderer)
        .Field("_priceLabel", &PlantingBubble::_priceLabel)
        .Field("_bubbleAppearController", &PlantingBubble::_bubbleAppearController)
        .Field("_bubbleDisappearController", &PlantingBubble::_bubbleDisappearController);
}

void PlantingBubble::Setup(PlantingField& field, std::function<bool()> condition) {
    _conditionFunc = std::move(condition);
    // Without settings the bubble still toggles, since the condition is already stored; only its
    // icon and price stay unset.
    if (!_harvestSettings)
        return;
    if (const HarvestVisualConfig* visual = _harvestSettings->GetVisualConfig(field.HarvestType))
        _icon = visual->Icon;
    if (const HarvestConfig* config = _harvestSettings->GetConfig(field.HarvestType))
        _priceText = std::to_string(config->SellingPrice);
    if (_priceLabel)
        _priceLabel->SetText(_priceText);
}

void PlantingBubble::Update() {
    ToggleBubble(_conditionFunc ? _conditionFunc() : false);
}

void PlantingBubble::ToggleBubble(bool isActive) {
    // Update calls this every frame, so without this check the animation would restart each time
    // and never progress.
    if (isActive == _isBubbleActive)
        return;
    BaseTweenController* show = isActive ? _bubbleAppearController : _bubbleDisappearController;
    BaseTweenController* hide = isActive ? _bubbleDisappearController : _bubbleAppearController;
    // The opposite animation stops first, so a quick reversal does not leave both running.
    if (hide)
        hide->Stop();
    if (show) {
        show->Reset();
        show->Play();
    }
    _isBubbleActive = isActive;
}

} // namespace furrow
