/*
 * Shows the categories of the current tab in a reused set of panels, and grants a reward after a
 * rewarded advertisement. Preload makes the panels, Refresh deals them out to the values of the
 * enum that matches the tab and hides the rest, and a tab click just changes the current type and
 * refreshes. Tab subscriptions are held from OnEnable to OnDisable, while the one on the
 * advertisement button is taken once in Awake.
 */
#include "game/ui/hud/UpgradePopup.h"

#include "game/frame/CurrencyHelper.h"
#include "game/frame/EnumTraits.h"
#include "game/profile/IUser.h"
#include "game/services/AdvertisingPlacement.h"
#include "game/services/IAdvertisingService.h"
#include "game/support/PoolTemplate.h"
#include "game/support/RandomValueGenerator.h"
#include "game/ui/hud/CurrencySettings.h"
#include "game/ui/hud/HarvestIcon.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace furrow {

void UpgradePopup::Describe(engine::ContentFields<UpgradePopup>& fields) {
    fields.Inherit<Window>();
    fields.Field("_categoryButtons", &UpgradePopup::_categoryButtons).Required();
    fields.Field("_categoryTemplate", &UpgradePopup::_categoryTemplate).Required();
    fields.Field("_categoryParent", &UpgradePopup::_categoryParent);
    fields.Field("_adsButton", &UpgradePopup::_adsButton);
    fields.Field("_adsRewardCurrencyImage", &UpgradePopup::_adsRewardCurrencyImage);
    fields.Field("_adsRewardCurrencyLabel", &UpgradePopup::_adsRewardCurrencyLabel);
    fields.Field("_rewardItem", &UpgradePopup::_rewardItem);
}

void UpgradePopup::Preload() {
    Window::Preload();
    // Panels already made are kept, so a repeated call adds none; without a template the list
    // stays empty and Refresh has nothing to fill.
    if (!_categories.empty() || !_categoryTemplate)
        return;
    engine::SceneObject* parent = _categoryParent ? _categoryParent.Get() : &Object();
    const PoolTemplate source(_categoryTemplate);
    for (int i = 0; i < MaxCategoryCount; ++i) {
        engine::SceneObject& made = source.Instantiate(Object().Scenes(), *parent, _diContainer);
        UIUpgradeCategory* category = made.GetComponent<UIUpgradeCategory>();
        if (!category)
            throw std::logic_error("UpgradePopup: " + source.Name() + " has no UIUpgradeCategory");
        category->Prepare();
        // Each panel stays hidden until Refresh gives it a type through Setup.
        category->Hide();
        _categories.push_back(WeakRef(category));
    }
}

void UpgradePopup::OnEnable() {
    Window::OnEnable();
    // The callbacks capture this and are held until OnDisable clears them, so enabling the popup
    // again does not leave two callbacks on one tab.
    for (const auto& handle : _categoryButtons)
        if (UIUpgradeCategoryButton* button = handle.Get())
            _tabClicked.push_back(
                button->Clicked().Subscribe([this](UpgradeType type) { OnCategoryClicked(type); }));
}

void UpgradePopup::OnDisable() {
    Window::OnDisable();
    _tabClicked.clear();
}

void UpgradePopup::Awake() {
    Window::Awake();
    if (engine::Button* button = _adsButton.Get())
        _adsClicked = button->OnClick().Subscribe([this] { WatchAd(); });
}

void UpgradePopup::OnShow() {
    Window::OnShow();
    const CurrencyType currency = CurrencyHelper::GetCurrencyType(_rewardItem.GetRewardType());
    // Without currency settings, or without a config for this currency, the image keeps the
    // drawing it already has.
    if (engine::UiImage* image = _adsRewardCurrencyImage.Get())
        if (const CurrencyConfig* config =
                _currencySettings ? _currencySettings->GetConfig(currency) : nullptr)
            HarvestIcon::ShowDrawing(*image, config->Icon);
    // A ranged reward draws again when granted: what is shown and what is given are separate draws.
    if (engine::Text* label = _adsRewardCurrencyLabel.Get(); label && _random) {
        // Formatted in place: GCC's release build warns on the concatenated temporary.
        char text[24];
        // The longest 32-bit result, "+-2147483648", takes 12 characters and a terminator, so 24
        // bytes hold any count.
        std::snprintf(text, sizeof text, "+%d", _rewardItem.Count(*_random));
        label->SetText(text);
    }
}

void UpgradePopup::Refresh() {
    for (const auto& handle : _categoryButtons)
        if (UIUpgradeCategoryButton* button = handle.Get())
            button->Refresh(_currentType);
    std::size_t shown = 0;
    // Hands out the next panel and moves on even when its handle is empty, in which case that enum
    // value is not shown. Once the panels run out it returns null and the remaining values are
    // skipped.
    auto next = [&]() -> UIUpgradeCategory* {
        return shown < _categories.size() ? _categories[shown++].Get() : nullptr;
    };
    if (_currentType == UpgradeType::Machine) {
        for (MachineType type : EnumTraits<MachineType>::Values())
            if (UIUpgradeCategory* category = next())
                category->Setup(type);
    } else {
        for (MachineAttachmentType type : EnumTraits<MachineAttachmentType>::Values())
            if (UIUpgradeCategory* category = next())
                category->Setup(type);
    }
    // `shown` now counts the panels handed out: with five panels and three values it is 3, so
    // panels 3 and 4 are hidden, clearing what a longer tab may have left there.
    for (std::size_t i = shown; i < _categories.size(); ++i)
        if (UIUpgradeCategory* category = _categories[i].Get())
            category->Hide();
}

void UpgradePopup::OnCategoryClicked(UpgradeType type) {
    _currentType = type;
    Refresh();
}

void UpgradePopup::WatchAd() {
    if (!_advertisingService)
        return;
    // The callback holds its own user and reward instead of this, so it does not depend on the
    // popup when the result arrives. A result of false grants nothing.
    _advertisingService->ShowRewarded(std::string(AdvertisingPlacement::UpgradePlantingFieldFreeMoney),
                                      [user = _user, reward = _rewardItem](bool isRewarded) {
                                          if (isRewarded && user)
                                              user->ClaimReward(reward);
                                      });
}

} // namespace furrow
