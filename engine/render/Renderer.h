// engine/render/Renderer: the GL 3.3 core / GL ES 3.0 back end. Draws a RenderFrame — sky, shadow
// map, instanced lit meshes, blended lines and transparent looks, world-space and screen 2-D batches —
// and reads frames back for screenshots. Owns GPU mirrors of RenderResources (uploaded lazily).
// Does not own the window or the context (engine/platform makes it current before Initialize).
// Main thread, at the end of the frame, with the context current. Headless runs never create one.
#pragma once

#include "engine/render/Batch2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Lighting.h"
#include "engine/render/RenderResources.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Overlay2D {
    const Batch2D* batch = nullptr;
    Mat4 transform{1.0f}; // canvas → clip space: ScreenTransform(w, h), or viewProjection × canvasToWorld
};

// Everything one frame shows. Built by the scene's render pass (or by hand in tests and benchmarks).
struct RenderFrame {
    CameraView camera;
    DirectionalLightParams light;
    ShadowSettings shadows;
    Environment environment;
    DrawList* draws = nullptr;       // built by PrepareFrame / Render
    const MeshData* lines = nullptr; // world-space ribbons (Lines.h), unlit and blended
    std::vector<Overlay2D> world;    // depth-tested against the scene
    std::vector<Overlay2D> screen;   // on top of everything, in order
    bool drawSky = true;
    // Where shadows may land (around all that may be drawn in view; collection sets it): casters
    // whose shadow would fall elsewhere are left out. Unset: anywhere in view.
    std::optional<Bounds> shadowReceivers;
};

// The CPU half of a frame: plans the shadow map and culls and batches the draw list. Render calls it;
// headless code and benchmarks can call it alone.
ShadowPlan PrepareFrame(RenderFrame& frame, const RenderResources& resources);

struct RenderStats {
    int drawCalls = 0;       // every draw call of the frame
    int meshDrawCalls = 0;   // 3-D mesh draws of the main pass
    int shadowDrawCalls = 0; // 3-D mesh draws into the shadow map
    int instances = 0;       // mesh instances drawn in the main pass
    int triangles = 0;       // main pass
    // An opaque screen overlay covered the viewport: the scene under it was not drawn, or only into
    // one pixel (warmed) so that meshes new to the GPU were uploaded and their shaders readied.
    bool sceneHidden = false;
    bool sceneWarmed = false;
};

class Renderer {
public:
    explicit Renderer(RenderResources& resources);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles shaders and makes buffers on the current context. False (with `error`) when the
    // context is too old or a shader does not build.
    bool Initialize(std::string& error);
    bool Initialized() const { return _impl != nullptr; }
    // "OpenGL ES 3.2 Mesa …" and the like.
    std::string Description() const;
    bool IsGles() const;

    // Instanced (one draw per mesh and look) or one draw per object: the latter exists to measure
    // what instancing saves.
    void SetInstancing(bool enabled) { _instancing = enabled; }
    bool Instancing() const { return _instancing; }

    // Draws into the default framebuffer of `width`×`height` pixels (the drawable size).
    void Render(RenderFrame& frame, int width, int height);
    // Blocks until the GPU has finished the frame (benchmarks).
    void Finish();
    const RenderStats& Stats() const { return _stats; }

    // The frame just rendered, RGBA, rows top to bottom. Call before the buffers are swapped.
    Image ReadPixels(int width, int height) const;

private:
    struct Impl;
    void DrawScene(const RenderFrame& frame, const ShadowPlan& plan, const DrawList& draws, int width,
                   int height, bool warming);
    void DrawMeshBatch(const DrawList& draws, const DrawBatch& batch, bool shadowPass, bool oneInstance);
    void Draw2D(const Overlay2D& overlay);

    RenderResources& _resources;
    std::unique_ptr<Impl> _impl;
    RenderStats _stats;
    bool _instancing = true;
};

} // namespace engine
