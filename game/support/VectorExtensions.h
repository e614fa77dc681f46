// Copies of a vector with one component replaced.
#pragma once

#include "engine/base/Math.h"

namespace furrow {

// Each function builds a new vector and leaves the caller's unchanged: ChangeY on (1, 2, 3) with 5
// gives (1, 5, 3).
struct VectorExtensions {
    static engine::Vec3 ChangeX(engine::Vec3 v, float x) { return {x, v.y, v.z}; }
    static engine::Vec3 ChangeY(engine::Vec3 v, float y) { return {v.x, y, v.z}; }
    static engine::Vec3 ChangeZ(engine::Vec3 v, float z) { return {v.x, v.y, z}; }
    static engine::Vec2 ChangeX(engine::Vec2 v, float x) { return {x, v.y}; }
    static engine::Vec2 ChangeY(engine::Vec2 v, float y) { return {v.x, y}; }
};

} // namespace furrow
