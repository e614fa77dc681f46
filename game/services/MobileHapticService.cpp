/*
 * Passes vibration requests on to whichever device is in use, after checking the stored
 * preference. The preference lives in LocalConfig and not in this object, so a change made there
 * takes effect at the next request. Muted requests are dropped before a device is chosen and are
 * not recorded either.
 */
#include "game/services/MobileHapticService.h"

#include "game/frame/LocalConfig.h"

namespace furrow {
namespace {

engine::HapticPattern PatternOf(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection:
        return engine::HapticPattern::Selection;
    case HapticPreset::Success:
        return engine::HapticPattern::Success;
    case HapticPreset::LightImpact:
        return engine::HapticPattern::LightImpact;
    }
    // Reached only by a value outside the three named presets, such as one cast from an integer.
    return engine::HapticPattern::Selection;
}

} // namespace

bool MobileHapticService::IsHapticEnabled() const {
    return LocalConfig::IsHapticEnabled();
}

void MobileHapticService::SetIsHapticEnabled(bool isEnabled) {
    LocalConfig::SetIsHapticEnabled(isEnabled);
}

void MobileHapticService::PlayEmphasis(float amplitude, float frequency) {
    if (IsHapticEnabled())
        Device().PlayEmphasis(amplitude, frequency);
}

void MobileHapticService::PlayConstant(float amplitude, float frequency, float duration) {
    if (IsHapticEnabled())
        Device().PlayConstant(amplitude, frequency, duration);
}

void MobileHapticService::PlayPreset(HapticPreset preset) {
    if (IsHapticEnabled())
        Device().PlayPreset(PatternOf(preset));
}

} // namespace furrow
