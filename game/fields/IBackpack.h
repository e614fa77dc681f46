// A holder of a harvest store (a farmer, the barn, a converter); areas that load and unload crops
// look for it on whatever enters them.
#pragma once

#include "game/fields/IHarvestBackpack.h"

namespace furrow {

class IBackpack {
public:
    virtual ~IBackpack() = default;

    // Null until Init; the store belongs to the holder's backpack component.
    virtual IHarvestBackpack* HarvestBackpack() const = 0;
    virtual void SetHarvestBackpack(IHarvestBackpack* harvestBackpack) = 0;
    virtual void Init(IHarvestBackpack& harvestBackpack) = 0;
};

} // namespace furrow
