/*
 * Turns a play position into a value: LocalTime maps normalised time to seconds, which Sample
 * looks up among a track's sorted keys.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec3 AnimationTrack::Sample(float time) const {
    if (keys.empty())
        return Vec3(0.0f);
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // Finds the first key strictly later than time; the returns above guarantee a key on both
    // sides. Keys at 0 s and 2 s sampled at 0.5 s give k = 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const TrackKey& k) { return t < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float k = span > 0 ? (time - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * k;
}

float AnimationClip::LocalTime(float normalizedTime) const {
    if (length <= 0)
        return 0;
    if (loop) {
        float wrapped = normalizedTime - std::floor(normalizedTime);
        return wrapped * length;
    }
    return std::clamp(normalizedTime, 0.0f, 1.0f) * length;
}

} // namespace engine
