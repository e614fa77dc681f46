// A zone the holder has to stay in, with the player's joystick released, for _activationDelay seconds
// before it acts: while the holder waits the world progress bar fills over the zone, touching the
// joystick empties it, and when it fills a light haptic plays and OnInteracted runs once per entry.
// Barn, merchant, converter, purchase and upgrade areas derive from it. Contacts arrive right after the
// physics step; the count advances on the physics step in scaled game time.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/reactive/Subscription.h"
#include "engine/task/Task.h"
#include "game/fields/areas/InteractableItem.h"
#include "game/frame/GlobalData.h"
#include "game/services/HapticPreset.h"
#include "game/services/IHapticService.h"
#include "game/support/AsyncExtensions.h"
#include "game/support/AsyncTokenUtil.h"
#include "game/ui/BaseTweenController.h"
#include "game/ui/JoystickController.h"
#include "game/ui/UIWorldProgressBar.h"

#include <memory>
#include <utility>

namespace furrow {

template <class T>
class ActivatableArea : public InteractableItem<T> {
public:
    void Construct(UIWorldProgressBar& worldProgressBar, GlobalData& globalData,
                   JoystickController& joystickController, IHapticService& hapticService) {
        _worldProgressBar = &worldProgressBar;
        _globalData = &globalData;
        _joystickController = &joystickController;
        _hapticService = &hapticService;
    }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // ---- authored
    float ActivationDelay() const { return _activationDelay; }
    void SetActivationDelay(float seconds) { _activationDelay = seconds; }
    bool IsHapticNeeded() const { return _isHapticNeeded; }
    void SetIsHapticNeeded(bool isNeeded) { _isHapticNeeded = isNeeded; }
    void SetProgressBarPoint(engine::SceneObject* point) {
        _progressBarPoint = point ? point->Weak() : nullptr;
    }
    void SetInteractController(BaseTweenController* controller) { _interactController = WeakRef(controller); }
    void SetExitController(BaseTweenController* controller) { _exitController = WeakRef(controller); }

    // The holder that entered last; empty after the player leaves.
    T* Holder() const { return _component.Get(); }
    // A count is running (or ran to its end without a newer one starting).
    bool HasActivation() const { return _token != nullptr; }

    // Subclasses with fields of their own start their Describe with fields.Inherit<ActivatableArea<T>>().
    static void Describe(engine::ContentFields<ActivatableArea>& fields) {
        fields.Field("_progressBarPoint", &ActivatableArea::_progressBarPoint);
        fields.Field("_interactController", &ActivatableArea::_interactController);
        fields.Field("_exitController", &ActivatableArea::_exitController);
        fields.Field("_activationDelay", &ActivatableArea::_activationDelay);
        fields.Field("_isHapticNeeded", &ActivatableArea::_isHapticNeeded);
    }

protected:
    ActivatableArea() = default;

    void OnEnable() override {}
    // Stops listening to the joystick; a running count goes on.
    void OnDisable() override { UnsubscribeJoystick(); }
    // Overrides call the base: a count must not outlive its area, nor leave its bar up (the bar and the
    // progress outlive the level that unloads the area).
    void OnDestroy() override {
        UnsubscribeJoystick();
        AsyncTokenUtil::CancelToken(_token);
        if (_isCounting && _globalData)
            _globalData->SetEnterNormalizedProgress(0);
        _isCounting = false;
    }
    // When any holder enters, before anything else.
    virtual void OnEntered() {}

    // Whether `holder` is the player's controller (as itself or through an interface it implements).
    bool IsPlayer(const engine::Component& holder) const;

    engine::Handle<engine::SceneObject> _progressBarPoint;
    engine::Handle<BaseTweenController> _interactController;
    engine::Handle<BaseTweenController> _exitController;
    float _activationDelay = 0;
    bool _isHapticNeeded = true;
    engine::Handle<T> _component;
    UIWorldProgressBar* _worldProgressBar = nullptr;
    GlobalData* _globalData = nullptr;
    JoystickController* _joystickController = nullptr;
    IHapticService* _hapticService = nullptr;
    std::unique_ptr<engine::CancellationSource> _token;

private:
    void TryActivate();
    engine::Task<> ActivateAsync(engine::Handle<T> holder, engine::CancellationToken token);
    void SubscribeJoystick();
    void UnsubscribeJoystick() {
        _clicked.Dispose();
        _released.Dispose();
    }
    void OnJoystickClicked();

    engine::Subscription _clicked;
    engine::Subscription _released;
    bool _isCounting = false;
};

// ---- template definitions

template <class T>
bool ActivatableArea<T>::IsPlayer(const engine::Component& holder) const {
    if (!_globalData)
        return false;
    // Every component has its own lifetime token, so equal tokens mean the same component, whatever
    // interface each side sees it through.
    const auto& player = _globalData->PlayerController().Value();
    return player.Get() != nullptr && player.LifeToken() == WeakRef(&holder).LifeToken();
}

template <class T>
void ActivatableArea<T>::OnTriggerEnter(engine::Collider& other) {
    T* component = nullptr;
    engine::Component* holder = this->DetectHolder(other.Object(), component);
    if (!holder)
        return;
    OnEntered();
    if (IsPlayer(*holder))
        if (BaseTweenController* controller = _interactController.Get())
            controller->Play();
    _component = this->Weak(*component, *holder);
    TryActivate();
    SubscribeJoystick();
}

template <class T>
void ActivatableArea<T>::OnTriggerExit(engine::Collider& other) {
    T* component = nullptr;
    engine::Component* holder = this->DetectHolder(other.Object(), component);
    if (!holder)
        return;
    if (IsPlayer(*holder)) {
        if (BaseTweenController* controller = _interactController.Get())
            controller->Stop();
        if (BaseTweenController* controller = _exitController.Get())
            controller->Play();
        AsyncTokenUtil::CancelToken(_token);
        _isCounting = false;
        if (_globalData)
            _globalData->SetEnterNormalizedProgress(0);
        _component.Reset();
    }
    this->OnInteractionExit(*component);
    UnsubscribeJoystick();
}

template <class T>
void ActivatableArea<T>::TryActivate() {
    if (_joystickController && _joystickController->IsHolding())
        return;
    engine::CancellationToken token = AsyncTokenUtil::RefreshToken(_token);
    _isCounting = true;
    ActivateAsync(_component, token).Forget();
}

template <class T>
engine::Task<> ActivatableArea<T>::ActivateAsync(engine::Handle<T> holder, engine::CancellationToken token) {
    // `this` stays valid across the waits: destroying the area cancels its count (OnDestroy).
    const bool waits = _activationDelay > 0;
    // A count that ends at once would leave an empty bar up: the progress never leaves 0, so nothing
    // would tell the bar to hide.
    engine::SceneObject* point = _progressBarPoint.Get();
    if (_worldProgressBar && waits)
        _worldProgressBar->Setup(point ? point->GetTransform() : this->GetTransform());
    co_await AsyncExtensions::Lerp(
        [this](float progress) {
            if (_globalData)
                _globalData->SetEnterNormalizedProgress(progress);
        },
        _activationDelay, nullptr, token, engine::Timing::FixedUpdate);
    _isCounting = false;
    if (_globalData)
        _globalData->SetEnterNormalizedProgress(0);
    // A count that completed without waiting never needed the joystick, so the area keeps listening
    // and acts again at the next release while the holder stays inside.
    if (waits)
        UnsubscribeJoystick();
    if (_isHapticNeeded && _hapticService)
        _hapticService->PlayPreset(HapticPreset::LightImpact);
    if (T* component = holder.Get())
        this->OnInteracted(*component);
}

template <class T>
void ActivatableArea<T>::SubscribeJoystick() {
    if (!_joystickController)
        return;
    _clicked = _joystickController->Clicked().Subscribe([this] { OnJoystickClicked(); });
    _released = _joystickController->Released().Subscribe([this] { TryActivate(); });
}

template <class T>
void ActivatableArea<T>::OnJoystickClicked() {
    if (!_token)
        return;
    AsyncTokenUtil::CancelToken(_token);
    _isCounting = false;
    if (_globalData)
        _globalData->SetEnterNormalizedProgress(0);
}

} // namespace furrow
