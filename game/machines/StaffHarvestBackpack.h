// A staff worker's store: a total capacity over all crops.
#pragma once

#include "game/machines/HarvestBackpack.h"
#include "game/machines/StaffSettings.h"

namespace furrow {

class StaffHarvestBackpack final : public HarvestBackpack {
public:
    using HarvestBackpack::HarvestBackpack;

    void Construct(StaffSettings& staffSettings) { _staffSettings = &staffSettings; }

    // Throws std::logic_error when asked before Construct: the capacity is the whole rule.
    bool CanCollect(HarvestType type) const override;

private:
    const StaffSettings* _staffSettings = nullptr;
};

} // namespace furrow
