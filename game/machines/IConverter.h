// What a converter shows to the widgets over it: its recipe, the running batch's progress and its store.
// The converter itself is a farm building above this folder.
#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "game/fields/IHarvestBackpack.h"
#include "game/machines/RecipeConfig.h"

namespace engine {
class Transform;
}

namespace furrow {

class IConverter {
public:
    virtual ~IConverter() = default;

    virtual const furrow::RecipeConfig& RecipeConfig() const = 0;
    // 0..1 through the running batch, 0 between batches.
    virtual const engine::ReadOnlyReactiveProperty<float>& Progress() const = 0;
    // Null before the converter is created.
    virtual IHarvestBackpack* ConverterStore() const = 0;
    virtual engine::Transform& ConverterTransform() const = 0;
};

} // namespace furrow
