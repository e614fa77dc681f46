/*
 * Runs a crop through growth, swaying and shrinking. Awake builds both sequences once and leaves
 * them rewound; Reset replays the growth, whose completion turns the collider on and starts the
 * sway. Collect turns the collider off and, for DontMove, replays the shrink, which ends in Free.
 * Construct must come before Awake, or neither sequence exists and Reset leaves the collider off.
 */
#include "game/fields/GrowingHarvest.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "game/fields/HarvestSettings.h"

namespace furrow {

void GrowingHarvest::Construct(HarvestSettings& harvestSettings, engine::TweenManager& tweens,
                               RandomValueGenerator* random) {
    _harvestSettings = &harvestSettings;
    _tweens = &tweens;
    _random = random;
}

void GrowingHarvest::Awake() {
    _collectable = this;
    _transform = &GetTransform();
    _collider = WeakRef(GetComponent<engine::Collider>());
    if (!_harvestSettings || !_tweens)
        return;
    const HarvestSettings& s = *_harvestSettings;
    engine::TweenManager& tweens = *_tweens;
    engine::Transform& transform = GetTransform();
    RandomValueGenerator& random = _random ? *_random : _ownRandom;

    // Each tween reads its start value when first applied: the rewind right after building for a tween
    // at the very start, so the order of scales set here is what the tweens start from.
    transform.SetLocalScale(s.AppearStartScale);
    _appearSequence = tweens.CreateSequence();
    // The growth time is drawn once, here, so each later Reset of this crop replays the same
    // duration.
    auto grow = engine::Scale(tweens, transform, 1.0f, s.AppearDuration.RandomValue(random));
    grow->SetEase(s.AppearCurve);
    _appearSequence->Append(grow);
    _appearSequence->Append(
        engine::ShakeScale(tweens, transform, s.ShakeValue, s.ShakeDuration, 10, 90, true));
    // Kept alive after it finishes, because Reset rewinds and plays this same sequence again.
    _appearSequence->SetAutoKill(false);
    _appearSequence->OnComplete([this] {
        SetCollider(true);
        _tweens->Swings().Play(_idleSequence, GetTransform(), _idleStart, _idleShape);
    });
    _appearSequence->Rewind();

    // Captured once, so a sway started after a later Reset begins from the resting pose and not
    // from wherever the last swing stopped.
    _idleStart = transform.LocalRotation();
    _idleShape.degrees = s.IdleRotation;
    _idleShape.duration = s.IdleDuration;
    // Borrowed: the settings outlive every crop, and crops sharing one curve share their frame's work.
    if (!s.IdleCurve.Empty())
        _idleShape.curve = std::shared_ptr<const engine::Curve>(std::shared_ptr<const void>(), &s.IdleCurve);

    // Full size has to be set before the shrink is rewound, or it would start from the appear
    // scale set above.
    transform.SetLocalScale(engine::Vec3(1.0f));
    _disappearSequence = tweens.CreateSequence();
    auto shrink = engine::Scale(tweens, transform, s.DisappearFinalScale, s.DisappearDuration);
    shrink->SetEase(s.DisappearCurve);
    _disappearSequence->Append(shrink);
    _disappearSequence->SetAutoKill(false);
    _disappearSequence->OnComplete([this] { Free(); });
    _disappearSequence->Rewind();
}

void GrowingHarvest::OnDestroy() {
    // The sequences call back into this object.
    _idleSequence.Stop();
    // Either pointer is null when Awake returned early.
    for (auto* sequence : {&_appearSequence, &_disappearSequence})
        if (*sequence)
            (*sequence)->Kill();
}

void GrowingHarvest::SetCollider(bool enabled) {
    if (engine::Collider* collider = _collider.Get())
        collider->SetEnabled(enabled);
}

void GrowingHarvest::Reset() {
    // Off until the growth completes, so a crop that is still growing cannot be touched through
    // its collider.
    SetCollider(false);
    Object().SetActive(true);
    _isCollected = false;
    if (_harvestSettings)
        GetTransform().SetLocalScale(_harvestSettings->AppearStartScale);
    if (_appearSequence) {
        _appearSequence->Rewind();
        _appearSequence->Play();
    }
}

void GrowingHarvest::Collect(engine::Transform*, engine::Vec3, SequenceType type, Callback) {
    SetCollider(false);
    _isCollected = true;
    _collected.Invoke();
    if (type != SequenceType::DontMove)
        return;
    _idleSequence.Stop();
    if (_disappearSequence) {
        _disappearSequence->Rewind();
        _disappearSequence->Play();
    }
}

void GrowingHarvest::Free() {
    Object().SetActive(false);
}

} // namespace furrow
