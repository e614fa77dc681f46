// One field that can extend a planting field, and whether it has joined it yet.
#pragma once

#include "engine/content/ContentFields.h"

namespace furrow {

class ConnectedPlantingField;
class PlantingField;

struct ConnectingPlantingFieldConfig {
    ::furrow::ConnectedPlantingField* ConnectedPlantingField = nullptr; // same scene as the parent
    bool IsConnected = false;

    // Joins the connected field to `parent` (its tiles, path and animations) and grows the parent's box
    // to the connected field's box; a second call does nothing.
    void Connect(PlantingField& parent);

    static void Describe(engine::ContentFields<ConnectingPlantingFieldConfig>& fields);
};

} // namespace furrow
