// game/ui/UIFader: the full-screen cover of level (re)loads. Show fades it in, then runs the loading
// work while a bar fills; Hide fades it out once any fade-in has finished. Between Show and the end of
// the fade-out it blocks touches; otherwise it is transparent and lets them through. One process-wide
// service. Main thread; fades are tweens, the loading watch is a task on the frame update.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/task/Task.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/frame/ServiceBehaviour.h"

#include <functional>

namespace furrow {

class UIFader : public ServiceBehaviour<UIFader> {
public:
    UIFader() = default;

    void Construct(engine::TweenManager& tweens) { _tweens = &tweens; }

    // Covers the screen, then calls `callback` (it starts the loading work and returns its task) and
    // fills the bar while that task runs.
    void Show(std::function<engine::Task<>()> callback);
    // Uncovers the screen after a fade-in still running has finished.
    void Hide();

    // Authored.
    void SetParts(engine::CanvasGroup* fadeGroup, engine::UiImage* loadingProgress) {
        _fadeGroup = WeakRef(fadeGroup);
        _loadingProgress = WeakRef(loadingProgress);
    }
    void SetTiming(float fadeTime, engine::Ease ease, float loadingTime) {
        _fadeTime = fadeTime;
        _ease = ease;
        _loadingTime = loadingTime;
    }

    static void Describe(engine::ContentFields<UIFader>& fields);

protected:
    void Init() override;

private:
    engine::Task<> LoadAsync(std::function<engine::Task<>()> callback, engine::CancellationToken token);
    engine::Task<> HideAsync(engine::CancellationToken token);
    void SetFill(float amount);
    engine::TweenPtr FadeTo(float alpha);

    float _fadeTime = 0.3f;
    engine::Ease _ease = engine::Ease::Linear;
    engine::Handle<engine::CanvasGroup> _fadeGroup;
    engine::Handle<engine::UiImage> _loadingProgress;
    float _loadingTime = 1;
    engine::TweenPtr _activeTween;
    engine::TweenManager* _tweens = nullptr;
    bool _initialized = false;
};

} // namespace furrow
