// game/ui/ChildLoopedTweenController: replays the animations of its object and its descendants every
// _delay seconds of scaled time from activation until the object deactivates. Main thread; the loop
// waits on the frame update.
#pragma once

#include "engine/task/TaskScheduler.h"
#include "game/ui/ChildTweenController.h"

namespace furrow {

class ChildLoopedTweenController : public ChildTweenController {
public:
    ChildLoopedTweenController() = default;

    float LoopDelay() const { return _delay; }
    void SetLoopDelay(float seconds) { _delay = seconds; }
    bool IsLooping() const { return _loop.IsRunning(); }

    static void Describe(engine::ContentFields<ChildLoopedTweenController>& fields);

protected:
    void OnEnable() override;

private:
    float _delay = 1;
    engine::Routine _loop;
};

} // namespace furrow
