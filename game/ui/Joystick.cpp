/*
 * Turns a touch into a direction measured in ring radii and moves a ring and knob to show it.
 * OnDrag measures, HandleInput applies the dead zone and the unit limit, and Horizontal and
 * Vertical read the result, snapped if asked. UIJoystick overrides HandleInput to let the ring
 * trail the thumb, and adds fades that FadeTo starts and Update advances. Start must run before a
 * drag can steer, because it finds the canvas.
 */
#include "game/ui/Joystick.h"

#include "engine/base/Log.h"
#include "engine/content/ContentFields.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/FrameLoop.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/EnumContent.h"

#include <algorithm>
#include <cmath>

namespace furrow {

using engine::Vec2;

// ---------------------------------------------------------------- Joystick

void Joystick::Describe(engine::ContentFields<Joystick>& fields) {
    fields.Property("_handleRange", &Joystick::HandleRange, &Joystick::SetHandleRange)
        .Property("_deadZone", &Joystick::DeadZone, &Joystick::SetDeadZone)
        .Field("_axisOptions", &Joystick::_axisOptions)
        .Field("_isSnapX", &Joystick::_isSnapX)
        .Field("_isSnapY", &Joystick::_isSnapY)
        .Field("_background", &Joystick::_background)
        .Field("_handle", &Joystick::_handle);
}

void Joystick::SetHandleRange(float range) {
    _handleRange = std::fabs(range);
}

void Joystick::SetDeadZone(float zone) {
    _deadZone = std::fabs(zone);
}

engine::RectTransform* Joystick::BackgroundRect() const {
    engine::UiImage* image = _background.Get();
    return image ? image->Rect() : nullptr;
}

engine::RectTransform* Joystick::HandleRect() const {
    engine::UiImage* image = _handle.Get();
    return image ? image->Rect() : nullptr;
}

void Joystick::Start() {
    _handleRange = std::fabs(_handleRange);
    _deadZone = std::fabs(_deadZone);
    _baseRect = WeakRef(GetComponent<engine::RectTransform>());
    _canvas = WeakRef(Object().GetComponentInParent<engine::Canvas>());
    if (!_canvas)
        engine::LogError("The Joystick is not placed inside a canvas");
    if (engine::RectTransform* background = BackgroundRect())
        background->SetPivot(Vec2(0.5f));
    // With anchors and pivot centred, an anchored position of zero puts the knob in the middle of
    // its parent, from which OnDrag offsets it.
    if (engine::RectTransform* handle = HandleRect()) {
        handle->SetAnchors(Vec2(0.5f));
        handle->SetPivot(Vec2(0.5f));
        handle->SetAnchoredPosition(Vec2(0.0f));
    }
}

void Joystick::OnPointerDown(engine::PointerEventData& data) {
    OnDrag(data);
}

void Joystick::OnDrag(engine::PointerEventData& data) {
    engine::Canvas* canvas = _canvas.Get();
    engine::RectTransform* background = BackgroundRect();
    if (!canvas || !background)
        return; // outside a canvas the stick does not work (the error was written at start)
    _camera.reset();
    if (canvas->RootCanvas().RenderMode() == engine::CanvasRenderMode::ScreenSpaceCamera)
        _camera = canvas->EventCamera();
    const engine::UiCameraView* camera = _camera ? &*_camera : nullptr;
    Vec2 centre = background->ScreenPosition(camera);
    // SizeDelta is in canvas units and the pointer in pixels, so the radius is kept in both. A
    // ring 200 wide at scale 2 gives 100 units or 200 pixels; a touch 100 pixels right of centre
    // yields 0.5 and, at handle range 1, a knob 50 units out.
    Vec2 radius = background->SizeDelta() / 2.0f;
    Vec2 scaled = radius * canvas->ScaleFactor();
    if (scaled.x == 0 || scaled.y == 0)
        return;
    // Screen pixels run y-down; the stick's input runs y-up like the movement it steers.
    Vec2 offset = data.position - centre;
    _input = Vec2(offset.x / scaled.x, -offset.y / scaled.y);
    // Masked before the length is taken, so movement along the ignored axis cannot lift the stick
    // out of its dead zone.
    if (_axisOptions == furrow::AxisOptions::Horizontal)
        _input.y = 0;
    else if (_axisOptions == furrow::AxisOptions::Vertical)
        _input.x = 0;
    float magnitude = glm::length(_input);
    HandleInput(magnitude, magnitude > 0 ? _input / magnitude : Vec2(0.0f), radius, camera);
    if (engine::RectTransform* handle = HandleRect()) {
        Vec2 knob = _input * radius * _handleRange;
        handle->SetAnchoredPosition(Vec2(knob.x, -knob.y));
    }
}

// Values past the dead zone are not rescaled: with a zone of 0.2, a push of 0.2 gives zero and one
// of 0.3 stays 0.3. Beyond the ring the input becomes the unit direction, so 1.5 reads as 1.
void Joystick::HandleInput(float magnitude, Vec2 normalised, Vec2, const engine::UiCameraView*) {
    if (magnitude > _deadZone) {
        if (magnitude > 1)
            _input = normalised;
    } else {
        _input = Vec2(0.0f);
    }
}

void Joystick::OnPointerUp(engine::PointerEventData&) {
    _input = Vec2(0.0f);
    if (engine::RectTransform* handle = HandleRect())
        handle->SetAnchoredPosition(Vec2(0.0f));
}

float Joystick::SnapFloat(float value, int axis) const {
    if (value == 0)
        return value;
    if (_axisOptions != furrow::AxisOptions::Both)
        return value > 0 ? 1.0f : -1.0f;
    // The angle runs from straight up, 0 to 180 degrees, and an axis reads zero within 22.5
    // degrees of the other one. Input (0.3, 0.9) lies at about 18 degrees and gives x 0, y 1;
    // (0.5, 0.5) lies at 45 and gives 1 on both. The clamp keeps rounding from taking acos out of
    // its domain.
    float len = glm::length(_input);
    float angle = len > 0 ? glm::degrees(std::acos(std::clamp(_input.y / len, -1.0f, 1.0f))) : 0.0f;
    if (axis == 0)
        return angle < 22.5f || angle > 157.5f ? 0.0f : (value > 0 ? 1.0f : -1.0f);
    return angle > 67.5f && angle < 112.5f ? 0.0f : (value > 0 ? 1.0f : -1.0f);
}

float Joystick::Horizontal() const {
    return _isSnapX ? SnapFloat(_input.x, 0) : _input.x;
}

float Joystick::Vertical() const {
    return _isSnapY ? SnapFloat(_input.y, 1) : _input.y;
}

// ---------------------------------------------------------------- UIJoystick

namespace {
// Built on first use and shared by the sticks; it stays empty until the setter runs, which
// OnEnable tests for.
UIJoystick::WindowShownSubscriber& WindowShownSource() {
    static UIJoystick::WindowShownSubscriber subscriber;
    return subscriber;
}
} // namespace

void UIJoystick::Describe(engine::ContentFields<UIJoystick>& fields) {
    fields.Inherit<Joystick>()
        .Field("_isFollowing", &UIJoystick::_isFollowing)
        .Field("_moveThreshold", &UIJoystick::_moveThreshold)
        .Field("_transitionTime", &UIJoystick::_transitionTime)
        .Field("_activeAlpha", &UIJoystick::_activeAlpha)
        .Field("_disabledAlpha", &UIJoystick::_disabledAlpha);
}

void UIJoystick::SetWindowShownSubscriber(WindowShownSubscriber subscriber) {
    WindowShownSource() = std::move(subscriber);
}

void UIJoystick::Start() {
    Joystick::Start();
    if (engine::RectTransform* background = BackgroundRect())
        _defaultPosition = background->AnchoredPosition();
}

void UIJoystick::OnEnable() {
    if (auto& subscribe = WindowShownSource())
        _windowShown = subscribe([this](bool isGameWindow) { OnWindowShown(isGameWindow); });
}

void UIJoystick::OnDisable() {
    // The callback captures this, so it must not outlive the enabled state.
    _windowShown.Dispose();
}

void UIJoystick::OnPointerDown(engine::PointerEventData& data) {
    OnDrag(data);
    engine::Canvas* canvas = GetCanvas();
    if (engine::RectTransform* background = BackgroundRect(); background && canvas)
        background->SetAnchoredPosition(data.position / canvas->ScaleFactor());
    if (engine::RectTransform* handle = HandleRect())
        handle->SetAnchoredPosition(Vec2(0.0f));
    FadeTo(_activeAlpha);
    _isPressed = true;
}

void UIJoystick::HandleInput(float magnitude, Vec2 normalised, Vec2 radius,
                             const engine::UiCameraView* camera) {
    // The ring moves by the excess over the threshold: at magnitude 1.5, threshold 1 and radius
    // 100 it trails 50 units. The base then limits the input as usual.
    if (magnitude > _moveThreshold && _isFollowing)
        if (engine::RectTransform* background = BackgroundRect()) {
            Vec2 trail = normalised * (magnitude - _moveThreshold) * radius;
            background->SetAnchoredPosition(background->AnchoredPosition() + Vec2(trail.x, -trail.y));
        }
    Joystick::HandleInput(magnitude, normalised, radius, camera);
}

void UIJoystick::OnPointerUp(engine::PointerEventData& data) {
    Joystick::OnPointerUp(data);
    if (engine::RectTransform* background = BackgroundRect())
        background->SetAnchoredPosition(_defaultPosition);
    FadeTo(_disabledAlpha);
    _isPressed = false;
}

// A game window shown with no touch leaves the alpha alone, so a stick hidden by a popup stays
// hidden until the next press or release.
void UIJoystick::OnWindowShown(bool isGameWindow) {
    if (!isGameWindow)
        FadeTo(0);
    else if (_isPressed)
        FadeTo(_activeAlpha);
}

void UIJoystick::SetAlphas(float ring, float handle) {
    if (engine::UiImage* image = _background.Get())
        image->SetAlpha(ring);
    if (engine::UiImage* image = _handle.Get())
        image->SetAlpha(handle);
}

// Starts from the alphas now showing, so a fade that replaces a running one does not jump; ring
// and knob may start apart but share the target.
void UIJoystick::FadeTo(float target) {
    Fade fade;
    fade.target = target;
    fade.startRing = _background ? _background->Color().a : 0.0f;
    fade.startHandle = _handle ? _handle->Color().a : 0.0f;
    fade.startFrame = GetTime().frameCount;
    _transitionCor = fade;
}

void UIJoystick::Update() {
    if (!_transitionCor)
        return;
    Fade& fade = *_transitionCor;
    if (GetTime().frameCount == fade.startFrame)
        return; // the first change comes a frame after the fade starts
    fade.elapsed += GetTime().deltaTime;
    // Linear: going from 0.5 to 1 over 0.2 s, 0.1 s gives 0.75. A time of zero or less reaches the
    // target at the first step.
    float k = _transitionTime > 0 ? std::clamp(fade.elapsed / _transitionTime, 0.0f, 1.0f) : 1.0f;
    SetAlphas(fade.startRing + (fade.target - fade.startRing) * k,
              fade.startHandle + (fade.target - fade.startHandle) * k);
    if (fade.elapsed >= _transitionTime)
        _transitionCor.reset();
}

} // namespace furrow
