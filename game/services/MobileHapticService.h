// Haptics through the device when the platform bound one, recorded otherwise; muted by the player's
// "IsHapticEnabled" preference, read at every request.
#pragma once

#include "engine/haptics/Haptics.h"
#include "game/services/IHapticService.h"

namespace furrow {

class MobileHapticService final : public IHapticService {
public:
    void Construct(engine::IHapticDevice* device) { _device = device; }

    bool IsHapticEnabled() const override;
    void SetIsHapticEnabled(bool isEnabled) override;
    void ToggleHaptic(bool isEnabled) override { SetIsHapticEnabled(isEnabled); }
    void PlayEmphasis(float amplitude, float frequency) override;
    void PlayConstant(float amplitude, float frequency, float duration) override;
    void PlayPreset(HapticPreset preset) override;

    // What was asked of a missing device (empty while a real device is bound).
    const engine::RecordingHapticDevice& Recorder() const { return _recorder; }

private:
    engine::IHapticDevice& Device() { return _device ? *_device : _recorder; }

    engine::IHapticDevice* _device = nullptr;
    engine::RecordingHapticDevice _recorder;
};

} // namespace furrow
