// game/ui/KeepOnScreenPanel: put on a world canvas (a sign over a building) to have it seen whole: each
// frame it stands at its authored place, slid sideways just far enough to come inside the screen when
// the camera would cut it at the edge (WorldPanels::KeepOnScreen). Main thread; late update.
#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace furrow {

class KeepOnScreenPanel : public engine::Component {
public:
    KeepOnScreenPanel() = default;

    // Where it belongs: its authored place, in world space.
    engine::Vec3 AuthoredPosition() const;

protected:
    void Awake() override { _authored = GetTransform().LocalPosition(); }
    void LateUpdate() override;

private:
    engine::Vec3 _authored{0.0f}; // in the parent's space
};

} // namespace furrow
