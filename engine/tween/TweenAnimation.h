// engine/tween/TweenAnimation: one authored tween on a scene object — what it animates, how far, when,
// how long, with which easing and loops — built once and held ready (paused) for whoever plays it
// (tween controllers group these). Owns that tween and kills it with itself; does not own the target.
// Transform kinds drive the target's transform; property kinds drive the first component on the target
// that offers the property through ITweenProperties. Main thread; built at Start or when first asked.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenProperties.h"

#include <memory>
#include <optional>
#include <string_view>

namespace engine {

enum class TweenAnimationKind : uint8_t {
    Move = 0,      // world position
    LocalMove = 1, // local position
    Rotate = 2,    // world rotation, Euler degrees (relative: turn about the own axes)
    LocalRotate = 3,
    Scale = 4, // local scale per axis
    PunchPosition = 5,
    PunchRotation = 6,
    PunchScale = 7,
    ShakePosition = 8,
    ShakeRotation = 9,
    ShakeScale = 10,
    Fade = 11,         // TweenProperty::Alpha
    Color = 12,        // TweenProperty::Color
    Fill = 13,         // TweenProperty::FillAmount
    AnchoredMove = 14, // TweenProperty::AnchoredPosition
};

std::string_view TweenAnimationKindName(TweenAnimationKind kind);
std::optional<TweenAnimationKind> ParseTweenAnimationKind(std::string_view name);

struct TweenAnimationSettings {
    TweenAnimationKind kind = TweenAnimationKind::Scale;
    Handle<SceneObject> target; // never set: the animation's own object
    // The end value (or the offset when relative; the punch or the shake strength): x, y, z for
    // vectors and Euler degrees, x for alpha and fill, x, y for anchored positions, all four for colours.
    Vec4 value{1.0f};
    bool relative = false;
    float delay = 0;
    float duration = 1;
    Ease ease = Ease::OutQuad;
    float easeParam = 0; // overshoot or amplitude; 0 takes the kind's default
    Curve easeCurve;     // when it has keys, eases by this curve instead of `ease`
    int loops = 1;       // -1: without end
    LoopType loopType = LoopType::Restart;
    UpdateType update = UpdateType::Normal;
    bool unscaledTime = false;
    int vibrato = 10;      // punch and shake
    float elasticity = 1;  // punch
    float randomness = 90; // shake
    bool fadeOut = true;   // shake
    bool autoPlay = false; // play from the start as soon as it is built
};

// The settings are public members so content can author them (RegisterTweenContent); they are read
// when the tween is built, so change them afterwards through SetSettings.
class TweenAnimation : public Component, public TweenAnimationSettings {
public:
    TweenAnimation() = default;
    explicit TweenAnimation(TweenAnimationSettings settings) : TweenAnimationSettings(std::move(settings)) {}
    // A copy (a template's instance) has the same settings and builds its own tween.
    TweenAnimation(const TweenAnimation& other)
        : Component(other), TweenAnimationSettings(other), _tweens(other._tweens) {}

    void Construct(TweenManager& tweens) { _tweens = &tweens; }
    static void Describe(ContentFields<TweenAnimation>& fields);

    const TweenAnimationSettings& Settings() const { return *this; }
    // Replaces the settings; a tween already built is killed and built anew when next asked.
    void SetSettings(TweenAnimationSettings settings);

    // The held tween, built on first ask: kept after completion, never auto-killed. Null without a
    // TweenManager, once the target is gone, or when the target offers no such property (logged once).
    Tween* GetTween();
    float Delay() const { return delay; }
    float Duration() const { return duration; }

protected:
    void Start() override;
    void OnDestroy() override;
    void OnCloned(const CloneMap& map) override;

private:
    TweenPtr Build();
    TweenPtr BuildProperty(SceneObject& object, TweenProperty property);

    TweenManager* _tweens = nullptr;
    TweenPtr _tween;
    bool _failed = false;
};

} // namespace engine
