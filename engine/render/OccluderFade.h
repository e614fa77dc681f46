// engine/render/OccluderFade: a building or tree that turns see-through while it stands between the
// main camera and the world's focus (RenderWorld::Focus, the point a camera rig follows), so the
// player is never hidden behind it. Each late update it tests the line from the camera to the focus
// against its own and its children's mesh boxes and eases their alpha toward `fadedAlpha`, or back.
// While faded its renderers draw with a blended twin of their look. Main thread; late update.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

namespace engine {

class OccluderFade : public Component {
public:
    OccluderFade() = default;
    // A copy keeps the authored settings; it finds its own renderers when it starts.
    OccluderFade(const OccluderFade& other)
        : Component(other), _fadedAlpha(other._fadedAlpha), _fadeTime(other._fadeTime) {}

    float FadedAlpha() const { return _fadedAlpha; }
    void SetFadedAlpha(float alpha) { _fadedAlpha = alpha; }
    // 0 (opaque) … 1 (fully faded to `fadedAlpha`).
    float Fade() const { return _fade; }
    // Whether the line from `eye` to `focus` passes through one of its renderers' boxes.
    bool Occludes(Vec3 eye, Vec3 focus) const;

    static void Describe(ContentFields<OccluderFade>& fields);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Faded {
        Handle<MeshRenderer> renderer;
        MaterialId opaque;
        MaterialId blended;
        bool hadColor;
        Rgba color;
    };
    void Apply();

    float _fadedAlpha = 0.3f;
    float _fadeTime = 0.25f; // seconds from opaque to faded
    float _fade = 0;
    std::vector<Faded> _renderers;
};

} // namespace engine
