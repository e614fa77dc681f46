// A crop unit that can also travel along a path.
#pragma once

#include "game/fields/IHarvest.h"
#include "game/fields/IPathMovable.h"

namespace furrow {

class IRecycledHarvest : public IHarvest {
public:
    virtual IPathMovable& PathMovable() = 0;
};

} // namespace furrow
