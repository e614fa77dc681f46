// A second patch of tiles on another land plot; once that plot is bought, the planting field that lists
// it takes over its tiles, path and animations. It drives nothing itself.
#pragma once

#include "game/fields/Field.h"

namespace furrow {

class ConnectedPlantingField final : public Field {
public:
    PlantingField* ParentField() override { return nullptr; }
    static void Describe(engine::ContentFields<ConnectedPlantingField>& fields) { fields.Inherit<Field>(); }
};

} // namespace furrow
