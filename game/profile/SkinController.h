// Unlocking and selecting skins. Progress and choices live in the preferences (LocalConfig).
#pragma once

#include "engine/reactive/Event.h"
#include "game/profile/SkinSettings.h"
#include "game/services/IAdvertisingService.h"
#include "game/support/RandomValueGenerator.h"

#include <functional>
#include <memory>

namespace furrow {

class SkinController {
public:
    // Without an authored catalogue the game's own applies: the Default skin of the Default part.
    void Construct(IAdvertisingService& advertisingService, SkinSettings* skinSettings,
                   RandomValueGenerator* random);

    const engine::EventStream<>& Selected() const { return _selected; }
    const engine::EventStream<>& Unlocked() const { return _unlocked; }
    const SkinSettings& GetSkinSettings() const { return *_skinSettings; }

    bool IsUnlocked(const SkinPreset& preset) const;
    bool IsSelected(const SkinPreset& preset) const;
    // Not unlocked, and not one that advertisements unlock.
    bool IsAvailableToUnlock(const SkinPreset& preset) const;
    // Selects an unlocked preset, or counts a rewarded advertisement toward an Ads preset. The callback
    // runs at once either way; it does not wait for the advertisement.
    void OnClick(const SkinPreset& preset, std::function<void()> callback = {});
    // Unlocks one preset of the part drawn among those available to unlock; throws
    // std::out_of_range when there is none (callers check first).
    void UnlockRandom(SkinPartType part);

private:
    void Unlock(const SkinPreset& preset);
    void Select(const SkinPreset& preset);

    IAdvertisingService* _advertisingService = nullptr;
    SkinSettings* _skinSettings = nullptr;
    SkinSettings _builtInSettings;
    RandomValueGenerator* _random = nullptr;
    RandomValueGenerator _ownRandom;
    engine::Event<> _selected;
    engine::Event<> _unlocked;
};

} // namespace furrow
