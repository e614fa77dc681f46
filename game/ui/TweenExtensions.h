// game/ui/TweenExtensions: playing one authored animation from its start. Main thread.
#pragma once

#include "engine/tween/TweenAnimation.h"

namespace furrow {

struct TweenExtensions {
    // Rewinds the animation's tween (delays included) and plays it; nothing when it has no tween.
    static void Play(engine::TweenAnimation& animation) {
        if (engine::Tween* tween = animation.GetTween()) {
            tween->Rewind(true);
            tween->Play();
        }
    }
};

} // namespace furrow
