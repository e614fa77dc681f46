/*
 * Maps the content fields of the zone bonuses and finds the record for a zone type by a linear
 * scan.
 */
#include "game/machines/SpeedAffectorSettings.h"

#include "game/frame/EnumContent.h"

namespace furrow {

void SpeedAffectorConfig::Describe(engine::ContentFields<SpeedAffectorConfig>& fields) {
    fields.Field("Type", &SpeedAffectorConfig::Type).Required();
    fields.Field("AdditionalSpeed", &SpeedAffectorConfig::AdditionalSpeed);
    fields.Field("AdditionalRotationSpeed", &SpeedAffectorConfig::AdditionalRotationSpeed);
}

void SpeedAffectorSettings::Describe(engine::ContentFields<SpeedAffectorSettings>& fields) {
    fields.Field("_speedAffectorConfigs", &SpeedAffectorSettings::_speedAffectorConfigs);
}

// The pointer refers into the settings' own vector, so it is valid only while that vector lives
// unchanged. PlayerController turns a null into NotFoundError.
const SpeedAffectorConfig* SpeedAffectorSettings::GetSpeedAffectorConfig(SpeedAffectorType type) const {
    for (const SpeedAffectorConfig& config : _speedAffectorConfigs)
        if (config.Type == type)
            return &config;
    return nullptr;
}

} // namespace furrow
