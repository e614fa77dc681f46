// game/ui/ChildTweenController: a tween controller over the animations on its object and on every
// descendant (inactive ones included), played on demand. Main thread.
#pragma once

#include "game/ui/BaseTweenController.h"

namespace furrow {

class ChildTweenController : public BaseTweenController {
protected:
    void Validate() override;
};

} // namespace furrow
