/*
 * Shows one instruction at a time and keeps two visibility states apart: this object is active
 * while an instruction is up, and the button's object is active while no popup covers it. Show
 * sets both and starts a cancellable task that plays the disappearance and may deactivate the
 * object. Window events maintain the list of open popups, and closing the last one calls Show
 * again with the same text and hide choice.
 */
#include "game/ui/UITutorialMessage.h"

#include "engine/content/ContentFields.h"
#include "engine/core/SceneObject.h"
#include "engine/task/TaskScheduler.h"
#include "game/support/AsyncTokenUtil.h"
#include "game/ui/Window.h"

#include <algorithm>

namespace furrow {

void UITutorialMessage::Describe(engine::ContentFields<UITutorialMessage>& fields) {
    fields.Field("_button", &UITutorialMessage::_button);
    fields.Field("_messageLabel", &UITutorialMessage::_messageLabel);
    fields.Field("_appearController", &UITutorialMessage::_appearController);
    fields.Field("_disappearController", &UITutorialMessage::_disappearController);
    fields.Field("_showTime", &UITutorialMessage::_showTime);
}

void UITutorialMessage::Awake() {
    ServiceBehaviour::Awake();
    // A tap repeats the current instruction from the start, with a new show time and the hide
    // choice it was given.
    if (engine::Button* button = _button.Get())
        _tap = button->OnClick().Subscribe([this] {
            const engine::Text* label = _messageLabel.Get();
            Show(label ? label->GetText() : std::string(), _isHideNeeded);
        });
    // Subscribed in Awake rather than on enabling, so popups are tracked while the message itself
    // is inactive.
    _windowShown = Window::Shown().Subscribe([this](Window& window) { OnWindowShown(window); });
    _windowHidden = Window::Hidden().Subscribe([this](Window& window) { OnWindowHidden(window); });
}

bool UITutorialMessage::IsCoveredByPopup() const {
    return std::any_of(_popups.begin(), _popups.end(), [](const engine::Handle<Window>& popup) {
        const Window* window = popup.Get();
        // A popup still listed but already inactive does not count as cover.
        return window && window->Object().ActiveInHierarchy();
    });
}

void UITutorialMessage::OnWindowShown(Window& window) {
    if (!window.IsPopup())
        return;
    _popups.push_back(WeakRef(&window));
    RefreshCover();
}

void UITutorialMessage::OnWindowHidden(Window& window) {
    const engine::Button* button = _button.Get();
    // Read before RefreshCover changes the button's state, otherwise the return from cover could
    // not be detected. Without a button this is false and nothing is shown again.
    const bool wasCovered = button && !button->Object().ActiveSelf(); // the window is inactive by now
    // Removes every entry for this window, in case it was shown more than once, along with handles
    // whose window is gone.
    std::erase_if(
        _popups, [&](const engine::Handle<Window>& popup) { return !popup.Get() || popup.Get() == &window; });
    RefreshCover();
    // Back from under the popups, the instruction shows again as when it was given.
    if (wasCovered && !IsCoveredByPopup() && Object().ActiveSelf())
        Show(Text(), _isHideNeeded);
}

void UITutorialMessage::RefreshCover() {
    if (engine::Button* button = _button.Get())
        button->Object().SetActive(!IsCoveredByPopup());
}

void UITutorialMessage::Init() {
    ServiceBehaviour::Init();
    // Showing activates this object; that must not hide it again.
    if (_initialized)
        return;
    _initialized = true;
    Object().SetActive(false);
}

void UITutorialMessage::Show(std::string text, bool isHideNeeded) {
    if (engine::Text* label = _messageLabel.Get())
        label->SetText(std::move(text));
    _isHideNeeded = isHideNeeded;
    Object().SetActive(true);
    RefreshCover();
    if (BaseTweenController* appear = _appearController.Get())
        appear->Play();
    // The previous wait is cancelled here, so an older instruction's timer cannot hide this one.
    // The linked token also ends the wait with this object's lifetime.
    engine::CancellationToken token =
        engine::LinkTokens(AsyncTokenUtil::RefreshToken(_token), LifetimeToken());
    HideAfterShowTime(token).Forget();
}

// With a show time of 3 s and a disappearance of 0.5 s, the object is deactivated after 3.5 s.
// When no hide is needed the disappearance still plays, but the object stays active. Without a
// disappear controller the second wait is skipped.
engine::Task<> UITutorialMessage::HideAfterShowTime(engine::CancellationToken token) {
    co_await engine::Delay(_showTime, token);
    if (BaseTweenController* disappear = _disappearController.Get()) {
        disappear->Play();
        co_await engine::Delay(disappear->Duration(), token);
    }
    if (_isHideNeeded)
        Object().SetActive(false);
}

void UITutorialMessage::Hide() {
    AsyncTokenUtil::CancelToken(_token);
    Object().SetActive(false);
}

} // namespace furrow
