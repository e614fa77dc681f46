/*
 * Runs a farm worker by wiring seven state objects to the game world and deciding when they may
 * change. Start builds the states and the conditions their transitions ask about, then the machine
 * that holds the current one. Events from the field, the stores, the plots and the player don't
 * switch states themselves; they call TryTick, which starts a countdown that Update runs down
 * before ticking the machine. Update and FixedUpdate then pass the time step to whichever state is
 * current, and the states act back on the worker through SetFarmerMove, SetRotation and
 * RandomOffset.
 */
#include "game/buildings/Staff.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "game/buildings/Barn.h"
#include "game/fields/IHarvestBackpack.h"
#include "game/fields/PlantingField.h"
#include "game/frame/GlobalData.h"
#include "game/frame/ILevelData.h"
#include "game/machines/PlayerController.h"
#include "game/machines/StaffSettings.h"
#include "game/support/RandomValueGenerator.h"
#include "game/support/SceneObjectExtensions.h"
#include "game/ui/SelfTweenController.h"

#include <algorithm>
#include <stdexcept>

namespace furrow {

namespace {
// Hashed at compile time, so setting the parameter needs no string lookup.
constexpr int32_t kFarmerMove = engine::Animator::StringToHash("FarmerMove");
} // namespace

void Staff::Describe(engine::ContentFields<Staff>& fields) {
    fields.Inherit<BaseFarmer>();
    fields.Field("_wheels", &Staff::_wheels);
    fields.Field("_agent", &Staff::_agent).Required();
    fields.Field("_animator", &Staff::_animator);
    fields.Field("StateDelay", &Staff::StateDelay);
    fields.Field("_targetPlantingField", &Staff::_targetPlantingField).Required();
    fields.Field("_plantingFieldIdlePoint", &Staff::_plantingFieldIdlePoint).Required();
    fields.Field("_deliveryPoint", &Staff::_deliveryPoint).Required();
    fields.Field("_barnIdlePoint", &Staff::_barnIdlePoint).Required();
    fields.Field("_barn", &Staff::_barn).Required();
    fields.Field("_bubbleAppearController", &Staff::_bubbleAppearController);
    fields.Field("_bubbleDisappearController", &Staff::_bubbleDisappearController);
}

void Staff::Construct(engine::Container& diContainer, GlobalData& globalData, ILevelData& levelData,
                      StaffSettings& staffSettings, RandomValueGenerator& random) {
    BaseFarmer::Construct(diContainer);
    _globalData = &globalData;
    _levelData = &levelData;
    _staffSettings = &staffSettings;
    _random = &random;
}

std::unique_ptr<::furrow::AttachmentController> Staff::GetAttachmentController() {
    return Injected(std::make_unique<::furrow::AttachmentController>(CharacterController()));
}

void Staff::Awake() {
    // Both checks come before the base Awake, so a badly set up worker fails with its path in the
    // message. Start and the conditions use these pointers without testing them again.
    if (!_globalData || !_staffSettings)
        throw std::logic_error("Staff on " + Object().Path() + " was created before injection");
    if (!_agent || !_targetPlantingField || !_plantingFieldIdlePoint || !_deliveryPoint || !_barnIdlePoint ||
        !_barn)
        throw std::logic_error("Staff on " + Object().Path() +
                               " lacks its agent, field, idle, delivery or barn idle point, or barn");
    BaseFarmer::Awake();
}

// ---- states

void Staff::Start() {
    const StaffSettings& settings = *_staffSettings;
    _cultivate = std::make_unique<CultivateFieldState>(*this, settings, *_targetPlantingField, _wheels);
    // The target is asked for on every entry rather than stored, because the path index moves on
    // between visits. The lambda reads _cultivate, which therefore has to exist before this state
    // is first entered.
    _toFieldPath = std::make_unique<MoveState>(
        *this, settings, [this] { return _cultivate->PathPoint(_cultivate->PreviousPathIndex()); },
        // Exactly onto the path: a point spread past the field's edge would never enter its box.
        false);
    _toFieldIdle = std::make_unique<MoveState>(
        *this, settings, [this] { return _plantingFieldIdlePoint; }, true);
    // Waiting at the field gets no bubble controllers; only the wait at the barn shows one.
    _idleAtField = std::make_unique<IdleState>(*this, settings, nullptr, nullptr);
    _deliver = std::make_unique<DeliveryState>(*this, settings, _deliveryPoint, _barn);
    _toBarnIdle = std::make_unique<MoveState>(
        *this, settings, [this] { return _barnIdlePoint; }, true);
    _idleAtBarn =
        std::make_unique<IdleState>(*this, settings, _bubbleAppearController, _bubbleDisappearController);

    // Read again at each evaluation, so a change of the field's crop or of the worker's store is
    // seen by the next tick.
    auto type = [this] { return _targetPlantingField->HarvestType; };
    auto store = [this] { return HarvestBackpack(); };
    StaffConditions is;
    is.InField = [this] {
        return std::find(_interactedPlantingFields.begin(), _interactedPlantingFields.end(),
                         _targetPlantingField) != _interactedPlantingFields.end();
    };
    is.PlayerOnField = [this] { return PlayerOnField(); };
    is.PlayerInMachine = [this] { return PlayerInMachine(); };
    is.FieldWorkable = [this] { return FieldWorkable(); };
    is.StoreAccepts = [store, type] { return store()->CanCollect(type()); };
    is.StoreEmpty = [store] { return store()->CollectedHarvests().Count() == 0; };
    is.HoldsType = [store, type] { return store()->GetCount(type()) > 0; };
    is.BarnAccepts = [this] { return BarnAccepts(); };
    // A path still being computed counts as one. Otherwise a worker just sent off would look as if
    // it had arrived.
    is.AgentHasPath = [this] { return _agent->HasPath() || _agent->PathPending(); };
    // The order must match the members of StaffStates. All seven have the same pointer type, so
    // two swapped entries would still compile and send the worker to the wrong state.
    AddStaffTransitions({_toFieldPath.get(), _cultivate.get(), _toFieldIdle.get(), _idleAtField.get(),
                         _deliver.get(), _toBarnIdle.get(), _idleAtBarn.get()},
                        is);
    _stateMachine = std::make_unique<StaffStateMachine>(_toFieldPath.get());
    // Subscribed after the machine is assigned, since StateName reads it and would give an empty
    // name before.
    _stateLog = _stateMachine->CurrentState().Subscribe(
        [this](IStaffState*) { engine::LogInfo("staff " + Object().Name() + ": " + StateName()); });
    _targetPlantingField->SetupStaff(WeakRef(static_cast<BaseFarmer*>(this)));
}

const char* Staff::StateName() const {
    // The state is identified by comparing addresses. IdleAtBarn is the fallback, so a new state
    // needs its own check here or it would be logged under that name.
    const IStaffState* state = _stateMachine ? _stateMachine->CurrentState().Value() : nullptr;
    if (!state)
        return "";
    if (state == _toFieldPath.get())
        return "ToFieldPath";
    if (state == _cultivate.get())
        return "Cultivate";
    if (state == _toFieldIdle.get())
        return "ToFieldIdle";
    if (state == _idleAtField.get())
        return "IdleAtField";
    if (state == _deliver.get())
        return "Deliver";
    if (state == _toBarnIdle.get())
        return "ToBarnIdle";
    return "IdleAtBarn";
}

bool Staff::PlayerOnField() const {
    return _globalData->PlantingField().Value().Get() == _targetPlantingField;
}

bool Staff::PlayerInMachine() const {
    // With no player in the level the answer is false, which leaves the worker on its field.
    const ::furrow::PlayerController* player = _globalData->PlayerController().Value().Get();
    return player && player->IsInMachine();
}

bool Staff::FieldWorkable() const {
    // A field without a current state counts as not workable even when its object is active.
    return _targetPlantingField->IsActiveAndEnabled() &&
           _targetPlantingField->CurrentState().Value() != nullptr;
}

bool Staff::BarnAccepts() const {
    // A barn without a store accepts nothing.
    const IHarvestBackpack* store = _barn->HarvestBackpack();
    return store && store->CanCollect(_targetPlantingField->HarvestType);
}

// ---- ticks

void Staff::TryTick() {
    // The first request sets the time and later ones don't push it back. With a delay of 3,
    // requests at 0 s and 2 s give one tick at 3 s, so a steady stream of events can't hold the
    // machine up.
    if (!_pendingTick)
        _pendingTick = StateDelay;
}

void Staff::Update() {
    const float dt = GetTime().deltaTime;
    if (_pendingTick) {
        *_pendingTick -= dt;
        if (*_pendingTick <= 0) {
            // Cleared before the tick: a request made while the machine changes state would
            // otherwise be ignored as already pending, then lost.
            _pendingTick.reset();
            if (_stateMachine)
                _stateMachine->Tick();
        }
    }
    // Looked up after the tick, so a state entered just now gets its first update in this same
    // frame.
    if (IStaffState* state = _stateMachine ? _stateMachine->CurrentState().Value() : nullptr)
        state->Update(dt);
}

void Staff::FixedUpdate() {
    if (IStaffState* state = _stateMachine ? _stateMachine->CurrentState().Value() : nullptr)
        state->FixedUpdate(GetTime().fixedDeltaTime);
}

// ---- subscriptions

void Staff::OnEnable() {
    SceneObjectExtensions::InvokeWithFrameDelay(*this, [this] { Subscribe(); });
}

void Staff::Subscribe() {
    // Each of these events can change the answer of a transition condition, and none is evaluated
    // on the spot. The stores are looked up once here, and a null one is left out.
    _container.Subscribe(_globalData->PlantingField(), [this](const auto&) { TryTick(); });
    if (_levelData)
        _container.Subscribe(_levelData->LandPlotPurchased(), [this](int) { TryTick(); });
    if (IHarvestBackpack* store = HarvestBackpack())
        _container.Subscribe(store->CollectedHarvests().ObserveCountChanged(), [this](int) { TryTick(); });
    if (IHarvestBackpack* store = _barn->HarvestBackpack())
        _container.Subscribe(store->CollectedHarvests().ObserveCountChanged(), [this](int) { TryTick(); });
    // The watch on the player's character state has to follow the player. The address of
    // _pendingTick serves only as a tag for that inner subscription, so it can be dropped when the
    // player is replaced while the others stay.
    _container.Subscribe(_globalData->PlayerController(),
                         [this](const engine::Handle<::furrow::PlayerController>& handle) {
                             _container.FreeSubscribers(&_pendingTick);
                             if (::furrow::PlayerController* player = handle.Get())
                                 _container.Subscribe(
                                     player->CharacterController().CurrentState(),
                                     [this](ICharacterState*) { TryTick(); }, &_pendingTick);
                         });
}

void Staff::OnDisable() {
    // Subscribe adds the whole set again on the next enable, so anything left here would be
    // doubled.
    _container.FreeAllSubscribers();
}

void Staff::OnTriggerEnter(engine::Collider& other) {
    if (PlantingField* field = other.Object().GetComponent<PlantingField>()) {
        // One entry per field, however often its trigger reports the worker.
        if (std::find(_interactedPlantingFields.begin(), _interactedPlantingFields.end(), field) ==
            _interactedPlantingFields.end())
            _interactedPlantingFields.push_back(field);
        TryTick();
    }
}

void Staff::OnTriggerExit(engine::Collider& other) {
    // No tick is asked for on leaving: being in the field only matters to the transition from
    // ToFieldPath to Cultivate.
    if (PlantingField* field = other.Object().GetComponent<PlantingField>())
        std::erase(_interactedPlantingFields, field);
}

// ---- what the states drive

void Staff::SetFarmerMove(float value) {
    // Kept even without an animator, because the states start their easing from this value.
    _farmerMove = value;
    if (_animator)
        _animator->SetFloat(kFarmerMove, value);
}

void Staff::SetRotation(const engine::Quat& rotation) {
    // The transform and the navigation agent each hold a facing, so both are written. The agent's
    // part is skipped without a navigation system or before the agent has an id.
    GetTransform().SetRotation(rotation);
    if (engine::NavigationSystem* navigation = engine::NavigationSystem::For(Scenes());
        navigation && _agent->Id())
        navigation->Agents().SetRotation(_agent->Id(), rotation);
}

engine::Vec3 Staff::RandomOffset() const {
    if (!_random)
        return engine::Vec3(0.0f);
    // A point inside the unit disc: workers sent to one spot spread over it.
    for (;;) {
        // Points are drawn from the square around the disc and those outside it are drawn again:
        // (0.9, 0.9) has a squared length of 1.62 and is rejected, (0.6, 0.6) has 0.72 and is
        // kept. Scaling corner points inward instead would crowd the rim.
        const engine::Vec3 p(_random->GenerateRandom(-1.0f, 1.0f), 0.0f,
                             _random->GenerateRandom(-1.0f, 1.0f));
        if (p.x * p.x + p.z * p.z <= 1.0f)
            return p;
    }
}

} // namespace furrow
