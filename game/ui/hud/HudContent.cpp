/*
 * Tells the component registry which HUD types content may name, and links the visible joystick to
 * the windows. RegisterHudContent is a flat list of registrations followed by one hook: the
 * joystick gets a function through which it can subscribe to windows being shown. Each showing
 * then reaches the stick as a bool saying whether that window is the game window.
 */
#include "game/ui/hud/HudContent.h"

#include "engine/content/ComponentRegistry.h"
#include "game/ui/Joystick.h"
#include "game/ui/JoystickController.h"
#include "game/ui/hud/ChangeCharacterButton.h"
#include "game/ui/hud/CurrencySettings.h"
#include "game/ui/hud/GameWindow.h"
#include "game/ui/hud/MainWindow.h"
#include "game/ui/hud/MerchantPopup.h"
#include "game/ui/hud/ResultWindow.h"
#include "game/ui/hud/UIBarnItem.h"
#include "game/ui/hud/UICurrencyBar.h"
#include "game/ui/hud/UICurrencyElement.h"
#include "game/ui/hud/UICurrencyItem.h"
#include "game/ui/hud/UIHarvestSellItem.h"
#include "game/ui/hud/UINewPlantingField.h"
#include "game/ui/hud/UIScreenAnnouncer.h"
#include "game/ui/hud/UIUniversalButton.h"
#include "game/ui/hud/UIUpgradeCategory.h"
#include "game/ui/hud/UIUpgradeCategoryButton.h"
#include "game/ui/hud/UIUpgradeItem.h"
#include "game/ui/hud/UIWorldConverterBar.h"
#include "game/ui/hud/UIWorldHarvestContainer.h"
#include "game/ui/hud/UIWorldMerchantBubble.h"
#include "game/ui/hud/UpgradePopup.h"
#include "game/ui/hud/WorldRaycaster.h"
// Complete types of every injected service: registration instantiates the injection of each component.
#include "game/fields/HarvestSettings.h"
#include "game/frame/GlobalData.h"
#include "game/frame/ILevelData.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/LevelSettings.h"
#include "game/machines/UpgradeSettings.h"
#include "game/profile/ITutorialData.h"
#include "game/profile/IUser.h"
#include "game/services/IAdvertisingService.h"
#include "game/services/IHapticService.h"
#include "game/support/AudioManager.h"
#include "game/support/RandomValueGenerator.h"
#include "game/ui/AnnouncerController.h"
#include "game/ui/UIFader.h"
#include "game/ui/UISystem.h"

namespace furrow {

// A new HUD component needs its line here before content that names it is loaded, and its header
// above.
void RegisterHudContent(engine::ComponentRegistry& registry) {
    registry.Register<JoystickController>();
    registry.Register<MainWindow>();
    registry.Register<GameWindow>();
    registry.Register<UIScreenAnnouncer>();
    registry.Register<UINewPlantingField>();
    registry.Register<UIHarvestItem>();
    registry.Register<UIHarvestContainer>();
    registry.Register<UICurrencyCoinItem>();
    registry.Register<UICurrencyBar>();
    registry.Register<ChangeCharacterButton>();
    registry.Register<MerchantPopup>();
    registry.Register<ResultWindow>();
    // FailWindow and the two settings types have no header of their own name above; they come in
    // through the other includes.
    registry.Register<FailWindow>();
    registry.Register<SettingsPopup>();
    registry.Register<SettingsButton>();
    registry.Register<UIHarvestSellItem>();
    registry.Register<UIBarnItem>();
    registry.Register<UIWorldHarvestContainer>();
    registry.Register<UIWorldMerchantBubble>();
    registry.Register<UIConverterHarvestItem>();
    registry.Register<UIConverterBar>();
    registry.Register<UIWorldConverterBar>();
    registry.Register<WorldRaycaster>();
    // CurrencySettings is no engine component but plain data, so it goes through RegisterSettings
    // and not Register.
    registry.RegisterSettings<CurrencySettings>();
    registry.Register<UICurrencyElement>();
    registry.Register<UIUniversalButton>();
    registry.Register<UIUpgradeItem>();
    registry.Register<UIUpgradeCategory>();
    registry.Register<UIUpgradeCategoryButton>();
    registry.Register<UpgradePopup>();
    // The visible stick lives below the hud and cannot name the game window; it hears of it from here.
    UIJoystick::SetWindowShownSubscriber([](std::function<void(bool)> handler) {
        // The handler moves into the inner lambda, so it lives with the subscription and not just
        // for this call. The subscription is returned, which leaves its lifetime to the caller.
        return Window::Shown().Subscribe([handler = std::move(handler)](Window& window) {
            // A pointer dynamic_cast gives null for a window of another type, so showing
            // MainWindow, for example, reports false.
            handler(dynamic_cast<GameWindow*>(&window) != nullptr);
        });
    });
}

} // namespace furrow
