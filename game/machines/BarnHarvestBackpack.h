// The barn's store: only its listed crops, each up to the same per-crop capacity.
#pragma once

#include "game/machines/HarvestBackpack.h"
#include "game/machines/StaffSettings.h"

#include <vector>

namespace furrow {

class BarnHarvestBackpack final : public HarvestBackpack {
public:
    // Every listed crop gets its count entry (0) now, in list order, so the barn's rows show at once.
    BarnHarvestBackpack(engine::Transform* transform, std::vector<HarvestType> types);

    void Construct(StaffSettings& staffSettings) { _staffSettings = &staffSettings; }

    // Throws std::logic_error when asked before Construct.
    bool CanCollect(HarvestType type) const override;

private:
    std::vector<HarvestType> _types;
    const StaffSettings* _staffSettings = nullptr;
};

} // namespace furrow
