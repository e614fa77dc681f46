// game/ui/ChildStartTweenController: as SelfSingleStartTweenController, over the animations of the
// object and its descendants. Main thread.
#pragma once

#include "game/ui/ChildTweenController.h"

namespace furrow {

class ChildStartTweenController : public ChildTweenController {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _isSkipFrameNeeded = true;
};

} // namespace furrow
