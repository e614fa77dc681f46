#include "engine/render/Lighting.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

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
        z = std::min(f, 0.5f * (n + f) * (1.0f + k2));
        radius =
            std::max(std::sqrt((f - z) * (f - z) + f * f * k2), std::sqrt((z - n) * (z - n) + n * n * k2));
    } else {
        float h = camera.orthographicSize, w = h * camera.Aspect();
        z = 0.5f * (n + f);
        radius = std::sqrt(0.25f * (f - n) * (f - n) + h * h + w * w);
    }
    Vec3 center = camera.position + camera.Forward() * z;

    Vec3 dir = glm::length(light.direction) > 1e-6f ? glm::normalize(light.direction) : Vec3(0, -1, 0);
    Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const float texel = 2.0f * radius / static_cast<float>(s.resolution);

    // Snap the centre to whole texels in light space, for the same reason.
    Mat4 lightView = glm::lookAt(Vec3(0), dir, up);
    Vec3 ls = Vec3(lightView * Vec4(center, 1.0f));
    ls.x = std::floor(ls.x / texel) * texel;
    ls.y = std::floor(ls.y / texel) * texel;
    center = Vec3(glm::inverse(lightView) * Vec4(ls, 1.0f));

    // Casters up to this far behind the sphere (towards the sun) still throw shadows into it.
    const float casterReach = std::max(radius, 40.0f);
    Vec3 eye = center - dir * (radius + casterReach);
    Mat4 view = glm::lookAt(eye, center, up);
    const float depthRange = 2.0f * radius + casterReach;
    Mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0f, depthRange);

    plan.enabled = true;
    plan.filterRadius = s.quality == ShadowQuality::All ? 1 : 0;
    plan.lightViewProjection = projection * view;
    plan.casterVolume = Frustum::FromViewProjection(plan.lightViewProjection);
    plan.center = center;
    plan.radius = radius;
    plan.texelWorld = texel;
    // Depth in the map runs 0..1 over depthRange; a texel of bias is its world size in those units.
    plan.depthBias = std::max(0.0f, s.depthBias) * texel / depthRange;
    plan.normalBias = std::max(0.0f, s.normalBias) * texel;
    plan.fadeEnd = distance;
    plan.fadeStart = distance * 0.8f;
    return plan;
}

} // namespace engine
