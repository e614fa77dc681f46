/*
 * Finds the ground colour config for a stage and binds the authored tile settings to their content
 * keys. SowingTile reads the animation values when it builds its sequences in Awake, so a value
 * changed later does not reach tiles already built.
 */
#include "game/fields/SowingTileSettings.h"

namespace furrow {

// Scans in authored order and returns the first match, so a second entry for the same stage has no
// effect. Null when the stage has no entry, which callers must allow for. The pointer refers into
// the settings' own list and is not the caller's to free.
const SowingTileConfig* SowingTileSettings::GetConfig(SowingStateType type) const {
    for (const SowingTileConfig& config : _sowingTileConfigs)
        if (config.Type == type)
            return &config;
    return nullptr;
}

void SowingTileSettings::Describe(engine::ContentFields<SowingTileSettings>& fields) {
    using S = SowingTileSettings;
    // The strings are the keys used in content, independent of the member names: a member can be
    // renamed freely, a key only together with the data. The list's key carries a leading
    // underscore, the others do not.
    fields.Field("_sowingTileConfigs", &S::_sowingTileConfigs)
        .Field("IrrigatingScale", &S::_irrigatingScale)
        .Field("IrrigatingScaleDuration", &S::_irrigatingScaleDuration)
        .Field("IrrigatingScaleDelay", &S::_irrigatingScaleDelay)
        .Field("IrrigatingScaleCurve", &S::_irrigatingScaleCurve)
        .Field("IrrigatingPunchRotation", &S::_irrigatingPunchRotation)
        .Field("IrrigatingPunchVibration", &S::_irrigatingPunchVibration)
        .Field("IrrigatingPunchRotationDuration", &S::_irrigatingPunchRotationDuration)
        .Field("IrrigatingPunchRotationDelay", &S::_irrigatingPunchRotationDelay)
        .Field("IrrigatingPunchRotationCurve", &S::_irrigatingPunchRotationCurve)
        .Field("HarvestingScale", &S::_harvestingScale)
        .Field("HarvestingScaleDuration", &S::_harvestingScaleDuration)
        .Field("HarvestingScaleCurve", &S::_harvestingScaleCurve)
        .Field("HarvestingPunchRotation", &S::_harvestingPunchRotation)
        .Field("HarvestingPunchVibration", &S::_harvestingPunchVibration)
        .Field("HarvestingPunchRotationDuration", &S::_harvestingPunchRotationDuration)
        .Field("HarvestingPunchRotationDelay", &S::_harvestingPunchRotationDelay)
        .Field("HarvestingPunchRotationCurve", &S::_harvestingPunchRotationCurve)
        .Field("HarvestingFruitScale", &S::_harvestingFruitScale)
        .Field("HarvestingFruitScaleDuration", &S::_harvestingFruitScaleDuration)
        .Field("HarvestingFruitScaleDelay", &S::_harvestingFruitScaleDelay)
        .Field("HarvestingFruitScaleCurve", &S::_harvestingFruitScaleCurve)
        .Field("IdleDuration", &S::_idleDuration)
        .Field("IdleCurve", &S::_idleCurve)
        .Field("IdleRotation", &S::_idleRotation)
        .Field("DisappearFinalScale", &S::_disappearFinalScale)
        .Field("DisappearDuration", &S::_disappearDuration)
        .Field("DisappearCurve", &S::_disappearCurve);
}

} // namespace furrow
