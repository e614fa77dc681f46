// The water station: an area of the merchant's kind whose own handlers do nothing; standing in it
// fills the bar and plays the area's haptic, nothing more. Lives in the level scene. Main thread.
#pragma once

#include "game/fields/IBackpack.h"
#include "game/fields/areas/ActivatableArea.h"

namespace furrow {

class WaterStation : public ActivatableArea<IBackpack> {
public:
    WaterStation() = default;

    static void Describe(engine::ContentFields<WaterStation>& fields) {
        fields.Inherit<ActivatableArea<IBackpack>>();
    }

protected:
    void OnInteracted(IBackpack&) override {}
    void OnInteractionExit(IBackpack&) override {}
};

} // namespace furrow
