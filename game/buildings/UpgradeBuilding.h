// The upgrade building's area: stepping in swings the camera to the upgrade view; standing still in it
// with the stick released opens the upgrade popup, once per entry; leaving brings the camera back to
// the farm base view.
// Lives in the level scene. Main thread; contacts arrive right after the physics step.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "game/fields/areas/ActivatableArea.h"
#include "game/machines/PlayerController.h"

namespace furrow {

class CameraController;
class UISystem;

class UpgradeBuilding final : public ActivatableArea<PlayerController> {
public:
    UpgradeBuilding() = default;

    // The camera is optional: the level's rig may be built after the building wakes; until one is
    // injected the level scene's own controller is looked up when the player first steps in.
    void Construct(UIWorldProgressBar& worldProgressBar, GlobalData& globalData,
                   JoystickController& joystickController, IHapticService& hapticService, UISystem& uiSystem,
                   CameraController* cameraController);

    static void Describe(engine::ContentFields<UpgradeBuilding>& fields) {
        fields.Inherit<ActivatableArea<PlayerController>>();
    }

protected:
    void OnEntered() override;
    void OnInteracted(PlayerController& player) override;
    void OnInteractionExit(PlayerController& player) override;

private:
    CameraController* Camera();

    UISystem* _uiSystem = nullptr;
    engine::Handle<CameraController> _cameraController;
};

} // namespace furrow
