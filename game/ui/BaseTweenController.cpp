/*
 * Drives a set of tweens as one unit, with subclasses deciding in Validate which animations belong
 * to it. Play and PlayBackwards both go through RunAfterDelay, which runs the chosen step at once
 * or later; the step itself then checks whether the first animation is busy. Handles are resolved
 * on each use, so an animation that has gone or has no tween is skipped.
 */
#include "game/ui/BaseTweenController.h"

#include "engine/content/ContentFields.h"
#include "engine/core/SceneObject.h"
#include "game/support/FloatExtensions.h"
#include "game/support/SceneObjectExtensions.h"

namespace furrow {

namespace {

engine::Tween* TweenOf(const engine::Handle<engine::TweenAnimation>& animation) {
    engine::TweenAnimation* a = animation.Get();
    return a ? a->GetTween() : nullptr;
}

} // namespace

void BaseTweenController::Describe(engine::ContentFields<BaseTweenController>& fields) {
    fields.Field("_delayBeforePlaying", &BaseTweenController::_delayBeforePlaying);
}

void BaseTweenController::Awake() {
    Bake();
}

void BaseTweenController::Bake() {
    Validate();
}

// Delay and duration are compared as a sum: 0.5 s delay plus 1 s duration gives 1.5 and beats an
// undelayed 1.2 s animation, so _duration becomes 1.5.
void BaseTweenController::CalculateMaxAnimation() {
    const engine::TweenAnimation* longest = nullptr;
    for (const auto& handle : _animations) {
        const engine::TweenAnimation* a = handle.Get();
        if (a && (!longest || a->Delay() + a->Duration() > longest->Delay() + longest->Duration()))
            longest = a;
    }
    if (longest)
        _duration = longest->Delay() + longest->Duration();
}

void BaseTweenController::Play() {
    RunAfterDelay(&BaseTweenController::PlayForward);
}

void BaseTweenController::PlayBackwards() {
    RunAfterDelay(&BaseTweenController::PlayReversed);
}

void BaseTweenController::Stop() {
    for (const auto& animation : _animations)
        if (engine::Tween* tween = TweenOf(animation))
            tween->Pause();
}

void BaseTweenController::Reset() {
    for (const auto& animation : _animations)
        if (engine::Tween* tween = TweenOf(animation))
            tween->Rewind(true);
}

// Reads front(), so _animations must not be empty; both callers test that first. A missing first
// tween counts as not playing.
bool BaseTweenController::FirstIsPlaying() const {
    engine::Tween* first = TweenOf(_animations.front());
    return first && first->IsPlaying();
}

void BaseTweenController::PlayForward() {
    if (_animations.empty() || FirstIsPlaying())
        return;
    for (const auto& animation : _animations) {
        if (engine::Tween* tween = TweenOf(animation)) {
            // Without the rewind, a tween that was paused midway or had already ended would not
            // start from its beginning.
            tween->Rewind(true);
            tween->Play();
        }
    }
}

void BaseTweenController::PlayReversed() {
    if (_animations.empty() || FirstIsPlaying())
        return;
    for (const auto& animation : _animations)
        if (engine::Tween* tween = TweenOf(animation))
            tween->PlayBackwards();
}

void BaseTweenController::RunAfterDelay(void (BaseTweenController::*step)()) {
    // The guard runs when the step does, not now: a delayed Play still yields to a running animation.
    if (FloatExtensions::AlmostEquals(_delayBeforePlaying, 0)) {
        (this->*step)();
        return;
    }
    // The step is captured by value because this call returns before the step runs.
    SceneObjectExtensions::InvokeWithDelay(*this, _delayBeforePlaying, [this, step] { (this->*step)(); });
}

} // namespace furrow
