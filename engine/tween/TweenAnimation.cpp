#include "engine/tween/TweenAnimation.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/SceneTweens.h"

#include <string>

namespace engine {

namespace {

constexpr std::string_view kTypeNames[] = {
    "Move",          "LocalMove",     "Rotate",     "LocalRotate",   "Scale",
    "PunchPosition", "PunchRotation", "PunchScale", "ShakePosition", "ShakeRotation",
    "ShakeScale",    "Fade",          "Color",      "Fill",          "AnchoredMove",
};
constexpr int kTypeCount = static_cast<int>(std::size(kTypeNames));

std::optional<TweenProperty> PropertyOf(TweenAnimationType type) {
    switch (type) {
    case TweenAnimationType::Fade:
        return TweenProperty::Alpha;
    case TweenAnimationType::Color:
        return TweenProperty::Color;
    case TweenAnimationType::Fill:
        return TweenProperty::FillAmount;
    case TweenAnimationType::AnchoredMove:
        return TweenProperty::AnchoredPosition;
    default:
        return std::nullopt;
    }
}

} // namespace

std::string_view TweenAnimationTypeName(TweenAnimationType type) {
    const int index = static_cast<int>(type);
    return index >= 0 && index < kTypeCount ? kTypeNames[index] : std::string_view("Scale");
}

std::optional<TweenAnimationType> ParseTweenAnimationType(std::string_view name) {
    for (int i = 0; i < kTypeCount; ++i)
        if (kTypeNames[i] == name)
            return static_cast<TweenAnimationType>(i);
    return std::nullopt;
}

void TweenAnimation::SetSettings(TweenAnimationSettings settings) {
    _settings = std::move(settings);
    if (_tween)
        _tween->Kill();
    _tween.reset();
    _failed = false;
}

Tween* TweenAnimation::GetTween() {
    // Killed from outside (by target, say): build a fresh one on the same settings.
    if (_tween && !_tween->IsActive())
        _tween.reset();
    if (!_tween && !_failed && _tweens)
        _tween = Build();
    return _tween.get();
}

void TweenAnimation::Start() {
    if (Tween* tween = GetTween(); tween && _settings.autoPlay)
        tween->Restart();
}

void TweenAnimation::OnDestroy() {
    if (_tween)
        _tween->Kill();
    _tween.reset();
}

void TweenAnimation::OnCloned(const CloneMap& map) {
    _settings.target = map.Remap(_settings.target);
}

TweenPtr TweenAnimation::Build() {
    // A target that was set and has died is gone; only one never set means the own object.
    SceneObject* target = _settings.target.LifeToken() ? _settings.target.Get() : &Object();
    if (!target) {
        _failed = true;
        return nullptr;
    }
    const TweenAnimationSettings& s = _settings;
    TweenManager& tweens = *_tweens;
    Transform& transform = target->GetTransform();
    const Vec3 v(s.value);
    TweenPtr tween;

    if (std::optional<TweenProperty> property = PropertyOf(s.type)) {
        tween = BuildProperty(*target, *property);
        if (!tween)
            return nullptr;
    } else {
        switch (s.type) {
        case TweenAnimationType::Move: {
            auto t = Move(tweens, transform, v, s.duration);
            t->SetRelative(s.relative);
            tween = t;
            break;
        }
        case TweenAnimationType::LocalMove: {
            auto t = MoveLocal(tweens, transform, v, s.duration);
            t->SetRelative(s.relative);
            tween = t;
            break;
        }
        case TweenAnimationType::Rotate:
        case TweenAnimationType::LocalRotate:
            // A relative turn is the same about the own axes whichever space the author named.
            if (s.relative)
                tween = RotateLocalBy(tweens, transform, v, s.duration);
            else if (s.type == TweenAnimationType::Rotate)
                tween = engine::Rotate(tweens, transform, EulerDegrees(v), s.duration);
            else
                tween = RotateLocal(tweens, transform, v, s.duration);
            break;
        case TweenAnimationType::Scale: {
            auto t = engine::Scale(tweens, transform, v, s.duration);
            t->SetRelative(s.relative);
            tween = t;
            break;
        }
        case TweenAnimationType::PunchPosition:
            tween = engine::PunchPosition(tweens, transform, v, s.duration, s.vibrato, s.elasticity);
            break;
        case TweenAnimationType::PunchRotation:
            tween = engine::PunchRotation(tweens, transform, v, s.duration, s.vibrato, s.elasticity);
            break;
        case TweenAnimationType::PunchScale:
            tween = engine::PunchScale(tweens, transform, v, s.duration, s.vibrato, s.elasticity);
            break;
        case TweenAnimationType::ShakePosition:
            tween =
                engine::ShakePosition(tweens, transform, v, s.duration, s.vibrato, s.randomness, s.fadeOut);
            break;
        case TweenAnimationType::ShakeRotation:
            tween =
                engine::ShakeRotation(tweens, transform, v, s.duration, s.vibrato, s.randomness, s.fadeOut);
            break;
        case TweenAnimationType::ShakeScale:
            tween = engine::ShakeScale(tweens, transform, v, s.duration, s.vibrato, s.randomness, s.fadeOut);
            break;
        default:
            _failed = true;
            return nullptr;
        }
    }

    if (s.easeCurve)
        tween->SetEase(s.easeCurve);
    else if (s.easeParam)
        tween->SetEase(s.ease, *s.easeParam);
    else
        tween->SetEase(s.ease);
    tween->SetDelay(s.delay)
        .SetLoops(s.loops, s.loopType)
        .SetUpdate(s.update, s.unscaledTime)
        .SetAutoKill(false);
    // Held ready: nothing is read or written until it is first rewound or played.
    tween->Pause();
    return tween;
}

TweenPtr TweenAnimation::BuildProperty(SceneObject& target, TweenProperty property) {
    Component* owner = nullptr;
    ITweenProperties* source = nullptr;
    for (size_t i = 0; i < target.ComponentCount() && !source; ++i) {
        auto* candidate = dynamic_cast<ITweenProperties*>(&target.ComponentAt(i));
        if (candidate && candidate->HasTweenProperty(property)) {
            owner = &target.ComponentAt(i);
            source = candidate;
        }
    }
    if (!source) {
        LogError("TweenAnimation on " + Object().Path() + ": nothing on " + target.Path() + " offers " +
                 std::string(TweenAnimationTypeName(_settings.type)));
        _failed = true;
        return nullptr;
    }
    // The bare interface pointer is safe: the tween checks the owner's lifetime before every use.
    auto tween = _tweens->To<Vec4>(
        [source, property] { return source->GetTweenProperty(property); },
        [source, property](const Vec4& value) { source->SetTweenProperty(property, value); }, _settings.value,
        _settings.duration);
    LinkTo(*tween, *owner);
    tween->SetRelative(_settings.relative);
    tween->SetTarget(owner);
    return tween;
}

} // namespace engine
