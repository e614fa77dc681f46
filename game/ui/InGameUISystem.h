// game/ui/InGameUISystem: the level scene's bridge between the world and the screen — where a world
// position appears to the game camera, as a viewport point or in screen pixels. Registers itself in
// GlobalData, where crop fruit find it. (The floating announcers come with the heads-up display.)
// Main thread; any phase.
#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "game/frame/GlobalData.h"
#include "game/ui/CameraController.h"

namespace furrow {

class InGameUISystem : public engine::Component {
public:
    InGameUISystem() = default;
    InGameUISystem(const InGameUISystem& other)
        : Component(other), _cameraController(other._cameraController) {}

    // Registers the system in GlobalData.
    void Construct(CameraController& cameraController, GlobalData& globalData);

    // 0..1 across the game camera's view from the top-left, as widgets that follow the world place
    // themselves (RectTransformExtensions::SetViewportPosition).
    engine::Vec2 GetViewportPosition(engine::Vec3 worldPosition) const;
    // Pixels from the top-left (y down) and the depth, as the harvest icons start their flight.
    engine::Vec3 GetScreenPosition(engine::Vec3 worldPosition) const;

private:
    CameraController* _cameraController = nullptr;
};

} // namespace furrow
