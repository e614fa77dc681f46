// One unit of a crop that can be collected.
#pragma once

#include "game/fields/ICollectable.h"
#include "game/frame/HarvestType.h"

namespace furrow {

class IHarvest {
public:
    virtual ~IHarvest() = default;

    virtual HarvestType Type() const = 0;
    // The same object seen as a collectable.
    virtual ICollectable& Collectable() = 0;
};

} // namespace furrow
