// game/ui/hud/UIUpgradeCategory: one panel of the upgrade popup — the name of an attachment or a machine
// and up to three upgrade items (an attachment's perks, or the machine's level). The items are made once
// and filled again at every set-up. Main thread.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Graphic.h"
#include "game/frame/MachineAttachmentType.h"
#include "game/frame/MachineType.h"
#include "game/ui/hud/UIUpgradeItem.h"

#include <vector>

namespace furrow {

class UpgradeSettings;

class UIUpgradeCategory : public engine::Component {
public:
    static constexpr int MaxItems = 3;

    UIUpgradeCategory() = default;

    void Construct(engine::Container& diContainer, UpgradeSettings& upgradeSettings) {
        _diContainer = &diContainer;
        _upgradeSettings = &upgradeSettings;
    }

    // Makes the three items. Throws std::logic_error when the item template has no UIUpgradeItem.
    void Prepare();
    // One item per perk of the attachment, in the catalogue's order; throws NotFoundError when the
    // catalogue has no record of it, std::length_error for more perks than items.
    void Setup(MachineAttachmentType type);
    // The machine's level as the only item.
    void Setup(MachineType type);
    void Hide();

    engine::Text* CategoryLabel() const { return _categoryLabel.Get(); }
    const std::vector<engine::Handle<UIUpgradeItem>>& Items() const { return _items; }

    static void Describe(engine::ContentFields<UIUpgradeCategory>& fields) {
        fields.Field("_categoryLabel", &UIUpgradeCategory::_categoryLabel);
        fields.Field("_itemTemplate", &UIUpgradeCategory::_itemTemplate).Required();
        fields.Field("_itemsContainer", &UIUpgradeCategory::_itemsContainer);
    }

private:
    void ShowLabel(std::string_view name);
    void HideItemsFrom(std::size_t first);

    engine::Handle<engine::Text> _categoryLabel;
    engine::TemplateRef _itemTemplate;
    engine::Handle<engine::SceneObject> _itemsContainer;
    engine::Container* _diContainer = nullptr;
    UpgradeSettings* _upgradeSettings = nullptr;
    std::vector<engine::Handle<UIUpgradeItem>> _items;
};

} // namespace furrow
