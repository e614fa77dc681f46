#include "game/ui/BounceButton.h"

#include "engine/content/ContentFields.h"
#include "engine/tween/SceneTweens.h"

namespace furrow {

namespace {
constexpr float kPressDuration = 0.1f;
constexpr float kReleaseDuration = 0.6f;
constexpr float kReleaseAmplitude = 0.5f;
} // namespace

void BounceButton::Describe(engine::ContentFields<BounceButton>& fields) {
    fields.Field("_scaleReference", &BounceButton::_scaleReference);
    fields.Field("_scaleObjects", &BounceButton::_scaleObjects);
}

void BounceButton::OnPointerDown(engine::PointerEventData& data) {
    Button::OnPointerDown(data);
    _isPressed = true;
    _pressed.Invoke();
    if (!_tweens)
        return;
    for (const auto& handle : _scaleObjects) {
        engine::RectTransform* rect = handle.Get();
        if (!rect)
            continue;
        engine::Transform& transform = rect->GetTransform();
        _tweens->Kill(&transform);
        engine::Scale(*_tweens, transform, _scaleReference, kPressDuration)->SetUnscaledTime(true);
    }
}

void BounceButton::OnPointerUp(engine::PointerEventData& data) {
    Button::OnPointerUp(data);
    Release();
}

void BounceButton::OnPointerExit(engine::PointerEventData& data) {
    Button::OnPointerExit(data);
    Release();
}

void BounceButton::OnDisable() {
    Button::OnDisable();
    if (_isPressed)
        Release();
}

void BounceButton::Release() {
    _isPressed = false;
    _released.Invoke();
    if (!_tweens)
        return;
    for (const auto& handle : _scaleObjects) {
        engine::RectTransform* rect = handle.Get();
        if (!rect)
            continue;
        engine::Scale(*_tweens, rect->GetTransform(), 1.0f, kReleaseDuration)
            ->SetEase(engine::Ease::OutElastic, kReleaseAmplitude)
            .SetUnscaledTime(true);
    }
}

} // namespace furrow
