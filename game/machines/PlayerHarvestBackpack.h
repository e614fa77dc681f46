// The player's store: it takes everything.
#pragma once

#include "game/machines/HarvestBackpack.h"

namespace furrow {

class PlayerHarvestBackpack final : public HarvestBackpack {
public:
    using HarvestBackpack::HarvestBackpack;

    bool CanCollect(HarvestType) const override { return true; }
};

} // namespace furrow
