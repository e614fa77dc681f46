// Tuning of staff workers and the capacities of the stores they fill. It sits with the stores rather
// than with the workers because the barn's and the workers' stores are built from it.
#pragma once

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

    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("BarnBackpackSingleHarvestCapacity", self.BarnBackpackSingleHarvestCapacity);
        fields.Field("StaffBackpackCapacity", self.StaffBackpackCapacity);
        fields.Field("MaxWheelRotationSpeed", self.MaxWheelRotationSpeed);
        fields.Field("CharacterSpeed", self.CharacterSpeed);
        fields.Field("CharacterAngularSpeed", self.CharacterAngularSpeed);
        fields.Field("CharacterAcceleration", self.CharacterAcceleration);
        fields.Field("TractorSpeed", self.TractorSpeed);
        fields.Field("TractorAngularSpeed", self.TractorAngularSpeed);
        fields.Field("TractorAcceleration", self.TractorAcceleration);
    }
};

} // namespace furrow
