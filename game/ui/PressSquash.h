// game/ui/PressSquash: how the game's buttons give under a finger. Pressed, their authored rectangles
// squash to a scale; released, they spring back with an elastic ease. On unscaled time, so they bounce
// while the game is paused. Main thread.
#pragma once

#include "engine/core/Handle.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace furrow {

struct PressSquash {
    using Rects = std::vector<engine::Handle<engine::RectTransform>>;
    static void Press(engine::TweenManager& tweens, const Rects& rects, float scale);
    // Springs back from wherever the press left it; a press tween still running is not stopped first.
    static void Release(engine::TweenManager& tweens, const Rects& rects);
};

} // namespace furrow
