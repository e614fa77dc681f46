// How fast a crop rides along a path and turns to follow it.
#pragma once

#include "engine/content/ContentFields.h"
namespace furrow {

struct PathMovementSettings {
    float MovementSpeed = 0;
    float RotationSpeed = 0;

    static void Describe(engine::ContentFields<PathMovementSettings>& fields) {
        fields.Field("MovementSpeed", &PathMovementSettings::MovementSpeed);
        fields.Field("RotationSpeed", &PathMovementSettings::RotationSpeed);
    }
};

} // namespace furrow
