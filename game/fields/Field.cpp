#include "game/fields/Field.h"

#include "engine/physics/Collider.h"
#include "game/fields/SowingTile.h"

namespace furrow {

void Field::Describe(engine::ContentFields<Field>& fields) {
    fields.Field("SowingTiles", &Field::SowingTiles)
        .Field("TriggerBox", &Field::TriggerBox)
        .Field("Path", &Field::Path)
        .Field("_animationConfigs", &Field::_animationConfigs)
        .Field("_completeStageAnimationConfigs", &Field::_completeStageAnimationConfigs);
}

void Field::OnCloned(const engine::CloneMap& map) {
    for (SowingTile*& tile : SowingTiles)
        tile = map.Remap(tile);
    TriggerBox = map.Remap(TriggerBox);
    for (engine::Transform*& point : Path)
        point = map.Remap(point);
    for (auto* groups : {&_animationConfigs, &_completeStageAnimationConfigs})
        for (TileAnimationConfig& group : *groups)
            for (auto& controller : group._appearController)
                controller = map.Remap(controller);
}

} // namespace furrow
