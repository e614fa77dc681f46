/*
 * Turns a camera, a sun direction and settings into the view of a shadow map and the volume of
 * casters worth drawing into it. PlanShadows fits a sphere around the shadowed part of the view
 * and builds the map's projection from it. SweepTowardsLight then extends a set of points towards
 * the sun, first for the whole slice and, through FitCastersToReceivers, for just the part that
 * holds receivers. Volumes are sets of planes whose normals point inward, so a negative distance
 * means outside.
 */
#include "engine/render/Lighting.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {
// Appends the part of segment a–b inside every plane (both ends when it is not cut away).
template <typename Planes>
void ClipSegmentInto(Vec3 a, Vec3 b, const Planes& planes, std::array<Vec3, 48>& out, size_t& count) {
    // The kept part runs from t0 to t1 along a–b, and each plane can only shorten it. With da = -1
    // and db = 3 the segment enters at -1 / -4 = 0.25. The signs differ wherever the division is
    // done, so it is never by zero.
    float t0 = 0, t1 = 1;
    for (const Plane& plane : planes) {
        const float da = plane.SignedDistance(a), db = plane.SignedDistance(b);
        if (da < 0 && db < 0)
            return;
        if (da < 0)
            t0 = std::max(t0, da / (da - db));
        else if (db < 0)
            t1 = std::min(t1, da / (da - db));
        if (t0 > t1)
            return;
    }
    if (count + 2 > out.size())
        return;
    out[count++] = a + (b - a) * t0;
    out[count++] = a + (b - a) * t1;
}
} // namespace

// `t` is clamped, so nothing is extrapolated. The resolution stays that of `from` even at t = 1.
ShadowSettings ShadowSettings::Lerp(const ShadowSettings& from, const ShadowSettings& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    ShadowSettings out = from;
    out.depthBias = from.depthBias + (to.depthBias - from.depthBias) * t;
    out.normalBias = from.normalBias + (to.normalBias - from.normalBias) * t;
    out.distance = from.distance + (to.distance - from.distance) * t;
    out.strength = from.strength + (to.strength - from.strength) * t;
    if (t >= 1.0f)
        out.quality = to.quality;
    return out;
}

ShadowPlan PlanShadows(const CameraView& camera, const DirectionalLightParams& light,
                       const ShadowSettings& s) {
    ShadowPlan plan;
    const float distance = std::min(s.distance, camera.farClip);
    // The negated comparisons also turn shadows off for a NaN distance or strength. The plan
    // returned is the default one, with `enabled` false.
    if (s.quality == ShadowQuality::Disable || !(distance > camera.nearClip) || !(s.strength > 0.0f) ||
        s.resolution <= 0)
        return plan;

    // The smallest sphere around the view slice [near, distance]: it does not change size as the
    // camera turns, so shadow texels stay put and edges do not crawl.
    const float n = camera.nearClip, f = distance;
    float z, radius;
    if (camera.projection == ProjectionKind::Perspective) {
        float t = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
        float k2 = t * t * (1.0f + camera.Aspect() * camera.Aspect()); // squared corner slope
        // This depth is equally far from the near and far corners; it is capped at f, where the
        // far corners alone set the size. With n = 1, f = 9 and k2 = 0.5, z is 7.5 and both
        // distances are the root of 42.75, about 6.54.
        z = std::min(f, 0.5f * (n + f) * (1.0f + k2));
        radius =
            std::max(std::sqrt((f - z) * (f - z) + f * f * k2), std::sqrt((z - n) * (z - n) + n * n * k2));
    } else {
        // The orthographic size is half the view's height; the slice is a box, so its middle
        // serves as centre.
        float h = camera.orthographicSize, w = h * camera.Aspect();
        z = 0.5f * (n + f);
        radius = std::sqrt(0.25f * (f - n) * (f - n) + h * h + w * w);
    }
    Vec3 center = camera.position + camera.Forward() * z;

    Vec3 dir = glm::length(light.direction) > 1e-6f ? glm::normalize(light.direction) : Vec3(0, -1, 0);
    // lookAt needs an up vector that is not parallel to the direction, so a nearly vertical sun
    // takes z. SweepTowardsLight makes the same choice.
    Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const float texel = 2.0f * radius / static_cast<float>(s.resolution);

    // Snap the centre to whole texels in light space, for the same reason.
    Mat4 lightView = glm::lookAt(Vec3(0), dir, up);
    // This view sits at the world origin, so the texel grid stays fixed while the camera moves.
    // Depth is left unsnapped, since moving along the light does not shift texels.
    Vec3 ls = Vec3(lightView * Vec4(center, 1.0f));
    ls.x = std::floor(ls.x / texel) * texel;
    ls.y = std::floor(ls.y / texel) * texel;
    center = Vec3(glm::inverse(lightView) * Vec4(ls, 1.0f));

    // Casters up to this far behind the sphere (towards the sun) still throw shadows into it.
    const float casterReach = std::max(radius, 40.0f);
    // With a radius of 20 the eye stands 60 back and the depth range is 80, which ends exactly at
    // the sphere's far side.
    Vec3 eye = center - dir * (radius + casterReach);
    Mat4 view = glm::lookAt(eye, center, up);
    const float depthRange = 2.0f * radius + casterReach;
    Mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0f, depthRange);

    plan.enabled = true;
    plan.filterRadius = s.quality == ShadowQuality::All ? 1 : 0;
    plan.lightViewProjection = projection * view;
    plan.lightDirection = dir;
    plan.mapVolume = Frustum::FromViewProjection(plan.lightViewProjection);
    plan.center = center;
    plan.radius = radius;
    plan.texelWorld = texel;
    // Depth in the map runs 0..1 over depthRange; a texel of bias is its world size in those units.
    plan.depthBias = std::max(0.0f, s.depthBias) * texel / depthRange;
    plan.normalBias = std::max(0.0f, s.normalBias) * texel;
    plan.fadeEnd = distance;
    plan.fadeStart = distance * 0.8f;
    // Must come after the plan's light direction and map volume are set, because the sweep reads
    // both.
    const std::array<Vec3, 8> slice = ViewSliceCorners(camera, distance);
    plan.casterVolume = SweepTowardsLight(plan, slice.data(), slice.size());
    return plan;
}

// Unprojects the corners of the clip cube. Bits 0, 1 and 2 of the index pick the x, y and depth
// side, so two indices that differ in one bit share an edge; FitCastersToReceivers relies on this.
std::array<Vec3, 8> ViewSliceCorners(const CameraView& camera, float reach) {
    CameraView slice = camera;
    slice.farClip = reach;
    const Mat4 toWorld = glm::inverse(slice.ViewProjection());
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const Vec4 p = toWorld * Vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
        corners[i] = Vec3(p) / p.w;
    }
    return corners;
}

// Works on the points flattened across the light: each edge of their outline becomes a plane
// parallel to it, leaving the side towards the sun open until the map's planes close it. With no
// points the offsets become minus infinity, so the volume holds nothing.
ConvexVolume SweepTowardsLight(const ShadowPlan& plan, const Vec3* points, size_t count) {
    ConvexVolume volume;
    const Vec3 dir = plan.lightDirection;
    const Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // `upAcross` needs no normalizing, being the cross product of two perpendicular unit vectors.
    const Vec3 across = glm::normalize(glm::cross(dir, up)), upAcross = glm::cross(across, dir);
    // Rounding must never drop a caster the map would hold.
    constexpr float kMargin = 0.01f;
    constexpr size_t kMaxHullPoints = 48;
    std::array<Vec2, kMaxHullPoints> flat;
    const size_t n = std::min(count, kMaxHullPoints);
    float deepest = -INFINITY;
    for (size_t i = 0; i < count; ++i) {
        deepest = std::max(deepest, glm::dot(points[i], dir));
        if (i < n)
            flat[i] = {glm::dot(points[i], across), glm::dot(points[i], upAcross)};
    }
    // Anything beyond the deepest point (seen from the sun) is behind every receiver.
    volume.Add({-dir, deepest + kMargin});

    // Convex hull of the points across the light (monotone chain), counter-clockwise.
    std::sort(flat.begin(), flat.begin() + n,
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::array<Vec2, 2 * kMaxHullPoints> hull;
    size_t k = 0;
    auto turn = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    for (size_t i = 0; i < n; ++i) {
        // Zero counts as a wrong turn, so repeated points and points along an edge drop out and no
        // edge has zero length.
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], flat[i]) <= 0)
            --k;
        hull[k++] = flat[i];
    }
    // Walks back from the last point but one; `lower` keeps this pass from eating into the first
    // chain. The starting point is added again at the end, hence one edge fewer than points.
    for (size_t i = n - 1, lower = k + 1; n > 1 && i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], flat[i]) <= 0)
            --k;
        hull[k++] = flat[i];
    }
    const size_t edges = k > 0 ? k - 1 : 0;
    // Fewer than three edges means the points lie on a line or a single spot; that, too many
    // points or too many planes falls back to the box.
    const bool fits = count <= kMaxHullPoints && edges >= 3 &&
                      edges + 1 + plan.mapVolume.planes.size() <= ConvexVolume::kMaxPlanes;
    if (fits) {
        for (size_t i = 0; i < edges; ++i) {
            const Vec2 a = hull[i], b = hull[i + 1];
            // The hull runs counter-clockwise, so the left of each edge is inside: (0,0) to (1,0)
            // gives (0,1).
            const Vec2 inward = glm::normalize(Vec2(a.y - b.y, b.x - a.x));
            volume.Add({across * inward.x + upAcross * inward.y, kMargin - glm::dot(inward, a)});
        }
    } else { // the box across the light around every point
        Vec2 lo(INFINITY), hi(-INFINITY);
        for (size_t i = 0; i < count; ++i) {
            const Vec2 p(glm::dot(points[i], across), glm::dot(points[i], upAcross));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        volume.Add({across, kMargin - lo.x});
        volume.Add({-across, kMargin + hi.x});
        volume.Add({upAcross, kMargin - lo.y});
        volume.Add({-upAcross, kMargin + hi.y});
    }
    for (const Plane& plane : plan.mapVolume.planes)
        volume.Add(plane);
    return volume;
}

// Pass the camera the plan was made with, since the slice is rebuilt from it and `fadeEnd`. If the
// box and the slice do not meet, no points remain and the volume is empty.
ConvexVolume FitCastersToReceivers(const ShadowPlan& plan, const CameraView& camera,
                                   const Bounds& receivers) {
    if (!plan.enabled)
        return plan.casterVolume;
    // The corners of the two convex shapes' common part: where each one's edges run inside the other.
    CameraView slice = camera;
    slice.farClip = plan.fadeEnd;
    const Frustum sliceVolume = slice.GetFrustum();
    const std::array<Vec3, 8> corners = ViewSliceCorners(camera, plan.fadeEnd);
    const std::array<Plane, 6> boxPlanes = {{{{1, 0, 0}, -receivers.min.x},
                                             {{-1, 0, 0}, receivers.max.x},
                                             {{0, 1, 0}, -receivers.min.y},
                                             {{0, -1, 0}, receivers.max.y},
                                             {{0, 0, 1}, -receivers.min.z},
                                             {{0, 0, -1}, receivers.max.z}}};
    std::array<Vec3, 48> points;
    size_t count = 0;
    if (!receivers.Empty()) {
        // Taking only unset bits visits each of the 12 edges once. Both shapes give 24 segments of
        // two points, which just fills the 48 places.
        for (int i = 0; i < 8; ++i)
            for (int bit = 1; bit < 8; bit <<= 1)
                if (!(i & bit)) {
                    ClipSegmentInto(corners[i], corners[i | bit], boxPlanes, points, count);
                    const Vec3 a(i & 1 ? receivers.max.x : receivers.min.x,
                                 i & 2 ? receivers.max.y : receivers.min.y,
                                 i & 4 ? receivers.max.z : receivers.min.z);
                    const int j = i | bit;
                    const Vec3 b(j & 1 ? receivers.max.x : receivers.min.x,
                                 j & 2 ? receivers.max.y : receivers.min.y,
                                 j & 4 ? receivers.max.z : receivers.min.z);
                    ClipSegmentInto(a, b, sliceVolume.planes, points, count);
                }
    }
    return SweepTowardsLight(plan, points.data(), count);
}

} // namespace engine
