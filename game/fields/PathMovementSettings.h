// How fast a crop rides along a path and turns to follow it.
#pragma once

namespace furrow {

struct PathMovementSettings {
    float MovementSpeed = 0;
    float RotationSpeed = 0;

    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("MovementSpeed", self.MovementSpeed);
        fields.Field("RotationSpeed", self.RotationSpeed);
    }
};

} // namespace furrow
