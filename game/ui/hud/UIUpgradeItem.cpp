/*
 * Shows one perk or machine at its current level and sells the next one. Setup reads the level and
 * the catalogue, Show fills the labels and records whether the maximum is reached, and below it
 * the price button is given an action holding the type and price just shown. A click runs that
 * action through BuyAttachment or BuyMachine into Buy, which checks the user's means again, raises
 * the level and then spends. The item does not redraw itself after a purchase; it shows the new
 * level at the next Setup.
 */
#include "game/ui/hud/UIUpgradeItem.h"

#include "engine/render/ParticleSystem.h"
#include "game/frame/NotFoundError.h"
#include "game/machines/UpgradeHelper.h"
#include "game/machines/UpgradeSettings.h"
#include "game/profile/IUser.h"
#include "game/services/AdvertisingPlacement.h"
#include "game/services/IAdvertisingService.h"
#include "game/support/AudioManager.h"
#include "game/support/ParticleUtility.h"
#include "game/ui/BaseTweenController.h"
#include "game/ui/hud/HarvestIcon.h"

#include <algorithm>
#include <string>

namespace furrow {

// The picture, description, maximum-level groups and effect may be left out of the content; the
// code that uses them tests each handle first.
void UIUpgradeItem::Describe(engine::ContentFields<UIUpgradeItem>& fields) {
    fields.Field("_image", &UIUpgradeItem::_image);
    fields.Field("_nameLabel", &UIUpgradeItem::_nameLabel).Required();
    fields.Field("_lvlLabel", &UIUpgradeItem::_lvlLabel).Required();
    fields.Field("_descriptionLabel", &UIUpgradeItem::_descriptionLabel);
    fields.Field("_button", &UIUpgradeItem::_button).Required();
    fields.Field("_maxLevelGroups", &UIUpgradeItem::_maxLevelGroups);
    fields.Field("_upgradeFx", &UIUpgradeItem::_upgradeFx);
}

void UIUpgradeItem::Setup(std::optional<AttachmentUpgradeType> attachmentType,
                          std::optional<MachineType> machineType) {
    Object().SetActive(true);
    if (!_user || !_upgradeSettings)
        return;
    // With neither type given, the item becomes visible and keeps whatever it showed before.
    if (attachmentType) {
        const AttachmentUpgradeType type = *attachmentType;
        const int level = _user->GetUpgradeLevel(type);
        const MachineAttachmentVisualConfig* visual =
            _upgradeSettings->GetMachineAttachmentVisualConfig(type);
        const UpgradeMachineAttachmentConfig* config = _upgradeSettings->GetUpgradeMachineAttachmentConfig(
            UpgradeHelper::GetMachineAttachmentType(type));
        const MachineAttachmentPerkConfig* perk = config ? config->GetPerkConfig(type) : nullptr;
        // A missing attachment record leaves `perk` null as well, so this one test also covers
        // `config`, which is used below.
        if (!visual || !perk)
            throw NotFoundError::For(type);
        // Levels are stored one below the number shown: at stored level 2 the label reads "LVL 3"
        // and the price is that of level 3.
        const PriceData next = config->GetPerkLevelConfig(type, level + 1).PriceData;
        Show(visual->Icon, visual->Name, visual->Description, level, level >= perk->GetMaxLevel(), next);
        // Show has just set the flag. At the maximum the button must be left alone, because its
        // Setup would make it visible again after Show hid it.
        if (!_isMaxLevel)
            _button->Setup(next, [this, type, next] { BuyAttachment(type, next); });
    } else if (machineType) {
        const MachineType type = *machineType;
        const int level = _user->GetUpgradeLevel(type);
        const MachineVisualConfig* visual = _upgradeSettings->GetMachineVisualConfig(type);
        const UpgradeMachineConfig* config = _upgradeSettings->GetUpgradeMachineConfig(type);
        if (!visual || !config)
            throw NotFoundError::For(type);
        // A machine's price comes straight from its own record, with no perk in between.
        const PriceData next = config->GetPerkLevelConfig(level + 1).PriceData;
        Show(visual->Icon, visual->Name, visual->Description, level, level >= config->GetMaxLevel(), next);
        if (!_isMaxLevel)
            _button->Setup(next, [this, type, next] { BuyMachine(type, next); });
    }
}

void UIUpgradeItem::Show(const std::string& icon, const std::string& name, const std::string& description,
                         int level, bool isMaxLevel, const PriceData&) {
    _isMaxLevel = isMaxLevel;
    _iconName = icon;
    if (engine::UiImage* image = _image.Get())
        HarvestIcon::ShowDrawing(*image, icon);
    if (engine::Text* label = _nameLabel.Get())
        label->SetText(name);
    if (engine::Text* label = _descriptionLabel.Get())
        label->SetText(description);
    if (engine::Text* label = _lvlLabel.Get()) {
        std::string text = LvlFormat;
        // Replaces the three characters of "{0}". LvlFormat has to keep that mark: without it find
        // returns npos and replace throws std::out_of_range.
        text.replace(text.find("{0}"), 3, std::to_string(level + 1));
        label->SetText(isMaxLevel ? MaxText : text);
    }
    // Switched both ways, so an item reused for an upgrade below its maximum loses the
    // maximum-level look.
    for (const auto& group : _maxLevelGroups)
        if (engine::SceneObject* object = group.Get())
            object->SetActive(isMaxLevel);
    // Only hides; below the maximum it is the button's own Setup that shows it.
    if (isMaxLevel)
        if (UIUniversalButton* button = _button.Get())
            button->Hide();
}

void UIUpgradeItem::Hide() {
    Object().SetActive(false);
}

// The hide of a playing effect stops with the item; the effect goes with it, or it would never play again.
void UIUpgradeItem::OnDisable() {
    _fxHide.Stop();
    if (engine::SceneObject* fx = _upgradeFx.Get())
        fx->SetActive(false);
}

void UIUpgradeItem::BuyAttachment(AttachmentUpgradeType type, PriceData price) {
    // The action captures the user pointer and the type, not the item, so it can still run after
    // the item has been refilled for something else.
    Buy(price, true, [user = _user, type] { user->Upgrade(type); });
}

void UIUpgradeItem::BuyMachine(MachineType type, PriceData price) {
    // Machines pass false: a money purchase here raises the level without the effect.
    Buy(price, false, [user = _user, type] { user->Upgrade(type); });
}

void UIUpgradeItem::Buy(const PriceData& price, bool isEffectNeeded, std::function<void()> upgrade) {
    const int amount = price.IntegerCount();
    // Tested at the click, since the balance may have changed after the button was set up.
    if (!_user || !_user->CanPurchase(price.Type(), amount))
        return;
    switch (price.Type()) {
    case CurrencyType::Money:
        if (isEffectNeeded)
            PlayUpgradeFx();
        // Level before spending: the spend is what makes the open popup refresh, and that refresh
        // must read the raised level.
        upgrade();
        _user->SpendCurrency(CurrencyType::Money, amount);
        break;
    case CurrencyType::Free:
        upgrade();
        // Takes nothing, but still sends the popup its refresh.
        _user->SpendCurrency(CurrencyType::Money, 0);
        break;
    case CurrencyType::Ads:
        // The wallet keeps no balance of advertisements: the level is the reward of a watched ad, and a
        // failed one grants nothing. The zero spend tells the open popup to refresh.
        if (!_advertisingService)
            return;
        // The level is raised in the callback, not here. The callback holds copies of the user
        // pointer and the action, so it does not reach back into this item when the ad ends.
        _advertisingService->ShowRewarded(std::string(AdvertisingPlacement::UpgradePlantingFieldFreeMoney),
                                          [user = _user, upgrade](bool isRewarded) {
                                              if (!isRewarded)
                                                  return;
                                              upgrade();
                                              user->SpendCurrency(CurrencyType::Money, 0);
                                          });
        break;
    default:
        return; // a locked or gem price has nothing the wallet can take
    }
    if (_audioManager)
        _audioManager->Play2DSound(SoundType::Upgrade);
}

// The longest of the particles and the tweens: particles of 1.2 s with tweens of 0.5 s and 2 s
// give 2 s. An effect with neither gives 0.
float UIUpgradeItem::FxLifetime() const {
    const engine::SceneObject* fx = _upgradeFx.Get();
    if (!fx)
        return 0;
    float lifetime = 0;
    if (!fx->GetComponentsInChildren<engine::ParticleSystem>(true).empty())
        lifetime = ParticleUtility::CalculateMaxLifetime(*fx);
    for (const BaseTweenController* tween : fx->GetComponentsInChildren<BaseTweenController>(true))
        lifetime = std::max(lifetime, tween->Duration());
    return lifetime;
}

void UIUpgradeItem::PlayUpgradeFx() {
    engine::SceneObject* fx = _upgradeFx.Get();
    // An active effect is still playing; a second purchase in that time lets it finish instead of
    // restarting it.
    if (!fx || fx->ActiveSelf())
        return;
    fx->SetActive(true);
    for (BaseTweenController* tween : fx->GetComponentsInChildren<BaseTweenController>(true))
        tween->Play();
    const float lifetime = FxLifetime();
    // Kept in a field so that OnDisable can stop the wait.
    _fxHide =
        engine::StartRoutine(*this, [this, lifetime](engine::CancellationToken token) -> engine::Task<> {
            co_await engine::Delay(lifetime, token);
            // Looked up again after the wait, because the effect object may have gone in the
            // meantime.
            if (engine::SceneObject* shown = _upgradeFx.Get())
                shown->SetActive(false);
        });
}

} // namespace furrow
