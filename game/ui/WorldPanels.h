// game/ui/WorldPanels: what the world-space widgets (bubbles and bars over buildings) ask of the game
// camera — which camera shows them, and where a panel must stand so all of it is on screen.
// Main thread, any phase.
#pragma once

#include "engine/base/Math.h"

namespace engine {
class Camera;
class Component;
class RectTransform;
class SceneManager;
} // namespace engine

namespace furrow {

struct WorldPanels {
    // The main camera of the render world attached to `scenes`; null without one (headless tests).
    static const engine::Camera* MainCamera(const engine::SceneManager& scenes);
    // Where `panel` (a world canvas's root) should stand when it belongs at `at`: moved along its own
    // right axis, never up or down, just far enough to come fully inside the screen with a small margin;
    // centred on the screen when it is wider than that. `at` itself without a camera, or when part of the
    // panel is behind the camera.
    static engine::Vec3 KeepOnScreen(const engine::RectTransform& panel, engine::Vec3 at,
                                     const engine::Camera* camera);
    // Moves the object of `panel` to `at`, kept on the main camera's screen when it has a RectTransform.
    static void StandAt(const engine::Component& panel, engine::Vec3 at);
};

} // namespace furrow
