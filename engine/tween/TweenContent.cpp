/*
 * Connects TweenAnimation to content loading: registration names the component, and Describe ties
 * each authored field name to the settings member it fills.
 */
#include "engine/tween/TweenContent.h"

#include "engine/content/ComponentRegistry.h"

namespace engine {

// The members are inherited, so each pointer is really to a TweenAnimationSettings member. A
// setting added to that struct must also be listed here before content can author it; the runtime
// state (_tweens, _tween, _failed) stays out.
void TweenAnimation::Describe(ContentFields<TweenAnimation>& fields) {
    fields.Field("kind", &TweenAnimation::kind)
        .Field("target", &TweenAnimation::target)
        .Field("value", &TweenAnimation::value)
        .Field("relative", &TweenAnimation::relative)
        .Field("delay", &TweenAnimation::delay)
        .Field("duration", &TweenAnimation::duration)
        .Field("ease", &TweenAnimation::ease)
        .Field("easeParam", &TweenAnimation::easeParam)
        .Field("easeCurve", &TweenAnimation::easeCurve)
        .Field("loops", &TweenAnimation::loops)
        .Field("loopType", &TweenAnimation::loopType)
        .Field("update", &TweenAnimation::update)
        .Field("unscaledTime", &TweenAnimation::unscaledTime)
        .Field("vibrato", &TweenAnimation::vibrato)
        .Field("elasticity", &TweenAnimation::elasticity)
        .Field("randomness", &TweenAnimation::randomness)
        .Field("fadeOut", &TweenAnimation::fadeOut)
        .Field("autoPlay", &TweenAnimation::autoPlay);
}

void RegisterTweenContent(ComponentRegistry& registry) {
    registry.Register<TweenAnimation>("TweenAnimation");
}

} // namespace engine
