/*
 * Turns haptic requests into plain rumbles, and logs requests for when no device is there to play
 * them. Both RumbleFor overloads depend on their arguments alone. The recorder's Play methods pack
 * their arguments into a Request and pass it to Record, which appends to a fixed ring and, once
 * that is full, replaces the oldest entry.
 */
#include "engine/haptics/Haptics.h"

#include <algorithm>

namespace engine {

const char* HapticPatternName(HapticPattern pattern) {
    switch (pattern) {
    case HapticPattern::Selection:
        return "Selection";
    case HapticPattern::Success:
        return "Success";
    case HapticPattern::Warning:
        return "Warning";
    case HapticPattern::Failure:
        return "Failure";
    case HapticPattern::LightImpact:
        return "LightImpact";
    case HapticPattern::MediumImpact:
        return "MediumImpact";
    case HapticPattern::HeavyImpact:
        return "HeavyImpact";
    case HapticPattern::RigidImpact:
        return "RigidImpact";
    case HapticPattern::SoftImpact:
        return "SoftImpact";
    }
    // Reached only by a value that is no enumerator, such as 9 cast to HapticPattern.
    return "Unknown";
}

Rumble RumbleFor(HapticPattern pattern) {
    // Tuned by hand on a pad: a tick must be felt but never buzz.
    switch (pattern) {
    case HapticPattern::Selection:
        return {0.25f, 0.02f};
    case HapticPattern::Success:
        return {0.5f, 0.12f};
    case HapticPattern::Warning:
        return {0.6f, 0.15f};
    case HapticPattern::Failure:
        return {0.8f, 0.2f};
    case HapticPattern::LightImpact:
        return {0.3f, 0.03f};
    case HapticPattern::MediumImpact:
        return {0.55f, 0.04f};
    case HapticPattern::HeavyImpact:
        return {0.85f, 0.05f};
    case HapticPattern::RigidImpact:
        return {0.7f, 0.02f};
    case HapticPattern::SoftImpact:
        return {0.4f, 0.06f};
    }
    // A value outside the enumeration gives strength 0 for 0 seconds.
    return {};
}

// Frequency is ignored. Amplitude 1.4 for -2 seconds becomes strength 1 for 0 seconds.
Rumble RumbleFor(float amplitude, float, float seconds) {
    return {std::clamp(amplitude, 0.0f, 1.0f), std::max(seconds, 0.0f)};
}

void RecordingHapticDevice::PlayPreset(HapticPattern pattern) {
    Record({Request::Kind::Preset, pattern, 0, 0, 0});
}

void RecordingHapticDevice::PlayConstant(float amplitude, float frequency, float seconds) {
    // Selection only fills the pattern slot here; kind tells a reader which fields count.
    Record({Request::Kind::Constant, HapticPattern::Selection, amplitude, frequency, seconds});
}

void RecordingHapticDevice::PlayEmphasis(float amplitude, float frequency) {
    Record({Request::Kind::Emphasis, HapticPattern::Selection, amplitude, frequency, 0});
}

void RecordingHapticDevice::Record(const Request& request) {
    // Counts on after the ring is full: after 300 requests the total is 300 and the log holds 256.
    ++_total;
    RequestLog& log = _requests;
    if (log._count < Capacity) {
        log._slots[(log._first + log._count++) % Capacity] = request;
        return;
    }
    log._slots[log._first] = request; // overwrites the oldest
    // The count stays at Capacity, so moving the start makes the slot just written the newest.
    // From 255 the start wraps to 0.
    log._first = (log._first + 1) % Capacity;
}

} // namespace engine
