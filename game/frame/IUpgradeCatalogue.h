// The highest level each upgrade has, so a stored level can be held to what exists. The upgrade
// catalogue (UpgradeSettings) implements it; the profile only reads it.
#pragma once

#include "game/frame/AttachmentUpgradeType.h"
#include "game/frame/MachineType.h"

#include <optional>

namespace furrow {

class IUpgradeCatalogue {
public:
    virtual ~IUpgradeCatalogue() = default;
    // Nothing for an upgrade the catalogue does not list.
    virtual std::optional<int> MaxLevel(MachineType type) const = 0;
    virtual std::optional<int> MaxLevel(AttachmentUpgradeType type) const = 0;
};

} // namespace furrow
