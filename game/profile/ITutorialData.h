// The current step of the first-play guide.
#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "game/frame/TutorialStep.h"

namespace furrow {

class ITutorialData {
public:
    virtual ~ITutorialData() = default;

    virtual const engine::ReadOnlyReactiveProperty<TutorialStep>& Step() const = 0;
    // The step is Finish.
    virtual bool IsCompleted() const = 0;
    // An equal step notifies nobody and writes nothing.
    virtual void SetupStep(TutorialStep step) = 0;
};

} // namespace furrow
