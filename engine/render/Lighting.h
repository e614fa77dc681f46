// engine/render/Lighting: the sun, the sky and the shadow settings, and the shadow plan they make.
// Owns the run-time switchable shadow settings (quality, depth bias, distance) that a quality
// controller changes and blends, and the pure math that turns them into a shadow map's view.
// No GL: the plan is computed (and testable) headless. Change settings in any phase; they apply to
// the next rendered frame and never reallocate anything, so a per-step blend is cheap.
#pragma once

#include "engine/render/CameraView.h"

#include <array>

namespace engine {

enum class ShadowQuality : uint8_t {
    Disable = 0,  // no shadow pass at all
    HardOnly = 1, // one filtered tap
    All = 2       // soft: a wider filtered kernel
};

struct ShadowSettings {
    ShadowQuality quality = ShadowQuality::All;
    float depthBias = 1.0f;  // in shadow-map texels (scales with distance); fights acne
    float normalBias = 1.0f; // in shadow-map texels, along the surface normal
    float distance = 45.0f;  // world units from the camera that receive shadows; 0 turns them off
    float strength = 0.6f;   // 0 none … 1 black
    int resolution = 2048;   // texels per side; fixed for the renderer's lifetime

    // Blends the numeric values (quality is taken from `to` once t reaches 1, else kept from `from`).
    static ShadowSettings Lerp(const ShadowSettings& from, const ShadowSettings& to, float t);
};

struct DirectionalLightParams {
    Vec3 direction = glm::normalize(Vec3(-0.35f, -1.0f, 0.45f)); // where the light travels
    Rgba color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 0.75f;
};

// The friendly outdoor look: a sky gradient, hemisphere ambient and distance haze.
struct Environment {
    Rgba skyTop{0.38f, 0.66f, 0.98f, 1};
    Rgba skyHorizon{0.80f, 0.92f, 1.0f, 1};
    Rgba ambientSky{0.62f, 0.68f, 0.78f, 1};
    Rgba ambientGround{0.42f, 0.38f, 0.32f, 1};
    Rgba fogColor{0.80f, 0.92f, 1.0f, 1};
    float fogStart = 60.0f;
    float fogEnd = 160.0f;
};

// What the renderer needs to draw (and sample) this frame's shadow map.
struct ShadowPlan {
    bool enabled = false;
    int filterRadius = 0; // 0: one tap; 1: 3×3 taps
    Mat4 lightViewProjection{1.0f};
    Vec3 lightDirection{0, -1, 0}; // unit, where the light travels
    // What may cast a shadow someone sees: the shadowed part of the view swept towards the sun,
    // inside the map. Casters elsewhere (the rest of the map's square) would only shade what is unseen.
    ConvexVolume casterVolume;
    Frustum mapVolume; // all the map holds
    Vec3 center{0};    // the shadowed sphere around the camera's near view
    float radius = 0;
    float texelWorld = 0;             // world size of one shadow texel
    float depthBias = 0;              // in the map's depth units (0..1)
    float normalBias = 0;             // world units
    float fadeStart = 0, fadeEnd = 0; // shadows fade out with distance from the camera
};

ShadowPlan PlanShadows(const CameraView& camera, const DirectionalLightParams& light,
                       const ShadowSettings& settings);

// The corners of the view from its near plane to `reach` (the shadowed part of it).
std::array<Vec3, 8> ViewSliceCorners(const CameraView& camera, float reach);

// The region whose casters can shade a receiver inside the convex hull of `points`: that hull swept
// towards the sun, cut to the map. Many points give way to their bounding box across the light.
ConvexVolume SweepTowardsLight(const ShadowPlan& plan, const Vec3* points, size_t count);

// The caster volume narrowed to receivers inside `receivers` (a box around all that is drawn in
// view): only the part of the shadowed view inside it is swept. A flat farm's casters then come from
// a thin slab of the view, not from the view's whole depth below the ground.
ConvexVolume FitCastersToReceivers(const ShadowPlan& plan, const CameraView& camera, const Bounds& receivers);

} // namespace engine
