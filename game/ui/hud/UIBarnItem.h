// game/ui/UIBarnItem: one row of the barn's bubble — a crop's icon, how many the barn holds, a full
// marker at the barn's per-crop capacity and a short pop when the count changes. Main thread; refreshed
// by the world harvest container.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/fields/HarvestSettings.h"
#include "game/frame/HarvestType.h"
#include "game/machines/StaffSettings.h"
#include "game/ui/SelfTweenController.h"

#include <cstdint>
#include <optional>
#include <string>

namespace furrow {

class UIBarnItem : public engine::Component {
public:
    UIBarnItem() = default;

    void Construct(HarvestSettings& harvestSettings, StaffSettings& staffSettings) {
        _harvestSettings = &harvestSettings;
        _staffSettings = &staffSettings;
    }

    // Shown only for a count above 0; the full marker at the barn's capacity per crop. The icon changes
    // only with the crop, the label (and the pop) only with the count.
    void Refresh(furrow::HarvestType harvestType, std::int32_t count);
    void Hide() { Object().SetActive(false); }

    std::optional<furrow::HarvestType> HarvestType() const { return _harvestType; }
    std::int32_t Count() const { return _count; }
    const std::string& IconName() const { return _iconName; }
    bool IsFull() const { return _maxGroup && _maxGroup->ActiveSelf(); }

    static void Describe(engine::ContentFields<UIBarnItem>& fields) {
        fields.Field("_harvestImage", &UIBarnItem::_harvestImage);
        fields.Field("_countLabel", &UIBarnItem::_countLabel);
        fields.Field("_maxGroup", &UIBarnItem::_maxGroup);
        fields.Field("_selfTweenController", &UIBarnItem::_selfTweenController);
    }

protected:
private:
    engine::Handle<engine::UiImage> _harvestImage;
    engine::Handle<engine::Text> _countLabel;
    engine::Handle<engine::SceneObject> _maxGroup;
    engine::Handle<SelfTweenController> _selfTweenController;
    std::int32_t _count = 0;
    std::optional<furrow::HarvestType> _harvestType;
    std::string _iconName;
    HarvestSettings* _harvestSettings = nullptr;
    StaffSettings* _staffSettings = nullptr;
};

} // namespace furrow
