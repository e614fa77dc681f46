// The crop catalogue: each crop's economy and looks, and how crop objects grow, sway, shrink and fly.
// One instance for the whole process, from the service container.
#pragma once

#include "engine/base/Math.h"
#include "engine/curve/Curve.h"
#include "game/fields/CollectableMovementSettings.h"
#include "game/fields/HarvestConfig.h"
#include "game/fields/HarvestVisualConfig.h"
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

    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("_harvestConfigs", self._harvestConfigs);
        fields.Field("_harvestVisualConfigs", self._harvestVisualConfigs);
        fields.Field("MovementSettings", self.MovementSettings);
        fields.Field("AppearStartScale", self.AppearStartScale);
        fields.Field("AppearDuration", self.AppearDuration);
        fields.Field("AppearCurve", self.AppearCurve);
        fields.Field("ShakeValue", self.ShakeValue);
        fields.Field("ShakeDuration", self.ShakeDuration);
        fields.Field("IdleDuration", self.IdleDuration);
        fields.Field("IdleCurve", self.IdleCurve);
        fields.Field("IdleRotation", self.IdleRotation);
        fields.Field("DisappearFinalScale", self.DisappearFinalScale);
        fields.Field("DisappearDuration", self.DisappearDuration);
        fields.Field("DisappearCurve", self.DisappearCurve);
    }

private:
    std::vector<HarvestConfig> _harvestConfigs;
    std::vector<HarvestVisualConfig> _harvestVisualConfigs;
};

} // namespace furrow
