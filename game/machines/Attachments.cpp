// The three attachment kinds.
#include "engine/anim/AnimatorComponent.h"
#include "engine/core/SceneObject.h"
#include "game/machines/HarvestingAttachment.h"
#include "game/machines/IrrigatingAttachment.h"
#include "game/machines/PlantingAttachment.h"

namespace furrow {

// ---- planting

void PlantingAttachment::Describe(engine::ContentFields<PlantingAttachment>& fields) {
    // Brings in the base attachment's fields; only the animator is added here.
    fields.Inherit<MachineAttachment>();
    fields.Field("_animator", &PlantingAttachment::_animator);
}

// Without a player there is no stick to drive the animation at the start, so the animator's speed
// begins at 1.
void PlantingAttachment::OnEnable() {
    MachineAttachment::OnEnable();
    if (!_isPlayer && _animator)
        _animator->SetFloat(Speed, 1);
}

void PlantingAttachment::OnSpeedChange(float speed) {
    MachineAttachment::OnSpeedChange(speed);
    // Stick changes reach the animator only on a field. A change to 0.6 off the field leaves the
    // parameter as it was.
    if (_animator && HasField())
        _animator->SetFloat(Speed, speed);
}

void PlantingAttachment::OnPlantingFieldChange(PlantingField* field) {
    MachineAttachment::OnPlantingFieldChange(field);
    // Entering a field takes over the stick's present value, as changes made outside it were
    // ignored. With the stick at 0.6 the parameter becomes 0.6 on entry and 0 on leaving, when the
    // field is null.
    if (_animator)
        _animator->SetFloat(Speed, field ? StickSpeed() : 0.0f);
}

// ---- irrigating

void IrrigatingAttachment::Describe(engine::ContentFields<IrrigatingAttachment>& fields) {
    fields.Inherit<MachineAttachment>();
}

void IrrigatingAttachment::OnEnable() {
    MachineAttachment::OnEnable();
    // Runs before either branch below passes on a stick speed, so that speed has the last word on
    // the effects.
    ToggleFx(false, true);
    // The player's attachment already follows the stick; a staff sprayer follows the player's stick too.
    if (!_isPlayer)
        SubscribeToStick();
    else
        OnSpeedChange(StickSpeed());
}

// ---- harvesting

void HarvestingAttachment::Describe(engine::ContentFields<HarvestingAttachment>& fields) {
    fields.Inherit<MachineAttachment>();
    fields.Field("_animator", &HarvestingAttachment::_animator);
    fields.Field("_leftBorder", &HarvestingAttachment::_leftBorder);
    fields.Field("_rightBorder", &HarvestingAttachment::_rightBorder);
}

// Moves the two borders to the positions of the current size level. The level indexes the config
// directly, so it needs an entry there.
void HarvestingAttachment::RefreshUpgrades() {
    MachineAttachment::RefreshUpgrades();
    const SizeUpgradeConfig& config = _sizeUpgradeConfig[SizeLevel()];
    if (_leftBorder) {
        engine::Vec3 position = _leftBorder->LocalPosition();
        // Only x changes; the authored y and z are kept. For a range of -1.5 to 1.5, the left
        // border goes to x = -1.5 and the right one to x = 1.5, both relative to their parent.
        position.x = config.BorderPositions().Min();
        _leftBorder->SetLocalPosition(position);
    }
    if (_rightBorder) {
        engine::Vec3 position = _rightBorder->LocalPosition();
        position.x = config.BorderPositions().Max();
        _rightBorder->SetLocalPosition(position);
    }
}

void HarvestingAttachment::OnEnable() {
    MachineAttachment::OnEnable();
    if (!_isPlayer && _animator)
        _animator->SetFloat(Speed, 1);
}

void HarvestingAttachment::OnSpeedChange(float speed) {
    MachineAttachment::OnSpeedChange(speed);
    // Same rule as for planting: off the field the animator keeps its last value.
    if (_animator && HasField())
        _animator->SetFloat(Speed, speed);
}

void HarvestingAttachment::OnPlantingFieldChange(PlantingField* field) {
    MachineAttachment::OnPlantingFieldChange(field);
    if (_animator)
        _animator->SetFloat(Speed, field ? StickSpeed() : 0.0f);
}

} // namespace furrow
