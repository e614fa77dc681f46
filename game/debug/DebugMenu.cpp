/*
 * Owns the CustomDebugMenu and ties it to the panel, the hot keys and the game's clock. Construct
 * must come before Initialize, which creates what Tick and Dispose work with.
 */
#include "game/debug/DebugMenu.h"

#include "engine/debugui/DebugPanel.h"
#include "engine/di/Container.h"
#include "engine/loop/FrameLoop.h"
#include "game/services/IAdvertisingService.h"

namespace furrow {

void DebugMenu::Construct(engine::Container& container, IAdvertisingService& advertisingService,
                          engine::DebugPanel& panel, engine::FrameLoop& loop, engine::Input* input) {
    _diContainer = &container;
    _advertisingService = &advertisingService;
    _panel = &panel;
    _loop = &loop;
    _input = input;
}

void DebugMenu::Initialize() {
    _customDebugMenu = std::make_unique<CustomDebugMenu>();
    _diContainer->BindInstance(*_customDebugMenu);
    // Injection has to come before the Options call below, which already dereferences the injected
    // irrigation settings.
    _diContainer->Inject(*_customDebugMenu);
    _panel->AddOptions(_customDebugMenu->Options());
    _visibility =
        _panel->VisibilityChanged().Subscribe([this](bool isVisible) { OnPanelVisibility(isVisible); });
    CustomDebugMenu& menu = *_customDebugMenu;
    // The actions hold a reference to the menu, which stays owned by this object, even through
    // Dispose.
    _helper.emplace(
        std::map<engine::Key, HotKeyHelper::Action>{{engine::Key::Z, [&menu] { menu.CompleteLevel(); }},
                                                    {engine::Key::X, [&menu] { menu.ReloadLevel(); }},
                                                    {engine::Key::C, [&menu] { menu.PrevLevel(); }}},
        _input);
}

void DebugMenu::Tick() {
    if (_helper)
        _helper->Tick();
}

void DebugMenu::Dispose() {
    // The subscription goes first, so taking the options off the panel can no longer reach
    // OnPanelVisibility.
    _visibility = {};
    if (_customDebugMenu)
        _panel->RemoveOptions(*_customDebugMenu->Options());
    // A game shut down with the panel open must not leave the loop frozen.
    if (_panel->IsVisible())
        _loop->GetTime().timeScale = 1;
}

void DebugMenu::OnPanelVisibility(bool isVisible) {
    // Closing sets the scale to 1, not to whatever it was before the panel opened.
    _loop->GetTime().timeScale = isVisible ? 0.0f : 1.0f;
    if (isVisible)
        _advertisingService->HideBanner();
    else
        _advertisingService->ShowBanner();
}

} // namespace furrow
