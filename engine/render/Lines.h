// engine/render/Lines: polylines turned into flat ribbons of triangles (guide lines, paths, outlines).
// Owns the ribbon geometry; the LineRenderer component feeds it points and the Renderer draws the
// result unlit and blended after the opaque pass. Pure geometry: any phase, no GL.
#pragma once

#include "engine/render/Mesh.h"

#include <vector>

namespace engine {

enum class LineAlignment : uint8_t {
    View,  // the ribbon turns to face the camera
    Ground // the ribbon lies flat, facing up (a path painted on the ground)
};

struct LineStyle {
    float width = 0.2f;
    Rgba color{1, 1, 1, 1};
    Rgba endColor{1, 1, 1, 1}; // colour at the last point (a gradient along the line)
    LineAlignment alignment = LineAlignment::View;
    bool loop = false;
};

// Appends two triangles per segment (mitred joins) to `out`. `viewPosition` is used by View alignment.
void AppendLine(MeshData& out, const std::vector<Vec3>& points, const LineStyle& style, Vec3 viewPosition);

} // namespace engine
