// engine/curve: authored curves — keys with in and out tangents, evaluated as cubic Hermite segments
// and clamped (held flat) outside the key range. Used as easings, fade shapes and progress curves.
// Owns the maths only; reading a curve from content belongs to the content loader.
// Pure data: any phase, on the thread that owns the curve.
#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;  // slope arriving at the key, in value per unit of time
    float outTangent = 0; // slope leaving the key
    friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

class Curve {
public:
    Curve() = default;
    // Keys may come in any order; they are kept sorted by time (equal times keep their given order).
    explicit Curve(std::vector<CurveKey> keys);
    Curve(std::initializer_list<CurveKey> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
    // From (t0, v0) to (t1, v1) with flat ends: the smooth-step shape.
    static Curve EaseInOut(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
    static Curve Constant(float value);

    // The value at `time`: the first key's value before it, the last key's value after it, and 0 for a
    // curve without keys. An infinite tangent at either end of a segment makes it a step that holds the
    // left key's value (how authoring tools store stepped keys).
    float Evaluate(float time) const;

    void AddKey(CurveKey key);
    const std::vector<CurveKey>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }
    float StartTime() const { return _keys.empty() ? 0.0f : _keys.front().time; }
    float EndTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

    friend bool operator==(const Curve&, const Curve&) = default;

private:
    std::vector<CurveKey> _keys;
};

} // namespace engine
