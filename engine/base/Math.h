// engine/base/Math: the vector, rotation and colour types every module speaks.
// Thin aliases over glm plus the few helpers glm lacks; no behaviour of its own.
#pragma once

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// A colour of four floats in 0..1 (linear), as authored.
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline constexpr Quat kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees (x pitch, y yaw, z roll), applied Z, X, Y like most engines.
Quat EulerDegrees(Vec3 degrees);
// The inverse of EulerDegrees, in degrees.
Vec3 ToEulerDegrees(const Quat& q);
// Rotation whose forward (+Z) looks along `forward`, with `up` as the up hint.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

} // namespace engine
