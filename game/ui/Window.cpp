/*
 * Gives every window its show and hide sequence and its link to the shared data. Show activates
 * the object before raising the Shown event, and Hide raises Hidden only after OnHide has
 * deactivated it, so listeners see the final active state. Being active also bounds the currency
 * subscription, which OnEnable makes and OnDisable drops. The back button goes through the
 * UISystem, which keeps the stack in step.
 */
#include "game/ui/Window.h"

#include "engine/base/Log.h"
#include "engine/content/ContentFields.h"
#include "engine/core/SceneObject.h"
#include "engine/task/TaskScheduler.h"
#include "game/profile/IUser.h"
#include "game/ui/UISystem.h"

namespace furrow {

namespace {

// A function-local static is built on first use, so subscribing does not depend on the
// initialization order of other source files.
engine::Event<Window&>& ShownEvent() {
    static engine::Event<Window&> event;
    return event;
}

engine::Event<Window&>& HiddenEvent() {
    static engine::Event<Window&> event;
    return event;
}

} // namespace

const engine::EventStream<Window&>& Window::Shown() {
    return ShownEvent();
}

const engine::EventStream<Window&>& Window::Hidden() {
    return HiddenEvent();
}

void Window::Describe(engine::ContentFields<Window>& fields) {
    fields.Field("_backButton", &Window::_backButton);
    fields.Field("_onShowAnimation", &Window::_onShowAnimation);
    fields.Field("_onHideAnimation", &Window::_onHideAnimation);
}

void Window::Construct(IUser& user, UISystem& uiSystem) {
    _user = &user;
    _uiSystem = &uiSystem;
}

void Window::Awake() {
    if (engine::Button* back = _backButton.Get())
        _backClicked = back->OnClick().Subscribe([this] { OnBackButtonClicked(); });
}

void Window::OnEnable() {
    // Hidden windows are inactive, so only open ones refresh.
    if (_user)
        _currencyChanged = _user->CurrencyChanged().Subscribe([this](CurrencyType, int) { Refresh(); });
}

void Window::OnDisable() {
    _currencyChanged.Dispose();
    // Derived windows can put subscriptions in _container to have them end whenever the window is
    // deactivated.
    _container.FreeAllSubscribers();
}

void Window::Preload() {
    Object().SetActive(false);
}

float Window::HideTime() const {
    const SelfTweenController* hide = _onHideAnimation.Get();
    return hide ? hide->Duration() : 0.0f;
}

void Window::Show() {
    engine::LogInfo("window shown: " + Object().Name());
    OnShow();
    ShownEvent().Invoke(*this);
    // Nothing here waits for the show animation: AfterShown and Refresh run while it may still be
    // playing.
    AfterShown();
    Refresh();
}

void Window::OnShow() {
    Object().SetActive(true);
    if (SelfTweenController* show = _onShowAnimation.Get())
        show->Play();
}

engine::Task<> Window::Hide(bool isAnimationNeeded) {
    // If the wait inside OnHide is cancelled, Hidden is not raised.
    co_await OnHide(isAnimationNeeded);
    HiddenEvent().Invoke(*this);
}

engine::Task<> Window::OnHide(bool isAnimationNeeded) {
    SelfTweenController* hide = _onHideAnimation.Get();
    if (isAnimationNeeded && hide) {
        hide->Play();
        // Cancelled with the window, so a destroyed window never resumes here.
        co_await engine::Delay(hide->Duration(), LifetimeToken());
    }
    Object().SetActive(false);
}

void Window::OnBackButtonClicked() {
    if (_uiSystem)
        _uiSystem->ReturnToPreviousWindow();
}

const WindowData& Window::SharedData() const {
    // Without a UISystem reads see an empty map, so GetDataValue returns its default.
    static const WindowData none;
    return _uiSystem ? _uiSystem->Data() : none;
}

WindowData& Window::SharedData() {
    // Writes throw instead of using a fallback, because the value would reach no other window.
    if (!_uiSystem)
        throw std::logic_error("Window " + Object().Path() + " has no UISystem to keep its data");
    return _uiSystem->Data();
}

} // namespace furrow
