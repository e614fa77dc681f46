// engine/render/Camera: the camera component — projection settings on a scene object whose transform
// places it. A base camera registers with the RenderWorld while enabled (the lowest depth is the main
// camera); overlay cameras (the interface's) never draw the world and are reached through the stack
// of the base camera they draw over. Answers world↔screen projections, rays and frustum tests for the
// world's viewport, headless too.
// Main thread; any phase. The world is injected (Construct) or found through the scene manager.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderWorld.h"

#include <vector>

namespace engine {

enum class CameraRenderType : uint8_t { Base, Overlay };

class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera& other);

    void Construct(RenderWorld* world) { _world = RenderWorld::RefOf(world); }

    ProjectionKind Projection() const { return _projection; }
    void SetProjection(ProjectionKind kind) { _projection = kind; }
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float halfHeight) { _orthographicSize = halfHeight; }
    float NearClip() const { return _near; }
    float FarClip() const { return _far; }
    void SetClipPlanes(float nearClip, float farClip) {
        _near = nearClip;
        _far = farClip;
    }
    int Depth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }

    // ---- stacking
    CameraRenderType RenderType() const { return _renderType; }
    // An overlay leaves the world's camera list, so it can never become the main camera.
    void SetRenderType(CameraRenderType type);
    // Makes `overlay` an overlay drawn over this camera in the same frame, after those already stacked.
    // Adding one twice keeps one entry; a camera never stacks itself. Held weakly: a destroyed overlay
    // drops out. Copies of this camera start with an empty stack.
    void AddToStack(Camera& overlay);
    void RemoveFromStack(const Camera& overlay);
    // The live overlays, in drawing order.
    std::vector<Camera*> Stack() const;

    // This frame's view from the transform, sized to the world's viewport (540×960 without a world).
    CameraView View() const;
    Vec3 WorldToScreenPoint(Vec3 world) const { return View().WorldToScreenPoint(world); }
    Vec3 WorldToViewportPoint(Vec3 world) const { return View().WorldToViewportPoint(world); }
    Vec3 ScreenToWorldPoint(Vec3 screen) const { return View().ScreenToWorldPoint(screen); }
    Ray ScreenPointToRay(Vec2 screen) const { return View().ScreenPointToRay(screen); }
    bool IsVisible(const Bounds& worldBounds) const { return View().IsVisible(worldBounds); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderWorldRef _world;
    ProjectionKind _projection = ProjectionKind::Perspective;
    float _fieldOfView = 60.0f;
    float _orthographicSize = 5.0f;
    float _near = 0.3f;
    float _far = 500.0f;
    int _depth = 0;
    CameraRenderType _renderType = CameraRenderType::Base;
    std::vector<Handle<Camera>> _stack;
};

} // namespace engine
