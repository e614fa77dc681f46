// engine/render/CameraView: the math of a camera — view and projection, world↔screen mapping, rays
// and frustum tests. Owns no scene object (the Camera component fills a CameraView each frame)
// and no GL. Pure math: any thread, any phase, testable headless.
// Conventions: +X right, +Y up, a camera looks along its rotation's +Z. Screen points are pixels
// from the top-left corner of the viewport, y down; their z is the distance in front of the camera.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/Mesh.h"

#include <array>

namespace engine {

enum class ProjectionKind : uint8_t { Perspective, Orthographic };

// normal·p + distance ≥ 0 on the inside.
struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0;
    float SignedDistance(Vec3 p) const { return glm::dot(normal, p) + distance; }
};

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1}; // unit length
    Vec3 At(float t) const { return origin + direction * t; }
    // Distance along the ray to the plane y = height; false when parallel or behind.
    bool IntersectGround(float height, float& t) const;
};

struct Frustum {
    enum Side { Left, Right, Bottom, Top, Near, Far };
    std::array<Plane, 6> planes;

    static Frustum FromViewProjection(const Mat4& viewProjection);
    bool Contains(Vec3 p) const;
    bool IntersectsSphere(Vec3 center, float radius) const {
        for (const Plane& plane : planes)
            if (plane.SignedDistance(center) < -radius)
                return false;
        return true;
    }
    // Conservative: a box is rejected only when it lies wholly outside one plane.
    bool Intersects(const Bounds& box) const;
};

// A convex region of up to kMaxPlanes planes, tested as a frustum is: for shapes a frustum cannot
// be, such as the view swept towards the sun. No planes: everything is inside.
struct ConvexVolume {
    static constexpr int kMaxPlanes = 24;
    std::array<Plane, kMaxPlanes> planes{};
    int count = 0;

    static ConvexVolume From(const Frustum& frustum);
    // False (and nothing added) when the volume is full.
    bool Add(const Plane& plane);
    bool Contains(Vec3 p) const;
    bool IntersectsSphere(Vec3 center, float radius) const {
        for (int i = 0; i < count; ++i)
            if (planes[i].SignedDistance(center) < -radius)
                return false;
        return true;
    }
    // Conservative: a box is rejected only when it lies wholly outside one plane.
    bool Intersects(const Bounds& box) const;
};

struct CameraView {
    ProjectionKind projection = ProjectionKind::Perspective;
    float fieldOfView = 60.0f;     // vertical, degrees (perspective)
    float orthographicSize = 5.0f; // half the view's height in world units (orthographic)
    float nearClip = 0.3f;
    float farClip = 500.0f;
    Vec3 position{0};
    Quat rotation = kIdentityRotation;
    Vec2 viewportSize{540, 960}; // pixels

    float Aspect() const { return viewportSize.y > 0 ? viewportSize.x / viewportSize.y : 1.0f; }
    Vec3 Forward() const { return rotation * Vec3(0, 0, 1); }
    Vec3 Right() const { return rotation * Vec3(1, 0, 0); }
    Vec3 Up() const { return rotation * Vec3(0, 1, 0); }
    void LookAt(Vec3 target, Vec3 up = Vec3(0, 1, 0)) { rotation = LookRotation(target - position, up); }

    Mat4 ViewMatrix() const;       // world → GL eye space (eye looks down −Z)
    Mat4 ProjectionMatrix() const; // GL clip space, depth −1..1
    Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
    Frustum GetFrustum() const { return Frustum::FromViewProjection(ViewProjection()); }

    // Pixels from the top-left; z = distance in front of the camera (negative: behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The inverse: a screen point at depth z (distance in front of the camera) in world space.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // 0..1 across the viewport from the top-left; z as WorldToScreenPoint.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    bool IsVisible(const Bounds& worldBounds) const { return GetFrustum().Intersects(worldBounds); }
};

} // namespace engine
