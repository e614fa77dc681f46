// The ground colour of one cultivation stage and how long a tile takes to fade into it.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "game/frame/AuthoredValues.h"
#include "game/frame/SowingStateType.h"

namespace furrow {

struct SowingTileConfig {
    SowingStateType Type = SowingStateType::Planting;
    engine::Rgba Color{1, 1, 1, 1};
    float TransitionTime = 0; // seconds

    static void Describe(engine::ContentFields<SowingTileConfig>& fields) {
        fields.Field("Type", &SowingTileConfig::Type).Required();
        fields.Field("Color", &SowingTileConfig::Color);
        fields.Field("TransitionTime", &SowingTileConfig::TransitionTime);
    }
};

} // namespace furrow
