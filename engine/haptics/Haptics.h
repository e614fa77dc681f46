// engine/haptics: the vibration device seen by game code, and a recorder that stands in without one.
// Owns the request vocabulary (named presets, constant and emphasis vibrations) and the rumble pattern
// each preset maps to; does not own a device: engine/platform implements IHapticDevice over SDL's
// haptic API when the machine has one. Main thread; any loop phase.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// The preset vibrations phones offer (iOS feedback generators, Android effects).
enum class HapticPattern {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

const char* HapticPatternName(HapticPattern pattern);

// A plain rumble: strength 0..1 for a number of seconds (what a pad or an old phone motor can play).
struct Rumble {
    float strength = 0;
    float seconds = 0;
};

// How a preset feels on a device that can only rumble.
Rumble RumbleFor(HapticPattern pattern);
// Amplitude and frequency are on the 0..1 scale of phone haptics; a rumble keeps the amplitude.
Rumble RumbleFor(float amplitude, float frequency, float seconds);

class IHapticDevice {
public:
    virtual ~IHapticDevice() = default;
    virtual void PlayPreset(HapticPattern pattern) = 0;
    virtual void PlayConstant(float amplitude, float frequency, float seconds) = 0;
    // A short, sharp tap.
    virtual void PlayEmphasis(float amplitude, float frequency) = 0;
};

// Keeps the latest requests (and a count of all) so they stay visible without a device.
class RecordingHapticDevice final : public IHapticDevice {
public:
    struct Request {
        enum class Kind { Preset, Constant, Emphasis } kind;
        HapticPattern pattern = HapticPattern::Selection;
        float amplitude = 0;
        float frequency = 0;
        float seconds = 0;
    };

    static constexpr std::size_t Capacity = 256;

    void PlayPreset(HapticPattern pattern) override;
    void PlayConstant(float amplitude, float frequency, float seconds) override;
    void PlayEmphasis(float amplitude, float frequency) override;

    // The newest `Capacity` requests, oldest first, in a fixed ring: recording never allocates.
    class RequestLog {
    public:
        std::size_t size() const { return _count; }
        bool empty() const { return _count == 0; }
        const Request& operator[](std::size_t i) const { return _slots[(_first + i) % Capacity]; }
        const Request& front() const { return (*this)[0]; }
        const Request& back() const { return (*this)[_count - 1]; }

    private:
        friend class RecordingHapticDevice;
        std::array<Request, Capacity> _slots{};
        std::size_t _first = 0;
        std::size_t _count = 0;
    };

    const RequestLog& Requests() const { return _requests; }
    std::int64_t TotalCount() const { return _total; }
    void Clear() {
        _requests._first = _requests._count = 0;
        _total = 0;
    }

private:
    void Record(const Request& request);

    RequestLog _requests;
    std::int64_t _total = 0;
};

} // namespace engine
