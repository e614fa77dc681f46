// game/ui/Window: the base of every full window and popup. A window is hidden (its object inactive)
// until the UISystem shows it, refreshes while shown whenever a currency changes, and plays its authored
// show and hide animations. Shown and Hidden are raised for every window, so other screens can follow
// them. Main thread; Hide is a task continued by the frame loop.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/reactive/Event.h"
#include "engine/reactive/Subscription.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/frame/WindowData.h"
#include "game/support/SubscribersContainer.h"
#include "game/ui/SelfTweenController.h"

#include <any>
#include <string>

namespace furrow {

class IUser;
class UISystem;

class Window : public engine::Component {
public:
    ~Window() override = default;

    // Raised each time any window has been shown / has finished hiding. The streams live for the process.
    static const engine::EventStream<Window&>& Shown();
    static const engine::EventStream<Window&>& Hidden();

    virtual bool IsPopup() const = 0;

    void Construct(IUser& user, UISystem& uiSystem);

    // Shows the window now: OnShow, Shown, AfterShown, Refresh. Only the UISystem's open loop calls it.
    void Show();
    // Completes when the window is hidden (after its hide animation when `isAnimationNeeded`).
    engine::Task<> Hide(bool isAnimationNeeded);
    // Called once for every window when the UISystem is created; the base hides the window.
    virtual void Preload();
    // The hide animation's duration, 0 without one.
    float HideTime() const;

    void SetBackButton(engine::Button* button) { _backButton = WeakRef(button); }
    void SetAnimations(SelfTweenController* onShow, SelfTweenController* onHide) {
        _onShowAnimation = WeakRef(onShow);
        _onHideAnimation = WeakRef(onHide);
    }

    static void Describe(engine::ContentFields<Window>& fields);

protected:
    Window() = default;

    // Derived windows extend these three and call the base.
    void OnEnable() override;
    void OnDisable() override;
    void Awake() override;

    // Activates the window and plays the show animation.
    virtual void OnShow();
    virtual void AfterShown() {}
    virtual void Refresh() {}
    // Plays the hide animation and waits it out when asked, then deactivates the window.
    virtual engine::Task<> OnHide(bool isAnimationNeeded);
    // The back button's click: the base returns to the previous window.
    virtual void OnBackButtonClicked();

    // The shared value under `itemKey`, or `defaultValue` when there is none or it is not a T.
    // `forcedData` is accepted and not consulted.
    template <class T>
    T GetDataValue(const std::string& itemKey, T defaultValue, const WindowData* forcedData = nullptr) const;
    template <class T>
    void SetDataValue(const std::string& itemKey, T value);

    SubscribersContainer _container;
    IUser* _user = nullptr;
    UISystem* _uiSystem = nullptr;

private:
    const WindowData& SharedData() const;
    WindowData& SharedData();

    engine::Handle<engine::Button> _backButton;
    engine::Handle<SelfTweenController> _onShowAnimation;
    engine::Handle<SelfTweenController> _onHideAnimation;
    engine::Subscription _currencyChanged;
    engine::Subscription _backClicked;
};

template <class T>
T Window::GetDataValue(const std::string& itemKey, T defaultValue, const WindowData*) const {
    const WindowData& data = SharedData();
    auto it = data.find(itemKey);
    if (it == data.end())
        return defaultValue;
    if (const T* value = std::any_cast<T>(&it->second))
        return *value;
    return defaultValue;
}

template <class T>
void Window::SetDataValue(const std::string& itemKey, T value) {
    SharedData()[itemKey] = std::move(value);
}

} // namespace furrow
