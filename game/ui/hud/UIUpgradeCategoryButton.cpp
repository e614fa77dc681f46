/*
 * Drives one tab: Refresh records which category the popup shows, swaps the two looks and works
 * out the notification mark from the user's levels and means. A click does not select the tab by
 * itself; it raises the event, and the look changes when Refresh is next called. The mark is
 * computed only in Refresh, so it is as current as the last call.
 */
#include "game/ui/hud/UIUpgradeCategoryButton.h"

#include "game/machines/UpgradeSettings.h"
#include "game/profile/IUser.h"
#include "game/services/IHapticService.h"

#include <stdexcept>

namespace furrow {

namespace {
void ShowTabGroup(const engine::Handle<engine::SceneObject>& object, bool isActive) {
    if (engine::SceneObject* target = object.Get())
        target->SetActive(isActive);
}

bool CanPay(const IUser& user, const PriceData& price) {
    return user.CanPurchase(price.Type(), price.IntegerCount());
}
} // namespace

void UIUpgradeCategoryButton::Awake() {
    // The handler captures `this`, so the subscription is kept and disposed in OnDestroy.
    if (engine::Button* button = _button.Get())
        _buttonClicked = button->OnClick().Subscribe([this] { OnClick(); });
}

void UIUpgradeCategoryButton::Refresh(UpgradeType selected) {
    _selectedCategory = selected;
    ShowTabGroup(_defaultGroup, selected != _type);
    ShowTabGroup(_selectedGroup, selected == _type);
    // Cleared before the switch, so a category that throws leaves no mark from an earlier refresh.
    ShowTabGroup(_nofitication, false);
    bool canBuy = false;
    switch (_type) {
    case UpgradeType::Machine:
        canBuy = CanBuyAnyMachine();
        break;
    case UpgradeType::Attachment:
        canBuy = CanBuyAnyAttachment();
        break;
    default:
        throw std::out_of_range("type");
    }
    ShowTabGroup(_nofitication, canBuy);
}

bool UIUpgradeCategoryButton::CanBuyAnyMachine() const {
    if (!_user || !_upgradeSettings)
        return false;
    for (const UpgradeMachineConfig& config : _upgradeSettings->UpgradeMachineConfigs()) {
        const int level = _user->GetUpgradeLevel(config.Type);
        // Only the next level counts: at level 2 of 3 the price of level 3 is tested, and at level
        // 3 the machine is passed over before any price is looked up.
        if (level < config.GetMaxLevel() && CanPay(*_user, config.GetPerkLevelConfig(level + 1).PriceData))
            return true;
    }
    return false;
}

bool UIUpgradeCategoryButton::CanBuyAnyAttachment() const {
    if (!_user || !_upgradeSettings)
        return false;
    // Levels belong to perks, not attachments, so one affordable perk of one attachment is enough
    // for the mark.
    for (const UpgradeMachineAttachmentConfig& config : _upgradeSettings->UpgradeMachineAttachmentConfigs())
        for (const MachineAttachmentPerkConfig& perk : config.PerkConfigs()) {
            const int level = _user->GetUpgradeLevel(perk.Type);
            if (level < perk.GetMaxLevel() &&
                CanPay(*_user, config.GetPerkLevelConfig(perk.Type, level + 1).PriceData))
                return true;
        }
    return false;
}

bool UIUpgradeCategoryButton::IsSelected() const {
    return _selectedCategory == _type;
}

// Reads the mark object's own active flag; a tab without a mark reports false.
bool UIUpgradeCategoryButton::IsNotificationShown() const {
    const engine::SceneObject* mark = _nofitication.Get();
    return mark && mark->ActiveSelf();
}

void UIUpgradeCategoryButton::OnClick() {
    // A click on the tab already shown raises no event and gives no buzz.
    if (_selectedCategory == _type)
        return;
    _clicked.Invoke(_type);
    if (_hapticService)
        _hapticService->PlayConstant(0.01f, 0, 0.02f);
}

} // namespace furrow
