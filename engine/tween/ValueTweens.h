// engine/tween/ValueTweens: the tweens that drive one value through a getter and a setter — to an end
// value, by an Euler rotation, or as a punch or a shake around the start value.
// Owns the start value (read once, at the tween's first application, and reused on every replay);
// does not own the target: bind it with SetLink when it can die first.
// Main thread only; made by TweenManager, advanced in the phase of the tween's UpdateType.
#pragma once

#include "engine/base/Math.h"
#include "engine/tween/Tween.h"

#include <concepts>
#include <functional>
#include <vector>

namespace engine {

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, Vec4> || std::same_as<T, Quat> || std::same_as<T, Rgba>;

// Punches and shakes offset a position or scale (added) or a rotation (Euler degrees, turned locally).
template <class T>
concept VibrationValue = std::same_as<T, Vec3> || std::same_as<T, Quat>;

template <class T>
using Getter = std::function<T()>;
template <class T>
using Setter = std::function<void(const T&)>;

// From the start value to an end value. Rotations take the shortest way (use RotateByTween for turns).
template <TweenValue T>
class ValueTween final : public Tween {
public:
    ValueTween(TweenKey, TweenManager& manager, Getter<T> getter, Setter<T> setter, T end, float duration);

    // Starts from `value` instead of the value the getter reads.
    ValueTween& SetFrom(T value);
    // The end value given is an offset from the start (a rotation applied after the start's).
    ValueTween& SetRelative(bool relative = true);

    // Valid once the tween has been applied.
    const T& StartValue() const { return _start; }
    const T& EndValue() const { return _end; }

protected:
    void Startup() override;
    void Apply(float from, float to, bool isUpdate) override;
    void ReleaseFunctions() override;

private:
    Getter<T> _getter;
    Setter<T> _setter;
    T _given;
    T _start{};
    T _end{};
    bool _hasFrom = false;
    bool _relative = false;
};

// Turns a rotation by Euler angles (degrees) about its own axes; any angle, more than a half turn too.
class RotateByTween final : public Tween {
public:
    RotateByTween(TweenKey, TweenManager& manager, Getter<Quat> getter, Setter<Quat> setter, Vec3 degrees,
                  float duration);

protected:
    void Startup() override;
    void Apply(float from, float to, bool isUpdate) override;
    void ReleaseFunctions() override;

private:
    Getter<Quat> _getter;
    Setter<Quat> _setter;
    Vec3 _degrees;
    Quat _start = kIdentityRotation;
};

// A damped swing around the start value, at most `punch` away, `vibrato` full back-and-forth swings.
// `elasticity` (0..1) scales the swings to the far side of rest: 1 swings fully past it, 0 never
// crosses it. Ends exactly at the start value. Linear by default: the damping is built in.
template <VibrationValue T>
class PunchTween final : public Tween {
public:
    PunchTween(TweenKey, TweenManager& manager, Getter<T> getter, Setter<T> setter, Vec3 punch,
               float duration, int vibrato, float elasticity);

protected:
    void Startup() override;
    void Apply(float from, float to, bool isUpdate) override;
    void ReleaseFunctions() override;

private:
    Getter<T> _getter;
    Setter<T> _setter;
    T _start{};
    Vec3 _punch;
    int _vibrato;
    float _elasticity;
};

// A random jitter around the start value: `vibrato` shakes (at least two), each in a direction up to
// `randomness` degrees (0..180) away from straight back, scaled per axis by `strength`, shrinking to
// nothing when `fadeOut`. The shakes are drawn once, at the first application, and replayed the same.
// Ends exactly at the start value. Linear by default.
template <VibrationValue T>
class ShakeTween final : public Tween {
public:
    ShakeTween(TweenKey, TweenManager& manager, Getter<T> getter, Setter<T> setter, Vec3 strength,
               float duration, int vibrato, float randomness, bool fadeOut);

protected:
    void Startup() override;
    void Apply(float from, float to, bool isUpdate) override;
    void ReleaseFunctions() override;

private:
    Getter<T> _getter;
    Setter<T> _setter;
    T _start{};
    Vec3 _strength;
    int _vibrato;
    float _randomness;
    bool _fadeOut;
    std::vector<Vec3> _shakes; // offsets of the shake peaks, rest excluded
};

extern template class ValueTween<float>;
extern template class ValueTween<Vec2>;
extern template class ValueTween<Vec3>;
extern template class ValueTween<Vec4>;
extern template class ValueTween<Quat>;
extern template class ValueTween<Rgba>;
extern template class PunchTween<Vec3>;
extern template class PunchTween<Quat>;
extern template class ShakeTween<Vec3>;
extern template class ShakeTween<Quat>;

} // namespace engine
