/*
 * Turns normalised time into progress with closed formulas, and maps the kinds to and from their
 * names. EvaluateEase settles both ends first, then a switch picks one formula, so the formulas
 * see only times strictly between 0 and 1. Within a family, Out is In mirrored in time and in
 * height, and InOut plays the two at half scale, meeting at 0.5; for Back and Elastic the InOut
 * form also adjusts its parameters. Nothing is stored between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2 * kPi;

// Indexed by the enum's value, so the order must match Ease exactly. A missing entry would still
// compile and leave an empty name at the end.
constexpr std::string_view kNames[kEaseCount] = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

// Multiplies n - 1 times, starting from t itself, so any n below 2 returns t unchanged.
float Power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i)
        r *= t;
    return r;
}

float InPower(float t, int n) {
    return Power(t, n);
}
float OutPower(float t, int n) {
    return 1 - Power(1 - t, n);
}
float InOutPower(float t, int n) {
    return t < 0.5f ? Power(2 * t, n) / 2 : 1 - Power(2 - 2 * t, n) / 2;
}

// Four parabolas that touch 1 where they join. Because k is d squared, the first reaches 1 at t =
// 1 / d; the second starts 0.5 / d from its low point, giving 0.25 + 0.75 = 1. Changing k, d or
// one offset alone opens a jump between arcs.
float OutBounce(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d)
        return k * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

struct Elastic {
    float amplitude;
    float omega; // radians per unit of normalised time
    float shift; // where the swing crosses its rest value
};

// The amplitude is held at 1 or more because asin(1 / a) has no value below that. The shift makes
// the sine equal -1 / a at time 0, so amplitude times sine is -1 there; amplitude 1 gives a shift
// of a quarter period.
Elastic MakeElastic(float amplitude, float period) {
    const float a = std::fmax(amplitude, 1.0f);
    return {a, kTwoPi / period, period / kTwoPi * std::asin(1 / a)};
}

} // namespace

float DefaultEaseParam(Ease ease) {
    switch (ease) {
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack:
        return kDefaultOvershoot;
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic:
        return 1.0f;
    default:
        return 0.0f;
    }
}

float EvaluateEase(Ease ease, float t, float param, float period) {
    // The ends are exact whatever the formula's rounding, so a finished tween lands on its end value.
    if (!(t > 0))
        return 0;
    if (t >= 1)
        return 1;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return (1 - std::cos(kPi * t)) / 2;
    case Ease::InQuad:
        return InPower(t, 2);
    case Ease::OutQuad:
        return OutPower(t, 2);
    case Ease::InOutQuad:
        return InOutPower(t, 2);
    case Ease::InCubic:
        return InPower(t, 3);
    case Ease::OutCubic:
        return OutPower(t, 3);
    case Ease::InOutCubic:
        return InOutPower(t, 3);
    case Ease::InQuart:
        return InPower(t, 4);
    case Ease::OutQuart:
        return OutPower(t, 4);
    case Ease::InOutQuart:
        return InOutPower(t, 4);
    case Ease::InQuint:
        return InPower(t, 5);
    case Ease::OutQuint:
        return OutPower(t, 5);
    case Ease::InOutQuint:
        return InOutPower(t, 5);
    case Ease::InExpo:
        return std::exp2(10 * (t - 1));
    case Ease::OutExpo:
        return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
    case Ease::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                        : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
    case Ease::InBack: {
        const float s = param;
        // Negative while t is below s / (s + 1), which is the pull backwards before the move: with
        // the default overshoot, t = 0.5 gives about -0.088.
        return t * t * ((s + 1) * t - s);
    }
    case Ease::OutBack: {
        const float s = param;
        const float u = t - 1;
        return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
        // The classic widening keeps each half's overshoot close to the single-sided kinds'.
        const float s = param * 1.525f;
        if (t < 0.5f) {
            const float u = 2 * t;
            return u * u * ((s + 1) * u - s) / 2;
        }
        const float u = 2 * t - 2;
        return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    case Ease::InElastic: {
        const Elastic e = MakeElastic(param, period > 0 ? period : 0.3f);
        const float u = t - 1;
        // The envelope doubles every tenth of the time and is 1 at u = 0, where the shifted sine
        // brings the value to exactly the end.
        return -e.amplitude * std::exp2(10 * u) * std::sin((u - e.shift) * e.omega);
    }
    case Ease::OutElastic: {
        const Elastic e = MakeElastic(param, period > 0 ? period : 0.3f);
        return e.amplitude * std::exp2(-10 * t) * std::sin((t - e.shift) * e.omega) + 1;
    }
    case Ease::InOutElastic: {
        const Elastic e = MakeElastic(param, period > 0 ? period : 0.45f);
        // Here u runs from -1 to 1, and the period is measured on that scale. At u = 0 the swing
        // is -1, so both branches give 0.5.
        const float u = 2 * t - 1;
        const float swing = e.amplitude * std::sin((u - e.shift) * e.omega);
        return u < 0 ? -swing * std::exp2(10 * u) / 2 : swing * std::exp2(-10 * u) / 2 + 1;
    }
    case Ease::InBounce:
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which then acts as Linear, matching the fallback
    // in EaseName.
    return t;
}

std::string_view EaseName(Ease ease) {
    const int index = static_cast<int>(ease);
    return index >= 0 && index < kEaseCount ? kNames[index] : std::string_view("Linear");
}

// The match is exact, case included. An unknown name gives nullopt, so the caller chooses the
// fallback.
std::optional<Ease> ParseEase(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i)
        if (kNames[i] == name)
            return static_cast<Ease>(i);
    return std::nullopt;
}

} // namespace engine
