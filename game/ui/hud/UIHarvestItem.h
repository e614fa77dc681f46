// game/ui/UIHarvestItem: one crop counter in the currency bar — the crop's icon, how many the player
// carries, a short pulse when the count changes, and the point flying icons land on.
// Main thread; refreshed by the harvest container.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/fields/HarvestSettings.h"
#include "game/frame/HarvestType.h"
#include "game/ui/SelfTweenController.h"

#include <cstdint>
#include <optional>
#include <string>

namespace furrow {

class UIHarvestItem : public engine::Component {
public:
    UIHarvestItem() = default;

    void Construct(HarvestSettings& harvestSettings) { _harvestSettings = &harvestSettings; }

    // Shows the counter for `harvestType` with `count`; the icon changes only with the crop, and the
    // label changes and pulses only with the count.
    void Refresh(furrow::HarvestType harvestType, std::int32_t count);
    void Hide();

    // Where flying icons land.
    engine::RectTransform* FlyPoint() const { return _flyPoint.Get(); }
    // The crop shown; none until the first Refresh.
    std::optional<furrow::HarvestType> HarvestType() const { return _harvestType; }
    std::int32_t Count() const { return _count; }
    // The crop icon the image shows (its sprite comes from the icon of that name).
    const std::string& IconName() const { return _iconName; }

    void SetParts(engine::RectTransform* flyPoint, engine::UiImage* harvestImage, engine::Text* countLabel,
                  SelfTweenController* selfTweenController) {
        _flyPoint = WeakRef(flyPoint);
        _harvestImage = WeakRef(harvestImage);
        _countLabel = WeakRef(countLabel);
        _selfTweenController = WeakRef(selfTweenController);
    }

    static void Describe(engine::ContentFields<UIHarvestItem>& fields) {
        fields.Field("FlyPoint", &UIHarvestItem::_flyPoint);
        fields.Field("_harvestImage", &UIHarvestItem::_harvestImage);
        fields.Field("_countLabel", &UIHarvestItem::_countLabel);
        fields.Field("_selfTweenController", &UIHarvestItem::_selfTweenController);
    }

protected:
private:
    engine::Handle<engine::RectTransform> _flyPoint;
    engine::Handle<engine::UiImage> _harvestImage;
    engine::Handle<engine::Text> _countLabel;
    engine::Handle<SelfTweenController> _selfTweenController;
    std::int32_t _count = 0;
    HarvestSettings* _harvestSettings = nullptr;
    std::optional<furrow::HarvestType> _harvestType;
    std::string _iconName;
};

} // namespace furrow
