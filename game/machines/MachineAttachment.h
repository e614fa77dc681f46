// A working tool under a machine's model (planting, irrigating or harvesting): its box trigger asks
// every sowing tile that enters it to do the matching stage. Its width follows the player's size
// upgrade; its effects and animation follow the player's stick while on a field, and run all the time
// on a staff machine. Contact handlers run right after the physics step.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "game/fields/areas/InteractableItem.h"
#include "game/frame/MachineAttachmentType.h"
#include "game/machines/SizeUpgradeConfig.h"
#include "game/support/SubscribersContainer.h"

#include <vector>

namespace engine {
class BoxCollider;
class ParticleSystem;
} // namespace engine

namespace furrow {

class SowingTile;
class PlantingField;
class IUser;
class JoystickController;
class GlobalData;

class MachineAttachment : public InteractableItem<SowingTile> {
public:
    void Construct(IUser& user, JoystickController& joystickController, GlobalData& globalData);

    virtual ::furrow::MachineAttachmentType MachineAttachmentType() const = 0;
    // Width from the size upgrade level (0 on staff machines). A level past the last size entry throws
    // std::out_of_range.
    virtual void RefreshUpgrades();
    virtual void OnSpeedChange(float speed);
    virtual void OnPlantingFieldChange(PlantingField* field);

    void OnTriggerEnter(engine::Collider& other) override;

    // ---- what tests and tools look at
    bool IsPlayer() const { return _isPlayer; }
    bool IsParticleActive() const { return _isParticleActive; }
    engine::BoxCollider* BoxCollider() const { return _boxCollider; }
    const std::vector<SizeUpgradeConfig>& SizeUpgradeConfigs() const { return _sizeUpgradeConfig; }

    static void Describe(engine::ContentFields<MachineAttachment>& fields);

protected:
    MachineAttachment() = default;

    void OnInteracted(SowingTile& component) override;
    void OnInteractionExit(SowingTile& component) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ToggleFx(bool isActive, bool isForce = false);
    // The enable step's subscriptions to the stick and the current field.
    void SubscribeToStick();
    int SizeLevel() const;
    bool HasField() const;
    float StickSpeed() const;

    SubscribersContainer _container;
    bool _isPlayer = false;
    std::vector<SizeUpgradeConfig> _sizeUpgradeConfig;
    engine::BoxCollider* _boxCollider = nullptr; // authored, on the attachment's own object
    bool _isParticleActive = false;
    std::vector<engine::Handle<engine::ParticleSystem>> _particles;
    IUser* _user = nullptr;
    JoystickController* _joystickController = nullptr;
    GlobalData* _globalData = nullptr;
};

} // namespace furrow
