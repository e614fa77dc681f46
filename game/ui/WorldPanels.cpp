#include "game/ui/WorldPanels.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCamera.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace furrow {

namespace {
constexpr float kPanelScreenMargin = 0.02f; // of the screen's width
} // namespace

const engine::Camera* WorldPanels::MainCamera(const engine::SceneManager& scenes) {
    const engine::RenderWorld* world = engine::RenderWorld::Of(scenes);
    return world ? world->MainCamera() : nullptr;
}

void WorldPanels::StandAt(const engine::Component& panel, engine::Vec3 at) {
    const auto* rect = panel.Object().GetComponent<engine::RectTransform>();
    panel.GetTransform().SetPosition(rect ? KeepOnScreen(*rect, at, MainCamera(panel.Scenes())) : at);
}

namespace {

// Left and right screen x of `panel` were it moved by `moved`; false when a corner is behind the camera.
bool PanelSpanOnScreen(const engine::RectTransform& panel, engine::Vec3 moved,
                       const engine::UiCameraView& view, float& left, float& right) {
    bool first = true;
    for (const engine::Vec3& corner : panel.WorldCorners()) {
        const engine::Vec3 screen = view.WorldToScreenPoint(corner + moved);
        if (screen.z > 1)
            return false;
        left = first ? screen.x : std::min(left, screen.x);
        right = first ? screen.x : std::max(right, screen.x);
        first = false;
    }
    return right > left;
}

// How many lengths of `across` the points `corners` slide for the rightmost of them (`rightEdge`) or the
// leftmost to be seen at screen x `target`. Solved exactly: a slide that is not in the screen's plane
// takes the panel nearer or farther, and its size on screen changes on the way.
float PanelSlideToScreenX(const engine::UiCameraView& view, const engine::Vec3* corners, int count,
                          engine::Vec3 across, float target, bool rightEdge) {
    const float ndc = target / view.viewportSize.x * 2 - 1;
    const engine::Vec4 step = view.viewProjection * engine::Vec4(across, 0);
    const float denominator = step.x - ndc * step.w;
    if (std::abs(denominator) < 1e-9f)
        return 0;
    float slide = 0;
    for (int i = 0; i < count; ++i) {
        const engine::Vec4 clip = view.viewProjection * engine::Vec4(corners[i], 1);
        const float t = (ndc * clip.w - clip.x) / denominator;
        slide = i == 0 ? t : rightEdge ? std::min(slide, t) : std::max(slide, t);
    }
    return slide;
}

} // namespace

engine::Vec3 WorldPanels::KeepOnScreen(const engine::RectTransform& panel, engine::Vec3 at,
                                       const engine::Camera* camera) {
    if (!camera)
        return at;
    const engine::UiCameraView view = engine::UiCameraViewOf(camera->View());
    const engine::Vec3 moved = at - panel.GetTransform().Position();
    std::array<engine::Vec3, 4> corners = panel.WorldCorners();
    for (engine::Vec3& corner : corners)
        corner += moved;
    const engine::Vec3 across = corners[1] - corners[0]; // top-left to top-right
    const float width = view.viewportSize.x;
    const float margin = width * kPanelScreenMargin;
    float left = 0, right = 0;
    if (!PanelSpanOnScreen(panel, moved, view, left, right))
        return at;
    const auto centred = [&] {
        const engine::Vec3 middle = (corners[0] + corners[2]) * 0.5f;
        return at + across * PanelSlideToScreenX(view, &middle, 1, across, width * 0.5f, true);
    };
    engine::Vec3 placed = at;
    if (right - left > width - 2 * margin)
        placed = centred();
    else if (left < margin)
        placed = at + across * PanelSlideToScreenX(view, corners.data(), 4, across, margin, false);
    else if (right > width - margin)
        placed = at + across * PanelSlideToScreenX(view, corners.data(), 4, across, width - margin, true);
    else
        return at;
    // Slid in, it may have come near enough to be wider than the screen.
    if (!PanelSpanOnScreen(panel, placed - panel.GetTransform().Position(), view, left, right))
        return at;
    return right - left > width - 2 * margin ? centred() : placed;
}

} // namespace furrow
