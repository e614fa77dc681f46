/*
 * Finds a free belt and sends items along a client's belt into its hands.
 */
#include "game/buildings/clients/Conveyor.h"

#include "engine/core/Handle.h"
#include "game/buildings/clients/Client.h"
#include "game/support/PooledBehaviour.h"

#include <stdexcept>

namespace furrow {

ConveyorBelt* Conveyor::GetConveyorBelt() const {
    // List order decides: if the first belt is busy, the second is tried. Nothing is reserved
    // here; Client::Setup marks the belt busy.
    for (ConveyorBelt* belt : _conveyorBelts)
        if (belt && !belt->IsBusy())
            return belt;
    return nullptr;
}

void Conveyor::Transfer(Client& client, IRecycledHarvest& harvest) {
    const ConveyorBelt* belt = client.ConveyorBelt();
    if (!belt)
        throw std::logic_error("Conveyor on " + Object().Path() +
                               ": a client without a belt was sent an item");
    // Counted at departure, so Completed can be raised while the last item still rides.
    client.PreCollected();
    // Both are pooled: a level load may take either back while the item rides.
    engine::Handle<Client> receiver = WeakRef(&client);
    auto* pooled = dynamic_cast<PooledBehaviour*>(&harvest);
    engine::Handle<PooledBehaviour> item = WeakRef(pooled);
    // Remembered apart, since an empty handle alone could mean either never pooled or already
    // gone.
    const bool isPooled = pooled != nullptr;
    harvest.PathMovable().Move(belt->Path(), _pathMovementSettings, [receiver, item, isPooled, &harvest] {
        Client* target = receiver.Get();
        if (!target || target->IsFree() || (isPooled && (!item || item->IsFree())))
            return;
        target->Collect(harvest);
    });
}

} // namespace furrow
