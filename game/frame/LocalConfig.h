// Device-local preferences (sound, music, haptics, skins) as plain values in the key-value store, next to
// but apart from the profile documents. Every write goes straight to the store.
#pragma once

#include "game/frame/SkinPartType.h"
#include "game/frame/SkinType.h"

#include <string>
#include <string_view>

namespace engine {
class KeyValueStore;
}

namespace furrow {

class LocalConfig {
public:
    struct Keys {
        static constexpr std::string_view IsMusicEnabled = "IsMusicEnabled";
        static constexpr std::string_view IsSoundEnabled = "IsSoundEnabled";
        static constexpr std::string_view IsHapticEnabled = "IsHapticEnabled";
        static constexpr std::string_view UnlockedSkin = "UnlockedSkin{0}_{1}";
        static constexpr std::string_view SkinClaimProgress = "SkinClaimProgress{0}_{1}";
        static constexpr std::string_view SelectedSkin = "SelectedSkin_{0}";
    };

    // The store the preferences live in (the profile's). Detached (null), reads give the defaults and
    // writes are dropped with a warning.
    static void Attach(engine::KeyValueStore* store);
    static engine::KeyValueStore* Store();

    static bool IsMusicEnabled();
    static void SetIsMusicEnabled(bool value);
    static bool IsSoundEnabled();
    static void SetIsSoundEnabled(bool value);
    static bool IsHapticEnabled();
    static void SetIsHapticEnabled(bool value);

    static int GetSkinClaimProgress(SkinType skin, SkinPartType part);
    // Adds one advertisement watched toward the skin.
    static void SetSkinClaimProgress(SkinType skin, SkinPartType part);
    static bool IsSkinUnlocked(SkinType skin, SkinPartType part);
    // False locks the skin again.
    static void UnlockSkin(SkinType skin, SkinPartType part, bool isUnlock);
    // The stored name; the first declared SkinType when absent (or when the stored text names no skin).
    static SkinType GetSelectedSkin(SkinPartType part);
    static bool IsSkinSelected(SkinType skin, SkinPartType part);
    static void SelectSkin(SkinType skin, SkinPartType part);

    // "UnlockedSkin{0}_{1}" with {0} and {1} replaced.
    static std::string FormatKey(std::string_view pattern, std::string_view first,
                                 std::string_view second = {});
};

} // namespace furrow
