// The crop catalogue: each crop's economy and looks, and how crop objects grow, sway, shrink and fly.
// One instance for the whole process, from the service container.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "engine/curve/Curve.h"
#include "game/fields/CollectableMovementSettings.h"
#include "game/fields/HarvestConfig.h"
#include "game/fields/HarvestVisualConfig.h"
#include "game/frame/AuthoredValues.h"
#include "game/frame/Range.h"

#include <utility>
#include <vector>

namespace furrow {

class HarvestSettings {
public:
    HarvestSettings() = default;
    HarvestSettings(std::vector<HarvestConfig> harvestConfigs, std::vector<HarvestVisualConfig> visualConfigs)
        : _harvestConfigs(std::move(harvestConfigs)), _harvestVisualConfigs(std::move(visualConfigs)) {}

    // The first record of that crop, or null; callers never ask for a crop the catalogue lacks.
    const HarvestConfig* GetConfig(HarvestType type) const;
    const HarvestVisualConfig* GetVisualConfig(HarvestType type) const;

    const std::vector<HarvestConfig>& HarvestConfigs() const { return _harvestConfigs; }
    const std::vector<HarvestVisualConfig>& HarvestVisualConfigs() const { return _harvestVisualConfigs; }

    CollectableMovementSettings MovementSettings;
    // A growing crop: grows from this scale over a duration drawn once per object, then shakes.
    engine::Vec3 AppearStartScale{0, 0, 0};
    Range<float> AppearDuration;
    engine::Curve AppearCurve = engine::Curve::Linear();
    engine::Vec3 ShakeValue{0, 0, 0};
    float ShakeDuration = 0;
    // Its sway: one half-swing by IdleRotation (degrees, relative) over IdleDuration, back and forth.
    float IdleDuration = 0;
    engine::Curve IdleCurve = engine::Curve::Linear();
    engine::Vec3 IdleRotation{0, 0, 0};
    // Collected in place: shrinks to this scale.
    engine::Vec3 DisappearFinalScale{0, 0, 0};
    float DisappearDuration = 0;
    engine::Curve DisappearCurve = engine::Curve::Linear();

    static void Describe(engine::ContentFields<HarvestSettings>& fields) {
        fields.Field("_harvestConfigs", &HarvestSettings::_harvestConfigs);
        fields.Field("_harvestVisualConfigs", &HarvestSettings::_harvestVisualConfigs);
        fields.Field("MovementSettings", &HarvestSettings::MovementSettings);
        fields.Field("AppearStartScale", &HarvestSettings::AppearStartScale);
        fields.Field("AppearDuration", &HarvestSettings::AppearDuration);
        fields.Field("AppearCurve", &HarvestSettings::AppearCurve);
        fields.Field("ShakeValue", &HarvestSettings::ShakeValue);
        fields.Field("ShakeDuration", &HarvestSettings::ShakeDuration);
        fields.Field("IdleDuration", &HarvestSettings::IdleDuration);
        fields.Field("IdleCurve", &HarvestSettings::IdleCurve);
        fields.Field("IdleRotation", &HarvestSettings::IdleRotation);
        fields.Field("DisappearFinalScale", &HarvestSettings::DisappearFinalScale);
        fields.Field("DisappearDuration", &HarvestSettings::DisappearDuration);
        fields.Field("DisappearCurve", &HarvestSettings::DisappearCurve);
    }

private:
    std::vector<HarvestConfig> _harvestConfigs;
    std::vector<HarvestVisualConfig> _harvestVisualConfigs;
};

} // namespace furrow
