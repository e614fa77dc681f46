/*
 * Lights one icon slot per crop over a target and follows that target at every LateUpdate until
 * Hide clears it. Slots beyond the crop list are switched off, and crops beyond the slots are left
 * out.
 */
#include "game/ui/hud/UIWorldMerchantBubble.h"

#include "engine/core/Transform.h"
#include "game/ui/WorldPanels.h"
#include "game/ui/hud/HarvestIcon.h"

namespace furrow {

void UIWorldMerchantBubble::Setup(engine::Transform& target, const std::vector<HarvestType>& harvests) {
    Object().SetActive(true);
    _target = target.Object().Weak();
    Place();
    _shownIcons.clear();
    for (size_t i = 0; i < _images.size(); ++i) {
        engine::UiImage* image = _images[i].Get();
        // An empty slot is passed over together with the crop of the same index; the crop does not
        // move to the next slot.
        if (!image)
            continue;
        const bool shown = i < harvests.size();
        image->Object().SetActive(shown);
        if (shown)
            _shownIcons.push_back(HarvestIcon::Show(image, _harvestSettings, harvests[i]));
    }
}

// Over the stall, slid sideways when the camera would cut it at the screen's edge.
void UIWorldMerchantBubble::Place() {
    const engine::SceneObject* target = _target.Get();
    if (!target)
        return;
    WorldPanels::StandAt(*this, target->GetTransform().Position() + _offset);
}

void UIWorldMerchantBubble::LateUpdate() {
    Place();
}

} // namespace furrow
