/*
 * Merges a second field into a planting field once: hands over its tiles, path and animation
 * groups, refits the parent's trigger box, then sets the flag that turns further calls away.
 */
#include "game/fields/ConnectingPlantingFieldConfig.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/fields/ConnectedPlantingField.h"
#include "game/fields/PlantingField.h"

namespace furrow {

void ConnectingPlantingFieldConfig::Describe(engine::ContentFields<ConnectingPlantingFieldConfig>& fields) {
    fields.Field("ConnectedPlantingField", &ConnectingPlantingFieldConfig::ConnectedPlantingField);
}

void ConnectingPlantingFieldConfig::Connect(PlantingField& parent) {
    if (IsConnected || !ConnectedPlantingField)
        return;
    ::furrow::ConnectedPlantingField& connected = *ConnectedPlantingField;
    parent.Connect(connected.SowingTiles, connected.Path, connected.AnimationConfigs(),
                   connected.CompleteStageAnimationConfigs());
    // The connected box is authored to cover both fields; neither field is rotated or scaled.
    if (parent.TriggerBox && connected.TriggerBox) {
        // A box centre is relative to its own field, so the distance between the fields is added:
        // with the parent at x 0, the connected field at x 10 and its centre at -5, the parent's
        // centre becomes 5.
        const engine::Vec3 offset = connected.GetTransform().Position() - parent.GetTransform().Position();
        parent.TriggerBox->SetCenter(connected.TriggerBox->Center() + offset);
        parent.TriggerBox->SetSize(connected.TriggerBox->Size());
    }
    IsConnected = true;
}

} // namespace furrow
