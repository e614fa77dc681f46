/*
 * Works the panel's world place out again each late update from the stored local one, so a moving
 * parent carries it along and one frame's slide never adds to the last.
 */
#include "game/ui/KeepOnScreenPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/WorldPanels.h"

namespace furrow {

engine::Vec3 KeepOnScreenPanel::AuthoredPosition() const {
    const engine::Transform* parent = GetTransform().Parent();
    return parent ? parent->TransformPoint(_authored) : _authored;
}

void KeepOnScreenPanel::LateUpdate() {
    const auto* rect = Object().GetComponent<engine::RectTransform>();
    if (!rect)
        return;
    GetTransform().SetPosition(
        WorldPanels::KeepOnScreen(*rect, AuthoredPosition(), WorldPanels::MainCamera(Scenes())));
}

} // namespace furrow
