/*
 * Binds the content names of a field's shared parts to its members, for derived fields to inherit;
 * the check on the tile list asks for at least one tile.
 */
#include "game/fields/Field.h"

#include "engine/content/ContentChecks.h"

#include "engine/physics/Collider.h"
#include "game/fields/SowingTile.h"

namespace furrow {

void Field::Describe(engine::ContentFields<Field>& fields) {
    fields.Field("SowingTiles", &Field::SowingTiles)
        .Check(engine::checks::NonEmpty())
        .Field("TriggerBox", &Field::TriggerBox)
        .Field("Path", &Field::Path)
        .Field("_animationConfigs", &Field::_animationConfigs)
        .Field("_completeStageAnimationConfigs", &Field::_completeStageAnimationConfigs);
}

} // namespace furrow
