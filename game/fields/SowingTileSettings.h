// How tiles look and animate: the ground colour of each stage, and the crop's sprouting, ripening, fruit
// pops, idle sway and shrinking. One instance for the whole process, from the service container.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "engine/curve/Curve.h"
#include "game/fields/SowingTileConfig.h"
#include "game/frame/AuthoredValues.h"
#include "game/frame/Range.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace furrow {

// Holds the authored numbers and curves behind a tile's look: a list of colour records by stage,
// then one group of amount, duration, delay and curve for each movement. Nothing here animates;
// callers read a group through the getters and run the motion themselves. SowingTileState looks up
// its colour record on each entry, and the planting state borrows the sprouting delay for its
// dust. The states keep a plain pointer to the settings, so the instance has to outlive the tiles.
class SowingTileSettings {
public:
    SowingTileSettings() = default;
    // Fills only the colour records; every animation field keeps its initialiser from below.
    // Explicit, so that a bare vector never turns into settings unnoticed.
    explicit SowingTileSettings(std::vector<SowingTileConfig> configs)
        : _sowingTileConfigs(std::move(configs)) {}

    // The first record of that stage, or null (the ground then keeps its colour).
    const SowingTileConfig* GetConfig(SowingStateType type) const;
    const std::vector<SowingTileConfig>& SowingTileConfigs() const { return _sowingTileConfigs; }

    // ---- sprouting, when irrigating starts
    float IrrigatingScale() const { return _irrigatingScale; }
    float IrrigatingScaleDuration() const { return _irrigatingScaleDuration; }
    // Also the wait before the sowing dust after planting.
    float IrrigatingScaleDelay() const { return _irrigatingScaleDelay; }
    // Curves and ranges come back as references into this object, so they are valid only while it
    // lives; numbers and vectors are copies.
    const engine::Curve& IrrigatingScaleCurve() const { return _irrigatingScaleCurve; }
    engine::Vec3 IrrigatingPunchRotation() const { return _irrigatingPunchRotation; }
    std::int32_t IrrigatingPunchVibration() const { return _irrigatingPunchVibration; }
    float IrrigatingPunchRotationDuration() const { return _irrigatingPunchRotationDuration; }
    float IrrigatingPunchRotationDelay() const { return _irrigatingPunchRotationDelay; }
    const engine::Curve& IrrigatingPunchRotationCurve() const { return _irrigatingPunchRotationCurve; }

    // ---- ripening, when harvesting starts
    const Range<float>& HarvestingScale() const { return _harvestingScale; }
    float HarvestingScaleDuration() const { return _harvestingScaleDuration; }
    const engine::Curve& HarvestingScaleCurve() const { return _harvestingScaleCurve; }
    engine::Vec3 HarvestingPunchRotation() const { return _harvestingPunchRotation; }
    std::int32_t HarvestingPunchVibration() const { return _harvestingPunchVibration; }
    float HarvestingPunchRotationDuration() const { return _harvestingPunchRotationDuration; }
    float HarvestingPunchRotationDelay() const { return _harvestingPunchRotationDelay; }
    const engine::Curve& HarvestingPunchRotationCurve() const { return _harvestingPunchRotationCurve; }
    float HarvestingFruitScale() const { return _harvestingFruitScale; }
    float HarvestingFruitScaleDuration() const { return _harvestingFruitScaleDuration; }
    const Range<float>& HarvestingFruitScaleDelay() const { return _harvestingFruitScaleDelay; }
    const engine::Curve& HarvestingFruitScaleCurve() const { return _harvestingFruitScaleCurve; }

    // ---- the ripe crop's sway: one half-swing, played back and forth without end
    float IdleDuration() const { return _idleDuration; }
    const engine::Curve& IdleCurve() const { return _idleCurve; }
    engine::Vec3 IdleRotation() const { return _idleRotation; }

    // ---- shrinking, when the crop is cut
    engine::Vec3 DisappearFinalScale() const { return _disappearFinalScale; }
    float DisappearDuration() const { return _disappearDuration; }
    const engine::Curve& DisappearCurve() const { return _disappearCurve; }

    // A static member, so it can name the private fields; there are no setters to go through.
    static void Describe(engine::ContentFields<SowingTileSettings>& fields);

private:
    // Order matters when a stage has two records: GetConfig answers with the first, so the later
    // one has no effect through it.
    std::vector<SowingTileConfig> _sowingTileConfigs;

    // With these defaults, scaling and punch started together end at different times: the scaling
    // at 0.1 + 0.3 = 0.4, the punch at 0 + 0.3 = 0.3.
    float _irrigatingScale = 0.5f;
    float _irrigatingScaleDuration = 0.3f;
    float _irrigatingScaleDelay = 0.1f;
    engine::Curve _irrigatingScaleCurve = engine::Curve::Linear();
    engine::Vec3 _irrigatingPunchRotation{0, 0, 10};
    std::int32_t _irrigatingPunchVibration = 5;
    float _irrigatingPunchRotationDuration = 0.3f;
    float _irrigatingPunchRotationDelay = 0;
    engine::Curve _irrigatingPunchRotationCurve = engine::Curve::Linear();

    // Equal ends mean no spread: a value taken from this range is exactly 1 until the content
    // widens it.
    Range<float> _harvestingScale{1.0f, 1.0f};
    float _harvestingScaleDuration = 0.3f;
    engine::Curve _harvestingScaleCurve = engine::Curve::Linear();
    engine::Vec3 _harvestingPunchRotation{0, 0, 10};
    std::int32_t _harvestingPunchVibration = 5;
    float _harvestingPunchRotationDuration = 0.3f;
    float _harvestingPunchRotationDelay = 0;
    engine::Curve _harvestingPunchRotationCurve = engine::Curve::Linear();
    float _harvestingFruitScale = 1;
    float _harvestingFruitScaleDuration = 0.2f;
    // The only delay kept as a range; 0 to 0 gives no wait and no variation.
    Range<float> _harvestingFruitScaleDelay{0.0f, 0.0f};
    engine::Curve _harvestingFruitScaleCurve = engine::Curve::Linear();

    // Covers one half-swing, so there and back takes twice as long: 2 with this default.
    float _idleDuration = 1;
    // Eased at both ends because the swing is replayed backwards: it slows down before each turn,
    // where a linear curve would reverse at full speed.
    engine::Curve _idleCurve = engine::Curve::EaseInOut();
    engine::Vec3 _idleRotation{0, 0, 5};

    // Zero on all three axes, so by default the crop shrinks away to nothing.
    engine::Vec3 _disappearFinalScale{0, 0, 0};
    float _disappearDuration = 0.2f;
    engine::Curve _disappearCurve = engine::Curve::Linear();
};

} // namespace furrow
