#include "game/ui/WorldPanels.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCamera.h"

#include <algorithm>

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

engine::Vec3 WorldPanels::KeepOnScreen(const engine::RectTransform& panel, engine::Vec3 at,
                                       const engine::Camera* camera) {
    if (!camera)
        return at;
    const engine::UiCameraView view = engine::UiCameraViewOf(camera->View());
    const engine::Vec3 moved = at - panel.GetTransform().Position();
    float left = 0, right = 0;
    bool first = true;
    for (const engine::Vec3& corner : panel.WorldCorners()) {
        const engine::Vec3 screen = view.WorldToScreenPoint(corner + moved);
        if (screen.z > 1)
            return at;
        left = first ? screen.x : std::min(left, screen.x);
        right = first ? screen.x : std::max(right, screen.x);
        first = false;
    }
    const float width = view.viewportSize.x;
    const float margin = width * kPanelScreenMargin;
    float shift = 0; // pixels, to the right
    if (right - left > width - 2 * margin)
        shift = width * 0.5f - (left + right) * 0.5f;
    else if (left < margin)
        shift = margin - left;
    else if (right > width - margin)
        shift = width - margin - right;
    if (shift == 0 || right <= left)
        return at;
    const auto corners = panel.WorldCorners();
    const engine::Vec3 across = corners[1] - corners[0]; // top-left to top-right
    return at + across * (shift / (right - left));
}

} // namespace furrow
