// Vibration requests of the game; muted by the player's haptics preference.
#pragma once

#include "game/services/HapticPreset.h"

namespace furrow {

class IHapticService {
public:
    virtual ~IHapticService() = default;

    virtual bool IsHapticEnabled() const = 0;
    virtual void SetIsHapticEnabled(bool isEnabled) = 0;
    virtual void ToggleHaptic(bool isEnabled) = 0;
    // Amplitude and frequency on the haptics library's 0..1 scale; duration in seconds.
    virtual void PlayEmphasis(float amplitude, float frequency) = 0;
    virtual void PlayConstant(float amplitude, float frequency, float duration) = 0;
    virtual void PlayPreset(HapticPreset preset) = 0;
};

} // namespace furrow
