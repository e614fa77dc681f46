/*
 * Writes a crop and its count into one counter, comparing them with the values kept from the last
 * call.
 */
#include "game/ui/hud/UIHarvestItem.h"

#include "engine/core/SceneObject.h"
#include "game/fields/HarvestSettings.h"
#include "game/ui/hud/HarvestIcon.h"

namespace furrow {

void UIHarvestItem::Refresh(furrow::HarvestType harvestType, std::int32_t count) {
    Object().SetActive(true);
    if (_harvestType != harvestType) {
        _harvestType = harvestType;
        _iconName = HarvestIcon::Show(_harvestImage.Get(), _harvestSettings, harvestType);
    }
    if (count != _count) {
        _count = count;
        if (engine::Text* label = _countLabel.Get())
            label->SetText(std::to_string(count));
        if (SelfTweenController* pulse = _selfTweenController.Get())
            pulse->Play();
    }
}

// The crop and count are kept, so a Refresh with the same values only switches the object back on.
void UIHarvestItem::Hide() {
    Object().SetActive(false);
}

} // namespace furrow
