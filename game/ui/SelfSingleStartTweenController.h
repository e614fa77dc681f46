// game/ui/SelfSingleStartTweenController: plays its own object's animations each time the object
// activates — the first time one frame late, so the layout has settled — and rewinds them when it
// deactivates. Main thread.
#pragma once

#include "game/ui/SelfTweenController.h"

namespace furrow {

class SelfSingleStartTweenController : public SelfTweenController {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _isSkipFrameNeeded = true;
};

} // namespace furrow
