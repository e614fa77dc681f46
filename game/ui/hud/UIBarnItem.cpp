/*
 * Updates one barn row, comparing the crop and the count with the last ones shown so that
 * unchanged parts are left alone.
 */
#include "game/ui/hud/UIBarnItem.h"

#include "game/ui/hud/HarvestIcon.h"

#include <string>

namespace furrow {

void UIBarnItem::Refresh(furrow::HarvestType harvestType, std::int32_t count) {
    Object().SetActive(count > 0);
    if (engine::SceneObject* full = _maxGroup.Get())
        full->SetActive(_staffSettings && count >= _staffSettings->BarnBackpackSingleHarvestCapacity);
    // _harvestType starts empty and so differs from any crop; the first refresh therefore sets the
    // icon.
    if (_harvestType != harvestType) {
        _harvestType = harvestType;
        _iconName = HarvestIcon::Show(_harvestImage.Get(), _harvestSettings, harvestType);
    }
    if (count != _count) {
        _count = count;
        if (engine::Text* label = _countLabel.Get())
            label->SetText(std::to_string(count));
        if (SelfTweenController* pop = _selfTweenController.Get())
            pop->Play();
    }
}

} // namespace furrow
