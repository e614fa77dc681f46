// engine/anim/AnimationClip: keyframed local transforms of the parts of a rig (a leg, a camera arm).
// Owns sampling of tracks (linear between keys, clamped or looped in time); does not own binding to
// scene objects (AnimatorComponent does) nor the choice of clip (Animator does).
// Pure data and maths; any thread that owns the clip, any phase.
#pragma once

#include "engine/base/Math.h"

#include <string>
#include <vector>

namespace engine {

// Which local property of the bound transform a curve drives. Rotations are authored as Euler degrees.
enum class AnimatedProperty { LocalPosition = 0, LocalEulerAngles = 1, LocalScale = 2 };

struct TrackKey {
    float time = 0;
    Vec3 value{0.0f};
};

struct AnimationTrack {
    std::string path; // child path below the animated object, "" for the object itself, "Legs/Left" deeper
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<TrackKey> keys; // sorted by time

    // Value at `time` (seconds into the clip): linear between keys, held before the first and after the last.
    Vec3 Sample(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 1; // seconds; a clip with no length samples its first frame
    bool loop = true;
    std::vector<AnimationTrack> tracks;

    // Seconds into the clip for a normalised time (1 = one full play); loops wrap, others clamp.
    float LocalTime(float normalizedTime) const;
};

} // namespace engine
