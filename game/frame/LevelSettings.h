// Which scene a level index plays in, and the money a finished day pays: the tutorial level for index 0,
// the listed levels once each, then the looped levels in a cycle.
#pragma once

#include "engine/content/ContentFields.h"
#include "game/frame/LevelConfig.h"
#include "game/frame/Range.h"

#include <vector>

namespace furrow {

class IProgressData;

class LevelSettings {
public:
    struct FinishCoinPreset {
        Range<int> LevelIndex;
        int Coin = 0;
        static void Describe(engine::ContentFields<FinishCoinPreset>& fields);
    };

    // Seconds between a won day and the result window, and between a lost day and the fail window.
    float ResultDelay = 0;
    float FailDelay = 0;

    void Construct(IProgressData* progressData) { _progressData = progressData; }

    // The level of the current IProgressData.LevelIndex. Throws std::logic_error without progress data,
    // or past the listed levels with no looped level to continue with.
    const LevelConfig& GetLevelConfig() const;
    const LevelConfig& GetLevelConfig(int levelIndex) const;
    // The money for the day just completed (index LevelIndex − 1, since completing raised the index):
    // the first preset whose range holds it, else the last preset. Throws without any preset.
    int CompleteCoinCount() const;
    int CompleteCoinCount(int completedLevelIndex) const;

    static void Describe(engine::ContentFields<LevelSettings>& fields);

private:
    int CurrentLevelIndex() const;

    LevelConfig _tutorialLevelConfig;
    std::vector<LevelConfig> _levelConfigs;
    std::vector<LevelConfig> _loopedLevelConfigs;
    std::vector<FinishCoinPreset> _coinPresets;
    IProgressData* _progressData = nullptr;
};

} // namespace furrow
