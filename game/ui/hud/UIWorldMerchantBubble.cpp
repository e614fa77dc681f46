#include "game/ui/hud/UIWorldMerchantBubble.h"

#include "engine/core/Transform.h"
#include "game/ui/hud/HarvestIcon.h"

namespace furrow {

void UIWorldMerchantBubble::Setup(engine::Transform& target, const std::vector<HarvestType>& harvests) {
    Object().SetActive(true);
    GetTransform().SetPosition(target.Position() + _offset);
    _shownIcons.clear();
    for (size_t i = 0; i < _images.size(); ++i) {
        engine::UiImage* image = _images[i].Get();
        if (!image)
            continue;
        const bool shown = i < harvests.size();
        image->Object().SetActive(shown);
        if (shown)
            _shownIcons.push_back(HarvestIcon::Show(image, _harvestSettings, harvests[i]));
    }
}

} // namespace furrow
