/*
 * Runs a working tool: sizes it to the player's upgrade level, passes the tool's stage to the
 * tiles it touches and switches its particle effects. Construct must come before a player's tool
 * is enabled, because OnEnable reads the user and subscribes to the stick and the current field.
 * Those subscriptions live in _container until OnDisable frees them. A staff tool uses size level
 * 0, takes no subscriptions in this OnEnable and has its effects forced on.
 */
#include "game/machines/MachineAttachment.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/fields/PlantingField.h"
#include "game/fields/SowingTile.h"
#include "game/frame/AuthoredValues.h"
#include "game/frame/GlobalData.h"
#include "game/machines/UpgradeHelper.h"
#include "game/profile/IUser.h"
#include "game/ui/JoystickController.h"

#include <stdexcept>
#include <string>

namespace furrow {

void SizeUpgradeConfig::Describe(engine::ContentFields<SizeUpgradeConfig>& fields) {
    fields.Field("_sizeGroups", &SizeUpgradeConfig::_sizeGroups);
    fields.Field("XColliderSize", &SizeUpgradeConfig::XColliderSize);
    fields.Field("XCenter", &SizeUpgradeConfig::XCenter);
    fields.Field("_hasBorder", &SizeUpgradeConfig::_hasBorder);
    fields.Field("_borderPositions", &SizeUpgradeConfig::_borderPositions);
}

// Empty slots in the authored list are skipped.
void SizeUpgradeConfig::Toggle(bool isActive) const {
    for (engine::SceneObject* group : _sizeGroups)
        if (group)
            group->SetActive(isActive);
}

void MachineAttachment::Describe(engine::ContentFields<MachineAttachment>& fields) {
    fields.Field("_isPlayer", &MachineAttachment::_isPlayer);
    fields.Field("_sizeUpgradeConfig", &MachineAttachment::_sizeUpgradeConfig);
    fields.Field("_boxCollider", &MachineAttachment::_boxCollider);
}

void MachineAttachment::Construct(IUser& user, JoystickController& joystickController,
                                  GlobalData& globalData) {
    _user = &user;
    _joystickController = &joystickController;
    _globalData = &globalData;
}

void MachineAttachment::Awake() {
    InteractableItem<SowingTile>::Awake();
    _particles.clear();
    // Kept as weak handles, so ToggleFx can pass over a particle system that no longer exists.
    for (engine::ParticleSystem* particles : Object().GetComponentsInChildren<engine::ParticleSystem>(true))
        _particles.push_back(WeakRef(particles));
}

void MachineAttachment::OnEnable() {
    RefreshUpgrades();
    // Forced, because the flag may still hold its value from before the last disable and the
    // equality check would then skip the call. A player's tool starts stopped.
    ToggleFx(!_isPlayer, true);
    if (!_isPlayer)
        return;
    // Fires for a replaced level of any attachment, so the handler simply works out this tool's
    // size again.
    _container.Subscribe(
        _user->AttachmentUpgrades().ObserveReplace(),
        [this](const engine::DictionaryReplaceEvent<AttachmentUpgradeType, int>&) { RefreshUpgrades(); });
    SubscribeToStick();
}

void MachineAttachment::SubscribeToStick() {
    _container.Subscribe(_joystickController->Speed(), [this](const float& speed) { OnSpeedChange(speed); });
    _container.Subscribe(_globalData->PlantingField(), [this](const engine::Handle<PlantingField>& field) {
        OnPlantingFieldChange(field.Get());
    });
}

void MachineAttachment::OnDisable() {
    _container.FreeAllSubscribers();
}

int MachineAttachment::SizeLevel() const {
    if (!_isPlayer)
        return 0;
    return _user->GetUpgradeLevel(UpgradeHelper::GetSizeUpgradeType(MachineAttachmentType()));
}

void MachineAttachment::RefreshUpgrades() {
    const int level = SizeLevel();
    // Checked before anything is toggled, so a bad level leaves the tool as it was. With three
    // entries, levels 0 to 2 pass and 3 throws.
    if (level < 0 || level >= static_cast<int>(_sizeUpgradeConfig.size()))
        throw std::out_of_range("MachineAttachment on " + Object().Path() + ": no size entry for level " +
                                std::to_string(level));
    // Groups add up: at level 1 of three entries, groups 0 and 1 are on and group 2 is off.
    for (size_t i = 0; i < _sizeUpgradeConfig.size(); ++i)
        _sizeUpgradeConfig[i].Toggle(level >= static_cast<int>(i));
    const SizeUpgradeConfig& config = _sizeUpgradeConfig[level];
    // Only x comes from the config; the collider's other size and center values are kept.
    if (_boxCollider) {
        engine::Vec3 size = _boxCollider->Size();
        size.x = config.XColliderSize;
        _boxCollider->SetSize(size);
        engine::Vec3 center = _boxCollider->Center();
        center.x = config.XCenter;
        _boxCollider->SetCenter(center);
    }
}

bool MachineAttachment::HasField() const {
    return _globalData && _globalData->PlantingField().Value().Get() != nullptr;
}

float MachineAttachment::StickSpeed() const {
    return _joystickController ? _joystickController->Speed().Value() : 0.0f;
}

// Effects need both a pushed stick and a field. This handler gets the speed and looks up the
// field; OnPlantingFieldChange does the reverse, so either change gives the same answer.
void MachineAttachment::OnSpeedChange(float speed) {
    ToggleFx(speed > 0 && HasField());
}

void MachineAttachment::OnPlantingFieldChange(PlantingField* field) {
    ToggleFx(field != nullptr && StickSpeed() > 0);
}

void MachineAttachment::ToggleFx(bool isActive, bool isForce) {
    // Stick values change often while driving; without this check each one would call Play again.
    if (!isForce && isActive == _isParticleActive)
        return;
    for (const engine::Handle<engine::ParticleSystem>& handle : _particles)
        if (engine::ParticleSystem* particles = handle.Get()) {
            if (isActive)
                particles->Play();
            else
                particles->Stop();
        }
    _isParticleActive = isActive;
}

void MachineAttachment::OnTriggerEnter(engine::Collider& other) {
    TryInteract(other.Object());
}

void MachineAttachment::OnInteracted(SowingTile& component) {
    component.Interact(MachineAttachmentType());
}

void MachineAttachment::OnInteractionExit(SowingTile& component) {
    (void)component;
}

} // namespace furrow
