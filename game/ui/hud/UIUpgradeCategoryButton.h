// game/ui/hud/UIUpgradeCategoryButton: one tab of the upgrade popup (attachments or machines) — its
// selected or unselected look, and a notification mark while something in its tab can be bought. A click
// on an unselected tab asks the popup to switch to it, with a short buzz. Main thread.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/reactive/Event.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Button.h"
#include "game/frame/AuthoredValues.h"
#include "game/frame/UpgradeType.h"

namespace furrow {

class IHapticService;
class IUser;
class UpgradeSettings;

class UIUpgradeCategoryButton : public engine::Component {
public:
    UIUpgradeCategoryButton() = default;

    void Construct(IUser& user, IHapticService& hapticService, UpgradeSettings& upgradeSettings) {
        _user = &user;
        _hapticService = &hapticService;
        _upgradeSettings = &upgradeSettings;
    }

    // Raised with the tab's category when an unselected tab is clicked.
    const engine::EventStream<UpgradeType>& Clicked() const { return _clicked; }

    // The popup shows `selected`: pick the look, and show the mark when anything in this tab can be
    // bought. Throws std::out_of_range ("type") for a tab of a category the popup does not have.
    void Refresh(UpgradeType selected);

    UpgradeType Type() const { return _type; }
    engine::Button* Button() const { return _button.Get(); }
    bool IsSelected() const;
    bool IsNotificationShown() const;

    static void Describe(engine::ContentFields<UIUpgradeCategoryButton>& fields) {
        fields.Field("_type", &UIUpgradeCategoryButton::_type).Required();
        fields.Field("_button", &UIUpgradeCategoryButton::_button).Required();
        fields.Field("_defaultGroup", &UIUpgradeCategoryButton::_defaultGroup);
        fields.Field("_selectedGroup", &UIUpgradeCategoryButton::_selectedGroup);
        fields.Field("_nofitication", &UIUpgradeCategoryButton::_nofitication);
    }

protected:
    void Awake() override;
    void OnDestroy() override { _buttonClicked.Dispose(); }

private:
    bool CanBuyAnyMachine() const;
    bool CanBuyAnyAttachment() const;
    void OnClick();

    engine::Event<UpgradeType> _clicked;
    UpgradeType _type = UpgradeType::Attachment;
    engine::Handle<engine::Button> _button;
    engine::Handle<engine::SceneObject> _defaultGroup;
    engine::Handle<engine::SceneObject> _selectedGroup;
    engine::Handle<engine::SceneObject> _nofitication;
    IUser* _user = nullptr;
    IHapticService* _hapticService = nullptr;
    UpgradeSettings* _upgradeSettings = nullptr;
    UpgradeType _selectedCategory = UpgradeType::Attachment;
    engine::Subscription _buttonClicked;
};

} // namespace furrow
