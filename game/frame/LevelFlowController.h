// The day-by-day flow: loads the level scene the player's progress calls for, starts the day at the
// first touch, ends it as won or lost. One plain instance for the whole process, from the container.
// Main thread; the delays are cooperative waits on the frame loop.
#pragma once

#include "engine/content/ContentLibrary.h"
#include "engine/core/SceneManager.h"
#include "engine/reactive/Event.h"
#include "engine/task/Task.h"
#include "game/frame/ILevelData.h"
#include "game/frame/IProgressData.h"
#include "game/frame/LevelSettings.h"
#include "game/frame/WindowData.h"

#include <functional>
#include <utility>

namespace furrow {

class UISystem;

// How the flow opens each of its windows. The window classes live above this layer, so the scene that
// brings the window system supplies these; one left empty opens nothing.
struct LevelFlowWindows {
    std::function<void(UISystem&)> showMain;
    std::function<void(UISystem&)> showGame;
    std::function<void(UISystem&, const WindowData&)> showResult;
    std::function<void(UISystem&)> showFail;
};

class LevelFlowController {
public:
    // A level scene has finished loading.
    const engine::EventStream<>& Loaded() const { return _loaded; }
    const engine::EventStream<>& Started() const { return _started; }
    // The day ended; true when it was won.
    const engine::EventStream<bool>& Finished() const { return _finished; }

    // True between Start and the end of the day; false at process start.
    bool IsStarted() const { return _isStarted; }

    // Injected twice: once at installation, and again when "UICommon" has registered the UISystem.
    void Construct(LevelSettings& levelSettings, engine::SceneManager& scenes,
                   engine::ContentLibrary& content, UISystem* uiSystem, IProgressData* progressData,
                   ILevelData* levelData);

    void SetWindows(LevelFlowWindows windows) { _windows = std::move(windows); }

    // Loads the scene of LevelSettings.GetLevelConfig in place of the current level scene (the
    // "UICommon" scene and the container's objects survive), raises Loaded, calls `callback`, shows the
    // main window. Changes neither IsStarted nor the level index nor the land plots. A scene that fails
    // to load fails the task with the content error.
    engine::Task<> Load(std::function<void()> callback = {});
    // Begins the day; a second call while started is ignored.
    void Start(std::function<void()> callback = {});
    // Ends a started day as won: raises Finished(true), forgets the level's land plots, calls `callback`,
    // raises the level index (saved at once), then after ResultDelay shows the result window with `data`.
    void Complete(WindowData data = {}, std::function<void()> callback = {});
    // Ends a started day as lost: no change of the level index; after FailDelay the fail window.
    void Fail(std::function<void()> callback = {});

private:
    engine::Task<> CompleteAsync(WindowData data, std::function<void()> callback);
    engine::Task<> FailAsync(std::function<void()> callback);
    void Finish(bool isWin, const std::function<void()>& callback);

    // Where the level flow opens its windows (MainWindow, GameWindow, ResultWindow with the data,
    // FailWindow) through the UISystem; nothing opens while none is bound.
    void ShowMainWindow();
    void ShowGameWindow();
    void ShowResultWindow(const WindowData& data);
    void ShowFailWindow();

    engine::Event<> _loaded;
    engine::Event<> _started;
    engine::Event<bool> _finished;
    bool _isStarted = false;

    LevelSettings* _levelSettings = nullptr;
    engine::SceneManager* _scenes = nullptr;
    engine::ContentLibrary* _content = nullptr;
    UISystem* _uiSystem = nullptr;
    LevelFlowWindows _windows;
    IProgressData* _progressData = nullptr;
    ILevelData* _levelData = nullptr;
};

} // namespace furrow
