// One belt of the conveyor: the track an order rides to its client and the road that client takes.
// Busy from a client's Setup until that client is back in its pool.
// Lives in the level scene. Main thread.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/buildings/clients/Road.h"

#include <vector>

namespace furrow {

class ConveyorBelt : public engine::Component {
public:
    ConveyorBelt() = default;

    furrow::Road* Road() const { return _road; }
    bool IsBusy() const { return _isBusy; }
    void ToggleBusy(bool isBusy) { _isBusy = isBusy; }
    // World positions of the track, taken once when the belt is created (the belt does not move).
    const std::vector<engine::Vec3>& Path() const { return _positions; }

    static void Describe(engine::ContentFields<ConveyorBelt>& fields) {
        fields.Field("_path", &ConveyorBelt::_path).Required();
        fields.Field("Road", &ConveyorBelt::_road).Required();
    }

protected:
    void Awake() override { _positions = Path::Positions(_path); }

private:
    std::vector<engine::Transform*> _path; // authored, in the belt's own tree
    furrow::Road* _road = nullptr;         // authored
    bool _isBusy = false;
    std::vector<engine::Vec3> _positions;
};

} // namespace furrow
