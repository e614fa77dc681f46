// engine/render/RenderWorld: where the scene meets the renderer. Render components register here
// while enabled; once per frame Collect turns the main camera, the sun and every registered renderer
// into a RenderFrame (draw list, lines) for the Renderer. Owns the registry, each renderer's world
// sphere (kept until its transform changes) and the frame's CPU buffers; does not own GL (works
// headless, so bounds, projections and visibility tests need no window).
// Main thread. Register/unregister from component hooks; Collect after LateUpdate, before rendering.
#pragma once

#include "engine/core/Handle.h"
#include "engine/render/Lighting.h"
#include "engine/render/RenderResources.h"
#include "engine/render/Renderer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class RenderWorld;
class DirectionalLight;
class SceneManager;
class SceneObject;
class Transform;

// What a renderer gets to add to the frame.
struct SubmitContext {
    DrawList& draws;
    MeshData& lines;
    const CameraView& camera;
    const RenderResources& resources;
    RenderWorld& world; // AddWorldCanvas for flat things placed in the world (sprites)
    // The HierarchyVersion of the renderer's CullTransform as the world read it this frame, so the
    // renderer need not walk its parents again; UINT64_MAX when the world did not read one.
    uint64_t transformVersion = UINT64_MAX;
};

// Anything that puts geometry into a frame. The world keeps its slot; copies start unregistered.
class IRenderable {
public:
    virtual void SubmitTo(SubmitContext& context) = 0;
    // The transform whose changes move this renderer's geometry, or null to be submitted every frame
    // (geometry of no fixed shape: particles, lines, sprites). Asked once, when it registers.
    virtual const Transform* CullTransform() const { return nullptr; }
    // With a CullTransform: a sphere holding everything SubmitTo would add, in world space; false when
    // it would add nothing. Asked only after the transform (or, through RefreshBounds, the shape)
    // changed; `transformVersion` is the transform's HierarchyVersion the world has just read.
    virtual bool WorldSphere(uint64_t transformVersion, Vec3& center, float& radius) const {
        (void)transformVersion, (void)center, (void)radius;
        return false;
    }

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

    // ---- registry (render components call these)
    void Register(IRenderable& renderable);
    void Unregister(IRenderable& renderable);
    size_t RenderableCount() const { return _renderables.size(); }
    // The renderer's shape changed without its transform (a new mesh): its sphere is asked again.
    void RefreshBounds(IRenderable& renderable);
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
    // Fills `frame` from the main camera, the sun and every renderer they may see (false with no
    // camera). A renderer with a world sphere is submitted only when the sphere meets the camera's
    // frustum or, casting shadows, the sun's caster volume: the same test DrawList::Build makes, so
    // what is drawn is unchanged; change frame.camera or frame.shadows afterwards and renderers may
    // be missing. The draw list, lines and sprite canvases belong to the world and stay valid until
    // the next Collect. frame.world is replaced by the world's sprites (far to near); add UI world
    // canvases after.
    bool Collect(RenderFrame& frame);
    // What the last Collect did with the renderers that have a world sphere.
    struct CollectStats {
        uint32_t considered = 0; // renderers with a CullTransform
        uint32_t refreshed = 0;  // whose sphere was asked again (moved, new, or reshaped)
        uint32_t culled = 0;     // left out of the frame
    };
    const CollectStats& LastCollectStats() const { return _collectStats; }
    // During Collect: a 2-D batch drawn on a plane in the world; canvas units map through
    // `canvasToWorld` (x right, y down on the canvas).
    Batch2D& AddWorldCanvas(const Mat4& canvasToWorld);

private:
    RenderResources& _resources;
    SceneManager* _scenes;
    std::shared_ptr<RenderWorld*> _self;
    RenderSettings _settings;
    Vec2 _viewport{540, 960};
    std::vector<IRenderable*> _renderables;
    // Beside _renderables, slot for slot: the world sphere kept while the transform is unchanged.
    struct CullEntry {
        const Transform* transform = nullptr;
        uint64_t version = UINT64_MAX;
        Vec3 center{0};
        float radius = -1;           // negative: submits nothing
        uint32_t group = UINT32_MAX; // UINT32_MAX: in _unculled
        uint32_t member = 0;         // index in its group's members (or in _unculled)
    };
    // The renderers under one root transform: while nothing under the root changes, the group is
    // culled by one sphere, so a still field out of view costs one test.
    struct CullGroup {
        const Transform* root = nullptr;
        Handle<SceneObject> rootObject; // a root destroyed before its members were re-rooted reads empty
        std::vector<uint32_t> members;  // slots
        uint64_t seen = UINT64_MAX;     // the root's SubtreeVersion when the members were last looked at
        uint64_t seenMoves = 0;         // its SubtreeMoveVersion when they were last re-rooted
        Vec3 center{0};
        float radius = -1; // around every member's sphere; negative: nothing to draw
    };
    void Join(uint32_t slot);
    void Leave(uint32_t slot);
    void ReRootGroups();
    void RemoveGroup(uint32_t group);
    std::vector<CullEntry> _cull;
    std::vector<CullGroup> _groups;
    std::unordered_map<const Transform*, uint32_t> _groupOf;
    std::vector<uint32_t> _unculled; // slots of renderers without a CullTransform
    std::vector<uint32_t> _visible;  // this frame's slots, in slot order
    std::vector<uint8_t> _marks;     // per slot, while putting _visible in order
    uint64_t _meshUpdatesSeen = 0;
    CollectStats _collectStats;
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
