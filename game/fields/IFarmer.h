// Whoever works a planting field: the player driving over it, or the staff worker assigned to it. The
// fields and their tiles see a farmer only through this, so they sit below the machines that implement it
// (BaseFarmer); the player reaches them through GlobalData::PlayerFarmer.
#pragma once

#include "engine/base/Math.h"
#include "game/fields/IBackpack.h"

namespace furrow {

class IFarmer : public IBackpack {
public:
    // The player's controller, not a staff worker.
    virtual bool IsPlayer() const = 0;
    // The farmer drives its machine (the player on foot works no field).
    virtual bool IsInMachine() const = 0;
    virtual engine::Vec3 FarmerPosition() const = 0;
};

} // namespace furrow
