// game/ui/SelfLoopedTweenController: replays its own object's animations every _delay seconds of
// scaled time from activation (or from PlayLooped when _isControlled), until the object deactivates or
// Stop is called. A _delay shorter than the animation gives back-to-back playback, since Play ignores
// a request while the first animation runs. Main thread; the loop waits on the frame update.
#pragma once

#include "engine/task/TaskScheduler.h"
#include "game/ui/SelfTweenController.h"

namespace furrow {

class SelfLoopedTweenController : public SelfTweenController {
public:
    SelfLoopedTweenController() = default;

    // Starts (or restarts) the loop.
    void PlayLooped();
    // Pauses the animations and ends the loop.
    void Stop() override;

    float LoopDelay() const { return _delay; }
    void SetLoopDelay(float seconds) { _delay = seconds; }
    bool IsControlled() const { return _isControlled; }
    void SetIsControlled(bool controlled) { _isControlled = controlled; }
    bool IsLooping() const { return _loop.IsRunning(); }

    static void Describe(engine::ContentFields<SelfLoopedTweenController>& fields);

protected:
    void OnEnable() override;

private:
    void StartLoop();

    float _delay = 1;
    bool _isControlled = false;
    engine::Routine _loop;
};

} // namespace furrow
