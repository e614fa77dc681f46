// game/ui/hud/UpgradePopup: where money becomes permanent upgrades — two tabs (attachments, machines),
// each with up to five panels of up to three upgrade items, a notification mark on a tab while something
// in it can be bought, and a button that plays a rewarded advertisement for an authored reward. The
// panels are made once when the window system preloads the popup and refilled at every refresh (on show
// and on every change of the wallet while open). Opened by the upgrade building. Main thread.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/frame/UpgradeType.h"
#include "game/profile/RewardItem.h"
#include "game/ui/Window.h"
#include "game/ui/hud/UIUpgradeCategory.h"
#include "game/ui/hud/UIUpgradeCategoryButton.h"

#include <vector>

namespace furrow {

class CurrencySettings;
class IAdvertisingService;
class RandomValueGenerator;

class UpgradePopup final : public Window {
public:
    static constexpr int MaxCategoryCount = 5;

    UpgradePopup() = default;

    bool IsPopup() const override { return true; }

    void Construct(IUser& user, UISystem& uiSystem, engine::Container& diContainer,
                   IAdvertisingService& advertisingService, CurrencySettings& currencySettings,
                   RandomValueGenerator& random) {
        Window::Construct(user, uiSystem);
        _diContainer = &diContainer;
        _advertisingService = &advertisingService;
        _currencySettings = &currencySettings;
        _random = &random;
    }

    // Hides the popup and makes its five panels.
    void Preload() override;

    UpgradeType CurrentType() const { return _currentType; }
    const std::vector<engine::Handle<UIUpgradeCategory>>& Categories() const { return _categories; }
    const std::vector<engine::Handle<UIUpgradeCategoryButton>>& CategoryButtons() const {
        return _categoryButtons;
    }
    engine::Button* AdsButton() const { return _adsButton.Get(); }
    engine::Text* AdsRewardLabel() const { return _adsRewardCurrencyLabel.Get(); }

    static void Describe(engine::ContentFields<UpgradePopup>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Awake() override;
    void OnShow() override;
    void Refresh() override;

private:
    void OnCategoryClicked(UpgradeType type);
    void WatchAd();

    std::vector<engine::Handle<UIUpgradeCategoryButton>> _categoryButtons;
    engine::TemplateRef _categoryTemplate;
    engine::Handle<engine::SceneObject> _categoryParent;
    engine::Handle<engine::Button> _adsButton;
    engine::Handle<engine::UiImage> _adsRewardCurrencyImage;
    engine::Handle<engine::Text> _adsRewardCurrencyLabel;
    RewardItem _rewardItem;
    UpgradeType _currentType = UpgradeType::Attachment;
    engine::Container* _diContainer = nullptr;
    std::vector<engine::Handle<UIUpgradeCategory>> _categories;
    IAdvertisingService* _advertisingService = nullptr;
    CurrencySettings* _currencySettings = nullptr;
    RandomValueGenerator* _random = nullptr;
    std::vector<engine::Subscription> _tabClicked;
    engine::Subscription _adsClicked;
};

} // namespace furrow
