/*
 * Runs a level from scene load to its closing window: Load brings in the scene and shows the main
 * window, Start opens the day, and Complete or Fail ends it. Construct has to come first, since
 * Load throws without settings. The _isStarted flag ties the steps together: Start sets it and the
 * first ending clears it, so a repeated Start or a second ending does nothing. A window is skipped
 * when the UI system or its callback is absent.
 */
#include "game/frame/LevelFlowController.h"

#include "engine/base/Log.h"
#include "engine/content/ContentLibrary.h"
#include "engine/task/TaskScheduler.h"
#include "game/frame/ILevelData.h"
#include "game/frame/IProgressData.h"
#include "game/frame/LevelSettings.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace furrow {

void LevelFlowController::Construct(LevelSettings& levelSettings, engine::SceneManager& scenes,
                                    engine::ContentLibrary& content, UISystem* uiSystem,
                                    IProgressData* progressData, ILevelData* levelData) {
    _levelSettings = &levelSettings;
    _scenes = &scenes;
    _content = &content;
    _uiSystem = uiSystem;
    _progressData = progressData;
    _levelData = levelData;
}

engine::Task<> LevelFlowController::Load(std::function<void()> callback) {
    if (!_levelSettings)
        throw std::logic_error("LevelFlowController.Load before injection");
    const std::string sceneName = _levelSettings->GetLevelConfig().SceneName;
    // The operation object belongs to the scene manager and may go with the next load; keep only the result.
    auto outcome = std::make_shared<std::optional<std::string>>();
    // The completion handler and the wait below share `outcome`; it stays unset until the load
    // ends.
    _content->LoadSceneAsync(*_scenes, sceneName, engine::LoadSceneMode::Single)
        .OnCompleted([outcome](engine::SceneLoadOperation& done) { *outcome = done.Error(); });
    // A named awaiter: g++ 12 destroys a lambda temporary inside a co_await expression twice.
    auto loaded = engine::WaitUntil([outcome] { return outcome->has_value(); });
    co_await loaded;
    // Empty text means success. A failed load throws here, before _loaded, the callback and the
    // main window.
    if (!(*outcome)->empty())
        throw std::runtime_error(**outcome);
    _loaded.Invoke();
    if (callback)
        callback();
    ShowMainWindow();
}

void LevelFlowController::Start(std::function<void()> callback) {
    if (_isStarted)
        return;
    _isStarted = true;
    engine::LogInfo("day started");
    _started.Invoke();
    ShowGameWindow();
    if (callback)
        callback();
}

void LevelFlowController::Finish(bool isWin, const std::function<void()>& callback) {
    engine::LogInfo(isWin ? "day finished: won" : "day finished: lost");
    _finished.Invoke(isWin);
    // Reset follows the _finished event but precedes the callback, which therefore finds the plots
    // already forgotten.
    if (_levelData)
        _levelData->Reset();
    if (callback)
        callback();
}

void LevelFlowController::Complete(WindowData data, std::function<void()> callback) {
    CompleteAsync(std::move(data), std::move(callback)).Forget();
}

// Parameters are taken by value so that `data` lives in the coroutine across the delay.
engine::Task<> LevelFlowController::CompleteAsync(WindowData data, std::function<void()> callback) {
    if (!_isStarted)
        co_return;
    // Cleared before the delay, so another Complete or Fail during the wait returns at once.
    _isStarted = false;
    Finish(true, callback);
    // The index moves on before the result window appears: winning level 0 stores 1 while the
    // delay is still to run.
    if (_progressData)
        _progressData->SetLevelIndex(_progressData->LevelIndex() + 1);
    co_await engine::Delay(_levelSettings->ResultDelay);
    ShowResultWindow(data);
}

void LevelFlowController::Fail(std::function<void()> callback) {
    FailAsync(std::move(callback)).Forget();
}

engine::Task<> LevelFlowController::FailAsync(std::function<void()> callback) {
    if (!_isStarted)
        co_return;
    _isStarted = false;
    // A loss ends the day in the same way but leaves the level index unchanged.
    Finish(false, callback);
    co_await engine::Delay(_levelSettings->FailDelay);
    ShowFailWindow();
}

void LevelFlowController::ShowMainWindow() {
    if (_uiSystem && _windows.showMain)
        _windows.showMain(*_uiSystem);
}
void LevelFlowController::ShowGameWindow() {
    if (_uiSystem && _windows.showGame)
        _windows.showGame(*_uiSystem);
}
void LevelFlowController::ShowResultWindow(const WindowData& data) {
    if (_uiSystem && _windows.showResult)
        _windows.showResult(*_uiSystem, data);
}
void LevelFlowController::ShowFailWindow() {
    if (_uiSystem && _windows.showFail)
        _windows.showFail(*_uiSystem);
}

} // namespace furrow
