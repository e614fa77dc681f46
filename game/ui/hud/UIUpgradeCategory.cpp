/*
 * Makes a fixed row of upgrade items once, then refills it for whichever attachment or machine the
 * panel is to show. Prepare has to run before either Setup, since both only fill items that
 * already exist. Each Setup shows the panel, writes its label, fills the items it needs and hides
 * the rest, so nothing from the previous set-up stays visible.
 */
#include "game/ui/hud/UIUpgradeCategory.h"

#include "game/frame/NotFoundError.h"
#include "game/machines/UpgradeSettings.h"
#include "game/support/PoolTemplate.h"

#include <stdexcept>
#include <string>

namespace furrow {

void UIUpgradeCategory::Prepare() {
    if (!_items.empty())
        return;
    // Without a container of their own, the items go directly under this panel.
    engine::SceneObject* parent = _itemsContainer ? _itemsContainer.Get() : &Object();
    const PoolTemplate source(_itemTemplate);
    for (int i = 0; i < MaxItems; ++i) {
        engine::SceneObject& made = source.Instantiate(Object().Scenes(), *parent, _diContainer);
        UIUpgradeItem* item = made.GetComponent<UIUpgradeItem>();
        if (!item)
            throw std::logic_error("UIUpgradeCategory: " + source.Name() + " has no UIUpgradeItem");
        // Items stay hidden until a Setup fills them.
        item->Hide();
        _items.push_back(WeakRef(item));
    }
}

void UIUpgradeCategory::Setup(MachineAttachmentType type) {
    Object().SetActive(true);
    const UpgradeMachineAttachmentConfig* config =
        _upgradeSettings ? _upgradeSettings->GetUpgradeMachineAttachmentConfig(type) : nullptr;
    // Also null when Construct has not supplied the settings, so that case throws too.
    if (!config)
        throw NotFoundError::For(type);
    ShowLabel(EnumTraits<MachineAttachmentType>::NameOf(type));
    const auto& perks = config->PerkConfigs();
    // Checked before any item is filled: four perks against three items throw, while two perks
    // fill items 0 and 1 and hide item 2.
    if (perks.size() > _items.size())
        throw std::length_error("UIUpgradeCategory: " + EnumTraits<MachineAttachmentType>::ToName(type) +
                                " has " + std::to_string(perks.size()) + " perks, the panel shows " +
                                std::to_string(_items.size()));
    for (std::size_t i = 0; i < perks.size(); ++i)
        if (UIUpgradeItem* item = _items[i].Get())
            item->Setup(perks[i].Type, std::nullopt);
    HideItemsFrom(perks.size());
}

void UIUpgradeCategory::Setup(MachineType type) {
    Object().SetActive(true);
    ShowLabel(EnumTraits<MachineType>::NameOf(type));
    if (!_items.empty())
        if (UIUpgradeItem* item = _items[0].Get())
            item->Setup(std::nullopt, type);
    HideItemsFrom(1);
}

void UIUpgradeCategory::Hide() {
    Object().SetActive(false);
}

void UIUpgradeCategory::ShowLabel(std::string_view name) {
    if (engine::Text* label = _categoryLabel.Get())
        label->SetText(std::string(name));
}

// A `first` at or past the end hides nothing, as when three perks fill all three items.
void UIUpgradeCategory::HideItemsFrom(std::size_t first) {
    for (std::size_t i = first; i < _items.size(); ++i)
        if (UIUpgradeItem* item = _items[i].Get())
            item->Hide();
}

} // namespace furrow
