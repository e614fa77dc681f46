#include "game/ui/JoystickController.h"

#include "engine/core/SceneObject.h"
#include "engine/loop/FrameLoop.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace furrow {

using engine::Vec2;

void JoystickController::Describe(engine::ContentFields<JoystickController>& fields) {
    fields.Property("_minRad", &JoystickController::MinRad, &JoystickController::SetMinRad)
        .Property("_maxRad", &JoystickController::MaxRad, &JoystickController::SetMaxRad)
        .Property("_lerpPower", &JoystickController::LerpPower, &JoystickController::SetLerpPower);
}

Vec2 JoystickController::ToViewport(Vec2 pixels) const {
    // The UI camera covers the whole screen, so its viewport is the screen the canvas is sized for.
    const engine::Canvas* canvas = Object().GetComponentInParent<engine::Canvas>();
    Vec2 screen = canvas ? canvas->ScreenSize() : Vec2(1.0f);
    if (screen.x <= 0 || screen.y <= 0)
        return Vec2(0.0f);
    return Vec2(pixels.x / screen.x, 1.0f - pixels.y / screen.y);
}

void JoystickController::OnPointerDown(engine::PointerEventData& data) {
    _isKeyboardHolding = false;
    _prevPos = ToViewport(data.position);
    _currentPos = data.position;
    _isHolding = true;
    // Every touch starts inside its dead radius, even one that comes before the stick's first frame.
    _isCameOut = false;
    _clicked.Invoke();
}

void JoystickController::OnInitializePotentialDrag(engine::PointerEventData& data) {
    // The thumb steers from its first pixel of travel.
    data.useDragThreshold = false;
}

void JoystickController::OnDrag(engine::PointerEventData& data) {
    _currentPos = data.position;
    _dragged.Invoke(Vec2(data.delta.x, -data.delta.y));
}

void JoystickController::OnPointerUp(engine::PointerEventData&) {
    _isHolding = false;
    _released.Invoke();
}

void JoystickController::PollKeyboard() {
    Vec2 keys = _input ? _input->KeyboardDirection() : Vec2(0.0f);
    bool steering = glm::dot(keys, keys) > 0;
    if (_isKeyboardHolding) {
        _keyboardDirection = keys;
        if (!steering) {
            _isKeyboardHolding = false;
            _isHolding = false;
            _released.Invoke();
        }
    } else if (steering && !_isHolding) {
        _isKeyboardHolding = true;
        _isHolding = true;
        _keyboardDirection = keys;
        _clicked.Invoke();
    }
}

Vec2 JoystickController::RawDirection() {
    if (_isKeyboardHolding) {
        float length = glm::length(_keyboardDirection);
        _speed.Set(std::min(length, 1.0f));
        _isCameOut = true;
        return _keyboardDirection / length;
    }
    if (!_isHolding) {
        _speed.Set(0);
        _isCameOut = false;
        return Vec2(0.0f);
    }
    Vec2 offset = ToViewport(_currentPos) - _prevPos;
    float d = glm::length(offset);
    if (d < _minRad && !_isCameOut) {
        _speed.Set(0);
        return Vec2(0.0f);
    }
    _speed.Set(_minRad == _maxRad ? 0.0f : std::clamp((d - _minRad) / (_maxRad - _minRad), 0.0f, 1.0f));
    _isCameOut = true;
    return d > 1e-5f ? offset / d : Vec2(0.0f);
}

void JoystickController::Update() {
    PollKeyboard();
    Vec2 position = RawDirection();
    _resultDirection = glm::dot(position, position) > 0.01f ? glm::normalize(position) : Vec2(0.0f);
    // The easing is tuned as a share per 60th of a second and compounded over the frame's length: a
    // frame of 1/5 s eases as far as twelve of 1/60 s would, where a share of the frame's length
    // turned the stick at once on a slow phone and the player covered more ground than on a fast one.
    const float perTick = std::clamp(_lerpPower / 60.0f, 0.0f, 1.0f);
    const float t = 1.0f - std::pow(1.0f - perTick, GetTime().deltaTime * 60.0f);
    _inputDirection = _inputDirection + (_resultDirection - _inputDirection) * t;
}

} // namespace furrow
