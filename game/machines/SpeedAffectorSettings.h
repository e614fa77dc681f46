// The speed bonuses of road and field zones, one record per zone type. Only the tractor gets them.
#pragma once

#include "engine/content/ContentFields.h"
#include "game/frame/SpeedAffectorType.h"

#include <vector>

namespace furrow {

class SpeedAffectorConfig {
public:
    SpeedAffectorConfig() = default;
    SpeedAffectorConfig(SpeedAffectorType type, float additionalSpeed, float additionalRotationSpeed)
        : Type(type), AdditionalSpeed(additionalSpeed), AdditionalRotationSpeed(additionalRotationSpeed) {}

    SpeedAffectorType Type = SpeedAffectorType::PlantingField;
    float AdditionalSpeed = 0;         // world units per second on top of the top speed
    float AdditionalRotationSpeed = 0; // on top of the yaw rate

    // Run-time tuning; nothing in the game calls them.
    void SetAdditionalSpeed(float value) { AdditionalSpeed = value; }
    void SetAdditionalRotationSpeed(float value) { AdditionalRotationSpeed = value; }

    static void Describe(engine::ContentFields<SpeedAffectorConfig>& fields);
};

class SpeedAffectorSettings {
public:
    SpeedAffectorSettings() = default;
    explicit SpeedAffectorSettings(std::vector<SpeedAffectorConfig> configs)
        : _speedAffectorConfigs(std::move(configs)) {}

    // The first record of `type`, or null.
    const SpeedAffectorConfig* GetSpeedAffectorConfig(SpeedAffectorType type) const;
    const std::vector<SpeedAffectorConfig>& SpeedAffectorConfigs() const { return _speedAffectorConfigs; }

    static void Describe(engine::ContentFields<SpeedAffectorSettings>& fields);

private:
    std::vector<SpeedAffectorConfig> _speedAffectorConfigs;
};

} // namespace furrow
