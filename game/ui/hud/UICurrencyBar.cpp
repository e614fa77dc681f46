/*
 * Keeps the bar's amounts and crop counters current by subscribing to their sources while enabled.
 * A change of player replaces the backpack subscription, held in a container of its own so that it
 * can be dropped without ending the subscription to the player. Wallet and player changes refresh
 * everything, backpack changes only the crop counters, and a shown window only the currency items.
 */
#include "game/ui/hud/UICurrencyBar.h"

#include "game/frame/GlobalData.h"
#include "game/machines/PlayerController.h"
#include "game/profile/IUser.h"
#include "game/ui/Window.h"

#include <utility>

namespace furrow {

void UICurrencyBar::Construct(IUser& user, GlobalData& globalData) {
    _user = &user;
    _globalData = &globalData;
    _globalData->SetUICurrencyBar(WeakRef(this));
}

void UICurrencyBar::Awake() {
    if (UIHarvestContainer* container = _harvestContainer.Get())
        container->Preload();
}

void UICurrencyBar::Start() {
    Refresh();
}

void UICurrencyBar::OnEnable() {
    if (_globalData)
        _container.Subscribe(
            _globalData->PlayerController(),
            [this](const engine::Handle<PlayerController>& player) { OnPlayerChanged(player); });
    if (_user)
        _currencyChanged = _user->CurrencyChanged().Subscribe([this](CurrencyType, int) { Refresh(); });
    // A window may have hidden an amount; showing any window shows them again, refreshed.
    _windowShown = Window::Shown().Subscribe([this](Window&) { RefreshItems(); });
}

void UICurrencyBar::OnDisable() {
    _container.FreeAllSubscribers();
    _backpackContainer.FreeAllSubscribers();
    _currencyChanged.Dispose();
    _windowShown.Dispose();
}

void UICurrencyBar::Visualise(HarvestType type, engine::Vec3 position, std::function<void()> callback) {
    // The callback is moved only when there is a container to take it, so the other branch still
    // holds it and can call it.
    if (UIHarvestContainer* container = _harvestContainer.Get())
        container->Visualise(type, position, std::move(callback));
    else if (callback)
        callback();
}

void UICurrencyBar::RefreshItems() {
    for (const auto& item : _currencyItems)
        if (UICurrencyItem* shown = item.Get())
            shown->Refresh();
}

void UICurrencyBar::Refresh() {
    RefreshItems();
    if (UIHarvestContainer* container = _harvestContainer.Get())
        container->Refresh();
}

void UICurrencyBar::OnPlayerChanged(const engine::Handle<PlayerController>& player) {
    // Dropped before the null check, so a missing player or backpack also ends the updates from
    // the previous one.
    _backpackContainer.FreeAllSubscribers();
    IHarvestBackpack* backpack = player ? player->HarvestBackpack() : nullptr;
    if (!backpack)
        return;
    _backpackContainer.Subscribe(backpack->CollectedHarvests().ObserveCountChanged(), [this](int) {
        if (UIHarvestContainer* container = _harvestContainer.Get())
            container->Refresh();
    });
    // The new backpack may hold other amounts than the old one, so everything is redrawn without
    // waiting for its next change.
    Refresh();
}

} // namespace furrow
