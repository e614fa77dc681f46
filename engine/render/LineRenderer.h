// engine/render/LineRenderer: a polyline component (guide lines, paths) drawn as a flat ribbon,
// unlit and blended. Points are in world space, or local to the object when UseWorldSpace is false.
// Registers with the RenderWorld while enabled; no per-frame hook. Main thread; any phase.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/render/Lines.h"
#include "engine/render/RenderWorld.h"

#include <vector>

namespace engine {

class LineRenderer : public Component, public IRenderable {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer& other)
        : Component(other), IRenderable(other), _world(other._world), _points(other._points),
          _style(other._style), _worldSpace(other._worldSpace) {}

    void Construct(RenderWorld* world) { _world = RenderWorld::RefOf(world); }

    void SetPositions(std::vector<Vec3> points) { _points = std::move(points); }
    const std::vector<Vec3>& Positions() const { return _points; }
    size_t PositionCount() const { return _points.size(); }
    void SetPosition(size_t index, Vec3 point);

    LineStyle& Style() { return _style; }
    const LineStyle& Style() const { return _style; }
    bool UseWorldSpace() const { return _worldSpace; }
    void SetUseWorldSpace(bool world) { _worldSpace = world; }

    // The ribbon this frame would draw, seen from `viewPosition`.
    MeshData BuildRibbon(Vec3 viewPosition) const;

    // Content fields (RenderContent).
    static void Describe(ContentFields<LineRenderer>& fields);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void SubmitTo(SubmitContext& context) override;

private:
    // The points in world space; valid until the next call.
    const std::vector<Vec3>& WorldPoints() const;

    RenderWorldRef _world;
    std::vector<Vec3> _points;
    LineStyle _style;
    bool _worldSpace = true;
    mutable std::vector<Vec3> _worldPoints; // scratch of WorldPoints, kept so drawing allocates nothing
};

} // namespace engine
