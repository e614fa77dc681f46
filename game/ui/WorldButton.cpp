#include "game/ui/WorldButton.h"

#include "engine/base/Log.h"
#include "engine/tween/SceneTweens.h"

namespace furrow {

namespace {
constexpr float kWorldPressDuration = 0.1f;
constexpr float kWorldReleaseDuration = 0.6f;
constexpr float kWorldReleaseAmplitude = 0.5f;
} // namespace

void WorldButton::OnPointerDown(engine::PointerEventData&) {
    if (!_tweens)
        return;
    for (const auto& handle : _scaleObjects)
        if (engine::RectTransform* rect = handle.Get()) {
            engine::Transform& transform = rect->GetTransform();
            _tweens->Kill(&transform);
            engine::Scale(*_tweens, transform, _scaleReference, kWorldPressDuration)->SetUnscaledTime(true);
        }
}

void WorldButton::OnPointerUp(engine::PointerEventData&) {
    Release();
}

void WorldButton::OnPointerExit(engine::PointerEventData&) {
    Release();
}

void WorldButton::OnPointerClick(engine::PointerEventData&) {
    if (_action)
        _action();
    engine::LogInfo("Clicked");
}

// Springs back from wherever the press left it; a press tween still running is not stopped first.
void WorldButton::Release() {
    if (!_tweens)
        return;
    for (const auto& handle : _scaleObjects)
        if (engine::RectTransform* rect = handle.Get())
            engine::Scale(*_tweens, rect->GetTransform(), 1.0f, kWorldReleaseDuration)
                ->SetEase(engine::Ease::OutElastic, kWorldReleaseAmplitude)
                .SetUnscaledTime(true);
}

} // namespace furrow
