// game/ui/CameraController: the game's handle on the camera rig. Callers name the state they want and
// the controller sets or clears the rig animator's trigger of that state; it also hands out the game
// camera (for screen projections) and the shots that show objects, and at creation puts the interface
// camera on top of the game camera.
// Lives in the level scene. Main thread; states may change in any phase, the rig follows in the frame.
#pragma once

#include "engine/anim/AnimatorComponent.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "game/ui/ShowObjectConfig.h"
#include "game/ui/UISystem.h"

#include <span>
#include <vector>

namespace furrow {

class CameraController : public engine::Component {
public:
    CameraController() = default;

    void Construct(UISystem& uiSystem) { _uiSystem = &uiSystem; }

    // Sets the trigger `state` (a CameraStates id, or the hash of a shot's AnimatorState).
    void ChangeState(int state);
    // Clears the trigger `state`, so one set earlier and not yet taken does not fire later.
    void ResetState(int state);

    // The game camera.
    engine::Camera* Camera() const { return _camera.Get(); }
    // The shots used to show objects; callers toggle their availability.
    std::span<ShowObjectConfig> ShowObjectConfigs() { return _showObjectConfigs; }
    std::span<const ShowObjectConfig> ShowObjectConfigs() const { return _showObjectConfigs; }

    // ---- authoring (before the controller's object first activates)
    void SetAnimator(engine::AnimatorComponent* animator) { _animator = WeakRef(animator); }
    void SetCamera(engine::Camera* camera) { _camera = WeakRef(camera); }
    void SetShowObjectConfigs(std::vector<ShowObjectConfig> configs) {
        _showObjectConfigs = std::move(configs);
    }

    static void Describe(engine::ContentFields<CameraController>& fields);

protected:
    void Awake() override;

private:
    engine::Handle<engine::AnimatorComponent> _animator;
    engine::Handle<engine::Camera> _camera;
    std::vector<ShowObjectConfig> _showObjectConfigs;
    UISystem* _uiSystem = nullptr;
};

} // namespace furrow
