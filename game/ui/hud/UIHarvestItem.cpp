#include "game/ui/hud/UIHarvestItem.h"

#include "engine/core/SceneObject.h"
#include "game/fields/HarvestSettings.h"

#include <string>

namespace furrow {

void UIHarvestItem::Refresh(furrow::HarvestType harvestType, std::int32_t count) {
    Object().SetActive(true);
    if (_harvestType != harvestType) {
        _harvestType = harvestType;
        const HarvestVisualConfig* visual =
            _harvestSettings ? _harvestSettings->GetVisualConfig(harvestType) : nullptr;
        _iconName = visual ? visual->Icon : std::string();
    }
    if (count != _count) {
        _count = count;
        if (engine::Text* label = _countLabel.Get())
            label->SetText(std::to_string(count));
        if (SelfTweenController* pulse = _selfTweenController.Get())
            pulse->Play();
    }
}

void UIHarvestItem::Hide() {
    Object().SetActive(false);
}

} // namespace furrow
