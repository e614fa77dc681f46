/*
 * Tweens that work out one value from a start and a position in time, then hand it to a setter.
 * Startup captures the start through the getter and prepares what Apply needs; Apply uses only its
 * `to` argument, not the previous value, so positions can be shown in any order without drift.
 * ReleaseFunctions drops getter and setter, after which Apply does nothing.
 */
#include "engine/tween/ValueTweens.h"

#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace engine {

namespace {

template <class T>
T DefaultValue() {
    // A value-initialised quaternion need not be a rotation, so Quat names its identity
    // explicitly.
    if constexpr (std::is_same_v<T, Quat>)
        return kIdentityRotation;
    else
        return T{};
}

template <class T>
T Interpolate(const T& a, const T& b, float u) {
    // Exact ends: a finished tween shows its end value, not a rounding of it.
    if (u == 0)
        return a;
    if (u == 1)
        return b;
    // u is not clamped: an overshooting ease gives 21 for a = 10, b = 20, u = 1.1. Quaternions
    // take the shorter arc, so a turn of 270 degrees shows as 90 the other way; RotateByTween
    // covers longer turns.
    if constexpr (std::is_same_v<T, Quat>) {
        return glm::normalize(glm::slerp(a, b, u));
    } else if constexpr (std::is_same_v<T, Rgba>) {
        return Rgba{a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u,
                    a.a + (b.a - a.a) * u};
    } else {
        return a + (b - a) * u;
    }
}

template <class T>
T Offset(const T& start, const T& change) {
    // Multiplying on the right turns about the start's own axes.
    if constexpr (std::is_same_v<T, Quat>)
        return start * change;
    else if constexpr (std::is_same_v<T, Rgba>)
        return Rgba{start.r + change.r, start.g + change.g, start.b + change.b, start.a + change.a};
    else
        return start + change;
}

template <class T>
T Vibrate(const T& start, Vec3 offset) {
    if constexpr (std::is_same_v<T, Quat>)
        return start * EulerDegrees(offset);
    else
        return start + offset;
}

Vec3 RandomDirection(std::mt19937& random) {
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    for (;;) {
        Vec3 v(coordinate(random), coordinate(random), coordinate(random));
        const float length = glm::length(v);
        // Points outside the unit sphere are redrawn, or directions would crowd towards the cube's
        // corners: (0.9, 0.9, 0.9) has length 1.56 and is rejected. The lower bound keeps the
        // division away from zero.
        if (length > 1e-3f && length <= 1.0f)
            return v / length;
    }
}

// `back` turned by up to `maxDegrees` about a random axis across it.
Vec3 Deviate(Vec3 back, float maxDegrees, std::mt19937& random) {
    if (maxDegrees <= 0)
        return back;
    Vec3 axis(0.0f);
    // A direction nearly parallel to `back` gives almost no cross product and is redrawn. `back`
    // itself must not be zero, or the loop would not end.
    while (glm::length(axis) < 1e-3f)
        axis = glm::cross(back, RandomDirection(random));
    axis = glm::normalize(axis);
    std::uniform_real_distribution<float> angle(0.0f, maxDegrees);
    return glm::normalize(glm::angleAxis(glm::radians(angle(random)), axis) * back);
}

} // namespace

// ---- ValueTween

template <TweenValue T>
ValueTween<T>::ValueTween(TweenKey, TweenManager& manager, Getter<T> getter, Setter<T> setter, T end,
                          float duration)
    : Tween(manager, duration), _getter(std::move(getter)), _setter(std::move(setter)), _given(end),
      _end(end) {}

template <TweenValue T>
ValueTween<T>& ValueTween<T>::SetFrom(T value) {
    _hasFrom = true;
    _start = value;
    // Before startup only the inputs are stored, and Startup works out _end. Afterwards it is
    // rebuilt from _given: in a relative tween with _given 3, SetFrom(4) gives an end of 7.
    if (StartedUp())
        _end = _relative ? Offset(_start, _given) : _given;
    return *this;
}

template <TweenValue T>
ValueTween<T>& ValueTween<T>::SetRelative(bool relative) {
    _relative = relative;
    if (StartedUp())
        _end = _relative ? Offset(_start, _given) : _given;
    return *this;
}

template <TweenValue T>
void ValueTween<T>::Startup() {
    // Read here and not in the constructor, so changes made to the value in between count. A start
    // given through SetFrom wins over the getter.
    if (!_hasFrom)
        _start = _getter ? _getter() : DefaultValue<T>();
    _end = _relative ? Offset(_start, _given) : _given;
}

template <TweenValue T>
void ValueTween<T>::Apply(float, float to, bool) {
    if (_setter)
        _setter(Interpolate(_start, _end, Progress(to)));
}

template <TweenValue T>
void ValueTween<T>::ReleaseFunctions() {
    Tween::ReleaseFunctions();
    _getter = nullptr;
    _setter = nullptr;
}

// ---- RotateByTween

RotateByTween::RotateByTween(TweenKey, TweenManager& manager, Getter<Quat> getter, Setter<Quat> setter,
                             Vec3 degrees, float duration)
    : Tween(manager, duration), _getter(std::move(getter)), _setter(std::move(setter)), _degrees(degrees) {}

void RotateByTween::Startup() {
    _start = _getter ? _getter() : kIdentityRotation;
}

void RotateByTween::Apply(float, float to, bool) {
    if (!_setter)
        return;
    const float u = Progress(to);
    // Scaling the angles instead of blending two rotations keeps whole turns: 360 degrees about
    // one axis stands at 90 when u = 0.25.
    _setter(u == 0 ? _start : _start * EulerDegrees(_degrees * u));
}

void RotateByTween::ReleaseFunctions() {
    Tween::ReleaseFunctions();
    _getter = nullptr;
    _setter = nullptr;
}

// ---- PunchTween

template <VibrationValue T>
PunchTween<T>::PunchTween(TweenKey, TweenManager& manager, Getter<T> getter, Setter<T> setter, Vec3 punch,
                          float duration, int vibrato, float elasticity)
    : Tween(manager, duration), _getter(std::move(getter)), _setter(std::move(setter)), _punch(punch),
      _vibrato(std::max(1, vibrato)), _elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {
    // Replaces the default easing, which would space the waves unevenly.
    SetEase(Ease::Linear);
}

template <VibrationValue T>
void PunchTween<T>::Startup() {
    _start = _getter ? _getter() : DefaultValue<T>();
}

template <VibrationValue T>
void PunchTween<T>::Apply(float, float to, bool) {
    if (!_setter)
        return;
    const float u = std::clamp(Progress(to), 0.0f, 1.0f);
    // Time is tested as well as u, so an ease that does not finish at 1 still leaves the value
    // exactly at _start.
    if (to <= 0 || to >= Span() || u <= 0 || u >= 1) {
        _setter(_start);
        return;
    }
    // Makes _vibrato full swings that shrink as u grows; elasticity scales only the backward half.
    // With vibrato 10 and elasticity 0.5, u = 0.025 gives 0.975 of the punch and u = 0.075 gives
    // -0.4625.
    float wave = std::sin(2 * std::numbers::pi_v<float> * static_cast<float>(_vibrato) * u);
    if (wave < 0)
        wave *= _elasticity;
    _setter(Vibrate(_start, _punch * ((1 - u) * wave)));
}

template <VibrationValue T>
void PunchTween<T>::ReleaseFunctions() {
    Tween::ReleaseFunctions();
    _getter = nullptr;
    _setter = nullptr;
}

// ---- ShakeTween

template <VibrationValue T>
ShakeTween<T>::ShakeTween(TweenKey, TweenManager& manager, Getter<T> getter, Setter<T> setter, Vec3 strength,
                          float duration, int vibrato, float randomness, bool fadeOut)
    : Tween(manager, duration), _getter(std::move(getter)), _setter(std::move(setter)), _strength(strength),
      _vibrato(std::max(0, vibrato)), _randomness(std::clamp(randomness, 0.0f, 180.0f)), _fadeOut(fadeOut) {
    SetEase(Ease::Linear);
}

template <VibrationValue T>
void ShakeTween<T>::Startup() {
    _start = _getter ? _getter() : DefaultValue<T>();
    // Gives two peaks at least, even for vibrato 0 or 1.
    const int count = std::max(2, _vibrato);
    std::mt19937 fallback(1);
    std::mt19937& random = Manager() ? Manager()->Random() : fallback;
    _shakes.resize(static_cast<size_t>(count));
    Vec3 direction = RandomDirection(random);
    for (int k = 0; k < count; ++k) {
        // Each peak heads back across the rest point, give or take _randomness degrees; 0 keeps
        // the shake on one line.
        if (k > 0)
            direction = Deviate(-direction, _randomness, random);
        // With 10 peaks the fade runs from 1.0 down to 0.1 in steps of 0.1. Strength multiplies
        // per axis, so a zero component keeps that axis still.
        const float fade = _fadeOut ? static_cast<float>(count - k) / static_cast<float>(count) : 1.0f;
        _shakes[static_cast<size_t>(k)] = direction * _strength * fade;
    }
}

template <VibrationValue T>
void ShakeTween<T>::Apply(float, float to, bool) {
    if (!_setter)
        return;
    const float u = std::clamp(Progress(to), 0.0f, 1.0f);
    if (to <= 0 || to >= Span() || u <= 0 || u >= 1 || _shakes.empty()) {
        _setter(_start);
        return;
    }
    // Rest, the peaks in order, rest again: evenly spaced, straight between them.
    const size_t points = _shakes.size() + 2;
    // With 10 peaks there are 12 points and 11 stretches: u = 0.5 gives s = 5.5, i = 5, f = 0.5,
    // halfway between _shakes[4] and _shakes[5]. Capping i at points - 2 keeps at(i + 1) in range
    // if s rounds up to the last point.
    const float s = u * static_cast<float>(points - 1);
    const size_t i = std::min(static_cast<size_t>(s), points - 2);
    const float f = s - static_cast<float>(i);
    auto at = [&](size_t p) { return p == 0 || p == points - 1 ? Vec3(0.0f) : _shakes[p - 1]; };
    _setter(Vibrate(_start, at(i) + (at(i + 1) - at(i)) * f));
}

template <VibrationValue T>
void ShakeTween<T>::ReleaseFunctions() {
    Tween::ReleaseFunctions();
    _getter = nullptr;
    _setter = nullptr;
}

// The template bodies are visible only in this file, so a further value type needs its own line
// here or its users fail to link.
template class ValueTween<float>;
template class ValueTween<Vec2>;
template class ValueTween<Vec3>;
template class ValueTween<Vec4>;
template class ValueTween<Quat>;
template class ValueTween<Rgba>;
template class PunchTween<Vec3>;
template class PunchTween<Quat>;
template class ShakeTween<Vec3>;
template class ShakeTween<Quat>;

} // namespace engine
