/*
 * Turns a level index into the level config to play, and a completed index into its coin reward.
 * The overloads without an argument read the current index from the progress data and pass it on,
 * so Construct has to supply that pointer before they are called; the overloads taking an index
 * work from the authored lists alone. Describe binds those lists and the two delays to their names
 * in content.
 */
#include "game/frame/LevelSettings.h"

#include "engine/content/ContentChecks.h"
#include "game/frame/IProgressData.h"
#include "game/frame/RangeContent.h"

#include <stdexcept>
#include <string>

namespace furrow {

void LevelSettings::FinishCoinPreset::Describe(engine::ContentFields<FinishCoinPreset>& fields) {
    fields.Field("LevelIndex", &FinishCoinPreset::LevelIndex).Required();
    fields.Field("Coin", &FinishCoinPreset::Coin).Required();
}

void LevelSettings::Describe(engine::ContentFields<LevelSettings>& fields) {
    fields.Field("_tutorialLevelConfig", &LevelSettings::_tutorialLevelConfig).Required();
    fields.Field("_levelConfigs", &LevelSettings::_levelConfigs);
    // Every level past the listed ones comes from this list: without one the game has nowhere to go.
    fields.Field("_loopedLevelConfigs", &LevelSettings::_loopedLevelConfigs)
        .Check(engine::checks::NonEmpty());
    fields.Field("_coinPresets", &LevelSettings::_coinPresets);
    fields.Field("ResultDelay", &LevelSettings::ResultDelay).Required().Check(engine::checks::AtLeast(0));
    fields.Field("FailDelay", &LevelSettings::FailDelay).Required().Check(engine::checks::AtLeast(0));
}

int LevelSettings::CurrentLevelIndex() const {
    if (!_progressData)
        throw std::logic_error("LevelSettings: no IProgressData to read the level index from");
    return _progressData->LevelIndex();
}

const LevelConfig& LevelSettings::GetLevelConfig() const {
    return GetLevelConfig(CurrentLevelIndex());
}

const LevelConfig& LevelSettings::GetLevelConfig(int levelIndex) const {
    // Negative indexes land on the tutorial too, which keeps levelIndex - 1 from going below zero
    // in the subscripts further down.
    if (levelIndex <= 0)
        return _tutorialLevelConfig;
    const auto listed = static_cast<long long>(_levelConfigs.size());
    if (levelIndex - 1 < listed)
        return _levelConfigs[static_cast<std::size_t>(levelIndex - 1)];
    if (_loopedLevelConfigs.empty())
        throw std::logic_error("LevelSettings: level " + std::to_string(levelIndex) +
                               " is past the listed levels and there is no looped level");
    const auto looped = static_cast<long long>(_loopedLevelConfigs.size());
    // With 3 listed and 2 looped levels, index 3 is the last listed one, 4 gives (4 - 1 - 3) % 2 =
    // 0, the first looped level, 5 gives the second and 6 the first again.
    return _loopedLevelConfigs[static_cast<std::size_t>((levelIndex - 1 - listed) % looped)];
}

int LevelSettings::CompleteCoinCount() const {
    return CompleteCoinCount(CurrentLevelIndex() - 1);
}

int LevelSettings::CompleteCoinCount(int completedLevelIndex) const {
    if (_coinPresets.empty())
        throw std::logic_error("LevelSettings: no coin presets");
    // Authored order decides when ranges overlap. With presets 0 to 2 paying 50 and 3 to 5 paying
    // 80, index 2 pays 50 and index 9, which no range holds, falls through to 80.
    for (const FinishCoinPreset& preset : _coinPresets)
        if (preset.LevelIndex.IsInRange(completedLevelIndex))
            return preset.Coin;
    return _coinPresets.back().Coin;
}

} // namespace furrow
