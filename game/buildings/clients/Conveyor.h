// The conveyor by the clients' place: its belts, one client each, and the ride of an order's items
// along a client's belt. Lives in the level scene. Main thread; rides step on the physics step.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "game/buildings/clients/ConveyorBelt.h"
#include "game/fields/IRecycledHarvest.h"
#include "game/fields/PathMovementSettings.h"

#include <vector>

namespace furrow {

class Client;

class Conveyor : public engine::Component {
public:
    Conveyor() = default;

    // The first belt without a client, or null when every belt is busy.
    ConveyorBelt* GetConveyorBelt() const;
    // Counts the item towards the client's order at once, then rides it along the client's belt and
    // hands it over on arrival. An item freed or a client gone before the end of the ride is dropped.
    // Throws std::logic_error for a client that has no belt.
    void Transfer(Client& client, IRecycledHarvest& harvest);

    const std::vector<ConveyorBelt*>& ConveyorBelts() const { return _conveyorBelts; }
    const PathMovementSettings& GetPathMovementSettings() const { return _pathMovementSettings; }

    static void Describe(engine::ContentFields<Conveyor>& fields) {
        fields.Field("_conveyorBelts", &Conveyor::_conveyorBelts).Required();
        fields.Field("_pathMovementSettings", &Conveyor::_pathMovementSettings).Required();
    }

private:
    std::vector<ConveyorBelt*> _conveyorBelts; // authored, in the conveyor's tree
    PathMovementSettings _pathMovementSettings;
};

} // namespace furrow
