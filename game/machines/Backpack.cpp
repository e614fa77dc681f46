/*
 * Creates a holder's store on the first Init and keeps it from then on. Init does the checks and
 * calls the variant's InitHarvestBackpack, which picks the concrete store and injects it.
 */
#include "game/machines/Backpack.h"

#include "engine/core/SceneObject.h"
#include "game/machines/BarnHarvestBackpack.h"
#include "game/machines/PlayerHarvestBackpack.h"
#include "game/machines/StaffHarvestBackpack.h"

#include <stdexcept>

namespace furrow {

void Backpack::Init() {
    // Holders keep the store's address; replacing it would leave them pointing at a dead store.
    if (_harvestBackpack)
        return;
    // Injected dereferences the container, so a missing one must be caught here.
    if (!_diContainer)
        throw std::logic_error("Backpack on " + Object().Path() + " was initialised before injection");
    _harvestBackpack = InitHarvestBackpack();
}

std::unique_ptr<IHarvestBackpack> PlayerBackpack::InitHarvestBackpack() {
    return Injected(std::make_unique<PlayerHarvestBackpack>(&GetTransform()));
}

std::unique_ptr<IHarvestBackpack> StaffBackpack::InitHarvestBackpack() {
    return Injected(std::make_unique<StaffHarvestBackpack>(&GetTransform()));
}

std::unique_ptr<IHarvestBackpack> BarnBackpack::InitHarvestBackpack() {
    // Passes a copy of the list, so Types() stays filled afterwards.
    return Injected(std::make_unique<BarnHarvestBackpack>(&GetTransform(), _types));
}

} // namespace furrow
