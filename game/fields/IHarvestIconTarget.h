// Where a harvested crop flies on screen before it reaches the store: the currency bar's crop counters.
// The harvest items reach it through GlobalData::HarvestIconTarget, so they sit below the HUD that
// implements it (UICurrencyBar).
#pragma once

#include "engine/base/Math.h"
#include "game/frame/HarvestType.h"

#include <functional>

namespace furrow {

class IHarvestIconTarget {
public:
    virtual ~IHarvestIconTarget() = default;
    // Flies an icon of `type` from `position` (screen pixels) to its counter; `callback` runs once it
    // lands, or at once when there is no counter to fly to.
    virtual void Visualise(HarvestType type, engine::Vec3 position, std::function<void()> callback) = 0;
};

} // namespace furrow
