/*
 * Runs one tile through planting, irrigating and harvesting, turning each stage change into
 * animation, haptics and harvested crops. Construct supplies the services, Awake builds the crop
 * animations from them, and Setup creates the states and enters the field's stage. One frame after
 * enabling, the tile subscribes to its state machine, and from then on Interact and Refresh act on
 * the machine while OnStateChanged answers with the visible effects. Ground colour runs apart from
 * this, as a cancellable task started by ChangeColor.
 */
#include "game/fields/SowingTile.h"

#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/render/MeshRenderer.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/SceneTweens.h"
#include "game/fields/FruitItem.h"
#include "game/fields/HarvestSettings.h"
#include "game/fields/HarvestTileState.h"
#include "game/fields/IFarmer.h"
#include "game/fields/IrrigatingTileState.h"
#include "game/fields/PlantingField.h"
#include "game/fields/PlantingTileState.h"
#include "game/fields/SowingTileSettings.h"
#include "game/services/IHapticService.h"
#include "game/support/AsyncTokenUtil.h"
#include "game/support/ParticlesManager.h"
#include "game/support/PoolManager.h"
#include "game/support/RandomValueGenerator.h"
#include "game/support/SceneObjectExtensions.h"

#include <algorithm>

namespace furrow {

namespace {

// The tick of one tile changing stage under the player's machine.
constexpr float kHapticAmplitude = 0.01f;
constexpr float kHapticFrequency = 0;
constexpr float kHapticDuration = 0.023f;

// Settings live for the whole process, so tweens borrow their curves instead of copying one per tile.
std::shared_ptr<const engine::Curve> Borrow(const engine::Curve& curve) {
    // The empty owner makes a pointer that counts nothing and deletes nothing, so the curve has to
    // outlive every tween holding it.
    return std::shared_ptr<const engine::Curve>(std::shared_ptr<const void>(), &curve);
}

// An empty curve means that none was authored, and the tween then runs linearly.
void EaseBy(engine::Tween& tween, const engine::Curve& curve) {
    if (curve.Empty())
        tween.SetEase(engine::Ease::Linear);
    else
        tween.SetEase(Borrow(curve));
}

// Kept after completion, at its start and paused until a stage replays it.
void Hold(engine::Tween& sequence) {
    sequence.SetAutoKill(false);
    sequence.Rewind(true);
    sequence.Pause();
}

void Replay(const std::shared_ptr<engine::Tween>& sequence) {
    if (!sequence)
        return;
    // Rewinding first makes a sequence that has finished, or is still halfway, start again from
    // its beginning.
    sequence->Rewind(true);
    sequence->Play();
}

// Does not clamp `t`; the caller does. From 0.2 to 1.0 at t = 0.25 a channel becomes 0.2 + 0.8 *
// 0.25 = 0.4.
engine::Rgba Lerp(engine::Rgba from, engine::Rgba to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

} // namespace

SowingTile::SowingTile() = default;

// OnDestroy cancels as well; repeating it here covers a tile that is freed without that call.
SowingTile::~SowingTile() {
    // A fade waiting for its next frame must not resume into a freed tile.
    AsyncTokenUtil::CancelToken(_token);
}

void SowingTile::Describe(engine::ContentFields<SowingTile>& fields) {
    fields.Field("_meshRenderer", &SowingTile::_meshRenderer)
        .Field("_harvestTransform", &SowingTile::_harvestTransform)
        .Field("_fruitItems", &SowingTile::_fruitItems);
}

void SowingTile::Construct(engine::Container& diContainer, PoolManager& poolManager,
                           SowingTileSettings& sowingTileSettings, HarvestSettings& harvestSettings,
                           IHapticService& hapticService, engine::TweenManager& tweens,
                           RandomValueGenerator& random) {
    _diContainer = &diContainer;
    _poolManager = &poolManager;
    _sowingTileSettings = &sowingTileSettings;
    _harvestSettings = &harvestSettings;
    _hapticService = &hapticService;
    _tweens = &tweens;
    _random = &random;
}

// Needs Construct to have run. If something is missing the sequences stay null, and Replay skips
// null ones, so the tile still changes stage but without crop animation.
void SowingTile::Awake() {
    if (_tweens && _sowingTileSettings && _random && _harvestTransform)
        BuildSequences();
}

// Uses the crop's own scale as scratch space: each tween takes its start from the crop when Hold
// first rewinds it. The crop must therefore be put in the right pose before each Hold, and moving
// these blocks around changes where the animations begin.
void SowingTile::BuildSequences() {
    const SowingTileSettings& s = *_sowingTileSettings;
    engine::TweenManager& tweens = *_tweens;
    engine::Transform& crop = *_harvestTransform;

    auto irrigating = tweens.CreateSequence();
    auto sprout = engine::Scale(tweens, crop, s.IrrigatingScale(), s.IrrigatingScaleDuration());
    EaseBy(*sprout, s.IrrigatingScaleCurve());
    sprout->SetDelay(s.IrrigatingScaleDelay());
    auto sproutWobble =
        engine::PunchRotation(tweens, crop, s.IrrigatingPunchRotation(), s.IrrigatingPunchRotationDuration(),
                              s.IrrigatingPunchVibration(), 1);
    EaseBy(*sproutWobble, s.IrrigatingPunchRotationCurve());
    sproutWobble->SetDelay(s.IrrigatingPunchRotationDelay());
    irrigating->Append(sprout).Append(sproutWobble);
    Hold(*irrigating);
    _irrigatingSequence = irrigating;

    // Drawn once per tile, so neighbours differ in size while one tile ripens to the same scale
    // each time. The shrink further down starts from this same value.
    _ripeScale = s.HarvestingScale().RandomValue(*_random);
    // The ripening's first application (the rewind below) reads its start here.
    crop.SetLocalScale(engine::Vec3(s.IrrigatingScale()));

    auto harvesting = tweens.CreateSequence();
    auto ripen = engine::Scale(tweens, crop, _ripeScale, s.HarvestingScaleDuration());
    EaseBy(*ripen, s.HarvestingScaleCurve());
    auto ripeWobble =
        engine::PunchRotation(tweens, crop, s.HarvestingPunchRotation(), s.HarvestingPunchRotationDuration(),
                              s.HarvestingPunchVibration(), 1);
    EaseBy(*ripeWobble, s.HarvestingPunchRotationCurve());
    ripeWobble->SetDelay(s.HarvestingPunchRotationDelay());
    harvesting->Append(ripen).Append(ripeWobble);
    for (engine::Transform* fruit : _fruitItems) {
        if (!fruit)
            continue;
        auto pop = engine::Scale(tweens, *fruit, s.HarvestingFruitScale(), s.HarvestingFruitScaleDuration());
        EaseBy(*pop, s.HarvestingFruitScaleCurve());
        // Each fruit draws its own delay, so the pops do not follow an even beat.
        pop->SetDelay(s.HarvestingFruitScaleDelay().RandomValue(*_random));
        harvesting->Append(pop);
    }
    // The sway starts only when the ripening has run out. Capturing `this` is sound because
    // OnDestroy kills the sequence.
    harvesting->OnComplete([this] { PlayIdle(); });
    Hold(*harvesting);
    _harvestingSequence = harvesting;

    // Relative to the rotation the crop has now, as a tween would read it at its rewind.
    _idleStart = crop.LocalRotation();
    _idleShape.degrees = s.IdleRotation();
    _idleShape.duration = s.IdleDuration();
    // With no authored curve the shape keeps its default one.
    if (!s.IdleCurve().Empty())
        _idleShape.curve = Borrow(s.IdleCurve());

    // The shrink's start is the ripe crop.
    crop.SetLocalScale(engine::Vec3(_ripeScale));
    auto shrink = engine::Scale(tweens, crop, s.DisappearFinalScale(), s.DisappearDuration());
    EaseBy(*shrink, s.DisappearCurve());
    Hold(*shrink);
    _disappearSequence = shrink;

    // Comes last, once all starts are captured: the crop stays invisible until a stage replays one
    // of the sequences.
    crop.SetLocalScale(engine::Vec3(0.0f));
}

// The swing handle is kept in `_idleSequence` so that a harvest or OnDestroy can stop the sway,
// which has no end of its own.
void SowingTile::PlayIdle() {
    if (_tweens && _harvestTransform)
        _tweens->Swings().Play(_idleSequence, *_harvestTransform, _idleStart, _idleShape);
}

// Setup has to be done by the time the delayed call runs; otherwise the tile subscribes to nothing
// until it is enabled again.
void SowingTile::OnEnable() {
    SceneObjectExtensions::InvokeWithFrameDelay(*this, [this] {
        if (!_sowingTileStateMachine)
            return;
        _container.Subscribe(_sowingTileStateMachine->CurrentState(),
                             [this](ISowingTileState* state) { OnStateChanged(state); });
    });
}

void SowingTile::OnDisable() {
    _container.FreeAllSubscribers();
}

// The sequences were told not to kill themselves on completion, so they have to be killed here.
// The harvesting one also holds a callback into this tile.
void SowingTile::OnDestroy() {
    AsyncTokenUtil::CancelToken(_token);
    _idleSequence.Stop();
    for (auto* sequence : {&_irrigatingSequence, &_harvestingSequence, &_disappearSequence}) {
        if (*sequence)
            (*sequence)->Kill();
        sequence->reset();
    }
}

// The order matters. InitState dereferences both the field and the machine, and the states take a
// reference to the machine, so it is created with no state. The initial state is entered only
// after the three are linked into a ring.
void SowingTile::Setup(PlantingField& field) {
    _plantingField = &field;
    _sowingTileStateMachine = std::make_unique<SowingTileStateMachine>(nullptr);
    _plantingTileState = InitState(::furrow::SowingStateType::Planting);
    _irrigatingTileState = InitState(::furrow::SowingStateType::Irrigating);
    _harvestingTileState = InitState(::furrow::SowingStateType::Harvesting);
    _plantingTileState->AddTransition(*_harvestingTileState);
    _irrigatingTileState->AddTransition(*_plantingTileState);
    _harvestingTileState->AddTransition(*_irrigatingTileState);
    _sowingTileStateMachine->ChangeState(GetInitialState());
}

// Injects through the concrete type in each branch, since a state can have its own Construct:
// PlantingTileState takes particles and audio besides the settings. One call on the base pointer
// after the switch would lose that type.
std::unique_ptr<SowingTileState> SowingTile::InitState(::furrow::SowingStateType type) {
    SowingTileStateMachine& machine = *_sowingTileStateMachine;
    PlantingField& field = *_plantingField;
    switch (type) {
    case ::furrow::SowingStateType::Planting: {
        auto state = std::make_unique<PlantingTileState>(*this, machine, field);
        if (_diContainer)
            _diContainer->Inject(*state);
        return state;
    }
    case ::furrow::SowingStateType::Irrigating: {
        auto state = std::make_unique<IrrigatingTileState>(*this, machine, field);
        if (_diContainer)
            _diContainer->Inject(*state);
        return state;
    }
    case ::furrow::SowingStateType::Harvesting: {
        auto state = std::make_unique<HarvestTileState>(*this, machine, field);
        if (_diContainer)
            _diContainer->Inject(*state);
        return state;
    }
    }
    return nullptr;
}

// Maps the field's current stage to the tile's own state object of the same type. Null when there
// is no field or the field has no stage yet.
ISowingTileState* SowingTile::GetInitialState() const {
    IFieldState* stage = _plantingField ? _plantingField->CurrentState().Value() : nullptr;
    if (!stage)
        return nullptr;
    switch (stage->Type()) {
    case ::furrow::SowingStateType::Planting:
        return _plantingTileState.get();
    case ::furrow::SowingStateType::Irrigating:
        return _irrigatingTileState.get();
    case ::furrow::SowingStateType::Harvesting:
        return _harvestingTileState.get();
    }
    return nullptr;
}

// Does nothing before Setup. If the field is irrigating, the tile goes to its irrigating state
// whatever stage it was in.
void SowingTile::Refresh() {
    if (_sowingTileStateMachine)
        _sowingTileStateMachine->ChangeState(GetInitialState());
}

void SowingTile::Interact(MachineAttachmentType attachmentType) {
    // A tile its field never prepared has no stage to finish; the field still hears of the touch.
    if (_sowingTileStateMachine)
        _sowingTileStateMachine->Interact(attachmentType);
    // Raised after the machine has had its turn, so listeners come after the touch has been
    // handled.
    _interacted.Invoke();
}

::furrow::SowingStateType SowingTile::SowingStateType() const {
    ISowingTileState* state = CurrentState();
    return state ? state->Type() : ::furrow::SowingStateType::Planting;
}

ISowingTileState* SowingTile::CurrentState() const {
    return _sowingTileStateMachine ? _sowingTileStateMachine->CurrentState().Value() : nullptr;
}

void SowingTile::OnStateChanged(ISowingTileState* state) {
    const IFarmer* farmer = _plantingField ? _plantingField->Farmer() : nullptr;
    // Settled before the switch, because HandOutHarvest chooses between flying fruit and the
    // backpack by it.
    _isPlayerWorking = farmer && farmer->IsPlayer();
    if (_isPlayerWorking && _hapticService)
        _hapticService->PlayConstant(kHapticAmplitude, kHapticFrequency, kHapticDuration);
    if (state) {
        switch (state->Type()) {
        case ::furrow::SowingStateType::Irrigating:
            Replay(_irrigatingSequence);
            break;
        case ::furrow::SowingStateType::Harvesting:
            Replay(_harvestingSequence);
            break;
        case ::furrow::SowingStateType::Planting:
            // The first delivery after the tile starts is a load, not a harvest.
            if (_prevState)
                HandOutHarvest();
            break;
        }
    }
    // Updated after the switch, so the check above sees the earlier state. A tile loaded in
    // Planting hands out nothing; after Irrigating and Harvesting, the next Planting delivery
    // does.
    _prevState = state;
}

// Reached only through a state delivery, which needs the machine from Setup, so the field is set
// by then. The player gets pooled fruit items spawned at the tile; another farmer gets units
// straight into the backpack.
void SowingTile::HandOutHarvest() {
    const ::furrow::HarvestType type = _plantingField->HarvestType;
    const HarvestConfig* config = _harvestSettings ? _harvestSettings->GetConfig(type) : nullptr;
    // A missing config or generator gives zero units, but the crop is still cut below.
    const int count = config && _random ? config->HarvestCount.RandomValue(*_random) : 0;
    IFarmer* farmer = _plantingField->Farmer();
    for (int i = 0; i < count; ++i) {
        if (_isPlayerWorking) {
            engine::Vec3 from = GetTransform().Position();
            if (!_fruitItems.empty() && _random) {
                // Index of the last fruit: five fruits give a draw from 0 to 4. An empty slot
                // leaves the tile's own position as the spawn point.
                const auto last = static_cast<std::int32_t>(_fruitItems.size()) - 1;
                if (engine::Transform* spawn = _fruitItems[_random->GenerateRandom<std::int32_t>(0, last)])
                    from = spawn->Position();
            }
            PoolSettings* pools = _poolManager ? _poolManager->GetPoolSettings() : nullptr;
            if (pools && pools->FruitItem)
                _poolManager->Get<FruitItem>(pools->FruitItem, from, engine::kIdentityRotation).Setup(type);
        } else if (farmer) {
            // A full store simply loses that unit.
            if (IHarvestBackpack* backpack = farmer->HarvestBackpack();
                backpack && backpack->CanCollect(type))
                backpack->Collect(type);
        }
    }
    for (engine::Transform* fruit : _fruitItems)
        if (fruit)
            fruit->SetLocalScale(engine::Vec3(0.0f));
    // The sway is stopped before the shrink, or the crop would go on swinging while it disappears
    // and after.
    _idleSequence.Stop();
    Replay(_disappearSequence);
}

void SowingTile::ChangeColor(float duration, engine::Rgba finishColor) {
    // Refreshing cancels the token of the previous fade, so only the newest one writes the colour.
    engine::CancellationToken token = AsyncTokenUtil::RefreshToken(_token);
    FadeAsync(duration, finishColor, std::move(token)).Forget();
}

// Steps once per frame and is stopped only through its token, since nobody awaits it.
engine::Task<> SowingTile::FadeAsync(float duration, engine::Rgba finishColor,
                                     engine::CancellationToken token) {
    if (!_meshRenderer)
        co_return;
    // The renderer's own override is this tile's colour: the shared ground material is never copied.
    const engine::Rgba start = _meshRenderer->Color();
    // Written as a negation so that NaN lands here too, along with zero and negative durations.
    if (!(duration > 0)) {
        // A fade with no duration would never take a step and leave the old stage's colour showing.
        _meshRenderer->SetColor(finishColor);
        co_return;
    }
    float time = 0;
    while (time < duration) {
        // Checked after the wait rather than thrown out of it: a stage change cuts a fade short often
        // enough (a whole field's stragglers at once) that an exception per fade would show.
        co_await engine::NextFrame(engine::Timing::Update);
        if (token.IsCancellationRequested())
            co_return; // a newer fade took over, or the tile is gone: touch nothing
        time += GetTime().deltaTime;
        // The last frame usually overshoots. With a duration of 0.5 and frames of 0.2, `time`
        // reaches 0.2, 0.4 and 0.6, giving 0.4, 0.8 and, clamped from 1.2, 1: the fade ends on the
        // finish colour.
        const float t = std::clamp(time / duration, 0.0f, 1.0f);
        _meshRenderer->SetColor(Lerp(start, finishColor, t));
    }
}

} // namespace furrow
