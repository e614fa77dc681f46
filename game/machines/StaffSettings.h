// Tuning of staff workers and the capacities of the stores they fill. It sits with the stores rather
// than with the workers because the barn's and the workers' stores are built from it.
#pragma once

#include "engine/content/ContentChecks.h"
#include "engine/content/ContentFields.h"

#include <cstdint>

namespace furrow {

class StaffSettings {
public:
    std::int32_t BarnBackpackSingleHarvestCapacity = 0;
    std::int32_t StaffBackpackCapacity = 0;
    float MaxWheelRotationSpeed = 0; // degrees per second
    float CharacterSpeed = 0;
    float CharacterAngularSpeed = 0;
    float CharacterAcceleration = 0;
    float TractorSpeed = 0;
    float TractorAngularSpeed = 0;
    float TractorAcceleration = 0;

    static void Describe(engine::ContentFields<StaffSettings>& fields) {
        fields.Field("BarnBackpackSingleHarvestCapacity", &StaffSettings::BarnBackpackSingleHarvestCapacity)
            .Check(engine::checks::AtLeast(0));
        fields.Field("StaffBackpackCapacity", &StaffSettings::StaffBackpackCapacity)
            .Check(engine::checks::AtLeast(0));
        fields.Field("MaxWheelRotationSpeed", &StaffSettings::MaxWheelRotationSpeed);
        fields.Field("CharacterSpeed", &StaffSettings::CharacterSpeed);
        fields.Field("CharacterAngularSpeed", &StaffSettings::CharacterAngularSpeed);
        fields.Field("CharacterAcceleration", &StaffSettings::CharacterAcceleration);
        fields.Field("TractorSpeed", &StaffSettings::TractorSpeed);
        fields.Field("TractorAngularSpeed", &StaffSettings::TractorAngularSpeed);
        fields.Field("TractorAcceleration", &StaffSettings::TractorAcceleration);
    }
};

} // namespace furrow
