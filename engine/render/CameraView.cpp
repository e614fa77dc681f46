/*
 * Builds view and projection matrices, maps points between world and screen, and tests points and
 * boxes against sets of planes. Culling takes its planes straight from the combined matrix.
 * Mapping to the screen goes through the matrices, while the way back uses the camera's axes and
 * field of view without an inverse, so both paths have to keep the same conventions.
 */
#include "engine/render/CameraView.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {

namespace {

// Even the corner farthest along the normal is behind the plane.
bool BoxOutsidePlane(const Plane& plane, const Bounds& box) {
    // With normal (1, 0, 0) and distance −5, a box reaching x = 4 gives −1 and is outside.
    const Vec3 farthest(plane.normal.x >= 0 ? box.max.x : box.min.x,
                        plane.normal.y >= 0 ? box.max.y : box.min.y,
                        plane.normal.z >= 0 ? box.max.z : box.min.z);
    return plane.SignedDistance(farthest) < 0.0f;
}

} // namespace

bool Ray::IntersectGround(float height, float& t) const {
    if (std::fabs(direction.y) < 1e-8f)
        return false;
    // From height 10 with direction.y = −0.5, ground 0 is at t = 20. A hit behind the origin still
    // writes its negative t.
    t = (height - origin.y) / direction.y;
    return t >= 0.0f;
}

Frustum Frustum::FromViewProjection(const Mat4& m) {
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // Clip space keeps x, y and z within ±w, so each bound is the w row plus or minus another; the
    // order matches Frustum::Side.
    const Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        Vec3 n(raw[i]);
        // Unit normals make SignedDistance a world distance, which the sphere test compares with a
        // radius.
        float len = glm::length(n);
        f.planes[i] = {n / len, raw[i].w / len};
    }
    return f;
}

bool Frustum::Contains(Vec3 p) const {
    for (const Plane& plane : planes)
        if (plane.SignedDistance(p) < 0.0f)
            return false;
    return true;
}

bool Frustum::Intersects(const Bounds& box) const {
    if (box.Empty())
        return false;
    for (const Plane& plane : planes)
        if (BoxOutsidePlane(plane, box))
            return false;
    return true;
}

ConvexVolume ConvexVolume::From(const Frustum& frustum) {
    ConvexVolume v;
    for (const Plane& plane : frustum.planes)
        v.Add(plane);
    return v;
}

bool ConvexVolume::Add(const Plane& plane) {
    if (count == kMaxPlanes)
        return false;
    planes[count++] = plane;
    return true;
}

bool ConvexVolume::Contains(Vec3 p) const {
    for (int i = 0; i < count; ++i)
        if (planes[i].SignedDistance(p) < 0.0f)
            return false;
    return true;
}

bool ConvexVolume::Intersects(const Bounds& box) const {
    if (box.Empty())
        return false;
    for (int i = 0; i < count; ++i)
        if (BoxOutsidePlane(planes[i], box))
            return false;
    return true;
}

Mat4 CameraView::ViewMatrix() const {
    const Vec3 r = Right(), u = Up(), f = Forward();
    Mat4 v(1.0f);
    // Rows are the camera's axes; GL's eye looks down −Z, so forward goes in negated.
    v[0][0] = r.x, v[1][0] = r.y, v[2][0] = r.z;
    v[0][1] = u.x, v[1][1] = u.y, v[2][1] = u.z;
    v[0][2] = -f.x, v[1][2] = -f.y, v[2][2] = -f.z;
    v[3][0] = -glm::dot(r, position);
    v[3][1] = -glm::dot(u, position);
    // Positive because the forward row is negated: from z = −10 looking along +Z, the world origin
    // lands at eye z = −10.
    v[3][2] = glm::dot(f, position);
    return v;
}

Mat4 CameraView::ProjectionMatrix() const {
    if (projection == ProjectionKind::Orthographic) {
        float h = orthographicSize, w = orthographicSize * Aspect();
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

Vec3 CameraView::WorldToViewportPoint(Vec3 world) const {
    Vec4 clip = ViewProjection() * Vec4(world, 1.0f);
    // Measured along Forward, so it stays linear and is negative behind the camera, where
    // perspective's negative w mirrors x and y.
    float depth = glm::dot(Forward(), world - position);
    if (std::fabs(clip.w) < 1e-12f)
        return {0.5f, 0.5f, depth};
    Vec3 ndc = Vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f, depth};
}

Vec3 CameraView::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = WorldToViewportPoint(world);
    return {v.x * viewportSize.x, v.y * viewportSize.y, v.z};
}

Vec3 CameraView::ScreenToWorldPoint(Vec3 screen) const {
    float ndcX = viewportSize.x > 0 ? screen.x / viewportSize.x * 2.0f - 1.0f : 0.0f;
    float ndcY = viewportSize.y > 0 ? 1.0f - screen.y / viewportSize.y * 2.0f : 0.0f;
    // Half the view's height at depth z: at 540×960, 60° and z = 10 about 5.77, which makes halfW
    // about 3.25.
    float halfH = projection == ProjectionKind::Orthographic
                      ? orthographicSize
                      : std::tan(glm::radians(fieldOfView) * 0.5f) * screen.z;
    float halfW = halfH * Aspect();
    return position + Right() * (ndcX * halfW) + Up() * (ndcY * halfH) + Forward() * screen.z;
}

Ray CameraView::ScreenPointToRay(Vec2 screen) const {
    // Starting on the near plane means t = 0 is not the camera's position; in perspective nearClip
    // must be non-zero to give a direction.
    Vec3 onNear = ScreenToWorldPoint(Vec3(screen, nearClip));
    Vec3 direction =
        projection == ProjectionKind::Orthographic ? Forward() : glm::normalize(onNear - position);
    return {onNear, direction};
}

} // namespace engine
