// game/ui/JoystickController: the one-thumb input of the game — a touch anywhere turns into a smoothed
// movement direction, a speed that grows with the distance from the touch-down point (both in
// viewport units), a holding flag and the Clicked / Dragged / Released events. On a desktop the arrow
// keys and WASD steer too, at full speed, as a held stick; a thumb on the screen wins over the keys.
// Pointer handlers run before the frame's update; keys are polled and the direction and speed worked
// out each frame.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/reactive/Event.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/ui/EventSystem.h"

namespace furrow {

class JoystickController : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IInitializePotentialDragHandler,
                           public engine::IDragHandler,
                           public engine::IPointerUpHandler {
public:
    JoystickController() = default;

    // The keyboard to poll; none (phones, tests without keys) leaves steering to touches.
    void Construct(engine::Input* input) { _input = input; }

    // ---- events
    const engine::EventStream<>& Clicked() const { return _clicked; }
    // The pointer's movement since the last event, in pixels (y up, like InputDirection).
    const engine::EventStream<engine::Vec2>& Dragged() const { return _dragged; }
    const engine::EventStream<>& Released() const { return _released; }

    // ---- what the player's movement reads
    bool IsHolding() const { return _isHolding; }
    // 0..1 by the distance from the touch-down point.
    const engine::ReadOnlyReactiveProperty<float>& Speed() const { return _speed; }
    // Smoothed, unit length or shorter; x is the screen's right (world x), y its up (world z).
    engine::Vec2 InputDirection() const { return _inputDirection; }

    // ---- authored tuning (viewport units: fractions of the screen's width and height)
    void SetMinRad(float radius) { _minRad = radius; }
    void SetMaxRad(float radius) { _maxRad = radius; }
    void SetLerpPower(float power) { _lerpPower = power; }
    float MinRad() const { return _minRad; }
    float MaxRad() const { return _maxRad; }
    float LerpPower() const { return _lerpPower; }

    static void Describe(engine::ContentFields<JoystickController>& fields);

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnInitializePotentialDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

protected:
    void Update() override;

private:
    // Starts or ends a keyboard hold; a hold raises Clicked and Released as a touch does.
    void PollKeyboard();
    engine::Vec2 RawDirection();
    // Pixels (y down) to viewport units with y up, as the design measures the stick.
    engine::Vec2 ToViewport(engine::Vec2 pixels) const;

    engine::ReactiveProperty<float> _speed{0.0f};
    engine::Event<> _clicked;
    engine::Event<engine::Vec2> _dragged;
    engine::Event<> _released;
    float _minRad = 0;
    float _maxRad = 1;
    float _lerpPower = 1;
    bool _isCameOut = true;
    bool _isHolding = false;
    bool _isKeyboardHolding = false;
    engine::Vec2 _keyboardDirection{0.0f};
    engine::Input* _input = nullptr;
    engine::Vec2 _currentPos{0.0f};
    engine::Vec2 _prevPos{0.0f};
    engine::Vec2 _resultDirection{0.0f};
    engine::Vec2 _inputDirection{0.0f};
};

} // namespace furrow
