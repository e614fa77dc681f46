// engine/tween/TweenContent: the tween names content files use — easing kinds, loop kinds, update
// timings, animation kinds — and the registration of TweenAnimation as an authored component.
// Owns no content; the loader reads through these. Register once, before loading, on the main thread.
#pragma once

#include "engine/json/Json.h"
#include "engine/tween/TweenAnimation.h"

#include <array>
#include <string_view>
#include <utility>

namespace engine {

// A forward declaration is enough because RegisterTweenContent only takes a reference;
// TweenContent.cpp includes the full registry header.
class ComponentRegistry;

// TweenAnimation, with its fields under the settings' member names ("kind", "target", "value", ...).
void RegisterTweenContent(ComponentRegistry& registry);

// Pairs each Ease with its spelling in content. Changing a text breaks content that uses the old
// one, while an enumerator can be renamed in code alone. An explicit specialisation must be seen
// before anything instantiates EnumNames<Ease>, so code that handles an Ease by name has to
// include this header first.
template <>
struct EnumNames<Ease> {
    static constexpr std::string_view TypeName = "Ease";
    // The array takes its element type and length from this list, so a new easing needs only its
    // own line, but leaving one out still compiles. Keep the std::string_view wrapper: a bare
    // literal would make that pair hold a const char*, and mixed pair types stop the deduction.
    // The views point at literals, which live as long as the program.
    static constexpr std::array Entries{
        std::pair{Ease::Linear, std::string_view("Linear")},
        std::pair{Ease::InSine, std::string_view("InSine")},
        std::pair{Ease::OutSine, std::string_view("OutSine")},
        std::pair{Ease::InOutSine, std::string_view("InOutSine")},
        std::pair{Ease::InQuad, std::string_view("InQuad")},
        std::pair{Ease::OutQuad, std::string_view("OutQuad")},
        std::pair{Ease::InOutQuad, std::string_view("InOutQuad")},
        std::pair{Ease::InCubic, std::string_view("InCubic")},
        std::pair{Ease::OutCubic, std::string_view("OutCubic")},
        std::pair{Ease::InOutCubic, std::string_view("InOutCubic")},
        std::pair{Ease::InQuart, std::string_view("InQuart")},
        std::pair{Ease::OutQuart, std::string_view("OutQuart")},
        std::pair{Ease::InOutQuart, std::string_view("InOutQuart")},
        std::pair{Ease::InQuint, std::string_view("InQuint")},
        std::pair{Ease::OutQuint, std::string_view("OutQuint")},
        std::pair{Ease::InOutQuint, std::string_view("InOutQuint")},
        std::pair{Ease::InExpo, std::string_view("InExpo")},
        std::pair{Ease::OutExpo, std::string_view("OutExpo")},
        std::pair{Ease::InOutExpo, std::string_view("InOutExpo")},
        std::pair{Ease::InCirc, std::string_view("InCirc")},
        std::pair{Ease::OutCirc, std::string_view("OutCirc")},
        std::pair{Ease::InOutCirc, std::string_view("InOutCirc")},
        std::pair{Ease::InBack, std::string_view("InBack")},
        std::pair{Ease::OutBack, std::string_view("OutBack")},
        std::pair{Ease::InOutBack, std::string_view("InOutBack")},
        std::pair{Ease::InElastic, std::string_view("InElastic")},
        std::pair{Ease::OutElastic, std::string_view("OutElastic")},
        std::pair{Ease::InOutElastic, std::string_view("InOutElastic")},
        std::pair{Ease::InBounce, std::string_view("InBounce")},
        std::pair{Ease::OutBounce, std::string_view("OutBounce")},
        std::pair{Ease::InOutBounce, std::string_view("InOutBounce")},
    };
};

// Spellings for the "loopType" field listed by TweenAnimation::Describe. How often a tween loops
// is a separate setting, `loops`.
template <>
struct EnumNames<LoopType> {
    static constexpr std::string_view TypeName = "LoopType";
    static constexpr std::array Entries{std::pair{LoopType::Restart, std::string_view("Restart")},
                                        std::pair{LoopType::Yoyo, std::string_view("Yoyo")}};
};

// UpdateType values double as indices into TweenManager's _running array, which has three slots. A
// further timing therefore needs a larger array and a pass that calls Update with it, besides an
// entry here.
template <>
struct EnumNames<UpdateType> {
    static constexpr std::string_view TypeName = "UpdateType";
    static constexpr std::array Entries{std::pair{UpdateType::Normal, std::string_view("Normal")},
                                        std::pair{UpdateType::Late, std::string_view("Late")},
                                        std::pair{UpdateType::Fixed, std::string_view("Fixed")}};
};

// One entry for each TweenAnimationKind, in enum order from Move (0) to AnchoredMove (14); a new
// kind needs one to have a spelling here. Color is 12 in this enum but 1 in TweenProperty, so the
// two enums cannot be cast into each other.
template <>
struct EnumNames<TweenAnimationKind> {
    static constexpr std::string_view TypeName = "TweenAnimationKind";
    static constexpr std::array Entries{
        std::pair{TweenAnimationKind::Move, std::string_view("Move")},
        std::pair{TweenAnimationKind::LocalMove, std::string_view("LocalMove")},
        std::pair{TweenAnimationKind::Rotate, std::string_view("Rotate")},
        std::pair{TweenAnimationKind::LocalRotate, std::string_view("LocalRotate")},
        std::pair{TweenAnimationKind::Scale, std::string_view("Scale")},
        std::pair{TweenAnimationKind::PunchPosition, std::string_view("PunchPosition")},
        std::pair{TweenAnimationKind::PunchRotation, std::string_view("PunchRotation")},
        std::pair{TweenAnimationKind::PunchScale, std::string_view("PunchScale")},
        std::pair{TweenAnimationKind::ShakePosition, std::string_view("ShakePosition")},
        std::pair{TweenAnimationKind::ShakeRotation, std::string_view("ShakeRotation")},
        std::pair{TweenAnimationKind::ShakeScale, std::string_view("ShakeScale")},
        std::pair{TweenAnimationKind::Fade, std::string_view("Fade")},
        std::pair{TweenAnimationKind::Color, std::string_view("Color")},
        std::pair{TweenAnimationKind::Fill, std::string_view("Fill")},
        std::pair{TweenAnimationKind::AnchoredMove, std::string_view("AnchoredMove")},
    };
};

} // namespace engine
