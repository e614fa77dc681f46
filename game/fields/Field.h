// The common part of a planting field and of a connected field that extends one: its tiles, the box in
// which the player works it, the staff route and the animation groups.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "game/fields/TileAnimationConfig.h"

#include <vector>

namespace engine {
class BoxCollider;
class Transform;
} // namespace engine

namespace furrow {

class SowingTile;
class PlantingField;
class ILevelData;

class Field : public engine::Component {
public:
    void Construct(ILevelData& levelData) { _levelData = &levelData; }

    // The planting field that drives these tiles (none for a connected field).
    virtual PlantingField* ParentField() = 0;
    // Once, by the land plot that holds the field.
    virtual void Prepare(int index) { Index = index; }

    const std::vector<TileAnimationConfig>& AnimationConfigs() const { return _animationConfigs; }
    const std::vector<TileAnimationConfig>& CompleteStageAnimationConfigs() const {
        return _completeStageAnimationConfigs;
    }

    static void Describe(engine::ContentFields<Field>& fields);

    std::vector<SowingTile*> SowingTiles; // same scene as the field
    engine::BoxCollider* TriggerBox = nullptr;
    std::vector<engine::Transform*> Path;
    int Index = -1; // the land plot's index; −1 until prepared

protected:
    Field() = default;

    std::vector<TileAnimationConfig> _animationConfigs;
    std::vector<TileAnimationConfig> _completeStageAnimationConfigs;
    ILevelData* _levelData = nullptr;
};

} // namespace furrow
