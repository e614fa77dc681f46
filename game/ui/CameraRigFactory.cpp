/*
 * Builds the camera rig in two parts that share the shot's state name as their key: an animator
 * with a trigger per shot, and a scene object tree with a virtual camera per shot. Create compiles
 * the animator first, then assembles the tree inactive, hands the references to the controller,
 * aims the player's shots and finally activates the root. FramePlayer can run again later, when
 * the player is made after the rig.
 */
#include "game/ui/CameraRigFactory.h"

#include "engine/anim/AnimatorComponent.h"
#include "engine/base/Log.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/ui/CameraController.h"
#include "game/ui/CameraStates.h"

#include <string>

namespace furrow {

std::shared_ptr<const engine::AnimatorController>
CameraRigFactory::BuildAnimator(const CameraRigSettings& settings) {
    engine::AnimatorController controller;
    controller.name = "CameraRig";
    controller.defaultState = settings.DefaultState;
    for (const CameraShotConfig& shot : settings.Shots) {
        controller.parameters.push_back({shot.State, engine::AnimatorParameterType::Trigger});
        engine::AnimatorStateDef state;
        state.name = shot.State;
        controller.states.push_back(state);

        // No source state is set, so this transition applies from any state. With a BlendTime of
        // 1, entering the shot takes 1 second, while the copy below, bound to the shot's own
        // state, takes 0.
        engine::AnimatorTransitionDef enter;
        enter.to = shot.State;
        enter.conditions = {{shot.State, engine::ConditionMode::If}};
        enter.duration = shot.BlendTime;
        controller.transitions.push_back(enter);
        // Asking again for the shot already shown must not leave its trigger set: it would fire the next
        // time another state is asked for and beat it.
        engine::AnimatorTransitionDef stay = enter;
        stay.from = shot.State;
        stay.duration = 0;
        controller.transitions.push_back(stay);
    }
    // Create looks up a virtual camera for each show state, so a name without a shot is rejected
    // here.
    for (const std::string& show : settings.ShowObjectStates)
        if (!settings.FindShot(show))
            throw engine::AnimatorDefinitionError("CameraRig: show state '" + show + "' has no shot");
    if (!settings.FindShot(settings.DefaultState))
        throw engine::AnimatorDefinitionError("CameraRig: default state '" + settings.DefaultState +
                                              "' has no shot");
    controller.Compile();
    return std::make_shared<const engine::AnimatorController>(std::move(controller));
}

CameraController& CameraRigFactory::Create(engine::Scene& scene, const CameraRigSettings& settings,
                                           engine::SceneObject* player) {
    // A state missing from the settings is only logged, and the rig is still built with the shots
    // there are.
    for (std::string_view state : CameraStates::Names)
        if (!settings.FindShot(state))
            engine::LogError("CameraRig: no shot for the state '" + std::string(state) + "'");
    // Runs before any object is created, so settings that make it throw leave no half-built rig in
    // the scene.
    auto animatorController = BuildAnimator(settings);

    // Built inactive, so every component wakes with its references in place.
    engine::SceneObject& root = scene.CreateObject("CameraRig", false);
    engine::SceneObject& cameraObject = root.CreateChild("GameCamera");
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetClipPlanes(settings.NearClip, settings.FarClip);
    // FindShot cannot return null here: BuildAnimator has already thrown if the default state has
    // no shot.
    camera.SetFieldOfView(settings.FindShot(settings.DefaultState)->FieldOfView);

    auto& animator = root.AddComponent<engine::AnimatorComponent>(animatorController);
    auto& rig = root.AddComponent<engine::CameraRig>();
    rig.SetOutput(&camera);
    for (const CameraShotConfig& config : settings.Shots) {
        engine::SceneObject& shotObject = root.CreateChild(config.State);
        auto& shot = shotObject.AddComponent<engine::VirtualCamera>();
        if (!config.Anchor.empty()) {
            // An anchor that is not found leaves the shot without a follow target, and that is how
            // FramePlayer later recognises it as one of the player's shots.
            shot.SetFollow(scene.Find(config.Anchor));
            if (!shot.Follow())
                engine::LogWarning("CameraRig: the " + config.State + " shot's anchor '" + config.Anchor +
                                   "' is not in the scene; it frames the player");
        }
        shot.SetFollowOffset(config.FollowOffset);
        shot.SetLookAtOffset(config.LookAtOffset);
        shot.SetFieldOfView(config.FieldOfView);
        shot.SetDamping(config.Damping);
        rig.AddShot(config.State, shot);
    }

    auto& controller = root.AddComponent<CameraController>();
    controller.SetAnimator(&animator);
    controller.SetCamera(&camera);
    std::vector<ShowObjectConfig> shows;
    // Must come after the loop above, since ShotFor finds only shots already added to the rig. The
    // authored order is kept.
    for (const std::string& state : settings.ShowObjectStates)
        shows.emplace_back(rig.ShotFor(state), state);
    controller.SetShowObjectConfigs(std::move(shows));
    FramePlayer(controller, settings, player);
    // Activation comes last because it wakes the components, and CameraController::Awake already
    // uses the camera set above.
    root.SetActive(true);
    return controller;
}

void CameraRigFactory::FramePlayer(CameraController& controller, const CameraRigSettings& settings,
                                   engine::SceneObject* player) {
    auto* rig = controller.Object().GetComponent<engine::CameraRig>();
    if (!rig)
        return;
    for (const CameraShotConfig& config : settings.Shots) {
        engine::VirtualCamera* shot = rig->ShotFor(config.State);
        // A shot whose anchor was found keeps it. Shots without an anchor are aimed anew on each
        // call, so a later player replaces an earlier one, whereas a shot with a missing anchor is
        // taken only while it follows nothing.
        if (shot && (config.Anchor.empty() || !shot->Follow()))
            shot->SetFollow(player);
    }
}

} // namespace furrow
