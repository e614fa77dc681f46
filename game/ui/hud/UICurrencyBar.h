// game/ui/hud/UICurrencyBar: the strip that stays on screen over every window and shows what the player
// owns: the money (UICurrencyItem) and the crop counters (UIHarvestContainer), refreshed on every change
// of the player's store and of the wallet, and whenever a window is shown. Lives in the shared interface
// scene and registers itself in GlobalData, where crop fruit find the counters they fly to. Main thread.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/reactive/Subscription.h"
#include "game/fields/IHarvestIconTarget.h"
#include "game/frame/GlobalData.h"
#include "game/profile/IUser.h"
#include "game/support/SubscribersContainer.h"
#include "game/ui/hud/UICurrencyItem.h"
#include "game/ui/hud/UIHarvestContainer.h"

#include <vector>

namespace furrow {

class PlayerController;

class UICurrencyBar : public engine::Component, public IHarvestIconTarget {
public:
    UICurrencyBar() = default;

    // Registers the bar in GlobalData.
    void Construct(IUser& user, GlobalData& globalData);

    void Refresh();

    const std::vector<engine::Handle<UICurrencyItem>>& CurrencyItems() const { return _currencyItems; }
    void SetCurrencyItems(std::vector<engine::Handle<UICurrencyItem>> items) {
        _currencyItems = std::move(items);
    }
    UIHarvestContainer* HarvestContainer() const { return _harvestContainer.Get(); }
    void SetHarvestContainer(UIHarvestContainer* container) { _harvestContainer = WeakRef(container); }
    // Through the harvest container; without one the callback runs at once.
    void Visualise(HarvestType type, engine::Vec3 position, std::function<void()> callback) override;

    static void Describe(engine::ContentFields<UICurrencyBar>& fields) {
        fields.Field("_currencyItems", &UICurrencyBar::_currencyItems);
        fields.Field("HarvestContainer", &UICurrencyBar::_harvestContainer);
    }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshItems();
    void OnPlayerChanged(const engine::Handle<PlayerController>& player);

    SubscribersContainer _container;
    SubscribersContainer _backpackContainer;
    std::vector<engine::Handle<UICurrencyItem>> _currencyItems;
    engine::Handle<UIHarvestContainer> _harvestContainer;
    IUser* _user = nullptr;
    GlobalData* _globalData = nullptr;
    engine::Subscription _currencyChanged;
    engine::Subscription _windowShown;
};

} // namespace furrow
