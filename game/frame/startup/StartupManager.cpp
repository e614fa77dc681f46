#include "game/frame/startup/StartupManager.h"

#include "engine/content/ContentLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/LoadingSettings.h"
#include "game/support/AsyncExtensions.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

namespace furrow {

void StartupManager::Describe(engine::ComponentFields<StartupManager>& fields) {
    fields.Field("_loadingProgress", &StartupManager::_loadingProgress);
    fields.Field("_fadeGroups", &StartupManager::_fadeGroups);
}

void StartupManager::Construct(LoadingSettings& loadingSettings, LevelFlowController& levelFlowController,
                               engine::SceneManager& scenes, engine::ContentLibrary& content) {
    _loadingSettings = &loadingSettings;
    _levelFlowController = &levelFlowController;
    _scenes = &scenes;
    _content = &content;
}

void StartupManager::Start() {
    if (!_loadingSettings)
        throw std::logic_error("StartupManager was never injected");
    _routine =
        engine::StartRoutine(*this, [this](engine::CancellationToken token) { return StartupAsync(token); });
}

void StartupManager::SetFill(float amount) {
    if (engine::UiImage* bar = _loadingProgress.Get())
        bar->SetFillAmount(std::clamp(amount, 0.0f, 1.0f));
}

// Awaiters are named locals throughout: g++ 12 mishandles non-trivial temporaries in co_await.
engine::Task<> StartupManager::StartupAsync(engine::CancellationToken token) {
    // The screen must outlive the scene it came in with.
    _scenes->DontDestroyOnLoad(Object());
    // Frame rate, vertical sync and orientation are the platform's settings when it opens the window
    // (60 frames per second, no sync, portrait); nothing here changes them.

    auto uiOutcome = std::make_shared<std::optional<std::string>>();
    _content->LoadSceneAsync(*_scenes, std::string(MainUI), engine::LoadSceneMode::Single)
        .OnCompleted([uiOutcome](engine::SceneLoadOperation& done) { *uiOutcome = done.Error(); });
    const float loadingTime = _loadingSettings->LoadingTime;
    float elapsed = 0;
    while (!uiOutcome->has_value()) {
        SetFill(elapsed / loadingTime);
        auto next = engine::NextFrame(engine::Timing::Update, token);
        co_await next;
        elapsed += GetTime().deltaTime;
    }
    if (!(*uiOutcome)->empty())
        throw std::runtime_error(**uiOutcome);

    engine::Task<> level = _levelFlowController->Load();
    while (!level.IsCompleted() || elapsed < loadingTime) {
        SetFill(elapsed / loadingTime);
        auto next = engine::NextFrame(engine::Timing::Update, token);
        co_await next;
        elapsed += GetTime().deltaTime;
    }
    level.Result(); // a level that failed to load ends the start-up here, with its error
    SetFill(1.0f);

    for (const engine::Handle<engine::CanvasGroup>& layer : _fadeGroups) {
        engine::Handle<engine::CanvasGroup> group = layer;
        engine::Task<> fade = AsyncExtensions::Lerp(
            [group](float progress) {
                if (engine::CanvasGroup* g = group.Get())
                    g->SetAlpha(1.0f - progress);
            },
            _loadingSettings->FadeTime, &_loadingSettings->FadeCurve, token, engine::Timing::FixedUpdate);
        co_await fade;
    }
    _scenes->Destroy(Object());
}

} // namespace furrow
