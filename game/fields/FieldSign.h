// The sign beside a field showing the icon of the crop it grows, and the crop itself: the crop's mesh on
// the board (the mesh the thrown fruit show).
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"

#include <string>

namespace engine {
class MeshRenderer;
class SpriteRenderer;
} // namespace engine

namespace furrow {

class HarvestSettings;
class PlantingField;

class FieldSign : public engine::Component {
public:
    void Construct(HarvestSettings& harvestSettings) { _harvestSettings = &harvestSettings; }

    // Activates the sign and shows the field's crop.
    void Setup(PlantingField& field);
    // The icon shown, by asset name; empty before Setup.
    const std::string& Icon() const { return _icon; }

    static void Describe(engine::ContentFields<FieldSign>& fields);

protected:
private:
    engine::SpriteRenderer* _spriteRenderer = nullptr;
    engine::MeshRenderer* _meshRenderer = nullptr; // may be absent
    HarvestSettings* _harvestSettings = nullptr;
    std::string _icon;
};

} // namespace furrow
