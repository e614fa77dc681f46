// engine/render/RenderWorld: where the scene meets the renderer. Render components register here
// while enabled; once per frame Collect turns the main camera, the sun and the registered renderers
// the view or the sun's shadow may reach (a CullGrid finds them; the rest are not visited) into a
// RenderFrame (draw list, lines) for the Renderer. Owns the registry and the frame's CPU buffers;
// does not own GL (works headless, so bounds, projections and visibility tests need no window).
// Main thread. Register/unregister from component hooks; Collect after LateUpdate, before rendering.
#pragma once

#include "engine/render/CullGrid.h"
#include "engine/render/Lighting.h"
#include "engine/render/RenderResources.h"
#include "engine/render/Renderer.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Camera;
class RenderWorld;
class DirectionalLight;
class SceneManager;

// What a renderer gets to add to the frame.
struct SubmitContext {
    DrawList& draws;
    MeshData& lines;
    const CameraView& camera;
    const RenderResources& resources;
    RenderWorld& world; // AddWorldCanvas for flat things placed in the world (sprites)
};

// Anything that puts geometry into a frame. The world keeps its slot; copies start unregistered.
class IRenderable {
public:
    virtual void SubmitTo(SubmitContext& context) = 0;
    // What collection culls by: the transform the geometry hangs from and its box in that
    // transform's space. Without a transform (the default) it is submitted every frame.
    virtual Transform* CullTransform() { return nullptr; }
    virtual Bounds CullBounds() const { return {}; }

protected:
    IRenderable() = default;
    IRenderable(const IRenderable&) {}
    IRenderable& operator=(const IRenderable&) { return *this; }
    virtual ~IRenderable() = default;

private:
    friend class RenderWorld;
    size_t _slot = SIZE_MAX;
};

// The look of a frame that is not in any component: shadows (a quality controller switches and
// blends them) and the sky and ambient environment.
struct RenderSettings {
    ShadowSettings shadows;
    Environment environment;
};

// A reference to a world that reads as null once the world is gone (components may outlive it).
class RenderWorldRef {
public:
    RenderWorldRef() = default;
    RenderWorld* Get() const { return _cell ? *_cell : nullptr; }
    RenderWorld* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    friend class RenderWorld;
    explicit RenderWorldRef(std::shared_ptr<RenderWorld*> cell) : _cell(std::move(cell)) {}
    std::shared_ptr<RenderWorld*> _cell;
};

class RenderWorld {
public:
    // With `scenes`, components of that scene manager find this world without injection.
    explicit RenderWorld(RenderResources& resources, SceneManager* scenes = nullptr);
    ~RenderWorld();
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    // The world attached to `scenes`, or null.
    static RenderWorld* Of(const SceneManager& scenes);

    RenderWorldRef Ref() const { return RenderWorldRef(_self); }
    // `world`'s reference, or a null one.
    static RenderWorldRef RefOf(RenderWorld* world) { return world ? world->Ref() : RenderWorldRef(); }

    RenderResources& Resources() { return _resources; }
    RenderSettings& Settings() { return _settings; }

    // The size of what the main camera renders into, in pixels. The app sets it every frame (headless:
    // the configured window size), so screen projections work without a window.
    void SetViewportSize(Vec2 size) { _viewport = size; }
    Vec2 ViewportSize() const { return _viewport; }

    // The point the camera is about (the player a camera rig follows); occluders fade in front of it.
    void SetFocus(std::optional<Vec3> focus) { _focus = focus; }
    const std::optional<Vec3>& Focus() const { return _focus; }

    // ---- registry (render components call these)
    void Register(IRenderable& renderable);
    void Unregister(IRenderable& renderable);
    // A registered renderer's geometry changed (another mesh): its culling bounds follow.
    void RefreshBounds(IRenderable& renderable);
    size_t RenderableCount() const { return _renderables.size(); }
    void RegisterCamera(Camera& camera);
    void UnregisterCamera(Camera& camera);
    void RegisterLight(DirectionalLight& light);
    void UnregisterLight(DirectionalLight& light);
    // The enabled camera with the lowest depth (first registered on a tie); null when there is none.
    Camera* MainCamera() const;
    DirectionalLight* Sun() const { return _lights.empty() ? nullptr : _lights.front(); }

    // ---- shared looks for engine components
    MeshId ParticleMesh();         // a small low-poly chunk, one unit across
    MaterialId ParticleMaterial(); // unlit, blended, no shadows

    // ---- frame
    // Fills `frame` from the main camera, the sun and every renderer (false with no camera). The draw
    // list, lines and sprite canvases belong to the world and stay valid until the next Collect.
    // frame.world is replaced by the world's sprites (far to near); add UI world canvases after.
    bool Collect(RenderFrame& frame);
    // During Collect: a 2-D batch drawn on a plane in the world; canvas units map through
    // `canvasToWorld` (x right, y down on the canvas).
    Batch2D& AddWorldCanvas(const Mat4& canvasToWorld);
    // What the last Collect's culling visited.
    const CullStats& CollectStats() const { return _grid.Stats(); }

private:
    RenderResources& _resources;
    SceneManager* _scenes;
    std::shared_ptr<RenderWorld*> _self;
    RenderSettings _settings;
    Vec2 _viewport{540, 960};
    std::optional<Vec3> _focus;
    std::vector<IRenderable*> _renderables;
    CullGrid _grid; // slot for slot with _renderables
    std::vector<uint32_t> _visible;
    uint64_t _meshUpdatesSeen = 0;
    std::vector<std::pair<float, size_t>> _canvasOrder;
    std::vector<Camera*> _cameras;
    std::vector<DirectionalLight*> _lights;
    DrawList _draws;
    MeshData _lines;
    struct WorldCanvas {
        std::unique_ptr<Batch2D> batch = std::make_unique<Batch2D>();
        Mat4 canvasToWorld{1.0f};
    };
    std::vector<WorldCanvas> _canvases; // kept across frames so their storage is reused
    size_t _canvasCount = 0;
    MeshId _particleMesh;
    MaterialId _particleMaterial;
};

} // namespace engine
