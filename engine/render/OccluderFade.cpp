/*
 * Fades scene objects that block the camera's view. Start records each child renderer's material
 * and colour next to a blended twin material, and LateUpdate uses those records to test the line
 * of sight and move a single fade value between 0 and 1. Apply turns that value into materials and
 * alphas, so it must run after each change of the fade.
 */
#include "engine/render/OccluderFade.h"

#include "engine/core/SceneObject.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace engine {
namespace {
// Slab test of the segment a→b against a box.
bool FadeSegmentHitsBox(Vec3 a, Vec3 b, const Bounds& box) {
    if (box.Empty())
        return false;
    // The part of the segment inside the slabs so far, as fractions of its length. From x = 0 to x
    // = 10, a box spanning 4 to 6 narrows it to 0.4 to 0.6.
    float enter = 0, leave = 1;
    const Vec3 d = b - a;
    for (int axis = 0; axis < 3; ++axis) {
        // Nearly parallel to this slab, where dividing would blow up: the segment misses unless it
        // already starts between the two planes.
        if (std::abs(d[axis]) < 1e-6f) {
            if (a[axis] < box.min[axis] || a[axis] > box.max[axis])
                return false;
            continue;
        }
        float t0 = (box.min[axis] - a[axis]) / d[axis];
        float t1 = (box.max[axis] - a[axis]) / d[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

// The blended twin of a look: the same colours and light, drawn see-through (and so casting no shadow).
MaterialId FadeBlendedTwin(RenderResources& resources, MaterialId opaque) {
    const Material* look = resources.GetMaterial(opaque);
    if (!look || look->transparent)
        return opaque;
    // The derived name is the lookup key, so renderers that share a look also share one twin.
    const std::string name = look->name + ".faded";
    if (MaterialId twin = resources.FindMaterial(name))
        return twin;
    // Copied before AddMaterial, which may reallocate the materials and leave `look` dangling.
    Material twin = *look;
    twin.name = name;
    twin.transparent = true;
    return resources.AddMaterial(twin);
}
} // namespace

void OccluderFade::Start() {
    _renderers.clear();
    for (MeshRenderer* r : Object().GetComponentsInChildren<MeshRenderer>(true)) {
        RenderWorld* world = r->World();
        if (!world)
            continue;
        const MaterialId blended = FadeBlendedTwin(world->Resources(), r->Material());
        _renderers.push_back({WeakRef(r), r->Material(), blended, r->HasColorOverride(), r->Color()});
    }
}

bool OccluderFade::Occludes(Vec3 eye, Vec3 focus) const {
    for (const Faded& f : _renderers)
        if (MeshRenderer* r = f.renderer.Get();
            r && r->IsActiveAndEnabled() && FadeSegmentHitsBox(eye, focus, r->WorldBounds()))
            return true;
    return false;
}

void OccluderFade::LateUpdate() {
    if (_renderers.empty())
        return;
    MeshRenderer* first = _renderers.front().renderer.Get();
    RenderWorld* world = first ? first->World() : nullptr;
    Camera* camera = world ? world->MainCamera() : nullptr;
    bool hide = false;
    if (camera && world->Focus())
        hide = Occludes(camera->Object().GetTransform().Position(), *world->Focus());
    // With a fade time of 0.25 s, a 0.05 s frame moves the fade by 0.2, so five frames complete
    // it. A time of zero or less completes it in one.
    const float step = _fadeTime > 0 ? GetTime().deltaTime / _fadeTime : 1.0f;
    const float fade = std::clamp(_fade + (hide ? step : -step), 0.0f, 1.0f);
    // The clamp yields exactly 0 or 1 at the ends, so a settled occluder stops here and leaves its
    // renderers alone.
    if (fade == _fade)
        return;
    _fade = fade;
    Apply();
}

void OccluderFade::OnDisable() {
    if (_fade > 0) {
        _fade = 0;
        Apply();
    }
}

void OccluderFade::Apply() {
    for (const Faded& f : _renderers) {
        MeshRenderer* r = f.renderer.Get();
        if (!r)
            continue;
        // Fully back: restore the recorded look. A renderer that had no colour of its own must be
        // cleared, or it would keep an override.
        if (_fade <= 0) {
            r->SetMaterial(f.opaque);
            if (f.hadColor)
                r->SetColor(f.color);
            else
                r->ClearColor();
            continue;
        }
        if (r->Material() != f.blended)
            r->SetMaterial(f.blended);
        Rgba color = f.color;
        // Scales the recorded alpha: 1.0 with a faded alpha of 0.3 at half fade gives 0.65.
        color.a = f.color.a * (1.0f + (_fadedAlpha - 1.0f) * _fade);
        r->SetColor(color);
    }
}

} // namespace engine
