// game/ui/BaseTweenController: plays the authored tween animations of one object (or of an object and
// its children) together — forward from the start, backwards, paused or rewound, after an optional delay.
// A controller is never restarted while its first animation still plays. Other code only calls Play,
// PlayBackwards, Stop, Reset and Duration. Main thread; the delayed play waits on the frame update.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/TweenAnimation.h"

#include <vector>

namespace furrow {

class BaseTweenController : public engine::Component {
public:
    // Every animation rewound to its start (delays included) and played forward, after
    // _delayBeforePlaying; nothing when the first animation is playing at that moment.
    void Play();
    // Every animation played backwards from where it is, after the same delay and with the same guard.
    void PlayBackwards();
    // Pauses every animation where it is.
    virtual void Stop();
    // Rewinds every animation to its start (delays included), paused.
    virtual void Reset();
    // The longest delay plus duration among the animations.
    float Duration() const { return _duration; }

    // Gathers the animations and the duration again. There is no authoring step in this engine, so
    // creation does it once; code that adds animations later calls it again.
    void Bake();

    const std::vector<engine::Handle<engine::TweenAnimation>>& Animations() const { return _animations; }
    float DelayBeforePlaying() const { return _delayBeforePlaying; }
    void SetDelayBeforePlaying(float seconds) { _delayBeforePlaying = seconds; }

    static void Describe(engine::ContentFields<BaseTweenController>& fields);

protected:
    BaseTweenController() = default;

    void Awake() override;
    // Collects _animations (from the own object or the whole subtree), then CalculateMaxAnimation.
    virtual void Validate() = 0;
    void CalculateMaxAnimation();

    float _delayBeforePlaying = 0;
    std::vector<engine::Handle<engine::TweenAnimation>> _animations;
    float _duration = 0;

private:
    bool FirstIsPlaying() const;
    void PlayForward();
    void PlayReversed();
    void RunAfterDelay(void (BaseTweenController::*step)());
};

} // namespace furrow
