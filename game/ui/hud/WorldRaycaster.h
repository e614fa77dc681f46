// game/ui/hud/WorldRaycaster: makes a world-space panel (a bubble over a building) hittable through the
// game's main camera, ahead of the screen's canvases — the joystick's whole-screen pad included — so a
// tap on a world button is not taken for a push of the stick. It takes touches only while the game
// window is in front: under a popup or another window the panel stands down and never steals a tap meant
// for them. Put it on the panel's root canvas. Main thread.
#pragma once

#include "engine/ui/EventSystem.h"

namespace engine {
class Container;
}

namespace furrow {

class WorldRaycaster : public engine::GraphicRaycaster {
public:
    static constexpr int SortOrder = 1;

    WorldRaycaster() = default;

    // The interface comes with its scene after the world widgets are made, so it is looked up per ray.
    void Construct(engine::Container& container) { _container = &container; }

    int SortOrderPriority() const override { return SortOrder; }
    bool IsAcceptingPointers() const override;

protected:
    // Points the panel's canvas at the scene's main camera.
    void Awake() override;

private:
    engine::Container* _container = nullptr;
};

} // namespace furrow
