// The looks of rewards (one object template per reward kind) and how they jump and fly.
// A settings asset (content/settings/RewardResourceSettings.json). Main thread.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/content/ContentLibrary.h"
#include "game/fields/CollectableMovementSettings.h"
#include "game/frame/RewardType.h"

#include <vector>

namespace furrow {

struct RewardResourceVisualPreset {
    furrow::RewardType RewardType = furrow::RewardType::Money;
    engine::TemplateRef RewardResource; // a template whose object carries a RewardResource

    static void Describe(engine::ContentFields<RewardResourceVisualPreset>& fields) {
        fields.Field("RewardType", &RewardResourceVisualPreset::RewardType).Required();
        fields.Field("RewardResource", &RewardResourceVisualPreset::RewardResource).Required();
    }
};

class RewardResourceSettings {
public:
    RewardResourceSettings() = default;
    explicit RewardResourceSettings(std::vector<RewardResourceVisualPreset> presets)
        : _rewardResourceVisualPresets(std::move(presets)) {}

    CollectableMovementSettings MovementSettings;

    // The template of the first preset of that kind, or null.
    const engine::TemplateRef* GetCreatedResourceVisual(RewardType rewardType) const {
        for (const RewardResourceVisualPreset& preset : _rewardResourceVisualPresets)
            if (preset.RewardType == rewardType && preset.RewardResource)
                return &preset.RewardResource;
        return nullptr;
    }

    static void Describe(engine::ContentFields<RewardResourceSettings>& fields) {
        fields.Field("_rewardResourceVisualPresets", &RewardResourceSettings::_rewardResourceVisualPresets)
            .Required();
        fields.Field("MovementSettings", &RewardResourceSettings::MovementSettings).Required();
    }

private:
    std::vector<RewardResourceVisualPreset> _rewardResourceVisualPresets;
};

} // namespace furrow
