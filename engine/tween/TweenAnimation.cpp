/*
 * Turns a component's stored settings into one tween, built on first demand and kept for replay.
 * GetTween is the way in: it replaces a killed tween, and Build picks the transform tween or,
 * through BuildProperty, a component that offers the wanted property. A failed build is remembered
 * so that it is not tried again until SetSettings supplies new values. The tween is handed out
 * paused with auto-kill off, so Start or the caller decides when it runs, and OnDestroy kills it.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/SceneTweens.h"

#include <string>

namespace engine {

namespace {

// Indexed by the numeric value of TweenAnimationKind, in both directions, so the order must match
// the enum and a new kind needs its name in the same place.
constexpr std::string_view kKindNames[] = {
    "Move",          "LocalMove",     "Rotate",     "LocalRotate",   "Scale",
    "PunchPosition", "PunchRotation", "PunchScale", "ShakePosition", "ShakeRotation",
    "ShakeScale",    "Fade",          "Color",      "Fill",          "AnchoredMove",
};
constexpr int kKindCount = static_cast<int>(std::size(kKindNames));

// Splits the kinds in two: those with a property go through BuildProperty, and nullopt sends Build
// to its transform switch.
std::optional<TweenProperty> PropertyOf(TweenAnimationKind type) {
    switch (type) {
    case TweenAnimationKind::Fade:
        return TweenProperty::Alpha;
    case TweenAnimationKind::Color:
        return TweenProperty::Color;
    case TweenAnimationKind::Fill:
        return TweenProperty::FillAmount;
    case TweenAnimationKind::AnchoredMove:
        return TweenProperty::AnchoredPosition;
    default:
        return std::nullopt;
    }
}

} // namespace

std::string_view TweenAnimationKindName(TweenAnimationKind kind) {
    const int index = static_cast<int>(kind);
    // A value outside the table, such as a bad cast, reads as "Scale" instead of indexing past the
    // end.
    return index >= 0 && index < kKindCount ? kKindNames[index] : std::string_view("Scale");
}

// Matches exactly, case included; an unknown name gives nullopt and leaves the fallback to the
// caller.
std::optional<TweenAnimationKind> ParseTweenAnimationKind(std::string_view name) {
    for (int i = 0; i < kKindCount; ++i)
        if (kKindNames[i] == name)
            return static_cast<TweenAnimationKind>(i);
    return std::nullopt;
}

void TweenAnimation::SetSettings(TweenAnimationSettings settings) {
    // Assigns only the settings base of this component; its tween and failure flag are dealt with
    // below.
    static_cast<TweenAnimationSettings&>(*this) = std::move(settings);
    // The old tween was built from the old values, so it is ended here, and the next GetTween
    // builds another.
    if (_tween)
        _tween->Kill();
    _tween.reset();
    // New settings may succeed where the old ones failed, so building is allowed again.
    _failed = false;
}

// May return null: when the build failed, or while there is no tween manager. Only the former is
// remembered, so a manager that arrives later still gets a tween.
Tween* TweenAnimation::GetTween() {
    // Killed from outside (by target, say): build a fresh one on the same settings.
    if (_tween && !_tween->IsActive())
        _tween.reset();
    if (!_tween && !_failed && _tweens)
        _tween = Build();
    return _tween.get();
}

void TweenAnimation::Start() {
    // The tween is built even without autoPlay, and then stays paused. Restart rewinds first,
    // which is when the start values are read, and then waits the delay.
    if (Tween* tween = GetTween(); tween && autoPlay)
        tween->Restart();
}

void TweenAnimation::OnDestroy() {
    // Resetting the pointer only gives up this component's share; Kill is what ends the tween for
    // other holders.
    if (_tween)
        _tween->Kill();
    _tween.reset();
}

void TweenAnimation::OnCloned(const CloneMap& map) {
    target = map.Remap(target);
}

TweenPtr TweenAnimation::Build() {
    // A target that was set and has died is gone; only one never set means the own object.
    SceneObject* object = target.LifeToken() ? target.Get() : &Object();
    if (!object) {
        _failed = true;
        return nullptr;
    }
    const TweenAnimationSettings& s = *this;
    TweenManager& tweens = *_tweens;
    Transform& transform = object->GetTransform();
    const Vec3 v(s.value);
    TweenPtr tween;

    if (std::optional<TweenProperty> property = PropertyOf(s.kind)) {
        tween = BuildProperty(*object, *property);
        // BuildProperty has already logged the reason and set `_failed`.
        if (!tween)
            return nullptr;
    } else {
        switch (s.kind) {
        case TweenAnimationKind::Move: {
            // Kept in its concrete type because SetRelative is not part of Tween; only then is it
            // stored as a TweenPtr.
            auto t = Move(tweens, transform, v, s.duration);
            t->SetRelative(s.relative);
            tween = t;
            break;
        }
        case TweenAnimationKind::LocalMove: {
            auto t = MoveLocal(tweens, transform, v, s.duration);
            t->SetRelative(s.relative);
            tween = t;
            break;
        }
        case TweenAnimationKind::Rotate:
        case TweenAnimationKind::LocalRotate:
            // A relative turn is the same about the own axes whichever space the author named.
            if (s.relative)
                tween = RotateLocalBy(tweens, transform, v, s.duration);
            else if (s.kind == TweenAnimationKind::Rotate)
                tween = engine::Rotate(tweens, transform, EulerDegrees(v), s.duration);
            else
                tween = RotateLocal(tweens, transform, v, s.duration);
            break;
        case TweenAnimationKind::Scale: {
            auto t = engine::Scale(tweens, transform, v, s.duration);
            t->SetRelative(s.relative);
            tween = t;
            break;
        }
        // Punches and shakes do not use `relative`; `value` is passed as their strength.
        case TweenAnimationKind::PunchPosition:
            tween = engine::PunchPosition(tweens, transform, v, s.duration, s.vibrato, s.elasticity);
            break;
        case TweenAnimationKind::PunchRotation:
            tween = engine::PunchRotation(tweens, transform, v, s.duration, s.vibrato, s.elasticity);
            break;
        case TweenAnimationKind::PunchScale:
            tween = engine::PunchScale(tweens, transform, v, s.duration, s.vibrato, s.elasticity);
            break;
        case TweenAnimationKind::ShakePosition:
            tween =
                engine::ShakePosition(tweens, transform, v, s.duration, s.vibrato, s.randomness, s.fadeOut);
            break;
        case TweenAnimationKind::ShakeRotation:
            tween =
                engine::ShakeRotation(tweens, transform, v, s.duration, s.vibrato, s.randomness, s.fadeOut);
            break;
        case TweenAnimationKind::ShakeScale:
            tween = engine::ShakeScale(tweens, transform, v, s.duration, s.vibrato, s.randomness, s.fadeOut);
            break;
        default:
            // A kind with neither a property nor a case here fails without a log line.
            _failed = true;
            return nullptr;
        }
    }

    // A curve wins over the named ease. An `easeParam` of 0 means the ease's own default, not a
    // parameter of zero.
    if (!s.easeCurve.Empty())
        tween->SetEase(s.easeCurve);
    else if (s.easeParam != 0)
        tween->SetEase(s.ease, s.easeParam);
    else
        tween->SetEase(s.ease);
    // Auto-kill is off so the tween survives its end and Restart can replay it. Set before the
    // first play, the delay is waited in full.
    tween->SetDelay(s.delay)
        .SetLoops(s.loops, s.loopType)
        .SetUpdate(s.update, s.unscaledTime)
        .SetAutoKill(false);
    // Held ready: nothing is read or written until it is first rewound or played.
    tween->Pause();
    return tween;
}

// Searches the object's components in order and animates the first that offers the property; later
// ones that also offer it are left alone.
TweenPtr TweenAnimation::BuildProperty(SceneObject& object, TweenProperty property) {
    Component* owner = nullptr;
    ITweenProperties* source = nullptr;
    for (size_t i = 0; i < object.ComponentCount() && !source; ++i) {
        // The interface is separate from Component, so it is found by a run-time cast, which gives
        // null for components without it.
        auto* candidate = dynamic_cast<ITweenProperties*>(&object.ComponentAt(i));
        if (candidate && candidate->HasTweenProperty(property)) {
            // Two views of the same component: `source` reads and writes the value, `owner`
            // carries the lifetime the tween is bound to.
            owner = &object.ComponentAt(i);
            source = candidate;
        }
    }
    if (!source) {
        LogError("TweenAnimation on " + Object().Path() + ": nothing on " + object.Path() + " offers " +
                 std::string(TweenAnimationKindName(kind)));
        // Also keeps the error above from being logged again on each GetTween.
        _failed = true;
        return nullptr;
    }
    // The bare interface pointer is safe: the tween checks the owner's lifetime before every use.
    auto tween = _tweens->To<Vec4>(
        [source, property] { return source->GetTweenProperty(property); },
        [source, property](const Vec4& v) { source->SetTweenProperty(property, v); }, value, duration);
    // Required by the raw `source` captured above: once the component is gone the tween is killed
    // before a getter or setter runs.
    LinkTo(*tween, *owner);
    tween->SetRelative(relative);
    // The tag is the component, not its scene object, so by-target calls must pass the component's
    // address to match this tween.
    tween->SetTarget(owner);
    return tween;
}

} // namespace engine
