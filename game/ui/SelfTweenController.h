// game/ui/SelfTweenController: a tween controller over the animations on its own object, played on
// demand. Main thread.
#pragma once

#include "game/ui/BaseTweenController.h"

namespace furrow {

class SelfTweenController : public BaseTweenController {
protected:
    void Validate() override;
};

} // namespace furrow
