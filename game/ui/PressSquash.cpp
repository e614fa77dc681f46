/*
 * Scales each rectangle whose handle still resolves, down on a press and back to 1 on release, and
 * passes over the rest.
 */
#include "game/ui/PressSquash.h"

#include "engine/tween/SceneTweens.h"

namespace furrow {

namespace {
constexpr float kSquashPressDuration = 0.1f;
constexpr float kSquashReleaseDuration = 0.6f;
constexpr float kSquashReleaseAmplitude = 0.5f;
} // namespace

void PressSquash::Press(engine::TweenManager& tweens, const Rects& rects, float scale) {
    for (const auto& handle : rects)
        if (engine::RectTransform* rect = handle.Get()) {
            engine::Transform& transform = rect->GetTransform();
            // A spring-back left from an earlier release would go on writing the same scale as the
            // squash, so the transform's tweens are dropped before the new one starts.
            tweens.Kill(&transform);
            engine::Scale(tweens, transform, scale, kSquashPressDuration)->SetUnscaledTime(true);
        }
}

void PressSquash::Release(engine::TweenManager& tweens, const Rects& rects) {
    for (const auto& handle : rects)
        if (engine::RectTransform* rect = handle.Get())
            engine::Scale(tweens, rect->GetTransform(), 1.0f, kSquashReleaseDuration)
                ->SetEase(engine::Ease::OutElastic, kSquashReleaseAmplitude)
                .SetUnscaledTime(true);
}

} // namespace furrow
