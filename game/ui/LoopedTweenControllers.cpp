/*
 * Drives both looped controllers with one coroutine template: enabling the object starts it, and
 * it then waits and plays by turns. Each class keeps its routine in _loop and stops the old one
 * before starting another, so a restart begins a full delay afresh and leaves a single loop
 * running. A self controller marked as controlled waits for PlayLooped instead.
 */
#include "game/ui/ChildLoopedTweenController.h"
#include "game/ui/SelfLoopedTweenController.h"

#include "engine/content/ContentFields.h"

namespace furrow {

namespace {

// Waits `delay` seconds of scaled time, plays, and again, until the owner deactivates or the routine
// is stopped.
template <class Controller>
engine::Routine StartPlayLoop(Controller& controller, float delay) {
    Controller* owner = &controller;
    // The delay is copied in, so a value set later counts from the next start.
    return engine::StartRoutine(controller,
                                [owner, delay](engine::CancellationToken token) -> engine::Task<> {
                                    for (;;) {
                                        co_await engine::Delay(delay, token);
                                        owner->Play();
                                    }
                                });
}

} // namespace

void SelfLoopedTweenController::Describe(engine::ContentFields<SelfLoopedTweenController>& fields) {
    fields.Inherit<BaseTweenController>();
    fields.Field("_delay", &SelfLoopedTweenController::_delay);
    fields.Field("_isControlled", &SelfLoopedTweenController::_isControlled);
}

void SelfLoopedTweenController::OnEnable() {
    SelfTweenController::OnEnable();
    if (!_isControlled)
        StartLoop();
}

void SelfLoopedTweenController::PlayLooped() {
    StartLoop();
}

void SelfLoopedTweenController::Stop() {
    SelfTweenController::Stop();
    // Without this the next lap would call Play on animations the base has just stopped.
    _loop.Stop();
}

void SelfLoopedTweenController::StartLoop() {
    _loop.Stop();
    _loop = StartPlayLoop(*this, _delay);
}

void ChildLoopedTweenController::Describe(engine::ContentFields<ChildLoopedTweenController>& fields) {
    fields.Inherit<BaseTweenController>();
    fields.Field("_delay", &ChildLoopedTweenController::_delay);
}

void ChildLoopedTweenController::OnEnable() {
    ChildTweenController::OnEnable();
    _loop.Stop();
    _loop = StartPlayLoop(*this, _delay);
}

} // namespace furrow
