// game/ui/UISystem: the window stack of the whole interface. Every window sits once under one authored
// container; a full window replaces everything open, a popup opens over what is open and returns to it.
// Requests carry named data that every window can read back. The system survives level loads.
// Main thread. ShowWindow and ReturnToPreviousWindow return at once; the switching runs as tasks
// continued by the frame loop (a hide animation is waited out in scaled time).
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Inject.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/task/Task.h"
#include "game/frame/NotFoundError.h"
#include "game/frame/WindowData.h"
#include "game/ui/Window.h"

#include <functional>
#include <vector>

namespace furrow {

class UISystem : public engine::Component {
public:
    UISystem() = default;

    // Requests the window of type T, merging `data` into the shared data first. Requesting the current
    // window only merges the data. Throws NotFoundError when no T sits under the container.
    template <class T>
    void ShowWindow(const WindowData& data = {});
    // Closes the front-most window (always animated); with nothing left open, opens the default window.
    void ReturnToPreviousWindow();
    // Every window visible (opacity 1) or invisible (0); nothing opens, closes or stops.
    void ToggleUI(bool isActive);

    // The camera that renders the interface (screen points of the joystick go through it).
    engine::Camera* Camera() const { return _camera.Get(); }
    // Shared by every window; keys are never removed.
    const WindowData& Data() const { return _data; }
    WindowData& Data() { return _data; }

    // The window ReturnToPreviousWindow opens when nothing is left open (the game window).
    template <class T>
    void SetDefaultWindow() {
        _showDefaultWindow = [this] { ShowWindow<T>(); };
    }

    // ---- what the stack holds, for observers and tests
    Window* Current() const { return _current.Get(); }
    std::vector<Window*> OpenWindows() const; // bottom first
    const std::vector<engine::Handle<Window>>& Windows() const { return _windows; }

    // Authored.
    void SetWindowsContainer(engine::SceneObject* container) {
        _windowsContainer = container ? container->Weak() : engine::Handle<engine::SceneObject>();
    }
    void SetCamera(engine::Camera* camera) { _camera = WeakRef(camera); }

    static void Describe(engine::ContentFields<UISystem>& fields);

    // True from the moment the open loop takes a window until that window is shown.
    bool _isSwitchingWindow = false;

protected:
    // Finds and preloads every window, then keeps the interface across level loads.
    void Awake() override;

private:
    template <class T>
    T* GetWindow() const;
    void Request(Window& window, const WindowData& data);
    void SetData(const WindowData& data);
    engine::Task<> OpenWindow();
    engine::Task<> ReturnToPreviousWindowAsync();
    void ShowOne(Window& window);
    // True when fewer than two windows are open: the hides that leave the last ones animate.
    bool IsManyWindowOpened() const { return _stack.size() < 2; }

    std::vector<engine::Handle<Window>> _stack;       // top at the back
    std::vector<engine::Handle<Window>> _stackToShow; // the last requested at the back
    WindowData _data;
    engine::Handle<engine::SceneObject> _windowsContainer;
    engine::Handle<engine::Camera> _camera;
    engine::Handle<Window> _current;
    std::vector<engine::Handle<Window>> _windows;
    std::function<void()> _showDefaultWindow;
};

template <class T>
T* UISystem::GetWindow() const {
    for (const auto& handle : _windows)
        if (T* window = dynamic_cast<T*>(handle.Get()))
            return window;
    return nullptr;
}

template <class T>
void UISystem::ShowWindow(const WindowData& data) {
    static_assert(std::is_base_of_v<Window, T>, "ShowWindow opens windows");
    T* window = GetWindow<T>();
    // Let through, a missing window would leave the switch flag set and every later request stuck.
    if (!window)
        throw NotFoundError("Window", engine::DemangledName(typeid(T)));
    Request(*window, data);
}

} // namespace furrow
