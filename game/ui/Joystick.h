// game/ui/Joystick: the visible stick — Joystick (a ring and a knob; input measured in ring radii,
// with a dead zone, one-axis options and snapping) and UIJoystick (the ring jumps to the touch, may
// trail the thumb, and fades in while touched and out while idle or under a popup).
// Pointer handlers run before the frame's update; fades advance each frame update.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/frame/EnumTraits.h"

#include <array>
#include <functional>
#include <optional>

namespace furrow {

enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

template <>
struct EnumTable<AxisOptions> {
    static constexpr std::string_view TypeName = "AxisOptions";
    static constexpr std::array Entries{EnumEntry<AxisOptions>{AxisOptions::Both, "Both"},
                                        EnumEntry<AxisOptions>{AxisOptions::Horizontal, "Horizontal"},
                                        EnumEntry<AxisOptions>{AxisOptions::Vertical, "Vertical"}};
};

class Joystick : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IInitializePotentialDragHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
public:
    float HandleRange() const { return _handleRange; }
    void SetHandleRange(float range);
    float DeadZone() const { return _deadZone; }
    void SetDeadZone(float zone);
    furrow::AxisOptions GetAxisOptions() const { return _axisOptions; }
    void SetAxisOptions(furrow::AxisOptions options) { _axisOptions = options; }
    bool IsSnapX() const { return _isSnapX; }
    void SetSnapX(bool snap) { _isSnapX = snap; }
    bool IsSnapY() const { return _isSnapY; }
    void SetSnapY(bool snap) { _isSnapY = snap; }

    // The authored ring and knob.
    void SetBackground(engine::UiImage* background) { _background = WeakRef(background); }
    void SetHandle(engine::UiImage* handle) { _handle = WeakRef(handle); }

    // Content: "_handleRange", "_deadZone", "_axisOptions", "_isSnapX", "_isSnapY", "_background",
    // "_handle".
    static void Describe(engine::ContentFields<Joystick>& fields);

    // The input, at most unit length; y is up the screen.
    float Horizontal() const;
    float Vertical() const;
    engine::Vec2 Direction() const { return {Horizontal(), Vertical()}; }

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnInitializePotentialDrag(engine::PointerEventData& data) override { data.useDragThreshold = false; }
    void OnDrag(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

protected:
    void Start() override;
    virtual void HandleInput(float magnitude, engine::Vec2 normalised, engine::Vec2 radius,
                             const engine::UiCameraView* camera);
    engine::RectTransform* BackgroundRect() const;
    engine::RectTransform* HandleRect() const;
    engine::Canvas* GetCanvas() const { return _canvas.Get(); }

    engine::Handle<engine::UiImage> _background;
    engine::Handle<engine::UiImage> _handle;
    float _deadZone = 0;

private:
    float SnapFloat(float value, int axis) const;

    float _handleRange = 1;
    furrow::AxisOptions _axisOptions = furrow::AxisOptions::Both;
    bool _isSnapX = false;
    bool _isSnapY = false;
    engine::Handle<engine::RectTransform> _baseRect;
    engine::Handle<engine::Canvas> _canvas;
    std::optional<engine::UiCameraView> _camera;
    engine::Vec2 _input{0.0f};
};

class UIJoystick : public Joystick {
public:
    // How the stick hears that a window was shown (true: the game window). The window system sets
    // it once at start-up; a stick enabled before that does not follow windows.
    using WindowShownSubscriber = std::function<engine::Subscription(std::function<void(bool isGameWindow)>)>;
    static void SetWindowShownSubscriber(WindowShownSubscriber subscriber);

    UIJoystick() = default;

    void SetFollowing(bool following) { _isFollowing = following; }
    void SetMoveThreshold(float threshold) { _moveThreshold = threshold; }
    void SetTransitionTime(float seconds) { _transitionTime = seconds; }
    void SetActiveAlpha(float alpha) { _activeAlpha = alpha; }
    void SetDisabledAlpha(float alpha) { _disabledAlpha = alpha; }

    // Content: the stick's fields, then "_isFollowing", "_moveThreshold", "_transitionTime",
    // "_activeAlpha", "_disabledAlpha".
    static void Describe(engine::ContentFields<UIJoystick>& fields);
    bool IsPressed() const { return _isPressed; }
    engine::Vec2 DefaultPosition() const { return _defaultPosition; }

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    // A window was shown: a popup hides the stick; the game window brings it back during a touch.
    void OnWindowShown(bool isGameWindow);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void HandleInput(float magnitude, engine::Vec2 normalised, engine::Vec2 radius,
                     const engine::UiCameraView* camera) override;

private:
    void FadeTo(float target);
    void SetAlphas(float ring, float handle);

    struct Fade {
        float target = 0;
        float startRing = 0;
        float startHandle = 0;
        float elapsed = 0;
        int64_t startFrame = 0;
    };

    bool _isFollowing = false;
    float _moveThreshold = 1;
    float _transitionTime = 0.2f;
    float _activeAlpha = 1;
    float _disabledAlpha = 0.5f;
    bool _isPressed = false;
    engine::Vec2 _defaultPosition{0.0f};
    std::optional<Fade> _transitionCor;
    engine::Subscription _windowShown;
};

} // namespace furrow
