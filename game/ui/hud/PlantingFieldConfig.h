// How the heads-up display shows one stage of a field: its icon, the icon of its button and its name.
// Icons are named; until they have pictures of their own they are round badges of IconColor.
#pragma once

#include "engine/content/ContentFields.h"
#include "game/frame/AuthoredValues.h"
#include "game/frame/SowingStateType.h"

#include <string>

namespace furrow {

struct PlantingFieldConfig {
    SowingStateType Type = SowingStateType::Planting;
    std::string Icon;
    engine::Rgba IconColor{1, 1, 1, 1};
    std::string StageButtonIcon;
    std::string Name;

    static void Describe(engine::ContentFields<PlantingFieldConfig>& fields) {
        fields.Field("Type", &PlantingFieldConfig::Type).Required();
        fields.Field("Icon", &PlantingFieldConfig::Icon);
        fields.Field("IconColor", &PlantingFieldConfig::IconColor);
        fields.Field("StageButtonIcon", &PlantingFieldConfig::StageButtonIcon);
        fields.Field("Name", &PlantingFieldConfig::Name).Required();
    }
};

} // namespace furrow
