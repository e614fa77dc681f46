/*
 * Binds the movement records to their content keys and finds one by body type. Only `_type` is
 * marked required; the rates start at 0 in the class.
 */
#include "game/machines/CharacterSettings.h"

#include "game/frame/EnumContent.h"

namespace furrow {

void CharacterConfig::Describe(engine::ContentFields<CharacterConfig>& fields) {
    fields.Field("_type", &CharacterConfig::_type).Required();
    fields.Field("Acceleration", &CharacterConfig::Acceleration);
    fields.Field("PushMaxDistanceDelta", &CharacterConfig::PushMaxDistanceDelta);
    fields.Field("RotationSpeed", &CharacterConfig::RotationSpeed);
    fields.Field("MaxWheelRotationSpeed", &CharacterConfig::MaxWheelRotationSpeed);
    fields.Field("WheelAngleRotationSpeed", &CharacterConfig::WheelAngleRotationSpeed);
}

void CharacterSettings::Describe(engine::ContentFields<CharacterSettings>& fields) {
    fields.Field("MachineConfigs", &CharacterSettings::MachineConfigs);
}

// The result points into MachineConfigs, so it is good only until that vector is reassigned or
// resized.
const CharacterConfig* CharacterSettings::GetMachineConfig(CharacterControllerType type) const {
    for (const CharacterConfig& config : MachineConfigs)
        if (config.Type() == type)
            return &config;
    return nullptr;
}

} // namespace furrow
