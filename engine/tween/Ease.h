// engine/tween/Ease: the named easing kinds, as functions from normalised time (0..1) to progress.
// Owns the closed forms only; authored curves live in engine/curve and tweens pick one or the other.
// Pure functions: any phase, any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// How far the Back kinds swing past their ends (about 10 %).
inline constexpr float kDefaultOvershoot = 1.70158f;

// The kind's own default for EvaluateEase's `param`: the overshoot for Back, the amplitude (1) for
// Elastic; other kinds ignore it.
float DefaultEaseParam(Ease ease);

// Progress at normalised time `t` (clamped to 0..1); exactly 0 at t = 0 and exactly 1 at t = 1.
// `param` is the overshoot of the Back kinds or the amplitude of the Elastic kinds (an amplitude
// below 1 acts as 1, the smallest that still starts the curve at 0). `period` is the Elastic period as
// a fraction of the whole; 0 takes 0.3 (0.45 for InOutElastic).
float EvaluateEase(Ease ease, float t, float param, float period = 0);
inline float EvaluateEase(Ease ease, float t) {
    return EvaluateEase(ease, t, DefaultEaseParam(ease));
}

// "OutQuad" and so on, as content names them.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

} // namespace engine
