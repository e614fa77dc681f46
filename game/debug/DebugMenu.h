// The developer panel over the game: hands the panel the CustomDebugMenu options, maps Z, X and C to
// finishing, reloading and stepping back a level, and while the panel is open pauses the game (time
// scale 0) and hides the advertising banner.
// A project-container service: Initialize once, Tick every frame (before the scenes' update).
#pragma once

#include "engine/di/Lifecycle.h"
#include "engine/reactive/Subscription.h"
#include "game/debug/CustomDebugMenu.h"
#include "game/debug/HotKeyHelper.h"

#include <memory>
#include <optional>

namespace engine {
class Container;
class DebugPanel;
class FrameLoop;
class Input;
} // namespace engine

namespace furrow {

class IAdvertisingService;

class DebugMenu final : public engine::IInitializable, public engine::ITickable, public engine::IDisposable {
public:
    // `input` is the keyboard the hot keys read (none: no hot keys).
    void Construct(engine::Container& container, IAdvertisingService& advertisingService,
                   engine::DebugPanel& panel, engine::FrameLoop& loop, engine::Input* input);

    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    // Null before Initialize.
    CustomDebugMenu* Menu() const { return _customDebugMenu.get(); }

private:
    void OnPanelVisibility(bool isVisible);

    std::unique_ptr<CustomDebugMenu> _customDebugMenu;
    std::optional<HotKeyHelper> _helper;
    engine::Container* _diContainer = nullptr;
    IAdvertisingService* _advertisingService = nullptr;
    engine::DebugPanel* _panel = nullptr;
    engine::FrameLoop* _loop = nullptr;
    engine::Input* _input = nullptr;
    engine::Subscription _visibility;
};

} // namespace furrow
