/*
 * Reads and writes the preferences through one process-wide store pointer set by Attach. Switches
 * and claim counts are kept as integers and the selected skin as text, while the skin keys are
 * built from a pattern and enumerator names. Because names rather than numbers reach the store,
 * renaming a skin or a part orphans what was saved under the old name. Reads fall back to defaults
 * when the store or the value is absent.
 */
#include "game/frame/LocalConfig.h"

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

#include <limits>
#include <optional>

namespace furrow {
namespace {

engine::KeyValueStore* g_store = nullptr; // main thread only, like the store itself

// A detached store and a missing key look the same to the callers: both come back empty, so one
// default covers both cases.
std::optional<std::int64_t> ReadInteger(std::string_view key) {
    return g_store ? g_store->GetInteger(key) : std::nullopt;
}

void WriteInteger(std::string_view key, std::int64_t value) {
    if (!g_store) {
        engine::LogWarning("preferences: no store attached; '" + std::string(key) + "' was not written");
        return;
    }
    g_store->SetInteger(key, value);
}

// Stored 1 means on; absent means the default; anything else means off.
bool ReadFlag(std::string_view key, bool absent) {
    std::optional<std::int64_t> value = ReadInteger(key);
    return value ? *value == 1 : absent;
}

std::string SkinKey(std::string_view pattern, SkinType skin, SkinPartType part) {
    return LocalConfig::FormatKey(pattern, EnumTraits<SkinType>::ToName(skin),
                                  EnumTraits<SkinPartType>::ToName(part));
}

} // namespace

void LocalConfig::Attach(engine::KeyValueStore* store) {
    g_store = store;
}

engine::KeyValueStore* LocalConfig::Store() {
    return g_store;
}

std::string LocalConfig::FormatKey(std::string_view pattern, std::string_view first,
                                   std::string_view second) {
    std::string key;
    // A single pass, so inserted names are not searched for placeholders themselves.
    // "UnlockedSkin{0}_{1}" with "Default" twice becomes "UnlockedSkinDefault_Default".
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Near the end, compare clips to what is left of the pattern, so an unfinished placeholder
        // is copied as plain text. After a match, i += 2 and the loop's ++i together step over its
        // three characters.
        if (pattern.compare(i, 3, "{0}") == 0) {
            key += first;
            i += 2;
        } else if (pattern.compare(i, 3, "{1}") == 0) {
            key += second;
            i += 2;
        } else {
            key += pattern[i];
        }
    }
    return key;
}

bool LocalConfig::IsMusicEnabled() {
    return ReadFlag(Keys::IsMusicEnabled, true);
}
void LocalConfig::SetIsMusicEnabled(bool value) {
    WriteInteger(Keys::IsMusicEnabled, value ? 1 : 0);
}
bool LocalConfig::IsSoundEnabled() {
    return ReadFlag(Keys::IsSoundEnabled, true);
}
void LocalConfig::SetIsSoundEnabled(bool value) {
    WriteInteger(Keys::IsSoundEnabled, value ? 1 : 0);
}
bool LocalConfig::IsHapticEnabled() {
    return ReadFlag(Keys::IsHapticEnabled, true);
}
void LocalConfig::SetIsHapticEnabled(bool value) {
    WriteInteger(Keys::IsHapticEnabled, value ? 1 : 0);
}

int LocalConfig::GetSkinClaimProgress(SkinType skin, SkinPartType part) {
    std::optional<std::int64_t> value = ReadInteger(SkinKey(Keys::SkinClaimProgress, skin, part));
    if (!value)
        return 0;
    // The store holds 64 bits; a count outside int is pinned to the nearest limit, since a plain
    // cast would give an unrelated number.
    if (*value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (*value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(*value);
}

void LocalConfig::SetSkinClaimProgress(SkinType skin, SkinPartType part) {
    const int progress = GetSkinClaimProgress(skin, part);
    // Stops at the int maximum, where progress + 1 would overflow. With nothing stored yet the
    // count reads as 0, so the first call writes 1.
    if (progress < std::numeric_limits<int>::max())
        WriteInteger(SkinKey(Keys::SkinClaimProgress, skin, part), progress + 1);
}

bool LocalConfig::IsSkinUnlocked(SkinType skin, SkinPartType part) {
    // An absent flag means locked, the opposite default to the music, sound and haptic switches.
    return ReadFlag(SkinKey(Keys::UnlockedSkin, skin, part), false);
}

void LocalConfig::UnlockSkin(SkinType skin, SkinPartType part, bool isUnlock) {
    WriteInteger(SkinKey(Keys::UnlockedSkin, skin, part), isUnlock ? 1 : 0);
}

SkinType LocalConfig::GetSelectedSkin(SkinPartType part) {
    const SkinType first = EnumTraits<SkinType>::Values()[0];
    if (!g_store)
        return first;
    const std::string key = FormatKey(Keys::SelectedSkin, EnumTraits<SkinPartType>::ToName(part));
    std::optional<std::string> name = g_store->GetText(key);
    if (!name)
        return first;
    // Preset to the first skin, the fallback that the warning below announces when the stored text
    // does not parse.
    SkinType skin = first;
    if (!EnumTraits<SkinType>::TryParse(*name, skin))
        engine::LogWarning("preferences: '" + key + "' names no skin; the first skin is selected");
    return skin;
}

bool LocalConfig::IsSkinSelected(SkinType skin, SkinPartType part) {
    // Also true for the first skin before anything was selected, as GetSelectedSkin falls back to
    // it.
    return GetSelectedSkin(part) == skin;
}

void LocalConfig::SelectSkin(SkinType skin, SkinPartType part) {
    // Built before the store check because the warning names the key.
    const std::string key = FormatKey(Keys::SelectedSkin, EnumTraits<SkinPartType>::ToName(part));
    if (!g_store) {
        engine::LogWarning("preferences: no store attached; '" + key + "' was not written");
        return;
    }
    g_store->SetText(key, EnumTraits<SkinType>::ToName(skin));
}

} // namespace furrow
