/*
 * Keeps the open windows on a stack and switches between them. A request merges its data, queues
 * the window and starts OpenWindow unless a switch is already in progress. That loop puts a popup
 * on top of the stack, but for a full window it first unwinds the stack, awaiting each hide. Going
 * back pops the top and makes the window beneath current. Windows are held by weak handles, so
 * each use checks that the window still exists.
 */
#include "game/ui/UISystem.h"

#include "engine/content/ContentFields.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"

namespace furrow {

void UISystem::Describe(engine::ContentFields<UISystem>& fields) {
    fields.Field("_windowsContainer", &UISystem::_windowsContainer);
    fields.Field("_camera", &UISystem::_camera);
}

void UISystem::Awake() {
    _windows.clear();
    // All windows are collected before the first Preload, since preloading deactivates objects in
    // the hierarchy being searched.
    if (engine::SceneObject* container = _windowsContainer.Get())
        for (Window* window : container->GetComponentsInChildren<Window>(true))
            _windows.push_back(WeakRef(window));
    for (const auto& window : _windows)
        if (Window* w = window.Get())
            w->Preload();
    Scenes().DontDestroyOnLoad(Object());
}

std::vector<Window*> UISystem::OpenWindows() const {
    std::vector<Window*> open;
    for (const auto& window : _stack)
        if (Window* w = window.Get())
            open.push_back(w);
    return open;
}

void UISystem::SetData(const WindowData& data) {
    for (const auto& [key, value] : data)
        _data[key] = value;
}

void UISystem::Request(Window& window, const WindowData& data) {
    SetData(data);
    // The data is already merged here, but the current window is not shown or refreshed again for
    // it.
    if (&window == _current.Get())
        return;
    _stackToShow.push_back(WeakRef(&window));
    // A loop already running takes the request.
    if (!_isSwitchingWindow)
        OpenWindow().Forget();
}

void UISystem::ShowOne(Window& window) {
    // Cleared before Show, so a request made from inside the window's own show handlers sees no
    // switch in progress.
    _isSwitchingWindow = false;
    window.Show();
}

engine::Task<> UISystem::OpenWindow() {
    // The hides below are awaited; stop if the system itself is gone when one completes.
    const engine::Handle<UISystem> self = WeakRef(this);
    while (!_stackToShow.empty()) {
        // Taken from the back: with B and then C queued, C is handled first.
        engine::Handle<Window> next = _stackToShow.back();
        _stackToShow.pop_back();
        Window* window = next.Get();
        if (!window)
            continue;
        // Whatever is still queued stays queued until the next request.
        if (window == _current.Get())
            break;
        _isSwitchingWindow = true;
        // Set before any hide is awaited, so asking for the same window again during the switch
        // only merges data.
        _current = next;

        if (window->IsPopup()) {
            engine::SceneObject& object = window->Object();
            object.SetSiblingIndex(static_cast<int>(object.Parent() ? object.Parent()->ChildCount() : 0));
            _stack.push_back(next);
            ShowOne(*window);
            continue;
        }

        // Unwinds to the requested window or to an empty stack. With Game, P1 and P2 open and Game
        // requested, P2 is popped first and hides without animation (two left), then P1 hides
        // animated (one left), and Game is found, kept and shown again.
        bool alreadyOpen = false;
        while (!_stack.empty()) {
            if (_stack.back().Get() == window) {
                alreadyOpen = true;
                break;
            }
            engine::Handle<Window> top = _stack.back();
            _stack.pop_back();
            if (Window* closing = top.Get())
                co_await closing->Hide(IsManyWindowOpened());
            if (!self)
                co_return;
        }
        if (alreadyOpen) {
            ShowOne(*window);
            co_return;
        }
        _stack.push_back(next);
        ShowOne(*window);
    }
}

void UISystem::ReturnToPreviousWindow() {
    ReturnToPreviousWindowAsync().Forget();
}

engine::Task<> UISystem::ReturnToPreviousWindowAsync() {
    const engine::Handle<UISystem> self = WeakRef(this);
    if (!_stack.empty()) {
        engine::Handle<Window> top = _stack.back();
        _stack.pop_back();
        if (Window* closing = top.Get())
            co_await closing->Hide(true);
        if (!self)
            co_return;
    }
    // The stack is read again after the wait, as it may have changed. The window beneath was never
    // hidden, so it only becomes current and Show is not called on it.
    if (!_stack.empty())
        _current = _stack.back();
    else if (_showDefaultWindow)
        _showDefaultWindow();
}

void UISystem::ToggleUI(bool isActive) {
    for (const auto& handle : _windows) {
        Window* window = handle.Get();
        if (!window)
            continue;
        engine::CanvasGroup* group = window->Object().GetComponent<engine::CanvasGroup>();
        if (!group)
            group = &window->Object().AddComponent<engine::CanvasGroup>();
        group->SetAlpha(isActive ? 1.0f : 0.0f);
    }
}

} // namespace furrow
