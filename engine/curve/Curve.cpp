/*
 * Keeps keys sorted by time from construction through insertion, so that evaluation can find a
 * segment by binary search and blend its two keys with Hermite weights. The constructors sort once
 * and AddKey inserts in place; Evaluate relies on that order without checking it.
 */
#include "engine/curve/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool ByTime(const CurveKey& a, const CurveKey& b) {
    return a.time < b.time;
}
} // namespace

Curve::Curve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), ByTime);
}

Curve::Curve(std::initializer_list<CurveKey> keys) : Curve(std::vector<CurveKey>(keys)) {}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope falls back to 0. From (0, 0) to (2, 1) it is
    // 0.5 at both keys.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

Curve Curve::Constant(float value) {
    return Curve({{0, value, 0, 0}});
}

void Curve::AddKey(CurveKey key) {
    // Inserts after keys of equal time, the same tie order the constructor's stable sort gives.
    auto at = std::upper_bound(_keys.begin(), _keys.end(), key, ByTime);
    _keys.insert(at, key);
}

float Curve::Evaluate(float time) const {
    if (_keys.empty())
        return 0.0f;
    // NaN compares false everywhere and would walk off the key list; treat it as the start.
    if (!(time > _keys.front().time))
        return _keys.front().value;
    if (time >= _keys.back().time)
        return _keys.back().value;

    // First key strictly after `time`: its predecessor starts a segment of positive length.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                 [](float t, const CurveKey& key) { return t < key.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent))
        return a.value;

    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // At s = 0.5 the weights are 0.5, 0.125, 0.5 and -0.125. Tangents are per unit of time, so
    // span scales them to the 0..1 segment.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

} // namespace engine
