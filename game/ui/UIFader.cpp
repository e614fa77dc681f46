/*
 * Takes the cover through fade-in, loading and fade-out. Show blocks touches and starts the fade,
 * whose completion starts the loading; the bar then follows elapsed time and jumps to full when
 * the task ends. The fade-out is left to whoever calls Hide. Where there is no group or tween
 * manager, FadeTo returns null and both directions go straight to the step that would have
 * followed the fade.
 */
#include "game/ui/UIFader.h"

#include "engine/content/ContentFields.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenContent.h"

namespace furrow {

namespace {
// The bar reaches this much of its length at the authored loading time; the rest waits for the end.
constexpr float kFillAtLoadingTime = 0.8f;
} // namespace

void UIFader::Describe(engine::ContentFields<UIFader>& fields) {
    fields.Field("_fadeTime", &UIFader::_fadeTime);
    fields.Field("_ease", &UIFader::_ease);
    fields.Field("_fadeGroup", &UIFader::_fadeGroup);
    fields.Field("_loadingProgress", &UIFader::_loadingProgress);
    fields.Field("_loadingTime", &UIFader::_loadingTime);
}

void UIFader::Init() {
    ServiceBehaviour::Init();
    // The base may call Init on every activation; the fader starts transparent only once.
    if (_initialized)
        return;
    _initialized = true;
    if (engine::CanvasGroup* group = _fadeGroup.Get()) {
        group->SetAlpha(0);
        group->SetBlocksRaycasts(false);
    }
}

void UIFader::SetFill(float amount) {
    if (engine::UiImage* bar = _loadingProgress.Get())
        bar->SetFillAmount(amount);
}

engine::TweenPtr UIFader::FadeTo(float alpha) {
    engine::CanvasGroup* group = _fadeGroup.Get();
    if (!group || !_tweens)
        return nullptr;
    auto tween = engine::ComponentTo<float>(*_tweens, *group, &engine::CanvasGroup::Alpha,
                                            &engine::CanvasGroup::SetAlpha, alpha, _fadeTime);
    tween->SetEase(_ease);
    return tween;
}

void UIFader::Show(std::function<engine::Task<>()> callback) {
    if (_activeTween)
        _activeTween->Kill(false);
    SetFill(0);
    // Touches are blocked from the start of the fade, while the screen below is still partly
    // visible.
    if (engine::CanvasGroup* group = _fadeGroup.Get())
        group->SetBlocksRaycasts(true);
    _activeTween = FadeTo(1);
    engine::CancellationToken token = LifetimeToken();
    auto load = [this, callback = std::move(callback), token] { LoadAsync(callback, token).Forget(); };
    if (_activeTween)
        _activeTween->OnComplete(std::move(load));
    else
        load();
}

engine::Task<> UIFader::LoadAsync(std::function<engine::Task<>()> callback, engine::CancellationToken token) {
    // An empty callback counts as finished work: the loop is skipped and the bar goes straight to
    // 1.
    engine::Task<> loading = callback ? callback() : engine::CompletedTask();
    float elapsed = 0;
    while (!loading.IsCompleted()) {
        // With a loading time of 2, one second gives 1 / 2 * 0.8 = 0.4 and two seconds give 0.8.
        SetFill(elapsed / _loadingTime * kFillAtLoadingTime);
        co_await engine::NextFrame(engine::Timing::Update, token);
        elapsed += GetTime().deltaTime;
    }
    SetFill(1);
}

void UIFader::Hide() {
    HideAsync(LifetimeToken()).Forget();
}

engine::Task<> UIFader::HideAsync(engine::CancellationToken token) {
    // Waits for the fade-in alone, not for the loading task, so Hide belongs after the caller's
    // work is done.
    co_await engine::WaitWhile([this] { return _activeTween && _activeTween->IsPlaying(); }, token);
    engine::TweenPtr fade = FadeTo(0);
    // The closure holds a handle and looks the group up again when the fade ends, as it may be
    // gone by then. Touches stay blocked until that moment.
    engine::Handle<engine::CanvasGroup> group = _fadeGroup;
    auto letThrough = [group] {
        if (engine::CanvasGroup* g = group.Get())
            g->SetBlocksRaycasts(false);
    };
    if (fade)
        fade->OnComplete(letThrough);
    else
        letThrough();
}

} // namespace furrow
