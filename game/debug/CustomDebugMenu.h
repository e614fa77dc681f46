// The options the developer panel shows: the movement and irrigation tuning values under their
// categories, and the level, money, crop and wipe commands as buttons.
// Plain object made by DebugMenu and injected from the project container. Main thread; commands run
// from the panel or a hot key, between frames' updates.
#pragma once

#include "engine/debugui/DebugOptions.h"

#include <memory>

namespace engine {
class Container;
class SceneManager;
} // namespace engine

namespace furrow {

class CharacterSettings;
class IProgressData;
class IUser;
class IrrigatingMachineSettings;
class LevelFlowController;
class SpeedAffectorSettings;
class UISystem;

class CustomDebugMenu {
public:
    static constexpr int AddCoinsAmount = 10000;
    static constexpr int AddHarvestCount = 1000;

    void Construct(engine::Container& container, engine::SceneManager& scenes,
                   LevelFlowController& levelFlowController, CharacterSettings& characterSettings,
                   SpeedAffectorSettings& affectorSettings,
                   IrrigatingMachineSettings& irrigatingMachineSettings, IProgressData* progressData,
                   IUser* user);

    // ---- commands
    // Ends the started day as won (nothing while no day runs).
    void CompleteLevel();
    void ReloadLevel();
    // One level back (the first stays the first), then reloads.
    void PrevLevel();
    // Deletes every stored key and reloads: the running game and the next start both begin afresh.
    // The panel's button asks for a confirmation first.
    void ClearStoredData();
    void ToggleUI();
    void AddCoins();
    void AddHarvest();

    bool IsUIActive() const { return _isUIActive; }
    // The panel's entries, made once on first use.
    std::shared_ptr<engine::DebugOptions> Options();

private:
    UISystem* FindUISystem() const;

    engine::Container* _container = nullptr;
    engine::SceneManager* _scenes = nullptr;
    IProgressData* _progressData = nullptr;
    IUser* _user = nullptr;
    bool _isUIActive = true;
    LevelFlowController* _levelFlowController = nullptr;
    CharacterSettings* _characterSettings = nullptr;
    SpeedAffectorSettings* _affectorSettings = nullptr;
    IrrigatingMachineSettings* _irrigatingMachineSettings = nullptr;
    std::shared_ptr<engine::DebugOptions> _options;
};

} // namespace furrow
