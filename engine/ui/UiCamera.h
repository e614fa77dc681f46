// engine/ui/UiCamera: what the UI needs of a camera to project world-space panels and cast pointer
// rays at them — a view-projection matrix and the viewport size. Filled by whoever owns the camera
// (the game's camera rig, a test) from the renderer's camera each frame.
// Pure maths; any thread, any phase. Screen points are pixels from the top-left, y down.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/CameraView.h"

namespace engine {

struct UiCameraView {
    Mat4 viewProjection{1.0f};
    Vec2 viewportSize{540, 960};

    // Pixels (y down) and the clip-space depth −1..1 in z; w ≤ 0 (behind the camera) gives z > 1.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The ray through a pixel, from the near plane, with a unit direction.
    void ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const;
    // 0..1 across the viewport from the top-left.
    Vec2 ScreenToViewportPoint(Vec2 screen) const;
};

// What the UI needs of a renderer camera's view this frame.
inline UiCameraView UiCameraViewOf(const CameraView& view) {
    return {view.ViewProjection(), view.viewportSize};
}

} // namespace engine
