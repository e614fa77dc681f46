// game/ui/CameraRigFactory: builds the level's camera rig from CameraRigSettings — the game camera, one
// virtual camera per state, the rig's state machine with a trigger per state, the rig that blends the
// shots onto the camera, and the CameraController the game talks to.
// Main thread; called while the level scene is being built, after the player exists.
#pragma once

#include "engine/anim/AnimatorController.h"
#include "game/ui/CameraRigSettings.h"

#include <memory>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace furrow {

class CameraController;

class CameraRigFactory {
public:
    // One state and one trigger per shot, named alike; each state is entered from any other by its
    // trigger with its shot's blend time, and a trigger of the state already shown is taken at once so it
    // cannot fire later. Throws AnimatorDefinitionError on a broken rig (an unknown default or show
    // state, a state named twice).
    static std::shared_ptr<const engine::AnimatorController> BuildAnimator(const CameraRigSettings& settings);

    // Creates the root object "CameraRig" in `scene` with the child "GameCamera" and one child per shot
    // (named after its state). Shots frame their scene anchor, or `player` (null: until FramePlayer).
    // Logs an error for every state the game asks for that the settings leave out.
    static CameraController& Create(engine::Scene& scene, const CameraRigSettings& settings,
                                    engine::SceneObject* player);
    // Points the player's shots — those without an anchor, and anchored ones whose anchor is missing — at
    // `player`, for a player made after the rig.
    static void FramePlayer(CameraController& controller, const CameraRigSettings& settings,
                            engine::SceneObject* player);
};

} // namespace furrow
