// game/ui/InGameUISystem: the bridge between the world and the screen — where a world position appears to
// the game camera, as a viewport point or in screen pixels. Registers itself in GlobalData, where crop
// fruit find it. (The floating announcers come with the heads-up display.)
// Lives with the interface, which outlives the levels, so the camera it projects with is the current
// level's: the one it was given, or else the one the active scene holds. Main thread; any phase.
#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/frame/GlobalData.h"
#include "game/ui/CameraController.h"

namespace furrow {

class InGameUISystem : public engine::Component {
public:
    InGameUISystem() = default;

    // Registers the system in GlobalData. Without a camera controller bound (the interface loads before
    // any level) the level's own is found when first needed.
    void Construct(CameraController* cameraController, GlobalData& globalData);

    // 0..1 across the game camera's view from the top-left, as widgets that follow the world place
    // themselves (RectTransformExtensions::SetViewportPosition).
    engine::Vec2 GetViewportPosition(engine::Vec3 worldPosition) const;
    // Pixels from the top-left (y down) and the depth, as the harvest icons start their flight.
    engine::Vec3 GetScreenPosition(engine::Vec3 worldPosition) const;

private:
    const engine::Camera* GameCamera() const;

    // Weak: it goes with its level, and the next level's is looked up once.
    mutable engine::Handle<CameraController> _cameraController;
};

} // namespace furrow
