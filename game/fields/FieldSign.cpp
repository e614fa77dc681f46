/*
 * Turns the sign on and looks up the field's crop in the harvest settings, taking the icon name
 * and the board's mesh from the entry found.
 */
#include "game/fields/FieldSign.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fields/HarvestSettings.h"
#include "game/fields/PlantingField.h"

namespace furrow {

void FieldSign::Describe(engine::ContentFields<FieldSign>& fields) {
    fields.Field("_spriteRenderer", &FieldSign::_spriteRenderer)
        .Field("_meshRenderer", &FieldSign::_meshRenderer);
}

void FieldSign::Setup(PlantingField& field) {
    Object().SetActive(true);
    const HarvestVisualConfig* visual =
        _harvestSettings ? _harvestSettings->GetVisualConfig(field.HarvestType) : nullptr;
    // A crop without a visual entry clears the icon name but leaves the previous mesh on the
    // board.
    _icon = visual ? visual->Icon : std::string();
    if (visual && _meshRenderer)
        _meshRenderer->SetMeshName(visual->Mesh);
}

} // namespace furrow
