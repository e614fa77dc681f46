// Internal: exact overlap and ray tests between oriented boxes, spheres and capsules in world space.
// Triggers and queries never go through Bullet, so these decide every trigger pair and query hit.
#pragma once

#include "engine/base/Math.h"

#include <optional>

namespace engine::detail {

enum class SolidKind { Box, Sphere, Capsule };

struct Aabb {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
};

// A shape placed in the world. A capsule is a segment of half-length `halfSegment` along `axes[1]`
// swept by `radius`.
struct WorldSolid {
    SolidKind kind = SolidKind::Box;
    Vec3 center{0.0f};
    glm::mat3 axes{1.0f}; // columns: the shape's local x, y, z in world space
    Vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float halfSegment = 0.0f;

    Vec3 SegmentA() const { return center - axes[1] * halfSegment; }
    Vec3 SegmentB() const { return center + axes[1] * halfSegment; }
};

struct RayContact {
    float distance = 0;
    Vec3 normal{0.0f};
};

Aabb BoundsOf(const WorldSolid& solid);

// True when the two solids share interior volume (merely touching surfaces do not count).
bool Overlaps(const WorldSolid& a, const WorldSolid& b);

// First entry of the ray origin + t * direction (direction of unit length), 0 <= t <= maxDistance,
// into the solid. A ray that starts inside the solid does not hit it.
std::optional<RayContact> Raycast(const WorldSolid& solid, Vec3 origin, Vec3 direction, float maxDistance);

} // namespace engine::detail
