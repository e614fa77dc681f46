/*
 * Answers which skins exist, which are unlocked and which is selected, and changes the last two.
 * The catalogue is read-only data in SkinSettings, while unlock flags, selections and claim
 * progress go through LocalConfig, so the controller keeps no copy of them. A click ends in Select
 * or, once enough advertisements are counted, in Unlock, which itself selects. Construct must run
 * first, since the catalogue and random pointers start null.
 */
#include "game/profile/SkinController.h"

#include "game/frame/LocalConfig.h"
#include "game/services/AdvertisingPlacement.h"

#include <stdexcept>

namespace furrow {

std::vector<SkinPreset> SkinSettings::GetSkinPresets(SkinPartType part) const {
    std::vector<SkinPreset> presets;
    for (const SkinPreset& preset : _skinPresets)
        if (preset.SkinPartType == part)
            presets.push_back(preset);
    return presets;
}

std::vector<SkinType> SkinSettings::GetSkins(SkinPartType part) const {
    std::vector<SkinType> skins;
    for (const SkinPreset& preset : _skinPresets)
        if (preset.SkinPartType == part)
            skins.push_back(preset.SkinType);
    return skins;
}

SkinType SkinSettings::GetCurrentSkin(SkinPartType part) const {
    return LocalConfig::GetSelectedSkin(part);
}

void SkinController::Construct(IAdvertisingService& advertisingService, SkinSettings* skinSettings,
                               RandomValueGenerator* random) {
    _advertisingService = &advertisingService;
    _builtInSettings = SkinSettings(
        {SkinPreset(SkinType::Default, SkinPartType::Default, RarityType::Common, UnlockType::Available)});
    // The pointers refer to the caller's objects when given and to this controller's own members
    // otherwise, so passed objects must outlive it.
    _skinSettings = skinSettings ? skinSettings : &_builtInSettings;
    _random = random ? random : &_ownRandom;
}

bool SkinController::IsUnlocked(const SkinPreset& preset) const {
    return LocalConfig::IsSkinUnlocked(preset.SkinType, preset.SkinPartType);
}

bool SkinController::IsSelected(const SkinPreset& preset) const {
    return LocalConfig::IsSkinSelected(preset.SkinType, preset.SkinPartType);
}

bool SkinController::IsAvailableToUnlock(const SkinPreset& preset) const {
    // An Available preset also qualifies for as long as the preferences do not list it as
    // unlocked.
    return !IsUnlocked(preset) && preset.UnlockType() != UnlockType::Ads;
}

void SkinController::OnClick(const SkinPreset& preset, std::function<void()> callback) {
    if (IsUnlocked(preset)) {
        Select(preset);
    } else if (preset.UnlockType() == UnlockType::Ads && _advertisingService) {
        // The preset is captured by value because the advertisement may end after the caller's
        // reference is gone.
        _advertisingService->ShowRewarded(
            std::string(AdvertisingPlacement::RewardedShopItemPlacement), [this, preset](bool success) {
                if (!success)
                    return;
                LocalConfig::SetSkinClaimProgress(preset.SkinType, preset.SkinPartType);
                // Progress is read back after being recorded. With SkinUnlockCount 3, a stored
                // progress of 2 leaves the skin locked and 3 unlocks it.
                if (LocalConfig::GetSkinClaimProgress(preset.SkinType, preset.SkinPartType) >=
                    preset.SkinUnlockCount())
                    Unlock(preset);
            });
    }
    if (callback)
        callback();
}

void SkinController::UnlockRandom(SkinPartType part) {
    std::vector<SkinPreset> candidates;
    for (const SkinPreset& preset : _skinSettings->GetSkinPresets(part))
        if (IsAvailableToUnlock(preset))
            candidates.push_back(preset);
    if (candidates.empty())
        throw std::out_of_range("no skin of this part is available to unlock");
    // The empty check above keeps the upper bound from becoming -1; three candidates give the
    // bounds 0 and 2.
    const int index =
        _random->GenerateRandom<std::int32_t>(0, static_cast<std::int32_t>(candidates.size()) - 1);
    Unlock(candidates[static_cast<std::size_t>(index)]);
}

// The unlock is stored before its event, and selection follows, so Unlocked listeners run before
// the new skin is selected.
void SkinController::Unlock(const SkinPreset& preset) {
    LocalConfig::UnlockSkin(preset.SkinType, preset.SkinPartType, true);
    _unlocked.Invoke();
    Select(preset);
}

void SkinController::Select(const SkinPreset& preset) {
    LocalConfig::SelectSkin(preset.SkinType, preset.SkinPartType);
    _selected.Invoke();
}

} // namespace furrow
